/*
 * Keeps the singletons of a run in named environments, each a table from class to slot, with one
 * environment current. Instance builds the registry on first use, with the root environment
 * current. Set and the one-argument Get work on the current environment, and Get returns null for
 * an unknown environment or an unlisted class. An object gets OnClose when Set replaces it or its
 * environment is closed, but not on Forget or Reset. Because OnClose may call back into the
 * registry, Set and CloseEnvironment look their entries up again afterwards.
 */
#include "toolkit/misc/managed_environment.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/runtime.h"
#include "engine/core/type_info.h"

namespace StudioWorbel::Tools {

namespace {

// The registered engine name wins; otherwise the demangled C++ name is used, or the raw one if
// demangling fails.
std::string ClassName(std::type_index key) {
    if (const Engine::TypeInfo* info = Engine::TypeRegistry::Find(key)) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(key.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : key.name();
    // __cxa_demangle allocates the buffer with malloc, so it is freed here, after name has copied
    // it; free accepts null.
    std::free(demangled);
    return name;
}

// Every runtime starts with a fresh registry, so one run's singletons never leak into the next.
[[maybe_unused]] const bool g_resetHooks = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { ManagedEnvironment::Reset(); },
                                           [] { ManagedEnvironment::Reset(); });
    return true;
}();

}  // namespace

IEnvironmentObject* EnvironmentSlot::Get() const {
    if (owned_) return owned_.get();
    return dynamic_cast<IEnvironmentObject*>(engine_.Get());
}

std::string EnvironmentSlot::ToString() const {
    if (owned_) return ClassName(typeid(*owned_));
    if (Engine::Object* o = engine_.Get()) return o->ToString();
    return "";
}

std::unique_ptr<ManagedEnvironment> ManagedEnvironment::_instance;
std::recursive_mutex ManagedEnvironment::_lock;

ManagedEnvironment::ManagedEnvironment() {
    _currentEnv = ROOT_NAME;
    // Created before the switch, because SwitchEnvironment refuses a name that is not listed.
    CreateNewEnvironment(ROOT_NAME);
    SwitchEnvironment(ROOT_NAME);
}

ManagedEnvironment& ManagedEnvironment::Instance() {
    std::lock_guard<std::recursive_mutex> lock(_lock);
    if (!_instance) _instance.reset(new ManagedEnvironment());
    return *_instance;
}

void ManagedEnvironment::Reset() {
    std::unique_ptr<ManagedEnvironment> old;
    {
        std::lock_guard<std::recursive_mutex> lock(_lock);
        // Moving leaves _instance null, so a destructor that calls Instance builds a new registry
        // instead of reaching the dying one.
        old = std::move(_instance);
    }
    // Plain singletons die here, outside the lock, without OnClose: the run they belonged to is over.
}

EnvironmentSlot* ManagedEnvironment::Environment::Find(std::type_index key) {
    for (auto& [k, slot] : table)
        if (k == key) return &slot;
    return nullptr;
}

const EnvironmentSlot* ManagedEnvironment::Environment::Find(std::type_index key) const {
    for (const auto& [k, slot] : table)
        if (k == key) return &slot;
    return nullptr;
}

ManagedEnvironment::Environment* ManagedEnvironment::Find(const std::string& envName) {
    for (Environment& e : _environments)
        if (e.name == envName) return &e;
    return nullptr;
}

const ManagedEnvironment::Environment* ManagedEnvironment::Find(const std::string& envName) const {
    for (const Environment& e : _environments)
        if (e.name == envName) return &e;
    return nullptr;
}

IEnvironmentObject* ManagedEnvironment::Get(std::type_index key) const {
    return Get(key, _currentEnv);
}

IEnvironmentObject* ManagedEnvironment::Get(std::type_index key, const std::string& envName) const {
    const Environment* env = Find(envName);
    if (!env) return nullptr;
    const EnvironmentSlot* slot = env->Find(key);
    return slot ? slot->Get() : nullptr;
}

EnvironmentSlot ManagedEnvironment::GetSlot(std::type_index key) const {
    const Environment* env = Find(_currentEnv);
    const EnvironmentSlot* slot = env ? env->Find(key) : nullptr;
    // The copy shares ownership, so a plain singleton stays alive while the caller holds it, even
    // after leaving the table.
    return slot ? *slot : EnvironmentSlot();
}

void ManagedEnvironment::Set(std::type_index key, EnvironmentSlot value) {
    Environment* env = Find(_currentEnv);
    if (!env) return;
    if (EnvironmentSlot* slot = env->Find(key)) {
        IEnvironmentObject* old = slot->Get();
        // Registering the same live object again must not close it.
        if (old && old == value.Get()) return;
        if (old) {
            EnvironmentSlot keepAlive = *slot;  // OnClose may drop the last owner of a plain object
            old->OnClose();
            // OnClose may have touched the registry; look the slot up again.
            env = Find(_currentEnv);
            if (!env) return;
            slot = env->Find(key);
        }
        // The entry is gone if OnClose removed it, for example through Forget; the value is then
        // appended below.
        if (slot) {
            *slot = std::move(value);
            return;
        }
    }
    env->table.emplace_back(key, std::move(value));
}

std::string ManagedEnvironment::CreateNewEnvironment(const std::string& envName) {
    std::string candidate = envName;
    for (int counter = 1; Find(candidate); ++counter) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%03d", counter);
        // The suffix goes on envName, not on the last candidate: with "Level" and "Level_001"
        // taken, "Level" becomes "Level_002". Callers must use the returned name.
        candidate = envName + suffix;
    }
    _environments.push_back(Environment{candidate, {}});
    return candidate;
}

bool ManagedEnvironment::Forget(std::type_index key, const std::string& envName) {
    Environment* env = Find(envName);
    if (!env) return false;
    for (size_t i = 0; i < env->table.size(); ++i)
        if (env->table[i].first == key) {
            env->table.erase(env->table.begin() + static_cast<long>(i));
            return true;
        }
    return false;
}

bool ManagedEnvironment::SwitchEnvironment(const std::string& envName) {
    if (!Find(envName)) return false;
    _currentEnv = envName;
    return true;
}

bool ManagedEnvironment::CloseEnvironment(const std::string& envName, const std::string& toEnv) {
    // The root is never closed, as it is the fallback when toEnv cannot be used.
    if (envName == ROOT_NAME) return false;
    Environment* env = Find(envName);
    if (!env) return false;
    // Close from a copy: an object's OnClose may reach back into the registry.
    const auto entries = env->table;
    for (const auto& [key, slot] : entries)
        if (IEnvironmentObject* object = slot.Get()) object->OnClose();
    // Searched again by name, since OnClose may have added or removed environments and env may no
    // longer be valid.
    for (size_t i = 0; i < _environments.size(); ++i)
        if (_environments[i].name == envName) {
            _environments.erase(_environments.begin() + static_cast<long>(i));
            break;
        }
    // The closed entry is already erased, so passing envName itself as toEnv also falls back to
    // the root.
    if (_currentEnv == envName && !SwitchEnvironment(toEnv)) _currentEnv = ROOT_NAME;
    return true;
}

std::string ManagedEnvironment::ToString() const {
    std::string text = "Active Environment : " + _currentEnv + "\n\n";
    for (const Environment& env : _environments) {
        text += "Environment : " + env.name + ",";
        for (const auto& [key, slot] : env.table) text += "\n\t- " + ClassName(key) + " = " + slot.ToString();
        text += "\n\n";
    }
    return text;
}

}  // namespace StudioWorbel::Tools
