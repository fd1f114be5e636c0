#include "toolkit/audio/audio_banks.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

const Engine::GameObject* AudioSourceBank::At(int index) const {
    if (index < 0 || index >= static_cast<int>(audioSources.size())) return nullptr;
    return audioSources[static_cast<size_t>(index)].Get();
}

int AudioSourceBank::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < audioSources.size(); ++i)
        if (const Engine::GameObject* t = audioSources[i].Get(); t && t->name() == name)
            return static_cast<int>(i);
    return -1;
}

Engine::AudioClip* AudioClipBank::At(int index) const {
    return Contains(index) ? audioClips[static_cast<size_t>(index)].Get() : nullptr;
}

int AudioClipBank::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < audioClips.size(); ++i)
        if (const Engine::AudioClip* c = audioClips[i].Get(); c && c->name() == name)
            return static_cast<int>(i);
    return -1;
}

DataEnum_AudioSourceBank::DataEnum_AudioSourceBank(AudioSourceBank* bank, std::string name, int storedIndex) {
    item = bank;
    trigger = std::move(name);
    const int found = bank ? bank->IndexOf(trigger) : -1;
    index = found >= 0 ? found : storedIndex;
}

std::string DataEnum_AudioSourceBank::Trigger() const {
    if (init) return trigger;
    const AudioSourceBank* bank = item.Get();
    const Engine::GameObject* tpl = bank ? bank->At(index) : nullptr;
    return tpl ? tpl->name() : trigger;
}

void DataEnum_AudioSourceBank::Init() {
    trigger = Trigger();
    init = true;
}

DataEnum_AudioClipBank::DataEnum_AudioClipBank(AudioClipBank* bank, std::string name, int storedIndex) {
    item = bank;
    trigger = std::move(name);
    const int found = bank ? bank->IndexOf(trigger) : -1;
    index = found >= 0 ? found : storedIndex;
}

ENGINE_REGISTER_AS(AudioSourceBank, "Tools.AudioSourceBank") {}
ENGINE_REGISTER_AS(AudioClipBank, "Tools.AudioClipBank") {}

}  // namespace StudioWorbel::Tools
