/*
 * Exercises the replaceable hook through which a game deletes its save, and the two components
 * that depend on it. DeleteSave::Instance() yields a base hook that cannot delete, unless another
 * is set in ManagedEnvironment under the DeleteSave type. Enable_Object_Saves turns its object on
 * or off by what the hook can do, and DeleteSaveCaller passes button clicks on to it. A
 * replacement must therefore be set before the bound objects are enabled.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "support/engine_fixture.h"
#include "toolkit/misc/managed_environment.h"
#include "toolkit/saves/delete_save.h"
#include "toolkit/saves/delete_save_caller.h"
#include "toolkit/saves/enable_object_saves.h"

using StudioWorbel::Tools::DeleteSave;
using StudioWorbel::Tools::DeleteSaveCaller;
using StudioWorbel::Tools::Enable_Object_Saves;

namespace {

// Counts deletions instead of touching any save, so the tests can tell how many clicks arrived.
class DeletableSaves : public DeleteSave {
public:
    bool CanDeleteSave() const override { return true; }
    void Delete() override { ++deleted; }
    int deleted = 0;
};

class SaveHooks : public EngineTest {
protected:
    // An object holding an Enable_Object_Saves, enabled once its settings are in place.
    Engine::GameObject* Bound(bool reverse) {
        Engine::GameObject* go = Engine::GameObject::Create("Bound");
        go->SetActive(false);
        go->AddComponent<Enable_Object_Saves>()->reverse = reverse;
        go->SetActive(true);
        return go;
    }
};

}  // namespace

TEST_F(SaveHooks, BaseHookCannotDeleteSoBoundObjectsFollowReverse) {
    EXPECT_FALSE(DeleteSave::Instance()->CanDeleteSave());
    DeleteSave::Instance()->Delete();  // does nothing
    // The object is active when CanDeleteSave() differs from reverse: false with false hides it,
    // false with true shows it.
    EXPECT_FALSE(Bound(false)->activeSelf());
    EXPECT_TRUE(Bound(true)->activeSelf());
}

TEST_F(SaveHooks, SpecialisedHookShowsDeleteControls) {
    auto saves = std::make_shared<DeletableSaves>();
    // The key is the base type, not DeletableSaves, because Instance() looks the hook up as a
    // DeleteSave.
    StudioWorbel::Tools::ManagedEnvironment::Instance().Set(typeid(DeleteSave), saves);
    EXPECT_EQ(DeleteSave::Instance().get(), saves.get());
    Engine::GameObject* shown = Bound(false);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(Bound(true)->activeSelf());
    shown->GetComponent<Enable_Object_Saves>()->DoTarget(false);
    EXPECT_FALSE(shown->activeSelf()) << "DoTarget applies the rule to a given value";
}

TEST_F(SaveHooks, CallerDeletesThroughTheHookOnEachClick) {
    auto saves = std::make_shared<DeletableSaves>();
    StudioWorbel::Tools::ManagedEnvironment::Instance().Set(typeid(DeleteSave), saves);
    Engine::GameObject* go = Engine::GameObject::Create("Delete");
    // The object stays inactive until both components are on it, so the caller finds its button
    // when it is enabled.
    go->SetActive(false);
    auto* button = go->AddComponent<Engine::Button>();
    go->AddComponent<DeleteSaveCaller>();
    go->SetActive(true);
    button->Press();
    button->Press();
    EXPECT_EQ(saves->deleted, 2);

    Engine::GameObject* plain = Engine::GameObject::Create("NoButton");
    // Without a button the caller must stay silent, which the empty log confirms.
    plain->AddComponent<DeleteSaveCaller>();  // nothing to bind to
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveHooks, CallerWithTheBaseHookChangesNothing) {
    Engine::GameObject* go = Engine::GameObject::Create("Delete");
    auto* button = go->AddComponent<Engine::Button>();
    go->AddComponent<DeleteSaveCaller>();
    button->Press();
    EXPECT_FALSE(DeleteSave::Instance()->CanDeleteSave());
    EXPECT_TRUE(log.Lines().empty());
}
