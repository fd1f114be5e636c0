// The parental check and the pop-up base: keypad entry, the age window, one callback per request, close
// by button and back key, touch pausing across pop-ups, and the mends for missing or destroyed pop-ups.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "tests/toolkit/popup/parental_check_fixture.h"
#include "toolkit/misc/utc_date.h"
#include "toolkit/popup/parental_check_manager.h"
#include "toolkit/touch/touch_event_manager.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

// A second pop-up class for the shared shown set.
class ProbePopUp : public PopUp<ProbePopUp> {
    ENGINE_OBJECT(ProbePopUp, PopUp<ProbePopUp>)
};
ENGINE_REGISTER(ProbePopUp) {}

TEST_F(ParentalCheckTest, BuildsSlotsAndKeysFromTemplatesAndStartsHidden) {
    EXPECT_FALSE(check->panel->activeSelf());
    ASSERT_EQ(check->answers().size(), 4u);
    // Key() finds each button by name; the text check then makes sure the label shows the same
    // digit.
    for (int d = 0; d <= 9; ++d) {
        ASSERT_NE(Key(d), nullptr);
        EXPECT_EQ(Key(d)->gameObject()->GetComponentInChildren<Text>(true)->text, std::to_string(d));
    }
    Frame();
    // Ten digits and ten children: no template key is left among them.
    EXPECT_EQ(keysRoot->transform()->childCount(), 10);
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 32767);
}

TEST_F(ParentalCheckTest, YearsAcceptedOnlyWithinTheAgeWindow) {
    // The five wrong years in the table would otherwise add up to a lock, and the keypad would
    // then ignore the entries after it.
    check->wrongBeforeLock = 0;  // the window alone
    struct Case {
        // Both ends of the window count: 2026 - 2008 = 18 and 2026 - 1926 = 100 pass, while 2009
        // gives 17 and 1925 gives 101. 0000 is far too old and 9999 gives a negative age.
        const char* year;
        bool pass;
    } cases[] = {{"1980", true},  {"2008", true},  {"1926", true},  {"2009", false},
                 {"1925", false}, {"2026", false}, {"0000", false}, {"9999", false}};
    for (const Case& c : cases) {
        results.clear();
        ASSERT_TRUE(check->NewControl(Recorder()));
        Type(c.year);
        Settle();
        if (c.pass) {
            EXPECT_EQ(results, std::vector<bool>{true}) << c.year;
            EXPECT_FALSE(check->panel->activeSelf()) << c.year;
        } else {
            // A wrong year gives no answer at all: the panel stays up with empty slots for another
            // try, and only closing it reports false.
            EXPECT_TRUE(results.empty()) << c.year;
            EXPECT_TRUE(check->panel->activeSelf()) << c.year;
            EXPECT_EQ(check->answersIndex(), 0) << c.year;
            close->Press();
            Settle();
            EXPECT_EQ(results, std::vector<bool>{false}) << c.year;
        }
        // Back to None on either path, which leaves the check free to accept the next request.
        EXPECT_EQ(check->type(), ParentalCheckManager::TypeCheck::None);
    }
}

TEST_F(ParentalCheckTest, PartialAndCorrectedEntries) {
    check->NewControl(Recorder());
    // Three of four digits: however long the wait, the check is not run and the digits stay.
    Type("198");
    Settle();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(check->answersIndex(), 3);
    // A fourth digit, then an erase before the check runs: the entry is incomplete and not read.
    Type("7");
    check->EraseAnswer();
    Settle();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(check->answersIndex(), 3);
    // Fills the slot freed by the erase, so the entry read is 1985, an age of 41.
    Type("5");
    Type("9");  // ignored: every slot is filled
    Settle();
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ParentalCheckTest, EraseWithNothingTypedKeepsSlotsEmpty) {
    check->NewControl(Recorder());
    check->EraseAnswer();
    check->EraseAnswer();
    EXPECT_EQ(check->answersIndex(), 0);
    for (const auto& slot : check->answers()) {
        EXPECT_EQ(slot.value, 0);
        // An empty slot shows its marker and hides its number.
        EXPECT_TRUE(slot.marker->activeSelf());
        EXPECT_FALSE(slot.number->gameObject()->activeSelf());
    }
}

