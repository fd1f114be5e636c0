/*
 * Follows one pointer from press to release and plays the object's effects if the mode is then
 * `Touch`. GameMode's state callbacks switch the component and its touch contract on and off,
 * while a ball's hit takes a separate path through Hit().
 */
#include "game/reactions/reaction_touch.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "game/reactions/feedback.h"
#include "game/reactions/reactions.h"
#include "game/shared_copy/game_actions.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "game/shared_copy/touch_feedback/touch_covfefe.h"

namespace StudioWorbel::WorbelColors {

void ReactionTouch::OnStart() {
    cofee = GetComponent<TouchCovfefe>();
    // Set before the base OnStart, so the state list is in place when that runs.
    SetStates({GameMode::States::EndStatic});
    GameState::OnStart();
}

void ReactionTouch::OnStateEnable(GameMode::States /*previousState*/) {
    SetEnabled(true);
    auto mode = GameMode::Existing();
    if (mode && mode->currentState() == GameMode::States::EndStatic) active = true;
}

void ReactionTouch::OnStateDisable(GameMode::States /*nextState*/) {
    SetEnabled(false);
    active = false;
}

// The first finger wins: while pointer 0 is tracked, a press by pointer 1 leaves the identifier at
// 0.
void ReactionTouch::OnPress(const PointerData& pe) {
    if (idInterraction == -1) idInterraction = pe.idPointer;
}

void ReactionTouch::OnRelease(const PointerData& pe) {
    // The cancel of ReleaseAll is for every pointer, so it is tested before the identifiers.
    if (pe.type == PointerData::TypeEvent::Cancel) {
        idInterraction = PointerData::NO_POINTER;
        if (auto* touch = TouchEventManager::Existing()) touch->Unsubscribe(this);
        return;
    }
    if (pe.idPointer != idInterraction) return;  // another finger's release: ours is still to come
    // Tracking and subscription end before the mode is checked, so a touch in another mode is
    // finished too.
    idInterraction = PointerData::NO_POINTER;
    if (auto* touch = TouchEventManager::Existing()) touch->Unsubscribe(this);
    Reactions* reactions = Reactions::Existing();
    if (!reactions || reactions->CurrentAction() != Reactions::Actions::Touch) return;
    Engine::Log::Info("Reaction : " + Reactions::ActionName(reactions->CurrentAction()) + " On " +
                      gameObject()->name());
    React();
}

// Effects start in a fixed order and nothing is rolled back: if a motion throws, the sounds
// already started go on and the particles are skipped.
void ReactionTouch::React() {
    try {
        TouchCovfefe* feedback = cofee.Get();
        if (!feedback) return;
        Engine::GameObject* self = gameObject();
        Feedback::PlaySounds(*feedback, onTouchSounds, self);
        Feedback::StartMotions(*feedback, onTouchEffect);
        Feedback::SpawnParticles(*feedback, onTouchParticle, self, transform()->position());
    } catch (const std::exception&) {
        // A broken reaction only loses its effect.
    }
}

// Unlike a touch, a hit does not depend on the current mode.
void ReactionTouch::Hit() {
    GameActions::PlayAnimations(onHit);
}

ENGINE_REGISTER(ReactionTouch) {
    type.Method("Hit", &ReactionTouch::Hit);
}

}  // namespace StudioWorbel::WorbelColors
