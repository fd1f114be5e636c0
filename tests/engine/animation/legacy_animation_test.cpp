/*
 * Plays clips by name through the Animation component, with no controller, and checks how playback
 * starts, advances, wraps and ends. MakeClip drives localScale.x linearly from 1 to 3 over the
 * clip, so the scale shows which time was sampled.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

using namespace Engine;

class LegacyAnimationTest : public EngineTest {
protected:
    AnimationClip* MakeClip(const std::string& name, float length, bool loop) {
        auto* clip = Resources::CreateInMemory<AnimationClip>();
        clip->SetName(name);
        clip->loop = loop;
        clip->curves.push_back(
            {"", "Transform", "localScale", {AnimationCurve::Linear(0.0f, 1.0f, length, 3.0f)}});
        return clip;
    }
};

TEST_F(LegacyAnimationTest, DefaultClipPlaysOnEnableAndStopsAtItsEnd) {
    GameObject* go = GameObject::Create("Fish");
    // Kept inactive until the clip is in place, because activating the object is what starts the
    // default clip.
    go->SetActive(false);
    auto* anim = go->AddComponent<Animation>();
    anim->SetClip(MakeClip("Swim", 1.0f, false));
    go->SetActive(true);
    ASSERT_NE(anim->clip(), nullptr);
    EXPECT_TRUE(anim->IsPlaying("Swim"));
    AnimationState* state = anim->GetState("Swim");
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->length(), 1.0f);
    Frames(5, 0.1f);
    EXPECT_NEAR(state->time(), 0.5f, 1e-4f);
    // Halfway through the clip, x is 1 + 2 * 0.5 = 2.
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-4f);
    Frames(6, 0.1f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(go->transform()->localScale().x, 3.0f, 1e-4f) << "holds its last frame";
}

TEST_F(LegacyAnimationTest, TimeIsSettableAndClipsAreFoundByName) {
    GameObject* go = GameObject::Create("Fish");
    go->SetActive(false);
    auto* anim = go->AddComponent<Animation>();
    anim->playAutomatically = false;
    anim->SetClip(MakeClip("Swim", 2.0f, true));
    anim->AddClip(MakeClip("Turn", 1.0f, false), "Turn");
    go->SetActive(true);
    EXPECT_FALSE(anim->isPlaying());
    // The count is 1 although both Swim and Turn can be played below.
    EXPECT_EQ(anim->GetClipCount(), 1);
    ASSERT_TRUE(anim->Play());
    anim->GetState("Swim")->SetTime(1.5f);  // random start
    Frames(10, 0.1f);                       // wraps at 2 s
    // The state's time is not wrapped: 1.5 + 1.0 reads 2.5. The pose is sampled at the wrapped 0.5
    // s, a quarter of the 2 s clip, so x is 1 + 2 * 0.25 = 1.5.
    EXPECT_NEAR(anim->GetState("Swim")->time(), 2.5f, 1e-4f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(anim->IsPlaying("Swim"));

    ASSERT_TRUE(anim->Play("Turn"));
    // Playing another clip stops the one that was running.
    EXPECT_FALSE(anim->IsPlaying("Swim"));
    EXPECT_TRUE(anim->IsPlaying("Turn"));
    EXPECT_FALSE(anim->Play("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip named \"Missing\""));
}
