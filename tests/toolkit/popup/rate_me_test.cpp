// The rate-me counters across days, years and many sessions, the request thresholds, the store-page log,
// the star choice, the session-count request and the older panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/platform/settings.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/utc_date.h"
#include "toolkit/popup/parental_check_manager.h"
#include "toolkit/popup/rate_me.h"
#include "toolkit/popup/rate_me_store.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

// Drives the rate-me counters and panels through simulated dates and stored settings, with opened
// addresses collected in a list instead of reaching the platform. A launch is imitated by
// destroying the current linker, setting the day and asking for the instance again, so what
// carries over is what StoredSettings holds. The counters are stored packed in one integer beside
// the last day played, and the tests read these keys directly as well as through the linker.
// Settings outlive a single test, so the fixture wipes them before and after each one.
class RateMeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StoredSettings::DeleteAll();
        UrlOpener::SetHandler([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // The handler captures the fixture's this pointer, so it has to be removed before the
        // fixture is destroyed; a later call would otherwise write to a dead list.
        UrlOpener::SetHandler(nullptr);
        StoredSettings::DeleteAll();
        StoredSettings::Save();
        EngineTest::TearDown();
    }
    // One launch of the app on that date: a new counter starts up from the stored settings.
    RateMe_Linker* Launch(UtcDate date) {
        // Destroyed at once, not at the end of a frame, so that Instance() below has to create a
        // new linker. On the first launch of a test there is nothing to destroy.
        if (RateMe_Linker* previous = linker.Get()) Object::DestroyImmediate(previous->gameObject());
        // The date must be in place before Instance(), because the linker compares it with the
        // stored day as it starts up.
        UtcDate::SetToday(date);
        linker = RateMe_Linker::Instance();
        return linker.Get();
    }
    // An inactive pop-up root of class T with its panel, as the menu carries it.
    template <class T>
    T* MenuPopUp(const char* name) {
        GameObject* root = GameObject::Create(name);
        root->SetActive(false);
        auto* popUp = root->AddComponent<T>();
        GameObject* panel = GameObject::Create("Panel");
        panel->transform()->SetParent(root->transform());
        popUp->panel = panel;
        return popUp;
    }
    Ref<RateMe_Linker> linker;
    std::vector<std::string> opened;
};

TEST_F(RateMeTest, CountersAcrossDaysAndYears) {
    RateMe_Linker* l = Launch({2026, 10});
    // The day is stored as year * 1000 + day of the year: 2026 * 1000 + 10 = 2026010. Including
    // the year keeps day 11 of 2026 apart from day 11 of 2027.
    EXPECT_EQ(StoredSettings::GetInt("lastDayPlayed"), 2026010);
    EXPECT_EQ(l->countDays(), 0);
    EXPECT_EQ(l->countSession(), 1);
    l = Launch({2026, 10});
    EXPECT_EQ(l->countSession(), 2);
    EXPECT_EQ(l->countDays(), 0);
    l->AddGame();
    EXPECT_EQ(l->countGame(), 1);
    l = Launch({2026, 11});
    // A new day starts the session count again at 1 and the game count at 0, while the day count
    // goes up by one.
    EXPECT_EQ(l->countSession(), 1);
    EXPECT_EQ(l->countGame(), 0);
    EXPECT_EQ(l->countDays(), 1);
    // The same day number a year later is a new day.
    l = Launch({2027, 11});
    EXPECT_EQ(l->countDays(), 2);
    EXPECT_EQ(l->countSession(), 1);
    // A value stored by an older version (a bare day number) reads as another day.
    StoredSettings::SetInt("lastDayPlayed", 11);
    l = Launch({2027, 11});
    EXPECT_EQ(l->countDays(), 3);
}

TEST_F(RateMeTest, PackedCountersReadBackAndSaturate) {
    RateMe_Linker* l = Launch({2026, 50});
    // Two decimal digits each for games and sessions, with the days above them: 2 * 10000 + 3 *
    // 100 + 5 = 20305.
    StoredSettings::SetInt("countState", 20305);
    l->GetCounts();
    EXPECT_EQ(l->countDays(), 2);
    EXPECT_EQ(l->countSession(), 3);
    EXPECT_EQ(l->countGame(), 5);

    // A hundred launches on one day without per-day resets never spill into the days.
    StoredSettings::DeleteAll();
    for (int i = 0; i < 100; ++i) {
        l = Launch({2026, 60});
        // Each launch makes a fresh component, so both fields are set again every time round. The
        // limit of 1000 is well beyond the hundred games added below.
        l->countSessionPerDay = false;
        l->gameFinished = 1000;
    }
    EXPECT_EQ(l->countSession(), 99);
    EXPECT_EQ(l->countDays(), 0);
    // Sessions stop at 99, the most their two digits can hold: 99 * 100 + 0 games = 9900. The
    // games then stop at 99 as well, giving 9999 instead of carrying into the sessions.
    EXPECT_EQ(StoredSettings::GetInt("countState"), 9900);
    for (int i = 0; i < 100; ++i) l->AddGame();
    EXPECT_EQ(StoredSettings::GetInt("countState"), 9999);
    // Days are capped so that the packed value fits a 32-bit int: 214747 * 10000 + 9999 =
    // 2147479999, whereas 214748 days with the same remainder would pass 2147483647.
    EXPECT_EQ(RateMe_Linker::Pack(999999, 500, 500), 214747 * 10000 + 9999);
}

