/*
 * Answers the state machine's lookups by linear search over the loaded data: the position of a
 * state identifier, and the states of a class name, where the first matching entry wins.
 */
#include "toolkit/states/game_states_database.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

int GameStatesDatabase::EnumCorresp(const std::string& id) const {
    for (size_t i = 0; i < enumCorresp.size(); ++i)
        if (enumCorresp[i] == id) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> GameStatesDatabase::IdsOf(const std::string& type) const {
    for (const GameStatesTypeData& entry : typeData)
        if (entry.type == type) return entry.ids;
    return {};
}

ENGINE_REGISTER(GameStatesDatabase) {}

}  // namespace StudioWorbel::Tools
