// AutoLoad: data assets listing singleton templates to clone when a singleton is first needed.
//
// Assets live under "resources/AutoLoad/". When `T::Instance()` finds no component of class T in the
// scenes, the first AutoLoad asset (in load order) that lists a template carrying a T wins: the template is
// cloned at the origin and the clone's T is registered before the clone wakes up, so code that asks for
// `T::Instance()` while the clone is created gets the clone itself.
//
//     { "type": "AutoLoad", "resources": ["@templates/Transition"] }
#pragma once

#include <stdexcept>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "toolkit/misc/is_null.h"
#include "toolkit/misc/managed_environment.h"
#include "toolkit/misc/mono_singleton_base.h"
#include "toolkit/override/scriptable_override.h"

namespace StudioWorbel::Tools {

class AutoLoad : public ScriptableOverride<AutoLoad> {
    ENGINE_OBJECT(AutoLoad, ScriptableOverride<AutoLoad>)
public:
    std::vector<Engine::Ref<MonoSingletonBase>> resources;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("resources", resources);
    }

    void Init() override {}

    // The registered clone of the first template carrying a T, over every asset; nullptr when none lists one.
    template <class T>
    static T* GetItem() {
        for (AutoLoad* asset : GetDatas())
            if (T* item = asset->GetItemLocal<T>()) return item;
        return nullptr;
    }

    // The first entry of this asset that is a live T, cloned and registered; nullptr when none is.
    template <class T>
    T* GetItemLocal() {
        for (const auto& entry : resources)
            if (T* t = dynamic_cast<T*>(entry.Get())) return SideLoad<T>(t);
        return nullptr;
    }

    // Clones the template's object inactive, registers the clone's T, then wakes the clone (if the
    // template was active). Throws std::runtime_error "Failed to instantiate Object <template>" when the
    // clone carries no T.
    template <class T>
    static T* SideLoad(T* source) {
        if (IsNull(source)) return nullptr;
        Engine::GameObject* original = source->gameObject();
        const bool wasActive = original->activeSelf();
        // However this ends (a clone that throws included), the template gets its own flag back.
        struct Restore {
            Engine::GameObject* object;
            bool active;
            ~Restore() { object->SetActive(active); }
        } restore{original, wasActive};
        original->SetActive(false);
        Engine::GameObject* clone =
            Engine::GameObject::Instantiate(original, Engine::Vec3(0.0f, 0.0f, 0.0f), Engine::Quat::Identity);
        T* item = clone->GetComponent<T>();
        if (!item) {
            Engine::Object::Destroy(clone);
            throw std::runtime_error("Failed to instantiate Object " + source->ToString());
        }
        ManagedEnvironment::Instance().Set(typeid(T), item);
        original->SetActive(wasActive);
        clone->SetActive(wasActive);
        return item;
    }
};

}  // namespace StudioWorbel::Tools
