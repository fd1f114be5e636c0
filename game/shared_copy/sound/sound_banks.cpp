/*
 * Resolves entry names to positions in the two kinds of bank, by a linear search that skips empty
 * slots. The reference constructors run it once, so later changes to a bank do not update a stored
 * index.
 */
#include "game/shared_copy/sound/sound_banks.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::WorbelColors {

int AudioSourceBank::IndexOf(const std::string& name) const {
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

DataEnum_SourceBank::DataEnum_SourceBank(AudioSourceBank* bank, std::string name) {
    item = bank;
    trigger = std::move(name);
    // Searches by `trigger` because `name` has been moved from. Without a bank the index is 0, not
    // -1.
    index = bank ? bank->IndexOf(trigger) : 0;
}

DataEnum_ClipBank::DataEnum_ClipBank(ClipBank* bank, std::string name) {
    item = bank;
    trigger = std::move(name);
    index = bank ? bank->IndexOf(trigger) : 0;
}

ENGINE_REGISTER(AudioSourceBank) {}
ENGINE_REGISTER(ClipBank) {}

}  // namespace StudioWorbel::WorbelColors
