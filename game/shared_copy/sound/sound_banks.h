// Clip banks and audio-source banks: the data assets that sounds are picked from, and the named references
// into them that designers store in components.
//
//     assets/sounds/Paint.json:    { "type": "ClipBank", "defaultTemplate": { "item": "@sounds/Sources",
//                                     "trigger": "Soft", "index": 0 }, "audioClips": ["@sounds/paint.wav"] }
//     assets/sounds/Sources.json:  { "type": "AudioSourceBank", "audioSources": ["@templates/Soft"] }
//     "play": { "item": "@sounds/Paint", "trigger": "paint", "index": 0 }
//
// A reference holds its bank (`item`), the entry's name (`trigger`) and the entry's position (`index`).
// Built in code with its bank, it looks the index up: the first entry whose name equals `trigger` exactly,
// -1 when there is none. Read from data, it keeps the stored index. A clip entry's name is the clip's, a
// template entry's name the template object's.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "game/shared_copy/data_records.h"

namespace StudioWorbel::WorbelColors {

class AudioSourceBank : public Engine::DataAsset {
    ENGINE_OBJECT(AudioSourceBank, Engine::DataAsset)
public:
    std::vector<Engine::Ref<Engine::GameObject>> audioSources;  // templates, audio source on the root

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("audioSources", audioSources);
    }
    // The first template named `name`, -1 when none is.
    int IndexOf(const std::string& name) const;
};

struct DataEnum_SourceBank : DataEnum<Engine::Ref<AudioSourceBank>> {
    DataEnum_SourceBank() = default;
    DataEnum_SourceBank(AudioSourceBank* bank, std::string name);
};

class ClipBank : public Engine::DataAsset {
    ENGINE_OBJECT(ClipBank, Engine::DataAsset)
public:
    DataEnum_SourceBank defaultTemplate;  // used when the caller's source reference names no bank
    std::vector<Engine::Ref<Engine::AudioClip>> audioClips;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("defaultTemplate", defaultTemplate);
        v("audioClips", audioClips);
    }
    // The first clip named `name`, -1 when none is.
    int IndexOf(const std::string& name) const;
};

struct DataEnum_ClipBank : DataEnum<Engine::Ref<ClipBank>> {
    DataEnum_ClipBank() = default;
    DataEnum_ClipBank(ClipBank* bank, std::string name);
};

}  // namespace StudioWorbel::WorbelColors
