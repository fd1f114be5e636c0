// The game's UI shell with its real data: the back key on the menu and in a level, the parents' corner
// from the menu button through the parental check to a recorded link, a kiosk's only way out, and one
// action per back press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/effects/hold_to_confirm.h"
#include "game/menu/button_home.h"
#include "game/menu/parents_corner.h"
#include "game/menu/quit_confirmation.h"
#include "game/shared_copy/transition/transition.h"
#include "game/shared_copy/ui/exit.h"
#include "tests/game/menu/menu_screen_fixture.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/dialog_box/dialog_box.h"
#include "toolkit/misc/utc_date.h"
#include "toolkit/popup/parental_check_manager.h"
#include "toolkit/popup/rate_me_store.h"

using namespace Engine;
using namespace StudioWorbel;
using namespace StudioWorbel::WorbelColors;

namespace {
constexpr float kDt = 1.0f / 30.0f;
}

class UiShellTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        Application::ResetQuitRequest();
        Application::SetSystemLanguage(SystemLanguage::English);
        StoredSettings::DeleteAll();
        Tools::UtcDate::SetToday(Tools::UtcDate{2026, 200});
        UrlOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        UrlOpener::SetHandler(nullptr);
        Application::ResetQuitRequest();
        Application::ClearSystemLanguage();
        StoredSettings::DeleteAll();
        EngineTest::TearDown();
    }
    void TypeYear(const std::string& year) {
        GameObject* keys = GameObject::Find("ParentalCheck/Panel/Window/Keys");
        ASSERT_NE(keys, nullptr);
        for (char c : year) {
            Button* key = ButtonAt(keys, std::string(1, c));
            ASSERT_NE(key, nullptr) << c;
            key->Press();
        }
    }
    // A parent's answers: the year, then the sum the check asks.
    void PassGate(const std::string& year = "1985") {
        TypeYear(year);
        Frames(10, kDt);
        auto* check = Tools::ParentalCheckManager::Instance();
        ASSERT_EQ(check->step(), 2) << "the year was refused";
        TypeYear(std::to_string(check->sum().answer()));
        Settle();
    }
    std::vector<std::string> opened;
};

TEST_F(UiShellTest, MenuBackKeyAsksBeforeQuitting) {
    Load("Menu");
    PressKey("escape", kDt);
    GameObject* dialog = Window("QuitGame");
    ASSERT_TRUE(Shown(dialog));
    EXPECT_FALSE(Application::IsQuitRequested());
    // The back key closes the question; the next one asks again.
    PressKey("escape", kDt);
    EXPECT_FALSE(Shown(dialog));
    EXPECT_FALSE(Application::IsQuitRequested());
    PressKey("escape", kDt);
    EXPECT_TRUE(Shown(dialog));
    ButtonAt(dialog, "Window/Content/Row/Stay")->Press();
    EXPECT_FALSE(Shown(dialog));
    // Leaving goes through the parental check: a closed check leaves the question as it was.
    PressKey("escape", kDt);
    ButtonAt(dialog, "Window/Content/Row/Quit")->Press();
    EXPECT_FALSE(Application::IsQuitRequested());
    auto* check = Tools::ParentalCheckManager::Instance();
    ASSERT_TRUE(check->IsShown());
    PressKey("escape", kDt);
    Settle();
    EXPECT_FALSE(check->IsShown());
    EXPECT_TRUE(Shown(dialog));
    EXPECT_FALSE(Application::IsQuitRequested());
    ButtonAt(dialog, "Window/Content/Row/Quit")->Press();
    PassGate();
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(UiShellTest, TheQuitQuestionSpeaksInPicturesAndPlayingOnIsTheBigButton) {
    Load("Menu");
    PressKey("escape", kDt);
    GameObject* dialog = Window("QuitGame");
    ASSERT_TRUE(Shown(dialog));
    auto* stay = dialog->transform()->Find("Window/Content/Row/Stay")->GetComponent<RectTransform>();
    auto* leave = dialog->transform()->Find("Window/Content/Row/Quit")->GetComponent<RectTransform>();
    for (RectTransform* b : {stay, leave}) {
        EXPECT_EQ(b->gameObject()->GetComponentInChildren<Text>(true), nullptr) << b->gameObject()->name();
        EXPECT_NE(b->gameObject()->GetComponentInChildren<RawImage>(true), nullptr)
            << b->gameObject()->name();
    }
    const Rect s = stay->worldRect(), l = leave->worldRect();
    EXPECT_GT(s.width * s.height, 2.0f * l.width * l.height);
}

TEST_F(UiShellTest, ParentsCornerFromTheMenuToARecordedLink) {
    Load("Menu");
    Button* corner = ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner");
    ASSERT_NE(corner, nullptr);
    corner->Press();
    auto* check = Tools::ParentalCheckManager::Instance();
    ASSERT_TRUE(check->IsShown());
    // A child's guess is refused and the corner stays closed.
    TypeYear("2020");
    Settle();
    EXPECT_TRUE(check->IsShown());
    EXPECT_FALSE(Shown(Window("ParentsCorner")));
    PassGate();
    EXPECT_FALSE(check->IsShown());
    GameObject* dialog = Window("ParentsCorner");
    ASSERT_TRUE(Shown(dialog));
    EXPECT_TRUE(opened.empty());
    ButtonAt(dialog, "Window/Content/Row2/Website")->Press();
    ButtonAt(dialog, "Window/Content/Row1/Rate")->Press();
    ButtonAt(dialog, "Window/Content/Row1/Message")->Press();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "https://worbel.example");
    EXPECT_EQ(opened[1], "https://worbel.example/store/worbel-colors");
    EXPECT_EQ(
        opened[2].rfind("mailto:support@worbel.example?subject=Feedback%20Linux&body=%5BWrite%20your", 0), 0u)
        << opened[2];
    // The back key closes the corner, then reaches the menu's question.
    PressKey("escape", kDt);
    EXPECT_FALSE(Shown(dialog));
    EXPECT_FALSE(Shown(Window("QuitGame")));
    PressKey("escape", kDt);
    EXPECT_TRUE(Shown(Window("QuitGame")));
}

