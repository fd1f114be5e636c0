/*
 * Checks the planar touch effects: rotation about z, translation and scale each leave the initial
 * pose, move towards a peak and return. A test builds an object with one effect, starts it by
 * index, looks at the transform while the motion runs and again once it has ended. The rotation
 * and translation checks compare the first step with the class's own Bounce function.
 */
#include "toolkit/touch_feedback/touch_covfefe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

using namespace Engine;
using StudioWorbel::Tools::TouchCovfefe;
using Movement = TouchCovfefe::EMovement;

namespace {

class PlanarFeedback : public EngineTest {
protected:
    TouchCovfefe* Make(std::vector<TouchCovfefe::Data> effects, Vec3 position, Vec3 euler = {}) {
        GameObject* go = GameObject::Create("Card");
        // The object stays inactive until its pose and effects are set, so the component finds
        // both in place when it is activated.
        go->SetActive(false);
        go->transform()->SetLocalPosition(position);
        go->transform()->SetEulerAngles(euler);
        auto* fx = go->AddComponent<TouchCovfefe>();
        fx->effects = std::move(effects);
        go->SetActive(true);
        return fx;
    }
    // Both peak values are filled in, but rotation uses the single number valueMaxF, while
    // translation and scale use the vector.
    static TouchCovfefe::Data Motion(Movement m, Vec3 valueMax, float valueMaxF) {
        TouchCovfefe::Data d;
        d.movement = m;
        d.valueMax = valueMax;
        d.valueMaxF = valueMaxF;
        d.time = 0.5f;
        d.movementQt = 2;
        return d;
    }
};

TEST_F(PlanarFeedback, RotationTurnsAboutZFromTheInitialAngleTowardsTheSinglePeak) {
    TouchCovfefe* fx = Make({Motion(Movement::rotation, {90, 90, 90}, 40)}, {}, {0, 0, 10});
    EXPECT_FLOAT_EQ(fx->_initialOrientation, 10.0f);
    Frame(0.02f);
    fx->StartCase(0);
    const Vec3 e = fx->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, 0.0f, 1e-3f);
    // StartCase applies a first step at once: 0.02 s of the 0.5 s duration is the 0.04 given to
    // Bounce. The factor 30 is the peak of 40 less the initial 10.
    EXPECT_NEAR(e.z, 10.0f + 30.0f * TouchCovfefe::Bounce(0.0f, 1.0f, 0.04f, 2), 1e-2f)
        << "valueMax is not used";
    EXPECT_TRUE(fx->rotationMotion().IsRunning());
    Frames(40);
    EXPECT_NEAR(fx->transform()->eulerAngles().z, 10.0f, 1e-3f);
    EXPECT_FALSE(fx->rotationMotion().IsRunning());
}

TEST_F(PlanarFeedback, TranslationMovesXYTowardsThePeakAndZTowardsZero) {
    TouchCovfefe* fx = Make({Motion(Movement::translation, {3, 5, 9}, 0)}, {1, 1, 4});
    Frame(0.02f);
    fx->StartCase(0);
    const float b = TouchCovfefe::Bounce(0.0f, 1.0f, 0.04f, 2);
    const Vec3 p = fx->transform()->localPosition();
    EXPECT_NEAR(p.x, 1.0f + 2.0f * b, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f + 4.0f * b, 1e-4f);
    // The peak's z of 9 plays no part; z runs from 4 towards 0, hence the minus sign.
    EXPECT_NEAR(p.z, 4.0f - 4.0f * b, 1e-4f);
    Frames(40);
    EXPECT_EQ(fx->transform()->localPosition(), (Vec3{1, 1, 4}));
}

TEST_F(PlanarFeedback, ScalePulsesXAndYAndAKindIsReplacedByANewOne) {
    TouchCovfefe* fx = Make({Motion(Movement::scale, {2, 2, 2}, 0)}, {});
    fx->StartCase(0);
    Frames(5);
    EXPECT_GT(fx->transform()->localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(fx->transform()->localScale().z, 1.0f);
    // Copied before the restart, because scaleMotion() afterwards gives the handle of the new
    // motion.
    const TaskHandle first = fx->scaleMotion();
    fx->StartCase(0);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(fx->scaleMotion().IsRunning());
    Frames(40);
    // The restart came in mid-pulse, yet the object returns to its original scale and not to the
    // one it had at that moment.
    EXPECT_EQ(fx->transform()->localScale(), (Vec3{1, 1, 1}));

    Vec3 reused{7, 7, 7};
    // At time 0 the result is the start value, and whatever the output held before is overwritten.
    TouchCovfefe::FullControle(Vec3{1, 1, 1}, Vec3{3, 3, 3}, 0.0f, 2, reused);
    EXPECT_EQ(reused, (Vec3{1, 1, 1}));
}

}  // namespace
