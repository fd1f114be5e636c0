/*
 * Covers a scene change with an animator's "In" and "Out" triggers, then destroys its own object.
 * Creation and Reload both start the same Play task on the holder, which checks after each wait
 * that the loader still exists.
 */
#include "game/shared_copy/transition/load_scene.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "game/shared_copy/coroutine_holder.h"

namespace StudioWorbel::WorbelColors {

void LoadScene::OnCreate() {
    animator = GetComponent<Engine::Animator>();
    // Play loads in single mode and still needs this object afterwards for "Out".
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
    if (loadOnAwake) CoroutineHolder::HoldCoroutine(Play(false));
}

void LoadScene::Reload() {
    gameObject()->SetActive(true);
    CoroutineHolder::HoldCoroutine(Play(true));
}

void LoadScene::SetTrigger(const char* trigger) {
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger(trigger);
        return;
    }
    // A missing animator only costs the animation: Play goes on with its waits and the load.
    Engine::Log::Warning(std::string("LoadScene: no animator on ") + gameObject()->name() + " for \"" +
                         trigger + "\"");
}

Engine::Task LoadScene::Play(bool /*reloading*/) {
    // Hosted by the holder: each resumption checks that the loader is still there.
    const Engine::Ref<LoadScene> self(this);
    const Engine::WaitUntil resumed([] { return true; });  // one resumption by the engine
    SetTrigger("In");
    co_await Engine::WaitForSeconds(IN_WAIT);
    if (!self) co_return;
    Engine::SceneManager::LoadScene(sceneToLoad, Engine::LoadSceneMode::Single);
    // The condition is true at once, so this just yields before "Out" is triggered.
    co_await resumed;
    if (!self) co_return;
    SetTrigger("Out");
    co_await Engine::WaitForSeconds(OUT_WAIT);
    if (!self) co_return;
    Engine::Object::Destroy(gameObject());
}

ENGINE_REGISTER(LoadScene) {
    type.Method("Reload", &LoadScene::Reload);
}

}  // namespace StudioWorbel::WorbelColors
