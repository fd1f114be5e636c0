// BackKeyOnMenu: escape is the back key. The levels' home button takes it; on the menu it leaves the
// game, but never while the curtain is changing scenes or has just opened (Transition::AllowsBackQuit):
// a parent who presses back twice to get home must land on the menu, not outside the game.
//
//     runtime.AddSystem(std::make_unique<BackKeyOnMenu>());
#pragma once

#include "engine/core/runtime.h"

namespace StudioWorbel::WorbelColors::App {

class BackKeyOnMenu : public Engine::EngineSystem {
public:
    static constexpr const char* MENU_SCENE = "Menu";

    void OnFrameEnd() override;
};

}  // namespace StudioWorbel::WorbelColors::App
