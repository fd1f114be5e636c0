// A fresh headless runtime per test, with the log captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"

class EngineTest : public testing::Test {
protected:
    void SetUp() override { runtime = std::make_unique<Engine::Runtime>(); }
    void TearDown() override {
        runtime.reset();
        Engine::SceneManager::ClearRegisteredScenes();
        Engine::Resources::ClearRegisteredTexts();
    }
    void Frame(float dt = 0.02f) { runtime->Step(dt); }
    void Frames(int n, float dt = 0.02f) { runtime->StepFrames(n, dt); }
    // `key` pressed in one frame and let go in the next, as a finger or a back key does.
    void PressKey(const std::string& key, float dt = 0.02f) {
        Engine::InputInjector::KeyDown(key);
        Frame(dt);
        Engine::InputInjector::KeyUp(key);
        Frame(dt);
    }
    // Steps frames of `dt` until `done` holds, at most `seconds` of game time; false on timeout.
    template <class F>
    bool StepUntil(F done, float seconds, float dt) {
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
            if (done()) return true;
            Frame(dt);
        }
        return done();
    }

    Engine::LogCapture log;
    std::unique_ptr<Engine::Runtime> runtime;
};