TEST_F(RateMeTest, ARequestDueInALevelWaitsForTheMenuAndResetsOnceShown) {
    RateMe_Linker* l = nullptr;
    // Nine launches, three on each of three days. The first day counts as 0, so two changes of day
    // give 2, and the sessions restart daily, so 3 remain from the last day.
    for (int day = 1; day <= 3; ++day)
        for (int s = 0; s < 3; ++s) l = Launch({2026, day});
    ASSERT_EQ(l->countDays(), 2);
    ASSERT_EQ(l->countSession(), 3);
    l->AddGame();
    l->AddGame();
    EXPECT_EQ(l->countGame(), 2);
    EXPECT_FALSE(l->RequestPending());
    // The third game ends in a level: no star pop-up there to show the request.
    l->AddGame();
    EXPECT_TRUE(l->RequestPending());
    // 20303 unpacks to 2 days, 3 sessions and 3 games, the counts that made the request due. They
    // have to survive until a pop-up can show it.
    EXPECT_EQ(StoredSettings::GetInt("countState", -1), 20303) << "nothing is reset before it is shown";
    EXPECT_EQ(RateMeStore::Existing(), nullptr) << "no empty pop-up is made up for it";

    // Back in the menu, whose pop-ups start up: the check in front of the stars shows at once.
    auto* check = MenuPopUp<ParentalCheckManager>("ParentalCheck");
    auto* stars = MenuPopUp<RateMeStore>("RateMe");
    // Set while the root is still inactive, so it already holds when the pop-up starts up and
    // meets the pending request.
    stars->requestOpensPopUp = true;
    check->gameObject()->SetActive(true);
    stars->gameObject()->SetActive(true);
    Frame();
    EXPECT_TRUE(check->IsShown());
    EXPECT_FALSE(l->RequestPending());
    EXPECT_EQ(l->countGame() + l->countSession() + l->countDays(), 0);
    // The default of -1 tells a stored zero from a missing key: the reset has to be written out,
    // not just made in memory.
    EXPECT_EQ(StoredSettings::GetInt("countState", -1), 0);
    check->Hide();
    l->AddGame();
    EXPECT_FALSE(check->IsShown()) << "one request per due count";
}

TEST_F(RateMeTest, NeverStatusStopsCountingWithoutReplacingTheCounter) {
    StoredSettings::SetInt("shown", 2);
    // Held in a Ref, not a raw pointer, so that the ASSERT_TRUE after the frame can tell whether
    // the component was destroyed.
    Ref<RateMe_Linker> l = Launch({2026, 1});
    l->_useRateMe = true;
    // Read after the launch, so whatever the launch itself stored belongs to the baseline that
    // AddGame must leave alone.
    const int counted = StoredSettings::GetInt("countState", -1);
    Frame();
    ASSERT_TRUE(l) << "it stops in place";
    EXPECT_TRUE(l->Stopped());
    EXPECT_EQ(RateMe_Linker::Instance(), l.Get()) << "no counter with default settings comes back";
    EXPECT_TRUE(RateMe_Linker::Instance()->HaveLinker());
    l->AddGame();
    EXPECT_EQ(StoredSettings::GetInt("countState", -1), counted) << "no game or second session is counted";
}

