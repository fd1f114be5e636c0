// The pop-up base and the back stack: however a pop-up closes, its back-key receiver leaves the stack, so
// the next back press reaches the element underneath.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/platform/application.h"
#include "engine/ui/selectable.h"
#include "support/engine_fixture.h"
#include "toolkit/popup/pop_up_base.h"
#include "toolkit/ui/back_button.h"
#include "toolkit/ui/back_button_receivers.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

// Checks that closing a pop-up by any of four routes takes its back-key receiver off the stack
// immediately, while the close delay is still running. The fixture builds one object that listens
// for the back key, then a pop-up with a panel and a quit button, activated once its fields are
// set. The test walks a table of closings; each round displays the pop-up, closes it, sends
// another back press and waits out the delay, then restores the object underneath for the next
// round.
class ClosablePopUp : public PopUp<ClosablePopUp> {
    ENGINE_OBJECT(ClosablePopUp, PopUp<ClosablePopUp>)
};
ENGINE_REGISTER(ClosablePopUp) {}

namespace {

class PopUpBaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::ResetQuitRequest();
        below = GameObject::Create("Below");
        below->AddComponent<BackButtonRegister>()->toRegister.push_back(below);
        GameObject* root = GameObject::Create("PopUp");
        // The root stays inactive while the panel, quit button and delay are filled in, so the
        // activation at the end of SetUp finds the component complete.
        root->SetActive(false);
        popUp = root->AddComponent<ClosablePopUp>();
        GameObject* panel = GameObject::Create("Panel");
        panel->transform()->SetParent(root->transform());
        popUp->panel = panel;
        GameObject* quit = GameObject::Create("Quit");
        quit->transform()->SetParent(panel->transform());
        quitButton = quit->AddComponent<Button>();
        popUp->buttonsQuit.push_back(quitButton);
        popUp->delayQuit = 0.5f;
        root->SetActive(true);
        Frame();
    }
    void TearDown() override {
        Application::ResetQuitRequest();
        EngineTest::TearDown();
    }
    bool OnStack() const { return Exit::Instance()->Contains(popUp->backRegister()); }

    GameObject* below = nullptr;
    ClosablePopUp* popUp = nullptr;
    Button* quitButton = nullptr;
};

TEST_F(PopUpBaseTest, EveryWayOfClosingTakesTheReceiverOffAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Hide", [this] { popUp->Hide(); }},
        {"ManualHide", [this] { popUp->ManualHide(); }},
        {"quit button", [this] { quitButton->Press(); }},
        {"back key", [this] { PressKey("escape"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(OnStack()) << "a hidden pop-up has no receiver on the stack";
        ASSERT_TRUE(popUp->Display());
        ASSERT_TRUE(OnStack());
        c.close();
        EXPECT_FALSE(OnStack()) << "off the stack as the close begins";
        // Within the close delay the next press already goes to the element underneath.
        PressKey("escape");
        // The press shows up as below going inactive; with the quit request still unset, it was
        // neither lost nor passed on to the application.
        EXPECT_FALSE(below->activeSelf());
        EXPECT_FALSE(Application::IsQuitRequested());
        // Forty frames have to outlast the 0.5 s of delayQuit, so that the next round starts from
        // a fully hidden pop-up.
        Frames(40);
        EXPECT_FALSE(popUp->IsShown());
        below->SetActive(true);  // its receiver joins the stack again
    }
}

}  // namespace
