// SourcePlayer<Base>: the hooks of a player whose element is one audio source, shared by the pooled audio
// manager's AudioPlayer and the toolkit emitter's SoundContainer.
//
// Hold() starts the source and takes the clip's length as the lifetime, counted down in game time unless
// the sound loops (the pitch is not counted, and a zero time scale holds the source); the sound is over
// when the lifetime runs out. Pausing pauses the source, resuming resumes it, releasing stops it. A
// looping sound reports a Lifetime() of -1 and ends only when aborted; a source destroyed with its scene
// ends the player quietly.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"

namespace StudioWorbel::Tools {

template <class Base>
class SourcePlayer : public Base {
public:
    bool loop = false;

    void Hold() override {
        Engine::AudioSource* source = this->elements.Get();
        this->lifetime = source && source->clip ? source->clip->length() : 0.0f;
        if (source) source->Play();
        Base::Hold();
    }
    float Lifetime() const override { return loop ? -1.0f : this->lifetime; }
    void SetLifetime(float) override {}
    void Updating() override {
        if (!loop) this->lifetime -= Engine::Time::deltaTime();
    }
    bool ReleaseCondition() override { return this->lifetime <= 0.0f; }
    void Releasing() override {
        if (Engine::AudioSource* source = this->elements.Get()) source->Stop();
    }
    void Pausing() override {
        if (Engine::AudioSource* source = this->elements.Get()) source->Pause();
    }
    void Resuming() override {
        if (Engine::AudioSource* source = this->elements.Get()) source->UnPause();
    }
    bool ElementsAlive() const override { return static_cast<bool>(this->elements); }
};

}  // namespace StudioWorbel::Tools
