// FxPlayer: one playing particle effect of the pooled effect manager.
//
// Hold() places every particle system of the effect at the spawn position, clears and replays it with its
// children, and lives as long as the longest system's duration; when one system loops, Lifetime() is -1
// and the effect ends only when aborted. An effect can follow an object (`mode`): in position it keeps
// the offset it started with from that object, in rotation it takes the object's rotation. When the
// followed object is destroyed the effect stays where it is and runs out its lifetime; when its systems
// are destroyed (their manager went with a scene change) it ends quietly at its next update.
// Releasing stops emission and lets live particles finish, or clears them at once when the effect was
// paused.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"
#include "toolkit/players/player.h"

namespace StudioWorbel::Tools {

// Bit flags: what an effect follows.
enum class FollowMode { None = 0, Position = 1, Rotation = 2, All = 3 };
inline bool Follows(FollowMode mode, FollowMode bit) {
    return (static_cast<int>(mode) & static_cast<int>(bit)) != 0;
}

using ParticleSystems = std::vector<Engine::Ref<Engine::ParticleSystem>>;
// True when none of the systems was destroyed (also for an empty list).
bool AllSystemsAlive(const ParticleSystems& systems);

class FxPlayer : public PlayerOf<ParticleSystems> {
public:
    std::string fxId;  // the template's name, the pool key
    Engine::Ref<Engine::GameObject> toFollow;
    FollowMode mode = FollowMode::None;
    bool loop = false;
    Engine::Vec3 offsetPosition;  // the spawn position, then the offset from the followed object

    void Hold() override;
    float Lifetime() const override { return loop ? -1.0f : lifetime; }
    void SetLifetime(float) override {}
    void Updating() override;
    bool ReleaseCondition() override { return lifetime <= 0.0f; }
    void Releasing() override;
    void Pausing() override;
    void Resuming() override;
    bool ElementsAlive() const override;
};

}  // namespace StudioWorbel::Tools
