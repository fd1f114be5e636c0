// CurtainAnimation: one animation of the toolkit curtain, played and watched until it has run.
//
// The animator watched is the one of the record it plays. Playing it, the curtain waits (one frame at
// least) until the trigger has moved the controller out of the state it was in, then for the animation's
// length: the running transition's duration plus the length of the state it leads to, or the current
// state's length. Both waits are bounded by `limit` seconds of game time; a wait that runs out is logged
// with what it waited for and the curtain goes on. A record without an animator with a controller is
// logged and lasts 0 s.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "toolkit/misc/animation_records.h"

namespace StudioWorbel::Tools {

class CurtainAnimation {
public:
    // `which` names the animation in messages ("closing", "opening").
    CurtainAnimation(DataEnum_Animation& record, std::string which);

    // Notes the state the controller is in now; call just before playing.
    void Remember();
    // The trigger has moved the controller (into a transition or another state), or it is gone.
    bool HasLeft() const;
    // Seconds the animation lasts from now.
    float Duration() const;
    // "the closing animation (object "Curtain", parameter "In")", for the log.
    std::string Describe() const;

private:
    Engine::Ref<Engine::Animator> animator_;
    std::string which_;
    std::string object_;
    std::string parameter_;
    int hash_ = 0;
};

}  // namespace StudioWorbel::Tools
