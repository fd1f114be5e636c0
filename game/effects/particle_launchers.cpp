/*
 * Starts effects in three ways: by cloning a template that removes itself after a set time, by
 * activating an existing object, or by playing particle systems while a key condition holds. The
 * first two wait for a call; the last polls the keyboard every frame.
 */
#include "game/effects/particle_launchers.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace StudioWorbel::WorbelColors {

Engine::GameObject* ParticleInstantiate::LaunchParticle(const Engine::GameObject* particle, float time) {
    if (!Engine::IsAlive(particle)) return nullptr;
    Engine::GameObject* clone = Engine::GameObject::Instantiate(particle, gameObject());
    // World position and rotation are set after parenting, so the parent's own rotation does not
    // tilt the clone or its offset.
    clone->transform()->SetPosition(transform()->position() + Engine::Vec3::Up * Yoffset);
    clone->transform()->SetRotation(Engine::Quat::Identity);
    Engine::Object::Destroy(clone, time);
    return clone;
}

void ParticleInstantiate::Boom() {
    LaunchParticle(finishingEffect.Get(), kBoomSeconds);
}

void ParticleActivate::FishActivate() {
    if (Engine::GameObject* go = fish.Get()) go->SetActive(true);
}

void BurstParticleOnKeyPressed::Update() {
    if (keyname.empty()) return;
    // With emitIfStillPressed, Play() is called again in every frame of the hold.
    if (!Engine::Input::GetKeyDown(keyname) && !(emitIfStillPressed && Engine::Input::GetKey(keyname)))
        return;
    for (const auto& ref : particles)
        if (Engine::ParticleSystem* system = ref.Get()) system->Play();
}

ENGINE_REGISTER(ParticleInstantiate) {
    type.Method("Boom", &ParticleInstantiate::Boom);
}
ENGINE_REGISTER(ParticleActivate) {
    type.Method("FishActivate", &ParticleActivate::FishActivate);
}
ENGINE_REGISTER(BurstParticleOnKeyPressed) {}

}  // namespace StudioWorbel::WorbelColors
