/*
 * Checks a clip when it is loaded, writes its curves' values into a target object, and calls the
 * methods its events name. SampleAnimation and the event functions are independent: sampling takes
 * one time, while event firing takes the span of time just passed. FireEventsBetween splits that
 * span into loop cycles, FireEvents picks and orders the events due in each, and Deliver calls the
 * receivers. Both looping and the end of a clip that does not loop depend on length().
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/animation/animated_property.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace Engine {

void AnimationClip::Validate(LoadContext& ctx) const {
    if (length_ < 0.0f) {
        ctx.PushField("length");
        ctx.Fail("a clip's length is 0 (to the last key) or more");
    }
    ctx.PushField("curves");
    for (size_t i = 0; i < curves.size(); ++i) {
        const AnimationCurveBinding& b = curves[i];
        // The PopField at the end of the loop body takes this index off again, so the next
        // binding's path starts from "curves".
        ctx.PushIndex(i);
        if (b.type != "GameObject" && !TypeRegistry::Find(b.type)) {
            ctx.PushField("type");
            ctx.Fail(LoadErrorKind::UnknownName, "unknown class \"" + b.type + "\"");
        }
        if (!AnimatedProperty::Writable(b.type, b.property)) {
            ctx.PushField("property");
            ctx.Fail(LoadErrorKind::UnknownName,
                     "\"" + b.type + "\" has no animatable property \"" + b.property + "\"");
        }
        if (b.curves.empty() || b.curves.size() > 4) {
            ctx.PushField("curves");
            ctx.Fail("a binding has 1 to 4 curves, one per value component");
        }
        ctx.PopField();
    }
    ctx.PopField();
}

ENGINE_REGISTER(AnimationClip) {}

// An explicit length wins even when keys lie beyond it. Otherwise the latest curve end or event
// counts: curves ending at 0.8 and an event at 1.0 give 1.0. A clip with neither has length 0.
float AnimationClip::length() const {
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const auto& b : curves)
        for (const auto& c : b.curves) end = std::max(end, c.EndTime());
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    std::array<float, 4> values{};
    for (const auto& b : curves) {
        // The buffer holds four components, so curves past the fourth are ignored.
        const int n = static_cast<int>(std::min<size_t>(b.curves.size(), values.size()));
        if (n == 0) continue;
        for (int i = 0; i < n; ++i)
            values[static_cast<size_t>(i)] = b.curves[static_cast<size_t>(i)].Evaluate(time);
        AnimatedProperty::Apply(root, b.path, b.type, b.property, values.data(), n);
    }
}

namespace {
// Calls the event on every receiver of `root`; false when none registers its method.
bool Deliver(GameObject& root, const AnimationEvent& event) {
    // Snapshot: a receiver may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : root.components()) receivers.emplace_back(c.get());
    bool received = false;
    for (const auto& ref : receivers) {
        Component* c = ref.Get();
        if (!c) continue;
        const MethodInfo* m = c->GetType().FindMethod(event.functionName);
        if (!m) continue;
        CallArgument arg;
        arg.kind = m->argument;
        arg.i = event.intParameter;
        arg.f = event.floatParameter;
        arg.s = event.stringParameter;
        arg.b = event.boolParameter;
        // Set before the call, so a receiver that throws still counts as having received the
        // event, and the remaining receivers still get theirs.
        received = true;
        try {
            m->invoke(*c, arg);
        } catch (const std::exception& ex) {
            Log::Error(std::string("Animation event \"") + event.functionName + "\" failed: " + ex.what());
        }
    }
    return received;
}

void WarnUnreceived(const GameObject& root, const AnimationEvent& event) {
    Log::Warning("Animation event \"" + event.functionName + "\" has no receiver on " + root.name());
}
}  // namespace

// The span excludes `from` and includes `to`, so back-to-back calls fire an event once. A negative
// `from` lets an event at time 0 fire.
void AnimationClip::FireEvents(GameObject& root, float from, float to) const {
    if (events.empty() || to < from) return;
    std::vector<const AnimationEvent*> due;
    for (const auto& e : events)
        if ((e.time > from && e.time <= to) || (from < 0.0f && e.time == 0.0f)) due.push_back(&e);
    // Stable, so events at the same time fire in list order.
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
    Ref<GameObject> keep(&root);
    for (const AnimationEvent* e : due) {
        if (!keep) return;  // an event destroyed the object
        if (Deliver(root, *e)) continue;
        // Entries of destroyed objects go first, then one warning is given per object and method
        // name.
        std::erase_if(unreceived_, [](const auto& u) { return !u.first; });
        const bool told = std::any_of(unreceived_.begin(), unreceived_.end(), [&](const auto& u) {
            return u.first.Get() == &root && u.second == e->functionName;
        });
        if (told) continue;
        unreceived_.emplace_back(Ref<GameObject>(&root), e->functionName);
        WarnUnreceived(root, *e);
    }
}

void AnimationClip::FireEventsBetween(GameObject& root, float from, float to, bool loop) const {
    const float len = length();
    if (events.empty() || to <= from || len <= 0.0f) return;
    if (!loop) {
        FireEvents(root, from, std::min(to, len));
        return;
    }
    const float firstCycle = std::floor(std::max(from, 0.0f) / len);
    const float lastCycle = std::floor(to / len);
    // With length 2, from 1.5 to 4.5 covers cycles 0 to 2: after 1.5 up to 2, then 0 to 2, then 0
    // to 0.5. At most 1000 cycles run per call, which bounds a huge step over a tiny clip.
    for (float c = firstCycle; c <= lastCycle && c - firstCycle < 1000.0f; c += 1.0f) {
        const float base = c * len;
        const float a = from - base;
        const float b = std::min(to - base, len);
        FireEvents(root, c == firstCycle ? a : -1.0f, b);
    }
}

void AnimationClip::InvokeEvent(GameObject& root, const AnimationEvent& event) {
    // Unlike FireEvents, this warns on each undelivered call.
    if (!Deliver(root, event)) WarnUnreceived(root, event);
}

}  // namespace Engine
