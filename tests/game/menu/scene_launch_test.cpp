/*
 * Follows the ways from one scene to another: a play button and a home button that go through the
 * curtain, and two helpers, one re-running a loader and one changing scene directly. Each test
 * starts from the same boot and menu scenes and steps frames until a change has run its course.
 * The curtain takes one change at a time and drops requests made meanwhile, so the recorded
 * curtain states show how many changes really began.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "game/menu/button_home.h"
#include "game/menu/launch_scene.h"
#include "game/menu/load_level.h"
#include "game/menu/next_scene.h"
#include "game/shared_copy/transition/curtain_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using namespace CurtainTest;

namespace {

template <class T>
T* Find() {
    for (GameObject* go : Runtime::Current().AllObjects())
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
}

class SceneLaunch : public CurtainFixture {
protected:
    // "Boot" (the curtain), "Menu" with a play button for "Forest", "Level" with the home button.
    void LoadMenu() {
        // The boot scene comes first because it brings the curtain that the later scenes ask for
        // their changes.
        LoadBoot(0.0f);
        // Play lists its LoadLevel ahead of the Button, to show that the order of components does
        // not matter. Sign has no button at all.
        SceneManager::RegisterSceneText("Menu", R"({ "objects": [
            { "name": "Play", "components": [ { "type": "LoadLevel", "scene": "Forest" }, { "type": "Button" } ] },
            { "name": "Sign", "components": [ { "type": "LoadLevel", "scene": "Farm" } ] } ] })");
        SceneManager::RegisterSceneText("Level", R"({ "objects": [
            { "name": "Home", "components": [ { "type": "Button" }, { "type": "ButtonHome", "scene": "Menu" } ] } ] })");
        SceneManager::LoadScene("Menu");
        Frame(kDt);
    }
    // Each scene change passes through Closing once, so this counts the changes that began; a
    // dropped request adds nothing.
    int Closings() const {
        const std::vector<State> s = States();
        return static_cast<int>(std::count(s.begin(), s.end(), State::Closing));
    }
};

TEST_F(SceneLaunch, PlayButtonAsksTheCurtainForItsWorld) {
    LoadMenu();
    ASSERT_TRUE(Find<LoadLevel>());
    log.Clear();
    Button* play = nullptr;
    // Picked by name, since two objects carry a LoadLevel and only this one has a button to press.
    for (GameObject* go : Runtime::Current().AllObjects())
        if (go->name() == "Play") play = go->GetComponent<Button>();
    ASSERT_TRUE(play);
    EXPECT_EQ(play->onClick.ListenerCount(), 1u) << "listed before its button, it still finds it";

    play->Press();
    EXPECT_TRUE(curtain->loading) << "the click goes to the curtain, not straight to the scene";
    // The menu is still there right after the press: the scenes are swapped later in the change,
    // which RunChange plays to its end.
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Menu"));
    RunChange();
    EXPECT_EQ(States(), kFiveSteps);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Forest"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Menu"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the buttonless LoadLevel stays quiet";
}

TEST_F(SceneLaunch, HomeFiresOnceForRepeatedBackKeysAndPresses) {
    LoadMenu();
    SceneManager::LoadScene("Level");
    Frame(kDt);
    ButtonHome* home = Find<ButtonHome>();
    ASSERT_TRUE(home);

    // The first back key locks home and starts the curtain. All that follows up to RunChange
    // repeats the request while that change is under way.
    PressKey(ButtonHome::BACK_KEY, kDt);
    EXPECT_TRUE(home->isLock);
    EXPECT_TRUE(curtain->loading);
    PressKey(ButtonHome::BACK_KEY, kDt);
    home->LaunchScene();
    Button* button = home->gameObject()->GetComponent<Button>();
    // The added listener makes sure that the press ends in LaunchScene, in addition to the direct
    // call above.
    button->onClick.AddListener([home] { home->LaunchScene(); });
    button->Press();
    RunChange();

    EXPECT_EQ(Closings(), 1) << "one change for every press and back key";
    EXPECT_EQ(States(), kFiveSteps);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Menu"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Level"));
}

TEST_F(SceneLaunch, HomeIgnoredByABusyCurtainStaysUsable) {
    LoadMenu();
    curtain->LoadSceneByName_Transition("Level");
    // Frames until the level is there while the curtain is still opening on it.
    ButtonHome* home = nullptr;
    // Stops at the first frame in which the home button exists. That is the window the test needs:
    // the level is loaded, but the curtain has not finished.
    for (int i = 0; i < 100 && !home; ++i) {
        Frame(kDt);
        home = Find<ButtonHome>();
    }
    ASSERT_TRUE(home);
    ASSERT_TRUE(curtain->loading);

    PressKey(ButtonHome::BACK_KEY, kDt);
    home->LaunchScene();
    EXPECT_FALSE(home->isLock) << "the curtain dropped the request, so home must not be dead";
    RunChange();
    ASSERT_TRUE(SceneManager::IsSceneLoaded("Level"));
    // The single closing is the one that led into the level; neither the back key nor the direct
    // call added another.
    EXPECT_EQ(Closings(), 1);

    // With the curtain idle again the same key works, which a lock kept from the dropped request
    // would prevent.
    PressKey(ButtonHome::BACK_KEY, kDt);
    EXPECT_TRUE(home->isLock);
    RunChange();
    EXPECT_EQ(Closings(), 2);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Menu"));
}

TEST_F(SceneLaunch, LaunchSceneReRunsTheLoaderAndNextSceneLoadsAtOnce) {
    LoadMenu();
    GameObject* loaderObject = GameObject::Create("Loader");
    loaderObject->SetActive(false);  // fields first: the loader starts when created
    auto* loader = loaderObject->AddComponent<LoadScene>();
    loader->sceneToLoad = "Farm";
    // Without automatic loading, activating the object does not load Farm, so Launch alone is what
    // brings it.
    loader->loadOnAwake = false;
    auto* launch = loaderObject->AddComponent<LaunchScene>();
    auto* next = loaderObject->AddComponent<NextScene>();
    loaderObject->SetActive(true);

    launch->Launch();  // `ls` empty: nothing
    // The wait gives a load started by mistake time to show up.
    Frames(40, kDt);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Menu"));

    launch->ls = loader;
    launch->Launch();
    // The loader may need several frames, so the loop polls for the scene and gives up after 40.
    for (int i = 0; i < 40 && !SceneManager::IsSceneLoaded("Farm"); ++i) Frame(kDt);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Farm"));

    // This path takes effect within one frame, with no curtain steps to wait for.
    next->ChangeScene("Forest");
    Frame(kDt);
    EXPECT_TRUE(SceneManager::IsSceneLoaded("Forest"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Farm"));
    EXPECT_FALSE(curtain->loading) << "without the curtain";
}

}  // namespace
