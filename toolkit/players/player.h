// Player: the run-time object of one playing sound, effect, minified animation or interaction.
//
// A container makes a player and holds it (Hold registers it for one update per frame on the toolkit
// frame-task holder); the player runs until its release condition holds or it is aborted, then calls its
// release callbacks once and leaves the update list. Each frame's update:
//   1. elements gone (their scene unloaded): the player ends quietly, without Releasing, and still
//      announces its release so controllers forget it;
//   2. paused and not aborted: nothing;
//   3. Updating(); then, unless ReleaseCondition() holds or the player is aborted, stay;
//   4. Releasing(), the `onRelease` callbacks, and off the list.
// An aborted player is therefore released at its next update even while paused. A Lifetime() of -1 means
// the player runs until it is stopped.
//
//     std::shared_ptr<FxPlayer> fx = MakePlayer<FxPlayer>();   // recycled blocks, see recycler.h
//     fx->Hold();
//     fx->Pause(); fx->Resume(); fx->Abort();
//
// Concrete players override the hooks (Hold to start their elements before calling the base, Updating,
// ReleaseCondition, Releasing, Pausing, Resuming, ElementsAlive). Players are shared: the update list keeps
// them alive while held, controllers while they are live, callers as long as they like.
#pragma once

#include <memory>
#include <string>

#include "toolkit/players/player_event.h"
#include "toolkit/players/recycler.h"

namespace StudioWorbel::Tools {

class Player : public std::enable_shared_from_this<Player> {
public:
    PlayerEvent onRelease;
    std::string controllerId;  // the container the player was played from; set by its controller
    float lifetime = 0.0f;     // seconds; each concrete player gives it its meaning
    bool abort = false;
    bool pause = false;

    virtual ~Player();

    virtual float Lifetime() const { return lifetime; }
    virtual void SetLifetime(float value) { lifetime = value; }
    virtual void Abort() { abort = true; }
    virtual void Pause();
    virtual void Resume();
    // Not supported by the base; it throws std::logic_error.
    virtual void Reset();
    // Registers the per-frame update (once; holding a held player does nothing).
    virtual void Hold();
    virtual bool ReleaseCondition() = 0;
    virtual void Releasing() {}
    virtual void Updating() {}
    virtual void Pausing() {}
    virtual void Resuming() {}
    // False once something the player needs (its source, systems, target) no longer exists.
    virtual bool ElementsAlive() const { return true; }

    bool IsAborted() const { return abort; }
    bool IsPaused() const { return pause; }
    bool IsHeld() const { return _loopSlot >= 0; }
    // The release callbacks have run (or the player ended quietly).
    bool IsReleased() const { return _released; }

    // Withdraws the player from the per-frame updates without releasing it.
    void ReleasePoolable();
    // One frame's update as above; false when the player leaves the list.
    virtual bool Update();

protected:
    bool _released = false;

private:
    friend class PlayerLoop;
    long _loopSlot = -1;
};

// A player of elements `T` (a source, an array of particle systems, a clip...).
template <class T>
class PlayerOf : public Player {
public:
    T elements{};
};

// A new player of class P from recycled blocks.
template <class P, class... Args>
std::shared_ptr<P> MakePlayer(Args&&... args) {
    return std::allocate_shared<P>(Recycler<P>(), std::forward<Args>(args)...);
}

}  // namespace StudioWorbel::Tools
