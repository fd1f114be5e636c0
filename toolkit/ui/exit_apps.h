// Two tiny components of exit screens: one that quits, one that fires an action after a delay.
//
//     { "type": "ExitApps" }                      // a button's onClick calls ExitApps.Execute
//     { "type": "ActionAfterDelay", "delay": 2, "ActionToDoAfterDelay": [...] }   // Action() starts it
//
// ActionAfterDelay builds its wait once, when created: later changes of `delay` have no effect. Each
// Action() starts its own wait (scaled time) and invokes the list once at its end.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/task.h"
#include "toolkit/dialog_box/i_dialog_button.h"

namespace StudioWorbel::Tools {

// Inside a dialog-box button it quits on the button's click.
class ExitApps : public Engine::Component, public IDialogButton {
    ENGINE_OBJECT(ExitApps, Engine::Component)
public:
    ExitApps() { SetWantsUpdates(false); }
    virtual void Execute();
    void OnInit(const DialogBox_DataElement*) override {}
    void OnClick(const DialogBox_DataElement*) override { Execute(); }
};

class ActionAfterDelay : public Engine::Component {
    ENGINE_OBJECT(ActionAfterDelay, Engine::Component)
public:
    float delay = 0.0f;
    Engine::EventList ActionToDoAfterDelay;

    ActionAfterDelay() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("delay", delay);
        v("ActionToDoAfterDelay", ActionToDoAfterDelay);
    }
    void Action();

protected:
    void OnCreate() override;

private:
    Engine::Task WaitThenAct();
    std::optional<Engine::WaitForSeconds> _wait;
};

}  // namespace StudioWorbel::Tools
