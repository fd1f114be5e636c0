/*
 * Plays pooled particle effects from JSON templates and checks their whole life: spawn, lifetime,
 * following a target, pausing, aborting and return to the pool. PlayFX clones a template or reuses
 * an idle clone and hands back a player whose elements are the particle systems of the clone and
 * its children. Time moves only through Frame and Frames, so release, following and scene changes
 * show up after the next stepped frame. Idle counts, looked up by the template's name, tell
 * whether a clone has come back.
 */
#include "toolkit/fx/pooled_fx_manager.h"

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "support/engine_fixture.h"
#include "toolkit/players/player_loop.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {

class PooledFx : public EngineTest {
protected:
    // Sparks ends by itself: its root runs 1.5 s and its child 2 s, and its particles live 3 s,
    // longer than either system emits. Smoke loops and so has no end of its own. Both templates
    // are loaded after scene A is up and a frame has passed, so the tests start inside a running
    // scene.
    void SetUp() override {
        EngineTest::SetUp();
        Resources::RegisterText("templates/Sparks", R"({ "object": { "name": "Sparks", "components": [
            { "type": "ParticleSystem", "duration": 1.5, "loop": false, "rateOverTime": 50, "startLifetime": 3 } ],
            "children": [ { "name": "Trail", "components": [
            { "type": "ParticleSystem", "duration": 2, "loop": false, "rateOverTime": 50, "startLifetime": 3 } ] } ] } })");
        Resources::RegisterText("templates/Smoke", R"({ "object": { "name": "Smoke", "components": [
            { "type": "ParticleSystem", "duration": 1, "loop": true } ] } })");
        SceneManager::RegisterSceneText("A", R"({ "objects": [] })");
        SceneManager::RegisterSceneText("B", R"({ "objects": [] })");
        SceneManager::LoadScene("A");
        Frame();
        sparks = Resources::LoadTemplate("templates/Sparks");
        smoke = Resources::LoadTemplate("templates/Smoke");
    }
    GameObject* sparks = nullptr;
    GameObject* smoke = nullptr;
};

TEST_F(PooledFx, AnEffectLivesItsLongestSystemAndReturnsToThePool) {
    auto first = PooledFxManager::PlayFX(sparks, {0, 1, 0});
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->elements.size(), 2u) << "the systems of the clone and its children";
    const ParticleSystems firstSystems = first->elements;
    // The longest duration counts, max(1.5, 2) = 2; the 3 s particle lifetime is not added to it.
    EXPECT_FLOAT_EQ(first->Lifetime(), 2.0f);
    for (const auto& s : firstSystems) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(s->transform()->position(), (Vec3{0, 1, 0}));
    }
    // Four frames of 0.25 s bring the clock to 1 s. The first effect is then due back at 2 s and
    // the second, started now, at 3 s, which the two later blocks of four frames reach in turn.
    Frames(4, 0.25f);
    auto second = PooledFxManager::PlayFX(sparks, {});
    const ParticleSystems secondSystems = second->elements;
    EXPECT_NE(second->elements.front().Get(), firstSystems.front().Get()) << "within 2 s: a second clone";
    Frames(4, 0.25f);
    EXPECT_TRUE(first->IsReleased());
    EXPECT_EQ(PooledFxManager::Instance()->Idle("Sparks"), 1u);
    EXPECT_TRUE(firstSystems.front()->IsAlive()) << "its particles finish on their own";
    Frames(4, 0.25f);
    EXPECT_TRUE(second->IsReleased());
    EXPECT_EQ(PooledFxManager::Instance()->Idle("Sparks"), 2u);
    // Both clones are idle here and the second came back last, so the pool works as a stack. Its
    // particles were still alive when it was released, which is why the zero count below shows
    // that reuse clears them.
    auto third = PooledFxManager::PlayFX(sparks, {});
    EXPECT_EQ(third->elements.front().Get(), secondSystems.front().Get()) << "the most recently returned";
    EXPECT_EQ(third->elements.front()->particleCount(), 0) << "cleared when reused";
    EXPECT_EQ(PooledFxManager::Instance()->Idle("Sparks"), 1u);
    EXPECT_EQ(PooledFxManager::PlayFX(nullptr, {}), nullptr);
}

