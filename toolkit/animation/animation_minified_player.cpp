/*
 * Plays one clip on one target frame by frame and settles how a new play meets those already
 * running. The container fills a player and calls Hold, which records the target's pose and the
 * pass length; Updating then advances loopProgress and applies the clip at the position
 * frameProgress returns. loopProgress is shared state that frameProgress wraps as it reads, so
 * Updating works out the remaining lifetime before it samples the curves.
 */
#include "toolkit/animation/animation_minified_player.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"

namespace StudioWorbel::Tools {

void AnimationMinifiedPlayer::Hold() {
    AnimationClipMinified* clip = elements.Get();
    if (Engine::GameObject* go = target.Get(); clip && go) {
        cachedPosition = clip->PositionOf(go);
        cachedScale = clip->ScaleOf(go);
        cachedRotation = clip->RotationOf(go);
    }
    loopProgress = 0.0f;
    totalDuration = lifetime = (clip ? clip->duration : 0.0f) * scale;
    pong = false;
    Player::Hold();
}

float AnimationMinifiedPlayer::Lifetime() const {
    const AnimationClipMinified* clip = elements.Get();
    return clip && clip->loops() ? -1.0f : totalDuration;
}

float AnimationMinifiedPlayer::frameProgress() {
    const AnimationClipMinified* clip = elements.Get();
    const ELoop loop = clip ? clip->loop : ELoop::None;
    // The negated test also sends a negative or NaN length here, so nothing below divides by it.
    if (!(totalDuration > 0.0f)) {
        // No pass length: the pass is over as soon as it starts.
        const bool toFirst = loop == ELoop::None && clip && clip->goBackToFirstFrameAtEnd;
        return toFirst ? 0.0f : 1.0f;
    }
    switch (loop) {
        case ELoop::None:
            // Both the exact end and anything past it become 0: with a 0.6 s pass, 0.65 gives the
            // first frame, which is how a clip that goes back ends.
            loopProgress = loopProgress > totalDuration ? 0.0f : std::fmod(loopProgress, totalDuration);
            break;
        case ELoop::PingPong:
            // At the end exactly the pass turns too; otherwise a frame landing on the end would restart
            // the same direction.
            if (loopProgress >= totalDuration) pong = !pong;
            // With a 1 s pass, 1.1 turns the direction, leaves 0.1 and yields progress 0.9. The
            // remainder is below the pass length, so reading again for the next channel in the
            // same frame does not turn it back.
            loopProgress = std::fmod(loopProgress, totalDuration);
            break;
        case ELoop::Loop:
            loopProgress = std::fmod(loopProgress, totalDuration);
            break;
    }
    const float progress = loopProgress / totalDuration;
    return pong ? 1.0f - progress : progress;
}

void AnimationMinifiedPlayer::Updating() {
    AnimationClipMinified* clip = elements.Get();
    loopProgress += Engine::Time::deltaTime();
    if (!clip->loops()) {
        // Must precede Apply, whose wrap to 0 would make the pass look unfinished to
        // ReleaseCondition. Looping clips skip this and keep the lifetime set by Hold.
        lifetime = totalDuration - loopProgress;
        // Reaching the end exactly counts as passing it: the wrap would otherwise show the first frame.
        if (lifetime <= 0.0f && !clip->goBackToFirstFrameAtEnd) {
            ForceLastFrame();
            return;
        }
    }
    clip->Apply(
        target.Get(), [this](const Property::AnimationCurveV3& c) { return c.Evaluate(frameProgress()); },
        cachedPosition, cachedRotation, cachedScale);
}

void AnimationMinifiedPlayer::ForceLastFrame() {
    AnimationClipMinified* clip = elements.Get();
    clip->Apply(
        target.Get(), [](Property::AnimationCurveV3& c) { return c.LastPosition(); }, cachedPosition,
        cachedRotation, cachedScale);
}

// Only an aborted player restores the pose; a normal end leaves the last applied frame. All three
// channels are written, even those the clip does not use.
void AnimationMinifiedPlayer::Releasing() {
    AnimationClipMinified* clip = elements.Get();
    Engine::GameObject* go = target.Get();
    if (!clip || !go || !abort || !clip->resetToInitialStateWhenAborted) return;
    clip->SetPosition(go, cachedPosition);
    clip->SetScale(go, cachedScale);
    clip->SetRotation(go, cachedRotation);
}

// The first of several curves with the same name wins; Eval turns the -1 of an unknown name into
// 0.
int AnimationMinifiedPlayer::GetCustomSettingId(const std::string& name) const {
    const AnimationClipMinified* clip = elements.Get();
    if (!clip) return -1;
    for (size_t i = 0; i < clip->customCurve.size(); ++i)
        if (clip->customCurve[i].name == name) return static_cast<int>(i);
    return -1;
}

float AnimationMinifiedPlayer::Eval(const std::string& customSettingName) {
    return Eval(GetCustomSettingId(customSettingName));
}

float AnimationMinifiedPlayer::Eval(int customSettingID) {
    const AnimationClipMinified* clip = elements.Get();
    if (!clip || customSettingID < 0 || customSettingID >= static_cast<int>(clip->customCurve.size()))
        return 0.0f;
    return clip->customCurve[static_cast<size_t>(customSettingID)].curve.Evaluate(frameProgress());
}

std::shared_ptr<AnimationMinifiedPlayer> AnimationMinifiedContainer::Play(Engine::GameObject*) {
    auto player = MakePlayer<AnimationMinifiedPlayer>();
    player->elements = clip;
    player->target = target;
    player->scale = timeScale;
    // Hold reads the clip, target and scale, so it has to come after they are set.
    player->Hold();
    return player;
}

void AnimationMinifiedController::AddPlayer(const std::string& id, PlayerPtr player) {
    if (!onlyLastOneInstance || !player) {
        AnimationMinifiedControllerBase::AddPlayer(id, std::move(player));
        return;
    }
    bool restarted = false;
    // Each list is walked through a copy, so a change to it during Reset or Abort cannot break the
    // loop. If two live players match, the first restarts and the second is aborted.
    for (auto& [listId, list] : containers)
        for (const PlayerPtr& live : std::vector<PlayerPtr>(list)) {
            // An aborted player is on its way out: restarting it would lose this play.
            if (!restarted && listId == id && live->elements == player->elements && !live->IsAborted()) {
                live->Reset();
                restarted = true;
            } else {
                live->Abort();
            }
        }
    if (restarted)
        player->ReleasePoolable();
    else
        AnimationMinifiedControllerBase::AddPlayer(id, std::move(player));
}

ENGINE_REGISTER(AnimationMinifiedController) {}

}  // namespace StudioWorbel::Tools
