/*
 * Keeps one list of participants per state identifier and tells them when the current state
 * changes. Init builds the lists from the database, Register and Unregister edit them, and
 * ChangeState walks the old list and then the new one. A key in lists_ is what makes an identifier
 * a known state, so lookups go through find and leave unknown identifiers out.
 */
#include "toolkit/states/game_states.h"

#include <algorithm>

#include "engine/core/log.h"
#include "toolkit/misc/is_null.h"

namespace StudioWorbel::Tools {

std::shared_ptr<GameStates> GameStates::Existing() {
    return std::dynamic_pointer_cast<GameStates>(
        ManagedEnvironment::Instance().GetSlot(typeid(GameStates)).owned());
}

void GameStates::Init() {
    lists_.clear();
    currentState_.clear();
    database_ = GameStatesDatabase::GetDefaultData();
    GameStatesDatabase* db = database_.Get();
    if (!db) return;
    currentState_ = db->defaultState;
    // Indexing creates the empty list, which is enough for ChangeState and Register to accept the
    // identifier.
    for (const std::string& id : db->states) lists_[id];
}

std::vector<std::string> GameStates::IdsOf(const StateAble* obj) const {
    GameStatesDatabase* db = database_.Get();
    if (!db || IsNull(obj)) return {};
    return db->IdsOf(obj->GetType().name);
}

void GameStates::ChangeState(const std::string& newState) {
    if (newState == currentState_) return;
    if (!lists_.count(newState)) {
        Engine::Log::Error("GameStates: \"" + newState + "\" is not a state of the database");
        return;
    }
    Walk(currentState_, false, newState);
    // Copied before the assignment, since the second walk passes the old state to the
    // participants. During the first walk currentState_ still names the state being left.
    const std::string previous = currentState_;
    currentState_ = newState;
    Walk(currentState_, true, previous);
}

void GameStates::Walk(const std::string& state, bool enable, const std::string& argument) {
    auto it = lists_.find(state);
    if (it == lists_.end()) return;
    // Looked up again each step: a reaction may register or unregister others.
    for (size_t i = 0; i < lists_[state].size();) {
        std::vector<Engine::Ref<StateAble>>& list = lists_[state];
        StateAble* participant = list[i].Get();
        if (IsNull(participant)) {
            list.erase(list.begin() + static_cast<long>(i));
            continue;
        }
        // Kept by value, because the reaction may change the vector and leave both the list
        // reference and its elements invalid.
        const Engine::Ref<StateAble> current = list[i];
        if (enable)
            participant->OnStateEnable(argument);
        else
            participant->OnStateDisable(argument);
        // Step past it unless the reaction took it out of the list.
        std::vector<Engine::Ref<StateAble>>& after = lists_[state];
        // With A, B, C and i = 1, if B unregisters itself the list becomes A, C. Position 1 now
        // holds C, so i stays at 1 and C is not skipped.
        if (i < after.size() && after[i] == current) ++i;
    }
}

void GameStates::Register(StateAble* obj, const std::vector<std::string>& ids) {
    if (IsNull(obj)) return;
    const Engine::Ref<StateAble> ref(obj);
    for (const std::string& id : ids) {
        auto it = lists_.find(id);
        if (it == lists_.end()) continue;
        if (std::find(it->second.begin(), it->second.end(), ref) == it->second.end())
            it->second.push_back(ref);
    }
    // Runs even when none of the identifiers has a list. It asks the database for the class's
    // states and does not use the ids passed in, so a class without an entry is disabled.
    RefreshState(obj);
}

void GameStates::Unregister(StateAble* obj, const std::vector<std::string>& ids) {
    // A plain pointer test, not IsNull as in Register: StateAble::OnDestroy calls this while its
    // object is being destroyed.
    if (!obj) return;
    const Engine::Ref<StateAble> ref(obj);
    for (const std::string& id : ids) {
        auto it = lists_.find(id);
        if (it == lists_.end()) continue;
        auto found = std::find(it->second.begin(), it->second.end(), ref);
        if (found != it->second.end()) it->second.erase(found);
    }
}

void GameStates::RefreshState(StateAble* obj) {
    if (IsNull(obj)) return;
    const std::vector<std::string> ids = IdsOf(obj);
    // Either reaction receives the current state as its argument here, whereas ChangeState passes
    // the state being left or entered.
    if (std::find(ids.begin(), ids.end(), currentState_) != ids.end())
        obj->OnStateEnable(currentState_);
    else
        obj->OnStateDisable(currentState_);
}

std::vector<StateAble*> GameStates::Participants(const std::string& state) const {
    std::vector<StateAble*> out;
    auto it = lists_.find(state);
    if (it == lists_.end()) return out;
    // Dead references are passed over but stay in the list; Walk is what erases them.
    for (const auto& ref : it->second)
        if (StateAble* p = ref.Get()) out.push_back(p);
    return out;
}

}  // namespace StudioWorbel::Tools