TEST_F(UiShellTest, AKioskQuitsOnlyThroughTheParentsCorner) {
    QuitConfirmation::SetQuitOffered(false);  // what --kiosk sets
    struct Restore {
        ~Restore() { QuitConfirmation::SetQuitOffered(true); }
    } restore;
    Load("Menu");
    for (int press = 0; press < 3; ++press) {
        PressKey("escape", kDt);
        Settle();
        EXPECT_FALSE(Shown(Window("QuitGame"))) << "a child's back key never asks to quit in a kiosk";
        EXPECT_FALSE(Application::IsQuitRequested());
    }
    ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
    PassGate();
    GameObject* dialog = Window("ParentsCorner");
    ASSERT_TRUE(Shown(dialog));
    Button* quit = ButtonAt(dialog, "Window/Content/Row3/Quit");
    ASSERT_NE(quit, nullptr);
    // The corner's quit asks once more: a tap, or a hold let go too soon, does nothing.
    quit->Press();
    EXPECT_TRUE(Shown(dialog));
    EXPECT_FALSE(Application::IsQuitRequested());
    PointerEventData e;
    auto* hold = quit->GetComponent<HoldToConfirm>();
    ASSERT_NE(hold, nullptr);
    hold->OnPointerDown(e);
    Frames(30, kDt);
    hold->OnPointerUp(e);
    EXPECT_FALSE(Application::IsQuitRequested());
    hold->OnPointerDown(e);
    Frames(50, kDt);
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(UiShellTest, BackKeyOnTheParentalCheckClosesItAndOpensNothing) {
    Load("Menu");
    ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
    // Half a year is typed, so the key arrives in the middle of an entry. It has to close the
    // check without passing it and without reaching the menu's question underneath.
    TypeYear("19");
    PressKey("escape", kDt);
    Settle();
    EXPECT_FALSE(Tools::ParentalCheckManager::Instance()->IsShown());
    EXPECT_FALSE(Shown(Window("ParentsCorner")));
    EXPECT_FALSE(Shown(Window("QuitGame")));
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_TRUE(opened.empty());
}

TEST_F(UiShellTest, OnePressResolvesOneReceiverWithBothManagers) {
    Load("Menu");
    // A panel closed through the game's copy, opened before a pop-up of the toolkit.
    GameObject* panel = GameObject::Create("GamePanel");
    // The panel registers itself as the thing to close. Registered before the parental check
    // opens, it lies below the check in the order of back presses.
    panel->AddComponent<WorbelColors::BackButtonRegister>()->toRegister.push_back(panel);
    ButtonAt(GameObject::Find("MenuUI"), "ParentsCorner")->Press();
    PressKey("escape", kDt);
    Settle();
    EXPECT_FALSE(Tools::ParentalCheckManager::Instance()->IsShown());
    // The first key was spent on the check, so the panel underneath is untouched until the second.
    EXPECT_TRUE(panel->activeSelf());
    PressKey("escape", kDt);
    EXPECT_FALSE(panel->activeSelf());
    // The second key is spent on the panel and does not go on to the menu's question.
    EXPECT_FALSE(Shown(Window("QuitGame")));
    EXPECT_FALSE(Application::IsQuitRequested());
    // The game's copy takes off only the top receiver.
    GameObject* again = GameObject::Create("Again");
    auto* r = again->AddComponent<WorbelColors::BackButtonRegister>();
    GameObject::Create("Above")->AddComponent<WorbelColors::BackButtonRegister>();
    // The receiver above was registered later, so r is not on top and this call must leave it in
    // place.
    WorbelColors::Exit::Instance()->UnRegister(r);
    // Asked through the toolkit's manager although r was registered through the game's copy: both
    // have to see the same receivers.
    EXPECT_TRUE(Tools::Exit::Instance()->Contains(r));
}

TEST_F(UiShellTest, LevelBackKeyClosesTheMixerThenGoesHome) {
    Load("Forest");
    // About 6.7 seconds at 30 frames a second.
    Frames(200, kDt);  // the first flight, into Paint
    Button* mix = ButtonAt(GameObject::Find("PaletteUI"), "Panel/MixButton");
    ASSERT_NE(mix, nullptr);
    mix->Press();
    Frames(10, kDt);
    // Find sees active objects only: found means shown.
    Ref<GameObject> mixerRef = GameObject::Find("Mixer");
    ASSERT_TRUE(mixerRef);
    // The pointer is kept because Find would no longer return the mixer once it is closed. It is
    // last used before the level is unloaded.
    GameObject* mixer = mixerRef.Get();
    PressKey("escape", kDt);
    Frames(10, kDt);
    EXPECT_FALSE(Shown(mixer));
    EXPECT_FALSE(Transition::Instance()->loading);
    PressKey("escape", kDt);
    // Read straight after the key, as the change to the menu begins in that frame; the 150 frames
    // below, five seconds, let it finish.
    EXPECT_TRUE(Transition::Instance()->loading);
    EXPECT_FALSE(Application::IsQuitRequested());
    Frames(150, kDt);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), std::string("Menu"));
}

