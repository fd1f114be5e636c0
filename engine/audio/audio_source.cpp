/*
 * Keeps the playback state of each source: a main sound, its overlapping one-shots and their
 * positions in clip frames. Enabling a source registers it with AudioSystem and disabling it stops
 * and unregisters it. In between, the control methods change the state and Advance moves it on
 * with time, ending sounds that have run out. The group mute flags are shared by all sources.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace Engine {

// Data files name the group ("Music") or give its number.
template <>
struct EnumNames<AudioGroup> {
    static constexpr std::array<const char*, 2> names{"Sounds", "Music"};
};

namespace {
std::atomic<bool> groupMuted[2];
}  // namespace

void AudioSource::SetGroupMuted(AudioGroup group, bool muted) {
    // The mask keeps the index inside the two flags.
    groupMuted[static_cast<int>(group) & 1].store(muted);
}

bool AudioSource::IsGroupMuted(AudioGroup group) {
    return groupMuted[static_cast<int>(group) & 1].load();
}

ENGINE_REGISTER(AudioSource) {
    type.Method("Play", &AudioSource::Play);
    type.Method("Stop", &AudioSource::Stop);
    type.Method("Pause", &AudioSource::Pause);
    type.Method("UnPause", &AudioSource::UnPause);
}

ENGINE_REGISTER(AudioListener) {}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source: " + ToString());
        return;
    }
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    position_ = 0.0;
    // Marks a jump of the main position, as SetTime does, so a restart can be told from steady
    // progress.
    ++playSerial_;
    if (AudioSystem* system = AudioSystem::Current()) system->NotePlay();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // With nothing playing the call has no effect, so no stale pause is left behind.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

float AudioSource::time() const {
    AudioClip* c = clip.Get();
    return c && c->frequency() > 0 ? static_cast<float>(position_ / c->frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    AudioClip* c = clip.Get();
    if (!c || c->samples() == 0) return;
    // Stops at the last frame, never the end: in a 1000-frame clip a time too large lands on 999.
    position_ =
        std::clamp(static_cast<double>(seconds) * c->frequency(), 0.0, static_cast<double>(c->samples() - 1));
    ++playSerial_;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    oneShots_.push_back({oneShot, volumeScale, 0.0, nextOneShotId_++});
    // Also resumes the main sound and earlier one-shots, since one flag pauses them all.
    paused_ = false;
    if (AudioSystem* system = AudioSystem::Current()) system->NotePlay();
}

void AudioSource::Advance(float seconds) {
    if (paused_ || seconds <= 0.0f) return;
    // A negative pitch counts as 0 and holds the position.
    const double rate = std::max(0.0f, pitch);
    if (playing_) {
        AudioClip* c = clip.Get();
        if (!c || c->samples() == 0) {
            playing_ = false;
            position_ = 0.0;
        } else {
            position_ += seconds * rate * c->frequency();
            const double end = c->samples();
            if (position_ >= end) {
                if (loop)
                    position_ = std::fmod(position_, end);
                else {
                    playing_ = false;
                    position_ = 0.0;
                }
            }
        }
    }
    for (OneShot& o : oneShots_) {
        AudioClip* c = o.clip.Get();
        if (c) o.position += seconds * rate * c->frequency();
    }
    // One-shots never loop; they go when they reach their end or their clip no longer exists.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& o) {
                                       AudioClip* c = o.clip.Get();
                                       return !c || o.position >= c->samples();
                                   }),
                    oneShots_.end());
}

void AudioSource::OnEnable() {
    AudioSystem::Register(this);
    // Runs at each enable, so a source switched off and on again starts over from 0.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Unregister(this);
}

void AudioListener::OnEnable() {
    AudioSystem::Register(this);
}
void AudioListener::OnDisable() {
    AudioSystem::Unregister(this);
}

}  // namespace Engine
