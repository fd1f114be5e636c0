/*
 * Exercises a level's finish button: a press finishes the current object only after it has been
 * paintable for about a second, and the next object in line then becomes current. One test has the
 * button alone; the other loads a level with a coordinator and two objects queued by idActivation,
 * then presses before activation, right after it, just short of the limit and at it. Time advances
 * only through the frame calls, so the number of frames is the clock.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/flow/game_mode.h"
#include "game/menu/paint_end.h"
#include "game/sequence/object_color.h"
#include "support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

class FinishButton : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterSceneText("Level", R"({ "objects": [
            { "name": "Finish", "components": [ { "type": "PaintEnd" } ] },
            { "name": "Coordinator", "components": [ { "type": "Coordinator" } ] },
            { "name": "Bear", "components": [ { "type": "ObjectColor", "idActivation": 0 } ] },
            { "name": "Cow", "components": [ { "type": "ObjectColor", "idActivation": 1 } ] } ] })");
    }
    ObjectColor* Named(const std::string& name) {
        for (GameObject* go : Runtime::Current().AllObjects())
            if (go->name() == name) return go->GetComponent<ObjectColor>();
        return nullptr;
    }
    PaintEnd* Button() {
        for (GameObject* go : Runtime::Current().AllObjects())
            if (auto* p = go->GetComponent<PaintEnd>()) return p;
        return nullptr;
    }
};

TEST_F(FinishButton, DoesNothingWithoutACurrentObject) {
    auto* go = GameObject::Create("Finish");
    auto* button = go->AddComponent<PaintEnd>();
    ASSERT_EQ(ObjectColor::Current(), nullptr);
    button->SwitchToCamera();
    Frame();
    EXPECT_FALSE(log.Contains("Finishing"));
}

TEST_F(FinishButton, FinishesTheCurrentObjectOnlyOnceItWasPaintableLongEnough) {
    SceneManager::LoadScene("Level");
    Frame();
    ObjectColor* bear = Named("Bear");
    ObjectColor* cow = Named("Cow");
    ASSERT_TRUE(bear && cow);
    ASSERT_EQ(ObjectColor::Current(), bear);
    // Being current and being paintable are two things: the bear is first in line, yet its time
    // has not started.
    ASSERT_FALSE(bear->WasActivated());

    Button()->SwitchToCamera();
    EXPECT_FALSE(bear->IsFinished()) << "not yet offered for painting";
    EXPECT_EQ(ObjectColor::Current(), bear);

    // The one-second count starts here, not when the bear became current.
    bear->Activate();
    Button()->SwitchToCamera();
    EXPECT_FALSE(bear->IsFinished()) << "paintable for no time yet";
    // At 0.02 s a frame, 49 frames make 0.98 s and the press is still refused; the fiftieth below
    // makes 1.00 s.
    Frames(49);
    Button()->SwitchToCamera();
    EXPECT_FALSE(bear->IsFinished()) << "0.98 s";
    Frame();
    // Asked before the press, since the press makes the cow current and the answer would then be
    // about the cow.
    EXPECT_TRUE(Button()->Ready());
    Button()->SwitchToCamera();
    EXPECT_TRUE(bear->IsFinished());
    EXPECT_TRUE(log.Contains("Finishing Bear"));
    EXPECT_EQ(ObjectColor::Current(), cow) << "the next object in line";
    EXPECT_EQ(GameMode::Instance()->currentState(), GameMode::States::Camera);

    Button()->SwitchToCamera();  // the cow has not been offered yet
    EXPECT_FALSE(cow->IsFinished());
}

}  // namespace
