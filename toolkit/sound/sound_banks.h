// The toolkit's clip banks and source banks, and the named references into them.
//
//     { "type": "Tools.ClipBank", "defaultTemplate": { "item": "@sounds/Sources", "trigger": "Soft" },
//       "audioClips": ["@sounds/pop.wav"] }
//     { "type": "Tools.SourceBank", "audioSources": ["@templates/Soft"] }
//
// A reference holds its bank (`item`), the entry's name (`trigger`) and position (`index`). Built in code
// with its bank, it takes the position of the first entry whose name equals `trigger` exactly, and keeps
// the given index when none does. Clip entries are named by the clip, template entries by the template.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "toolkit/misc/animation_records.h"

namespace StudioWorbel::Tools {

class SourceBank : public Engine::DataAsset {
    ENGINE_OBJECT(SourceBank, Engine::DataAsset)
public:
    std::vector<Engine::Ref<Engine::GameObject>> audioSources;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("audioSources", audioSources);
    }
    int IndexOf(const std::string& name) const;  // -1 when no template has that name
};

struct DataEnum_SourceBank : DataEnum<Engine::Ref<SourceBank>> {
    DataEnum_SourceBank() = default;
    DataEnum_SourceBank(SourceBank* bank, std::string name, int storedIndex = 0);
};

class ClipBank : public Engine::DataAsset {
    ENGINE_OBJECT(ClipBank, Engine::DataAsset)
public:
    DataEnum_SourceBank defaultTemplate;
    std::vector<Engine::Ref<Engine::AudioClip>> audioClips;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("defaultTemplate", defaultTemplate);
        v("audioClips", audioClips);
    }
    int IndexOf(const std::string& name) const;  // -1 when no clip has that name
};

struct DataEnum_ClipBank : DataEnum<Engine::Ref<ClipBank>> {
    DataEnum_ClipBank() = default;
    DataEnum_ClipBank(ClipBank* bank, std::string name, int storedIndex = 0);
};

}  // namespace StudioWorbel::Tools
