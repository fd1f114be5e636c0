// AudioLauncher: two sounds for an object's animation events or event lists, typically the moment a
// piece is built and the moment it is finished.
//
// BuildSound() plays `onBuild` and FinishSound() plays `onFinish`, each at the object's world position
// and with the object to attach to (see PlayAudio).
//
//     "AudioLauncher": { "onBuild": { "play": { "item": "@sounds/LevelSounds", "trigger": "pop" } },
//                        "onFinish": { "play": { "item": "@sounds/LevelSounds", "trigger": "cheer" } } }
#pragma once

#include "engine/core/component.h"
#include "game/shared_copy/sound/play_audio.h"

namespace StudioWorbel::WorbelColors {

class AudioLauncher : public Engine::Component {
    ENGINE_OBJECT(AudioLauncher, Engine::Component)
public:
    PlayAudio onBuild;
    PlayAudio onFinish;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onBuild", onBuild);
        v("onFinish", onFinish);
    }

    void BuildSound();
    void FinishSound();

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

}  // namespace StudioWorbel::WorbelColors
