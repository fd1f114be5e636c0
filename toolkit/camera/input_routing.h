// Input routing between cameras (and other steerable things): publishers found by name.
//
// An InputGiver publishes values under the name of its `GiverType()` pick; an InputReceiver asks for the
// values of the publisher named by its `Target()` pick. InputManager connects the two:
//
//     InputExtensions::Initialize(static_cast<InputGiver*>(camera));     // publish under its name
//     InputExtensions::Initialize(static_cast<InputReceiver*>(rig));     // connect now, or when it appears
//     giver->UpdateReceivers({yaw, pitch, 0});                           // each receiver's InputAxis
//
// An empty name (nothing picked) routes nothing. A name holds one live publisher: a second one under the same
// name is ignored, a dead one is replaced. A receiver whose publisher does not exist yet waits for it: when a
// publisher registers under that name, the receiver is connected once and its wait ends. A receiver waits at
// most once whatever how often it asks (a camera asks every frame), and unregistering it ends its wait.
//
// Publishers and receivers that are engine objects are held by weak handle, so a destroyed one reads as
// dead; plain objects are the caller's to keep alive while registered. Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "toolkit/misc/singleton.h"
#include "toolkit/override/guid_data.h"

namespace StudioWorbel::Tools {

class InputReceiver;

class InputGiver {
public:
    virtual ~InputGiver() = default;
    virtual const GUIDSelect& GiverType() const = 0;
    virtual std::vector<InputReceiver*> Receivers() const = 0;
    virtual void Register(InputReceiver* receiver) = 0;
    virtual void Unregister(InputReceiver* receiver) = 0;
    virtual void UpdateReceivers(Engine::Vec3 input) = 0;
};

class InputReceiver {
public:
    virtual ~InputReceiver() = default;
    virtual const GUIDSelect& Target() const = 0;
    virtual void InputAxis(Engine::Vec3 input) = 0;
};

// A pointer to an interface that knows whether its object is still there.
template <class I>
class WeakInterface {
public:
    WeakInterface() = default;
    explicit WeakInterface(I* item) : item_(item), object_(dynamic_cast<Engine::Object*>(item)) {}
    // nullptr when empty or when its engine object has been destroyed.
    I* Get() const { return object_.IsEmpty() || object_.Get() ? item_ : nullptr; }
    bool Holds(const I* item) const { return item && Get() == item; }

private:
    I* item_ = nullptr;
    Engine::Ref<Engine::Object> object_;
};

// Keeps receivers for a publisher: in order, each once, dead ones dropped when met.
class ReceiverList {
public:
    void Add(InputReceiver* receiver);
    void Remove(InputReceiver* receiver);
    void Send(Engine::Vec3 input);
    std::vector<InputReceiver*> Live() const;

private:
    std::vector<WeakInterface<InputReceiver>> receivers_;
};

class InputManager : public Singleton<InputManager> {
public:
    std::map<std::string, WeakInterface<InputGiver>> givers;
    // Called with the name of each publisher that registers, after it is added.
    Engine::Event<const std::string&> onNewRegister;

    void Register(InputGiver* giver);
    void Unregister(InputGiver* giver);
    void Register(InputReceiver* receiver);
    void Unregister(InputReceiver* receiver);

    // The live publisher under `name`, or nullptr.
    InputGiver* Giver(const std::string& name) const;
    // Whether `receiver` waits for a publisher that has not registered yet.
    bool IsWaiting(const InputReceiver* receiver) const;

private:
    void Connect(const std::string& name, WeakInterface<InputReceiver> receiver, const void* key);

    std::set<const void*> waiting_;  // receivers with a pending binding in onNewRegister
};

namespace InputExtensions {
void Initialize(InputGiver* giver);
void Initialize(InputReceiver* receiver);
void Remove(InputGiver* giver);
void Remove(InputReceiver* receiver);
}  // namespace InputExtensions

}  // namespace StudioWorbel::Tools
