// The back stack: order across enabling, disabling and destruction, each receiver's resolution, and the
// quit when nothing is left.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/ui/selectable.h"
#include "support/engine_fixture.h"
#include "toolkit/ui/back_button.h"
#include "toolkit/ui/back_button_receivers.h"
#include "toolkit/ui/exit_apps.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

// The quit request belongs to Application and not to a test's objects, so it is cleared on both
// sides of each test. Otherwise a test that ends in a quit would make the next one see a request
// it never caused.
class BackStackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::ResetQuitRequest();
    }
    void TearDown() override {
        Application::ResetQuitRequest();
        EngineTest::TearDown();
    }
    GameObject* Panel(const char* name) {
        GameObject* go = GameObject::Create(name);
        return go;
    }
    // The receiver is on the stack as soon as AddComponent returns, because the holder is already
    // active; tests rely on this by inspecting the stack without a frame. The list is filled
    // afterwards, which works since it is only needed when the receiver is resolved. The order of
    // Hider calls is therefore the stack order.
    BackButtonRegister* Hider(GameObject* holder, GameObject* hides) {
        auto* r = holder->AddComponent<BackButtonRegister>();
        r->toRegister.push_back(hides);
        return r;
    }
};

// Each press takes exactly one receiver: the first hides B, the second hides A, and only the third
// finds an empty stack and asks to quit.
TEST_F(BackStackTest, ResolvesNewestFirstThenQuits) {
    GameObject* a = Panel("A");
    GameObject* b = Panel("B");
    Hider(a, a);
    Hider(b, b);
    Frame();
    PressKey("escape");
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(Application::IsQuitRequested());
    PressKey("escape");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(Application::IsQuitRequested());
    PressKey("escape");
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(BackStackTest, EmptyStackQuitsOnFirstPress) {
    // The returned instance is not used. The call makes sure the object that handles the key
    // exists, since no receiver in this test brings it in.
    Exit::Instance();
    Frame();
    PressKey("escape");
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(BackStackTest, CallbackReplacesHiding) {
    GameObject* a = Panel("A");
    auto* r = Hider(a, a);
    int calls = 0;
    // With a callback set, resolving calls it and leaves the registered objects alone, so A stays
    // active.
    r->backCallback = [&] { ++calls; };
    Frame();
    PressKey("escape");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(BackStackTest, DestroyedReceiversAreSkipped) {
    GameObject* a = Panel("A");
    // The receiver sits on an object other than the one it hides. Destroying the holder then
    // leaves B alive, and its state can show that the dead receiver did nothing.
    GameObject* holder = Panel("Holder");
    GameObject* b = Panel("B");
    Hider(a, a);
    Hider(holder, b);
    Frame();
    Object::Destroy(holder);
    // Destroy is deferred, so a frame passes before the key press to let the holder really go.
    Frame();
    PressKey("escape");
    // The dead receiver on top is dropped and the press reaches the live one below.
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_TRUE(Exit::Instance()->Receivers().empty());
}

TEST_F(BackStackTest, UnRegisterInTheMiddleKeepsTheOrder) {
    GameObject* a = Panel("A");
    GameObject* b = Panel("B");
    GameObject* c = Panel("C");
    auto* ra = Hider(a, a);
    auto* rb = Hider(b, b);
    auto* rc = Hider(c, c);
    // The receivers are listed oldest first, so the last element is the top of the stack. Taking
    // rb out of ra, rb, rc must leave ra below rc.
    Exit::Instance()->UnRegister(rb);
    EXPECT_EQ(Exit::Instance()->Receivers(), (std::vector<IBackButtonRegister*>{ra, rc}));
    // Pushed twice, the oldest copy goes.
    Exit::Instance()->Add(ra);
    // The stack is ra, rc, ra here. Removing the first match leaves rc, ra, while removing the
    // newest would leave ra, rc.
    Exit::Instance()->UnRegister(ra);
    EXPECT_EQ(Exit::Instance()->Receivers(), (std::vector<IBackButtonRegister*>{rc, ra}));
    // Moves rc back to the top, giving ra, rc, so that the next call addresses a receiver that is
    // not on top.
    Exit::Instance()->UnRegister(rc);
    Exit::Instance()->Add(rc);
    // Not on top: nothing happens.
    Exit::Instance()->ClickAutoResolve(ra);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(Exit::Instance()->Receivers().size(), 2u);
    Exit::Instance()->ClickAutoResolve(rc);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(Exit::Instance()->Receivers(), (std::vector<IBackButtonRegister*>{ra}));
}

// The mirror image of the hiding receiver: enabling it hides the listed objects and a press shows
// them again.
TEST_F(BackStackTest, ReverseRegisterHidesUntilBackAndReloadRearms) {
    GameObject* holder = Panel("Holder");
    GameObject* shown = Panel("Shown");
    holder->SetActive(false);
    auto* r = holder->AddComponent<BackButtonReverseRegister>();
    r->toRegister.push_back(shown);
    holder->SetActive(true);
    EXPECT_FALSE(shown->activeSelf());
    Frame();
    PressKey("escape");
    EXPECT_TRUE(shown->activeSelf());
    // The press has used up the registration. Reload hides the object and puts the receiver back,
    // otherwise the next press would find an empty stack and quit.
    r->Reload();
    EXPECT_FALSE(shown->activeSelf());
    PressKey("escape");
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(BackStackTest, CatcherSwallowsPressesUntilDisabled) {
    GameObject* a = Panel("A");
    Hider(a, a);
    GameObject* holder = Panel("Catcher");
    auto* catcher = holder->AddComponent<BackButtonCatcher>();
    Frame();
    // More presses than there are receivers, so a catcher that let even one through would hide A,
    // and further ones would lead to a quit.
    for (int i = 0; i < 5; ++i) PressKey("escape");
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Exit::Instance()->Receivers().back(), catcher);
    // Disabling takes the catcher out of the way, and the very next press reaches A.
    catcher->SetEnabled(false);
    PressKey("escape");
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(BackStackTest, ThroughUIPressesTheButtonAndLeavesWhenDisabled) {
    GameObject* holder = Panel("Dialog");
    holder->SetActive(false);
    auto* button = holder->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* r = holder->AddComponent<BackButtonThroughUI>();
    r->buttonExit = button;
    holder->SetActive(true);
    Frame();
    PressKey("escape");
    EXPECT_EQ(clicks, 1);
    // The enable in the middle registers the receiver again, so the last disable has a fresh entry
    // to remove. An entry left behind would keep a hidden dialog on the stack.
    holder->SetActive(false);
    holder->SetActive(true);
    holder->SetActive(false);
    EXPECT_TRUE(Exit::Instance()->Receivers().empty());
}

TEST_F(BackStackTest, RepeatableReceiverInvokesFlaggedListsInOrder) {
    GameObject* holder = Panel("Hold");
    holder->SetActive(false);
    auto* button = holder->AddComponent<ButtonRepeatable>();
    std::string order;
    button->onPointerDown.AddListener([&] { order += "down "; });
    button->onPointerUp.AddListener([&] { order += "up "; });
    button->onPointerExit.AddListener([&] { order += "exit"; });
    auto* r = holder->AddComponent<BackButtonThroughUI_ButtonRepeatable>();
    r->buttonExit = button;
    // Each flag lets one of the button's event lists be invoked. With all three set, the string
    // records both that they ran and in which order.
    r->callOnPointerDown = r->callOnPointerUp = r->callOnPointerExit = true;
    holder->SetActive(true);
    Frame();
    PressKey("escape");
    EXPECT_EQ(order, "down up exit");
}

TEST_F(BackStackTest, ManualResolveTakesTheReceiverOff) {
    GameObject* a = Panel("A");
    GameObject* b = Panel("B");
    Hider(a, a);
    auto* rb = Hider(b, b);
    // Resolving by hand has to remove the receiver as well as hide B. If it stayed on top, the
    // press below would go to it and A would remain active.
    rb->ManualResolve();
    EXPECT_FALSE(b->activeSelf());
    Frame();
    PressKey("escape");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(BackStackTest, ActionAfterDelayFiresOncePerCall) {
    GameObject* go = Panel("Delay");
    go->SetActive(false);
    auto* action = go->AddComponent<ActionAfterDelay>();
    action->delay = 0.5f;
    int fired = 0;
    action->ActionToDoAfterDelay.AddListener([&] { ++fired; });
    go->SetActive(true);
    action->delay = 5.0f;  // the wait was built when the component was created
    // Each call starts a wait of its own, so two calls give two firings and the second does not
    // restart the first.
    action->Action();
    action->Action();
    // 20 steps of 0.02 are 0.4 seconds, short of the 0.5 delay. The 10 steps after the check bring
    // the total to 0.6, past it, while a delay of 5 would still be pending.
    Frames(20, 0.02f);
    EXPECT_EQ(fired, 0);
    Frames(10, 0.02f);
    EXPECT_EQ(fired, 2);
}
