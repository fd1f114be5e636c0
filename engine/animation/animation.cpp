/*
 * Plays clips by name on one object, with one state per name holding the play time, speed and
 * enabled flag. States are built from the default clip and the clip list when the component is
 * created, and topped up on each lookup by name. Play enables one state and disables the others;
 * enabling the component registers it with the animation system, whose calls to Advance move the
 * time, fire events and write the sampled values.
 */
#include "engine/animation/animation.h"

#include <cmath>

#include "engine/animation/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace Engine {

ENGINE_REGISTER(Animation) {}

// Only adds states, so existing ones keep their time, speed and enabled flag. The default clip
// goes first, and a clip whose name is already taken gets no state of its own.
void Animation::SyncStates() {
    auto has = [this](const std::string& n) {
        for (const auto& s : states_)
            if (s->name_ == n) return true;
        return false;
    };
    auto add = [this](AnimationClip* c, const std::string& n) {
        auto s = std::make_unique<AnimationState>();
        s->name_ = n;
        s->clip_ = c;
        states_.push_back(std::move(s));
    };
    if (AnimationClip* c = defaultClip_.Get(); c && !has(c->name())) add(c, c->name());
    for (const auto& r : clips)
        if (AnimationClip* c = r.Get(); c && !has(c->name())) add(c, c->name());
}

void Animation::SetClip(AnimationClip* clip) {
    defaultClip_ = clip;
    SyncStates();
}

void Animation::AddClip(AnimationClip* clip, const std::string& name) {
    if (!clip) return;
    for (auto& s : states_)
        if (s->name_ == name) {
            // The state object is reused, so pointers handed out by GetState stay valid and the
            // speed and enabled flag carry over. Only the clip changes, and the time goes back to
            // 0.
            s->clip_ = clip;
            s->time_ = 0.0f;
            return;
        }
    auto s = std::make_unique<AnimationState>();
    s->name_ = name;
    s->clip_ = clip;
    states_.push_back(std::move(s));
    clips.emplace_back(clip);
}

AnimationState* Animation::GetState(const std::string& name) {
    // The clip list is public and may have grown since the last call, so states are topped up
    // before the search.
    SyncStates();
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

bool Animation::Play() {
    AnimationClip* c = clip();
    if (!c) {
        Log::Warning("Animation.Play: " + gameObject()->name() + " has no default clip");
        return false;
    }
    return Play(c->name());
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Warning("Animation.Play: no clip named \"" + name + "\" on " + gameObject()->name());
        return false;
    }
    for (auto& s : states_)
        if (s.get() != target) s->enabled = false;
    // Playing a clip that is already running does not rewind it; only a stopped state starts again
    // from 0.
    if (!target->enabled) target->time_ = 0.0f;
    target->enabled = true;
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->time_ = 0.0f;
    }
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s->enabled;
    return false;
}

void Animation::Advance(float deltaTime) {
    Ref<GameObject> keep(gameObject());
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        AnimationClip* c = s.clip();
        if (!s.enabled || !c) continue;
        const float len = c->length();
        const float from = s.time_;
        s.time_ += deltaTime * s.speed;
        // The event range leaves out its lower end, so a start from 0 is passed as -1 to include
        // events placed at time 0.
        c->FireEventsBetween(*gameObject(), from == 0.0f ? -1.0f : from, s.time_, c->loop);
        float sample = std::min(s.time_, len);
        // The play time keeps growing and only the sample is wrapped: 2.5 s into a looping 1 s
        // clip samples at 0.5.
        if (c->loop && len > 0.0f) sample = std::fmod(s.time_, len);
        // The event receivers called above may have destroyed the object.
        if (!keep) return;
        c->SampleAnimation(*gameObject(), sample);
        if (!c->loop && s.time_ >= len) {
            s.enabled = false;  // holds the last frame
            // The end pose has already been written, so rewinding here changes nothing visible and
            // lets the next Play begin at 0.
            s.time_ = 0.0f;
        }
    }
}

void Animation::OnCreate() {
    SyncStates();
}

void Animation::OnEnable() {
    if (auto* s = AnimationSystem::Current()) s->Add(this);
    // A state left enabled while the component was disabled carries on from its old time instead
    // of being replaced by the default clip.
    if (playAutomatically && clip() && !isPlaying()) Play();
}

void Animation::OnDisable() {
    if (auto* s = AnimationSystem::Current()) s->Remove(this);
}

}  // namespace Engine
