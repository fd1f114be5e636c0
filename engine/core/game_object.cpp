/*
 * Creates, activates, searches and destroys scene objects together with the components they own.
 * An object is active when its own flag and its parent's state allow it and it is neither a
 * template nor being destroyed; RefreshActive pushes a change down the tree. Activation marks the
 * whole tree before running hooks, while deactivation handles each parent fully before its
 * children. Hooks may change the object under the loops, so state is tested again after they
 * return.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_builder.h"

namespace Engine {

ENGINE_REGISTER(GameObject) {}

// The transform is created here and sits first in components_, so every object has one from the
// start.
GameObject::GameObject() {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the object.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    Runtime& rt = Runtime::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->SetName(std::move(name));
    // The runtime takes ownership here; `go` stays usable as a plain pointer.
    rt.RegisterObject(std::move(owned));
    Scene* scene = rt.scenes().SceneForNewObject();
    rt.scenes().AddRoot(scene, go);
    go->scene_ = scene;
    // A new root has no parent to hold it back, hence true. The scene is set before this, so hooks
    // can already see it.
    go->RefreshActive(true);
    return go;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

// Out-of-range layers are clamped: 40 becomes 31 and -1 becomes 0.
void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

bool GameObject::IsDestroying(const Component* c) { return c->destroying_; }

void GameObject::SetActive(bool active) {
    if (IsDestroyed()) ThrowMissing("SetActive on a destroyed object");
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    GameObject* parent = parentObject();
    // A root has no parent flag to follow, so being in a scene and not being a template stands in
    // for it.
    bool parentActive = parent ? parent->activeInHierarchy_ : (scene_ != nullptr && !isTemplate_);
    RefreshActive(parentActive);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !isTemplate_ && !destroying_;
    // No change here means none below, so the walk stops and no hook runs twice.
    if (now == activeInHierarchy_) return;
    if (now) {
        // An object without children (a pooled sound, a particle instance) needs no list of the objects
        // that became active: activating it directly keeps reuse from pools free of heap allocation.
        if (transform_->children().empty()) {
            activeInHierarchy_ = true;
            ActivateComponents();
            return;
        }
        std::vector<Ref<GameObject>> became;
        MarkActive(true, became);
        RunActivation(became);
        return;
    }
    // Cleared before the hooks, so a SetEnabled call made in OnDisable only stores its flag.
    activeInHierarchy_ = false;
    DeactivateComponents();
    // A copy, because OnDisable hooks may add, move or remove children during the walk.
    std::vector<Transform*> children = transform_->children();
    for (Transform* c : children)
        if (!c->IsDestroyed()) c->gameObject()->RefreshActive(false);
}

// Flags first, hooks after: every object of a tree (or of a loaded scene) is active before the first
// creation hook runs, so a hook that searches the scene finds objects whose own hooks are still to come.
void GameObject::MarkActive(bool parentActive, std::vector<Ref<GameObject>>& became) {
    bool now = parentActive && activeSelf_ && !isTemplate_ && !destroying_;
    // Prunes unchanged branches. If A is switched on while its child B is switched off, `became`
    // holds A alone, and B's children are not visited.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) became.emplace_back(this);
    for (Transform* c : transform_->children())
        if (!c->IsDestroyed()) c->gameObject()->MarkActive(now, became);
}

void GameObject::RunActivation(const std::vector<Ref<GameObject>>& became) {
    for (const Ref<GameObject>& ref : became)
        if (GameObject* go = ref.Get(); go && go->activeInHierarchy_) go->ActivateComponents();
}

void GameObject::ActivateComponents() {
    Runtime& rt = Runtime::Current();
    // Indexed, because a hook may add components and reallocate the vector. AddComponent runs the
    // hooks of such a newcomer itself, and the flags make this loop pass over it.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (!c->created_) {
            // Set before the hook, so a nested activation cannot run OnCreate a second time.
            c->created_ = true;
            try {
                c->OnCreate();
            } catch (const std::exception& e) {
                Log::Error(c->ToString() + " OnCreate failed: " + e.what());
            }
            // The hook switched the object off. Components not reached yet keep created_ false and
            // get their OnCreate at a later activation.
            if (!activeInHierarchy_) return;
        }
        // OnCreate may have removed this component, so the slot is compared before `c` is read;
        // keep that order. The activeAndEnabled_ test avoids a second OnEnable when OnCreate
        // toggled SetEnabled.
        if (i < components_.size() && components_[i].get() == c && c->enabled_ && !c->activeAndEnabled_ &&
            !c->destroying_) {
            c->activeAndEnabled_ = true;
            rt.NoteActiveAndEnabled(c);
            try {
                c->OnEnable();
            } catch (const std::exception& e) {
                Log::Error(c->ToString() + " OnEnable failed: " + e.what());
            }
            if (!activeInHierarchy_) return;
        }
    }
}

void GameObject::DeactivateComponents() {
    Runtime& rt = Runtime::Current();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->activeAndEnabled_) {
            c->activeAndEnabled_ = false;
            rt.NoteInactiveOrDisabled(c);
            try {
                c->OnDisable();
            } catch (const std::exception& e) {
                Log::Error(c->ToString() + " OnDisable failed: " + e.what());
            }
        }
        // Runs for disabled components too: deactivating the object ends their tasks, whereas
        // SetEnabled(false) leaves them running.
        c->StopAllTasks();
    }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // Gives nullptr for a type that has no factory or is not a component; the static_cast below
    // relies on this test.
    if (!type.create || !type.IsSubclassOf(Component::StaticType())) return nullptr;
    std::unique_ptr<Object> made = type.create();
    return AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (IsDestroyed()) ThrowMissing("AddComponent on a destroyed object");
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // On an inactive object no hook runs now; ActivateComponents calls them when the object is
    // activated.
    if (activeInHierarchy_) {
        Runtime& rt = Runtime::Current();
        c->created_ = true;
        try {
            c->OnCreate();
        } catch (const std::exception& e) {
            Log::Error(c->ToString() + " OnCreate failed: " + e.what());
        }
        if (activeInHierarchy_ && c->enabled_ && !c->activeAndEnabled_ && !c->destroying_ && !c->IsDestroyed()) {
            c->activeAndEnabled_ = true;
            rt.NoteActiveAndEnabled(c);
            try {
                c->OnEnable();
            } catch (const std::exception& e) {
                Log::Error(c->ToString() + " OnEnable failed: " + e.what());
            }
        }
    }
    return c;
}

// Matches this very type, while GetComponent also accepts subclasses. Both return the first match
// in list order and skip components being destroyed.
Component* GameObject::GetComponentExact(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (&c->GetType() == &type && !c->destroying_) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->GetType().IsSubclassOf(type) && !c->destroying_) return c.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::Subtree(bool includeInactive) const {
    std::vector<GameObject*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        // Drops the whole branch, since the children of a skipped object are never pushed.
        if (!includeInactive && !go->activeInHierarchy_) continue;
        out.push_back(const_cast<GameObject*>(go));
        const auto& children = go->transform_->children();
        // Pushed in reverse so they pop in order, parents before children: A with children B and
        // C, where B has child D, gives A, B, D, C.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return out;
}

void GameObject::ExecuteDestroy() {
    if (destroying_ || IsDestroyed()) return;
    Runtime& rt = Runtime::Current();
    // Includes inactive objects, which must be torn down as well.
    std::vector<GameObject*> subtree = Subtree(true);
    for (GameObject* go : subtree) {
        if (go->activeInHierarchy_) go->DeactivateComponents();
        go->destroying_ = true;
        go->activeInHierarchy_ = false;
    }
    // Starts once the whole tree is deactivated, so OnDestroy hooks find no object of it still
    // active.
    for (GameObject* go : subtree) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            c->StopAllTasks();
            if (c->created_ && !c->destroying_) {
                c->destroying_ = true;
                try {
                    c->OnDestroy();
                } catch (const std::exception& e) {
                    Log::Error(c->ToString() + " OnDestroy failed: " + e.what());
                }
            }
            // Also marks components whose OnCreate never ran, so a later ExecuteDestroy on them
            // returns at once.
            c->destroying_ = true;
        }
    }
    // Only the top object leaves its parent; the links inside the tree go with it.
    transform_->DetachFromParent();
    // Handles are retired across the whole tree before any object is released below, so
    // destructors do not meet live handles to half-freed neighbours. Reverse order takes children
    // before parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        for (const auto& c : go->components_) {
            rt.RemoveFromLists(c.get());
            ObjectTable::Retire(c.get());
        }
        ObjectTable::Retire(go);
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) rt.ReleaseObject(*it);
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original || original->IsDestroyed()) ThrowMissing("Instantiate of a destroyed or empty object");
    Transform* t = original->transform();
    // Keeps the original's local position and rotation, read here and passed on to the clone.
    return Instantiate(original, t->localPosition(), t->localRotation(), parent);
}

GameObject* GameObject::Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                                    GameObject* parent) {
    if (!original || original->IsDestroyed()) ThrowMissing("Instantiate of a destroyed or empty object");
    return SceneBuilder::Clone(*original, position, rotation, parent);
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    Runtime& rt = Runtime::Current();
    // A path starts at a root: "Menu/Panel/Ok" looks for an active root "Menu", then "Panel/Ok"
    // below it. If that fails, the search goes on to the next root of the same name.
    if (nameOrPath.find('/') != std::string::npos) {
        std::string first = nameOrPath.substr(0, nameOrPath.find('/'));
        std::string rest = nameOrPath.substr(nameOrPath.find('/') + 1);
        for (GameObject* go : rt.AllObjects())
            if (!go->parentObject() && go->activeInHierarchy_ && go->name() == first)
                if (Transform* t = go->transform()->Find(rest); t && t->gameObject()->activeInHierarchy_)
                    return t->gameObject();
        return nullptr;
    }
    // Without a slash, objects at every depth are compared and the first active match wins.
    for (GameObject* go : rt.AllObjects())
        if (go->activeInHierarchy_ && go->name() == nameOrPath) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (GameObject* go : Runtime::Current().AllObjects())
        if (go->activeInHierarchy_ && go->tag_ == tag) return go;
    return nullptr;
}

// Gives an empty vector when nothing active carries the tag.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Runtime::Current().AllObjects())
        if (go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go);
    return out;
}

}  // namespace Engine
