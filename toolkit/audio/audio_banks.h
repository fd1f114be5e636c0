// The pooled audio manager's banks and the named references into them.
//
//     { "type": "Tools.AudioClipBank", "defaultTemplate": { "item": "@sounds/PoolSources", "index": 0 },
//       "audioClips": ["@sounds/bounce.wav"] }
//     { "type": "Tools.AudioSourceBank", "audioSources": ["@resources/AudioPools/Soft"] }
//
// A reference holds its bank (`item`), the entry's name (`trigger`) and position (`index`). Built in code
// with its bank, it takes the position of the first entry whose name equals `trigger` and keeps the stored
// index when none does. A source reference reads its Trigger() as the name of the template at its index
// until Init() stores that name, so pool lookups follow the template's current name.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "toolkit/misc/animation_records.h"

namespace StudioWorbel::Tools {

class AudioSourceBank : public Engine::DataAsset {
    ENGINE_OBJECT(AudioSourceBank, Engine::DataAsset)
public:
    std::vector<Engine::Ref<Engine::GameObject>> audioSources;

    // The template at `index`, or nullptr.
    const Engine::GameObject* At(int index) const;
    int IndexOf(const std::string& name) const;  // -1 when no template has that name

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("audioSources", audioSources);
    }
};

struct DataEnum_AudioSourceBank : DataEnum<Engine::Ref<AudioSourceBank>> {
    DataEnum_AudioSourceBank() = default;
    DataEnum_AudioSourceBank(AudioSourceBank* bank, std::string name, int storedIndex = 0);

    AudioSourceBank* Item() const { return item.Get(); }
    int Index() const { return index; }
    // The template's name at `index` until Init(), then the stored `trigger`.
    std::string Trigger() const;
    void Init();
};

class AudioClipBank : public Engine::DataAsset {
    ENGINE_OBJECT(AudioClipBank, Engine::DataAsset)
public:
    DataEnum_AudioSourceBank defaultTemplate;
    std::vector<Engine::Ref<Engine::AudioClip>> audioClips;

    int IndexOf(const std::string& name) const;
    bool Contains(int index) const { return index >= 0 && index < static_cast<int>(audioClips.size()); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("defaultTemplate", defaultTemplate);
        v("audioClips", audioClips);
    }
};

struct DataEnum_AudioClipBank : DataEnum<Engine::Ref<AudioClipBank>> {
    DataEnum_AudioClipBank() = default;
    DataEnum_AudioClipBank(AudioClipBank* bank, std::string name, int storedIndex = 0);

    AudioClipBank* Item() const { return item.Get(); }
    int Index() const { return index; }
    const std::string& Trigger() const { return trigger; }
};

}  // namespace StudioWorbel::Tools
