// Animation: the legacy clip player. Holds clips by name (their asset names, or "name" entries) and plays
// one at a time, without a controller.
//
//     Animation* anim = go->GetComponent<Animation>();
//     anim->Play();                         // the default clip
//     anim->GetState(anim->clip()->name())->SetTime(0.3f);
//
// The animation system advances a playing clip each frame with the scaled delta and writes its values;
// a clip that does not loop stops at its end (holding its last frame). playAutomatically plays the
// default clip when the component is enabled.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"

namespace Engine {

class AnimationState {
public:
    const std::string& name() const { return name_; }
    AnimationClip* clip() const { return clip_.Get(); }
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }
    float normalizedTime() const { return length() > 0.0f ? time_ / length() : 0.0f; }
    void SetNormalizedTime(float t) { time_ = t * length(); }
    float speed = 1.0f;
    bool enabled = false;  // playing

private:
    friend class Animation;
    std::string name_;
    Ref<AnimationClip> clip_;
    float time_ = 0.0f;
};

class Animation : public Component {
    ENGINE_OBJECT(Animation, Component)
public:
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;

    // The default clip.
    AnimationClip* clip() const { return defaultClip_.Get(); }
    void SetClip(AnimationClip* clip);
    int GetClipCount() const { return static_cast<int>(clips.size()); }
    // Adds a clip under a name (replacing a clip of that name).
    void AddClip(AnimationClip* clip, const std::string& name);
    // The state of a clip by name; nullptr when there is none.
    AnimationState* GetState(const std::string& name);

    // False (with a warning) when there is no such clip.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    void Advance(float deltaTime);  // called by the animation system

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("clip", defaultClip_);
        v("clips", clips);
        v("playAutomatically", playAutomatically);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SyncStates();
    Ref<AnimationClip> defaultClip_;
    std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace Engine
