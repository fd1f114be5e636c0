// The world's music: quieter while a child colours, the fanfare once when the world is done, and the
// stored "music" switch silencing it at once without losing its place.
#include "game/effects/music_loop.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/platform/settings.h"
#include "game/shared_copy/sound/global_sound_emmiter.h"
#include "tests/game/shared_copy/sound/sound_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;
using States = GameMode::States;

namespace {

// Drives one MusicLoop on a quiet AudioSource through game-mode changes and the stored music
// switch, and reads the result off the source itself. SetUp builds the object inactive, fills in
// the clip, volumes and fanfare, and activates it last, so the component's hooks find them set.
// The tests then change the mode or the stored key and step frames of known length, since the
// volume, the fanfare and the mute are checked after frames have run. The stored key outlives a
// test, so it is deleted on both sides of each one.
class Music : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        StoredSettings::DeleteKey(MusicLoop::MUSIC_KEY);
        bank = Resources::CreateInMemory<ClipBank>();
        bank->audioClips.emplace_back(Clip("fanfare", 2.0f));
        GameObject* go = GameObject::Create("Music");
        go->SetActive(false);
        source = go->AddComponent<AudioSource>();
        source->clip = Clip("loop", 20.0f);
        source->playOnAwake = false;
        music = go->AddComponent<MusicLoop>();
        music->volume = 0.5f;
        music->paintVolume = 0.2f;
        music->fadeTime = 1.0f;
        music->fanfare.play = DataEnum_ClipBank(bank, "fanfare");
        GameMode::Instance()->ChangeState(States::Camera);
        go->SetActive(true);
    }
    void TearDown() override {
        StoredSettings::DeleteKey(MusicLoop::MUSIC_KEY);
        SoundTest::TearDown();
    }
    // Sources that play the fanfare clip now.
    int FanfaresPlaying() const {
        // Searches every object's sources and compares the clip by identity, so the count holds
        // whichever source the fanfare was given to.
        int n = 0;
        for (GameObject* go : Runtime::Current().AllObjects())
            for (AudioSource* s : go->GetComponents<AudioSource>())
                if (s->isPlaying() && s->clip && s->clip.Get() == bank->audioClips[0].Get()) ++n;
        return n;
    }

    ClipBank* bank = nullptr;
    AudioSource* source = nullptr;
    MusicLoop* music = nullptr;
};

TEST_F(Music, LoopsFromTheStartAndStepsBackWhileColouring) {
    Frame(0.1f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.5f);

    GameMode::Instance()->ChangeState(States::Paint);
    // Two frames of 0.25 s are half of the 1 s fade: 0.5 - 0.3 * 0.5 = 0.35. Four more frames
    // overrun the end, so the value must stop at 0.2.
    Frames(2, 0.25f);
    EXPECT_NEAR(source->volume, 0.35f, 1e-4f) << "eased over fadeTime, not cut";
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(source->volume, 0.2f);

    GameMode::Instance()->ChangeState(States::Camera);
    Frames(5, 0.25f);
    EXPECT_FLOAT_EQ(source->volume, 0.5f) << "back up between objects";
}

TEST_F(Music, FanfarePlaysOnceWhenTheWorldIsDone) {
    Frame(0.1f);
    EXPECT_EQ(FanfaresPlaying(), 0);
    GameMode::Instance()->ChangeState(States::End);
    Frame(0.1f);
    EXPECT_EQ(FanfaresPlaying(), 1);
    Frames(5, 0.1f);
    EXPECT_EQ(FanfaresPlaying(), 1) << "one fanfare, not one per frame in End";
    GameMode::Instance()->ChangeState(States::EndStatic);
    // Three seconds outlast the 2 s clip, so a count of 0 also shows that EndStatic starts no
    // second fanfare.
    Frames(30, 0.1f);
    EXPECT_EQ(FanfaresPlaying(), 0);
}

TEST_F(Music, TheStoredSwitchMutesAtOnceAndKeepsThePlace) {
    Frames(10, 0.1f);
    const float before = source->time();
    StoredSettings::SetInt(MusicLoop::MUSIC_KEY, 0);
    Frame(0.1f);
    EXPECT_TRUE(source->mute);
    Frames(10, 0.1f);
    StoredSettings::SetInt(MusicLoop::MUSIC_KEY, 1);
    Frame(0.1f);
    EXPECT_FALSE(source->mute);
    EXPECT_TRUE(source->isPlaying());
    // About 2.2 s have run in total, far short of the 20 s clip, so the loop cannot have wrapped
    // and made the time smaller.
    EXPECT_GT(source->time(), before);
}

TEST_F(Music, StartsMutedWhenTheSwitchIsOff) {
    StoredSettings::SetInt(MusicLoop::MUSIC_KEY, 0);
    GameObject* go = GameObject::Create("Menu music");
    go->SetActive(false);
    auto* quiet = go->AddComponent<AudioSource>();
    quiet->clip = Clip("loop", 5.0f);
    go->AddComponent<MusicLoop>();
    go->SetActive(true);
    Frame(0.1f);
    EXPECT_TRUE(quiet->mute);
    EXPECT_TRUE(quiet->isPlaying()) << "it keeps time, so it sounds where it is when switched on";
    // The fixture's own music reads the same switch, so the mix is empty only if both sources are
    // muted.
    EXPECT_TRUE(AudioSystem::Current()->BuildVoices().empty()) << "nothing of it reaches the mix";
}

}  // namespace
