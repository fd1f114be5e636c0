// AudioSource and AudioListener: sounds placed in the scene, heard from the listener.
//
// A source plays its `clip` at `volume` and `pitch` (a speed factor: pitch 2 plays an octave higher in half
// the time), once or looping. `spatialBlend` fades from 2D (0: heard as is) to 3D (1: attenuated by the
// distance to the listener between `minDistance` and `maxDistance`, inverse roll-off, and panned by the
// listener's right axis). The listener is the enabled AudioListener on an active object, or else the object
// tagged "MainCamera"; with neither, 3D sources are heard as 2D.
//
// The play position advances with the frame clock's unscaled delta, whether or not an audio device is open,
// so a one-shot stops playing after clip length / pitch seconds of frames in headless runs too; the time
// scale does not slow sounds (pausing the game does not freeze its music). Disabling the
// source or deactivating or destroying its object stops it. `PlayOneShot` layers a fire-and-forget sound on
// the source (its volume, pitch and position) without touching the main clip.
//
// Each source belongs to a `group`, "Sounds" (the default) or "Music"; a player's switch mutes a whole
// group at once (AudioSource::SetGroupMuted), whatever plays in it and whenever it starts. The switch is
// process-wide and is what a settings screen sets; a muted source keeps its play position.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace Engine {

enum class AudioGroup { Sounds = 0, Music = 1 };

class AudioSource : public Component {
    ENGINE_OBJECT(AudioSource, Component)
public:
    static void SetGroupMuted(AudioGroup group, bool muted);
    static bool IsGroupMuted(AudioGroup group);

    Ref<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // speed factor; 0 holds the position, negative is treated as 0
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 2D .. 1 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioGroup group = AudioGroup::Sounds;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("mute", mute);
        v("spatialBlend", spatialBlend);
        v("minDistance", minDistance);
        v("maxDistance", maxDistance);
        v("group", group);
    }

    AudioSource() { SetWantsUpdates(false); }

    // Starts the clip from the beginning (restarts it when playing). Nothing without a clip or while the
    // source is not active and enabled.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    // ---- for the audio system ----
    struct OneShot {
        Ref<AudioClip> clip;
        float volume = 1.0f;
        double position = 0.0;  // in sample frames of the clip
        uint32_t id = 0;        // unique on this source, for the mixer
    };
    // Advances play positions by `seconds`; ends finished sounds.
    void Advance(float seconds);
    double position() const { return position_; }
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    // Bumped when the play position jumps (Play, SetTime), so the mixer takes the new position.
    uint32_t playSerial() const { return playSerial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0.0;  // sample frames into the clip
    std::vector<OneShot> oneShots_;
    uint32_t playSerial_ = 0;
    uint32_t nextOneShotId_ = 1;
};

// Marks the object that hears the 3D sounds (usually the main camera).
class AudioListener : public Component {
    ENGINE_OBJECT(AudioListener, Component)
public:
    AudioListener() { SetWantsUpdates(false); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
