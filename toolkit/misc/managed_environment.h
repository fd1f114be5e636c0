// ManagedEnvironment: the process-wide registry of singletons, grouped in named environments.
//
// Each environment is a table from a class (std::type_index) to the one object registered for it. The
// registry starts with "Root Environment", which is current and can never be closed. Other environments are
// created and switched to by the scene loader; closing one tells each of its objects to close and drops it.
//
//     auto& registry = ManagedEnvironment::Instance();
//     registry.Set(typeid(Painter), painter);              // closes the object it replaces, if live
//     auto* p = registry.Get<Painter>(typeid(Painter));    // nullptr when absent, empty or destroyed
//     std::string name = registry.CreateNewEnvironment("Level");  // "Level", then "Level_001", ...
//     registry.SwitchEnvironment(name);
//     registry.CloseEnvironment(name, ManagedEnvironment::ROOT_NAME);
//
// Entries hold components and data assets through weak engine handles (a destroyed one reads as absent)
// and plain singletons through shared ownership. The registry and its environments are reset whenever an
// engine runtime starts or stops. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "toolkit/misc/environment_object.h"

namespace StudioWorbel::Tools {

struct TransitionEvent;

// One table value: an engine object by weak handle, a plain object by ownership, or empty.
class EnvironmentSlot {
public:
    EnvironmentSlot() = default;
    EnvironmentSlot(std::nullptr_t) {}
    // An engine object that implements IEnvironmentObject (components, data assets).
    EnvironmentSlot(Engine::Object* object) : engine_(object) {}
    // A plain object, kept alive while it is registered.
    template <class T>
    requires std::is_base_of_v<IEnvironmentObject, T> EnvironmentSlot(std::shared_ptr<T> object)
        : owned_(std::move(object)) {}

    // The object, or nullptr when the slot is empty or its engine object is destroyed.
    IEnvironmentObject* Get() const;
    const std::shared_ptr<IEnvironmentObject>& owned() const { return owned_; }
    bool IsEmpty() const { return !owned_ && engine_.IsEmpty(); }
    bool Holds(const IEnvironmentObject* object) const { return object && Get() == object; }
    // "name (Class)" for engine objects, the class name for plain objects, "" when empty.
    std::string ToString() const;

private:
    Engine::Ref<Engine::Object> engine_;
    std::shared_ptr<IEnvironmentObject> owned_;
};

class ManagedEnvironment {
public:
    static constexpr const char* ROOT_NAME = "Root Environment";

    // The registry, created on first use with "Root Environment" current.
    static ManagedEnvironment& Instance();
    static const std::string& CurrentEnvironment() { return Instance()._currentEnv; }
    // Drops every environment and starts over (done on each runtime start and stop).
    static void Reset();

    // The object registered for `key` in the current environment (or in `envName`); nullptr when absent.
    IEnvironmentObject* Get(std::type_index key) const;
    IEnvironmentObject* Get(std::type_index key, const std::string& envName) const;
    template <class T>
    T* Get(std::type_index key) const {
        return dynamic_cast<T*>(Get(key));
    }
    // The slot itself (for shared ownership of plain singletons); empty when absent.
    EnvironmentSlot GetSlot(std::type_index key) const;

    // Registers `value` for `key` in the current environment. A live object it replaces gets OnClose first;
    // registering the object that is already there changes nothing.
    void Set(std::type_index key, EnvironmentSlot value);

    // Adds an empty environment under the first free name among N, N_001, N_002, ... and returns it.
    std::string CreateNewEnvironment(const std::string& envName);
    // Makes `envName` current; false (and nothing changed) when there is no such environment.
    bool SwitchEnvironment(const std::string& envName);
    // Closes every object of `envName` and drops it; when it was current, `toEnv` becomes current (or
    // "Root Environment" if `toEnv` does not exist). False for "Root Environment" or an unknown name.
    bool CloseEnvironment(const std::string& envName, const std::string& toEnv);
    bool HasEnvironment(const std::string& envName) const { return Find(envName) != nullptr; }
    // Takes `key` out of `envName`'s table without closing its object; false when it was not there.
    bool Forget(std::type_index key, const std::string& envName);

    // Moves the registry to `envDestination` during the toolkit curtain's next load: subscribes to the
    // curtain of the current environment, then calls `loadFunction` (which starts the load). When the old
    // scenes are gone (PreLoading) the registry switches to `envDestination` (created, with the free-name
    // rule, when it does not exist), carries the running curtain and the frame-task holder over (the load
    // is not finished), and closes the environment it left (unless that is "Root Environment"). Defined with
    // the curtain, in toolkit/transition.
    void EnvironmentTransition(const std::string& envDestination, const std::function<void()>& loadFunction);
    void EventOnTransition(Engine::Object* sender, const TransitionEvent& e);

    // Scene-loader support: the destination, then the environment being left, during a transition.
    const std::string& transitionEnvironment() const { return _transitionEnv; }
    void SetTransitionEnvironment(std::string name) { _transitionEnv = std::move(name); }

    // "Active Environment : <name>\n\n", then per environment "Environment : <name>," and its entries.
    std::string ToString() const;

private:
    struct Environment {
        std::string name;
        std::vector<std::pair<std::type_index, EnvironmentSlot>> table;  // in registration order
        EnvironmentSlot* Find(std::type_index key);
        const EnvironmentSlot* Find(std::type_index key) const;
    };

    ManagedEnvironment();
    // Moves the live entry for `key` from `fromEnv` into the current environment, unless the current one
    // has its own; the entry leaves `fromEnv` either way, so closing it does not close the object.
    void Carry(std::type_index key, const std::string& fromEnv);
    Environment* Find(const std::string& envName);
    const Environment* Find(const std::string& envName) const;

    static std::unique_ptr<ManagedEnvironment> _instance;
    static std::recursive_mutex _lock;

    std::vector<Environment> _environments;  // in creation order
    std::string _currentEnv;
    std::string _transitionEnv;
};

}  // namespace StudioWorbel::Tools
