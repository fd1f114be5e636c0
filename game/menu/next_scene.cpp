/*
 * Passes the scene name from each call straight to the scene manager and keeps no state between
 * calls.
 */
#include "game/menu/next_scene.h"

#include "engine/core/reflect.h"
#include "engine/core/scene.h"

namespace StudioWorbel::WorbelColors {

void NextScene::ChangeScene(const std::string& sceneName) {
    Engine::SceneManager::LoadScene(sceneName, Engine::LoadSceneMode::Single);
}

ENGINE_REGISTER(NextScene) {
    type.Method("ChangeScene", &NextScene::ChangeScene);
}

}  // namespace StudioWorbel::WorbelColors
