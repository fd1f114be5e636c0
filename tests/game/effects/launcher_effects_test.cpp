/*
 * Taps, named event methods and key presses are run through engine frames here, and the tests
 * check what comes out on rigidbodies, animators and particle systems. The tap tests call Start(),
 * build an object with a collider, call Tap() and then read the result. The launcher and particle
 * tests need no touch input: they set public fields and call the methods, several of them looked
 * up by name with FindMethod, which also proves that the name is registered with its type. Results
 * that depend on time are read after a counted number of frames.
 */
#include <gtest/gtest.h>

#include "../../toolkit/misc/animator_fixture.h"
#include "../shared_copy/touch/touch_fixture.h"
#include "effects_fixture.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/effects/animation_launchers.h"
#include "game/effects/bounce_ball.h"
#include "game/effects/particle_launchers.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using EffectsTesting::Inactive;
using MiscTest::Fired;
using MiscTest::MakeAnimated;

namespace {

class PointerDownEffectsTest : public TouchTesting::TouchTest {};

// A force that acts for a single physics step changes velocity by force * step / mass. With a step
// of 0.02 s, for example, 1000 forward gives 1000 * 0.02 / 2 = 10 on z, and 300 up gives 3 on y.
TEST_F(PointerDownEffectsTest, TappedBallGetsOneKickForwardAndUp) {
    Start();
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<BoxCollider>();
    auto* body = ball->AddComponent<Rigidbody>();
    // Gravity would act in the same step and blur the upward part of the kick.
    body->useGravity = false;
    // A mass other than 1 makes the division by mass visible; a kick that ignored the mass would
    // come out twice as fast.
    body->mass = 2.0f;
    ball->AddComponent<bounceBall>();

    Tap();  // press delivered at the end of the first frame, forces applied in the next physics step
    const float step = Time::fixedDeltaTime();
    EXPECT_NEAR(body->velocity().z, 1000.0f * step / 2.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 300.0f * step / 2.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
    const Vec3 after = body->velocity();
    Frames(3);  // one kick, not a steady push
    EXPECT_NEAR(body->velocity().z, after.z, 1e-3f);
}

TEST_F(PointerDownEffectsTest, BallWithoutBodyAndDisabledLaunchersDoNothing) {
    Start();
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<BoxCollider>();
    ball->AddComponent<bounceBall>();
    // The ball has a collider but no Rigidbody, so the tap reaches a component with nothing to
    // push, which must end in a logged message.
    Tap();
    EXPECT_TRUE(log.Contains("no physics body to push"));

    Animator* animator = MakeAnimated("Door");
    animator->gameObject()->transform()->SetPosition({0, 0, 3});  // behind the ball
    ball->GetComponent<bounceBall>()->SetEnabled(false);
    auto* launch = animator->gameObject()->AddComponent<LaunchAnim>();
    launch->trigger = "Go";
    animator->gameObject()->AddComponent<BoxCollider>();
    launch->SetEnabled(false);
    Tap();
    EXPECT_FALSE(Fired(animator));
}

TEST_F(PointerDownEffectsTest, TappedObjectSetsItsTrigger) {
    Start();
    Animator* animator = MakeAnimated("Door");
    animator->gameObject()->AddComponent<BoxCollider>();
    // Only the trigger name is set; the launcher has to find the animator on its own object.
    animator->gameObject()->AddComponent<LaunchAnim>()->trigger = "Go";
    Tap();
    EXPECT_TRUE(Fired(animator));
}

class LauncherTest : public EngineTest {};

TEST_F(LauncherTest, EventEntryPointsReachTheirAnimators) {
    Animator* child = MakeAnimated("Wheel");
    auto* childLauncher = GameObject::Create("Cart")->AddComponent<animChildLancher>();
    childLauncher->anim = child;
    childLauncher->trigger = "Go";
    const MethodInfo* start = animChildLancher::StaticType().FindMethod("StartChildAnimation");
    // Ends the test here if the name isn't registered, because the next line dereferences the
    // pointer.
    ASSERT_NE(start, nullptr);
    start->invoke(*childLauncher, {});
    EXPECT_TRUE(Fired(child));

    Animator* idle = MakeAnimated("Idle");
    // Switched off first, so that enabled() being true afterwards comes from the call and not from
    // the default.
    idle->SetEnabled(false);
    auto* enabler = GameObject::Create("Enabler")->AddComponent<enableAnimator>();
    enabler->anim = idle;
    enableAnimator::StaticType().FindMethod("enableAnim")->invoke(*enabler, {});
    EXPECT_TRUE(idle->enabled());

    Animator* door = MakeAnimated("Door");
    auto* launcher = GameObject::Create("Launcher")->AddComponent<AnimationLauncher>();
    launcher->toTrigger.item = door->gameObject();
    launcher->toTrigger.trigger = "Go";
    // The trigger is expected to fire with type at 9.
    launcher->toTrigger.type = 9;
    AnimationLauncher::StaticType().FindMethod("StartAnimation")->invoke(*launcher, {});
    EXPECT_TRUE(Fired(door));

    // Launchers without an animator are harmless.
    GameObject::Create("Nothing")->AddComponent<animChildLancher>()->StartChildAnimation();
    GameObject::Create("Nothing")->AddComponent<enableAnimator>()->enableAnim();
}

class ParticleEffectsTest : public EngineTest {
protected:
    // An effect object to clone: a particle system that plays on its own.
    GameObject* Effect(const std::string& name) {
        GameObject* effect = GameObject::Create(name);
        effect->AddComponent<ParticleSystem>();
        // Well away from the host, so a clone that kept the template's own position would fail the
        // position checks.
        effect->transform()->SetPosition({9, 9, 9});
        return effect;
    }
};

// The host is turned about two axes: an offset applied in its local space would lean sideways, and
// an inherited rotation would fail the angle check. The expected place is the host's position plus
// Yoffset along world up, (1, 2 + 0.5, 3).
TEST_F(ParticleEffectsTest, CloneSitsAboveTheObjectUnrotatedAndGoesAfterItsTime) {
    GameObject* host = Inactive("Cake");
    host->transform()->SetPosition({1, 2, 3});
    host->transform()->SetEulerAngles({0, 90, 30});
    auto* launcher = host->AddComponent<ParticleInstantiate>();
    launcher->Yoffset = 0.5f;
    launcher->finishingEffect = Effect("Stars");
    host->SetActive(true);

    // The Ref reads as null once its object is destroyed, which is how the end of the clone's life
    // is seen below.
    Ref<GameObject> clone = launcher->LaunchParticle(Effect("Splash"), 1.0f);
    ASSERT_NE(clone.Get(), nullptr);
    EXPECT_EQ(clone->transform()->parent(), host->transform());
    const Vec3 p = clone->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.5f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    EXPECT_LT(Quat::Angle(clone->transform()->rotation(), Quat::Identity), 0.01f);
    EXPECT_TRUE(clone->GetComponent<ParticleSystem>()->isPlaying());
    // These two waits bracket the 1 s lifetime: 45 frames of 0.02 s make 0.9 s, with the clone
    // still there, and 10 more make 1.1 s, with it gone.
    Frames(45, 0.02f);
    EXPECT_NE(clone.Get(), nullptr);
    Frames(10, 0.02f);
    EXPECT_EQ(clone.Get(), nullptr);

    // Boom: the finishing effect, for 4 seconds, through the event entry point.
    ParticleInstantiate::StaticType().FindMethod("Boom")->invoke(*launcher, {});
    // The first clone has been destroyed by now, so the single child must be the one Boom made;
    // GetChild(0) depends on that.
    ASSERT_EQ(host->transform()->childCount(), 1);
    Ref<GameObject> boom = host->transform()->GetChild(0)->gameObject();
    // 190 frames come to 3.8 s and 15 more to 4.1 s, one on each side of the 4 s lifetime.
    Frames(190, 0.02f);
    EXPECT_NE(boom.Get(), nullptr);
    Frames(15, 0.02f);
    EXPECT_EQ(boom.Get(), nullptr);

    // A null effect gives a null result instead of an empty clone.
    EXPECT_EQ(launcher->LaunchParticle(nullptr, 1.0f), nullptr);
}

TEST_F(ParticleEffectsTest, FishActivateShowsTheFish) {
    GameObject* fish = GameObject::Create("Fish");
    fish->SetActive(false);
    auto* activator = GameObject::Create("Reef")->AddComponent<ParticleActivate>();
    activator->FishActivate();  // nothing set yet
    activator->fish = fish;
    ParticleActivate::StaticType().FindMethod("FishActivate")->invoke(*activator, {});
    EXPECT_TRUE(fish->activeSelf());
}

TEST_F(ParticleEffectsTest, KeyBurstsPlayEverySystemOnPressAndWhileHeldWhenAsked) {
    auto makeSystem = [](const char* name) {
        GameObject* go = Inactive(name);
        auto* system = go->AddComponent<ParticleSystem>();
        // Has to be set before activation; a system that started by itself would already be
        // playing when the wrong key is tried.
        system->playOnAwake = false;
        go->SetActive(true);
        return system;
    };
    ParticleSystem* a = makeSystem("A");
    ParticleSystem* b = makeSystem("B");
    auto* burst = GameObject::Create("Burst")->AddComponent<BurstParticleOnKeyPressed>();
    burst->particles = {a, b};
    burst->keyname = "space";

    InputInjector::KeyDown("x");
    Frame();
    EXPECT_FALSE(a->isPlaying());

    // The key stays down until the end of the test, so the first frame sees a fresh press and the
    // later ones see a held key.
    InputInjector::KeyDown("space");
    Frame();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());

    // Held down: only with emitIfStillPressed does it play again.
    a->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    Frame();
    EXPECT_FALSE(a->isPlaying());
    // No new press happens after the Stop above, so playing again can only come from the held key.
    burst->emitIfStillPressed = true;
    Frame();
    EXPECT_TRUE(a->isPlaying());
    InputInjector::KeyUp("space");
}

}  // namespace