TEST_F(UiShellTest, ARateMeRequestDueInALevelShowsBackInTheMenu) {
    // One game short of due when the menu starts; the game that makes it due ends in a level.
    StoredSettings::SetInt("countState", 20202);
    StoredSettings::SetInt("lastDayPlayed", Tools::UtcDate{2026, 200}.Packed());
    Load("Menu");
    EXPECT_FALSE(Tools::ParentalCheckManager::Instance()->IsShown());
    Load("Forest");
    Tools::RateMe_Linker::Instance()->AddGame();  // what the final view does
    EXPECT_EQ(StoredSettings::GetInt("countState", -1), 20303) << "kept until it can be shown";
    Load("Menu");
    EXPECT_TRUE(Tools::ParentalCheckManager::Instance()->IsShown());
    EXPECT_EQ(StoredSettings::GetInt("countState", -1), 0);
}

TEST_F(UiShellTest, RateMeRequestFallsDueAndOpensTheStarsBehindTheCheck) {
    // Two days and two sessions counted today, three games finished: this launch makes it due.
    StoredSettings::SetInt("countState", 20203);
    StoredSettings::SetInt("lastDayPlayed", Tools::UtcDate{2026, 200}.Packed());
    Load("Menu");
    auto* check = Tools::ParentalCheckManager::Instance();
    ASSERT_TRUE(check->IsShown());
    EXPECT_EQ(StoredSettings::GetInt("countState", -1), 0);
    PassGate("1970");
    auto* stars = Tools::RateMeStore::Instance();
    EXPECT_TRUE(stars->IsShown());
    PressKey("escape", kDt);
    Settle();
    EXPECT_FALSE(stars->IsShown());
    EXPECT_TRUE(opened.empty());
}
