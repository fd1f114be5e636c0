// Lists of named identifiers as data assets, and the editor's pick from one.
//
// `GUIDData` assets live in "resources/GUIDData/". A `GUIDSelect` record names a list (or none, meaning the
// default GUIDData asset) and the id picked from it:
//
//     "colour": { "data": "@resources/GUIDData/Colours", "value": "4f1c...-..." }
//     colour.Name();   // the picked entry's name, "" when the id is not in the list
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "toolkit/override/guid.h"
#include "toolkit/override/scriptable_override.h"

namespace StudioWorbel::Tools {

class GUIDData : public ScriptableOverride<GUIDData> {
    ENGINE_OBJECT(GUIDData, ScriptableOverride<GUIDData>)
public:
    GUIDs data;

    void Init() override { data.Init(); }
    std::string NameFromId(const std::string& id) { return data.NameFromId(id); }
    const std::vector<std::string>& GetNames() { return data.GetNames(); }
    const std::vector<std::string>& GetIds() { return data.GetIds(); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("data", data);
    }
};

class GUIDSelect {
public:
    Engine::Ref<GUIDData> data;
    std::string value;  // the picked id

    // The picked entry's name in `data` when it is live, otherwise in the default GUIDData asset.
    std::string Name() const;

    template <class V>
    void Fields(V& v) {
        v("data", data);
        v("value", value);
    }
};

// A pick that prefers its own list and falls back to the shared default one.
class GUIDSelectOverride : public GUIDSelect {
public:
    std::string Name() const;
};

}  // namespace StudioWorbel::Tools
