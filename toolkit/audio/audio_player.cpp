/*
 * Drives an audio source from the player's callbacks, each of which leaves a vanished source
 * alone. Hold() takes the lifetime from the clip's length, or 0 without one, and Updating() counts
 * it down unless the sound loops.
 */
#include "toolkit/audio/audio_player.h"

#include "engine/core/time.h"

namespace StudioWorbel::Tools {

void AudioPlayer::Hold() {
    Engine::AudioSource* source = elements.Get();
    lifetime = source && source->clip ? source->clip->length() : 0.0f;
    if (source) source->Play();
    Player::Hold();
}

void AudioPlayer::Updating() {
    if (!loop) lifetime -= Engine::Time::deltaTime();
}

void AudioPlayer::Releasing() {
    if (Engine::AudioSource* source = elements.Get()) source->Stop();
}

void AudioPlayer::Pausing() {
    if (Engine::AudioSource* source = elements.Get()) source->Pause();
}

void AudioPlayer::Resuming() {
    if (Engine::AudioSource* source = elements.Get()) source->UnPause();
}

}  // namespace StudioWorbel::Tools
