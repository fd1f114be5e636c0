/*
 * Adjusts the particle system on the same object, once per enabling for the tint and once at
 * creation for the delayed start. The tint is read from the painter at that moment, so a colour
 * selected later shows only after the next enabling. Without a particle system both components do
 * nothing.
 */
#include "game/painting/particle_color.h"

#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "engine/particles/particle_system.h"
#include "game/painting/painter.h"
#include "game/shared_copy/coroutine_holder.h"
#include "game/shared_copy/game_actions.h"

namespace StudioWorbel::WorbelColors {

void ParticleColor::OnEnable() {
    auto* system = GetComponent<Engine::ParticleSystem>();
    // An effect must not bring a painter into a scene that has none.
    Painter* painter = Painter::Existing();
    if (!system || !painter) return;
    switch (typeColor) {
        case ColorType::SelectedColor:
            system->startColor = painter->GetColor(painter->selectedColor());
            break;
        case ColorType::MixColor:
            if (painter->lastMix()) system->startColor = painter->GetColor(*painter->lastMix());
            break;
    }
}

void ParticleStartTimer::OnCreate() {
    auto* system = GetComponent<Engine::ParticleSystem>();
    if (!system) return;
    system->Stop();
    system->Clear();
    delay_ = randomStart ? Engine::Random::Range(startTime.min, startTime.max) : fixedTimeStart;
    // The timer can outlive the particle system, so the callback captures a Ref and asks it again
    // when it fires instead of keeping the raw pointer.
    Engine::Ref<Engine::ParticleSystem> target(system);
    CoroutineHolder::HoldCoroutine(GameActions::Timer(delay_, [target] {
        if (Engine::ParticleSystem* s = target.Get()) s->Play();
    }));
}

ENGINE_REGISTER(ParticleColor) {}
ENGINE_REGISTER(ParticleStartTimer) {}

}  // namespace StudioWorbel::WorbelColors
