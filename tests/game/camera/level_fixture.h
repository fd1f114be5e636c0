// A level for flow, camera and sequence tests: an 800 x 600 screen, a GameMode, and helpers that build the
// main camera (with the free camera), poses, a coordinator and journaling participants in code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/render/camera.h"
#include "game/camera/camera_manned.h"
#include "game/camera/cinematic_camera.h"
#include "game/flow/coordinator.h"
#include "game/flow/game_mode.h"
#include "game/flow/game_state.h"
#include "game/shared_copy/touch/touch_event_manager.h"
#include "support/engine_fixture.h"

namespace LevelTesting {

using StudioWorbel::WorbelColors::CameraManned;
using StudioWorbel::WorbelColors::CinematicCamera;
using StudioWorbel::WorbelColors::Coordinator;
using StudioWorbel::WorbelColors::GameMode;
using States = GameMode::States;

// A participant that journals "<name>:on" / "<name>:off" (and runs an optional hook when enabled).
class StateProbe : public StudioWorbel::WorbelColors::GameState {
    ENGINE_OBJECT(StateProbe, StudioWorbel::WorbelColors::GameState)
public:
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onEnable;
    void OnStateEnable(GameMode::States previousState) override;
    void OnStateDisable(GameMode::States nextState) override;
};

// Journals "<name>:enabled" whenever its component is enabled.
class EnableProbe : public Engine::Component {
    ENGINE_OBJECT(EnableProbe, Engine::Component)
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void OnEnable() override {
        if (journal) journal->push_back(gameObject()->name() + ":enabled");
    }
};

// A touchable that keeps the types of the release records it gets.
class ReleaseProbe : public Engine::Component, public StudioWorbel::WorbelColors::ITouchableAndRelease {
    ENGINE_OBJECT(ReleaseProbe, Engine::Component)
public:
    using PointerData = StudioWorbel::WorbelColors::PointerData;
    std::vector<PointerData::TypeEvent> releases;
    int presses = 0;
    int IdInterraction() const override { return 0; }
    bool Enabled() const override { return true; }
    void Enabled(bool) override {}
    void OnPress(const PointerData&) override { ++presses; }
    void OnRelease(const PointerData& pe) override;
};

class LevelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(800, 600);
    }

    static GameMode& Mode() { return *GameMode::Instance(); }
    static States State() { return GameMode::Instance()->currentState(); }
    // Runs frames until the state is `state` (at most `limit` frames); the number of frames run.
    int RunUntil(States state, int limit = 100, float dt = 0.25f) {
        int n = 0;
        while (State() != state && n < limit) {
            Frame(dt);
            ++n;
        }
        return n;
    }

    // The main camera with the free camera, at `position` looking along +Z.
    CameraManned* MakeCamera(Engine::Vec3 position = {0, 0, -5}) {
        Engine::GameObject* go = Engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        go->AddComponent<Engine::Camera>();
        return go->AddComponent<CameraManned>();
    }

    // A pose; its settings are in place before it is created (activated), as in a loaded scene.
    CinematicCamera* MakePose(const std::string& name, int id, Engine::Vec3 position, float transition = 1.0f,
                              bool waypoint = false) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetPosition(position);
        auto* pose = go->AddComponent<CinematicCamera>();
        pose->idOrder = id;
        pose->transition = transition;
        pose->isWaypoint = waypoint;
        pose->curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        go->SetActive(true);
        return pose;
    }

    Coordinator* MakeCoordinator(Engine::Transform* targetEnd = nullptr) {
        Engine::GameObject* go = Engine::GameObject::Create("Coordinator");
        go->SetActive(false);
        auto* coordinator = go->AddComponent<Coordinator>();
        coordinator->targetEnd = targetEnd;
        go->SetActive(true);
        return coordinator;
    }

    // The scene's touch manager (3D pass), running from now on.
    StudioWorbel::WorbelColors::TouchEventManager* MakeTouchManager() {
        Engine::GameObject* go = Engine::GameObject::Create("Touch");
        go->SetActive(false);
        auto* manager = go->AddComponent<StudioWorbel::WorbelColors::TouchEventManager>();
        manager->range = StudioWorbel::WorbelColors::TouchEventManager::TouchRange::D3;
        go->SetActive(true);
        return manager;
    }

    StateProbe* MakeProbe(const std::string& name, std::vector<States> states) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        auto* probe = go->AddComponent<StateProbe>();
        probe->SetStates(states);
        probe->journal = &journal;
        return probe;
    }

    std::vector<std::string> journal;
};

}  // namespace LevelTesting