TEST_F(RateMeTest, StarsValidateAndTheStoreLogOfThreeAYear) {
    GameObject* root = GameObject::Create("RateMe");
    root->SetActive(false);
    auto* store = root->AddComponent<RateMeStore>();
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(root->transform());
    store->panel = panel;
    store->rateMePanel = GameObject::Create("Stars");
    store->mailPanel = GameObject::Create("Mail");
    // Each star is a button whose first child is its filled image; the checks below reach that
    // image through GetChild(0), so the child order matters.
    for (int i = 0; i < 5; ++i) {
        GameObject* star = GameObject::Create("Star" + std::to_string(i));
        star->AddComponent<Button>();
        GameObject* full = GameObject::Create("StarFull");
        full->AddComponent<Image>();
        full->transform()->SetParent(star->transform());
        store->stars.push_back(star);
    }
    store->delayQuit = 0.0f;
    root->SetActive(true);
    RateMe_Linker* linker = RateMe_Linker::Instance();
    linker->_useRateMe = true;
    linker->_googleLink = "https://store.example/app";
    UtcDate::SetToday(UtcDate{2026, 100});
    Frame();
    for (const auto& s : store->stars) EXPECT_FALSE(s->transform()->GetChild(0)->gameObject()->activeSelf());

    store->AskRateMe_NoControl();
    store->Validate();  // no star: the contact panel
    EXPECT_TRUE(store->mailPanel->activeSelf());
    EXPECT_TRUE(opened.empty());

    // Index 3 is the fourth star: its filled image comes on and that of the fifth stays off. With
    // this rating Validate opens the store page instead of the contact panel.
    store->stars[3]->GetComponent<Button>()->Press();
    EXPECT_TRUE(store->stars[3]->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(store->stars[4]->transform()->GetChild(0)->gameObject()->activeSelf());
    // Four validations against three log slots: the page opens all four times, the first three
    // fill the slots, and CheckPrints then answers -1 because no slot is free.
    for (int i = 0; i < 4; ++i) store->Validate();
    EXPECT_EQ(opened.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(store->prints()[static_cast<size_t>(i)].printed);
    EXPECT_EQ(store->CheckPrints(), -1);
    EXPECT_EQ(StoredSettings::GetInt("it_0_date"), 2026100);
    // A year on, the first slot is free again.
    UtcDate::SetToday(UtcDate{2027, 100});
    // CheckPrints gives the index of a usable slot; slot 0 was logged on 2026100, and on 2027100
    // it counts as free again.
    EXPECT_EQ(store->CheckPrints(), 0);
}

TEST_F(RateMeTest, RemindLaterAndSessionCountRequests) {
    GameObject* root = GameObject::Create("RateMe");
    auto* store = root->AddComponent<RateMeStore>();
    Frame();
    UtcDate::SetToday(UtcDate{2026, 5});
    store->OnRemindMeLater();
    EXPECT_EQ(store->State(), WaitPopUp::DELAYED);
    EXPECT_EQ(StoredSettings::GetInt("shown"), 1);
    // Postponing stores the current day in the same form as the play date, 2026 * 1000 + 5, next
    // to a shown value of 1.
    EXPECT_EQ(StoredSettings::GetInt("delay"), 2026005);
    RateMeStore::ResetStoredSettings();
    EXPECT_FALSE(StoredSettings::HasKey("shown"));

    std::vector<int> stored;
    for (int launch = 0; launch < 5; ++launch) {
        // The object is active, so the component counts the launch during AddComponent and the
        // value can be read without running a frame. The count stops at 3, however many launches
        // follow.
        GameObject::Create("Counter")->AddComponent<RequestRateMeBySessionCount>();
        stored.push_back(StoredSettings::GetInt("rateme"));
    }
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3, 3, 3}));
}

TEST_F(RateMeTest, OlderPanelQuestionsAndMail) {
    GameObject* go = GameObject::Create("Old");
    auto* panel = go->AddComponent<RateMe>();
    panel->container = GameObject::Create("Container");
    panel->enjoy = GameObject::Create("Enjoy");
    panel->feedback = GameObject::Create("Feedback");
    panel->StartRateMe();
    EXPECT_EQ(StoredSettings::GetInt("rateme"), 1);
    panel->EnjoyResponse("no");
    EXPECT_TRUE(panel->feedback->activeSelf());
    EXPECT_FALSE(panel->enjoy->activeSelf());
    EXPECT_TRUE(panel->container->activeSelf());
    // An answer that is neither expected word changes nothing: the feedback panel opened by "no"
    // stays up.
    panel->EnjoyResponse("maybe");
    EXPECT_TRUE(panel->feedback->activeSelf());
    panel->emailAddress = "a@b.example";
    panel->subject = "Hello there";
    panel->text = "1+1 & more";
    panel->SendEmail(true);
    // Subject and body are percent-encoded separately: a space becomes %20, + becomes %2B and &
    // becomes %26. The one bare & is the separator between the two fields; an unencoded one in the
    // text would cut the body short.
    EXPECT_EQ(opened,
              std::vector<std::string>{"mailto:a@b.example?subject=Hello%20there&body=1%2B1%20%26%20more"});
    EXPECT_EQ(StoredSettings::GetInt("shown"), 2);
    panel->StartRateMe();
    panel->FeedBackResponse("quit");
    // Quitting the feedback replaces the 2 left by SendEmail with 1, the same value that reminding
    // later stores, and hides the container.
    EXPECT_EQ(StoredSettings::GetInt("shown"), 1);
    EXPECT_FALSE(panel->container->activeSelf());
}
