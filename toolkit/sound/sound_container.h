// SoundContainer: a sound of the toolkit's GlobalSoundEmmiter as an emitter container.
//
// Hold() starts the source and takes the clip's length as its lifetime, counted down in game time unless
// the sound loops; releasing stops the source. Unlike a player, a paused container stays on the update
// list even when aborted, until it is resumed. Its release callbacks receive its id (the source's object
// name, its pool key) and its source. A source destroyed with its scene ends it quietly.
#pragma once

#include "engine/audio/audio_source.h"
#include "toolkit/players/emitter_container.h"

namespace StudioWorbel::Tools {

class SoundContainer : public EmitterContainer<Engine::Ref<Engine::AudioSource>> {
public:
    bool loop = false;

    void Hold() override;
    float Lifetime() const override { return loop ? -1.0f : lifetime; }
    void Updating() override;
    bool ReleaseCondition() override { return lifetime <= 0.0f; }
    void Releasing() override;
    void Pausing() override;
    void Resuming() override;
    bool ElementsAlive() const override { return static_cast<bool>(elements); }
};

}  // namespace StudioWorbel::Tools