TEST_F(PooledFx, ALoopingEffectEndsOnlyWhenAborted) {
    auto p = PooledFxManager::PlayFX(smoke, {});
    // A lifetime of -1 stands for an effect without an end. The 30 frames add up to 7.5 s, far
    // beyond the 1 s duration of Smoke, without a release.
    EXPECT_EQ(p->Lifetime(), -1.0f);
    Frames(30, 0.25f);
    EXPECT_FALSE(p->IsReleased());
    p->Abort();
    Frame();
    EXPECT_TRUE(p->IsReleased());
    EXPECT_EQ(PooledFxManager::Instance()->Idle("Smoke"), 1u);
}

// With Position the offset at the start is kept: spawn (1,2,0) minus bear (1,0,0) gives (0,2,0),
// so a bear at (5,0,3) puts the effect at (5,2,3).
TEST_F(PooledFx, FollowingKeepsTheStartOffsetAndNoneStaysAtTheSpawn) {
    GameObject* bear = GameObject::Create("bear");
    bear->transform()->SetPosition({1, 0, 0});
    auto follows = PooledFxManager::PlayFX(smoke, {1, 2, 0}, bear, FollowMode::Position);
    auto stays = PooledFxManager::PlayFX(sparks, {1, 2, 0}, bear, FollowMode::None);
    bear->transform()->SetPosition({5, 0, 3});
    Frame();
    EXPECT_EQ(follows->elements.front()->transform()->position(), (Vec3{5, 2, 3}));
    EXPECT_EQ(stays->elements.front()->transform()->position(), (Vec3{1, 2, 0}));

    bear->transform()->SetRotation(Quat::Euler(0, 90, 0));
    // Rotation copies the target's turn as it is, with no offset kept: the bear starts at 90
    // degrees and goes to 45, and the effect ends at 45. Its position stays at the spawn point
    // although the bear stands elsewhere.
    auto turns = PooledFxManager::PlayFX(smoke, {}, bear, FollowMode::Rotation);
    bear->transform()->SetRotation(Quat::Euler(0, 45, 0));
    Frame();
    EXPECT_LT(Quat::Angle(turns->elements.front()->transform()->rotation(), Quat::Euler(0, 45, 0)), 0.01f);
    EXPECT_EQ(turns->elements.front()->transform()->position(), (Vec3{0, 0, 0}));

    Object::Destroy(bear);
    Frames(2);
    EXPECT_EQ(follows->elements.front()->transform()->position(), (Vec3{5, 2, 3})) << "stays where it was";
    EXPECT_FALSE(follows->IsReleased());
}

TEST_F(PooledFx, ReleasingAPausedEffectClearsItsParticles) {
    auto running = PooledFxManager::PlayFX(smoke, {});
    auto paused = PooledFxManager::PlayFX(sparks, {});
    Frames(3, 0.1f);
    ASSERT_GT(running->elements.front()->particleCount(), 0);
    ASSERT_GT(paused->elements.front()->particleCount(), 0);
    // The system handles are copied before the abort, so the checks after the release do not
    // depend on what the player still holds.
    const ParticleSystems runningSystems = running->elements;
    const ParticleSystems pausedSystems = paused->elements;
    paused->Pause();
    EXPECT_TRUE(pausedSystems.front()->isPaused());
    running->Abort();
    paused->Abort();
    Frame(0.1f);
    EXPECT_GT(runningSystems.front()->particleCount(), 0) << "live particles finish";
    EXPECT_FALSE(runningSystems.front()->isEmitting());
    EXPECT_EQ(pausedSystems.front()->particleCount(), 0);
    EXPECT_EQ(pausedSystems.back()->particleCount(), 0) << "children too";
}

// The holder outlives the scene change but the spawned clone does not, so the player has to end
// without its systems, leave the controller and the player loop, and log no error.
TEST_F(PooledFx, AnEffectWhoseSystemsWentWithTheirSceneEndsQuietly) {
    GameObject* holder = GameObject::Create("holder");
    auto* controller = holder->AddComponent<FxController>();
    FxContainer c;
    c.guid.value = "smoke";
    c.particles = smoke;
    c.offset = {0, 1, 0};
    controller->resources = {c};
    SceneManager::DontDestroyOnLoad(holder);
    controller->Play();
    ASSERT_EQ(controller->GetPlayers("smoke").size(), 1u);
    auto p = controller->GetPlayers("smoke").front();
    EXPECT_EQ(p->elements.front()->transform()->position(), (Vec3{0, 1, 0}));
    SceneManager::LoadScene("B");
    Frames(2);
    EXPECT_TRUE(p->IsReleased());
    EXPECT_TRUE(controller->GetPlayers("smoke").empty()) << "the surviving controller forgets it";
    EXPECT_EQ(PlayerLoop::Count(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
