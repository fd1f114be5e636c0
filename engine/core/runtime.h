// The runtime: owns every scene object, runs the frame loop and hosts the engine's systems.
//
// One frame runs these phases, always in this order:
//   1. ClockAndInput     advance the game clock; systems take the frame's input snapshot
//   2. Physics           fixed physics steps for the elapsed time
//   3. SceneActivation   carry out requested scene loads and unloads
//   4. Start             OnStart of every enabled, active component not yet started (creation order)
//   5. Update            Update of every started, enabled, active component
//   6. TasksAfterUpdate  resume frame tasks whose waits are due (next frame, seconds, conditions, tasks)
//   7. Animation         animation systems consume parameters and apply clips
//   8. LateUpdate        LateUpdate of the same components as Update
//   9. Render            draw (systems only; nothing headless without a renderer)
//  10. TasksEndOfFrame   resume tasks waiting for the end of the frame
// Destruction requested during a phase is carried out at the end of that phase; timed destruction at the
// first phase end at or after its due time.
//
// Tests and the headless app drive frames with Step(dt); the windowed app uses RunRealtime(), which
// honours Application's target frame rate. Exactly one runtime exists at a time (Runtime::Current()).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace Engine {

class Component;
class GameObject;
class TaskScheduler;
class SceneManager;
class Runtime;

enum class FramePhase {
    Idle,
    ClockAndInput,
    Physics,
    SceneActivation,
    Start,
    Update,
    TasksAfterUpdate,
    Animation,
    LateUpdate,
    Render,
    TasksEndOfFrame
};

// An engine subsystem (input, physics, animation, rendering, audio...) with hooks in the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameBegin() {}           // phase 1, after the clock
    virtual void OnPhysics(float /*dt*/) {}  // phase 2, once per frame with the scaled delta
    virtual void OnAnimation() {}            // phase 7
    virtual void OnRender() {}               // phase 9
    virtual void OnFrameEnd() {}             // after phase 10
    virtual void OnShutdown() {}             // before the runtime destroys the scene objects
};

struct RuntimeOptions {
    bool headless = true;
    int screenWidth = 1280;
    int screenHeight = 720;
    uint64_t seed = 12345;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    // One frame with an exact delta (unscaled seconds).
    void Step(float deltaSeconds);
    void StepFrames(int frames, float deltaSeconds);
    // Frames in real time until Quit; sleeps to honour the target frame rate.
    void RunRealtime();
    // Runs OnQuit on every component of active objects; the loop stops after the current frame.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    bool shuttingDown() const { return shuttingDown_; }

    FramePhase phase() const { return phase_; }
    const RuntimeOptions& options() const { return options_; }
    TaskScheduler& tasks() { return *tasks_; }
    SceneManager& scenes() { return *scenes_; }

    // Systems, reached by class. Engine modules register factories that every runtime instantiates.
    void AddSystem(std::unique_ptr<EngineSystem> system);
    // Hot: physics queries and audio calls ask for their system every time. After the first ask per class
    // the answer is one indexed load, without hashing the class's name.
    template <class T>
    T* GetSystem() const {
        const size_t slot = SystemSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T*>(systemSlots_[slot]);
        return static_cast<T*>(FindSystem(typeid(T), slot));
    }
    using SystemFactory = std::function<std::unique_ptr<EngineSystem>(Runtime&)>;
    // `order` sorts the systems within each hook (lower first).
    static void RegisterSystemFactory(int order, SystemFactory factory);
    // Called on every runtime's construction and destruction; process-wide state resets here.
    static void RegisterLifetimeHooks(std::function<void()> onStart, std::function<void()> onStop);

    // Enabled components on active objects of a tracked class `T` (or a subclass), in creation order
    // (see component_registry.h); empty for a class that is not tracked. The list is a copy: callers may
    // enable and disable while walking it.
    template <class T>
    std::vector<T*> Enabled() {
        std::vector<T*> out;
        const std::vector<Component*>& items = Registry(T::StaticType()).Items();
        out.reserve(items.size());
        for (Component* c : items)
            if (T* t = AsTracked<T>(c)) out.push_back(t);
        return out;
    }
    template <class T, class C>
    static T* AsTracked(C* c) {
        return c->GetType().IsSubclassOf(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    }
    // The registry of a tracked class (its own, or its nearest tracked base's).
    ComponentRegistry& Registry(const TypeInfo& type);

    // ---- for the engine's own modules ----
    void RegisterObject(std::unique_ptr<GameObject> object);
    void ScheduleDestroy(Object* object, float delaySeconds);
    void FlushDestroys();
    bool IsDestroyPending(const Object* object) const;
    void NoteActiveAndEnabled(Component* c);    // component became enabled-and-active
    void NoteInactiveOrDisabled(Component* c);  // component stopped being enabled-and-active
    void RemoveFromLists(Component* c);
    std::vector<GameObject*> AllObjects() const;  // live, non-template objects in creation order
    GameObject* FindObject(uint32_t instanceId) const;
    void ReleaseObject(GameObject* object);  // frees a destroyed object's memory

private:
    void RunPhase(FramePhase phase, const std::function<void()>& body);
    void RunStarts();
    void RunUpdates(bool late);
    void Shutdown();

    RuntimeOptions options_;
    FramePhase phase_ = FramePhase::Idle;
    bool quitRequested_ = false;
    bool quitHooksRan_ = false;
    bool shuttingDown_ = false;

    std::unique_ptr<TaskScheduler> tasks_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    mutable std::vector<EngineSystem*> systemSlots_;  // by SystemSlot<T>(), filled as classes are asked for
    static size_t NewSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NewSystemSlot();
        return slot;
    }
    EngineSystem* FindSystem(const std::type_info& type, size_t slot) const;

    // Before the objects: destroying a component leaves its registry.
    std::unordered_map<const TypeInfo*, ComponentRegistry> registries_;
    ComponentRegistry untracked_;

    // Objects are owned here; order of insertion is creation order.
    std::unordered_map<uint32_t, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> creationOrder_;
    size_t releasedSinceCompact_ = 0;

    std::vector<Component*> updateList_;  // tombstoned with nullptr, compacted once per frame
    size_t updateTombstones_ = 0;
    std::vector<Ref<Component>> startQueue_;

    struct PendingDestroy {
        Ref<Object> object;
        float due;
    };
    std::vector<Ref<Object>> destroyNow_;
    std::vector<PendingDestroy> destroyLater_;
};

}  // namespace Engine
