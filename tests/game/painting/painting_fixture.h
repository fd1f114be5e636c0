// A level scene for colouring tests: an 800 x 600 screen, a main camera at (0, 0, -10) looking along +Z,
// and a painter whose palette has the base colour "White". Parts are 4 x 4 quads facing the camera, with
// a box collider beside the renderer (swapped for a mesh collider by Init).
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "game/painting/painter.h"
#include "game/painting/part_touch.h"
#include "game/shared_copy/touch/pointer_data.h"
#include "support/engine_fixture.h"

namespace PaintingTesting {

using namespace StudioWorbel::WorbelColors;

inline const Engine::Rgba kWhite{1, 1, 1, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kPurple{0.5f, 0, 0.5f, 1},
    kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1}, kOrange{1, 0.5f, 0, 1}, kPink{1, 0.7f, 0.8f, 1};

class PaintingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(800, 600);
        Engine::GameObject* cam = Engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Engine::Camera>();
    }

    // A painter with the test palette, created inactive so that its tables see the records.
    Painter* MakePainter() {
        Engine::GameObject* go = Engine::GameObject::Create("Painter");
        go->SetActive(false);
        painter = go->AddComponent<Painter>();
        painter->bColor = "White";
        painter->enumeration = {{kWhite, "White"},   {kRed, "Red"},     {kBlue, "Blue"},
                                {kPurple, "Purple"}, {kGreen, "Green"}, {kYellow, "Yellow"},
                                {kOrange, "Orange"}, {kPink, "Pink"}};
        painter->result = {{"Purple", "Red", "Blue"}, {"Orange", "Red", "Yellow"}, {"Pink", "White", "Red"}};
        painter->variations = {{"Red", {"Pink", "Orange"}}, {"Blue", {}}};
        go->SetActive(true);
        return painter;
    }

    // A 4 x 4 quad facing the camera at `position`, with a box collider beside its renderer.
    Engine::GameObject* MakeQuad(const std::string& name, Engine::Vec3 position,
                                 Engine::GameObject* parent = nullptr) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale({4, 4, 1});
        go->AddComponent<Engine::MeshFilter>()->sharedMesh = Engine::Primitives::Quad();
        go->AddComponent<Engine::MeshRenderer>();
        go->AddComponent<Engine::BoxCollider>()->size = {1, 1, 0.1f};
        return go;
    }

    // A part on a quad at `position`, set up and touchable.
    PartTouch* MakePart(const std::string& name, Engine::Vec3 position = {0, 0, 0}) {
        PartTouch* part = MakeQuad(name, position)->AddComponent<PartTouch>();
        part->Init(false);
        part->Enabled(true);
        return part;
    }

    Engine::Ray RayAt(Engine::Vec2 screen) const { return camera->ScreenPointToRay({screen.x, screen.y, 0}); }
    PointerData Pointer(PointerData::TypeEvent type, Engine::Vec2 screen) const {
        PointerData pe(type, screen, 0);
        pe.ray = RayAt(screen);
        return pe;
    }
    // A tap by direct calls: the press at `at`, the release somewhere else.
    template <class Part>
    void Tap(Part* part, Engine::Vec2 at) {
        part->OnPress(Pointer(PointerData::TypeEvent::Press, at));
        part->OnRelease(Pointer(PointerData::TypeEvent::Release, {10, 10}));
    }

    // The texture coordinate where the ray through `screen` meets the quad at the origin.
    Engine::Vec2 QuadUv(Engine::Vec2 screen) const {
        const Engine::Ray r = RayAt(screen);
        const float k = -r.origin.z / r.direction.z;
        const Engine::Vec3 p = r.origin + r.direction * k;
        return {p.x / 4.0f + 0.5f, p.y / 4.0f + 0.5f};
    }

    static Engine::MaterialPropertyBlock Block(const Engine::Renderer* r) {
        Engine::MaterialPropertyBlock b;
        r->GetPropertyBlock(b, 0);
        return b;
    }
    static Engine::MaterialPropertyBlock Block(const FillablePart* part, size_t i = 0) {
        return Block(part->rs().at(i).Get());
    }

    Engine::Camera* camera = nullptr;
    Painter* painter = nullptr;
};

}  // namespace PaintingTesting
