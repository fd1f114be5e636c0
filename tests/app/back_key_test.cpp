// The back key on the menu, pressed the way an impatient parent does: at every step of the curtain. It
// never quits by itself; on the menu at rest it asks, and only the question's quit button leaves the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_preparation.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/ui/selectable.h"
#include "game/shared_copy/transition/transition.h"
#include "support/engine_fixture.h"
#include "toolkit/dialog_box/dialog_box.h"
#include "toolkit/popup/parental_check_manager.h"

namespace StudioWorbel::WorbelColors::App {
namespace {

constexpr float kDt = 1.0f / 30.0f;
using Step = Transition::TransitionState;

class BackKey : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Application::ResetQuitRequest();
        Engine::SceneManager::LoadScene("Menu");
        Frames(5, kDt);
        curtain = Transition::Instance();
        curtain->transitionEvent.Add(
            &steps, [this](Engine::Object*, const TransitionEvent& e) { steps.push_back(e.state); });
        Frames(60, kDt);  // past the grace of any earlier opening
    }
    void TearDown() override {
        Engine::ScenePreparation::SetSliceSeconds(Engine::ScenePreparation::kDefaultSliceSeconds);
        Engine::Application::ResetQuitRequest();
        EngineTest::TearDown();
    }
    static bool Quit() { return Engine::Application::IsQuitRequested(); }
    // The quit question, when it is shown.
    static Engine::GameObject* Question() {
        auto* box = Engine::Resources::Load<StudioWorbel::Tools::DialogBox>("DialogBox/QuitGame");
        auto* pool = StudioWorbel::Tools::PooledDialogBox::Instance();
        StudioWorbel::Tools::DialogBoxTemplate* w = box && pool ? pool->Window(box) : nullptr;
        return w && w->IsActive() ? w->gameObject() : nullptr;
    }

    Transition* curtain = nullptr;
    std::vector<Step> steps;
};

TEST_F(BackKey, NeverQuitsWhileTheCurtainRunsNorJustAfterItOpened) {
    ASSERT_FALSE(curtain->loading);
    // The level is prepared a step a frame, so that presses land while its loading is sliced.
    Engine::ScenePreparation::SetSliceSeconds(0);
    curtain->LoadSceneByName_Transition("Forest");  // Play tapped: the menu is still shown for a while
    int pressesWhilePreparing = 0;
    while (curtain->loading) {
        const bool closed = std::find(steps.begin(), steps.end(), Step::Closed) != steps.end();
        if (closed && !Engine::SceneManager::IsSceneLoaded("Forest")) ++pressesWhilePreparing;
        PressKey("escape", kDt);
        ASSERT_FALSE(Quit()) << "back during the change into the level, after " << steps.size() << " steps";
        ASSERT_EQ(Question(), nullptr) << "asked during the change into the level";
    }
    Engine::ScenePreparation::SetSliceSeconds(Engine::ScenePreparation::kDefaultSliceSeconds);
    EXPECT_GE(pressesWhilePreparing, 3) << "presses while the level was still being prepared";
    const std::vector<Step> all{Step::Closing, Step::Closed, Step::Loaded, Step::Opening, Step::Open};
    EXPECT_EQ(steps, all);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Forest");

    steps.clear();
    curtain->LoadSceneByName_Transition("Menu");  // home: the menu comes while the curtain is closed
    while (curtain->loading) {
        PressKey("escape", kDt);
        ASSERT_FALSE(Quit()) << "back during the change home, after " << steps.size() << " steps";
        ASSERT_EQ(Question(), nullptr) << "asked during the change home";
    }
    EXPECT_EQ(steps, all);
    ASSERT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Menu");
    Frames(15, kDt);  // half a second after the curtain opened
    PressKey("escape", kDt);
    EXPECT_FALSE(Quit()) << "a second press a moment after coming home stays on the menu";
    EXPECT_EQ(Question(), nullptr) << "a second press a moment after coming home asks nothing";

    Frames(45, kDt);
    PressKey("escape", kDt);
    EXPECT_FALSE(Quit());
    Engine::GameObject* question = Question();
    ASSERT_NE(question, nullptr) << "on the menu at rest, back asks before leaving";
    question->transform()
        ->Find("Window/Content/Row/Quit")
        ->gameObject()
        ->GetComponent<Engine::Button>()
        ->Press();
    EXPECT_FALSE(Quit()) << "the question's door asks a grown-up first";
    EXPECT_TRUE(StudioWorbel::Tools::ParentalCheckManager::Instance()->IsShown());
}

}  // namespace
}  // namespace StudioWorbel::WorbelColors::App
