/*
 * Runs one effect by driving its particle systems as a group. Hold starts them and sets the
 * countdown that Updating lowers and ReleaseCondition tests. Position following in Updating relies
 * on the offset Hold stored, so Hold has to come first.
 */
#include "toolkit/fx/fx_player.h"

#include <algorithm>

#include "engine/core/time.h"

namespace StudioWorbel::Tools {

void FxPlayer::Hold() {
    loop = false;
    lifetime = 0.0f;
    // Kept apart because the loop overwrites offsetPosition, while each later system must still be
    // placed at the original spawn point.
    const Engine::Vec3 spawn = offsetPosition;
    Engine::GameObject* followed = toFollow.Get();
    for (const Engine::Ref<Engine::ParticleSystem>& ref : elements) {
        Engine::ParticleSystem* system = ref.Get();
        if (!system) continue;
        system->transform()->SetPosition(spawn);
        if (followed) {
            // Spawning at x = 5 with the followed object at x = 3 stores an offset of 2; once the
            // object moves to x = 4, Updating puts the system at x = 6.
            if (Follows(mode, FollowMode::Position))
                offsetPosition = spawn - followed->transform()->position();
            if (Follows(mode, FollowMode::Rotation))
                system->transform()->SetRotation(followed->transform()->rotation());
        }
        loop = loop || system->loop;
        lifetime = std::max(lifetime, system->duration);
        // Pooled systems can still hold particles from their previous use, so they are emptied
        // before replaying.
        system->Clear(true);
        system->Play(true);
    }
    Player::Hold();
}

void FxPlayer::Updating() {
    if (Engine::GameObject* followed = toFollow.Get()) {
        for (const Engine::Ref<Engine::ParticleSystem>& ref : elements) {
            Engine::ParticleSystem* system = ref.Get();
            if (Follows(mode, FollowMode::Position))
                system->transform()->SetPosition(followed->transform()->position() + offsetPosition);
            if (Follows(mode, FollowMode::Rotation))
                system->transform()->SetRotation(followed->transform()->rotation());
        }
    }
    // The countdown stands still for a looping effect, so elapsed time doesn't trigger
    // ReleaseCondition.
    if (!loop) lifetime -= Engine::Time::deltaTime();
}

void FxPlayer::Releasing() {
    for (const Engine::Ref<Engine::ParticleSystem>& ref : elements) {
        if (pause) ref->Clear(true);
        ref->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
    }
}

void FxPlayer::Pausing() {
    for (const Engine::Ref<Engine::ParticleSystem>& ref : elements)
        if (Engine::ParticleSystem* system = ref.Get()) system->Pause(true);
}

void FxPlayer::Resuming() {
    // Unlike Hold, this plays without clearing, so the paused particles carry on.
    for (const Engine::Ref<Engine::ParticleSystem>& ref : elements)
        if (Engine::ParticleSystem* system = ref.Get()) system->Play(true);
}

bool AllSystemsAlive(const ParticleSystems& systems) {
    return std::all_of(systems.begin(), systems.end(),
                       [](const auto& ref) { return static_cast<bool>(ref); });
}

bool FxPlayer::ElementsAlive() const {
    return AllSystemsAlive(elements);
}

}  // namespace StudioWorbel::Tools
