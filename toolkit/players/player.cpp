/*
 * Runs the life cycle shared by all players: Hold puts one on the PlayerLoop, whose per-frame
 * Update calls the subclass hooks until the player ends and announces it.
 */
#include "toolkit/players/player.h"

#include <stdexcept>

#include "toolkit/players/player_loop.h"

namespace StudioWorbel::Tools {

Player::~Player() = default;

void Player::Pause() {
    Pausing();
    pause = true;
}

void Player::Resume() {
    Resuming();
    pause = false;
}

void Player::Reset() {
    throw std::logic_error("Si c'est call, c'est que tu en as besoin, donc implemente le :]]]");
}

void Player::Hold() {
    if (IsHeld()) return;
    _released = false;
    PlayerLoop::Hold(shared_from_this());
}

void Player::ReleasePoolable() {
    PlayerLoop::Withdraw(*this);
}

bool Player::Update() {
    if (!ElementsAlive()) {
        _released = true;
        onRelease.Invoke(*this);
        return false;
    }
    if (pause && !abort) return true;
    // An aborted player still gets this call once more before Releasing, even if it was paused.
    Updating();
    if (!ReleaseCondition() && !abort) return true;
    Releasing();
    _released = true;
    onRelease.Invoke(*this);
    return false;
}

}  // namespace StudioWorbel::Tools
