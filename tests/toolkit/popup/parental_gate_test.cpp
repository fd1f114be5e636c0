// What makes the parental check hold against a child: the lock after wrong entries, the sum in words
// after the year, and bots that tap for half an hour of game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/math/random.h"
#include "engine/platform/settings.h"
#include "tests/toolkit/popup/parental_check_fixture.h"
#include "toolkit/popup/gate_lock.h"
#include "toolkit/popup/sum_question.h"

namespace {
constexpr float kTap = 1.0f / 3.0f;  // three taps a second
}

class ParentalGateTest : public ParentalCheckTest {
protected:
    void Wait(float seconds) { Frames(static_cast<int>(seconds / 0.1f + 0.5f), 0.1f); }
    // One whole entry, then long enough for the check to read it.
    void Enter(const std::string& digits) {
        Type(digits);
        Frames(10, 0.02f);
    }
    std::string SumAnswer() const { return std::to_string(check->sum().answer()); }
};

TEST_F(ParentalGateTest, AStaleCheckAfterACorrectionNeverClosesTheNextRequest) {
    // "1985", erase and "5" again inside the check delay: only the newest entry is read, once. A second,
    // stale closing would hide the request the first answer opened and answer it false.
    std::vector<bool> second;
    check->NewControl([&](bool pass) {
        results.push_back(pass);
        check->NewControl([&](bool p) { second.push_back(p); });
    });
    Type("1985");
    Frame(0.05f);
    check->EraseAnswer();
    Type("5");
    Settle();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(check->IsShown());
    EXPECT_EQ(check->type(), ParentalCheckManager::TypeCheck::Simple);
}

TEST_F(ParentalGateTest, WrongEntriesAnswerVisiblyAndLockTheKeypadForGrowingTimes) {
    auto* sound = root->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip = AudioClip::Create("soft", std::vector<float>(24000, 0.1f), 1, 48000);
    check->wrongSound = sound;
    check->NewControl(Recorder());
    Type("198");
    EXPECT_FALSE(sound->isPlaying());
    Key(0)->Press();  // 1980 is right: no sound
    Frames(10, 0.02f);
    EXPECT_FALSE(sound->isPlaying());
    Settle();
    results.clear();
    check->NewControl(Recorder());
    Enter("2020");
    EXPECT_TRUE(sound->isPlaying()) << "a wrong entry is heard";
    EXPECT_EQ(check->answersIndex(), 0) << "a wrong entry clears the slots";
    EXPECT_GT(check->answers()[0].marker->activeSelf(), 0);
    // The row shakes, then comes back to its place.
    Frame(0.05f);
    EXPECT_NE(check->shakeTarget->anchoredPosition.x, 0.0f);
    Wait(1.0f);
    EXPECT_EQ(check->shakeTarget->anchoredPosition.x, 0.0f);
    Enter("2021");
    EXPECT_FALSE(check->locked());
    Enter("2022");
    ASSERT_TRUE(check->locked()) << "the third wrong entry in a row locks";
    EXPECT_TRUE(check->lockPicture->activeSelf());
    EXPECT_FALSE(Key(1)->IsInteractable());
    EXPECT_NEAR(check->lockFill->anchorMax.x, 1.0f, 0.05f);
    Enter("1985");  // taps on a locked keypad count for nothing
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(check->answersIndex(), 0);
    Wait(5.0f);
    EXPECT_NEAR(check->lockFill->anchorMax.x, 0.5f, 0.05f) << "the bar shows the time left";
    Wait(5.2f);
    EXPECT_FALSE(check->locked());
    EXPECT_FALSE(check->lockPicture->activeSelf());
    EXPECT_TRUE(Key(1)->IsInteractable());
    // The next wrong entry locks for longer, and closing and reopening the check keeps the lock.
    Enter("2023");
    EXPECT_NEAR(check->lock().left, 30.0f, 0.5f);
    close->Press();
    Settle();
    EXPECT_EQ(results, std::vector<bool>{false});
    check->NewControl(Recorder());
    EXPECT_TRUE(check->locked());
    EXPECT_TRUE(check->lockPicture->activeSelf());
    Wait(30.0f);
    Enter("2024");
    EXPECT_NEAR(check->lock().left, 60.0f, 0.5f);
    Wait(61.0f);
    // A right entry forgets the count.
    Enter("1985");
    Settle();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(check->lock().wrong, 0);
}

TEST_F(ParentalGateTest, TheLockOutlivesTheCheckAndCalmForgivesTheCount) {
    check->NewControl(Recorder());
    for (const char* year : {"2020", "2021", "2022"}) Enter(year);
    ASSERT_TRUE(check->locked());
    Wait(4.0f);
    // A restart: a new check reads what the old one stored.
    Object::Destroy(root);
    Frame();
    GateLock restored;
    restored.Load();
    EXPECT_EQ(restored.wrong, 3);
    EXPECT_NEAR(restored.left, 6.0f, 0.2f);
    EXPECT_NEAR(restored.LeftFraction(), 0.6f, 0.05f);
    // After the lock, minutes without a wrong entry forget the count; a damaged setting never locks long.
    restored.Advance(6.5f);
    EXPECT_FALSE(restored.Locked());
    restored.Advance(restored.forgiveSeconds + 1.0f);
    EXPECT_EQ(restored.wrong, 0);
    StoredSettings::SetFloat("parentalLockLeft", 1e30f);
    restored.Load();
    EXPECT_LE(restored.left, 3600.0f);
}

