#include "game/menu/count_finished_game.h"

#include "engine/core/reflect.h"
#include "toolkit/popup/rate_me_store.h"

namespace StudioWorbel::WorbelColors {

void CountFinishedGame::OnStart() {
    SetStates({GameMode::States::EndStatic});
    GameState::OnStart();
}

void CountFinishedGame::OnEnable() {
    Base::OnEnable();
    // Enabled by the game mode in the final view; a registration in another state disables it again at once.
    if (counted_ || !GameMode::Has(_st, GameMode::Instance()->currentState())) return;
    counted_ = true;
    if (Tools::RateMe_Linker* linker = Tools::RateMe_Linker::Instance()) linker->AddGame();
}

ENGINE_REGISTER(CountFinishedGame) {}

}  // namespace StudioWorbel::WorbelColors
