#include "game/shared_copy/sound/play_audio.h"

#include "engine/math/random.h"
#include "game/shared_copy/sound/global_sound_emmiter.h"

namespace StudioWorbel::WorbelColors {

Engine::AudioSource* PlayAudio::Play(Engine::Vec3 pos, Engine::GameObject* obj) const {
    const float pitch = useRandomPitch ? Engine::Random::Range(slider.min, slider.max) : 1.0f;
    Engine::GameObject* parent = attachToObject ? obj : nullptr;
    // Callers pass the object's own world position; under the object that position would be applied twice.
    const Engine::Vec3 at = Engine::IsAlive(parent) ? Engine::Vec3{} : pos;
    return GlobalSoundEmmiter::PlaySound(play, with, at, pitch, {}, loop, {}, parent);
}

}  // namespace StudioWorbel::WorbelColors
