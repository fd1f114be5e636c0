/*
 * Gives new entries their id text and answers lookups over a list through two parallel arrays of
 * ids and names. Every cached lookup first compares the array lengths with the list, while the
 * default entry is sought in the list itself.
 */
#include "toolkit/override/guid.h"

#include "toolkit/override/scriptable_override.h"

namespace StudioWorbel::Tools {

GUID::GUID() : id(NewGuidText()) {}
GUID::GUID(std::string name) : name(std::move(name)), id(NewGuidText()) {}

void GUIDs::Init() {
    std::vector<std::string> ids, names;
    ids.reserve(_data.size());
    names.reserve(_data.size());
    for (const GUID& g : _data) {
        ids.push_back(g.id);
        names.push_back(g.name);
    }
    // Both arrays come from the same pass, so index i means the same entry in each; NameFromId
    // relies on that.
    _ids = std::move(ids);
    _names = std::move(names);
}

void GUIDs::RefreshIfStale() {
    if (!_ids || !_names || _ids->size() != _data.size() || _names->size() != _data.size()) Init();
}

const std::vector<std::string>& GUIDs::GetIds() {
    RefreshIfStale();
    // This refers to the cache itself, so a later rebuild changes what the caller sees.
    return *_ids;
}

const std::vector<std::string>& GUIDs::GetNames() {
    RefreshIfStale();
    return *_names;
}

std::string GUIDs::NameFromId(const std::string& id) {
    RefreshIfStale();
    for (size_t i = 0; i < _ids->size(); ++i)
        if ((*_ids)[i] == id) return (*_names)[i];
    return "";
}

const GUID* GUIDs::DefaultValue() const {
    for (const GUID& g : _data)
        if (g.id == _defaultValue) return &g;
    return nullptr;
}

}  // namespace StudioWorbel::Tools
