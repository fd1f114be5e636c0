/*
 * Follows audio sources out of the manager's pool, through a playing sound and back again. The
 * fixture starts with two templates and a bank of three slots, and the tests play from it through
 * the manager, a container or a controller. Playing takes an idle source, so the idle count drops;
 * a later update ends the sound and returns the source, unless the container detached it. Sounds
 * that share a speaker name replace one another, and the manager remembers the current one.
 */
#include "toolkit/audio/pooled_audio_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../sound/sound_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "toolkit/audio/audio_controller.h"
#include "toolkit/players/player_loop.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {

class PooledAudio : public SoundTest {
protected:
    // StartWith supplies the templates of this fixture, so the set-up goes straight to EngineTest.
    // Deco has no audio source, which makes it the template to be skipped.
    void SetUp() override {
        EngineTest::SetUp();
        StartWith({{"Soft", SourceTemplate("Soft")}, {"Deco", R"({ "object": { "name": "Deco" } })"}});
        bank = Resources::CreateInMemory<AudioClipBank>();
        bank->SetName("Clips");
        // The tests rely on this order: index 0 lasts 2 s, index 1 lasts 1 s and index 2 is an
        // empty slot.
        bank->audioClips = {Clip("two", 2.0f), Clip("one", 1.0f), nullptr};
    }
    DataEnum_AudioClipBank Pick(int index) const {
        DataEnum_AudioClipBank play;
        play.item = bank;
        play.index = index;
        return play;
    }
    // Counts the sources waiting under a name; one that is playing is not included.
    static size_t Idle(const std::string& name) { return PooledAudioManager::Instance()->pool().Count(name); }

    AudioClipBank* bank = nullptr;
};

TEST_F(PooledAudio, StartUpPoolsTheDefaultInactiveAndEachFolderTemplate) {
    PooledAudioManager* manager = PooledAudioManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(PooledAudioManager::defaultSourceName, "AudioPool");
    EXPECT_EQ(Idle("AudioPool"), 1u);
    EXPECT_EQ(Idle("Soft"), 1u);
    EXPECT_FALSE(manager->IsSourceExisting("Deco")) << "templates without a source on their root are skipped";
    EXPECT_TRUE(manager->IsSourceExisting("Soft"));
    // The idle Soft source stays active while the default one is inactive, so the active flag does
    // not tell whether a source is in the pool.
    for (Transform* child : manager->transform()->children())
        EXPECT_EQ(child->gameObject()->activeSelf(), child->gameObject()->name() == "Soft");
}

