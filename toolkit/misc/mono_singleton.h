// MonoSingleton<T>: a component reached as `T::Instance()`, kept in the current managed environment.
//
//     class Painter : public StudioWorbel::Tools::MonoSingleton<Painter> {
//         ENGINE_OBJECT(Painter, StudioWorbel::Tools::MonoSingleton<Painter>)
//     public:
//         void Init() override { ... }      // set-up, once, when registered
//         void Deinit() override { ... }    // when destroyed, or at start-up as a duplicate
//     };
//     Painter::Instance()->Paint(...);
//
// `Existing()` is the lookup for "if one exists": the registered live T or nullptr, never a search of the
// scenes nor a new component. `Existing(user)` does the same and, when there is none, logs once per
// runtime and user the warning "<user>: no <T> in the scene", for callbacks that run every frame:
//
//     if (auto* touch = TouchEventManager::Existing("CameraManned")) touch->ReleaseAll();
//
// `Instance()` returns the live component registered for T in the current environment. When there is
// none (and the application is not quitting) it registers the first unmanaged T on an active object of the
// loaded scenes, else a clone from an AutoLoad template, else a T on a new empty object; the new entry is
// stamped with the environment's name and gets Init() once. After the quit moment it only returns what is
// still registered, possibly nullptr.
//
// Before its first frame a component registers itself when the slot is free (and runs Init), does nothing
// when it is the registered one, and otherwise, as a duplicate, gets Deinit(). Both paths key the table by
// T, so a component of a subclass of T is registered once and initialised once whichever path comes first.
// OnClose (replaced, or its environment closed) destroys the component; destruction runs Deinit. Subclasses
// that override OnStart, OnQuit or OnDestroy call these versions.
//
// The second parameter names a shared base class between MonoSingletonBase and the singleton (it derives
// from MonoSingletonBase), for families where each concrete class is its own singleton:
//     class RateMeStore : public MonoSingleton<RateMeStore, PopUpBase> { ... };
#pragma once

#include <mutex>
#include <string_view>
#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "toolkit/misc/auto_load.h"
#include "toolkit/misc/environment_object.h"
#include "toolkit/misc/is_null.h"
#include "toolkit/misc/managed_environment.h"
#include "toolkit/misc/mono_singleton_base.h"

namespace StudioWorbel::Tools {

template <class T, class B = MonoSingletonBase>
class MonoSingleton : public B, public IEnvironmentObject {
public:
    static T* Instance() { return GetInstance(); }
    static T* Existing() { return ManagedEnvironment::Instance().Get<T>(typeid(T)); }
    static T* Existing(std::string_view user) {
        T* found = Existing();
        if (!found) MonoSingletonBase::ReportMissing(T::StaticType().name, user);
        return found;
    }
    static T* AutoLoader() { return AutoLoad::GetItem<T>(); }

    static T* GetInstance();

    void OnClose() override { Engine::Object::Destroy(this); }

protected:
    void OnStart() override;
    void OnQuit() override { MonoSingletonBase::SetQuit(true); }
    void OnDestroy() override { this->Deinit(); }

    // One re-entrant lock per concrete class: an Init that asks for its own Instance gets this object.
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }

private:
    static void StampAndInit(T* item) {
        if (!item || item->env != MonoSingletonBase::DEFAULT_ENV_VALUE)
            return;  // a re-entrant call got there first
        item->env = ManagedEnvironment::CurrentEnvironment();
        item->Init();
    }
};

template <class T, class B>
T* MonoSingleton<T, B>::GetInstance() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    ManagedEnvironment& registry = ManagedEnvironment::Instance();
    if (IsNull(registry.Get(typeid(T))) && !MonoSingletonBase::quit()) {
        T* found = nullptr;
        for (Engine::GameObject* go : Engine::Runtime::Current().AllObjects()) {
            if (!go->activeInHierarchy()) continue;
            for (T* candidate : go->GetComponents<T>())
                if (!candidate->IsManaged()) {
                    found = candidate;
                    break;
                }
            if (found) break;
        }
        if (found) {
            registry.Set(typeid(T), found);
        } else if (!AutoLoader()) {
            T* created = Engine::GameObject::Create()->template AddComponent<T>();
            registry.Set(typeid(T), created);
        }
        StampAndInit(registry.Get<T>(typeid(T)));
    }
    return registry.Get<T>(typeid(T));
}

template <class T, class B>
void MonoSingleton<T, B>::OnStart() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    ManagedEnvironment& registry = ManagedEnvironment::Instance();
    IEnvironmentObject* current = registry.Get(typeid(T));
    if (IsNull(current)) {
        registry.Set(typeid(T), this);
        this->env = ManagedEnvironment::CurrentEnvironment();
        this->Init();
    } else if (current != static_cast<IEnvironmentObject*>(this)) {
        this->Deinit();
    }
}

}  // namespace StudioWorbel::Tools
