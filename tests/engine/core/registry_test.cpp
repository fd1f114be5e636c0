// Tracked-class registries, component look-up by type identity, and in-memory objects' lifetime.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/in_memory_objects.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

// The fixture gives the tests short helpers for building cameras and for turning a camera list
// into one comparable string.
class Registries : public EngineTest {
protected:
    Camera* MakeCamera(const std::string& name, float depth, const std::string& tag = "Untagged") {
        auto* go = GameObject::Create(name);
        go->SetTag(tag);
        auto* cam = go->AddComponent<Camera>();
        cam->depth = depth;
        return cam;
    }
    // Each name is followed by a space, the last one too, so three cameras read as "C A B " and an
    // empty list gives "".
    static std::string Names(const std::vector<Camera*>& cams) {
        std::string out;
        for (Camera* c : cams) out += c->gameObject()->name() + " ";
        return out;
    }
};

// C comes first because its depth of -1 is below the 0 shared by A and B, and the tie between
// those two falls back to creation order. The main camera is still A: C leads the list but is
// tagged "Untagged", so the look-up passes over it to the first one tagged "MainCamera".
TEST_F(Registries, FollowEnableDisableActivationAndDestructionInCreationOrder) {
    Camera* a = MakeCamera("A", 0, "MainCamera");
    Camera* b = MakeCamera("B", 0, "MainCamera");
    Camera* c = MakeCamera("C", -1);
    EXPECT_EQ(Names(Camera::allCameras()), "C A B ") << "by depth, creation order among equals";
    EXPECT_EQ(Camera::main(), a);

    a->SetEnabled(false);
    EXPECT_EQ(Names(Camera::allCameras()), "C B ");
    EXPECT_EQ(Camera::main(), b);
    a->SetEnabled(true);  // back in its creation place, not at the end
    EXPECT_EQ(Names(Camera::allCameras()), "C A B ");
    EXPECT_EQ(Camera::main(), a);

    // Deactivating the owning object must take a camera out of the list just as disabling the
    // component does, although the component's own enabled flag isn't touched.
    b->gameObject()->SetActive(false);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Names(Camera::allCameras()), "A ");
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Names(Camera::allCameras()), "A B ");

    // Destroy is checked only after a Frame(). Here the whole object goes, while further down only
    // B's camera component is destroyed and its object is left; both must empty the registry slot.
    Object::Destroy(a->gameObject());
    Frame();
    EXPECT_EQ(Names(Camera::allCameras()), "B ");
    EXPECT_EQ(Camera::main(), b);
    Object::Destroy(b);
    Frame();
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_EQ(Camera::main(), nullptr);
}

// Two canvases never show up in the expected lists: the child's, because it sits under another
// canvas and so isn't a root, and the second one on Other, because an object is represented by its
// first canvas. Other's first canvas precedes Root's through its sortingOrder of -1, despite being
// created later.
TEST_F(Registries, CanvasesAreRootsDrawnThroughTheirObjectsFirstCanvas) {
    auto* root = GameObject::Create("Root");
    auto* rootCanvas = root->AddComponent<Canvas>();
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    child->AddComponent<Canvas>();
    auto* other = GameObject::Create("Other");
    auto* first = other->AddComponent<Canvas>();
    other->AddComponent<Canvas>();
    first->sortingOrder = -1;
    EXPECT_EQ(Canvas::allCanvases(), (std::vector<Canvas*>{first, rootCanvas}));
    first->SetEnabled(false);  // the object's first canvas is off: the object draws no canvas
    EXPECT_EQ(Canvas::allCanvases(), std::vector<Canvas*>{rootCanvas});
}

// Asking for the base class gives both renderers in creation order, and asking for a subclass
// narrows the same enabled set to the sprite. A Light is no Renderer and is counted in its own
// list.
TEST_F(Registries, SubclassesShareTheirTrackedBasesRegistry) {
    auto* go = GameObject::Create("Mesh");
    auto* mesh = go->AddComponent<MeshRenderer>();
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(runtime->Enabled<Renderer>(), (std::vector<Renderer*>{mesh, sprite}));
    EXPECT_EQ(runtime->Enabled<SpriteRenderer>(), std::vector<SpriteRenderer*>{sprite});
    GameObject::Create("Sun")->AddComponent<Light>();
    EXPECT_EQ(runtime->Enabled<Light>().size(), 1u);
}

