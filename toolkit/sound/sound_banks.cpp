#include "toolkit/sound/sound_banks.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

int SourceBank::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < audioSources.size(); ++i)
        if (const Engine::GameObject* t = audioSources[i].Get(); t && t->name() == name)
            return static_cast<int>(i);
    return -1;
}

int ClipBank::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < audioClips.size(); ++i)
        if (const Engine::AudioClip* c = audioClips[i].Get(); c && c->name() == name)
            return static_cast<int>(i);
    return -1;
}

DataEnum_SourceBank::DataEnum_SourceBank(SourceBank* bank, std::string name, int storedIndex) {
    item = bank;
    trigger = std::move(name);
    const int found = bank ? bank->IndexOf(trigger) : -1;
    index = found >= 0 ? found : storedIndex;
}

DataEnum_ClipBank::DataEnum_ClipBank(ClipBank* bank, std::string name, int storedIndex) {
    item = bank;
    trigger = std::move(name);
    const int found = bank ? bank->IndexOf(trigger) : -1;
    index = found >= 0 ? found : storedIndex;
}

ENGINE_REGISTER_AS(SourceBank, "Tools.SourceBank") {}
ENGINE_REGISTER_AS(ClipBank, "Tools.ClipBank") {}

}  // namespace StudioWorbel::Tools
