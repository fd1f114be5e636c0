/*
 * Drives the global sound emitter through game time and watches its pool of audio sources. A play
 * request takes an idle source by name or clones a template, and the source goes back when its
 * clip length has passed or its stop condition holds. The tests follow that round trip through the
 * idle count, the source's parent and its active flag, then cover destroyed parents, template
 * choice, refused requests and a default template that cannot be used. Frames of 0.25 s are used
 * so that the sums compare exactly with the clip lengths.
 */
#include "game/shared_copy/sound/global_sound_emmiter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "tests/game/shared_copy/sound/sound_fixture.h"

using namespace Engine;
using namespace StudioWorbel::WorbelColors;

namespace {

class Emitter : public SoundTest {
protected:
    // Sources in use have left the pool, so this counts only the ones waiting under the given
    // name.
    size_t Idle(const std::string& name) { return GlobalSoundEmmiter::Instance()->pool().Count(name); }
    // Both conditions are needed: a source that is playing without a parent of its own also sits
    // under the emitter, but it is active.
    static bool IsHome(AudioSource* s) {
        return !s->gameObject()->activeSelf() &&
               s->transform()->parent() == GlobalSoundEmmiter::Instance()->transform();
    }
    // A clip bank holding `clips`, optionally with a default source template reference.
    static ClipBank* Bank(std::vector<AudioClip*> clips) {
        auto* bank = Resources::CreateInMemory<ClipBank>();
        bank->SetName("Bank");
        // A null clip is kept as an empty slot, so the indices of the clips after it do not shift.
        for (AudioClip* c : clips) bank->audioClips.emplace_back(c);
        return bank;
    }
    static AudioSourceBank* Sources() {
        auto* bank = Resources::CreateInMemory<AudioSourceBank>();
        // The single template makes "Soft" index 0; a name that is not in the bank gets index -1.
        bank->audioSources.emplace_back(Resources::LoadTemplate("templates/Soft"));
        return bank;
    }
};

TEST_F(Emitter, PoolReusesTheStartUpCloneGrowsWithConcurrentSoundsAndIsLastInFirstOut) {
    AudioClip* clip = Clip("boing", 0.5f);
    GlobalSoundEmmiter* emitter = GlobalSoundEmmiter::Instance();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(Idle("AudioPool"), 1u) << "one clone pooled at start-up";

    AudioSource* first = GlobalSoundEmmiter::PlaySound(clip, {1, 2, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Idle("AudioPool"), 0u) << "the start-up clone was taken";
    EXPECT_EQ(first->gameObject()->name(), "AudioPool");
    EXPECT_EQ(first->transform()->position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(first->transform()->parent(), emitter->transform());
    EXPECT_TRUE(first->isPlaying());

    AudioSource* second = GlobalSoundEmmiter::PlaySound(clip);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "a second sound while the first plays clones a new source";
    EXPECT_EQ(second->gameObject()->name(), "AudioPool") << "clones carry the template's name exactly";

    // Three frames make 0.75 s, past the 0.5 s clip, so both sources come due.
    Frames(3, 0.25f);
    EXPECT_EQ(Idle("AudioPool"), 2u);
    EXPECT_TRUE(IsHome(first));
    EXPECT_TRUE(IsHome(second));
    EXPECT_FALSE(first->isPlaying()) << "deactivating the object stops it";

    // Both sources came due together and second was returned after first, so it lies on top of the
    // stack.
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(clip), second) << "the last returned is handed out first";
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(Idle("AudioPool"), 1u);
}

// A one-shot is released after its clip's length in game time, whatever its pitch.
TEST_F(Emitter, OneShotIsReleasedAfterTheClipLengthWhateverThePitch) {
    AudioClip* clip = Clip("hum", 1.5f);
    // Each pass relies on the previous one having returned its source, since the pool holds just
    // one and must read 0, then 1.
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        AudioSource* s = GlobalSoundEmmiter::PlaySound(clip, {}, pitch);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->pitch, pitch);
        // The sixth frame reaches 1.5 s exactly. At pitch 2 the audio would run out after 0.75 s
        // and at pitch 0.5 after 3 s, so a release tied to playback would fail one of the two
        // checks.
        Frames(5, 0.25f);  // 1.25 s
        EXPECT_TRUE(s->gameObject()->activeSelf());
        EXPECT_EQ(Idle("AudioPool"), 0u);
        Frame(0.25f);  // 1.5 s
        EXPECT_TRUE(IsHome(s));
        EXPECT_EQ(Idle("AudioPool"), 1u);
    }
}

