/*
 * Forwards sound requests from event lists to the global emitter, adding this object's position.
 */
#include "game/shared_copy/sound/remote_sound_emmiter.h"

#include "engine/core/reflect.h"
#include "game/shared_copy/sound/global_sound_emmiter.h"

namespace StudioWorbel::WorbelColors {

void RemoteSoundEmmiter::PlayAudioBank() {
    resource.Play(transform()->position(), gameObject());
}

void RemoteSoundEmmiter::PlayAudio3D(Engine::AudioClip* clip) {
    if (!Engine::IsAlive(clip)) return;
    if (preventRepeat && clip->GetHashCode() == _lastClipID) return;
    GlobalSoundEmmiter::PlaySound(clip, transform()->position());
    // Stored even if PlaySound returned nullptr. With `preventRepeat`, the calls A, A, B, A pass
    // on A, B, A.
    _lastClipID = clip->GetHashCode();
}

void RemoteSoundEmmiter::PlayAudio3D(Engine::Object* clip) {
    PlayAudio3D(dynamic_cast<Engine::AudioClip*>(clip));
}

ENGINE_REGISTER(RemoteSoundEmmiter) {
    type.Method("PlayAudioBank", &RemoteSoundEmmiter::PlayAudioBank);
    // PlayAudio3D is overloaded, so the cast selects the form that takes any object.
    type.Method("PlayAudio3D",
                static_cast<void (RemoteSoundEmmiter::*)(Engine::Object*)>(&RemoteSoundEmmiter::PlayAudio3D));
}

}  // namespace StudioWorbel::WorbelColors
