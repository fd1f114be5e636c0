/*
 * Resolves bank entries by position or by name and binds references to them. A source reference
 * reads its name live from the bank until Init() fixes it, while a clip reference has no such
 * step.
 */
#include "toolkit/audio/audio_banks.h"

#include "engine/core/reflect.h"
#include "toolkit/sound/bank_entries.h"

namespace StudioWorbel::Tools {

const Engine::GameObject* AudioSourceBank::At(int index) const {
    if (index < 0 || index >= static_cast<int>(audioSources.size())) return nullptr;
    return audioSources[static_cast<size_t>(index)].Get();
}

int AudioSourceBank::IndexOf(const std::string& name) const {
    return IndexOfName(audioSources, name);
}

int AudioClipBank::IndexOf(const std::string& name) const {
    return IndexOfName(audioClips, name);
}

DataEnum_AudioSourceBank::DataEnum_AudioSourceBank(AudioSourceBank* bank, std::string name, int storedIndex) {
    BindEntry(*this, bank, std::move(name), storedIndex);
}

// Falls back to the stored name when the bank is gone, the index is outside it or the template is
// destroyed: index 3 in a bank of two gives the stored name.
std::string DataEnum_AudioSourceBank::Trigger() const {
    if (init) return trigger;
    const AudioSourceBank* bank = item.Get();
    const Engine::GameObject* tpl = bank ? bank->At(index) : nullptr;
    return tpl ? tpl->name() : trigger;
}

void DataEnum_AudioSourceBank::Init() {
    // Must run before `init` is set, since Trigger() would then return the old stored name.
    trigger = Trigger();
    init = true;
}

DataEnum_AudioClipBank::DataEnum_AudioClipBank(AudioClipBank* bank, std::string name, int storedIndex) {
    BindEntry(*this, bank, std::move(name), storedIndex);
}

ENGINE_REGISTER_AS(AudioSourceBank, "Tools.AudioSourceBank") {}
ENGINE_REGISTER_AS(AudioClipBank, "Tools.AudioClipBank") {}

}  // namespace StudioWorbel::Tools
