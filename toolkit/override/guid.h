// Named identifiers chosen in the editor.
//
// A `GUID` pairs a display name with a unique id (36-character hyphenated hexadecimal text, drawn when
// the entry is created). `GUIDs` is a list of them with cached id and name arrays; the caches are rebuilt
// whenever their length no longer matches the list, so add or remove entries and the next lookup sees
// them (renaming an entry in place needs an explicit Init()).
//
//     GUIDs colours;
//     colours._data.push_back(GUID("Red"));
//     colours.NameFromId(colours._data[0].ID());   // "Red"; "" for an id not in the list
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace StudioWorbel::Tools {

class GUID {
public:
    std::string name;
    std::string id;

    GUID();  // empty name, fresh id
    explicit GUID(std::string name);

    const std::string& ID() const { return id; }

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("id", id);
    }
};

class GUIDs {
public:
    std::vector<GUID> _data;
    std::string _defaultValue;  // id of the default entry

    // Rebuilds the id and name caches from `_data`.
    void Init();
    const std::vector<std::string>& GetIds();
    const std::vector<std::string>& GetNames();
    // The name of the entry with that id; "" when no entry has it.
    std::string NameFromId(const std::string& id);
    // The first entry whose id is `_defaultValue`, or nullptr.
    const GUID* DefaultValue() const;

    template <class V>
    void Fields(V& v) {
        v("_data", _data);
        v("_defaultValue", _defaultValue);
    }

private:
    void RefreshIfStale();
    std::optional<std::vector<std::string>> _names;
    std::optional<std::vector<std::string>> _ids;
};

}  // namespace StudioWorbel::Tools
