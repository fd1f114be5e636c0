// Every button of every scene answers a tap: it has its press sound and its "not now" sound (both real
// clips), its contents sink on the press and spring back after the release, and a button that cannot act
// now answers with the "not now" sound and a wiggle instead of silence; so does every world's tap on an
// object that cannot be painted now.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/effects/tap_answer.h"
#include "game/sequence/not_now_answer.h"
#include "tests/game/content/adult_screens.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

std::string ClipOf(AudioSource* source) {
    return source && source->clip ? source->clip->name() : std::string("(no sound)");
}

class TapAnswers : public EngineTest {};

TEST_F(TapAnswers, EveryButtonOfEverySceneAnswersWithASoundAndAMotion) {
    for (const char* scene : {"Menu", "Forest", "Underwater", "Candy", "Farm"}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        Frames(3, 1.0f / 30.0f);
        // Every panel shown (animators stopped), so that the buttons of every state are walked.
        for (GameObject* go : Runtime::Current().AllObjects()) {
            if (!go->GetComponent<RectTransform>()) continue;
            for (Animator* a : go->GetComponents<Animator>()) a->SetEnabled(false);
            go->SetActive(true);
        }
        Frame(1.0f / 30.0f);
        int walked = 0;
        for (GameObject* go : Runtime::Current().AllObjects()) {
            Selectable* button = go->GetComponent<Selectable>();
            if (!button || !go->activeInHierarchy() || go->name() == "Outside" || ForAdults(go)) continue;
            SCOPED_TRACE(go->name());
            TapAnswer* answer = go->GetComponent<TapAnswer>();
            ASSERT_NE(answer, nullptr) << "a button without an answer to its tap";
            ++walked;
            EXPECT_NE(ClipOf(answer->press.Play(go->transform()->position(), go)), "(no sound)");
            EXPECT_NE(ClipOf(answer->notNow.Play(go->transform()->position(), go)).find("not_now"),
                      std::string::npos);
            ASSERT_FALSE(go->transform()->children().empty());
            Transform* content = go->transform()->children().front();

            const bool was = button->interactable();
            button->SetInteractable(true);  // the album's button is locked while the album is empty
            PointerEventData e;
            answer->OnPointerDown(e);
            EXPECT_EQ(answer->answered(), 1);
            EXPECT_EQ(answer->motion(), TapAnswer::Motion::Pressed);
            EXPECT_NEAR(content->localScale().x, answer->pressScale, 1e-4f);
            answer->OnPointerUp(e);
            Frames(2, 1.0f / 30.0f);
            EXPECT_EQ(answer->motion(), TapAnswer::Motion::Spring);
            Frames(15, 1.0f / 30.0f);
            EXPECT_EQ(answer->motion(), TapAnswer::Motion::None);
            EXPECT_NEAR(content->localScale().x, 1.0f, 1e-4f);

            button->SetInteractable(false);
            answer->OnPointerDown(e);
            EXPECT_EQ(answer->refused(), 1);
            EXPECT_EQ(answer->motion(), TapAnswer::Motion::Wiggle);
            Frames(2, 1.0f / 30.0f);
            EXPECT_GT(std::abs(content->localEulerAngles().z), 0.5f) << "the refused button wiggles";
            Frames(15, 1.0f / 30.0f);
            EXPECT_EQ(answer->motion(), TapAnswer::Motion::None);
            button->SetInteractable(was);
        }
        EXPECT_GE(walked, 3);
    }
}

TEST_F(TapAnswers, EveryWorldAnswersATapOnAnObjectThatCannotBePaintedNow) {
    for (const char* scene : {"Forest", "Underwater", "Candy", "Farm"}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        Frames(3, 1.0f / 30.0f);
        NotNowAnswer* answer = nullptr;
        for (GameObject* go : Runtime::Current().AllObjects())
            if (auto* a = go->GetComponent<NotNowAnswer>(); a && go->activeInHierarchy()) answer = a;
        ASSERT_NE(answer, nullptr);
        EXPECT_NE(ClipOf(answer->notNow.Play({}, answer->gameObject())).find("not_now"), std::string::npos);
    }
}

}  // namespace
