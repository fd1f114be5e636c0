/*
 * Finds bank entries by name and binds references built in code, with the same shared helpers for
 * clips and templates.
 */
#include "toolkit/sound/sound_banks.h"

#include "engine/core/reflect.h"
#include "toolkit/sound/bank_entries.h"

namespace StudioWorbel::Tools {

int SourceBank::IndexOf(const std::string& name) const {
    return IndexOfName(audioSources, name);
}

int ClipBank::IndexOf(const std::string& name) const {
    return IndexOfName(audioClips, name);
}

DataEnum_SourceBank::DataEnum_SourceBank(SourceBank* bank, std::string name, int storedIndex) {
    BindEntry(*this, bank, std::move(name), storedIndex);
}

// With clips named pop, tap, pop, the name "tap" binds index 1 and "pop" index 0.
DataEnum_ClipBank::DataEnum_ClipBank(ClipBank* bank, std::string name, int storedIndex) {
    BindEntry(*this, bank, std::move(name), storedIndex);
}

ENGINE_REGISTER_AS(SourceBank, "Tools.SourceBank") {}
ENGINE_REGISTER_AS(ClipBank, "Tools.ClipBank") {}

}  // namespace StudioWorbel::Tools
