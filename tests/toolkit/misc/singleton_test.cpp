/*
 * Tests three kinds of singleton, on components, plain objects and scriptable assets, together
 * with the ManagedEnvironment registry that holds them. Instance returns the entry of the current
 * environment; failing that, a component singleton is looked for in the scene, then side-loaded
 * from an AutoLoad template, then created on a new object. Init has to run once on the registered
 * instance, and Deinit when it is turned away, destroyed or its environment closes. The registry
 * and the quit flag are static state, so several tests check what happens to them between runtimes
 * and environments.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/managed_environment.h"
#include "toolkit/misc/mono_singleton.h"
#include "toolkit/misc/scriptable_singleton.h"
#include "toolkit/misc/singleton.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {

// Counts its set-up and removal calls.
class MiscManager : public MonoSingleton<MiscManager> {
    ENGINE_OBJECT(MiscManager, MonoSingleton<MiscManager>)
public:
    int inits = 0;
    int deinits = 0;
    // Static, so it can still be read after the counted component has been destroyed. It also
    // carries over between tests, and a test that uses it has to set it to zero first.
    static inline int allDeinits = 0;
    void Init() override { ++inits; }
    void Deinit() override {
        ++deinits;
        ++allDeinits;
    }
};

// A subclass of a singleton class: reached through MiscManager::Instance().
class MiscDerivedManager : public MiscManager {
    ENGINE_OBJECT(MiscDerivedManager, MiscManager)
};

// Asks for its own Instance while it is created, as side-loaded singletons may.
class MiscCurtain : public MonoSingleton<MiscCurtain> {
    ENGINE_OBJECT(MiscCurtain, MonoSingleton<MiscCurtain>)
public:
    bool sawItselfOnCreate = false;
    int inits = 0;
    int speed = 0;
    template <class V>
    void Fields(V& v) {
        // The base fields are passed on first; adding speed here is what lets the template's JSON
        // set it.
        Base::Fields(v);
        v("speed", speed);
    }
    void Init() override { ++inits; }

protected:
    // Instance can equal this only if the clone was registered before OnCreate runs; otherwise the
    // call would start another search from within the creation.
    void OnCreate() override { sawItselfOnCreate = Instance() == this; }
};

class MiscPlain : public Singleton<MiscPlain> {
public:
    int inits = 0;
    int deinits = 0;
    void Init() override { ++inits; }
    void Deinit() override { ++deinits; }
};

class MiscTuning : public ScriptableSingleton<MiscTuning> {
    ENGINE_OBJECT(MiscTuning, ScriptableSingleton<MiscTuning>)
public:
    // Keeps the hooks in call order, so a test can tell a created asset from a loaded one.
    std::vector<std::string> calls;
    void Init() override { calls.push_back("Init"); }
    void Create() override { calls.push_back("Create"); }
    void Load() override { calls.push_back("Load"); }
};

struct Closable : IEnvironmentObject {
    int closes = 0;
    void OnClose() override { ++closes; }
};
// Used only for its typeid, as a registry key that no singleton class shares.
struct OtherKey {};

ENGINE_REGISTER(MiscManager) {}
ENGINE_REGISTER(MiscDerivedManager) {}
// A component whose construction fails while `failing` is set (a clone that cannot be made).
class MiscFragile : public Engine::Component {
    ENGINE_OBJECT(MiscFragile, Engine::Component)
public:
    static inline bool failing = false;
    // The flag is read on each construction, so a template can be loaded with it off and then fail
    // to clone with it on.
    MiscFragile() {
        if (failing) throw std::runtime_error("no memory for the clone");
    }
};

ENGINE_REGISTER(MiscCurtain) {}
ENGINE_REGISTER(MiscFragile) {}
ENGINE_REGISTER(MiscTuning) {}

class Singletons : public EngineTest {
protected:
    // An object and its components count as one, as the singleton created on a new object raises
    // it by exactly one.
    static size_t ObjectCount() { return Runtime::Current().AllObjects().size(); }
    ManagedEnvironment& registry() { return ManagedEnvironment::Instance(); }
};

TEST_F(Singletons, InstanceBeforeFirstFrameRegistersTheSceneComponentAndInitsOnce) {
    // Created first and then switched off, so a search that ignored the active state would find
    // this one instead of the one below.
    auto* inactive = GameObject::Create("Inactive")->AddComponent<MiscManager>();
    inactive->gameObject()->SetActive(false);
    auto* scene = GameObject::Create("Manager")->AddComponent<MiscManager>();

    EXPECT_EQ(MiscManager::Instance(), scene) << "only components on active objects are found";
    EXPECT_EQ(scene->env, ManagedEnvironment::ROOT_NAME);
    EXPECT_TRUE(scene->IsManaged());
    EXPECT_FALSE(inactive->IsManaged());
    Frames(2);
    EXPECT_EQ(scene->inits, 1);
    EXPECT_EQ(scene->deinits, 0);
    EXPECT_EQ(MiscManager::Instance(), scene);
}

// Instance is not called before the frame, so both components try to register on their own. The
// first wins; the second gets Deinit without ever having had Init, and keeps the default
// environment name.
TEST_F(Singletons, DuplicateInTheSceneGetsDeinitBeforeItsFirstFrame) {
    auto* first = GameObject::Create("A")->AddComponent<MiscManager>();
    auto* second = GameObject::Create("B")->AddComponent<MiscManager>();
    Frame();
    EXPECT_EQ(MiscManager::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(second->inits, 0);
    EXPECT_EQ(second->deinits, 1);
    EXPECT_EQ(second->env, MonoSingletonBase::DEFAULT_ENV_VALUE);
}

TEST_F(Singletons, SingletonFoundNowhereIsCreatedOnANewObject) {
    const size_t before = ObjectCount();
    MiscManager* created = MiscManager::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(ObjectCount(), before + 1);
    EXPECT_EQ(created->inits, 1);
    EXPECT_EQ(MiscManager::Instance(), created);
    EXPECT_EQ(ObjectCount(), before + 1);
}

// A subclass component must be registered once and initialised once, whichever path registers it first.
TEST_F(Singletons, SubclassComponentIsRegisteredOnceAndInitialisedOnce) {
    for (bool instanceFirst : {true, false}) {
        SCOPED_TRACE(instanceFirst ? "Instance before the first frame" : "first frame before Instance");
        // Empties the registry so the second pass does not start with entries of the first.
        ManagedEnvironment::Reset();
        auto* derived = GameObject::Create("Derived")->AddComponent<MiscDerivedManager>();
        if (instanceFirst) {
            EXPECT_EQ(MiscManager::Instance(), derived);
        }
        Frame();
        EXPECT_EQ(MiscManager::Instance(), derived);
        EXPECT_EQ(derived->inits, 1);
        EXPECT_EQ(derived->deinits, 0);
        // The entry is keyed by the class that derives from MonoSingleton, not by the component's
        // own class. A second entry under the subclass would lead to a second Init.
        EXPECT_EQ(registry().Get(typeid(MiscDerivedManager)), nullptr)
            << "one table entry, under the singleton class";
        // The object must be gone before the next pass, or its component would compete with the
        // new one.
        Object::Destroy(derived->gameObject());
        Frame();
    }
}

TEST_F(Singletons, DestroyedComponentIsReplacedByTheNextSceneOne) {
    MiscManager::allDeinits = 0;
    auto* old = MiscManager::Instance();
    Object::Destroy(old->gameObject());
    // Destruction takes effect during the frame, and Deinit with it. After that the old pointer is
    // dead, so the static counter is checked instead of a member.
    Frame();
    EXPECT_EQ(MiscManager::allDeinits, 1);
    auto* fresh = GameObject::Create("Next")->AddComponent<MiscManager>();
    EXPECT_EQ(MiscManager::Instance(), fresh);
    EXPECT_EQ(fresh->inits, 1);
}

TEST_F(Singletons, AfterQuitNothingIsSearchedOrCreated) {
    MiscPlain::Instance();
    auto* kept = GameObject::Create("Kept")->AddComponent<MiscCurtain>();
    EXPECT_EQ(MiscCurtain::Instance(), kept);
    // Active and in the scene, so Instance would find it before the quit. A null result afterwards
    // shows that the search is skipped as well as the creation.
    GameObject::Create("Unregistered")->AddComponent<MiscManager>();
    runtime->Quit();
    EXPECT_TRUE(MonoSingletonBase::quit());
    const size_t before = ObjectCount();
    EXPECT_EQ(MiscManager::Instance(), nullptr);
    EXPECT_EQ(ObjectCount(), before);
    EXPECT_EQ(MiscCurtain::Instance(), kept) << "what is registered is still returned";
}

TEST_F(Singletons, QuitFlagIsClearedForTheNextRuntime) {
    runtime->Quit();
    // The old runtime has to be gone before the new one is built. The quit flag is static and
    // would otherwise outlive it, and Instance would go on returning null.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    EXPECT_FALSE(MonoSingletonBase::quit());
    EXPECT_NE(MiscManager::Instance(), nullptr);
}

TEST_F(Singletons, SideLoadedCloneIsRegisteredBeforeItWakesUp) {
    Resources::RegisterText("templates/MiscCurtainTemplate",
                            R"({"object": {"name": "Curtain", "position": [3, 4, 5],
                                "components": [{"type": "MiscCurtain", "speed": 7}]}})");
    Resources::RegisterText("resources/AutoLoad/MiscAutoLoad",
                            R"({"type": "AutoLoad", "resources": ["@templates/MiscCurtainTemplate"]})");
    // There is no MiscCurtain in the scene, so the request goes to the AutoLoad list. The speed of
    // 7 proves that the result is a clone of the template and not a bare new object, and the
    // template's position of (3,4,5) is replaced by the origin.
    MiscCurtain* curtain = MiscCurtain::Instance();
    ASSERT_NE(curtain, nullptr);
    EXPECT_TRUE(curtain->sawItselfOnCreate);
    EXPECT_EQ(curtain->inits, 1);
    EXPECT_EQ(curtain->speed, 7);
    EXPECT_EQ(curtain->gameObject()->transform()->position(), Vec3(0, 0, 0));
    EXPECT_TRUE(curtain->gameObject()->activeSelf());
    GameObject* source = Resources::LoadTemplate("templates/MiscCurtainTemplate");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->activeSelf()) << "the template's active flag is restored";
    // The first frame is the other place where a component registers, and it must not initialise
    // the clone again.
    Frame();
    EXPECT_EQ(curtain->inits, 1);
}

TEST_F(Singletons, ASideLoadWhoseCloningFailsLeavesTheTemplateAsItWas) {
    Resources::RegisterText("templates/MiscCurtainTemplate",
                            R"({"object": {"name": "Curtain",
                                "components": [{"type": "MiscCurtain"}, {"type": "MiscFragile"}]}})");
    Resources::RegisterText("resources/AutoLoad/MiscAutoLoad",
                            R"({"type": "AutoLoad", "resources": ["@templates/MiscCurtainTemplate"]})");
    // Loaded while failing is still off, because loading builds a MiscFragile too. Counting the
    // objects after this point also keeps the template out of the comparison.
    GameObject* source = Resources::LoadTemplate("templates/MiscCurtainTemplate");
    ASSERT_NE(source, nullptr);
    const size_t before = ObjectCount();
    MiscFragile::failing = true;
    EXPECT_THROW(MiscCurtain::Instance(), std::runtime_error);
    // Cleared at once, since the flag is static and would make later constructions throw, in this
    // test and in others.
    MiscFragile::failing = false;
    EXPECT_TRUE(source->activeSelf()) << "the template's active flag is restored";
    EXPECT_EQ(registry().Get(typeid(MiscCurtain)), nullptr);

    MiscCurtain* curtain = MiscCurtain::Instance();
    ASSERT_NE(curtain, nullptr) << "a later request side-loads as usual";
    EXPECT_TRUE(curtain->gameObject()->activeSelf());
    EXPECT_EQ(ObjectCount(), before + 1) << "the failed clone left nothing behind";
}

TEST_F(Singletons, PlainSingletonIsCreatedOnceAndDeinitWhenItsEnvironmentCloses) {
    auto plain = MiscPlain::Instance();
    EXPECT_EQ(MiscPlain::Instance(), plain);
    EXPECT_EQ(plain->inits, 1);

    const std::string level = registry().CreateNewEnvironment("Level");
    // Instance looks in the current environment only, so after the switch it no longer sees the
    // root's MiscPlain and makes a new one.
    ASSERT_TRUE(registry().SwitchEnvironment(level));
    auto inLevel = MiscPlain::Instance();
    EXPECT_NE(inLevel, plain) << "each environment has its own";
    // Closing removes the level with its entries and makes the root current again. Only the
    // level's own singleton gets Deinit; the root's instance comes back unchanged.
    EXPECT_TRUE(registry().CloseEnvironment(level, ManagedEnvironment::ROOT_NAME));
    EXPECT_EQ(inLevel->deinits, 1);
    EXPECT_EQ(plain->deinits, 0);
    EXPECT_EQ(ManagedEnvironment::CurrentEnvironment(), ManagedEnvironment::ROOT_NAME);
    EXPECT_EQ(MiscPlain::Instance(), plain);
}

TEST_F(Singletons, ScriptableSingletonWithoutAnAssetIsCreatedInMemory) {
    MiscTuning* tuning = MiscTuning::Instance();
    ASSERT_NE(tuning, nullptr);
    // With no asset registered, Create runs before Init and Load is left out.
    EXPECT_EQ(tuning->calls, (std::vector<std::string>{"Create", "Init"}));
    EXPECT_EQ(MiscTuning::Instance(), tuning);
}

TEST_F(Singletons, ReplacingALiveEntryClosesItAndAnEmptyOneSilently) {
    auto a = std::make_shared<Closable>();
    auto b = std::make_shared<Closable>();
    // A key may be listed with a null object. It holds a place in the table but has nothing to
    // close when a real object takes over.
    registry().Set(typeid(OtherKey), nullptr);
    registry().Set(typeid(OtherKey), a);
    EXPECT_EQ(a->closes, 0) << "an empty entry is replaced without a call";
    registry().Set(typeid(OtherKey), a);
    EXPECT_EQ(a->closes, 0) << "registering the same object again is no replacement";
    registry().Set(typeid(OtherKey), b);
    EXPECT_EQ(a->closes, 1);
    EXPECT_EQ(registry().Get(typeid(OtherKey)), b.get());

    // A replaced component closes by destroying itself.
    auto* first = GameObject::Create("First")->AddComponent<MiscManager>();
    auto* second = GameObject::Create("Second")->AddComponent<MiscManager>();
    registry().Set(typeid(MiscManager), first);
    registry().Set(typeid(MiscManager), second);
    Ref<MiscManager> firstRef(first);
    // The replaced component destroys its object through the engine, so the reference turns empty
    // only once a frame has run.
    Frame();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(MiscManager::Instance(), second);
}

TEST_F(Singletons, EnvironmentsAreNamedSwitchedAndClosed) {
    EXPECT_EQ(registry().CreateNewEnvironment("N"), "N");
    // A name already taken gets a three-digit suffix that counts up, so callers have to use the
    // returned name and not the one they asked for.
    EXPECT_EQ(registry().CreateNewEnvironment("N"), "N_001");
    EXPECT_EQ(registry().CreateNewEnvironment("N"), "N_002");

    EXPECT_FALSE(registry().SwitchEnvironment("Missing"));
    EXPECT_EQ(ManagedEnvironment::CurrentEnvironment(), ManagedEnvironment::ROOT_NAME);
    // The root can never be closed, even with a valid environment to go to, and an unknown name is
    // refused as well.
    EXPECT_FALSE(registry().CloseEnvironment(ManagedEnvironment::ROOT_NAME, "N"));
    EXPECT_FALSE(registry().CloseEnvironment("Missing", ManagedEnvironment::ROOT_NAME));

    auto closable = std::make_shared<Closable>();
    ASSERT_TRUE(registry().SwitchEnvironment("N_001"));
    // Set writes to the current environment, here N_001, so the same key stays empty in the root.
    registry().Set(typeid(OtherKey), closable);
    EXPECT_EQ(registry().Get(typeid(OtherKey), "N_001"), closable.get());
    EXPECT_EQ(registry().Get(typeid(OtherKey), ManagedEnvironment::ROOT_NAME), nullptr);
    EXPECT_TRUE(registry().CloseEnvironment("N_001", "N"));
    EXPECT_EQ(closable->closes, 1);
    EXPECT_FALSE(registry().HasEnvironment("N_001"));
    EXPECT_EQ(ManagedEnvironment::CurrentEnvironment(), "N");

    // Closing the current environment towards a missing one falls back to the root, which always exists.
    EXPECT_TRUE(registry().CloseEnvironment("N", "Gone"));
    EXPECT_EQ(ManagedEnvironment::CurrentEnvironment(), ManagedEnvironment::ROOT_NAME);
}

TEST_F(Singletons, ToStringListsEnvironmentsAndEntries) {
    auto* manager = GameObject::Create("Boss")->AddComponent<MiscManager>();
    MiscManager::Instance();
    // Creating an environment does not switch to it: the root is still listed as active, and Menu
    // appears with no entries.
    registry().CreateNewEnvironment("Menu");
    EXPECT_EQ(registry().ToString(),
              "Active Environment : Root Environment\n\n"
              "Environment : Root Environment,\n\t- MiscManager = " +
                  manager->ToString() +
                  "\n\n"
                  "Environment : Menu,\n\n");
}

}  // namespace
