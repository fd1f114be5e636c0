// Components: the behaviour attached to scene objects, and their lifecycle moments.
//
// The frame loop calls a component's hooks at fixed moments:
// - OnCreate: once, the first time its object is active in the hierarchy (scene load, clone of an active
//   template, AddComponent on an active object, or a later activation), even if the component is disabled;
// - OnEnable / OnDisable: synchronously, whenever it becomes or stops being enabled on an active object;
// - OnStart: once, before its first Update, only while enabled and active (deferred until then);
// - Update each frame, LateUpdate after every Update and after the frame's task pass;
// - OnDestroy: on destruction, only if OnCreate ran (OnDisable comes first when it was enabled);
// - OnQuit: when the application quits, before the shutdown destruction.
// An exception escaping a hook is logged and the frame goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/core/type_info.h"

namespace Engine {

class ComponentRegistry;
class GameObject;
class Transform;

class Component : public Object {
    ENGINE_OBJECT(Component, Object)
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const;
    Transform* transform() const;
    // Shortcuts to the object's.
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    // Runs OnEnable or OnDisable synchronously when the effective state changes. Throws on a destroyed one.
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;

    // Frame tasks hosted by this component (see task.h).
    TaskHandle StartTask(Task task);
    void StopTask(TaskHandle handle);
    void StopAllTasks();

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled_);
    }

    std::string ToString() const override;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}

    // Components with no Update or LateUpdate opt out of the per-frame lists (call it in the constructor):
    // the frame then skips them entirely.
    void SetWantsUpdates(bool wants) { wantsUpdates_ = wants; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class TaskScheduler;
    friend class SceneBuilder;
    friend class ComponentRegistry;

    void ExecuteDestroy() override;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool activeAndEnabled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool wantsUpdates_ = true;
    bool destroying_ = false;
    int32_t updateIndex_ = -1;               // position in the runtime's update list, -1 when absent
    int32_t registryIndex_ = -1;             // position in `registry_`
    ComponentRegistry* registry_ = nullptr;  // the tracked-class registry listing it while enabled
    std::vector<TaskHandle> tasks_;          // live tasks hosted here
};

}  // namespace Engine

#include "engine/core/game_object.h"

namespace Engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject()->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject()->GetComponents<T>();
}
}  // namespace Engine
