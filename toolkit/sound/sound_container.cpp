/*
 * Carries a pooled source through its container's life, with lifetime as the seconds left of a
 * one-shot. Each step fetches the source again, since it may be destroyed while the container
 * remains.
 */
#include "toolkit/sound/sound_container.h"

#include "engine/core/time.h"

namespace StudioWorbel::Tools {

void SoundContainer::Hold() {
    Engine::AudioSource* source = elements.Get();
    // Without a source or clip the lifetime starts at 0.
    lifetime = source && source->clip ? source->clip->length() : 0.0f;
    if (source) source->Play();
    Player::Hold();
}

void SoundContainer::Updating() {
    // A looping sound's lifetime is never counted down.
    if (!loop) lifetime -= Engine::Time::deltaTime();
}

void SoundContainer::Releasing() {
    if (Engine::AudioSource* source = elements.Get()) source->Stop();
}

void SoundContainer::Pausing() {
    if (Engine::AudioSource* source = elements.Get()) source->Pause();
}

void SoundContainer::Resuming() {
    if (Engine::AudioSource* source = elements.Get()) source->UnPause();
}

}  // namespace StudioWorbel::Tools
