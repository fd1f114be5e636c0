// PlayAudio: a sound request that components embed in their settings and issue with Play.
//
//     "touchSound": { "play": { "item": "@sounds/Bear", "trigger": "giggle", "index": 0 },
//                     "useRandomPitch": true, "slider": { "limitMin": -3, "limitMax": 3, "min": 0.8,
//                     "max": 1.2 }, "attachToObject": true }
//     touchSound.Play(transform()->position(), gameObject());
//
// The pitch is 1, or with `useRandomPitch` uniform in [slider.min, slider.max]. With `attachToObject` the
// source becomes a child of the object given to Play and sits at its origin (the given position is where
// that object already is); otherwise it plays at the given world position.
#pragma once

#include "engine/audio/audio_source.h"
#include "game/shared_copy/min_max_slider.h"
#include "game/shared_copy/sound/sound_banks.h"

namespace StudioWorbel::WorbelColors {

struct PlayAudio {
    DataEnum_ClipBank play;
    DataEnum_SourceBank with;
    bool useRandomPitch = false;
    MinMaxSlider slider{-3.0f, 3.0f, 1.0f, 1.0f};
    bool attachToObject = false;
    bool loop = false;

    template <class V>
    void Fields(V& v) {
        v("play", play);
        v("with", with);
        v("useRandomPitch", useRandomPitch);
        v("slider", slider);
        v("attachToObject", attachToObject);
        v("loop", loop);
    }

    // The source that plays, or nullptr (see GlobalSoundEmmiter::PlaySound).
    Engine::AudioSource* Play(Engine::Vec3 pos, Engine::GameObject* obj) const;
};

}  // namespace StudioWorbel::WorbelColors
