/*
 * Tests component searches down a transform hierarchy, copying of components by their declared
 * fields, and lookup of derived classes. Three small component classes are declared and registered
 * here; Marker carries the data, SpecialMarker tells exact class from derived class, and Other is
 * unrelated to both. The fixture supplies a chain of three objects, to which each test adds the
 * components it needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"
#include "toolkit/extensions/component_copy.h"
#include "toolkit/extensions/hierarchy_extensions.h"
#include "toolkit/extensions/transform_extensions.h"
#include "toolkit/extensions/type_extensions.h"

namespace StudioWorbel::Tools::Extensions {

class Marker : public Engine::Component {
    ENGINE_OBJECT(Marker, Engine::Component)
public:
    int value = 0;
    std::string label;
    Engine::Ref<Engine::Transform> target;
    int hidden = 0;  // not a designer field: stays behind in copies
    // Names the fields that visitors such as the copy can see. Base::Fields goes first so that
    // inherited fields are visited too; a member left out here is invisible to them.
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("value", value);
        v("label", label);
        v("target", target);
    }
};
// Adds nothing to Marker, so a difference in behaviour can come only from its class.
class SpecialMarker : public Marker {
    ENGINE_OBJECT(SpecialMarker, Marker)
};
class Other : public Engine::Component {
    ENGINE_OBJECT(Other, Engine::Component)
};
// The order matters: the last test expects Marker before SpecialMarker because they are registered
// that way.
ENGINE_REGISTER(Marker) {}
ENGINE_REGISTER(SpecialMarker) {}
ENGINE_REGISTER(Other) {}

}  // namespace StudioWorbel::Tools::Extensions

using namespace StudioWorbel::Tools::Extensions;
using Engine::GameObject;

namespace {

class HierarchyTest : public EngineTest {
protected:
    // A chain root A > B > C.
    void SetUp() override {
        EngineTest::SetUp();
        a = GameObject::Create("A");
        b = GameObject::Create("B");
        c = GameObject::Create("C");
        b->transform()->SetParent(a->transform());
        c->transform()->SetParent(b->transform());
    }
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
};

// Records the name and depth of each marker visited. Returning true accepts the marker, and so
// makes its object count towards the depth of those below it.
std::vector<std::pair<std::string, int>> Depths(GameObject* root) {
    std::vector<std::pair<std::string, int>> seen;
    GetComponentsHierarchy<Marker>(root, [&seen](Marker* m, int depth) {
        seen.emplace_back(m->gameObject()->name(), depth);
        return true;
    });
    return seen;
}

TEST_F(HierarchyTest, DepthGrowsOnlyBelowObjectsThatContributed) {
    a->AddComponent<Marker>();
    Marker* middle = b->AddComponent<Marker>();
    c->AddComponent<Marker>();
    EXPECT_EQ(Depths(a), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 1}, {"C", 2}}));

    // Removed at once, so the next search no longer sees it. C is still two levels below A but now
    // has one contributing ancestor, hence depth 1.
    Engine::Object::DestroyImmediate(middle);
    EXPECT_EQ(Depths(a), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"C", 1}}));
}

TEST_F(HierarchyTest, SearchesArePreOrderAndFiltered) {
    GameObject* b2 = GameObject::Create("B2");
    // Attached after B, so B2 is the later sibling and B's whole subtree is searched before it.
    b2->transform()->SetParent(a->transform());
    c->AddComponent<Marker>()->value = 1;
    b2->AddComponent<Marker>()->value = 2;
    auto all = GetComponentsHierarchy<Marker>(a->transform());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->value, 1);  // C's subtree comes before the later child B2

    EXPECT_EQ(GetComponentHierarchy<Marker>(a)->value, 1);
    Marker* two = GetComponentHierarchy<Marker>(a, [](Marker* m) { return m->value == 2; });
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->gameObject(), b2);
    EXPECT_EQ(GetComponentHierarchy<Other>(a), nullptr);
    // A starting depth other than 0 carries through.
    auto deep = GetComponentsHierarchy<Marker>(a, 5, [](Marker*, int depth) { return depth == 5; });
    EXPECT_EQ(deep.size(), 2u);
}

TEST_F(HierarchyTest, HierarchyPathAndRecursiveAction) {
    EXPECT_EQ(HierarchyPath(c->transform()), "A/B/C");
    EXPECT_EQ(HierarchyPath(a->transform()), "A");
    std::vector<std::string> visited;
    RecusiveAction(a->transform(),
                   [&visited](Engine::Transform* t) { visited.push_back(t->gameObject()->name()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(HierarchyTest, GetCopyOfCopiesDesignerFieldsOfTheSameClassOnly) {
    Marker* source = a->AddComponent<Marker>();
    source->value = 7;
    source->label = "seven";
    source->target = c->transform();
    source->hidden = 9;
    // The enabled state is expected to travel with the copy, although Marker's own field list does
    // not mention it.
    source->SetEnabled(false);
    Marker* target = b->AddComponent<Marker>();
    EXPECT_EQ(GetCopyOf(target, source), target);
    EXPECT_EQ(target->value, 7);
    EXPECT_EQ(target->label, "seven");
    // The reference is copied as it is: it still points to the same C, not to a counterpart near
    // the target.
    EXPECT_EQ(target->target.Get(), c->transform());
    EXPECT_EQ(target->hidden, 0);
    EXPECT_FALSE(target->enabled());

    Other* other = b->AddComponent<Other>();
    SpecialMarker* special = b->AddComponent<SpecialMarker>();
    // SpecialMarker is refused although it derives from Marker, so the copy demands the same class
    // and not merely a compatible one.
    for (Engine::Component* wrong : std::vector<Engine::Component*>{other, special}) {
        try {
            GetCopyOf<Marker>(target, wrong);
            FAIL() << "copy across classes must fail";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Type not compatible Exception");
        }
    }
}

TEST_F(HierarchyTest, AddComponentCopiesTheGivenComponent) {
    SpecialMarker* source = a->AddComponent<SpecialMarker>();
    source->value = 3;
    Marker* copy = AddComponent<Marker>(c, source);
    ASSERT_NE(copy, nullptr);
    // The template argument fixes only the returned pointer type. The new component takes the
    // run-time class of the source, which also meets the same-class rule of the copy.
    EXPECT_EQ(&copy->GetType(), &SpecialMarker::StaticType());
    EXPECT_EQ(copy->value, 3);
    EXPECT_EQ(copy->gameObject(), c);
}

TEST(TypeExtensions, ChildrenInRegistrationOrder) {
    // The flag decides whether the class itself is listed along with those derived from it.
    auto withBase = GetChildrenTypeOf(Marker::StaticType(), true);
    ASSERT_EQ(withBase.size(), 2u);
    EXPECT_EQ(withBase[0], &Marker::StaticType());
    EXPECT_EQ(withBase[1], &SpecialMarker::StaticType());
    // A container type stands for its element class: std::vector<Marker*> is searched as Marker,
    // and false leaves Marker itself out.
    auto fromList = GetChildrenTypeOf<std::vector<Marker*>>(false);
    ASSERT_EQ(fromList.size(), 1u);
    EXPECT_EQ(fromList[0], &SpecialMarker::StaticType());
}

}  // namespace
