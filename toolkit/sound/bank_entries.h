// Lookups shared by the toolkit's clip and source banks and the named references into them.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace StudioWorbel::Tools {

// The position of the first live entry named `name`, or -1.
template <class T>
int IndexOfName(const std::vector<Engine::Ref<T>>& entries, const std::string& name) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (const T* e = entries[i].Get(); e && e->name() == name) return static_cast<int>(i);
    return -1;
}

// Binds a reference built in code: its bank, its entry's name, and the position of the first entry of that
// name, or `storedIndex` when none has it.
template <class Reference, class Bank>
void BindEntry(Reference& reference, Bank* bank, std::string name, int storedIndex) {
    reference.item = bank;
    reference.trigger = std::move(name);
    const int found = bank ? bank->IndexOf(reference.trigger) : -1;
    reference.index = found >= 0 ? found : storedIndex;
}

// The clip at `index` of a clip bank; nullptr without a bank, outside it, or for an empty slot (logged:
// it is checked before a source is taken, since a source given no clip would never come back).
template <class ClipBankT>
Engine::AudioClip* ClipAtIndex(const ClipBankT* bank, int index) {
    if (!bank || index < 0 || index >= static_cast<int>(bank->audioClips.size())) return nullptr;
    Engine::AudioClip* clip = bank->audioClips[static_cast<size_t>(index)].Get();
    if (!clip) Engine::Log::Error("Empty audio clip : " + bank->name() + " " + std::to_string(index));
    return clip;
}

}  // namespace StudioWorbel::Tools
