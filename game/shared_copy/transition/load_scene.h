// LoadScene: the start-up loader. Plays "In" on its own animator, loads a fixed scene, plays "Out" and
// removes itself; it survives the scene it loads.
//
//     { "type": "LoadScene", "sceneToLoad": "Menu", "loadOnAwake": true }
//
// When created it takes the animator of its object and marks the object to survive scene loads; with
// `loadOnAwake` it starts at once. Play: trigger "In", 0.85 s, load `sceneToLoad` (single mode), one
// frame, trigger "Out", 2.5 s, destroy the object. Reload() shows the object and plays again (the level
// menu's home button uses it). The steps run on the CoroutineHolder and stop if the loader is destroyed.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component.h"

namespace StudioWorbel::WorbelColors {

class LoadScene : public Engine::Component {
    ENGINE_OBJECT(LoadScene, Engine::Component)
public:
    static constexpr float IN_WAIT = 0.85f;  // seconds from "In" to the load
    static constexpr float OUT_WAIT = 2.5f;  // seconds from "Out" to the removal

    Engine::Ref<Engine::Animator> animator;  // taken from the object when created
    std::string sceneToLoad;
    bool loadOnAwake = true;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("sceneToLoad", sceneToLoad);
        v("loadOnAwake", loadOnAwake);
    }

    void Reload();
    // `reloading` changes nothing; the two entry points share the steps.
    Engine::Task Play(bool reloading);

protected:
    void OnCreate() override;

private:
    void SetTrigger(const char* trigger);
};

}  // namespace StudioWorbel::WorbelColors
