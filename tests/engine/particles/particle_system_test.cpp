/*
 * Steps particle systems through frames of fixed length and compares particle counts, positions
 * and play states with values worked out from the settings. Systems are built inactive,
 * configured, and then activated, which starts those that play on awake; others are started with
 * Play or fed directly through Emit. Emission over time happens as frames advance, so the expected
 * counts depend on the frame lengths added up so far.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/particles/particle_system.h"
#include "support/engine_fixture.h"

using namespace Engine;

// Supplies systems that emit nothing until a test asks for it, so the counts in each test come
// from its own settings.
class ParticleTest : public EngineTest {
protected:
    // An inactive object's system, so fields are set before playOnAwake runs.
    ParticleSystem* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        // Deactivating the object before the component is added keeps playback from starting with
        // default values.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        // With no continuous rate, particles come just from bursts or Emit unless a test raises
        // this.
        ps->rateOverTime = 0.0f;
        ps->startLifetime = 1.0f;
        // A fixed seed makes runs repeatable and gives two systems with equal settings the same
        // random draws.
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 7;
        return ps;
    }
};

TEST_F(ParticleTest, BurstEmitsItsCountAndStopWithClearRemovesThem) {
    ParticleSystem* ps = Make("Boom");
    ps->bursts.push_back({0.0f, 30, 1, 0.01f});
    // Five particles in each of two cycles, 0.1 s apart: one at 0.5 s and one at 0.6 s.
    ps->bursts.push_back({0.5f, 5, 2, 0.1f});
    // Longer than the whole test, so no particle expires and the counts can only grow until the
    // clear.
    ps->startLifetime = 5.0f;
    ps->gameObject()->SetActive(true);  // playOnAwake
    EXPECT_TRUE(ps->isPlaying());
    Frame(0.02f);
    EXPECT_EQ(ps->particleCount(), 30);
    Frames(25, 0.02f);  // 0.52 s: the second burst's first cycle
    EXPECT_EQ(ps->particleCount(), 35);
    Frames(5, 0.02f);  // 0.62 s: its second cycle, then no more
    EXPECT_EQ(ps->particleCount(), 40);
    // Reaches 0.72 s, past the point where a third cycle would have fired.
    Frames(5, 0.02f);
    EXPECT_EQ(ps->particleCount(), 40);

    // The first argument extends the call to child systems, and the second removes living
    // particles as well as ending emission.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    Frame();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, StopEmittingLetsParticlesLiveOut) {
    ParticleSystem* ps = Make("Smoke");
    ps->rateOverTime = 10.0f;
    ps->gameObject()->SetActive(true);
    Frames(10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 10) << "10 per second, each living 1 s";
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // With emission stopped, the oldest particles reach their 1 s lifetime and are not replaced,
    // so the count drops.
    Frame(0.1f);
    EXPECT_LT(ps->particleCount(), 10);
    Frames(10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, IsAliveAndPlayIncludeChildSystems) {
    // The root has neither rate nor bursts, so its own count stays 0 and any life it reports must
    // come from the child.
    ParticleSystem* parent = Make("Root");
    parent->playOnAwake = false;
    ParticleSystem* child = Make("Sparks", parent->gameObject());
    child->playOnAwake = false;
    child->bursts.push_back({0.0f, 3, 1, 0.01f});
    parent->gameObject()->SetActive(true);
    child->gameObject()->SetActive(true);
    EXPECT_FALSE(parent->IsAlive());
    parent->Play();  // with children
    EXPECT_TRUE(child->isPlaying());
    Frame(0.1f);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 3);
    parent->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    EXPECT_TRUE(parent->IsAlive(true)) << "the child's particles are still alive";
    EXPECT_FALSE(parent->IsAlive(false));
    // Called without arguments, Clear must reach the child too, or the next check would still find
    // its particles.
    parent->Clear();
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleTest, NonLoopingRunEndsAfterDurationAndParticles) {
    ParticleSystem* ps = Make("Once");
    ps->loop = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 20.0f;
    ps->startLifetime = 0.3f;
    ps->gameObject()->SetActive(true);
    // After 0.5 s the duration is over, so emission has ended, but particles living 0.3 s remain
    // and the system still counts as playing.
    Frames(5, 0.1f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // Another 0.4 s outlasts the last particle's 0.3 s, which is what ends the run.
    Frames(4, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, SameSeedSameParticlesAndStartColorIsReadAtEmission) {
    auto positions = [](ParticleSystem* ps) {
        std::vector<float> out;
        // Folds one position and one velocity component into a single number per particle, so two
        // lists can be compared directly.
        for (const Particle& p : ps->particles()) out.push_back(p.position.x + 3 * p.velocity.y);
        return out;
    };
    ParticleSystem* a = Make("A");
    ParticleSystem* b = Make("B");
    for (ParticleSystem* ps : {a, b}) {
        ps->shapeType = ParticleSystemShapeType::Sphere;
        ps->startSpeed = ParticleRange(1.0f, 3.0f);
        ps->bursts.push_back({0.0f, 8, 1, 0.01f});
        ps->gameObject()->SetActive(true);
    }
    Frame(0.05f);
    ASSERT_EQ(a->particleCount(), 8);
    // Exact equality is intended: equal seeds and equal settings must lead to the same draws in
    // the same order.
    EXPECT_EQ(positions(a), positions(b));
    b->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    // The seed is changed while the system is stopped, and the following Play starts a run with
    // it.
    b->randomSeed = 8;
    b->Play();
    Frame(0.05f);
    EXPECT_NE(positions(a), positions(b));

    a->startColor = Rgba::Red;
    // Emit adds its particle at once, without a frame. The newest is at the back, and the older
    // ones keep the colour they were emitted with.
    a->Emit(1);
    EXPECT_EQ(a->particles().back().startColor, Rgba::Red);
    EXPECT_EQ(a->particles().front().startColor, Rgba::White);
}

TEST_F(ParticleTest, ShapesBoundPositionsAndDirections) {
    ParticleSystem* cone = Make("Cone");
    cone->shapeType = ParticleSystemShapeType::Cone;
    cone->angle = 20.0f;
    cone->radius = 0.5f;
    ParticleSystem* sphere = Make("Sphere");
    sphere->shapeType = ParticleSystemShapeType::Sphere;
    sphere->radius = 2.0f;
    for (ParticleSystem* ps : {cone, sphere}) {
        ps->playOnAwake = false;
        ps->startSpeed = 1.0f;
        ps->gameObject()->SetActive(true);
        // Emit works on a system that is not playing. No frame follows, so the loops below see
        // positions and velocities as they were at emission.
        ps->Emit(200);
    }
    for (const Particle& p : cone->particles()) {
        EXPECT_LE(std::hypot(p.position.x, p.position.y), 0.5f + 1e-5f);
        EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
        // The clamp keeps rounding from pushing the ratio past 1, where acos would return NaN.
        const float tilt = std::acos(std::clamp(p.velocity.z / p.velocity.Length(), -1.0f, 1.0f));
        EXPECT_LE(tilt, 20.0f * Mathf::Deg2Rad + 1e-4f);
    }
    for (const Particle& p : sphere->particles()) {
        EXPECT_LE(p.position.Length(), 2.0f + 1e-4f);
        EXPECT_NEAR(p.velocity.Length(), 1.0f, 1e-4f);
    }
}

TEST_F(ParticleTest, SimulationSpaceAndGravity) {
    ParticleSystem* local = Make("Local");
    ParticleSystem* world = Make("World");
    world->simulationSpace = ParticleSystemSimulationSpace::World;
    for (ParticleSystem* ps : {local, world}) {
        ps->playOnAwake = false;
        // No shape and no start speed means that movement can come only from gravity or from the
        // object being moved.
        ps->shapeEnabled = false;
        ps->startSpeed = 0.0f;
        ps->gravityModifier = 1.0f;
        ps->gameObject()->SetActive(true);
        ps->Emit(1);
        // The object moves after emission, which is what separates the two spaces: a local
        // particle is carried along to x = 10, a world one stays at 0.
        ps->transform()->SetPosition({10, 0, 0});
    }
    Frames(5, 0.1f);
    // v = -9.81 t, advanced per step: y = -9.81 * 0.1^2 * (1+2+3+4+5)
    const float fall = -9.81f * 0.01f * 15.0f;
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 10.0f, 1e-4f) << "moves with its object";
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 0.0f, 1e-4f) << "stays where emitted";
    // The object was moved along X alone, so Y shows pure gravity: about -1.47 in both spaces.
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).y, fall, 1e-3f);
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).y, fall, 1e-3f);
}

TEST_F(ParticleTest, PauseHoldsAndPlayResumes) {
    ParticleSystem* ps = Make("P");
    ps->rateOverTime = 10.0f;
    ps->gameObject()->SetActive(true);
    Frames(5, 0.1f);
    ps->Pause();
    // Copied by value, because the stored particle will change once playback resumes.
    const Vec3 before = ps->particles()[0].position;
    const int count = ps->particleCount();
    Frames(5, 0.1f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isPaused());
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->particles()[0].position, before);
    ps->Play();
    // The first particle is at most 0.6 s old after this frame, below its 1 s lifetime, so index 0
    // still refers to the same one.
    Frame(0.1f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_NE(ps->particles()[0].position, before);
}

TEST_F(ParticleTest, ClonedTemplatePlaysOnCreate) {
    // The pair given for startLifetime is a range, read back below as its min and max.
    Resources::RegisterText("templates/test/Confetti", R"({ "object": { "name": "Confetti", "components": [
        { "type": "ParticleSystem", "rateOverTime": 0, "startLifetime": [1, 2], "shapeType": "Sphere",
          "simulationSpace": "World", "bursts": [ { "time": 0, "count": 12 } ] } ] } })");
    GameObject* tpl = Resources::LoadTemplate("templates/test/Confetti");
    ASSERT_NE(tpl, nullptr);
    GameObject* clone = GameObject::Instantiate(tpl, Vec3{1, 2, 3}, Quat{});
    auto* ps = clone->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // Checked before any frame runs, so playback must start during Instantiate; the burst itself
    // appears with the next frame.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_FLOAT_EQ(ps->startLifetime.min, 1.0f);
    EXPECT_FLOAT_EQ(ps->startLifetime.max, 2.0f);
    Frame();
    EXPECT_EQ(ps->particleCount(), 12);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.startLifetime, 1.0f);
        EXPECT_LE(p.startLifetime, 2.0f);
    }
}
