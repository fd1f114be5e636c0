/*
 * Records the callbacks that reach the level tests' probes: state changes go into a journal the
 * test supplies, releases into the probe's own list.
 */
#include "level_fixture.h"

#include "engine/core/reflect.h"

namespace LevelTesting {

void StateProbe::OnStateEnable(GameMode::States previousState) {
    GameState::OnStateEnable(previousState);
    // Written before the hook runs, so whatever onEnable journals lands after this entry.
    if (journal) journal->push_back(gameObject()->name() + ":on");
    if (onEnable) onEnable();
}

void StateProbe::OnStateDisable(GameMode::States nextState) {
    GameState::OnStateDisable(nextState);
    if (journal) journal->push_back(gameObject()->name() + ":off");
}

void ReleaseProbe::OnRelease(const PointerData& pe) {
    releases.push_back(pe.type);
    // Unsubscribing here ends the probe's subscription with its first release.
    StudioWorbel::WorbelColors::TouchEventManager::Instance()->Unsubscribe(this);
}

ENGINE_REGISTER(StateProbe) {}
ENGINE_REGISTER(ReleaseProbe) {}
ENGINE_REGISTER(EnableProbe) {}

}  // namespace LevelTesting
