/*
 * Drives the frame loop and keeps the bookkeeping behind it: which objects live, which components
 * await OnStart or receive updates, and what is to be destroyed. Step passes each phase through
 * RunPhase, which ends by flushing destroy requests. Components enter through
 * NoteActiveAndEnabled, wait in the start queue, then move to the update list in RunStarts. Lists
 * that may change while being walked are read by index and get null holes, which Step closes up
 * between frames. Factories and lifetime hooks are process-wide and must be registered before a
 * runtime is constructed to take part in its startup.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/task_scheduler.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"

namespace Engine {
namespace {
Runtime* g_current = nullptr;

struct FactoryEntry {
    int order;
    Runtime::SystemFactory factory;
};
// A function-local static is built on first use, so registration also works from static
// initializers in other source files.
std::vector<FactoryEntry>& Factories() {
    static std::vector<FactoryEntry> f;
    return f;
}
struct LifetimeHooks {
    std::function<void()> onStart, onStop;
};
std::vector<LifetimeHooks>& Hooks() {
    static std::vector<LifetimeHooks> h;
    return h;
}
}  // namespace

void Runtime::RegisterSystemFactory(int order, SystemFactory factory) {
    auto& f = Factories();
    f.push_back({order, std::move(factory)});
    // Stable, so factories of equal order keep their registration order: orders 10, 5, 10 become
    // 5, first 10, second 10.
    std::stable_sort(f.begin(), f.end(),
                     [](const FactoryEntry& a, const FactoryEntry& b) { return a.order < b.order; });
}

void Runtime::RegisterLifetimeHooks(std::function<void()> onStart, std::function<void()> onStop) {
    Hooks().push_back({std::move(onStart), std::move(onStop)});
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("No engine runtime exists");
    return *g_current;
}

Runtime* Runtime::TryCurrent() {
    return g_current;
}

Runtime::Runtime(RuntimeOptions options) : options_(options) {
    if (g_current) throw std::logic_error("Only one engine runtime may exist at a time");
    // Set before the hooks and factories run, so that they can already call Current().
    g_current = this;
    Time::Reset();
    Random::InitState(static_cast<uint32_t>(options_.seed));
    Application::ResetQuitRequest();
    Application::SetQuitHandler([this] { Quit(); });
    tasks_ = std::make_unique<TaskScheduler>();
    scenes_ = std::make_unique<SceneManager>();
    for (auto& h : Hooks())
        if (h.onStart) h.onStart();
    // A factory may return null to add no system to this runtime.
    for (auto& f : Factories())
        if (auto system = f.factory(*this)) AddSystem(std::move(system));
}

Runtime::~Runtime() {
    // Runs while g_current is still set, because shutdown callbacks may call Current().
    Shutdown();
    Application::SetQuitHandler({});
    g_current = nullptr;
}

size_t Runtime::NewSystemSlot() {
    static size_t next = 0;
    return next++;
}

// Slow path of GetSystem. Slot numbers are process-wide while the table is per runtime, so it
// grows on demand: slot 3 on an empty table resizes it to 4. The match is on the exact class, so
// asking for a base class does not find a derived system. A miss is not cached.
EngineSystem* Runtime::FindSystem(const std::type_info& type, size_t slot) const {
    auto it = systemsByType_.find(type);
    if (it == systemsByType_.end()) return nullptr;
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = it->second;
    return it->second;
}

void Runtime::AddSystem(std::unique_ptr<EngineSystem> system) {
    EngineSystem& s = *system;
    // typeid on the reference gives the dynamic class. A second system of the same class takes
    // over the lookup, but both stay in systems_ and receive the frame hooks.
    systemsByType_[typeid(s)] = system.get();
    systemSlots_.clear();  // a class may now find another system
    systems_.push_back(std::move(system));
}

void Runtime::Quit() {
    if (quitHooksRan_) return;
    quitRequested_ = true;
    // Set before the loop so that an OnQuit calling Quit again returns at once.
    quitHooksRan_ = true;
    for (GameObject* go : AllObjects()) {
        if (!go->activeInHierarchy()) continue;
        // By index with the size read again each time, since OnQuit may add components and move
        // the array.
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            try {
                c->OnQuit();
            } catch (const std::exception& e) {
                Log::Error(c->ToString() + " OnQuit failed: " + e.what());
            }
        }
    }
}

// The order matters: OnQuit and OnShutdown run while scene objects still exist, and the systems
// are freed only after the objects, tasks and stop hooks are done with them.
void Runtime::Shutdown() {
    if (shuttingDown_) return;
    Quit();
    shuttingDown_ = true;
    for (auto& s : systems_) s->OnShutdown();
    scenes_->DestroyAll();
    StoredSettings::Save();  // durable at quit
    // Templates and anything left outside the scenes.
    std::vector<Ref<GameObject>> rest;
    for (GameObject* go : creationOrder_)
        if (go && !go->IsDestroyed() && !go->parentObject()) rest.emplace_back(go);
    // Held as Refs because destroying one root may also destroy a later one, whose Ref then yields
    // null.
    for (const Ref<GameObject>& root : rest)
        if (GameObject* go = root.Get()) Object::DestroyImmediate(go);
    tasks_->StopAll();
    for (auto& h : Hooks())
        if (h.onStop) h.onStop();
    systems_.clear();
    systemsByType_.clear();
    systemSlots_.clear();
    objects_.clear();
    creationOrder_.clear();
    updateList_.clear();
    startQueue_.clear();
}

void Runtime::RunPhase(FramePhase phase, const std::function<void()>& body) {
    phase_ = phase;
    body();
    FlushDestroys();
}

void Runtime::Step(float dt) {
    if (shuttingDown_) return;
    RunPhase(FramePhase::ClockAndInput, [&] {
        Time::Advance(dt);
        for (auto& s : systems_) s->OnFrameBegin();
    });
    RunPhase(FramePhase::Physics, [&] {
        for (auto& s : systems_) s->OnPhysics(Time::deltaTime());
    });
    RunPhase(FramePhase::SceneActivation, [&] { scenes_->ProcessRequests(); });
    RunPhase(FramePhase::Start, [&] { RunStarts(); });
    RunPhase(FramePhase::Update, [&] { RunUpdates(false); });
    RunPhase(FramePhase::TasksAfterUpdate, [&] { tasks_->RunAfterUpdatePass(); });
    RunPhase(FramePhase::Animation, [&] {
        for (auto& s : systems_) s->OnAnimation();
    });
    RunPhase(FramePhase::LateUpdate, [&] { RunUpdates(true); });
    RunPhase(FramePhase::Render, [&] {
        for (auto& s : systems_) s->OnRender();
    });
    RunPhase(FramePhase::TasksEndOfFrame, [&] { tasks_->RunEndOfFramePass(); });
    // Outside RunPhase, so a destroy requested here waits for the end of the next frame's first
    // phase.
    for (auto& s : systems_) s->OnFrameEnd();
    phase_ = FramePhase::Idle;
    // Compacts only now, when no update pass is walking the list. Order is kept and each moved
    // component learns its new index: [A, null, C] becomes [A, C], and C's index goes from 2 to 1.
    if (updateTombstones_ > 0) {
        size_t out = 0;
        for (Component* c : updateList_)
            if (c) {
                c->updateIndex_ = static_cast<int32_t>(out);
                updateList_[out++] = c;
            }
        updateList_.resize(out);
        updateTombstones_ = 0;
    }
    // Waits for more than 256 releases, so the full pass over the objects is not paid every frame.
    if (releasedSinceCompact_ > 256) {
        size_t kept = 0;
        for (GameObject* go : creationOrder_)
            if (go) {
                go->creationIndex_ = kept;
                creationOrder_[kept++] = go;
            }
        creationOrder_.resize(kept);
        releasedSinceCompact_ = 0;
    }
}

void Runtime::StepFrames(int frames, float dt) {
    // A quit during a frame lets that frame finish and prevents the next.
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

void Runtime::RunRealtime() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quitRequested_) {
        auto frameStart = Clock::now();
        // Measured from frame start to frame start, so it includes the previous sleep; the first
        // delta is close to zero.
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        Step(dt);
        int fps = Application::TargetFrameRate();
        if (fps > 0) {
            // At 60 fps the target is about 16.7 ms after the frame's start. A frame that overran
            // does not sleep, and a rate of zero or less never does.
            auto target = frameStart + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(target);
        }
    }
}

void Runtime::RunStarts() {
    // OnStart may queue further components; reading the size each time starts those in this same
    // phase.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        // Cleared even when the component is skipped below, so that enabling it later can queue it
        // again.
        c->startQueued_ = false;
        if (!c->activeAndEnabled_ || c->started_ || c->destroying_) continue;
        // Set before the call, so an OnStart that throws is logged and not retried, and the
        // component still gets updates.
        c->started_ = true;
        try {
            c->OnStart();
        } catch (const std::exception& e) {
            Log::Error(c->ToString() + " OnStart failed: " + e.what());
        }
        // Checked again because OnStart may have disabled or destroyed the component, or toggled
        // it, which already listed it. The index test prevents a double entry.
        if (c->activeAndEnabled_ && c->wantsUpdates_ && c->updateIndex_ < 0 && !c->destroying_) {
            c->updateIndex_ = static_cast<int32_t>(updateList_.size());
            updateList_.push_back(c);
        }
    }
    startQueue_.clear();
}

void Runtime::RunUpdates(bool late) {
    // Fixed at the start, so components appended during the pass wait for the next one. One
    // appended during Update still gets LateUpdate in the same frame.
    const size_t count = updateList_.size();
    Component** list = updateList_.data();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (!c) continue;
        try {
            if (late)
                c->LateUpdate();
            else
                c->Update();
        } catch (const std::exception& e) {
            Log::Error(c->ToString() + (late ? " LateUpdate failed: " : " Update failed: ") + e.what());
        }
        if (updateList_.data() != list) list = updateList_.data();
    }
}

ComponentRegistry& Runtime::Registry(const TypeInfo& type) {
    const TypeInfo* tracked = type.TrackedBase();
    // Every untracked class shares one registry, to which NoteActiveAndEnabled adds nothing.
    return tracked ? registries_[tracked] : untracked_;
}

void Runtime::NoteActiveAndEnabled(Component* c) {
    if (const TypeInfo* tracked = c->GetType().TrackedBase()) registries_[tracked].Add(c);
    // A component not yet started goes only to the start queue; RunStarts lists it for updates
    // afterwards. The flag keeps repeated enabling from queueing it twice.
    if (!c->started_) {
        if (!c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(Ref<Component>(c));
        }
        return;
    }
    if (c->wantsUpdates_ && c->updateIndex_ < 0) {
        c->updateIndex_ = static_cast<int32_t>(updateList_.size());
        updateList_.push_back(c);
    }
}

void Runtime::NoteInactiveOrDisabled(Component* c) {
    RemoveFromLists(c);
}

// Leaves a hole instead of erasing, so a running update pass and the other components' indices
// stay valid. The start queue is untouched, as RunStarts drops entries that are no longer active.
void Runtime::RemoveFromLists(Component* c) {
    if (c->registry_) c->registry_->Remove(c);
    if (c->updateIndex_ >= 0) {
        if (static_cast<size_t>(c->updateIndex_) < updateList_.size() && updateList_[c->updateIndex_] == c) {
            updateList_[c->updateIndex_] = nullptr;
            ++updateTombstones_;
        }
        c->updateIndex_ = -1;
    }
}

void Runtime::RegisterObject(std::unique_ptr<GameObject> object) {
    GameObject* go = object.get();
    // Remembers the object's position, so ReleaseObject can clear its entry without a search.
    go->creationIndex_ = creationOrder_.size();
    creationOrder_.push_back(go);
    objects_[go->GetInstanceID()] = std::move(object);
}

void Runtime::ReleaseObject(GameObject* object) {
    auto it = objects_.find(object->GetInstanceID());
    if (it == objects_.end()) return;
    if (object->creationIndex_ < creationOrder_.size() && creationOrder_[object->creationIndex_] == object)
        creationOrder_[object->creationIndex_] = nullptr;
    ++releasedSinceCompact_;
    // Taken out of the map first, so the object's destructor runs on return, after the entry is
    // gone. The caller's pointer dangles from then on.
    std::unique_ptr<GameObject> owned = std::move(it->second);
    objects_.erase(it);
}

GameObject* Runtime::FindObject(uint32_t instanceId) const {
    auto it = objects_.find(instanceId);
    return it == objects_.end() ? nullptr : it->second.get();
}

std::vector<GameObject*> Runtime::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (GameObject* go : creationOrder_)
        if (go && !go->IsDestroyed() && !go->IsTemplate() && go->scene()) out.push_back(go);
    return out;
}

// Delays count in game time: 0.5 requested at time 2.0 falls due at 2.5. Zero or negative delays
// go to the next flush.
void Runtime::ScheduleDestroy(Object* object, float delaySeconds) {
    if (delaySeconds > 0.0f)
        destroyLater_.push_back({Ref<Object>(object), Time::time() + delaySeconds});
    else
        destroyNow_.push_back(Ref<Object>(object));
}

// Covers only untimed requests that no flush has picked up yet; timed ones do not count.
bool Runtime::IsDestroyPending(const Object* object) const {
    for (const auto& r : destroyNow_)
        if (r.Get() == object) return true;
    return false;
}

void Runtime::FlushDestroys() {
    // Destroying may queue more objects, so each round takes the whole list and leaves an empty
    // one to fill. After 64 rounds the remainder waits for the next phase end, which stops endless
    // chains from hanging the frame.
    for (int rounds = 0; rounds < 64 && !destroyNow_.empty(); ++rounds) {
        std::vector<Ref<Object>> now;
        std::swap(now, destroyNow_);
        for (const Ref<Object>& r : now)
            if (Object* o = r.Get()) Object::DestroyImmediate(o);
    }
    if (destroyLater_.empty()) return;
    const float now = Time::time();
    // Collected before destroying anything, since a destroy may append to destroyLater_ during the
    // walk.
    std::vector<PendingDestroy> due;
    for (size_t i = 0; i < destroyLater_.size();) {
        if (destroyLater_[i].due <= now + 1e-5f) {  // tolerate float accumulation of the clock
            due.push_back(destroyLater_[i]);
            // The last entry fills the gap, so the index stays put to examine it; timed requests
            // therefore keep no particular order.
            destroyLater_[i] = destroyLater_.back();
            destroyLater_.pop_back();
        } else {
            ++i;
        }
    }
    for (const PendingDestroy& d : due)
        if (Object* o = d.object.Get()) Object::DestroyImmediate(o);
}

}  // namespace Engine
