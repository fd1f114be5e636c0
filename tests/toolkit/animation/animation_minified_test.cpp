/*
 * Plays small in-memory clips on game objects and checks the pose after known amounts of time.
 * Lift builds a clip, Play starts it directly and Heights samples it frame by frame; the
 * controller tests go through AnimationMinifiedController by guid instead. Time moves only through
 * Frame and Frames, mostly in steps of 0.25 s, which binary floats hold exactly. An abort marks a
 * player at once, but its effect on the pose comes with the next frame, so tests run a frame
 * before checking the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/resources.h"
#include "support/engine_fixture.h"
#include "toolkit/animation/animation_minified_player.h"
#include "toolkit/players/selector.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {

class MinifiedClips : public EngineTest {
protected:
    // A clip lifting its target by 0 -> 1 on y, linearly, over `duration`.
    AnimationClipMinified* Lift(ELoop loop, ESpace space, bool backToFirst, float duration = 1.0f) {
        auto* clip = Resources::CreateInMemory<AnimationClipMinified>();
        // Keys are (time, value) with time as a fraction of the pass: 0 to 1 spans the whole
        // duration, whatever its length. The flat x and z curves still take part, which is why
        // forced spaces write 0 there.
        clip->position.isUse = true;
        clip->position.curve.x() = AnimationCurve{{0, 0}, {1, 0}};
        clip->position.curve.y() = AnimationCurve::Linear(0, 0, 1, 1);
        clip->position.curve.z() = AnimationCurve{{0, 0}, {1, 0}};
        clip->loop = loop;
        clip->space = space;
        clip->goBackToFirstFrameAtEnd = backToFirst;
        clip->duration = duration;
        return clip;
    }
    std::shared_ptr<AnimationMinifiedPlayer> Play(AnimationClipMinified* clip, GameObject* target,
                                                  float timeScale = 1) {
        AnimationMinifiedContainer c;
        c.clip = clip;
        c.target = target;
        c.timeScale = timeScale;
        return c.Play(nullptr);
    }
    // y of the target after each of `frames` frames of 0.25 s.
    std::vector<float> Heights(GameObject* target, int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Frame(0.25f);
            out.push_back(target->transform()->localPosition().y);
        }
        return out;
    }
};

TEST_F(MinifiedClips, KeyframeValuesInEachLoopMode) {
    struct Case {
        ELoop loop;
        bool backToFirst;
        std::vector<float> heights;
        bool released;
    };
    // At 1 s the pass ends. None then holds the first frame (0) or the last (1) and releases the
    // player. Loop wraps straight to 0, so the peak value 1 is not seen at a frame. PingPong shows
    // the peak, comes back to 0 at frame 8 and rises again at frame 9, without a jump for
    // backToFirst.
    const std::vector<Case> cases = {
        {ELoop::None, true, {0.25f, 0.5f, 0.75f, 0.0f, 0.0f}, true},
        {ELoop::None, false, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}, true},
        {ELoop::Loop, true, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f}, false},
        {ELoop::PingPong, true, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}, false},
    };
    for (const Case& c : cases) {
        GameObject* target = GameObject::Create("target");
        auto p = Play(Lift(c.loop, ESpace::Force_Local, c.backToFirst), target);
        const std::vector<float> got = Heights(target, static_cast<int>(c.heights.size()));
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.heights[i], 1e-4f) << "mode " << static_cast<int>(c.loop) << " frame " << i;
        EXPECT_EQ(p->IsReleased(), c.released) << static_cast<int>(c.loop);
        if (!c.released) {
            EXPECT_EQ(p->Lifetime(), -1.0f);
        }
        p->Abort();
        Frame();
    }
}

TEST_F(MinifiedClips, RelativeSpacesAddToTheStartAndForcedOnesReplaceIt) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* w = GameObject::Create("w");
    for (GameObject* go : {a, b, w}) {
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition({3, 0, 0});
    }
    Play(Lift(ELoop::None, ESpace::Relatif_Local, false), a);
    Play(Lift(ELoop::None, ESpace::Force_Local, false), b);
    Play(Lift(ELoop::None, ESpace::Relatif_World, false), w);
    // Five frames are 1.25 s, past the end of the 1 s clip, so the held last frame adds y = 1.
    // Relative local gives 3 + 0 on x, forced local writes 0 over the 3, and relative world starts
    // from 10 + 3 = 13.
    Frames(5, 0.25f);
    EXPECT_EQ(a->transform()->localPosition(), (Vec3{3, 1, 0}));
    EXPECT_EQ(b->transform()->localPosition(), (Vec3{0, 1, 0}));
    EXPECT_EQ(w->transform()->position(), (Vec3{13, 1, 0}));
}

TEST_F(MinifiedClips, ATimeScaleStretchesThePassAndTheControllerReportsIt) {
    GameObject* target = GameObject::Create("target");
    auto* controller = target->AddComponent<AnimationMinifiedController>();
    AnimationMinifiedContainer c;
    c.guid.value = "lift";
    c.clip = Lift(ELoop::None, ESpace::Force_Local, false);
    c.target = target;
    c.timeScale = 2.0f;
    controller->resources = {c};
    controller->Play();
    // The scale multiplies the length: 1 s becomes 2 s. After seven frames 1.75 / 2 = 0.875 of the
    // lift is done; the eighth reaches 2 s and the controller drops the player.
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(controller->GetLifetime("lift"), 2.0f) << "the full length, all along";
        Frame(0.25f);
    }
    EXPECT_NEAR(target->transform()->localPosition().y, 0.875f, 1e-4f);
    Frame(0.25f);
    EXPECT_TRUE(controller->GetPlayers("lift").empty()) << "lasts 2 s";
}

TEST_F(MinifiedClips, AbortResetsTheTargetWhenTheClipAsksForIt) {
    for (bool reset : {true, false}) {
        GameObject* target = GameObject::Create("target");
        target->transform()->SetLocalPosition({1, 2, 3});
        AnimationClipMinified* clip = Lift(ELoop::Loop, ESpace::Relatif_Local, true);
        clip->resetToInitialStateWhenAborted = reset;
        auto p = Play(clip, target);
        Frames(2, 0.25f);
        p->Abort();
        Frame(0.25f);
        EXPECT_TRUE(p->IsReleased());
        // The abort is carried out in the following frame, which still moves the clip on. Without
        // a reset, progress is therefore 0.75, not the 0.5 seen at the call, and y is 2 + 0.75.
        const Vec3 expected = reset ? Vec3{1, 2, 3} : Vec3{1, 2.75f, 3};
        EXPECT_EQ(target->transform()->localPosition(), expected) << reset;
    }
}

TEST_F(MinifiedClips, PausedPlayersHoldTheirProgress) {
    GameObject* target = GameObject::Create("target");
    auto p = Play(Lift(ELoop::None, ESpace::Force_Local, false), target);
    Frame(0.25f);
    p->Pause();
    // Eight paused frames are 2 s, twice the clip's length, so a player that kept counting would
    // have finished.
    Frames(8, 0.25f);
    EXPECT_NEAR(target->transform()->localPosition().y, 0.25f, 1e-4f);
    p->Resume();
    Frame(0.25f);
    EXPECT_NEAR(target->transform()->localPosition().y, 0.5f, 1e-4f);
}

TEST_F(MinifiedClips, OnlyTheLastInstanceRestartsOrAbortsTheOthers) {
    GameObject* target = GameObject::Create("target");
    auto* controller = target->AddComponent<AnimationMinifiedController>();
    controller->onlyLastOneInstance = true;
    AnimationMinifiedContainer lift;
    lift.guid.value = "lift";
    lift.clip = Lift(ELoop::Loop, ESpace::Force_Local, true);
    lift.target = target;
    AnimationMinifiedContainer other = lift;
    other.guid.value = "other";
    other.clip = Lift(ELoop::Loop, ESpace::Force_Local, true, 2.0f);
    controller->resources = {lift, other};
    controller->Play("lift");
    auto first = controller->GetPlayers("lift").front();
    Frames(2, 0.25f);
    // The same guid reuses the running player from progress 0; a different guid aborts it. Its
    // removal from the list is checked a frame later.
    controller->Play("lift");
    EXPECT_EQ(controller->GetPlayers("lift").size(), 1u) << "restarted instead of a second one";
    EXPECT_EQ(first->loopProgress, 0.0f);
    controller->Play("other");
    EXPECT_TRUE(first->IsAborted());
    Frame();
    EXPECT_TRUE(controller->GetPlayers("lift").empty());
    EXPECT_EQ(controller->GetPlayers("other").size(), 1u);
}

TEST_F(MinifiedClips, AbortThenPlayInOneFrameKeepsTheNewPlay) {
    GameObject* target = GameObject::Create("target");
    auto* controller = target->AddComponent<AnimationMinifiedController>();
    controller->onlyLastOneInstance = true;
    AnimationMinifiedContainer lift;
    lift.guid.value = "lift";
    lift.clip = Lift(ELoop::Loop, ESpace::Force_Local, true);
    lift.target = target;
    controller->resources = {lift};
    controller->Play("lift");
    Frame();
    // A selector's [Abort lift, Play lift]: the aborted player is not the one to restart.
    Selector restart;
    restart.controller = controller;
    // The order matters: both act within one Fire, before a frame has cleared the aborted player.
    // Restarting that player would leave nothing playing after the abort is carried out, so Play
    // has to create another.
    restart.selectedValues = {{"lift", PlayType::Abort}, {"lift", PlayType::Play}};
    restart.Fire();
    Frames(2);
    ASSERT_EQ(controller->GetPlayers("lift").size(), 1u);
    EXPECT_FALSE(controller->GetPlayers("lift").front()->IsAborted());
}

TEST_F(MinifiedClips, AZeroPassLengthNeverMakesNaN) {
    GameObject* target = GameObject::Create("target");
    // The pass length is duration times scale: 1 * 0 here and 0 * 1 for q. Dividing by it could
    // give 0 / 0, a NaN that would spread into the position.
    auto p = Play(Lift(ELoop::Loop, ESpace::Force_Local, true), target, /*timeScale*/ 0.0f);
    auto q = Play(Lift(ELoop::None, ESpace::Force_Local, false, 0.0f), GameObject::Create("other"));
    Frames(3);
    EXPECT_FALSE(std::isnan(target->transform()->localPosition().y));
    EXPECT_FLOAT_EQ(target->transform()->localPosition().y, 1.0f) << "shown at its end";
    EXPECT_TRUE(q->IsReleased());

    GameObject* eased = GameObject::Create("eased");
    AnimationClipMinified* empty = Lift(ELoop::None, ESpace::Force_Local, false, 0.0f);
    AnimationClipMinified::EasyUpdate(eased, empty, 0.5f);
    EXPECT_FALSE(std::isnan(eased->transform()->localPosition().y));
}

