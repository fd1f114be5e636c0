/*
 * Turns requests for a level phase into GameMode::ChangeState calls. Enabling the component queues
 * the first switch as a task; the other switches wait for a caller, in code or by registered name.
 */
#include "game/flow/coordinator.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "game/flow/game_mode.h"
#include "game/shared_copy/coroutine_holder.h"
#include "game/shared_copy/game_actions.h"

namespace StudioWorbel::WorbelColors {

void Coordinator::OnEnable() {
    // On the holder, so that the switch happens even if this component is disabled again meanwhile.
    Engine::Ref<Coordinator> self = this;
    CoroutineHolder::HoldCoroutine(GameActions::WaitNull([self] {
        // The weak handle is resolved only when the task runs, so a coordinator destroyed in the
        // meantime is skipped; a captured raw `this` would dangle.
        if (Coordinator* coordinator = self.Get()) coordinator->SwitchToCamera();
    }));
}

void Coordinator::SwitchToCamera() {
    Engine::Log::Info("Start Camera movement");
    GameMode::Instance()->ChangeState(GameMode::States::Camera);
}

void Coordinator::SwitchToPainting() {
    Engine::Log::Info("End Camera movement");
    GameMode::Instance()->ChangeState(GameMode::States::Paint);
}

void Coordinator::SwitchToEnd() {
    Engine::Log::Info("Final Camera");
    GameMode::Instance()->ChangeState(GameMode::States::End);
}

void Coordinator::SwitchToStatic() {
    Engine::Log::Info("Final State");
    // Played before ChangeState, so the animations start even when EndStatic is already current
    // and ChangeState returns early.
    GameActions::PlayAnimations(OnStaticEnd);
    GameMode::Instance()->ChangeState(GameMode::States::EndStatic);
}

ENGINE_REGISTER(Coordinator) {
    type.Method("SwitchToCamera", &Coordinator::SwitchToCamera);
    type.Method("SwitchToPainting", &Coordinator::SwitchToPainting);
    type.Method("SwitchToEnd", &Coordinator::SwitchToEnd);
    type.Method("SwitchToStatic", &Coordinator::SwitchToStatic);
}

}  // namespace StudioWorbel::WorbelColors
