/*
 * Connects receivers to publishers by name, then passes values straight from a publisher's
 * ReceiverList to its receivers. The manager takes part only in connecting and disconnecting. A
 * receiver that asks before its name is known leaves a callback on onNewRegister, and the
 * publisher's registration fires it. The set of waiting keys mirrors those callbacks, so both must
 * change together.
 */
#include "toolkit/camera/input_routing.h"

#include <algorithm>

namespace StudioWorbel::Tools {

namespace {
// Casting to void pointer yields the address of the complete object, so the key is the same
// whichever base the pointer came through. The object must still be alive when this runs.
const void* KeyOf(const InputReceiver* receiver) {
    return dynamic_cast<const void*>(receiver);
}
}  // namespace

void ReceiverList::Add(InputReceiver* receiver) {
    if (!receiver) return;
    // A dead entry holds nothing, so a new receiver that reuses a destroyed one's address is still
    // added.
    for (const auto& r : receivers_)
        if (r.Holds(receiver)) return;
    receivers_.emplace_back(receiver);
}

void ReceiverList::Remove(InputReceiver* receiver) {
    std::erase_if(receivers_, [receiver](const auto& r) { return r.Holds(receiver); });
}

void ReceiverList::Send(Engine::Vec3 input) {
    // A receiver may unregister itself (or others) while it is told: walk a copy.
    const auto snapshot = receivers_;
    // Each entry is checked just before its call, so a receiver destroyed earlier in this send is
    // skipped. One that was merely unregistered still gets this value.
    for (const auto& r : snapshot)
        if (InputReceiver* receiver = r.Get()) receiver->InputAxis(input);
    // Dead entries are dropped only after the walk, from the real list rather than the copy.
    std::erase_if(receivers_, [](const auto& r) { return r.Get() == nullptr; });
}

std::vector<InputReceiver*> ReceiverList::Live() const {
    std::vector<InputReceiver*> live;
    for (const auto& r : receivers_)
        if (InputReceiver* receiver = r.Get()) live.push_back(receiver);
    return live;
}

InputGiver* InputManager::Giver(const std::string& name) const {
    auto it = givers.find(name);
    return it == givers.end() ? nullptr : it->second.Get();
}

void InputManager::Register(InputGiver* giver) {
    if (!giver) return;
    const std::string name = giver->GiverType().Name();
    if (name.empty()) return;
    auto it = givers.find(name);
    if (it != givers.end() && it->second.Get()) return;  // the live publisher keeps its name
    givers[name] = WeakInterface<InputGiver>(giver);
    // The entry must be stored before this call, because the waiting callbacks look the publisher
    // up by name.
    onNewRegister.InvokeGuarded(name);
}

void InputManager::Unregister(InputGiver* giver) {
    if (!giver) return;
    auto it = givers.find(giver->GiverType().Name());
    // Only the publisher that holds the name (or a dead one) gives it up.
    if (it != givers.end() && (!it->second.Get() || it->second.Holds(giver))) givers.erase(it);
}

void InputManager::Register(InputReceiver* receiver) {
    if (!receiver) return;
    const std::string name = receiver->Target().Name();
    if (name.empty()) return;
    auto it = givers.find(name);
    if (it != givers.end()) {
        if (InputGiver* giver = it->second.Get())
            giver->Register(receiver);
        else
            givers.erase(it);
        return;
    }
    const void* key = KeyOf(receiver);
    if (IsWaiting(receiver)) return;  // one pending binding per receiver, however often it asks
    Connect(name, WeakInterface<InputReceiver>(receiver), key);
}

void InputManager::Connect(const std::string& name, WeakInterface<InputReceiver> receiver, const void* key) {
    waiting_.insert(key);
    onNewRegister.Add(key, [this, name, receiver, key](const std::string& registered) {
        // The event reports every new name, so a callback for another name returns early and the
        // wait goes on.
        if (registered != name) return;
        onNewRegister.RemoveKey(key);
        waiting_.erase(key);
        // The receiver may have been destroyed while it waited, so its weak handle is read again
        // here.
        if (InputReceiver* live = receiver.Get())
            if (InputGiver* giver = Giver(name)) giver->Register(live);
    });
}

void InputManager::Unregister(InputReceiver* receiver) {
    if (!receiver) return;
    // The erase count tells whether a callback is pending, so the event is touched only then. The
    // lookup below handles a receiver that is already connected.
    if (waiting_.erase(KeyOf(receiver))) onNewRegister.RemoveKey(KeyOf(receiver));
    auto it = givers.find(receiver->Target().Name());
    if (it == givers.end()) return;
    if (InputGiver* giver = it->second.Get())
        giver->Unregister(receiver);
    else
        givers.erase(it);
}

bool InputManager::IsWaiting(const InputReceiver* receiver) const {
    return waiting_.count(KeyOf(receiver)) > 0;
}

namespace InputExtensions {
void Initialize(InputGiver* giver) {
    InputManager::Instance()->Register(giver);
}
void Initialize(InputReceiver* receiver) {
    InputManager::Instance()->Register(receiver);
}
void Remove(InputGiver* giver) {
    InputManager::Instance()->Unregister(giver);
}
void Remove(InputReceiver* receiver) {
    InputManager::Instance()->Unregister(receiver);
}
}  // namespace InputExtensions

}  // namespace StudioWorbel::Tools