// Not a component at all, only an interface. The virtual destructor makes it polymorphic, which a
// run-time cast from a component to it depends on.
struct Touchable {
    virtual ~Touchable() = default;
};
class Button : public Component, public Touchable {};  // no type identity of its own
class FancyCamera : public Camera {};

TEST_F(Registries, LookUpByTypeIdentityMatchesSubclassesInterfacesAndUnregisteredClasses) {
    auto* go = GameObject::Create("Thing");
    auto* fancy = go->AddComponent<FancyCamera>();
    auto* button = go->AddComponent<Button>();
    auto* mesh = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(go->GetComponent<Camera>(), fancy);
    EXPECT_EQ(go->GetComponent<Renderer>(), mesh);
    EXPECT_EQ(go->GetComponent<FancyCamera>(), fancy);
    EXPECT_EQ(go->GetComponent<Button>(), button);
    EXPECT_EQ(go->GetComponent<Touchable>(), button);
    EXPECT_EQ(go->GetComponent<SpriteRenderer>(), nullptr);
    // Four is the transform plus the three components added above.
    EXPECT_EQ(go->GetComponents<Component>().size(), 4u);  // the transform too

    auto* plain = GameObject::Create("Plain");
    plain->AddComponent<Camera>();
    EXPECT_EQ(plain->GetComponent<FancyCamera>(), nullptr)
        << "a base instance is not the unregistered subclass";
    EXPECT_EQ(plain->GetComponent<Button>(), nullptr);
}

TEST_F(Registries, InMemoryObjectsGoWithTheirOwnerOrWhenDestroyed) {
    // The count is compared with this starting value, so in-memory objects that exist already
    // don't disturb the sums.
    const size_t before = InMemoryObjects::Count();
    auto* go = GameObject::Create("Painted");
    auto* r = go->AddComponent<MeshRenderer>();
    auto* shared = Resources::CreateInMemory<Material>();
    r->sharedMaterials = {shared, shared};
    // Asking for materials() makes one copy per slot, even though both slots hold the same
    // material. With the shared original that makes three new objects, hence before + 3.
    const std::vector<Material*> own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], shared);
    // The raw pointers in own dangle once the renderer is gone. A Ref can still be asked then and
    // tests false, so the later checks go through these.
    const Ref<Material> first(own[0]), second(own[1]);
    EXPECT_EQ(InMemoryObjects::Count(), before + 3);

    Object::Destroy(go);
    Frame();
    EXPECT_FALSE(first) << "a renderer's copies are freed with it";
    EXPECT_FALSE(second);
    EXPECT_EQ(InMemoryObjects::Count(), before + 1) << "the shared material has no owner";

    const Ref<Material> sharedRef(shared);
    Object::Destroy(shared);
    Frame();
    EXPECT_FALSE(sharedRef);
    EXPECT_EQ(InMemoryObjects::Count(), before);

    // A copy made on a renderer that is only disabled stays.
    auto* kept = GameObject::Create("Kept")->AddComponent<MeshRenderer>();
    // The shared material is created in place, and material() then returns the renderer's own
    // copy, which is the object watched here.
    kept->sharedMaterials = {Resources::CreateInMemory<Material>()};
    const Ref<Material> copy(kept->material());
    kept->SetEnabled(false);
    Frame();
    EXPECT_TRUE(copy);
}

}  // namespace

// The first ask comes before anything is added, so a look-up that cached its miss would fail the
// next step. Adding a second Counter makes the look-up return that one, which shows that a
// remembered hit is refreshed as well.
TEST_F(Registries, SystemsAreFoundByClassAlsoWhenAddedOrReplacedAfterAnAsk) {
    struct Counter : EngineSystem {
        int id = 0;
    };
    EXPECT_EQ(runtime->GetSystem<Counter>(), nullptr);  // a miss is not remembered
    auto first = std::make_unique<Counter>();
    first->id = 1;
    runtime->AddSystem(std::move(first));
    ASSERT_NE(runtime->GetSystem<Counter>(), nullptr);
    EXPECT_EQ(runtime->GetSystem<Counter>()->id, 1);
    auto second = std::make_unique<Counter>();
    second->id = 2;
    runtime->AddSystem(std::move(second));
    EXPECT_EQ(runtime->GetSystem<Counter>()->id, 2);
    // Another runtime has its own systems.
    runtime.reset();
    // The old runtime is released before this line; a plain assignment would build the new one
    // first and have two alive for a moment.
    runtime = std::make_unique<Runtime>();
    EXPECT_EQ(runtime->GetSystem<Counter>(), nullptr);
}