TEST_F(ParentalCheckTest, BackKeyClosesWithFalseAndOneRequestAtATime) {
    ASSERT_TRUE(check->NewControl(Recorder()));
    int dropped = 0;
    // A refused request returns false and its callback is never run, not even with false, as the
    // count of 0 shows at the end.
    EXPECT_FALSE(check->NewControl([&](bool) { ++dropped; }));
    PressKey("escape");
    Settle();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(dropped, 0);
    // The check's receiver left the stack: the next press reaches the empty stack and quits.
    PressKey("escape");
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(ParentalCheckTest, RightEntryAndCloseInTheSameFrameCallBackOnce) {
    check->NewControl(Recorder());
    Type("1990");
    // Close presses land before and in the frame of the check: several closing sequences of one
    // request run side by side.
    for (int i = 0; i < 10; ++i) {
        if (i >= 5) close->Press();
        Frame();
    }
    Settle();
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(ParentalCheckTest, DatasRequestHandsItsDataBack) {
    int seen = 0;
    check->NewControl(
        [&](bool pass, const ParentalCheckManager::Datas& d) {
            EXPECT_TRUE(pass);
            // at() and any_cast throw if the entry is missing or not an int. `seen` starts at 0,
            // so 42 also proves that the callback ran.
            seen = std::any_cast<int>(d.at(0));
        },
        {std::any(42)});
    Type("1970");
    Settle();
    EXPECT_EQ(seen, 42);
}

TEST_F(ParentalCheckTest, RandomKeypadBotPassesOnlyOnValidYears) {
    // The fixed seed makes runs repeatable with the same standard library; how the distribution
    // maps the raw numbers may differ between libraries.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> digit(0, 9);
    check->wrongBeforeLock = 0;  // the window alone
    // With both delays at 0, three short frames are enough to read the entry and close.
    check->delayCheck = 0.0f;
    check->delayQuit = 0.0f;
    int passes = 0, valid = 0;
    for (int i = 0; i < 300; ++i) {
        results.clear();
        check->NewControl(Recorder());
        int entry = 0;
        // Early years are rare at random; every third bot aims at the last century to meet some.
        for (int k = 0; k < 4; ++k) {
            int d = digit(rng);
            // Steers the first digit to 1 or 2 and the second to 9 or 0. Draws of 4 and 6, for
            // instance, become 1 and 9, so the year starts with 19.
            if (i % 3 == 0 && k == 0) d = 1 + d % 2;
            if (i % 3 == 0 && k == 1) d = d % 2 == 0 ? 9 : 0;
            entry = entry * 10 + d;
            Key(d)->Press();
        }
        Frames(3, 0.02f);
        const int age = 2026 - entry;
        const bool ok = age >= 18 && age <= 100;
        valid += ok;
        if (!results.empty()) ++passes;
        EXPECT_EQ(!results.empty(), ok) << entry;
        // A wrong entry leaves the request open, and NewControl() would refuse the next bot, so
        // the check is closed first.
        if (results.empty()) {
            close->Press();
            Frames(3, 0.02f);
        }
    }
    EXPECT_EQ(passes, valid);
    // Without at least one valid year the equal counts above could be 0 and 0 and prove nothing.
    EXPECT_GT(valid, 0);
}

TEST_F(ParentalCheckTest, TouchStaysPausedUntilTheLastPopUpIsHidden) {
    auto* touch = GameObject::Create("Touch")->AddComponent<TouchEventManager>();
    GameObject* other = GameObject::Create("Other");
    // Kept inactive until its panel is set, as the fixture does with the check.
    other->SetActive(false);
    auto* probe = other->AddComponent<ProbePopUp>();
    probe->panel = Child(other, "Panel");
    other->SetActive(true);
    Frame();
    ASSERT_EQ(TouchEventManager::Instance(), touch);
    check->NewControl(Recorder());
    probe->Display();
    EXPECT_TRUE(touch->paused());
    // The two pop-ups are of different classes, so touch can only stay paused here if the shown
    // pop-ups are counted across classes.
    probe->Hide();
    EXPECT_TRUE(touch->paused());
    check->Hide();
    EXPECT_FALSE(touch->paused());
}

TEST_F(ParentalCheckTest, APopUpDestroyedWhileShownNeverKeepsTouchPaused) {
    auto* touch = GameObject::Create("Touch")->AddComponent<TouchEventManager>();
    Frame();
    check->NewControl(Recorder());
    EXPECT_TRUE(touch->paused());
    // Destroyed without Hide(), so the pop-up must leave the shown set, and release touch, as part
    // of its own destruction.
    Object::Destroy(root);
    Frame();
    EXPECT_FALSE(touch->paused());
    EXPECT_TRUE(PopUpBase::Shown().empty());
}

TEST_F(ParentalCheckTest, DuplicateDestroysOnlyItsOwnObject) {
    // A Ref tests false once its object is destroyed, so both objects can be asked about safely
    // after the frames below.
    Ref<GameObject> shared = GameObject::Create("SharedRoot");
    Ref<GameObject> dup = Child(shared.Get(), "Duplicate");
    dup->SetActive(false);
    dup->AddComponent<ParentalCheckManager>();
    // The fixture's check already exists, so this one becomes active as the second of its kind and
    // has to give way without taking its parent along.
    dup->SetActive(true);
    Frame();
    Frame();
    EXPECT_TRUE(shared);
    EXPECT_FALSE(dup);
    EXPECT_EQ(ParentalCheckManager::Instance(), check);
}

// Uses the plain engine fixture, so no parental check is built in the scene beforehand.
class BareParentalCheckTest : public EngineTest {};

TEST_F(BareParentalCheckTest, ACheckWithoutAWindowAnswersFalseAtOnce) {
    std::vector<bool> results;
    // Instance() must give a usable object even though the test made none; it has no panel to
    // show.
    ParentalCheckManager* check = ParentalCheckManager::Instance();
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->NewControl([&](bool pass) { results.push_back(pass); }));
    EXPECT_EQ(results, std::vector<bool>{false});
    // The callback already ran inside NewControl(). These frames show that no second answer
    // follows.
    Frames(5);
    EXPECT_EQ(results.size(), 1u);
}