TEST_F(PooledAudio, AFrameworkSoundPlaysItsClipLengthAndReturnsItsSource) {
    std::shared_ptr<AudioPlayer> p = PooledAudioManager::PlaySound(Pick(1), {}, {1, 2, 3}, 1.5f);
    ASSERT_NE(p, nullptr);
    AudioSource* source = p->elements.Get();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(p->audioId, "AudioPool");
    EXPECT_FLOAT_EQ(p->Lifetime(), 1.0f);
    EXPECT_EQ(source->pitch, 1.5f);
    EXPECT_EQ(source->transform()->position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(Idle("AudioPool"), 0u);
    // At pitch 1.5 the clip would be heard out after about 0.67 s; still running at 0.75 s shows
    // that the pitch does not shorten the lifetime.
    Frames(3, 0.25f);
    EXPECT_FALSE(p->IsReleased());
    Frame(0.25f);
    EXPECT_TRUE(p->IsReleased()) << "1 s of game time, whatever the pitch";
    EXPECT_EQ(Idle("AudioPool"), 1u);
    EXPECT_FALSE(source->gameObject()->activeSelf());
    EXPECT_EQ(source->transform()->parent(), PooledAudioManager::Instance()->transform());

    std::shared_ptr<AudioPlayer> again = PooledAudioManager::PlaySound(Pick(0), {});
    EXPECT_EQ(again->elements.Get(), source) << "the pooled source is reused";
}

TEST_F(PooledAudio, RequestsThatCannotPlayTakeNoSource) {
    EXPECT_EQ(PooledAudioManager::PlaySound(Pick(3), {}), nullptr) << "index equal to the clip count";
    EXPECT_EQ(PooledAudioManager::PlaySound(Pick(-1), {}), nullptr);
    EXPECT_EQ(PooledAudioManager::PlaySound(DataEnum_AudioClipBank(), {}), nullptr) << "no bank";
    EXPECT_EQ(PooledAudioManager::PlaySound(Pick(2), {}), nullptr) << "an empty slot";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Empty audio clip : Clips 2"));
    // The count is still 1 because a refused request leaves the pool untouched.
    EXPECT_EQ(Idle("AudioPool"), 1u);
    AudioContainer c;
    c.play = Pick(3);
    EXPECT_EQ(c.Play(nullptr), nullptr);
}

TEST_F(PooledAudio, ASpeakerAbortsItsPreviousSound) {
    auto first = PooledAudioManager::PlaySound(Pick(0), {}, {}, 1.0f, false, nullptr, "voice");
    Frame(0.1f);
    // The first sound still holds its source at this point, so the second one plays on another.
    // That is why one source is idle later while the second sound is still running.
    auto second = PooledAudioManager::PlaySound(Pick(1), {}, {}, 1.0f, false, nullptr, "voice");
    PooledAudioManager* manager = PooledAudioManager::Instance();
    EXPECT_TRUE(first->IsAborted());
    EXPECT_EQ(manager->SpeakerOf("voice"), second.get());
    Frame(0.1f);
    EXPECT_TRUE(first->IsReleased()) << "stopped at its next update";
    EXPECT_FALSE(first->elements->isPlaying());
    EXPECT_EQ(Idle("AudioPool"), 1u) << "its source went back";
    EXPECT_EQ(manager->SpeakerOf("voice"), second.get()) << "the old sound leaves the speaker alone";
    // With the 0.1 s already played this makes 1.1 s, a little more than the 1 s clip.
    Frames(10, 0.1f);
    EXPECT_TRUE(second->IsReleased());
    EXPECT_EQ(manager->SpeakerOf("voice"), nullptr);
}

TEST_F(PooledAudio, LoopingSoundsRunUntilAbortedAndPausesHoldTheClock) {
    auto looping = PooledAudioManager::PlaySound(Pick(1), {}, {}, 1.0f, /*loop*/ true);
    EXPECT_EQ(looping->Lifetime(), -1.0f);
    // Five seconds are five times the clip's length, so only the abort can end this sound.
    Frames(20, 0.25f);
    EXPECT_FALSE(looping->IsReleased());
    looping->Abort();
    Frame();
    EXPECT_TRUE(looping->IsReleased());

    auto two = PooledAudioManager::PlaySound(Pick(0), {});
    Frames(2, 0.25f);
    two->Pause();
    EXPECT_TRUE(two->elements->isPaused());
    // The pause lasts 10 s against a 2 s clip. Only 0.5 s had been played, so five more frames
    // reach 1.75 s and the sixth completes the 2 s.
    Frames(40, 0.25f);
    EXPECT_FALSE(two->IsReleased());
    two->Resume();
    EXPECT_TRUE(two->elements->isPlaying());
    Frames(5, 0.25f);
    EXPECT_FALSE(two->IsReleased());
    Frame(0.25f);
    EXPECT_TRUE(two->IsReleased()) << "1.5 s after the resume";

    Time::SetTimeScale(0.0f);
    auto frozen = PooledAudioManager::PlaySound(Pick(1), {});
    Frames(10, 0.25f);
    EXPECT_FALSE(frozen->IsReleased()) << "no game time passes at a zero time scale";
    // The time scale is shared by everything that runs, so it is put back once the check is done.
    Time::SetTimeScale(1.0f);
}

TEST_F(PooledAudio, ADetachedContainerDestroysItsSourceInsteadOfPooling) {
    GameObject* speakerObject = GameObject::Create("box");
    speakerObject->transform()->SetPosition({4, 0, 0});
    auto* controller = speakerObject->AddComponent<AudioController>();
    AudioContainer c;
    c.guid.value = "pop";
    c.play = Pick(1);
    c.detachFromPool = true;
    controller->resources = {c};
    controller->Play("pop");
    ASSERT_EQ(controller->GetPlayers("pop").size(), 1u);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<AudioSource> source = controller->GetPlayers("pop").front()->elements;
    EXPECT_EQ(source->transform()->parent(), nullptr) << "stands alone while it plays";
    EXPECT_EQ(source->transform()->position(), (Vec3{4, 0, 0}));
    // The clip lasts 1 s; the remaining 0.5 s leaves room for the source to be destroyed.
    Frames(6, 0.25f);
    EXPECT_FALSE(source) << "destroyed when the sound ends";
    EXPECT_TRUE(controller->GetPlayers("pop").empty()) << "the controller still forgets it";
    EXPECT_EQ(Idle("AudioPool"), 0u) << "the stack does not grow back";
}

TEST_F(PooledAudio, AContainerPlaysAttachedOnItsSpeakerWithItsPitch) {
    GameObject* box = GameObject::Create("box");
    box->transform()->SetPosition({0, 5, 0});
    auto* controller = box->AddComponent<AudioController>();
    AudioContainer c;
    c.guid.value = "hum";
    c.play = Pick(0);
    c.attachToObject = true;
    c.useSpeaker = true;
    c.speaker.value = "box";
    c.Pitch = 0.5f;
    controller->resources = {c};
    controller->Play();
    auto p = controller->GetPlayers("hum").front();
    EXPECT_EQ(p->elements->transform()->parent(), box->transform());
    EXPECT_EQ(p->elements->transform()->localPosition(), (Vec3{0, 5, 0}))
        << "the world position becomes the local position under the object";
    EXPECT_EQ(p->elements->pitch, 0.5f);
    EXPECT_EQ(PooledAudioManager::Instance()->SpeakerOf("box"), p.get());
    // The lifetime is the clip's 2 s; the pitch of 0.5 does not stretch it to 4 s.
    EXPECT_FLOAT_EQ(controller->GetLifetime("hum"), 2.0f);
}

TEST_F(PooledAudio, FlowControlFormsUseTheReleaseTask) {
    AudioClip* clip = Clip("hush", 0.5f);
    int stopped = 0;
    // This form returns the source itself instead of a player. The callback writes to a local by
    // reference, so the sound has to end before the test does.
    AudioSource* s = PooledAudioManager::PlaySoundFlowControl(
        clip, {}, 1.0f, {}, false, [&](int id) { stopped = id; }, nullptr, "Soft");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name(), "Soft");
    // An unknown source name falls back to the default pool.
    AudioSource* d = PooledAudioManager::PlaySoundFlowControl(clip, {}, 1.0f, {}, false, {}, nullptr, "Nope");
    EXPECT_EQ(d->gameObject()->name(), "AudioPool");
    // The 0.75 s outlast the 0.5 s clip, so both sources are back and the callback has received
    // the clip's instance id.
    Frames(3, 0.25f);
    EXPECT_EQ(stopped, static_cast<int>(clip->GetInstanceID()));
    EXPECT_EQ(Idle("Soft"), 1u);
    EXPECT_EQ(Idle("AudioPool"), 1u);
    EXPECT_EQ(PooledAudioManager::PlaySoundFlowControl(Pick(2), {}), nullptr);
    EXPECT_NE(PooledAudioManager::PlaySoundFlowControl(Pick(1), {}), nullptr);
}

TEST_F(PooledAudio, ASoundWhoseSceneIsUnloadedEndsQuietly) {
    auto p = PooledAudioManager::PlaySound(Pick(0), {}, {}, 1.0f, false, nullptr, "voice");
    // The Ref is taken before the scene changes, to tell the old manager's end apart from the new
    // instance made on the next use.
    Ref<PooledAudioManager> before(PooledAudioManager::Instance());
    SceneManager::LoadScene("B");
    Frames(3);
    EXPECT_TRUE(p->IsReleased());
    EXPECT_EQ(PlayerLoop::Count(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(before) << "the manager went with its scene";
    EXPECT_NE(PooledAudioManager::Instance(), nullptr) << "and the next use makes a fresh one";
    // The bank was created in memory and not as part of the scene, so its clips can still be
    // played.
    EXPECT_NE(PooledAudioManager::PlaySound(Pick(1), {}), nullptr);
}

}  // namespace
