/*
 * Checks how a play request turns its settings into a sound on the global emitter, and how a
 * remote emitter on a game object forwards such requests. The fixture builds a two-clip bank and
 * points the request at the first clip; each test changes one or two settings, plays, and inspects
 * the returned source. Stepping 0.75 s ends the 0.5 s clips, which leaves no one-shot playing
 * before the next count.
 */
#include "game/shared_copy/sound/play_audio.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/math/random.h"
#include "game/shared_copy/sound/global_sound_emmiter.h"
#include "game/shared_copy/sound/remote_sound_emmiter.h"
#include "tests/game/shared_copy/sound/sound_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

class Request : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        bank = Resources::CreateInMemory<ClipBank>();
        bank->audioClips.emplace_back(Clip("giggle", 0.5f));
        bank->audioClips.emplace_back(Clip("pop", 0.5f));
        request.play = DataEnum_ClipBank(bank, "giggle");
    }
    ClipBank* bank = nullptr;
    PlayAudio request;
};

TEST_F(Request, PitchIsOneUnlessRandomThenWithinTheClosedSliderRange) {
    request.slider.min = 0.8f;
    request.slider.max = 1.2f;
    AudioSource* plain = request.Play({}, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->pitch, 1.0f) << "the slider is ignored without useRandomPitch";

    request.useRandomPitch = true;
    // A fixed seed repeats the same draws on each run, so the count of distinct pitches below
    // cannot vary.
    Random::InitState(7);
    std::set<float> pitches;
    for (int i = 0; i < 40; ++i) {
        AudioSource* s = request.Play({}, nullptr);
        ASSERT_NE(s, nullptr);
        EXPECT_GE(s->pitch, 0.8f);
        EXPECT_LE(s->pitch, 1.2f);
        pitches.insert(s->pitch);
    }
    // Equal draws are possible, so the bound stays below the 40 plays made.
    EXPECT_GT(pitches.size(), 30u) << "drawn anew for each play";

    // With both ends equal, the only value left to draw is the end itself.
    request.slider.min = request.slider.max = 1.5f;
    EXPECT_FLOAT_EQ(request.Play({}, nullptr)->pitch, 1.5f) << "both ends can be drawn";
}

TEST_F(Request, AttachedSoundSitsAtItsObjectAndOthersAtTheGivenPosition) {
    GameObject* bear = GameObject::Create("Bear");
    bear->transform()->SetPosition({5, 0, 2});
    AudioSource* loose = request.Play(bear->transform()->position(), bear);
    ASSERT_NE(loose, nullptr);
    EXPECT_NE(loose->transform()->parent(), bear->transform());
    EXPECT_EQ(loose->transform()->position(), (Vec3{5, 0, 2}));

    request.attachToObject = true;
    // The caller passes a world position even for an attached sound. Used as a local offset it
    // would put the source at (10, 0, 4) instead of (5, 0, 2).
    AudioSource* attached = request.Play(bear->transform()->position(), bear);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->transform()->parent(), bear->transform());
    EXPECT_EQ(attached->transform()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(attached->transform()->position(), (Vec3{5, 0, 2}))
        << "not the object's position applied twice";

    Frames(3, 0.25f);
    EXPECT_EQ(attached->transform()->parent(), GlobalSoundEmmiter::Instance()->transform())
        << "back under the emitter";
}

TEST_F(Request, LoopingRequestKeepsPlaying) {
    request.loop = true;
    AudioSource* s = request.Play({}, nullptr);
    ASSERT_NE(s, nullptr);
    Frames(10, 0.25f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(Request, RemoteEmitterPlaysItsRequestHereAndRefusesARepeatedClip) {
    GameObject* bell = GameObject::Create("Bell");
    bell->transform()->SetPosition({0, 3, 0});
    auto* remote = bell->AddComponent<RemoteSoundEmmiter>();
    remote->resource = request;
    remote->PlayAudioBank();
    EXPECT_EQ(PlayingSources(), 1);
    Frames(3, 0.25f);

    AudioClip* a = bank->audioClips[0].Get();
    AudioClip* b = bank->audioClips[1].Get();
    struct Case {
        bool preventRepeat;
        std::vector<AudioClip*> clips;
        int played;
    };
    // Only the clip played just before counts as a repeat: a, a plays once, while a, b, a plays
    // three times.
    for (const Case& c : {Case{true, {a, a}, 1}, Case{true, {a, b, a}, 3}, Case{false, {a, a}, 2}}) {
        remote->preventRepeat = c.preventRepeat;
        // Forgets the last clip; otherwise the second case, which starts with a, would lose its
        // first play because the first case ended on a.
        remote->_lastClipID = -1;
        for (AudioClip* clip : c.clips) remote->PlayAudio3D(clip);
        EXPECT_EQ(PlayingSources(), c.played) << c.preventRepeat << " " << c.clips.size();
        EXPECT_EQ(remote->_lastClipID, c.clips.back()->GetHashCode());
        Frames(3, 0.25f);
        EXPECT_EQ(PlayingSources(), 0);
    }
}

}  // namespace
