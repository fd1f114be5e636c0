// GL tests: a fresh runtime per test on the process's one headless display, and small scene helpers.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gpu/display.h"
#include "engine/gpu/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/engine_fixture.h"

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Engine::Display::Open(kSize, kSize, true));
        Engine::Screen::SetSize(kSize, kSize);
    }

    // An orthographic camera at z = -5 looking +Z that sees exactly [-1, 1] x [-1, 1].
    Engine::Camera* MakeCamera(const std::string& tag = "MainCamera") {
        auto* go = Engine::GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform()->SetPosition({0, 0, -5});
        auto* cam = go->AddComponent<Engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 1.0f;
        cam->clearColor = Engine::Rgba::Black;
        return cam;
    }

    // A 2 x 2 quad filling that view, facing the camera, uv (0,0) bottom-left.
    Engine::MeshRenderer* MakeQuad(const std::string& shader, float z = 0.0f) {
        auto* go = Engine::GameObject::Create("Quad");
        go->transform()->SetPosition({0, 0, z});
        go->transform()->SetLocalScale({2, 2, 1});
        go->AddComponent<Engine::MeshFilter>()->sharedMesh = Engine::Primitives::Quad();
        auto* r = go->AddComponent<Engine::MeshRenderer>();
        auto* m = Engine::Resources::CreateInMemory<Engine::Material>();
        m->shader = Engine::Shader::Find(shader);
        r->sharedMaterials = {m};
        return r;
    }

    // Renders `cam` into a fresh target and reads it back (bottom row first).
    Engine::Texture2D* RenderToTexture(Engine::Camera* cam) {
        auto* rt = Engine::Resources::CreateInMemory<Engine::RenderTexture>();
        rt->SetSize(kSize, kSize);
        cam->targetTexture = rt;
        cam->Render();
        Engine::RenderTexture::SetActive(rt);
        auto* tex = Engine::Resources::CreateInMemory<Engine::Texture2D>();
        tex->Reinitialize(kSize, kSize);
        tex->ReadPixels(Engine::Rect(0, 0, kSize, kSize), 0, 0);
        Engine::RenderTexture::SetActive(nullptr);
        cam->targetTexture = nullptr;
        return tex;
    }

    // The pixel whose centre is at texture coordinate (u, v) of the full-view quad.
    static Engine::Rgba PixelAtUV(const Engine::Texture2D& tex, float u, float v) {
        return tex.GetPixel(static_cast<int>(u * kSize), static_cast<int>(v * kSize));
    }

    static constexpr int kSize = 64;
};

inline void ExpectColorNear(Engine::Rgba actual, Engine::Rgba expected, float tolerance = 2.5f / 255.0f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}
