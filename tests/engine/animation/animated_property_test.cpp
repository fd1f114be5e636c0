/*
 * Checks how an animated value reaches its target: an object path, a type name and a property name
 * select the field, which a registered setter or the component's own field list then writes. One
 * Root and Child pair serves the hits, which compare the written values, and the misses, which
 * must return false.
 */
#include <gtest/gtest.h>

#include "engine/animation/animated_property.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

using namespace Engine;

class AnimatedPropertyTest : public EngineTest {};

TEST_F(AnimatedPropertyTest, ResolvesPathsTypesAndRegisteredSetters) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->AddComponent<Animator>();

    // A setter registered for a base class serves its subclasses.
    std::vector<float> got;
    AnimatedProperty::Register("Component", "test.tint", [&](Object& target, const float* v, int n) {
        EXPECT_EQ(&target, child->GetComponent<Animator>());
        got.assign(v, v + n);
    });
    const float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_TRUE(AnimatedProperty::Apply(*root, "Child", "Animator", "test.tint", rgba, 4));
    EXPECT_EQ(got, std::vector<float>(rgba, rgba + 4));
    EXPECT_NE(AnimatedProperty::Find("Animator", "test.tint"), nullptr);

    // Partial vectors keep the other components; a component float goes through the field list.
    child->transform()->SetLocalScale({5, 6, 7});
    // Two floats for a three-part property: x and y become 1 and 2 while z keeps the 7 set above.
    const float two[2] = {1, 2};
    EXPECT_TRUE(AnimatedProperty::Apply(*root, "Child", "Transform", "localScale", two, 2));
    EXPECT_EQ(child->transform()->localScale(), (Vec3{1, 2, 7}));
    const float half = 0.5f;
    EXPECT_TRUE(AnimatedProperty::Apply(*root, "Child", "Animator", "speed", &half, 1));
    EXPECT_FLOAT_EQ(child->GetComponent<Animator>()->speed, 0.5f);

    struct Miss {
        const char *path, *type, *property;
    };
    // The rows fail at different steps, such as the path, the class name or the field name. Apply
    // answers false, so a clip with a stale name is not an error that stops the caller.
    for (const Miss& m : {Miss{"Nope", "Transform", "localScale"}, Miss{"Child", "NoSuchClass", "x"},
                          Miss{"Child", "Animator", "noSuchField"}, Miss{"", "Animator", "speed"},
                          Miss{"Child", "GameObject", "colour"}})
        EXPECT_FALSE(AnimatedProperty::Apply(*root, m.path, m.type, m.property, &half, 1))
            << m.path << " " << m.type << " " << m.property;
}
