// The menu's screens as a player reaches them: a scene loaded and settled at the menu's 30 frames a
// second, buttons found by their path under a root, the dialog window a dialog box asset shows.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/dialog_box/dialog_box.h"

class MenuScreenTest : public EngineTest {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;
    void Load(const char* scene) {
        Engine::SceneManager::LoadScene(scene);
        Frames(60, kFrame);
        ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), scene);
    }
    void Settle() { Frames(40, kFrame); }
    static Engine::Button* ButtonAt(Engine::GameObject* root, const std::string& path) {
        Engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr;
    }
    static Engine::GameObject* Window(const char* asset) {
        auto* pool = StudioWorbel::Tools::PooledDialogBox::Instance();
        auto* box =
            Engine::Resources::Load<StudioWorbel::Tools::DialogBox>(std::string("DialogBox/") + asset);
        StudioWorbel::Tools::DialogBoxTemplate* w = pool && box ? pool->Window(box) : nullptr;
        return w ? w->gameObject() : nullptr;
    }
    static bool Shown(Engine::GameObject* go) { return go && go->activeInHierarchy(); }
};