TEST_F(Emitter, ZeroTimeScaleHoldsAOneShot) {
    AudioSource* s = GlobalSoundEmmiter::PlaySound(Clip("hum", 1.5f));
    Time::SetTimeScale(0.0f);
    // Twenty frames would make 5 s at normal speed, but at scale zero no game time passes. The six
    // frames after the scale is restored must therefore supply the whole 1.5 s.
    Frames(20, 0.25f);
    EXPECT_TRUE(s->gameObject()->activeSelf());
    EXPECT_EQ(Idle("AudioPool"), 0u);
    Time::SetTimeScale(1.0f);
    Frames(6, 0.25f);
    EXPECT_TRUE(IsHome(s));
}

TEST_F(Emitter, LoopingSoundWithoutConditionKeepsItsSource) {
    // The empty argument before the loop flag is the stop condition. With none given nothing ends
    // the loop, and the 40 frames below cover 10 s, or twenty clip lengths.
    AudioSource* s = GlobalSoundEmmiter::PlaySound(Clip("wind", 0.5f), {}, 1.0f, {}, true);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop);
    Frames(40, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Idle("AudioPool"), 0u);
}

TEST_F(Emitter, LoopingSoundIsReleasedInTheFirstFrameItsConditionHoldsThenTheCallbackGetsTheClip) {
    AudioClip* clip = Clip("wind", 0.5f);
    bool stop = false;
    std::vector<AudioSource*> tested;
    int stoppedClip = 0;
    bool homeWhenCalled = false;
    // The lambdas capture locals by reference and run from later frames, so those locals must
    // outlive every frame stepped below.
    AudioSource* s = GlobalSoundEmmiter::PlaySound(
        clip, {}, 1.0f,
        [&](AudioSource* source) {
            tested.push_back(source);
            return stop;
        },
        true,
        [&](int clipId) {
            stoppedClip = clipId;
            // The order can only be seen from inside the callback; afterwards the source would be
            // home whichever came first.
            homeWhenCalled = Idle("AudioPool") == 1u && !tested.back()->gameObject()->activeSelf();
        });
    ASSERT_NE(s, nullptr);
    Frames(8, 0.25f);  // past several clip lengths
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(tested.size(), 8u) << "tested once per frame";
    EXPECT_EQ(tested.front(), s);
    EXPECT_EQ(stoppedClip, 0);

    stop = true;
    Frame(0.25f);
    EXPECT_TRUE(IsHome(s));
    EXPECT_EQ(stoppedClip, static_cast<int>(clip->GetInstanceID()));
    EXPECT_TRUE(homeWhenCalled) << "the callback comes after the source is back in the pool";
    Frames(3, 0.25f);
    // Eight calls returned false and the ninth returned true; the three further frames add none.
    EXPECT_EQ(tested.size(), 9u) << "the condition is not tested again";
}

