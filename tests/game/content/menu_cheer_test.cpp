// The menu's cheer, built by tools/scenes_players.py: turning a page plays an interaction that makes
// every balloon hop (a global selector over the balloons' interactions, each bouncing its balloon with a
// minified clip) and plays a boing on a speaker of the pooled audio manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/selectable.h"
#include "tests/support/engine_fixture.h"
#include "toolkit/animation/animation_minified_player.h"
#include "toolkit/audio/pooled_audio_manager.h"
#include "toolkit/players/interactable_template.h"
#include "toolkit/players/interaction.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {

// Ten of these steps make a third of a second, thirty make one second.
constexpr float kDt = 1.0f / 30.0f;

class MenuCheer : public EngineTest {};

TEST_F(MenuCheer, APageTurnMakesEveryBalloonHopWithABoing) {
    SceneManager::LoadScene("Menu");
    Frames(10, kDt);
    ASSERT_EQ(log.Count(LogLevel::Error), 0);
    GameObject* arrow = GameObject::Find("ArrowRight");
    ASSERT_NE(arrow, nullptr);
    std::vector<GameObject*> balloons;
    std::vector<float> rest;
    for (int i = 0; i < 4; ++i) {
        GameObject* b = GameObject::Find("Balloon" + std::to_string(i));
        ASSERT_NE(b, nullptr);
        balloons.push_back(b);
        // Resting heights are read before the click; both the hop and the landing are measured
        // against them.
        rest.push_back(b->transform()->localPosition().y);
    }
    InteractableTemplate* registry = InteractableTemplate::GetDefaultData();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->GetTriggerInteraction("Balloon").size(), 4u) << "every balloon registered";

    // Invoking the event directly skips pointer input, and no frame runs before the speaker is
    // looked up.
    arrow->GetComponent<Button>()->onClick.Invoke();
    // This lookup has to come before the frames below: by their end the key "menu-cheer" is
    // expected to have no speaker.
    AudioPlayer* boing = PooledAudioManager::Instance()->SpeakerOf("menu-cheer");
    ASSERT_NE(boing, nullptr) << "the boing holds the cheer's speaker";
    EXPECT_EQ(boing->audioId, "SoftVoice") << "on the pooled folder template its bank names";
    EXPECT_TRUE(boing->elements->isPlaying());
    // Starts far below any balloon, so the first frame's height always replaces it.
    std::vector<float> highest(4, -1e9f);
    // One second has to cover the whole hop and the whole boing, as the checks after the loop
    // expect both to be over. Heights are sampled every frame because the final position alone
    // cannot show that a balloon moved.
    for (int f = 0; f < 30; ++f) {
        Frame(kDt);
        for (size_t i = 0; i < balloons.size(); ++i)
            highest[i] = std::max(highest[i], balloons[i]->transform()->localPosition().y);
    }
    for (size_t i = 0; i < balloons.size(); ++i) {
        // A balloon resting at y = 1.0 must peak above 1.3, then end within 0.001 of 1.0.
        EXPECT_GT(highest[i], rest[i] + 0.3f) << balloons[i]->name() << " hopped";
        EXPECT_NEAR(balloons[i]->transform()->localPosition().y, rest[i], 1e-3f) << "and landed where it was";
    }
    PooledAudioManager* audio = PooledAudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->pool().Count("SoftVoice"), 1u) << "the boing went back to its pooled source";
    EXPECT_EQ(audio->SpeakerOf("menu-cheer"), nullptr);
    // The log is not cleared after loading, so this count covers the load, the click and the
    // animation.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
