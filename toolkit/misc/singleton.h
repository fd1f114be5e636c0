// Singleton<T>: a plain object reached as `T::Instance()`, owned by the current managed environment.
//
//     class GameMode : public StudioWorbel::Tools::Singleton<GameMode> {
//     public:
//         GameMode() = default;             // public and parameterless
//         void Init() override { ... }      // once, right after creation and registration
//     };
//     GameMode::Instance()->ChangeState(...);
//
// The object is created on the first `Instance()` of its environment and lives while it is registered;
// the returned shared pointer keeps it alive past its environment if a caller needs that. OnClose (it is
// replaced, or its environment is closed) calls Deinit.
#pragma once

#include <memory>
#include <mutex>
#include <typeindex>

#include "toolkit/misc/environment_object.h"
#include "toolkit/misc/managed_environment.h"

namespace StudioWorbel::Tools {

template <class T>
class Singleton : public IEnvironmentObject {
public:
    static std::shared_ptr<T> Instance() {
        std::lock_guard<std::recursive_mutex> lock(Lock());
        ManagedEnvironment& registry = ManagedEnvironment::Instance();
        if (!registry.Get(typeid(T))) {
            auto created = std::make_shared<T>();
            registry.Set(typeid(T), created);
            created->Init();
        }
        return std::dynamic_pointer_cast<T>(registry.GetSlot(typeid(T)).owned());
    }

    void OnClose() override { Deinit(); }
    virtual void Init() {}
    virtual void Deinit() {}

protected:
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
};

}  // namespace StudioWorbel::Tools
