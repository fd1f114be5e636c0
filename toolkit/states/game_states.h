// GameStates: the toolkit's state machine over string identifiers (the game uses GameMode instead).
//
//     GameStates::Instance()->ChangeState("Pause");
//
// Init takes the default GameStatesDatabase: the current state becomes its `defaultState` and each of its
// `states` gets a list of participants (StateAble components), in registration order. Without a database
// it stays empty. ChangeState(next) walks the current list with OnStateDisable(next), switches, then walks
// the next list with OnStateEnable(previous); participants that are gone (destroyed) are dropped on the
// way. A change to the current state calls nobody; a change to an identifier that has no list is logged
// and ignored. Register adds to the lists of the given identifiers that exist and refreshes the participant.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "toolkit/misc/singleton.h"
#include "toolkit/states/game_states_database.h"
#include "toolkit/states/state_able.h"

namespace StudioWorbel::Tools {

class GameStates : public Singleton<GameStates> {
public:
    // The machine registered now, or nullptr; never creates one (for clean-up paths).
    static std::shared_ptr<GameStates> Existing();

    void Init() override;

    const std::string& currentState() const { return currentState_; }
    GameStatesDatabase* database() const { return database_.Get(); }
    // The states of `obj`'s class in the database.
    std::vector<std::string> IdsOf(const StateAble* obj) const;

    void ChangeState(const std::string& newState);
    void Register(StateAble* obj, const std::vector<std::string>& ids);
    void Unregister(StateAble* obj, const std::vector<std::string>& ids);
    // Enables `obj` when the current state is among its class's states, disables it otherwise.
    void RefreshState(StateAble* obj);

    // The live participants listed for `state`.
    std::vector<StateAble*> Participants(const std::string& state) const;

private:
    void Walk(const std::string& state, bool enable, const std::string& argument);

    Engine::Ref<GameStatesDatabase> database_;
    std::string currentState_;
    std::map<std::string, std::vector<Engine::Ref<StateAble>>> lists_;
};

}  // namespace StudioWorbel::Tools
