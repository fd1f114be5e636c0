// A screen-overlay canvas of 800 x 600 with an event system, for UI tests.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gpu/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_fixture.h"

class UITest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::SetSize(800, 600);
        canvasObject = Engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }

    // A child UI object with a rectangle of `size` whose pivot sits at `position` from the parent's centre.
    Engine::RectTransform* Add(const char* name, Engine::GameObject* parent, Engine::Vec2 size,
                               Engine::Vec2 position = {0, 0}) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = position;
        return rt;
    }

    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
};
