/*
 * Ends the application from the end-of-frame hook, but only when the back key went down this
 * frame, the active scene is the menu and the transition allows quitting.
 */
#include "app/back_key_on_menu.h"

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "game/menu/button_home.h"
#include "game/shared_copy/transition/transition.h"

namespace StudioWorbel::WorbelColors::App {

void BackKeyOnMenu::OnFrameEnd() {
    if (!Engine::Input::GetKeyDown(ButtonHome::BACK_KEY)) return;
    const Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    if (!scene || scene->name() != MENU_SCENE || !Transition::AllowsBackQuit()) return;
    Engine::Application::Quit();
}

}  // namespace StudioWorbel::WorbelColors::App
