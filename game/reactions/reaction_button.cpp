#include "game/reactions/reaction_button.h"

#include "engine/core/reflect.h"
#include "game/reactions/button_repeatable.h"
#include "game/shared_copy/coroutine_holder.h"
#include "game/shared_copy/game_actions.h"
#include "game/shared_copy/touch/touch_event_manager.h"

namespace StudioWorbel::WorbelColors {

void ReactionButton::OnStart() {
    if (button.IsEmpty()) button = GetComponent<ButtonRepeatable>();
    if (Engine::Button* b = button.Get()) {
        Engine::Ref<ReactionButton> self(this);
        b->onClick.AddListener([self] {
            if (ReactionButton* me = self.Get()) me->OnClick();
        });
    }
    if (defaultButton) OnClick();
}

void ReactionButton::OnClick() {
    if (TouchEventManager* touch = TouchEventManager::Instance()) touch->ReleaseAll();
    Reactions* reactions = Reactions::Instance();
    if (!reactions || reactions->CurrentAction() == action) return;
    reactions->SetCurrentAction(action);
    GameActions::PlayAnimations(onClick);
    // A copy: the button may be gone when another mode is selected.
    const Reactions::Actions mine = action;
    DataEnum_Animation deselect = onDeselect;
    CoroutineHolder::HoldCoroutine(GameActions::WaitUntil(
        [mine] {
            Reactions* r = Reactions::Existing();
            return r && r->CurrentAction() != mine;
        },
        [deselect]() mutable { GameActions::PlayAnimations(deselect); }));
}

ENGINE_REGISTER(ReactionButton) {
    type.Method("OnClick", &ReactionButton::OnClick);
}

}  // namespace StudioWorbel::WorbelColors