TEST_F(Emitter, SourceDestroyedWithItsParentIsNotReturnedAndTheNextSoundClones) {
    GameObject* bear = GameObject::Create("Bear");
    AudioClip* clip = Clip("giggle", 1.0f);
    // The last argument makes the bear the source's parent, and the position is then read as an
    // offset from it.
    AudioSource* s = GlobalSoundEmmiter::PlaySound(clip, {0, 1, 0}, 1.0f, {}, false, {}, bear);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->transform()->parent(), bear->transform());
    EXPECT_EQ(s->transform()->localPosition(), (Vec3{0, 1, 0}));
    // The handle turns false once the source is destroyed, whereas the raw pointer must not be
    // read after that.
    Ref<AudioSource> handle(s);
    Object::Destroy(bear);
    // Six frames make 1.5 s, so the release of the 1 s clip comes due when the source is already
    // gone.
    Frames(6, 0.25f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Idle("AudioPool"), 0u);
    AudioSource* next = GlobalSoundEmmiter::PlaySound(clip);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isPlaying());
}

TEST_F(Emitter, BankSoundsUseTheReferencedTemplateElseTheBanksDefaultElseTheDefaultSource) {
    AudioClip* pop = Clip("pop", 0.5f);
    ClipBank* bank = Bank({pop});
    AudioSourceBank* sources = Sources();
    DataEnum_ClipBank play(bank, "pop");
    EXPECT_EQ(play.index, 0);

    AudioSource* onDefault = GlobalSoundEmmiter::PlaySound(play, {});
    ASSERT_NE(onDefault, nullptr);
    EXPECT_EQ(onDefault->gameObject()->name(), "AudioPool");
    EXPECT_EQ(onDefault->clip.Get(), pop);

    AudioSource* soft = GlobalSoundEmmiter::PlaySound(play, DataEnum_SourceBank(sources, "Soft"));
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(soft->gameObject()->name(), "Soft");

    // The request below still names no source, so any change in the outcome comes from the bank's
    // default alone.
    bank->defaultTemplate = DataEnum_SourceBank(sources, "Soft");
    AudioSource* bankDefault = GlobalSoundEmmiter::PlaySound(play, {});
    ASSERT_NE(bankDefault, nullptr);
    EXPECT_EQ(bankDefault->gameObject()->name(), "Soft");

    Frames(3, 0.25f);
    EXPECT_EQ(Idle("Soft"), 2u);
    // The one default sound took the start-up clone and gave it back, so the count is 1 again.
    EXPECT_EQ(Idle("AudioPool"), 1u);
    // The bank's default sound started after the explicit one, so its source was returned last and
    // is handed out first.
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(play, DataEnum_SourceBank(sources, "Soft")), bankDefault)
        << "a pooled source of the template is reused";
}

TEST_F(Emitter, AReferenceWhoseNameDiffersFromItsTemplateClonesEveryTime) {
    AudioClip* pop = Clip("pop", 0.25f);
    DataEnum_SourceBank renamed(Sources(), "Soft");
    renamed.trigger = "Softer";  // stored name out of step with the bank; the stored index still picks Soft
    DataEnum_ClipBank play(Bank({pop}), "pop");
    std::vector<AudioSource*> seen;
    for (int i = 0; i < 3; ++i) {
        AudioSource* s = GlobalSoundEmmiter::PlaySound(play, renamed);
        ASSERT_NE(s, nullptr);
        for (AudioSource* before : seen) EXPECT_NE(s, before);
        seen.push_back(s);
        // Two frames make 0.5 s, past the 0.25 s clip, so an idle "Soft" source is already waiting
        // when the next play looks for "Softer" and finds none.
        Frames(2, 0.25f);
    }
    EXPECT_EQ(Idle("Soft"), 3u) << "stored under the template's own name, looked up under the trigger";
}

