// CountFinishedGame: tells the rate-me counter that a game was finished, once per level, when the level
// reaches its final view.
//
//     { "type": "CountFinishedGame" }       // its state is EndStatic
#pragma once

#include "game/flow/game_state.h"

namespace StudioWorbel::WorbelColors {

class CountFinishedGame : public GameState {
    ENGINE_OBJECT(CountFinishedGame, GameState)

protected:
    void OnStart() override;
    void OnEnable() override;

private:
    bool counted_ = false;
};

}  // namespace StudioWorbel::WorbelColors
