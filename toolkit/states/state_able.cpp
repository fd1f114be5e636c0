/*
 * Joins a component to the state machine at start and switches it on and off with the state. The
 * identifiers are stored, so that leaving uses the same ones as joining.
 */
#include "toolkit/states/state_able.h"

#include "engine/core/reflect.h"
#include "toolkit/states/game_states.h"

namespace StudioWorbel::Tools {

void StateAble::OnStart() {
    auto states = GameStates::Instance();
    ids_ = states->IdsOf(this);
    states->Register(this, ids_);
}

void StateAble::OnDestroy() {
    // Existing, not Instance, so that clean-up does not create a machine.
    if (auto states = GameStates::Existing()) states->Unregister(this, ids_);
}

void StateAble::OnStateEnable(const std::string& /*previousState*/) {
    SetEnabled(true);
}

void StateAble::OnStateDisable(const std::string& /*nextState*/) {
    SetEnabled(false);
}

ENGINE_REGISTER(StateAble) {}

}  // namespace StudioWorbel::Tools
