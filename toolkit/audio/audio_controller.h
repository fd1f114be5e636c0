// AudioContainer and AudioController: the framework's sound family, played through PooledAudioManager.
//
//     { "type": "AudioController", "playMode": 1, "resources": [
//         { "guid": { "value": "pop" }, "play": { "item": "@sounds/PoolClips", "index": 0 },
//           "useRandomPitch": true, "slider": { "limitMin": -3, "limitMax": 3, "min": 0.9, "max": 1.1 },
//           "useSpeaker": true, "speaker": { "value": "voice" } } ] }
//
// A container plays at its controller's object (as the local position under it with `attachToObject`),
// at a pitch drawn from `slider` with `useRandomPitch`, else at `Pitch`, on the speaker named by
// `speaker`'s id with `useSpeaker`. With `detachFromPool` the source is destroyed when the sound ends
// instead of going back to the pool, and, unless attached, stands alone in the scene while it plays.
#pragma once

#include <memory>

#include "toolkit/audio/audio_banks.h"
#include "toolkit/audio/audio_player.h"
#include "toolkit/containers/min_max_slider.h"
#include "toolkit/players/controller.h"

namespace StudioWorbel::Tools {

class AudioContainer : public ContainerOf<AudioPlayer> {
public:
    GUIDSelect speaker;
    bool useSpeaker = false;
    DataEnum_AudioClipBank play;
    DataEnum_AudioSourceBank with;
    bool useRandomPitch = false;
    bool detachFromPool = false;
    MinMaxSlider slider{-3.0f, 3.0f, 1.0f, 1.0f};
    bool attachToObject = false;
    bool loop = false;
    float Pitch = 1.0f;

    std::shared_ptr<AudioPlayer> Play(Engine::GameObject* obj) override;
    std::shared_ptr<AudioPlayer> Play(Engine::GameObject* obj, float pitch);

    template <class V>
    void Fields(V& v) {
        Container::Fields(v);
        v("speaker", speaker);
        v("useSpeaker", useSpeaker);
        v("play", play);
        v("with", with);
        v("useRandomPitch", useRandomPitch);
        v("detachFromPool", detachFromPool);
        v("slider", slider);
        v("attachToObject", attachToObject);
        v("loop", loop);
        v("Pitch", Pitch);
    }
};

using AudioControllerBase = ControllerOf<AudioContainer, AudioPlayer>;

class AudioController : public AudioControllerBase {
    ENGINE_OBJECT(AudioController, AudioControllerBase)
public:
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
    }
};

}  // namespace StudioWorbel::Tools
