// IGameState: a participant of the game's phases (see game_mode.h).
//
//     class Painter : public Engine::Component, public IGameState {
//         GameMode::States States() const override { return GameMode::With(GameMode::With({}, Paint), ...); }
//         void OnStateEnable(GameMode::States previousState) override { ... }
//         void OnStateDisable(GameMode::States nextState) override { ... }
//     };
//
// States() is a state set (a bitmask), not a state. Implementers that are components are kept through
// weak handles, so one destroyed without unregistering drops out of a list instead of being called.
#pragma once

#include "game/flow/game_mode.h"

namespace StudioWorbel::WorbelColors {

class IGameState {
public:
    virtual ~IGameState() = default;
    virtual GameMode::States States() const = 0;
    // One of the participant's states has been entered.
    virtual void OnStateEnable(GameMode::States previousState) = 0;
    // One of the participant's states is being left.
    virtual void OnStateDisable(GameMode::States nextState) = 0;
};

}  // namespace StudioWorbel::WorbelColors