TEST_F(ParentalGateTest, TheSumFollowsTheYearAndAWrongSumStartsAgain) {
    check->askSum = true;
    Random::InitState(3);
    check->NewControl(Recorder());
    EXPECT_EQ(check->step(), 1);
    EXPECT_TRUE(check->yearQuestion->activeSelf());
    Enter("1985");
    ASSERT_EQ(check->step(), 2);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(check->needed(), 2);
    EXPECT_FALSE(check->yearQuestion->activeSelf());
    EXPECT_TRUE(check->sumQuestion->gameObject()->activeSelf());
    // Without a table the question falls back to figures; the game's words are tested with its data.
    const SumQuestion q = check->sum();
    EXPECT_EQ(check->sumQuestion->text, std::to_string(q.a) + " + " + std::to_string(q.b));
    EXPECT_FALSE(check->answers()[2].number->transform()->parent()->gameObject()->activeSelf());
    const std::string wrong = std::to_string(q.answer() == 40 ? 39 : q.answer() + 1);
    Enter(wrong);
    EXPECT_EQ(check->step(), 1) << "a wrong sum asks for the year again";
    EXPECT_EQ(check->lock().wrong, 1);
    EXPECT_TRUE(check->answers()[2].number->transform()->parent()->gameObject()->activeSelf());
    Enter("1985");
    ASSERT_EQ(check->step(), 2);
    EXPECT_NE(check->sum().answer(), q.answer()) << "never the answer asked last time";
    Enter(SumAnswer());
    Settle();
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ParentalGateTest, SumsNeverRepeatTheLastAnswerNorAPairOfTheYear) {
    struct Case {
        int last;
        std::vector<int> year;
        std::vector<int> ruledOut;
    } cases[] = {{0, {1, 9, 8, 5}, {}},
                 {25, {2, 3, 3, 2}, {25, 23, 33, 32, 22}},
                 {33, {2, 0, 3, 3}, {33, 20, 3, 32}},
                 {0, {}, {}}};
    for (const Case& c : cases) {
        const std::vector<int> candidates = SumQuestion::Candidates(c.last, c.year);
        EXPECT_GE(candidates.size(), 15u);
        for (int s : candidates) {
            EXPECT_GE(s, 21);
            EXPECT_LE(s, 40);
            for (int out : c.ruledOut) EXPECT_NE(s, out);
        }
    }
    Random::InitState(11);
    for (int i = 0; i < 500; ++i) {
        const SumQuestion q = SumQuestion::Draw(25, {2, 3, 3, 2});
        EXPECT_GE(q.a, 1);
        EXPECT_GE(q.b, 1);
        EXPECT_LE(q.a, 20);
        EXPECT_LE(q.b, 20);
        EXPECT_NE(q.answer(), 25);
        EXPECT_NE(q.answer(), 22);
    }
}

// The gate as the game sets it up, with taps injected in game time.
class ParentalGateBotTest : public ParentalGateTest {
protected:
    // Taps `next()` (a digit, or -1 for the erase key) three times a second for `seconds` of game time;
    // true when the check let it through.
    template <class NextKey>
    bool Bot(float seconds, NextKey next) {
        check->askSum = true;
        results.clear();
        check->NewControl(Recorder());
        const int taps = static_cast<int>(seconds / kTap);
        for (int i = 0; i < taps && results.empty(); ++i) {
            const int key = next();
            if (key < 0)
                erase->Press();
            else
                Key(key)->Press();
            Frame(kTap);
        }
        Frames(30, 0.02f);
        return !results.empty() && results[0];
    }
};

TEST_F(ParentalGateBotTest, RandomTappingForHalfAnHourPassesInFewerThanOneOfAHundredSeeds) {
    int passed = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        StoredSettings::DeleteAll();
        check->Hide();
        Frame();
        Random::InitState(seed);
        Rng taps(seed * 7919u);
        if (Bot(30.0f * 60.0f, [&] { return taps.Range(-1, 10); })) ++passed;
    }
    EXPECT_EQ(passed, 0);
}

TEST_F(ParentalGateBotTest, RetypingOnePlausibleYearNeverPasses) {
    for (const char* year : {"1985", "1970", "2001", "1925"}) {
        StoredSettings::DeleteAll();
        check->Hide();
        Frame();
        Random::InitState(5);
        size_t at = 0;
        const std::string digits = year;
        EXPECT_FALSE(Bot(30.0f * 60.0f, [&] { return digits[at++ % digits.size()] - '0'; })) << year;
        EXPECT_GT(check->lock().wrong, 0) << year;
    }
}

TEST_F(ParentalGateBotTest, AParentPassesAtTheFirstTry) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        StoredSettings::DeleteAll();
        Random::InitState(seed);
        check->askSum = true;
        results.clear();
        check->NewControl(Recorder());
        Enter("1979");
        ASSERT_EQ(check->step(), 2) << seed;
        Enter(SumAnswer());
        Settle();
        EXPECT_EQ(results, std::vector<bool>{true}) << seed;
        EXPECT_EQ(check->lock().wrong, 0);
    }
}
