/*
 * Plays clips from an in-memory bank in three ways: by a single request, through the emitter
 * component and through the remote emitter. The tests judge the outcome by the containers that
 * come back, the clip each holds, and the number of free "AudioPool" sources in the global
 * emitter's pool. An abort is visible on the container at once, but its release happens in a later
 * update, so frames are run between the two checks.
 */
#include "toolkit/sound/sound_emitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "sound_fixture.h"
#include "toolkit/sound/global_sound_emmiter.h"

using namespace Engine;
using namespace StudioWorbel::Tools;

namespace {

class ToolkitSoundEmitters : public SoundTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The empty list registers no folder templates, so the sources in these tests come from
        // the default "AudioPool" template.
        StartWith({});
        bank = Resources::CreateInMemory<ClipBank>();
        // Bank index and clip name correspond: 0 is "zero", 1 is "one", 2 is "two". A length of
        // 1.0f makes 1000 samples at rate 1000, so each clip lasts one second.
        for (const char* name : {"zero", "one", "two"}) bank->audioClips.push_back(Clip(name, 1.0f));
    }
    // The index is not checked here; an index outside the bank only shows when Play returns null.
    PlayAudio Request(int index, const std::string& speaker = {}) const {
        PlayAudio r;
        r.play.item = bank;
        r.play.index = index;
        r.speaker = speaker;
        return r;
    }
    static std::string ClipName(const SoundContainer& c) { return c.elements->clip->name(); }
    ClipBank* bank = nullptr;
};

TEST_F(ToolkitSoundEmitters, ASpeakerAbortsItsPreviousSound) {
    auto first = Request(0, "voice").Play({}, nullptr);
    auto second = Request(1, "voice").Play({}, nullptr);
    GlobalSoundEmmiter* emitter = GlobalSoundEmmiter::Instance();
    EXPECT_TRUE(first->IsAborted());
    EXPECT_EQ(emitter->SpeakerOf("voice"), second.get());
    Frame(0.1f);
    EXPECT_TRUE(first->IsReleased()) << "released at its next update";
    EXPECT_EQ(emitter->SpeakerOf("voice"), second.get()) << "and the speaker keeps the new sound";
    // The first sound's source is back in the pool while the second still holds its own.
    EXPECT_EQ(emitter->pool().Count("AudioPool"), 1u);
    // Six frames of 0.25 s add 1.5 s to the 0.1 s already played, which is past the end of the
    // one-second clip, so the second sound finishes without an abort.
    Frames(6, 0.25f);
    EXPECT_TRUE(second->IsReleased());
    EXPECT_EQ(emitter->SpeakerOf("voice"), nullptr);
    EXPECT_EQ(emitter->pool().Count("AudioPool"), 2u);
}

TEST_F(ToolkitSoundEmitters, APausedContainerThatIsAbortedWaitsForItsResume) {
    auto c = Request(2).Play({}, nullptr);
    c->Pause();
    c->Abort();
    // Several frames show that the release is held back by the pause and is not merely one update
    // late.
    Frames(3);
    EXPECT_FALSE(c->IsReleased());
    EXPECT_TRUE(c->elements->isPaused());
    c->Resume();
    Frame();
    EXPECT_TRUE(c->IsReleased());
}

TEST_F(ToolkitSoundEmitters, PlayModesPickRequestsInTheirOrder) {
    struct Case {
        SoundEmitter::Mode mode;
        int position;
        std::vector<std::string> clips;
    };
    // With Loop, position 0 gives "one" first, so the position moves before the request plays; it
    // then wraps from "two" to "zero". PingPong turns round at both ends, Clamp brings 5 down to
    // the last index, 2, and Position brings -1 up to 0 and stays there.
    const std::vector<Case> cases = {
        {SoundEmitter::Mode::PingPong, 0, {"one", "two", "one", "zero", "one"}},
        {SoundEmitter::Mode::Loop, 0, {"one", "two", "zero", "one", "two"}},
        {SoundEmitter::Mode::Clamp, 5, {"two", "two", "two"}},
        {SoundEmitter::Mode::Position, -1, {"zero", "zero"}},
    };
    for (const Case& c : cases) {
        auto* emitter = GameObject::Create("emitter")->AddComponent<SoundEmitter>();
        emitter->resource = {Request(0), Request(1), Request(2)};
        emitter->playMode = c.mode;
        emitter->positionPlay = c.position;
        std::vector<std::string> got;
        for (size_t i = 0; i < c.clips.size(); ++i) {
            emitter->Play();
            // No frame runs inside this loop, so the newest container is still at the back of the
            // list.
            got.push_back(ClipName(*emitter->containers.back()));
        }
        EXPECT_EQ(got, c.clips) << static_cast<int>(c.mode);
    }
    auto* all = GameObject::Create("all")->AddComponent<SoundEmitter>();
    all->resource = {Request(0), Request(1), Request(2)};
    all->playMode = SoundEmitter::Mode::All;
    all->Play();
    EXPECT_EQ(all->containers.size(), 3u);
    all->Abort();
    Frame();
    EXPECT_TRUE(all->containers.empty()) << "released containers are forgotten";
}

TEST_F(ToolkitSoundEmitters, NamedRequestsAndRequestsWithoutABank) {
    auto* emitter = GameObject::Create("emitter")->AddComponent<SoundEmitter>();
    emitter->resource = {Request(0), Request(1)};
    // Only the second request gets this name, so "bell" has to select clip "one".
    emitter->resource[1]._name = "bell";
    emitter->PlayAudioClip("nobody");
    EXPECT_TRUE(emitter->containers.empty());
    emitter->PlayAudioClip("bell");
    ASSERT_EQ(emitter->containers.size(), 1u);
    EXPECT_EQ(ClipName(*emitter->containers.front()), "one");

    PlayAudio bankless;  // names no bank: nothing plays, nothing breaks
    bankless.play.index = 0;
    EXPECT_EQ(bankless.Play({}, nullptr), nullptr);
    // The bank ends at index 2, so 3 is the first index outside it.
    PlayAudio outside = Request(3);
    EXPECT_EQ(outside.Play({}, nullptr), nullptr);
}

TEST_F(ToolkitSoundEmitters, RemoteEmitterRefusesARepeatedClip) {
    auto* remote = GameObject::Create("remote")->AddComponent<RemoteSoundEmmiter>();
    remote->preventRepeat = true;
    AudioClip* a = bank->audioClips[0].Get();
    AudioClip* b = bank->audioClips[1].Get();
    GlobalSoundEmmiter* emitter = GlobalSoundEmmiter::Instance();
    const size_t before = emitter->pool().Count("AudioPool");
    remote->PlayAudio3D(a);
    remote->PlayAudio3D(a);
    // The first call takes one source from the pool and the repeated clip takes none.
    EXPECT_EQ(emitter->pool().Count("AudioPool"), before - 1) << "once";
    remote->PlayAudio3D(b);
    // Only the last clip counts as a repeat: after b has played, a is accepted again and its id is
    // stored once more.
    remote->PlayAudio3D(a);
    EXPECT_EQ(remote->_lastClipID, a->GetHashCode());
}

}  // namespace
