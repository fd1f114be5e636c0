/*
 * Runs the start-up loader through its whole life in a small "Boot" scene: its animator enters In,
 * the "Menu" scene is loaded after a wait, the animator goes to Out, and the loader removes itself
 * after a second wait. The waits are read from the game clock and compared with the constants of
 * LoadScene. The loadOnAwake flag is written into the scene text, so a test has to set it before
 * calling Boot().
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/shared_copy/transition/load_scene.h"
#include "support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

class StartLoader : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The states have no clips, so their names alone show which triggers the loader has fired.
        // Out can be reached only through In.
        Resources::RegisterText("anims/Loader", R"({ "type": "AnimatorController",
            "parameters": [ { "name": "In", "type": "Trigger" }, { "name": "Out", "type": "Trigger" } ],
            "layers": [ { "defaultState": "Idle", "states": [ { "name": "Idle" }, { "name": "In" }, { "name": "Out" } ],
              "transitions": [ { "from": "Idle", "to": "In", "conditions": [ { "parameter": "In", "mode": "If" } ] },
                               { "from": "In", "to": "Out", "conditions": [ { "parameter": "Out", "mode": "If" } ] },
                               { "from": "Out", "to": "Idle", "conditions": [ { "parameter": "In", "mode": "If" } ] } ] } ] })");
        SceneManager::RegisterSceneText("Menu", R"({ "objects": [ { "name": "Title" } ] })");
    }
    bool InState(const char* state) const {
        // The loader removes itself at the end, so the reference is tested first, and a missing
        // loader or animator counts as not being in the state.
        Animator* a = loader ? loader->animator.Get() : nullptr;
        return a && a->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // Frames until `done` holds; returns the game clock then (-1 if it never did).
    template <class F>
    float Until(F done, int limit = 200) {
        // The condition is tested after each frame, not before the first, so a result is at least
        // one frame later than the call.
        for (int i = 0; i < limit; ++i) {
            Frame(kDt);
            if (done()) return Time::time();
        }
        return -1.0f;
    }
    void Boot() {
        SceneManager::RegisterSceneText("Boot", R"({ "objects": [ { "name": "Loader", "components": [
            { "type": "Animator", "controller": "@anims/Loader" },
            { "type": "LoadScene", "sceneToLoad": "Menu", "loadOnAwake": )" +
                                                    std::string(loadOnAwake ? "true" : "false") +
                                                    " } ] } ] }");
        SceneManager::LoadScene("Boot");
        // Runs one frame before looking for the loader, so that the scene is in place.
        Frame(kDt);
        for (GameObject* go : Runtime::Current().AllObjects())
            if (auto* l = go->GetComponent<LoadScene>()) loader = l;
    }

    static constexpr float kDt = 0.05f;
    bool loadOnAwake = true;
    Ref<LoadScene> loader;
};

TEST_F(StartLoader, PlaysInLoadsPlaysOutAndRemovesItself) {
    Boot();
    ASSERT_TRUE(loader);
    const float start = Time::time();
    EXPECT_TRUE(InState("In")) << "triggered when created";
    const float loaded = Until([] { return SceneManager::IsSceneLoaded("Menu"); });
    EXPECT_GE(loaded - start, LoadScene::IN_WAIT - 1e-3f);
    // Allows three frames, 0.15 s, because the wait can end only on a frame and the load itself
    // needs time too.
    EXPECT_LE(loaded - start, LoadScene::IN_WAIT + 3 * kDt);
    ASSERT_TRUE(loader) << "the loader survives the scene it loads";
    EXPECT_TRUE(InState("Out"));
    // The Ref turns false when the loader is destroyed, which is the end being timed here.
    const float removed = Until([this] { return !loader; });
    EXPECT_GE(removed - loaded, LoadScene::OUT_WAIT - 1e-3f);
    EXPECT_LE(removed - loaded, LoadScene::OUT_WAIT + 4 * kDt);
}

TEST_F(StartLoader, WithoutLoadOnAwakeWaitsForReload) {
    loadOnAwake = false;
    Boot();
    ASSERT_TRUE(loader);
    // 40 frames of 0.05 s give the loader 2 s in which it must do nothing by itself.
    Frames(40, kDt);
    EXPECT_TRUE(InState("Idle"));
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Menu"));
    loader->Reload();
    // Until returns -1 if the scene never came, so any positive time means that it was loaded.
    EXPECT_GT(Until([] { return SceneManager::IsSceneLoaded("Menu"); }), 0.0f);
}

}  // namespace
