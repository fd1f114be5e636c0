// A curtain scene for tests: "Boot" holds a Transition whose panel's controller goes Idle -> Close (0.5 s
// clip) on "Close", Close -> Open (0.25 s clip) on "Open", and back to Idle when Open has played. Every
// step of every change is recorded with the game clock. Frames of 0.125 s keep the clock exact.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/shared_copy/transition/transition.h"
#include "support/engine_fixture.h"

namespace CurtainTest {

using State = StudioWorbel::WorbelColors::Transition::TransitionState;

constexpr float kDt = 0.125f;

inline std::string CurtainObject(float delay) {
    return R"({ "name": "Curtain", "components": [ { "type": "Transition", "delay": )" +
           std::to_string(delay) +
           R"(, "inTrigger": { "item": "#panel", "trigger": "Close", "type": 9 },
                "outTrigger": { "item": "#panel", "trigger": "Open", "type": 9 } } ],
              "children": [ { "name": "Panel", "id": "panel",
                              "components": [ { "type": "Animator", "controller": "@anims/Curtain" } ] } ] })";
}

// The curtain's controller; `closeBlend` is the duration of the Idle -> Close transition.
inline void RegisterCurtainAssets(float closeBlend = 0.0f) {
    Engine::Resources::RegisterText("anims/CurtainClose", R"({ "type": "AnimationClip", "length": 0.5 })");
    Engine::Resources::RegisterText("anims/CurtainOpen", R"({ "type": "AnimationClip", "length": 0.25 })");
    Engine::Resources::RegisterText("anims/Curtain",
                                    R"({ "type": "AnimatorController",
        "parameters": [ { "name": "Close", "type": "Trigger" }, { "name": "Open", "type": "Trigger" } ],
        "layers": [ { "name": "Base Layer", "defaultState": "Idle",
          "states": [ { "name": "Idle" }, { "name": "Close", "clip": "@anims/CurtainClose" },
                      { "name": "Open", "clip": "@anims/CurtainOpen" } ],
          "transitions": [
            { "from": "Idle", "to": "Close", "duration": )" +
                                        std::to_string(closeBlend) +
                                        R"(, "conditions": [ { "parameter": "Close", "mode": "If" } ] },
            { "from": "Close", "to": "Open", "conditions": [ { "parameter": "Open", "mode": "If" } ] },
            { "from": "Open", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] } ] })");
}

class CurtainFixture : public EngineTest {
protected:
    // Registers the assets and the scenes "Boot" (the curtain), "Forest" and "Farm", and loads "Boot".
    void LoadBoot(float delay = 1.5f, float closeBlend = 0.0f) {
        RegisterCurtainAssets(closeBlend);
        Engine::SceneManager::RegisterSceneText("Boot", R"({ "objects": [ )" + CurtainObject(delay) + " ] }");
        Engine::SceneManager::RegisterSceneText("Forest", R"({ "objects": [ { "name": "Tree" } ] })");
        Engine::SceneManager::RegisterSceneText("Farm", R"({ "objects": [ { "name": "Cow" } ] })");
        Engine::SceneManager::LoadScene("Boot");
        Frame(kDt);
        curtain = StudioWorbel::WorbelColors::Transition::Instance();
        curtain->transitionEvent.Add(
            &steps, [this](Engine::Object*, const StudioWorbel::WorbelColors::TransitionEvent& e) {
                steps.emplace_back(e.state, Engine::Time::time());
            });
    }
    // Frames until the curtain has finished its change (at most `limit` frames).
    void RunChange(int limit = 200) {
        for (int i = 0; i < limit && curtain->loading; ++i) Frame(kDt);
    }
    std::vector<State> States() const {
        std::vector<State> out;
        for (const auto& s : steps) out.push_back(s.first);
        return out;
    }
    float TimeOf(State state) const {
        for (const auto& s : steps)
            if (s.first == state) return s.second;
        return -1.0f;
    }

    StudioWorbel::WorbelColors::Transition* curtain = nullptr;
    std::vector<std::pair<State, float>> steps;
};

inline const std::vector<State> kFiveSteps{State::Closing, State::Closed, State::Loaded, State::Opening,
                                           State::Open};

}  // namespace CurtainTest
