// LoadScene (toolkit): loads a scene, or a list of them, through the toolkit curtain or directly
// (registered as "Tools.LoadScene").
//
//     { "type": "Tools.LoadScene", "sceneToLoad": "Level", "secondaryToLoad": ["LevelUI"],
//       "loadOnAwake": true, "switchEnvironment": true, "environmentName": "Level", "delay": 0.5 }
//
// With `useTransition` the curtain loads `sceneToLoad` and then adds the non-empty `secondaryToLoad`
// entries, with `delay` as its pre-delay, `transitionSelect` as its animation number and
// `transitionStayEnabled`; with `switchEnvironment` the managed environment moves to `environmentName`
// when the old scenes are gone. `sceneNameIsAnID` reads `sceneToLoad` as a build index (see
// build_scenes.h); text that is not a number is logged and loads nothing. While the curtain runs a
// sequence, Load does nothing (the environment stays where it is). Without the curtain the scene
// replaces the loaded ones `delay` seconds after Load(), unless this component is destroyed first.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace StudioWorbel::Tools {

class LoadScene : public Engine::Component {
    ENGINE_OBJECT(LoadScene, Engine::Component)
public:
    // ---- settings ----
    std::string sceneToLoad;
    bool sceneNameIsAnID = false;
    std::vector<std::string> secondaryToLoad;
    bool loadOnAwake = false;
    bool useTransition = true;
    bool switchEnvironment = false;
    std::string environmentName;
    int transitionSelect = 0;
    float delay = 0.0f;
    bool transitionStayEnabled = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sceneToLoad", sceneToLoad);
        v("sceneNameIsAnID", sceneNameIsAnID);
        v("secondaryToLoad", secondaryToLoad);
        v("loadOnAwake", loadOnAwake);
        v("useTransition", useTransition);
        v("switchEnvironment", switchEnvironment);
        v("environmentName", environmentName);
        v("transitionSelect", transitionSelect);
        v("delay", delay);
        v("transitionStayEnabled", transitionStayEnabled);
    }

    LoadScene() { SetWantsUpdates(false); }

    void Load();
    // Replaces the loaded scenes with `sceneToLoad` at once.
    void Play();
    // `sceneToLoad` first, then the non-empty `secondaryToLoad` entries.
    std::vector<std::string> GetScenesToLoad() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool Countdown();
    // The scene named by `sceneToLoad` as a build index; "" (logged) when it is not one.
    std::string SceneOfIndex() const;

    float _timer = 0.0f;
    bool _abortLoading = false;
};

}  // namespace StudioWorbel::Tools
