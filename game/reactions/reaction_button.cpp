/*
 * Connects a button's clicks to the shared Reactions mode. Each selection also starts a wait that
 * watches for the mode to move on.
 */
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
    // Called directly, so the default mode is selected even when no button was found.
    if (defaultButton) OnClick();
}

void ReactionButton::OnClick() {
    if (TouchEventManager* touch = TouchEventManager::Existing("ReactionButton")) touch->ReleaseAll();
    Reactions* reactions = Reactions::Existing("ReactionButton");
    // Returning when the mode is unchanged also keeps a repeated click from starting a second
    // wait, which would play `onDeselect` twice.
    if (!reactions || reactions->CurrentAction() == action) return;
    reactions->SetCurrentAction(action);
    GameActions::PlayAnimations(onClick);
    // Ends with the button: a wait that outlived it would fire on a dead record in the next level.
    CoroutineHolder::HoldCoroutine(GameActions::DeselectWhen(this, [](const ReactionButton& b) {
        // A missing manager counts as still selected, so its disappearance does not trigger
        // `onDeselect`.
        const Reactions* r = Reactions::Existing();
        return r && r->CurrentAction() != b.action;
    }));
}

ENGINE_REGISTER(ReactionButton) {
    type.Method("OnClick", &ReactionButton::OnClick);
}

}  // namespace StudioWorbel::WorbelColors
