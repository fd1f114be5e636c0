// Shared set-up of the sound services' tests: the asset folder isolated, an "AudioPool" default template
// and two empty scenes registered, scene "A" loaded; silent clips of a given length.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "support/engine_fixture.h"
#include "support/isolated_assets.h"

class SoundTest : public EngineTest {
protected:
    IsolatedAssets isolated;

    // A template named `name` with an audio source on its root.
    static std::string SourceTemplate(const std::string& name) {
        return R"({ "object": { "name": ")" + name +
               R"(", "components": [ { "type": "AudioSource", "playOnAwake": false } ] } })";
    }
    static Engine::AudioClip* Clip(const std::string& name, float seconds) {
        return Engine::AudioClip::Create(
            name, std::vector<float>(static_cast<size_t>(seconds * 1000.0f), 0.0f), 1, 1000);
    }
    // Registers the default template and the scenes; `folder` templates go below resources/AudioPools/.
    void StartWith(const std::vector<std::pair<std::string, std::string>>& folder) {
        Engine::Resources::RegisterText("resources/AudioPool", SourceTemplate("AudioPool"));
        for (const auto& [name, text] : folder)
            Engine::Resources::RegisterText("resources/AudioPools/" + name, text);
        Engine::SceneManager::RegisterSceneText("A", R"({ "objects": [] })");
        Engine::SceneManager::RegisterSceneText("B", R"({ "objects": [] })");
        Engine::SceneManager::LoadScene("A");
        Frame();
    }
};