TEST_F(MinifiedClips, EasyUpdateAndCustomCurves) {
    GameObject* target = GameObject::Create("target");
    AnimationClipMinified* clip = Lift(ELoop::None, ESpace::Relatif_Local, true, 2.0f);
    // 1 s of a 2 s clip is the middle, so y = 0.5, added to the start position passed in, not to
    // where the target stands.
    AnimationClipMinified::EasyUpdate(target, clip, 1.0f, {5, 0, 0});
    EXPECT_EQ(target->transform()->localPosition(), (Vec3{5, 0.5f, 0}));
    AnimationClipMinified::EasyUpdate(target, clip, 2.0f, {5, 0, 0});
    EXPECT_EQ(target->transform()->localPosition(), (Vec3{5, 0, 0})) << "past the end: its first frame";
    clip->goBackToFirstFrameAtEnd = false;
    target->transform()->SetLocalPosition({9, 9, 9});
    AnimationClipMinified::EasyUpdate(target, clip, 3.0f);
    EXPECT_EQ(target->transform()->localPosition(), (Vec3{9, 9, 9})) << "past the end: nothing changes";

    clip->customCurve = {{"glow", AnimationCurve::Linear(0, 0, 1, 10)}};
    auto p = Play(clip, target);
    Frame(0.25f);
    EXPECT_EQ(p->GetCustomSettingId("glow"), 0);
    EXPECT_EQ(p->GetCustomSettingId("none"), -1);
    // The clip lasts 2 s, so one frame of 0.25 s is 0.125 of the pass and the curve from 0 to 10
    // gives 1.25. An unknown name yields index -1 and value 0.
    EXPECT_NEAR(p->Eval("glow"), 1.25f, 1e-4f);
    EXPECT_EQ(p->Eval("none"), 0.0f);
}

}  // namespace
