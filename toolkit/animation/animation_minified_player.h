// AnimationMinifiedPlayer, AnimationMinifiedContainer, AnimationMinifiedController: minified clips
// played as players of the framework.
//
//     { "type": "AnimationMinifiedController", "onlyLastOneInstance": true, "resources": [
//         { "guid": { "value": "bounce" }, "clip": "@clips/Bounce", "target": "#bear", "timeScale": 1 } ] }
//
// A player remembers the target's state when it starts (in the clip's space), then applies the clip each
// frame while not paused: one pass lasts the clip's duration times the container's `timeScale`. A clip
// that does not loop is released when its pass is over; `PingPong` and `Loop` clips run until aborted, and
// an aborted player of a clip with `resetToInitialStateWhenAborted` puts the target back as it found it.
// Lifetime() is -1 for looping clips and the full pass length otherwise. A zero pass length (a zero
// duration or time scale) shows the pass's end instead of dividing by zero. A target or clip destroyed
// while playing ends the player quietly.
//
// With `onlyLastOneInstance`, playing a container whose clip is already playing under the same id restarts
// that player (keeping its remembered start) instead of starting another; every other live player of the
// controller is aborted. An aborted player is never the one restarted, so an abort followed by a play in
// the same frame plays anew.
#pragma once

#include <memory>
#include <string>

#include "toolkit/animation/animation_clip_minified.h"
#include "toolkit/players/controller.h"

namespace StudioWorbel::Tools {

class AnimationMinifiedPlayer : public PlayerOf<Engine::Ref<AnimationClipMinified>> {
public:
    float scale = 1.0f;
    Engine::Ref<Engine::GameObject> target;
    float totalDuration = 0.0f;
    float loopProgress = 0.0f;
    Engine::Vec3 cachedPosition, cachedScale, cachedRotation;
    bool pong = false;

    void Hold() override;
    float Lifetime() const override;
    void SetLifetime(float) override {}
    void Updating() override;
    bool ReleaseCondition() override { return lifetime <= 0.0f; }
    void Releasing() override;
    void Reset() override { loopProgress = 0.0f; }
    bool ElementsAlive() const override { return elements && target; }

    // Normalised time of the current pass; each read also wraps the pass (and may turn a ping-pong).
    float frameProgress();
    void ForceLastFrame();
    int GetCustomSettingId(const std::string& name) const;
    // The custom curve at the current progress; 0 for an unknown curve.
    float Eval(const std::string& customSettingName);
    float Eval(int customSettingID);
};

class AnimationMinifiedContainer : public ContainerOf<AnimationMinifiedPlayer> {
public:
    Engine::Ref<AnimationClipMinified> clip;
    Engine::Ref<Engine::GameObject> target;
    float timeScale = 1.0f;

    // `obj` is not used: the container animates its own `target`.
    std::shared_ptr<AnimationMinifiedPlayer> Play(Engine::GameObject* obj) override;

    template <class V>
    void Fields(V& v) {
        Container::Fields(v);
        v("clip", clip);
        v("target", target);
        v("timeScale", timeScale);
    }
};

using AnimationMinifiedControllerBase = ControllerOf<AnimationMinifiedContainer, AnimationMinifiedPlayer>;

class AnimationMinifiedController : public AnimationMinifiedControllerBase {
    ENGINE_OBJECT(AnimationMinifiedController, AnimationMinifiedControllerBase)
public:
    bool onlyLastOneInstance = false;

    void AddPlayer(const std::string& id, PlayerPtr player) override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onlyLastOneInstance", onlyLastOneInstance);
    }
};

}  // namespace StudioWorbel::Tools
