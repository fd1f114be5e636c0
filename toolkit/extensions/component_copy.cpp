/*
 * Duplicates a component's registered fields onto an existing object or onto a component added for
 * the purpose; the second route ends in the first and shares its checks.
 */
#include "toolkit/extensions/component_copy.h"

#include "engine/core/type_info.h"

namespace StudioWorbel::Tools::Extensions {

Engine::Object* CopyFields(Engine::Object* obj, const Engine::Object* other) {
    if (!obj || !other) throw Engine::MissingObjectError("GetCopyOf needs two objects");
    const Engine::TypeInfo& type = obj->GetType();
    // Compares descriptors by address, so a subclass is refused just like an unrelated class.
    if (&type != &other->GetType()) throw TypeNotCompatibleError();
    // Enable first, through the component's own setter, so the field copy below finds the flag unchanged.
    auto* component = dynamic_cast<Engine::Component*>(obj);
    if (const auto* source = dynamic_cast<const Engine::Component*>(other); component && source)
        component->SetEnabled(source->enabled());
    // A class without a copy function still gets the enabled flag from above.
    if (type.copy) type.copy(*other, *obj, nullptr);
    return obj;
}

Engine::Component* AddComponentCopy(Engine::GameObject* obj, const Engine::Component* component) {
    if (!obj || !component) throw Engine::MissingObjectError("AddComponent needs an object and a component");
    Engine::Component* added = obj->AddComponent(component->GetType());
    // Hands the failure to the caller as null; CopyFields would throw on it.
    if (!added) return nullptr;
    CopyFields(added, component);
    return added;
}

}  // namespace StudioWorbel::Tools::Extensions
