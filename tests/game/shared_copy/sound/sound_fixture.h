// A headless runtime with the default "AudioPool" template, a second source template "Soft", and clips
// built in memory.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "support/engine_fixture.h"

class SoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSourceTemplate("resources/AudioPool", "AudioPool");
        RegisterSourceTemplate("templates/Soft", "Soft");
    }

    static void RegisterSourceTemplate(const std::string& path, const std::string& name) {
        Engine::Resources::RegisterText(
            path, R"({ "object": { "name": ")" + name +
                      R"(", "components": [ { "type": "AudioSource", "playOnAwake": false,
                                                  "spatialBlend": 1 } ] } })");
    }

    // A silent mono clip of `seconds` at 1000 Hz.
    static Engine::AudioClip* Clip(const std::string& name, float seconds) {
        return Engine::AudioClip::Create(
            name, std::vector<float>(static_cast<size_t>(seconds * 1000.0f), 0.0f), 1, 1000);
    }

    // Sources of the whole runtime that are playing now.
    static int PlayingSources() {
        int playing = 0;
        for (Engine::GameObject* go : Engine::Runtime::Current().AllObjects())
            for (Engine::AudioSource* s : go->GetComponents<Engine::AudioSource>())
                if (s->isPlaying()) ++playing;
        return playing;
    }
};
