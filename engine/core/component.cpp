/*
 * Carries a component through enabling, disabling, task hosting and destruction. SetEnabled and
 * ExecuteDestroy change activeAndEnabled_ and inform the runtime before they call a hook, so the
 * hook already sees the new state. A std::exception from a hook is logged and the remaining steps
 * still run.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/task_scheduler.h"

namespace Engine {

ENGINE_REGISTER(Component) {}

Component::~Component() {
    // Tasks never outlive their host, so the task pass need not test each host's liveness twice.
    if (!tasks_.empty()) StopAllTasks();
    // TryCurrent, because a component can be freed when no runtime is current.
    if (Runtime* rt = Runtime::TryCurrent()) rt->RemoveFromLists(this);
}

GameObject* Component::gameObject() const {
    return gameObject_;
}
Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}
// Needs an attached object, unlike transform(), which gives nullptr without one.
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->CompareTag(t);
}

std::string Component::ToString() const {
    return (gameObject_ ? gameObject_->name() : name()) + " (" + GetType().name + ")";
}

void Component::SetEnabled(bool enabled) {
    if (IsDestroyed()) ThrowMissing("SetEnabled on a destroyed component");
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; ActivateComponents reads it when the object
    // becomes active.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
    Runtime& rt = Runtime::Current();
    // created_ is still false while an activation pass has not reached this component. That pass
    // then runs OnCreate followed by OnEnable, so enabling here would break the order.
    if (enabled && created_ && !activeAndEnabled_) {
        activeAndEnabled_ = true;
        rt.NoteActiveAndEnabled(this);
        try {
            OnEnable();
        } catch (const std::exception& e) {
            Log::Error(ToString() + " OnEnable failed: " + e.what());
        }
    } else if (!enabled && activeAndEnabled_) {
        activeAndEnabled_ = false;
        rt.NoteInactiveOrDisabled(this);
        try {
            OnDisable();
        } catch (const std::exception& e) {
            Log::Error(ToString() + " OnDisable failed: " + e.what());
        }
    }
}

TaskHandle Component::StartTask(Task task) {
    if (IsDestroyed()) ThrowMissing("StartTask on a destroyed component");
    return Runtime::Current().tasks().Start(this, std::move(task));
}

void Component::StopTask(TaskHandle handle) {
    if (Runtime* rt = Runtime::TryCurrent()) rt->tasks().Stop(handle);
}

void Component::StopAllTasks() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return;
    // Walks a copy, so the loop holds even if stopping a task edits tasks_.
    std::vector<TaskHandle> tasks = tasks_;
    for (TaskHandle h : tasks) rt->tasks().Stop(h);
}

void Component::ExecuteDestroy() {
    if (destroying_ || IsDestroyed()) return;
    if (gameObject_ && gameObject_->transform() == static_cast<Component*>(this)) {
        // A transform goes only with its object.
        Object::DestroyImmediate(gameObject_);
        return;
    }
    // Set before the hooks: a nested destroy returns at once, and SetEnabled called from a hook
    // only stores its flag.
    destroying_ = true;
    if (activeAndEnabled_) {
        activeAndEnabled_ = false;
        Runtime::Current().NoteInactiveOrDisabled(this);
        try {
            OnDisable();
        } catch (const std::exception& e) {
            Log::Error(ToString() + " OnDisable failed: " + e.what());
        }
    }
    StopAllTasks();
    if (created_) {
        try {
            OnDestroy();
        } catch (const std::exception& e) {
            Log::Error(ToString() + " OnDestroy failed: " + e.what());
        }
    }
    ObjectTable::Retire(this);
    // When the whole object is being destroyed, its own teardown walks components_ and frees them,
    // so the list must stay untouched.
    if (gameObject_ && !gameObject_->destroying_) {
        auto& list = gameObject_->components_;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == this) {
                // Moved out before the erase, so the destructor runs when the list is already
                // consistent.
                std::unique_ptr<Component> owned = std::move(list[i]);
                list.erase(list.begin() + static_cast<long>(i));
                return;  // `owned` frees this component
            }
    }
}

}  // namespace Engine
