/*
 * Ties one palette button to the shared Painter: OnStart fills in missing references, tints the
 * image and hooks the click, and OnClick makes the selection. Buttons hold no links to each other;
 * a newly selected one leaves a waiting task that watches the painter's colour to learn that
 * another has replaced it.
 */
#include "game/painting/color_button.h"

#include <typeinfo>

#include "engine/core/reflect.h"
#include "game/painting/painter.h"
#include "game/shared_copy/coroutine_holder.h"
#include "game/shared_copy/game_actions.h"
#include "game/shared_copy/touch/touch_event_manager.h"

namespace StudioWorbel::WorbelColors {

void ColorButton::OnStart() {
    if (image.IsEmpty()) image = GetComponent<Engine::Image>();
    if (image) image->color = Painter::Instance()->GetColor(colorToUse);
    if (button.IsEmpty()) button = GetComponent<Engine::Button>();
    if (button) {
        Engine::Ref<ColorButton> self(this);
        button->onClick.AddListener([self] {
            if (ColorButton* b = self.Get()) b->OnClick();
        });
    }
    if (defaultButton) OnClick();
}

void ColorButton::OnClick() {
    // Only a registered manager can hold presses; asking must not create one.
    if (auto* touch = TouchEventManager::Existing()) touch->ReleaseAll();

    Painter* painter = Painter::Instance();
    // Leaving early for the colour already selected also keeps repeated presses from queuing a
    // second deselect wait.
    if (!painter || painter->selectedColor() == colorToUse) return;
    painter->SelectColor(colorToUse);
    GameActions::PlayAnimations(onClick);

    CoroutineHolder::HoldCoroutine(GameActions::DeselectWhen(this, [](const ColorButton& b) {
        const Painter* p = Painter::Existing();
        return p && p->selectedColor() != b.colorToUse;
    }));
}

ENGINE_REGISTER(ColorButton) {
    type.Method("OnClick", &ColorButton::OnClick);
}

}  // namespace StudioWorbel::WorbelColors
