// The managed environment's move to another environment while the toolkit curtain loads scenes.
#include "engine/core/log.h"
#include "toolkit/misc/coroutine_holder.h"
#include "toolkit/misc/managed_environment.h"
#include "toolkit/transition/transition.h"

namespace StudioWorbel::Tools {

namespace {
using Handler = Transition::TransitionHandler;
}  // namespace

void ManagedEnvironment::EnvironmentTransition(const std::string& envDestination,
                                               const std::function<void()>& loadFunction) {
    _transitionEnv = envDestination;
    if (Transition* curtain = Transition::Instance()) {
        const Handler handler = Handler::Bind(this, &ManagedEnvironment::EventOnTransition);
        curtain->transitionEvent.Remove(handler);  // one subscription, however often asked
        curtain->transitionEvent.Add(handler);
    }
    if (loadFunction) loadFunction();
}

void ManagedEnvironment::Carry(std::type_index key, const std::string& fromEnv) {
    const Environment* from = Find(fromEnv);
    const EnvironmentSlot* slot = from ? from->Find(key) : nullptr;
    if (!slot || !slot->Get()) return;
    const EnvironmentSlot carried = *slot;
    Forget(key, fromEnv);
    if (!Get(key)) Set(key, carried);
}

void ManagedEnvironment::EventOnTransition(Engine::Object* sender, const TransitionEvent& e) {
    if (e.state != TransitionState::PreLoading) return;
    const std::string previous = _currentEnv;
    if (!SwitchEnvironment(_transitionEnv)) SwitchEnvironment(CreateNewEnvironment(_transitionEnv));
    _transitionEnv = previous;

    if (auto* old = dynamic_cast<Transition*>(Get(typeid(Transition), previous)))
        old->transitionEvent.Remove(Handler::Bind(this, &ManagedEnvironment::EventOnTransition));
    // The load is only half done: the curtain running it and the holder its steps run on move with the
    // registry instead of closing with the environment they were registered in.
    if (previous != ROOT_NAME) {
        auto* running = dynamic_cast<Transition*>(sender);
        if (running && Get(typeid(Transition), previous) == running) Carry(typeid(Transition), previous);
        Carry(typeid(CoroutineHolder), previous);
    }
    CloseEnvironment(previous, ROOT_NAME);
}

}  // namespace StudioWorbel::Tools
