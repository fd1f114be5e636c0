// AudioPlayer: one sound of the pooled audio manager, as a player of the framework.
//
// Hold() starts the source and gives the player the clip's length as its lifetime; each update takes the
// frame's game-time delta off it (the pitch is not counted; a zero time scale holds the sound's source),
// and the sound is released when it runs out, or at the next update once aborted. A looping sound reports
// a Lifetime() of -1 and ends only when aborted. Pausing pauses the source, resuming resumes it; releasing
// stops it. A source destroyed with its scene ends the player quietly at its next update.
#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "toolkit/players/player.h"

namespace StudioWorbel::Tools {

class AudioPlayer : public PlayerOf<Engine::Ref<Engine::AudioSource>> {
public:
    std::string audioId;  // the pool key: the source's object name, its template's name
    bool loop = false;

    void Hold() override;
    float Lifetime() const override { return loop ? -1.0f : lifetime; }
    void SetLifetime(float) override {}
    void Updating() override;
    bool ReleaseCondition() override { return lifetime <= 0.0f; }
    void Releasing() override;
    void Pausing() override;
    void Resuming() override;
    bool ElementsAlive() const override { return static_cast<bool>(elements); }
};

}  // namespace StudioWorbel::Tools
