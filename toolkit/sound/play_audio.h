// PlayAudio (toolkit): a named sound request with an optional speaker, issued through the toolkit's
// GlobalSoundEmmiter.
//
//     { "_name": "hello", "speaker": "voice", "play": { "item": "@sounds/Clips", "index": 0 },
//       "useRandomPitch": true, "slider": { "limitMin": -3, "limitMax": 3, "min": 0.9, "max": 1.1 } }
//     auto container = hello.Play(transform()->position(), gameObject());
//
// The pitch is drawn from `slider` with `useRandomPitch`, else `Pitch`; with `attachToObject` the source
// becomes a child of the given object. A request that names no clip bank, or an index outside it, plays
// nothing (the bank is checked before its clips are counted).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "toolkit/containers/min_max_slider.h"
#include "toolkit/sound/sound_banks.h"
#include "toolkit/sound/sound_container.h"

namespace StudioWorbel::Tools {

struct PlayAudio {
    std::string _name;
    std::string speaker;
    DataEnum_ClipBank play;
    DataEnum_SourceBank with;
    bool useRandomPitch = false;
    MinMaxSlider slider{-3.0f, 3.0f, 1.0f, 1.0f};
    bool attachToObject = false;
    bool loop = false;
    float Pitch = 1.0f;

    const std::string& name() const { return _name; }

    std::shared_ptr<SoundContainer> Play(Engine::Vec3 pos, Engine::GameObject* obj) const;
    // Play at `obj`'s world position, with `obj`.
    std::shared_ptr<SoundContainer> Play(Engine::GameObject* obj) const;
    // `clip` on the source `with` picks, with this request's pitch and parent; `pos` is not used.
    Engine::AudioSource* PlayAudioClip(Engine::AudioClip* clip, Engine::Vec3 pos,
                                       Engine::GameObject* obj) const;

    template <class V>
    void Fields(V& v) {
        v("_name", _name);
        v("speaker", speaker);
        v("play", play);
        v("with", with);
        v("useRandomPitch", useRandomPitch);
        v("slider", slider);
        v("attachToObject", attachToObject);
        v("loop", loop);
        v("Pitch", Pitch);
    }

private:
    float DrawPitch() const { return useRandomPitch ? slider.Random() : Pitch; }
    Engine::GameObject* ParentFor(Engine::GameObject* obj) const {
        return attachToObject && Engine::IsAlive(obj) ? obj : nullptr;
    }
};

}  // namespace StudioWorbel::Tools
