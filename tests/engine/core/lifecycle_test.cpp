/*
 * Checks when component hooks run as objects are created, activated, updated and destroyed, and
 * what handles, searches and transforms return along the way. Recorder components append
 * "label.moment" strings to the global g_events, and tests compare that list with the expected
 * sequence, often clearing it between steps. Creating and enabling happen inside the call that
 * causes them, whereas starting, updating and destroying need a frame. The fixture's Add prepares
 * a Recorder before attaching it, because attaching already fires hooks.
 */
#include <gmock/gmock.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "recorder.h"
#include "support/engine_fixture.h"

using namespace Engine;
using TestSupport::g_events;
using TestSupport::Recorder;
using testing::ElementsAre;

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is global and outlives a test, so entries from an earlier one must be dropped.
        g_events.clear();
    }
    Recorder* Add(GameObject* go, const std::string& label, bool enabled = true) {
        auto* r = new Recorder();
        // Label and enabled state are set before attaching, because AddComponent may run OnCreate
        // and OnEnable at once. A label set afterwards would leave "r.create" in the list.
        r->label = label;
        r->SetEnabled(enabled);
        // Ownership moves to the game object. The returned pointer is only borrowed and dangles
        // once the component is destroyed.
        return static_cast<Recorder*>(go->AddComponent(std::unique_ptr<Component>(r)));
    }
};

TEST_F(Lifecycle, OrderOfMomentsOverFramesAndDestruction) {
    GameObject* go = GameObject::Create("A");
    Add(go, "a");
    EXPECT_THAT(g_events, ElementsAre("a.create", "a.enable"));  // synchronous inside AddComponent
    g_events.clear();
    Frame();
    EXPECT_THAT(g_events, ElementsAre("a.start", "a.update", "a.late"));
    g_events.clear();
    Object::Destroy(go);
    EXPECT_TRUE(g_events.empty()) << "destruction waits for the end of the phase";
    Frame();
    // No update or late entry appears, so an object destroyed between frames is not updated again.
    EXPECT_THAT(g_events, ElementsAre("a.disable", "a.destroy"));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    GameObject* go = GameObject::Create("A");
    Recorder* r = Add(go, "a", false);
    Frame();
    EXPECT_THAT(g_events, ElementsAre("a.create"));
    g_events.clear();
    // Enabling fires OnEnable within the call, but OnStart still waits for the next frame.
    r->SetEnabled(true);
    EXPECT_THAT(g_events, ElementsAre("a.enable"));
    g_events.clear();
    Frame();
    EXPECT_THAT(g_events, ElementsAre("a.start", "a.update", "a.late"));
}

TEST_F(Lifecycle, InactiveObjectDefersCreationUntilActivatedInPreOrder) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    Add(parent, "p");
    GameObject* child = GameObject::Create("C");
    // Parented before its component is added, so the child is already inactive through its parent
    // and Add records nothing.
    child->transform()->SetParent(parent->transform());
    Add(child, "c");
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // The parent's create and enable both come before the child's create; the hooks are not
    // grouped by kind across the tree.
    EXPECT_THAT(g_events, ElementsAre("p.create", "p.enable", "c.create", "c.enable"));
    g_events.clear();
    parent->SetActive(false);
    EXPECT_THAT(g_events, ElementsAre("p.disable", "c.disable"));
}

TEST_F(Lifecycle, QuitRunsOnQuitBeforeShutdownDestruction) {
    GameObject* go = GameObject::Create("A");
    Add(go, "a");
    g_events.clear();
    // Tears the engine down while the object is still alive, so go must not be used after this.
    runtime.reset();
    EXPECT_THAT(g_events, ElementsAre("a.quit", "a.disable", "a.destroy"));
}

TEST_F(Lifecycle, HandlesToDestroyedObjectsTestNullAndThrow) {
    GameObject* go = GameObject::Create("A");
    Ref<Recorder> ref = Add(go, "a");
    Ref<GameObject> goRef = go;
    Object::Destroy(go);
    EXPECT_TRUE(ref) << "pending destruction still tests live";
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    // A handle whose target was destroyed tests as null but is not empty, which tells it apart
    // from one that was never set.
    EXPECT_FALSE(ref.IsEmpty());
    EXPECT_THROW(ref->SetEnabled(false), MissingObjectError);
    EXPECT_THROW(goRef->SetActive(true), MissingObjectError);
    Ref<Recorder> empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_THROW(empty->label.size(), MissingObjectError);
}

TEST_F(Lifecycle, TimedDestructionUsesScaledTime) {
    GameObject* go = GameObject::Create("A");
    Ref<GameObject> ref = go;
    Object::Destroy(go, 0.1f);
    // The delay is counted in the frame times passed in, so no real waiting is involved. Four
    // steps stay below 0.1 s and the fifth reaches it.
    Frames(4, 0.02f);  // 0.08 s
    EXPECT_TRUE(ref);
    Frame(0.02f);  // 0.10 s
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    GameObject* go = GameObject::Create("A");
    Recorder* r = Add(go, "a");
    Object::Destroy(r);
    Object::Destroy(r);  // a second request is a no-op
    Frame();
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // Two requests were made above, yet the hook may run only once.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "a.destroy"), 1);
}

TEST_F(Lifecycle, FailingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        int updates = 0;
        void Update() override {
            ++updates;
            throw std::runtime_error("boom");
        }
    };
    GameObject* go = GameObject::Create("A");
    auto* t = static_cast<Thrower*>(go->AddComponent(std::make_unique<Thrower>()));
    Add(go, "b");
    Frames(2);
    // A second update shows that a component is not switched off after throwing.
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "b.update"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(Lifecycle, HierarchySearchesArePreOrderAndSkipInactiveUnlessAsked) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform());
    a1->transform()->SetParent(a->transform());
    b->transform()->SetParent(root->transform());
    // Added in the order b, a1, a, so a result of a, a1, b can come only from walking the tree,
    // not from the order of adding.
    for (GameObject* go : {b, a1, a}) Add(go, go->name());
    a->SetActive(false);
    auto labels = [](const std::vector<Recorder*>& rs) {
        std::vector<std::string> out;
        for (auto* r : rs) out.push_back(r->label);
        return out;
    };
    EXPECT_THAT(labels(root->GetComponentsInChildren<Recorder>()), ElementsAre("b"));
    EXPECT_THAT(labels(root->GetComponentsInChildren<Recorder>(true)), ElementsAre("a", "a1", "b"));
    // The search begins at the object itself, and it finds the component even though a1 is
    // inactive through its parent.
    EXPECT_EQ(a1->GetComponentInParent<Recorder>()->label, "a1");
    EXPECT_EQ(GameObject::Find("root/b"), b);
    EXPECT_EQ(GameObject::Find("a1"), nullptr) << "inactive objects are not found";
}

TEST_F(Lifecycle, TransformWorldAndLocalPoses) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    parent->transform()->SetPosition({1, 0, 0});
    parent->transform()->SetRotation(Quat::Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    // With false the local pose is kept instead of the world pose, so the parent's scale and
    // rotation apply to the child in full.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's (1, 0,
    // 0), giving x = 3.
    Vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);  // +Z forward turned by yaw 90 points to +X, scaled by 2
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    Vec3 f = child->transform()->forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    child->transform()->SetParent(nullptr);  // world pose stays
    EXPECT_NEAR(child->transform()->position().x, 3.0f, 1e-5f);
    // To keep its world size without a parent, the child takes over the parent's scale of 2 as its
    // own.
    EXPECT_NEAR(child->transform()->localScale().x, 2.0f, 1e-5f);
}
