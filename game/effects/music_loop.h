// MusicLoop: a scene's music, a loop that steps back while the child colours and a fanfare when the world
// is done.
//
//     { "type": "AudioSource", "clip": "@sounds/forest_music.ogg", "loop": true, "playOnAwake": false },
//     { "type": "MusicLoop", "volume": 0.45, "paintVolume": 0.2,
//       "fanfare": { "play": { "item": "@resources/sounds/ForestSounds", "trigger": "fanfare", ... } } }
//
// The loop plays on the AudioSource of its own object from the first frame, so it ends with the scene. Its
// volume follows the game state: `paintVolume` while a part may be coloured (Paint) or the fanfare sounds
// (End), `volume` otherwise, eased over `fadeTime` seconds of unscaled time so pausing does not freeze a
// fade. When the game enters End (the last object of the world finished) `fanfare` plays once, as any
// other sound does, through the sound emitter.
//
// The stored setting MUSIC_KEY ("music", an int; missing means on) turns the music off when 0: the loop
// keeps its place, muted, and sounds again where it is once the setting is back on. It is read every
// frame, so a switch in the parents' corner takes effect at once.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "game/flow/game_mode.h"
#include "game/shared_copy/sound/play_audio.h"

namespace StudioWorbel::WorbelColors {

class MusicLoop : public Engine::Component {
    ENGINE_OBJECT(MusicLoop, Engine::Component)
public:
    static inline const std::string MUSIC_KEY = "music";

    float volume = 0.45f;
    float paintVolume = 0.2f;
    float fadeTime = 1.0f;
    PlayAudio fanfare;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("volume", volume);
        v("paintVolume", paintVolume);
        v("fadeTime", fadeTime);
        v("fanfare", fanfare);
    }

    // Whether the stored setting lets music play.
    static bool MusicOn();
    // The volume the loop moves toward in `state`.
    float TargetVolume(GameMode::States state) const;

protected:
    void OnStart() override;
    void Update() override;

private:
    Engine::AudioSource* source_ = nullptr;
    GameMode::States lastState_ = GameMode::States::MainMenu;
};

}  // namespace StudioWorbel::WorbelColors
