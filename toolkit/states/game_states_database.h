// GameStatesDatabase: the data of the toolkit's string-state machine (see game_states.h).
//
// Assets under "resources/GameStatesDatabase/"; the default one is used:
//
//     { "type": "GameStatesDatabase", "IsDefault": true, "defaultState": "Menu",
//       "states": ["Menu", "Play", "Pause"], "enumCorresp": ["Menu", "Play", "Pause"],
//       "typeData": [ { "type": "StateAble", "ids": ["Play"] } ] }
//
// `typeData` gives each participant class (by its registered class name) the states it is active in.
#pragma once

#include <string>
#include <vector>

#include "toolkit/override/scriptable_override.h"

namespace StudioWorbel::Tools {

struct GameStatesTypeData {
    std::string type;              // registered class name
    std::vector<std::string> ids;  // its states

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("ids", ids);
    }
};

class GameStatesDatabase : public ScriptableOverride<GameStatesDatabase> {
    ENGINE_OBJECT(GameStatesDatabase, ScriptableOverride<GameStatesDatabase>)
public:
    std::vector<std::string> states;
    std::vector<std::string> enumCorresp;  // position -> state identifier
    std::vector<GameStatesTypeData> typeData;
    std::string defaultState;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("states", states);
        v("enumCorresp", enumCorresp);
        v("typeData", typeData);
        v("defaultState", defaultState);
    }

    // Position of `id` in enumCorresp; -1 when absent.
    int EnumCorresp(const std::string& id) const;
    // The states of class `type`; empty when it has no entry.
    std::vector<std::string> IdsOf(const std::string& type) const;
};

}  // namespace StudioWorbel::Tools
