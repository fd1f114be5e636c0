/*
 * Drives rigid bodies through whole frames and compares their motion and contact reports with hand
 * calculations. Bodies are sphere colliders with a Rigidbody added, some dropped on a box floor
 * and some pushed without gravity. A default frame matches one fixed physics step of 0.02 s, which
 * the expected distances and speeds rely on. The later tests cover how frame time is split into
 * steps, and what happens when bodies are moved, disabled or destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

using namespace Engine;
using namespace PhysicsTest;

namespace PhysicsTest {

// Records every collision-enter it receives.
class ContactRecorder : public Component, public ICollisionHandler {
    ENGINE_OBJECT(ContactRecorder, Component)
public:
    struct Seen {
        std::string other;
        std::vector<ContactPoint> contacts;
        float frameTime;
    };
    std::vector<Seen> seen;
    void OnCollisionEnter(const Collision& c) override {
        // Stores copies of the name and contacts, so a test can examine them long after the
        // callback has returned.
        seen.push_back({c.gameObject->name(), c.contacts, Time::time()});
    }
};
ENGINE_REGISTER(ContactRecorder) {}

}  // namespace PhysicsTest

// Builds the two bodies the tests share: a ball whose size can be chosen, and a floor that has a
// collider but no Rigidbody and so stays put.
class Dynamics : public EngineTest {
protected:
    Rigidbody* Ball(Vec3 at, float radius = 0.25f) {
        auto* s = Spawn<SphereCollider>("Ball", at);
        s->radius = radius;
        return s->gameObject()->AddComponent<Rigidbody>();
    }
    BoxCollider* Floor() {
        // Centred at -0.5 with a height of 1, so its top lies at y = 0 and a resting ball's centre
        // ends at its radius.
        auto* box = Spawn<BoxCollider>("Floor", {0, -0.5f, 0});
        box->size = {10, 1, 10};
        return box;
    }
};

TEST_F(Dynamics, BallFallsUnderGravityLandsAndReportsTheContactOnBothObjects) {
    BoxCollider* floor = Floor();
    auto* floorRec = floor->gameObject()->AddComponent<ContactRecorder>();
    Rigidbody* ball = Ball({1, 2, 0});
    auto* ballRec = ball->gameObject()->AddComponent<ContactRecorder>();

    Frames(25);  // 0.5 s in free fall: y = 2 - g t² / 2
    EXPECT_NEAR(ball->transform()->position().y, 2.0f - 0.5f * 9.81f * 0.25f, 0.05f);
    EXPECT_NEAR(ball->velocity().y, -9.81f * 0.5f, 0.05f);
    // At 0.5 s the centre is still near 0.77, well above the 0.25 at which the ball would touch.
    EXPECT_TRUE(ballRec->seen.empty());

    Frames(50);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f) << "resting on the floor";
    EXPECT_NEAR(ball->transform()->position().x, 1.0f, 1e-3f);
    ASSERT_EQ(ballRec->seen.size(), 1u) << "one enter for a resting contact";
    ASSERT_EQ(floorRec->seen.size(), 1u);
    EXPECT_EQ(ballRec->seen[0].other, "Floor");
    EXPECT_EQ(floorRec->seen[0].other, "Ball");
    // It touched down after about sqrt(2 * 1.75 / g) = 0.6 s.
    EXPECT_NEAR(ballRec->seen[0].frameTime, 0.6f, 0.05f);
    ASSERT_FALSE(ballRec->seen[0].contacts.empty());
    const ContactPoint& p = ballRec->seen[0].contacts[0];
    EXPECT_NEAR(p.point.x, 1.0f, 0.02f);
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_NEAR(p.point.z, 0.0f, 0.02f);
    EXPECT_GT(p.normal.y, 0.99f) << "from the floor towards the ball";
    EXPECT_EQ(p.thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(p.otherCollider, floor);
    // Each object sees the contact from its own side, so the floor's normal is the reverse of the
    // ball's.
    EXPECT_LT(floorRec->seen[0].contacts[0].normal.y, -0.99f);
}

TEST_F(Dynamics, BouncyBallReportsEachNewTouch) {
    Floor()->bounciness = 0.9f;
    Rigidbody* ball = Ball({0, 2, 0});
    ball->GetComponent<Collider>()->bounciness = 0.9f;
    auto* rec = ball->gameObject()->AddComponent<ContactRecorder>();
    float highest = 0.0f;  // after the first touch-down
    for (int i = 0; i < 100; ++i) {
        Frame();
        // Heights count only after the first touch, since the starting height of 2 would satisfy
        // the check without a bounce.
        if (!rec->seen.empty()) highest = std::max(highest, ball->transform()->position().y);
    }
    EXPECT_GT(highest, 1.0f) << "it bounced well up";
    EXPECT_GE(rec->seen.size(), 2u) << "a second touch-down is a second enter";
}

TEST_F(Dynamics, ImpulseForceTorqueAndKinematicBodies) {
    // Without gravity, each change of velocity below can be traced to one applied force.
    Physics::gravity = Vec3::Zero;
    Rigidbody* ball = Ball({0, 0, 0});
    ball->mass = 2.0f;
    // An impulse is divided by mass, 4 / 2 = 2, while the velocity change on the next line ignores
    // mass and adds its full 1.
    ball->AddForce({4, 0, 0}, ForceMode::Impulse);  // +2 m/s
    ball->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Frame();
    EXPECT_TRUE(Approximately(ball->velocity(), Vec3{2, 0, 1}, 1e-4f));
    // One step at 2 m/s: 2 * 0.02 = 0.04.
    EXPECT_NEAR(ball->transform()->position().x, 0.04f, 1e-4f);
    ball->AddForce({0, 100, 0});  // one 0.02 s step at 50 m/s²: +1 m/s
    Frame();
    EXPECT_NEAR(ball->velocity().y, 1.0f, 1e-4f);
    Frame();
    EXPECT_NEAR(ball->velocity().y, 1.0f, 1e-4f) << "a force acts for one step only";
    ball->AddTorque({0, 1, 0}, ForceMode::Impulse);
    Frame();
    EXPECT_GT(ball->angularVelocity().y, 0.1f);
    EXPECT_NE(ball->transform()->rotation(), Quat::Identity);

    // A kinematic body keeps to its transform and ignores forces.
    Rigidbody* k = Ball({5, 0, 0});
    k->isKinematic = true;
    k->AddForce({100, 0, 0}, ForceMode::Impulse);
    Frames(3);
    EXPECT_EQ(k->transform()->position(), (Vec3{5, 0, 0}));
    // No frame runs between this move and the ray, so the query has to pick up the new transform
    // itself. The hit is at 3 plus the radius 0.25.
    k->transform()->SetPosition({5, 3, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({5, 10, 0}, Vec3::Down), hit));
    EXPECT_NEAR(hit.point.y, 3.25f, 1e-4f);
}

TEST_F(Dynamics, FixedStepsAccumulateAndAreCappedPerFrame) {
    Physics::gravity = Vec3::Zero;
    Rigidbody* ball = Ball({0, 0, 0});
    ball->SetVelocity({1, 0, 0});
    auto x = [&] { return ball->transform()->position().x; };
    Frame(0.05f);  // two steps, 0.01 s left over
    EXPECT_NEAR(x(), 0.04f, 1e-5f);
    Frame(0.01f);  // the leftover completes a third
    EXPECT_NEAR(x(), 0.06f, 1e-5f);
    // Less than one step has built up, so nothing moves yet.
    Frame(0.005f);
    EXPECT_NEAR(x(), 0.06f, 1e-5f);
    // 0.3 s would be 15 steps; three add 0.06.
    Frame(0.3f);  // at most three steps in one frame
    EXPECT_NEAR(x(), 0.12f, 1e-5f);
    Time::SetFixedDeltaTime(0.01f);
    // Two steps of 0.01 s add 0.02. Had the time beyond the cap been kept, a third step would run
    // here and x would reach 0.15.
    Frame(0.02f);
    EXPECT_NEAR(x(), 0.14f, 1e-5f);
}

TEST_F(Dynamics, TeleportingDisablingAndRemovingBodies) {
    Floor();
    Rigidbody* ball = Ball({0, 3, 0});
    Frames(10);
    ball->transform()->SetPosition({2, 5, 0});  // a teleport keeps falling from there
    Frame();
    EXPECT_NEAR(ball->transform()->position().x, 2.0f, 1e-4f);
    EXPECT_LT(ball->transform()->position().y, 5.0f);
    EXPECT_GT(ball->transform()->position().y, 4.5f);

    ball->SetEnabled(false);  // without its body the collider stands still in the world
    // Read after disabling, as the reference for both the standstill and the later fall.
    const Vec3 stopped = ball->transform()->position();
    Frames(5);
    EXPECT_EQ(ball->transform()->position(), stopped);
    RaycastHit hit;
    // The ray starts 10 above the ball, and hitting its collider shows that the shape stays in the
    // world without a body.
    ASSERT_TRUE(Physics::Raycast(Ray(stopped + Vec3{0, 10, 0}, Vec3::Down), hit));
    EXPECT_EQ(hit.collider.Get(), ball->GetComponent<Collider>());
    ball->SetEnabled(true);
    Frames(5);
    EXPECT_LT(ball->transform()->position().y, stopped.y);
    Object::Destroy(ball->gameObject());
    Frames(3);
    // The length of 10 ends the ray at the stopped height, well above the floor, which an
    // unlimited ray would hit.
    EXPECT_FALSE(Physics::Raycast(Ray(stopped + Vec3{0, 10, 0}, Vec3::Down), hit, 10.0f));
}
