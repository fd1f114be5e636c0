/*
 * Draws random palette colours and plays tap feedback through the TouchCovfefe found once at
 * creation; with none on the object, PaintHere does nothing.
 */
#include "game/painting/colors_menu.h"

#include "engine/core/reflect.h"
#include "engine/math/random.h"

namespace StudioWorbel::WorbelColors {

void ColorsMenu::OnCreate() {
    cofee_ = GetComponent<TouchCovfefe>();
}

Engine::Rgba ColorsMenu::GetColor() const {
    if (colors.empty()) return Engine::Rgba::Magenta;
    // With three colours the call is Range(0, 3), which relies on the upper bound being left out:
    // index 3 would be past the end.
    return colors[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(colors.size())))];
}

void ColorsMenu::PaintHere(Engine::Vec3 pos) {
    TouchCovfefe* feedback = cofee_.Get();
    if (!feedback) return;
    for (int sound : onPaintSound) feedback->StartAudio(sound);
    for (int particle : onPaintParticle) feedback->StartParticle(particle, pos);
}

ENGINE_REGISTER(ColorsMenu) {}

}  // namespace StudioWorbel::WorbelColors
