// Scene objects: a name, tag, layer, active flag, a transform and an ordered list of components.
//
// Component searches match by dynamic class, so interfaces work (`GetComponent<ITouchable>()`), in
// component order; the hierarchy searches walk the object, then each child subtree in child order
// (pre-order). Activation is synchronous: SetActive runs the creation and enable hooks of everything that
// becomes active in the hierarchy, in pre-order, component by component.
//
// Templates are scene objects outside every scene: they run no hooks; cloning one (Instantiate) copies the
// designer fields of every component and remaps references that point inside the template to the clone.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace Engine {

class Component;
class Transform;
class Scene;

template <class T>
concept HasOwnTypeIdentity = requires {
    typename T::EngineSelf;
}
&&std::is_same_v<typename T::EngineSelf, T>;

class GameObject final : public Object {
    ENGINE_OBJECT(GameObject, Object)
public:
    // A new active object at the root of the active scene.
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    GameObject* parentObject() const;
    Scene* scene() const { return scene_; }
    bool IsTemplate() const { return isTemplate_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
    }
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsDestroying(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !IsDestroying(c.get())) out.push_back(t);
        return out;
    }
    // `component` as a T, or nullptr. Classes that declare their own type identity (ENGINE_OBJECT) are
    // matched by walking the registered class line, which is far cheaper than a failing dynamic_cast;
    // interfaces and classes without their own identity fall back to dynamic_cast.
    template <class T, class C>
    static T* ComponentAs(C* component) {
        if constexpr (HasOwnTypeIdentity<T>) {
            return component->GetType().IsSubclassOf(T::StaticType()) ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }
    // Exact class match, no subclasses.
    Component* GetComponentExact(const TypeInfo& type) const;
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Pre-order over this object and its descendants; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Every object of this object's subtree in pre-order (this first).
    std::vector<GameObject*> Subtree(bool includeInactive = true) const;

    // Clones an object or template: with parent (world pose kept as the template's local pose under it).
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                                   GameObject* parent = nullptr);

    // Find by name among active objects of loaded scenes (first in load order); path "A/B/C" from a root.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

private:
    friend class Transform;
    friend class Component;
    friend class Runtime;
    friend class SceneBuilder;
    friend class SceneManager;
    friend class Scene;

    GameObject();
    static bool IsDestroying(const Component* c);
    void ExecuteDestroy() override;
    void RefreshActive(bool parentActive);  // recompute activeInHierarchy for the subtree, running hooks
    void MarkActive(bool parentActive, std::vector<Ref<GameObject>>& became);
    static void RunActivation(const std::vector<Ref<GameObject>>& became);
    void ActivateComponents();
    void DeactivateComponents();

    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    Scene* rootOf_ = nullptr;   // the scene listing this object as a root
    uint32_t rootEpoch_ = 0;    // which of that scene's entries for this object is current
    size_t creationIndex_ = 0;  // its place in the runtime's creation order, so release needs no search
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroying_ = false;
};

}  // namespace Engine

#include "engine/core/transform.h"

namespace Engine {
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    for (GameObject* go : Subtree(includeInactive))
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* go : Subtree(includeInactive))
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parentObject())
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
}
}  // namespace Engine
