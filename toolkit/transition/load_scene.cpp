/*
 * Loads the configured scenes along one of two routes chosen in Load. With the curtain, it builds
 * an action holding copies of the settings and runs it directly or through the managed
 * environment. Without it, CoroutineHolder steps Countdown until the delay is used up, and Play
 * then replaces the loaded scenes.
 */
#include "toolkit/transition/load_scene.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/misc/managed_environment.h"
#include "toolkit/transition/build_scenes.h"
#include "toolkit/transition/transition.h"

namespace StudioWorbel::Tools {

namespace {
// The whole text must be a number: "12" passes, while "12a", " 12" and "" fail. A negative number
// passes, as range is not checked here.
bool ParseIndex(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end && !text.empty();
}
}  // namespace

void LoadScene::OnCreate() {
    if (loadOnAwake) Load();
}

void LoadScene::OnDestroy() {
    // Countdown tests this flag first, so a further step would load nothing.
    _abortLoading = true;
    CoroutineHolder::ReleasePoolable(Poolable::Bind(this, &LoadScene::Countdown));
}

std::vector<std::string> LoadScene::GetScenesToLoad() const {
    std::vector<std::string> names{sceneToLoad};
    for (const std::string& s : secondaryToLoad)
        if (!s.empty()) names.push_back(s);
    return names;
}

std::string LoadScene::SceneOfIndex() const {
    int index = -1;
    if (!ParseIndex(sceneToLoad, index)) {
        Engine::Log::Error("LoadScene on \"" + gameObject()->name() + "\": sceneToLoad \"" + sceneToLoad +
                           "\" is not a build index");
        return "";
    }
    return BuildScenes::NameOf(index);
}

void LoadScene::Load() {
    if (!useTransition) {
        // A second Load during the wait restarts the delay.
        _timer = delay;
        CoroutineHolder::HoldPoolable(Poolable::Bind(this, &LoadScene::Countdown));
        return;
    }
    Transition* curtain = Transition::Instance();
    // A busy curtain refuses the load; asking anyway must not change its animation or move the
    // environment at the running load's PreLoading.
    if (!curtain || curtain->loading()) return;
    curtain->SetTransition(transitionSelect);
    const Engine::Ref<Transition> target(curtain);
    std::function<void()> action;
    if (sceneNameIsAnID) {
        int index = -1;
        if (!ParseIndex(sceneToLoad, index)) {
            SceneOfIndex();  // logs
            return;
        }
        action = [target, index, d = delay, stay = transitionStayEnabled] {
            if (Transition* t = target.Get()) t->LoadSceneByID_Transition(index, {}, d, stay);
        };
    } else {
        action = [target, names = GetScenesToLoad(), d = delay, stay = transitionStayEnabled] {
            if (Transition* t = target.Get()) t->LoadSceneByName_Transition(names, {}, d, stay);
        };
    }
    // EnvironmentTransition subscribes to the curtain before it runs the action, so the
    // environment is already listening when the load begins.
    if (switchEnvironment)
        ManagedEnvironment::Instance().EnvironmentTransition(environmentName, action);
    else
        action();
}

void LoadScene::Play() {
    const std::string name = sceneNameIsAnID ? SceneOfIndex() : sceneToLoad;
    // Covers an index that is not a number, one missing from the list, and an empty sceneToLoad.
    if (name.empty()) return;
    Engine::SceneManager::LoadScene(name, Engine::LoadSceneMode::Single);
}

bool LoadScene::Countdown() {
    if (_abortLoading) return false;
    // With a delay of 0.5 and frames of 0.2 s, the third step leaves -0.1 and loads.
    _timer -= Engine::Time::deltaTime();
    if (_timer > 0.0f) return true;
    Play();
    return false;
}

ENGINE_REGISTER_AS(LoadScene, "Tools.LoadScene") {
    type.Method("Load", &LoadScene::Load);
    type.Method("Play", &LoadScene::Play);
}

}  // namespace StudioWorbel::Tools
