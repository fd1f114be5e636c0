// The game's copy of the back-key manager: its receivers share the toolkit stack, and its UnRegister takes
// off only the top copy of a receiver.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "game/shared_copy/ui/exit.h"
#include "support/engine_fixture.h"

using namespace Engine;
namespace Tools = StudioWorbel::Tools;
namespace Game = StudioWorbel::WorbelColors;

namespace {

class GameExitCopy : public EngineTest {};

TEST_F(GameExitCopy, UnRegisterPopsOnlyTheTopCopy) {
    auto* a = GameObject::Create("A")->AddComponent<Game::BackButtonRegister>();
    auto* b = GameObject::Create("B")->AddComponent<Game::BackButtonRegister>();
    Game::Exit::Instance()->Add(a);  // A, B, A
    using Stack = std::vector<Tools::IBackButtonRegister*>;
    Game::Exit::Instance()->UnRegister(b);
    EXPECT_EQ(Tools::Exit::Instance()->Receivers(), (Stack{a, b, a})) << "B is not on top";
    Game::Exit::Instance()->UnRegister(a);
    EXPECT_EQ(Tools::Exit::Instance()->Receivers(), (Stack{a, b})) << "the top copy goes";
    // A dead receiver above does not hide the top from the game's UnRegister.
    GameObject* gone = GameObject::Create("Gone");
    gone->AddComponent<Game::BackButtonRegister>();
    Object::DestroyImmediate(gone);
    Game::Exit::Instance()->UnRegister(b);
    EXPECT_EQ(Tools::Exit::Instance()->Receivers(), (Stack{a}));
}

}  // namespace
