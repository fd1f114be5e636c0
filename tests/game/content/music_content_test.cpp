// Each world's music as the scenes carry it: its own loop (no two worlds share one), long enough to be
// music rather than a jingle, and a fanfare that names a real clip of the world's own sound set.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/effects/music_loop.h"
#include "tests/support/engine_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

class MusicContent : public EngineTest {};

TEST_F(MusicContent, EveryWorldHasItsOwnLoopAndFanfare) {
    std::set<const AudioClip*> loops;
    for (const std::string world : {"Forest", "Underwater", "Candy", "Farm"}) {
        SCOPED_TRACE(world);
        SceneManager::LoadScene(world);
        Frame(1.0f / 30.0f);
        GameObject* go = GameObject::Find("Music");
        ASSERT_NE(go, nullptr);
        auto* music = go->GetComponent<MusicLoop>();
        auto* source = go->GetComponent<AudioSource>();
        ASSERT_NE(music, nullptr);
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->clip);
        EXPECT_GT(source->clip->length(), 10.0f);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_LT(music->paintVolume, music->volume) << "colouring is the quiet time";
        loops.insert(source->clip.Get());

        const auto& fanfare = music->fanfare.play;
        ASSERT_TRUE(fanfare.item);
        EXPECT_EQ(fanfare.item->name().find(world), 0u) << "the world's own sound set";
        ASSERT_GE(fanfare.index, 0);
        ASSERT_LT(fanfare.index, static_cast<int>(fanfare.item->audioClips.size()));
        EXPECT_TRUE(fanfare.item->audioClips[fanfare.index]);
    }
    EXPECT_EQ(loops.size(), 4u);
}

}  // namespace
