// CountFinishedGame: tells the rate-me counter that a game was finished, once per level, when the level
// reaches its final view.
//
//     { "type": "CountFinishedGame" }     // on in EndStatic (set in code: a state set is no enum value a
//                                         // data file may name)
#pragma once

#include "game/flow/game_state.h"

namespace StudioWorbel::WorbelColors {

class CountFinishedGame : public GameState {
    ENGINE_OBJECT(CountFinishedGame, GameState)
public:
    CountFinishedGame() { _st = GameMode::With(GameMode::States{}, GameMode::States::EndStatic); }

protected:
    void OnEnable() override;

private:
    bool counted_ = false;
};

}  // namespace StudioWorbel::WorbelColors
