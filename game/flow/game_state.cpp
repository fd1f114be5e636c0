/*
 * Ties a component's enabled flag to a set of phases: OnStart registers with GameMode, which calls
 * back at once and on later changes, and the callbacks switch the component on or off.
 */
#include "game/flow/game_state.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::WorbelColors {

void GameState::OnStart() {
    GameMode::Instance()->Register(this);
}

void GameState::OnDestroy() {
    // Not through Instance(): a mode created during tear-down would outlive everything it could tell.
    if (auto mode = GameMode::Existing()) mode->Unregister(this);
}

void GameState::OnStateEnable(GameMode::States /*previousState*/) {
    SetEnabled(true);
}

void GameState::OnStateDisable(GameMode::States /*nextState*/) {
    // The component stays listed in GameMode while disabled, which is how a later phase can enable
    // it again.
    SetEnabled(false);
}

void GameState::SetStates(const std::vector<GameMode::States>& st) {
    // Starts from the empty mask, so earlier states are dropped: {Camera, End} gives 4 | 16 = 20.
    // Set this before registering, because GameMode chooses the lists at that moment.
    _st = AddStates(GameMode::States{}, st);
}

void GameState::AddState(GameMode::States st) {
    _st = GameMode::With(_st, st);
}

void GameState::AddStates(const std::vector<GameMode::States>& st) {
    _st = AddStates(_st, st);
}

GameMode::States GameState::AddStates(GameMode::States baseStates,
                                      const std::vector<GameMode::States>& toAdd) {
    for (GameMode::States s : toAdd) baseStates = GameMode::With(baseStates, s);
    return baseStates;
}

ENGINE_REGISTER(GameState) {}

}  // namespace StudioWorbel::WorbelColors
