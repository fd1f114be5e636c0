// A fresh headless runtime per test, with the log captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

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

    Engine::LogCapture log;
    std::unique_ptr<Engine::Runtime> runtime;
};
