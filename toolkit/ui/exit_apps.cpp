/*
 * Forwards a quit request to Exit, and runs a delayed event list through a coroutine started by
 * Action().
 */
#include "toolkit/ui/exit_apps.h"

#include "engine/core/reflect.h"
#include "toolkit/ui/back_button.h"

namespace StudioWorbel::Tools {

void ExitApps::Execute() {
    Exit::ExitApps();
}

void ActionAfterDelay::OnCreate() {
    _wait.emplace(delay);
}

void ActionAfterDelay::Action() {
    // Covers an Action() call that arrives before OnCreate has built the wait.
    if (!_wait) _wait.emplace(delay);
    StartTask(WaitThenAct());
}

Engine::Task ActionAfterDelay::WaitThenAct() {
    co_await *_wait;
    ActionToDoAfterDelay.Invoke();
}

ENGINE_REGISTER(ExitApps) {
    type.Method("Execute", &ExitApps::Execute);
}
ENGINE_REGISTER(ActionAfterDelay) {
    type.Method("Action", &ActionAfterDelay::Action);
}

}  // namespace StudioWorbel::Tools
