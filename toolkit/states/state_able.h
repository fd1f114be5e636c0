// StateAble: a component of the toolkit's string-state machine, on in its class's states and off outside.
//
// Its states are those of its class's entry in the default GameStatesDatabase (by registered class name;
// none without a database or entry). It registers before its first frame, which enables or disables it for
// the current state, and unregisters with the same identifiers when destroyed. Subclasses change the
// reactions to do more than switch the component.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace StudioWorbel::Tools {

class StateAble : public Engine::Component {
    ENGINE_OBJECT(StateAble, Engine::Component)
public:
    // The identifiers it registered with.
    const std::vector<std::string>& ids() const { return ids_; }

    virtual void OnStateEnable(const std::string& previousState);
    virtual void OnStateDisable(const std::string& nextState);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    std::vector<std::string> ids_;
};

}  // namespace StudioWorbel::Tools
