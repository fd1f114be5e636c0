/*
 * Resolves a picked id to its name through the record's own list while that asset is live,
 * otherwise through the default one. An id absent from a live own list gives "" without trying the
 * default.
 */
#include "toolkit/override/guid_data.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

ENGINE_REGISTER(GUIDData) {}

std::string GUIDSelect::Name() const {
    if (GUIDData* own = data.Get()) return own->NameFromId(value);
    GUIDData* fallback = GUIDData::GetDefaultData();
    return fallback ? fallback->NameFromId(value) : "";
}

std::string GUIDSelectOverride::Name() const {
    if (GUIDData* own = data.Get()) return own->NameFromId(value);
    return GUIDSelect::Name();
}

}  // namespace StudioWorbel::Tools
