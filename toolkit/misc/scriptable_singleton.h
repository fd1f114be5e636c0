// ScriptableSingleton<T>: a data asset reached as `T::Instance()`, kept in the current managed environment.
//
// The first `Instance()` of an environment loads the built-in resource "T" (the same path for every class)
// and calls Load() on it; when there is no such asset it creates a fresh in-memory one and calls Create().
// Init() follows in both cases. OnClose destroys the asset object.
//
//     class Tuning : public StudioWorbel::Tools::ScriptableSingleton<Tuning> {
//         ENGINE_OBJECT(Tuning, StudioWorbel::Tools::ScriptableSingleton<Tuning>)
//     };
#pragma once

#include <mutex>
#include <typeindex>

#include "engine/core/resources.h"
#include "toolkit/misc/environment_object.h"
#include "toolkit/misc/managed_environment.h"

namespace StudioWorbel::Tools {

template <class T>
class ScriptableSingleton : public Engine::DataAsset, public IEnvironmentObject {
public:
    static constexpr const char* RESOURCE_PATH = "T";

    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(Lock());
        ManagedEnvironment& registry = ManagedEnvironment::Instance();
        if (!registry.Get(typeid(T))) {
            T* loaded = Engine::Resources::Load<T>(RESOURCE_PATH);
            registry.Set(typeid(T), loaded);
            if (T* item = registry.Get<T>(typeid(T))) {
                item->Load();
            } else {
                T* created = Engine::Resources::CreateInMemory<T>();
                registry.Set(typeid(T), created);
                created->Create();
            }
            if (T* item = registry.Get<T>(typeid(T))) item->Init();
        }
        return registry.Get<T>(typeid(T));
    }

    void OnClose() override { Engine::Object::Destroy(this); }
    virtual void Init() {}
    virtual void Create() {}
    virtual void Load() {}

protected:
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;
        return lock;
    }
};

}  // namespace StudioWorbel::Tools