TEST_F(Emitter, RequestsThatCannotPlayTakeNoSource) {
    AudioClip* pop = Clip("pop", 0.5f);
    ClipBank* bank = Bank({pop, nullptr});
    // Brings the emitter up first, so that lines logged during its start-up are cleared and do not
    // enter the counts below.
    GlobalSoundEmmiter::Instance();
    log.Clear();

    // Silent refusals: no bank, index outside the bank.
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(DataEnum_ClipBank{}, {}), nullptr);
    DataEnum_ClipBank outside(bank, "pop");
    // The bank has two slots, so 2 is the first index past the end.
    outside.index = 2;
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(outside, {}), nullptr);
    outside.index = -1;
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(outside, {}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);

    // An empty clip slot: one line, and the pooled source stays pooled.
    DataEnum_ClipBank empty(bank, "pop");
    // Slot 1 is within range but holds no clip. The expected message is made of the bank's name
    // and this index.
    empty.index = 1;
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(empty, {}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Empty audio clip : Bank 1"));
    EXPECT_EQ(Idle("AudioPool"), 1u);

    // A reference whose name picks no template (index -1).
    log.Clear();
    DataEnum_SourceBank nowhere(Sources(), "Loud");
    EXPECT_EQ(nowhere.index, -1);
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(DataEnum_ClipBank(bank, "pop"), nowhere), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No audio source template : Loud"));
    EXPECT_EQ(Idle("AudioPool"), 1u);

    // A clip given directly that is missing.
    log.Clear();
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(static_cast<AudioClip*>(nullptr)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Idle("AudioPool"), 1u);

    // Lets a second pass, so a sound or release wrongly scheduled by a refused request would show
    // up here.
    Frames(4, 0.25f);
    EXPECT_EQ(PlayingSources(), 0);
    EXPECT_EQ(Idle("AudioPool"), 1u);
}

// Without a usable "AudioPool" the fault is logged once; default sounds then play nothing, other templates
// do.
void ExpectMutedDefault(AudioClip* clip, ClipBank* bank, AudioSourceBank* sources, const LogCapture& log) {
    // In both callers this is the first use of the emitter, so the single error expected below
    // covers its start-up and the three refused plays together.
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(clip), nullptr);
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(DataEnum_ClipBank(bank, "pop"), {}), nullptr);
    EXPECT_EQ(GlobalSoundEmmiter::PlaySound(clip), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioPool"));
    // Not even an empty stack may be left behind, which shows that no default clone was pooled.
    EXPECT_TRUE(GlobalSoundEmmiter::Instance()->pool().stacks().empty());
    AudioSource* soft =
        GlobalSoundEmmiter::PlaySound(DataEnum_ClipBank(bank, "pop"), DataEnum_SourceBank(sources, "Soft"));
    ASSERT_NE(soft, nullptr);
    EXPECT_TRUE(soft->isPlaying());
}

TEST_F(Emitter, MissingAudioPoolFileIsReportedOnce) {
    // The game's own assets carry an "AudioPool"; read from a folder that has none.
    struct AssetsElsewhere {
        AssetsElsewhere() { Application::SetAssetsPath("/nonexistent/worbel-assets"); }
        // The path outlives the test, so it is reset when the scope ends, even if a check fails.
        ~AssetsElsewhere() { Application::SetAssetsPath(""); }
    } elsewhere;
    // This also drops the templates registered by the fixture, so "Soft" has to be registered
    // again for the helper's last check.
    Resources::ClearRegisteredTexts();
    RegisterSourceTemplate("templates/Soft", "Soft");
    AudioClip* clip = Clip("pop", 0.5f);
    ExpectMutedDefault(clip, Bank({clip}), Sources(), log);
}

TEST_F(Emitter, AudioPoolWithoutAnAudioSourceIsReportedOnce) {
    // Takes the place of the fixture's template at the same path: the text still loads, but its
    // object has no components.
    Resources::RegisterText("resources/AudioPool", R"({ "object": { "name": "AudioPool" } })");
    AudioClip* clip = Clip("pop", 0.5f);
    ExpectMutedDefault(clip, Bank({clip}), Sources(), log);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No default audio source : AudioPool"));
    EXPECT_EQ(GameObject::Find("AudioPool"), nullptr) << "nothing was cloned";
}

}  // namespace
