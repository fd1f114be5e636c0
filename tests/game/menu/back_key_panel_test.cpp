// The back key in a level with the mixing panel open closes the panel and leaves the child in the world;
// the next back key, with the panel gone, goes home.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "game/flow/game_mode.h"
#include "game/painting/color_mix.h"
#include "game/shared_copy/transition/transition.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

constexpr float kDt = 1.0f / 30.0f;

GameObject* Find(const std::string& name) {
    for (GameObject* go : Runtime::Current().AllObjects())
        if (go->name() == name) return go;
    return nullptr;
}

// A panel counts as open only while its object is active in the hierarchy, so one that is merely
// switched off reads as closed.
bool PanelOpen() {
    for (GameObject* go : Runtime::Current().AllObjects())
        if (go->activeInHierarchy() && go->GetComponent<ColorMix>()) return true;
    return false;
}

class BackKeyInLevel : public EngineTest {};

TEST_F(BackKeyInLevel, ClosesTheMixingPanelFirstThenGoesHome) {
    SceneManager::LoadScene("Menu");
    Frames(10, kDt);
    Transition::Instance()->LoadSceneByName_Transition("Forest");
    // Waits for the first flight to end, at most 600 frames or 20 seconds; the assertion after the
    // loop turns a timeout into a failure.
    for (int i = 0; i < 600 && GameMode::Instance()->currentState() != GameMode::States::Paint; ++i)
        Frame(kDt);
    ASSERT_EQ(GameMode::Instance()->currentState(), GameMode::States::Paint);
    Frames(30, kDt);
    GameObject* mix = Find("MixButton");
    ASSERT_NE(mix, nullptr);
    mix->GetComponent<Button>()->onClick.Invoke();
    Frames(15, kDt);
    ASSERT_TRUE(PanelOpen());

    PressKey("escape", kDt);
    // Half a second for the panel to go away before its state is read.
    Frames(15, kDt);
    EXPECT_FALSE(PanelOpen()) << "the back key closes the panel";
    EXPECT_FALSE(Transition::Instance()->loading) << "and does not leave the world";
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Forest"));

    // Checked right after the key's own frame: loading must rise at once, and waiting longer could
    // let the change run on.
    PressKey("escape", kDt);
    EXPECT_TRUE(Transition::Instance()->loading) << "with the panel gone, the back key goes home";
}

}  // namespace
