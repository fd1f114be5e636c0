// A final-view scene for reaction tests: the touch scene (camera at (0, 0, -10) looking +Z, a 3D touch
// manager), a reaction manager with photo controls and a viewer, and helpers for targets and balls.
#pragma once

#include <string>
#include <vector>

#include "../../toolkit/misc/animator_fixture.h"
#include "../shared_copy/touch/touch_fixture.h"
#include "game/flow/game_mode.h"
#include "game/reactions/i_reactions.h"
#include "game/reactions/reactions.h"

namespace ReactionTesting {

using StudioWorbel::WorbelColors::GameMode;
using StudioWorbel::WorbelColors::Reactions;
using Action = Reactions::Actions;

// An IReactions that counts its hits.
class HitCounter : public Engine::Component, public StudioWorbel::WorbelColors::IReactions {
    ENGINE_OBJECT(HitCounter, Engine::Component)
public:
    int hits = 0;
    void Hit() override { ++hits; }
};

class ReactionsTest : public TouchTesting::TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        Start();
    }

    // The manager with its two panels; registered (and disabled outside EndStatic) after one frame.
    Reactions* MakeReactions() {
        auto* go = Engine::GameObject::Create("Reactions");
        reactions = go->AddComponent<Reactions>();
        photoControls = Engine::GameObject::Create("PhotoControls");
        viewer = Engine::GameObject::Create("Viewer");
        reactions->camera = photoControls;
        reactions->viewer = viewer;
        Frame();
        return reactions;
    }

    void EnterFinalView() {
        GameMode::Instance()->ChangeState(GameMode::States::EndStatic);
        Frame();
    }

    // Every live object carrying `T`, in creation order.
    template <class T>
    static std::vector<T*> All() {
        std::vector<T*> out;
        for (Engine::GameObject* go : Engine::Runtime::Current().AllObjects())
            if (T* t = go->GetComponent<T>()) out.push_back(t);
        return out;
    }

    Reactions* reactions = nullptr;
    Engine::GameObject* photoControls = nullptr;
    Engine::GameObject* viewer = nullptr;
};

}  // namespace ReactionTesting
