/*
 * Checks the scene-bound emitter that plays clips on pooled audio sources. Start-up fills the pool
 * with a default source and one clone of each folder template that has a source on its root.
 * PlaySound takes a source by template name, or the default if the name is empty or unknown, and
 * the source returns to its pool when the clip has ended. The emitter is unloaded with its scene,
 * and Instance() then supplies a new one.
 */
#include "toolkit/sound/global_sound_emmiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "sound_fixture.h"

using namespace Engine;
using StudioWorbel::Tools::ClipBank;
using StudioWorbel::Tools::DataEnum_ClipBank;
using StudioWorbel::Tools::DataEnum_SourceBank;
using StudioWorbel::Tools::GlobalSoundEmmiter;
using StudioWorbel::Tools::SourceBank;

namespace {

class ToolkitEmitter : public SoundTest {
protected:
    // Starts with its own three templates: Whisper has a source on its root, Deco has none, and
    // Nested has one only on a child. Only the first is fit for pooling.
    void SetUp() override {
        EngineTest::SetUp();
        StartWith({{"Whisper", SourceTemplate("Whisper")},
                   {"Deco", R"({ "object": { "name": "Deco" } })"},
                   {"Nested", R"({ "object": { "name": "Nested", "children": [
            { "name": "Inner", "components": [ { "type": "AudioSource" } ] } ] } })"}});
    }
    // Counts the sources waiting in the pool under that name, so one that is playing is not
    // included.
    static size_t Idle(const std::string& name) { return GlobalSoundEmmiter::Instance()->pool().Count(name); }
};

TEST_F(ToolkitEmitter, StartUpPoolsTheDefaultAndOneOfEachFolderTemplateWithARootSource) {
    GlobalSoundEmmiter* emitter = GlobalSoundEmmiter::Instance();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->defaultSourceName, "AudioPool");
    EXPECT_EQ(Idle("AudioPool"), 1u);
    EXPECT_EQ(Idle("Whisper"), 1u);
    EXPECT_EQ(emitter->poolSource().size(), 1u)
        << "templates without an audio source on their root are skipped";
    EXPECT_TRUE(emitter->IsSourceExisting("Whisper"));
    EXPECT_FALSE(emitter->IsSourceExisting("Nested"));
    EXPECT_FALSE(emitter->IsSourceExisting("Deco"));
}

TEST_F(ToolkitEmitter, NamedTemplateElseDefaultSource) {
    AudioClip* clip = Clip("hush", 0.5f);
    struct Case {
        std::string name;
        std::string used;
    };
    for (const Case& c : {Case{"Whisper", "Whisper"}, Case{"", "AudioPool"}, Case{"Nope", "AudioPool"}}) {
        AudioSource* s = GlobalSoundEmmiter::PlaySound(clip, c.name, {0, 1, 0});
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->gameObject()->name(), c.used);
        EXPECT_EQ(Idle(c.used), 0u) << "the pooled clone was taken";
        EXPECT_TRUE(s->isPlaying());
        // Three frames of 0.25 make 0.75 seconds, longer than the 0.5 second clip, so the source
        // has to be back in its pool.
        Frames(3, 0.25f);
        EXPECT_EQ(Idle(c.used), 1u);
        EXPECT_FALSE(s->gameObject()->activeSelf());
    }
}

TEST_F(ToolkitEmitter, BankRequestsThatCannotPlayLogOnceAndTakeNoSource) {
    auto* clips = Resources::CreateInMemory<ClipBank>();
    clips->SetName("Bank");
    // The second entry is null, so that index 1 is a valid position with no clip behind it.
    clips->audioClips = {Clip("pop", 0.5f), nullptr};
    auto* sources = Resources::CreateInMemory<SourceBank>();
    sources->audioSources.emplace_back(Resources::LoadTemplate("resources/AudioPools/Whisper"));

    AudioSource* whisper = GlobalSoundEmmiter::PlaySound(DataEnum_ClipBank(clips, "pop"),
                                                         DataEnum_SourceBank(sources, "Whisper"));
    ASSERT_NE(whisper, nullptr);
    EXPECT_EQ(whisper->gameObject()->name(), "Whisper");
    // Drops earlier entries, so the count of two errors below covers just the two failed requests.
    log.Clear();

    DataEnum_ClipBank empty(clips, "pop");
    empty.index = 1;
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(empty, {}), nullptr);
    DataEnum_SourceBank nowhere(sources, "Loud", -1);
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(DataEnum_ClipBank(clips, "pop"), nowhere), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Empty audio clip : Bank 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No audio source template : Loud"));
    // Still one idle default source: a request that fails must not take one, nor fall back to the
    // default.
    EXPECT_EQ(Idle("AudioPool"), 1u);
}

TEST_F(ToolkitEmitter, ReleaseSoundStacksUnderTheGivenId) {
    GlobalSoundEmmiter* emitter = GlobalSoundEmmiter::Instance();
    AudioSource* s = GlobalSoundEmmiter::PlaySound(Clip("hush", 5.0f), "Whisper");
    ASSERT_NE(s, nullptr);
    // The source came from the Whisper pool but is stored under the id given here. Releasing it
    // also stops it early, well before its five seconds are up, and puts it back under the
    // emitter.
    emitter->ReleaseSound("Speaker", s);
    EXPECT_EQ(Idle("Speaker"), 1u);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_EQ(s->transform()->parent(), emitter->transform());
}

TEST_F(ToolkitEmitter, BelongsToItsSceneAndReleaseTasksOutliveItQuietly) {
    GlobalSoundEmmiter* first = GlobalSoundEmmiter::Instance();
    Ref<GlobalSoundEmmiter> handle(first);
    int stopped = 0;
    AudioSource* s =
        GlobalSoundEmmiter::PlaySound(Clip("hum", 1.0f), {}, 1.0f, {}, false, [&](int) { ++stopped; });
    ASSERT_NE(s, nullptr);
    Ref<AudioSource> source(s);
    log.Clear();
    SceneManager::LoadScene("B");
    // Eight frames of 0.25 make two seconds, past the end of the one second clip. A release still
    // pending from the old scene would come due in that time, and must neither call the stop
    // callback nor log an error.
    Frames(8, 0.25f);
    EXPECT_FALSE(handle) << "unloaded with its scene";
    EXPECT_FALSE(source);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    GlobalSoundEmmiter* second = GlobalSoundEmmiter::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(Ref<GlobalSoundEmmiter>(second), handle);
    // The new emitter has filled its own pool again and does not depend on sources from the
    // unloaded scene.
    EXPECT_EQ(Idle("AudioPool"), 1u);
}

}  // namespace
