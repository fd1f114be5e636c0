/*
 * Checks sound from encoded bytes to mixed output. WAV and Ogg bytes go through the clip decoders
 * or the asset loader, and clips made straight from sample lists are played by sources in a scene.
 * The Audio fixture lets those sources be mixed without a sound device, at an output rate of 1000
 * Hz, so that expected samples and times can be worked out by hand. Frames moves playback forward
 * by engine steps, while MixForTest hands back the interleaved stereo that the voices yield. Tests
 * that change the assets path or the SDL driver variable restore that process-wide setting
 * afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/application.h"
#include "engine/platform/data_file.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

// A mono ramp 0.1, 0.2, ... whose values are easy to spot in the mix.
std::vector<float> Ramp(int n) {
    std::vector<float> v(n);
    // i % 9 + 1 runs from 1 to 9 and starts over, so index 8 holds 0.9 and index 9 holds 0.1
    // again. Staying below 1.0 keeps the ramp clear of the mixer's clamp.
    for (int i = 0; i < n; ++i) v[i] = 0.1f * static_cast<float>(i % 9 + 1);
    return v;
}

// Lays out a WAV file with a 44-byte header: the size of the data chunk is at bytes 40 to 43 and
// the first sample at byte 44, offsets that tests below overwrite directly. The samples are single
// channel values in interleaved order, not frames. No argument is checked, so callers can ask for
// impossible headers.
std::vector<uint8_t> Wav(int channels, int rate, int bits, int format, const std::vector<int32_t>& samples) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) { b.push_back(v & 0xff), b.push_back(v >> 8); };
    // Six 16-bit values give 6 * 16 / 8 = 12 bytes.
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * bits / 8);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte chunk header, so 44 - 8 = 36 header bytes are
    // counted with the samples.
    u32(36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16), u16(static_cast<uint16_t>(format)), u16(static_cast<uint16_t>(channels)), u32(rate);
    // Absurd rates are test cases: the byte rate wraps as the 32-bit header field would, without overflowing.
    u32(static_cast<uint32_t>(static_cast<uint64_t>(rate) * channels * bits / 8)),
        u16(static_cast<uint16_t>(channels * bits / 8)), u16(static_cast<uint16_t>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    u32(dataSize);
    // Each value gives its low bits / 8 bytes, low byte first. At 24 bits, -4194304 is stored as
    // 00 00 C0.
    for (int32_t s : samples)
        for (int i = 0; i < bits / 8; ++i) b.push_back(static_cast<uint8_t>(s >> (8 * i)));
    return b;
}

}  // namespace

// The runtime and the log come from EngineTest, so its SetUp has to run before the audio system
// can be looked up.
class Audio : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        system = runtime->GetSystem<AudioSystem>();
        ASSERT_NE(system, nullptr);
        // At 1000 Hz one output frame is one millisecond, and a clip made at 1000 Hz maps sample
        // for frame at pitch 1, with no interpolation to allow for.
        system->SetOutputRate(1000);
    }
    // Makes a source on a new object that stays silent until the test calls Play, because
    // playOnAwake is turned off. Several sources may share one clip.
    AudioSource* Source(AudioClip* clip, Vec3 at = Vec3(0, 0, 0)) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }
    // Borrowed from the runtime; the tests do not delete it.
    AudioSystem* system = nullptr;
};

TEST_F(Audio, MixYieldsTheClipSamplesAtVolumeAndPitchShortensIt) {
    AudioClip* clip = AudioClip::Create("ramp", Ramp(100), 1, 1000);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    AudioSource* s = Source(clip);
    s->volume = 0.5f;
    s->Play();

    // The mix holds two floats per frame, left at 2 * f and right at 2 * f + 1, and the mono clip
    // has to appear equally on both. Asking 120 frames of a 100-frame clip shows the silence
    // behind its end.
    std::vector<float> mix = system->MixForTest(120);
    for (int f = 0; f < 100; ++f) {
        ASSERT_FLOAT_EQ(mix[2 * f], clip->data()[f] * 0.5f) << "frame " << f;
        ASSERT_FLOAT_EQ(mix[2 * f + 1], clip->data()[f] * 0.5f) << "frame " << f;
    }
    for (int f = 100; f < 120; ++f) EXPECT_EQ(mix[2 * f], 0.0f) << "silence after the clip, frame " << f;

    // Playing again starts from the first sample. Pitch 2 moves two samples per frame, so frame 10
    // holds sample 20 and the 100 samples are used up after 50 frames.
    s->pitch = 2.0f;
    s->Play();
    mix = system->MixForTest(60);
    for (int f = 0; f < 50; ++f) ASSERT_FLOAT_EQ(mix[2 * f], clip->data()[2 * f] * 0.5f) << "frame " << f;
    for (int f = 50; f < 60; ++f) EXPECT_EQ(mix[2 * f], 0.0f) << "half the length at pitch 2, frame " << f;

    s->pitch = 0.5f;
    s->Play();
    mix = system->MixForTest(4);
    // Frame 1 falls at sample position 0.5, between 0.1 and 0.2. Their mean 0.15 at volume 0.5 is
    // 0.075, which is (0.1 + 0.2) * 0.25. Index 2 is the left side of frame 1.
    EXPECT_FLOAT_EQ(mix[2], (clip->data()[0] + clip->data()[1]) * 0.25f) << "interpolated half-way sample";
}

TEST_F(Audio, VoicesAddUpAndClampMuteAndLoop) {
    AudioClip* loud = AudioClip::Create("loud", std::vector<float>(10, 0.8f), 1, 1000);
    AudioSource* a = Source(loud);
    AudioSource* b = Source(loud);
    a->Play();
    b->Play();
    EXPECT_FLOAT_EQ(system->MixForTest(1)[0], 1.0f) << "0.8 + 0.8 is clamped";
    // With b out of the sum, a's 0.8 is below the clamp and shows as it is.
    b->mute = true;
    EXPECT_FLOAT_EQ(system->MixForTest(1)[0], 0.8f);
    a->loop = true;
    // The clip has 10 samples, so frame 24 lies beyond its end and would be silent without the
    // loop.
    std::vector<float> mix = system->MixForTest(25);
    EXPECT_FLOAT_EQ(mix[2 * 24], 0.8f) << "a looping voice wraps";
}

TEST_F(Audio, StereoClipsKeepTheirSides) {
    // The values alternate left and right, so four of them make two frames.
    AudioClip* clip = AudioClip::Create("lr", {0.25f, -0.5f, 0.25f, -0.5f}, 2, 1000);
    ASSERT_EQ(clip->samples(), 2);
    Source(clip)->Play();
    std::vector<float> mix = system->MixForTest(2);
    EXPECT_FLOAT_EQ(mix[0], 0.25f);
    EXPECT_FLOAT_EQ(mix[1], -0.5f);
    // Three values cannot be split into pairs, and Create answers with null instead of dropping
    // the odd one.
    EXPECT_EQ(AudioClip::Create("odd", {0.1f, 0.2f, 0.3f}, 2, 1000), nullptr)
        << "not a whole number of frames";
}

TEST_F(Audio, PlayPositionFollowsTheFrameClock) {
    AudioClip* clip = AudioClip::Create("second", std::vector<float>(1000, 0.1f), 1, 1000);
    AudioSource* s = Source(clip);
    s->Play();
    // 24 steps of 0.02 s bring the clip to 0.48 s of its 1 s.
    Frames(24, 0.02f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.48f, 1e-3f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(10, 0.02f);
    EXPECT_NEAR(s->time(), 0.48f, 1e-3f) << "a paused source holds its place";
    s->UnPause();
    // 0.48 + 25 * 0.02 = 0.98 s, just short of the end. The next two steps reach 1.02 s, which
    // keeps the check away from rounding at exactly 1.0.
    Frames(25, 0.02f);
    EXPECT_TRUE(s->isPlaying());
    Frames(2, 0.02f);
    EXPECT_FALSE(s->isPlaying()) << "ends after its length";
    EXPECT_EQ(s->time(), 0.0f);

    s->pitch = 2.0f;
    s->Play();
    // At pitch 2 the same 24 steps cover 0.96 s of the clip, and two more go past its end.
    Frames(24, 0.02f);
    EXPECT_TRUE(s->isPlaying());
    Frames(2, 0.02f);
    EXPECT_FALSE(s->isPlaying()) << "pitch 2 ends after half the length";

    // The time scale is global, so it is set back at the end of the test. With scaled time
    // standing still, the 60 steps must still add 1.2 s, which wraps the 1 s loop to 0.2 s.
    Time::SetTimeScale(0.0f);
    s->pitch = 1.0f;
    s->loop = true;
    s->Play();
    Frames(60, 0.02f);
    EXPECT_TRUE(s->isPlaying()) << "a loop goes on, and the time scale does not freeze sound";
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    Time::SetTimeScale(1.0f);
}

TEST_F(Audio, DeactivatingStopsAndReactivatingDoesNotResume) {
    AudioClip* clip = AudioClip::Create("c", std::vector<float>(1000, 0.1f), 1, 1000);
    AudioSource* s = Source(clip);
    s->Play();
    s->PlayOneShot(clip, 0.5f);
    // Deactivating the object ends the main voice and the one-shots together, and the checks below
    // show that the main voice does not come back by itself.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->oneShots().empty());
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "an inactive source does not play";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled audio source"));
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());

    // Enabling the component is what triggers play on awake, so turning it off and on starts the
    // clip on an object that already exists.
    s->playOnAwake = true;
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying()) << "play on awake starts it when enabled";
    Object::Destroy(s->gameObject());
    // The source was playing when it was destroyed; after a frame no voice may be built from it.
    Frame();
    EXPECT_TRUE(system->BuildVoices().empty());
}

TEST_F(Audio, OneShotsLayerOnTheSourceAndEnd) {
    AudioClip* main = AudioClip::Create("main", std::vector<float>(1000, 0.1f), 1, 1000);
    AudioClip* blip = AudioClip::Create("blip", std::vector<float>(100, 0.2f), 1, 1000);
    AudioSource* s = Source(main);
    s->volume = 0.5f;
    s->Play();
    // The one-shot's scale of 2 multiplies with the source's volume: 0.1 * 0.5 + 0.2 * 0.5 * 2 =
    // 0.25.
    s->PlayOneShot(blip, 2.0f);
    EXPECT_FLOAT_EQ(system->MixForTest(1)[0], 0.1f * 0.5f + 0.2f * 0.5f * 2.0f);
    // Six steps are 0.12 s, longer than the 0.1 s blip but far from the end of the 1 s main clip.
    Frames(6, 0.02f);
    EXPECT_TRUE(s->oneShots().empty()) << "the one-shot ended after 0.1 s";
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(system->MixForTest(1)[0], 0.05f);
}

TEST_F(Audio, ThreeDSoundsAttenuateAndPanFromTheListener) {
    AudioClip* clip = AudioClip::Create("c", std::vector<float>(100, 0.5f), 1, 1000);
    GameObject* camera = GameObject::Create("Camera");
    // There is no AudioListener yet, so the object with this tag serves as the ear. The source is
    // 10 units to its right, which gives a gain of 1 / 10.
    camera->SetTag("MainCamera");
    AudioSource* right = Source(clip, Vec3(10, 0, 0));
    right->spatialBlend = 1.0f;
    right->minDistance = 1.0f;
    right->Play();
    std::vector<float> mix = system->MixForTest(1);
    EXPECT_NEAR(mix[0], 0.0f, 1e-6f) << "fully to the right";
    EXPECT_NEAR(mix[1], 0.5f * 0.1f, 1e-6f) << "min distance / distance";

    right->spatialBlend = 0.0f;
    mix = system->MixForTest(1);
    EXPECT_FLOAT_EQ(mix[0], 0.5f) << "2D ignores the listener";
    EXPECT_FLOAT_EQ(mix[1], 0.5f);

    // An AudioListener wins over the tagged camera; turned to face -Z, its right is world -X.
    GameObject* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    ear->transform()->SetPosition(Vec3(10, 0, 5));
    ear->transform()->SetRotation(Quat::Euler(0, 180, 0));
    EXPECT_EQ(system->listener(), ear->transform());
    right->spatialBlend = 1.0f;
    // The source is now 2 units from the ear, so the gain is 1 / 2 and the 0.5 samples come out at
    // 0.25.
    right->transform()->SetPosition(Vec3(8, 0, 5));
    mix = system->MixForTest(1);
    EXPECT_NEAR(mix[0], 0.0f, 1e-5f) << "world -X is the listener's right";
    EXPECT_NEAR(mix[1], 0.25f, 1e-5f);
    // At distance 0.5 the ratio would be 1 / 0.5 = 2, but inside minDistance the gain is held at
    // 1. The offset has no sideways part, so both sides are equal.
    right->transform()->SetPosition(Vec3(10, 0, 5.5f));
    mix = system->MixForTest(1);
    EXPECT_NEAR(mix[0], 0.5f, 1e-5f) << "inside min distance: full gain, in front: centred";
    EXPECT_NEAR(mix[1], 0.5f, 1e-5f);
    // The source goes 100 units away, but the distance counts no further than maxDistance: the
    // gain is 1 / 4 instead of 1 / 100, giving 0.125.
    right->maxDistance = 4.0f;
    right->transform()->SetPosition(Vec3(10, 0, 105));
    EXPECT_NEAR(system->MixForTest(1)[0], 0.5f * 0.25f, 1e-5f) << "held at its max-distance level";
}

TEST(AudioClipDecode, WavFormats) {
    std::string error;
    // 16-bit values scale by 32768: 16384 gives 0.5 and -32768 gives -1, while 32767 stays a
    // little under 1, hence the tolerance.
    auto clip = AudioClip::DecodeWav(Wav(2, 22050, 16, 1, {16384, -32768, 0, 32767}), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->data()[0], 0.5f);
    EXPECT_FLOAT_EQ(clip->data()[1], -1.0f);
    EXPECT_NEAR(clip->data()[3], 1.0f, 1e-4f);

    // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes (0 - 128) / 128 = -1.
    clip = AudioClip::DecodeWav(Wav(1, 8000, 8, 1, {128, 0, 255}), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->data()[0], 0.0f);
    EXPECT_FLOAT_EQ(clip->data()[1], -1.0f);
    // -4194304 / 8388608 = -0.5. A negative value shows whether the decoder extends the sign from
    // the third byte.
    clip = AudioClip::DecodeWav(Wav(1, 8000, 24, 1, {-4194304}), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->data()[0], -0.5f);
    int32_t quarter;
    float q = 0.25f;
    // Wav takes integers, so the float's bits are copied into one unchanged; format 3 marks them
    // as floating point.
    std::memcpy(&quarter, &q, 4);
    clip = AudioClip::DecodeWav(Wav(1, 8000, 32, 3, {quarter}), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->data()[0], 0.25f);
}

TEST(AudioClipDecode, BrokenFilesAreRefusedCleanly) {
    // The ogg flag picks the decoder, not the kind of bytes: the "wav as ogg" row hands WAV bytes
    // to the Ogg decoder.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ogg;
        const char* fault = "";  // a part of the error, when it matters
    };
    // Three stereo frames: 6 values, 12 bytes of samples, 56 bytes in all.
    std::vector<uint8_t> valid = Wav(2, 8000, 16, 1, {1, 2, 3, 4, 5, 6});
    std::vector<uint8_t> lying = valid;
    lying[40] = lying[41] = lying[42] = lying[43] = 0xff;  // data chunk claims 4 GiB
    std::vector<uint8_t> floatWav = Wav(1, 8000, 32, 3, {0, 0, 0, 0});
    const float samples[4] = {0.5f, 0.25f, std::numeric_limits<float>::quiet_NaN(), 0.5f};
    // The four zeros reserved 16 bytes after the header, and the floats go over them. The NaN is
    // at index 2, which the expected error counts from zero.
    std::memcpy(floatWav.data() + 44, samples, sizeof samples);
    std::vector<uint8_t> infiniteWav = floatWav;
    const float inf = -std::numeric_limits<float>::infinity();
    // Eight bytes into the samples is float 2, so an infinity replaces the NaN and the error must
    // give the same position.
    std::memcpy(infiniteWav.data() + 44 + 8, &inf, 4);
    std::vector<uint8_t> truncated = Wav(1, 8000, 16, 1, {1, 2, 3});
    truncated.resize(30);  // cut inside the fmt chunk
    std::vector<uint8_t> badOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0,
                                   0,   0,   1,   2,   3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<Case> cases = {
        {"empty", {}, false},
        {"not RIFF", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, false},
        {"truncated", truncated, false},
        {"ADPCM", Wav(1, 8000, 4 * 2, 2, {0}), false},
        {"zero channels", Wav(0, 8000, 16, 1, {0}), false},
        {"ogg garbage", badOgg, true},
        {"wav as ogg", Wav(1, 8000, 16, 1, {0}), true},
        {"data chunk longer than the file", lying, false,
         "the data chunk claims 4294967295 bytes, but the file holds 12 after its header"},
        {"NaN sample", floatWav, false, "a sample that is not a finite number (sample 2 of 4)"},
        {"infinite sample", infiniteWav, false, "a sample that is not a finite number (sample 2 of 4)"},
    };
    // Every prefix of a valid file decodes to at most its frames, or is refused; none reads past the end.
    for (size_t n = 0; n <= valid.size(); ++n) {
        std::string error;
        // Each prefix gets a vector of exactly n bytes, so the decoder cannot find the rest of the
        // file behind it.
        auto clip = AudioClip::DecodeWav(std::vector<uint8_t>(valid.begin(), valid.begin() + n), error);
        if (clip) {
            EXPECT_LE(clip->samples(), 3) << n;
        }
    }
    for (const Case& c : cases) {
        std::string error;
        auto clip = c.ogg ? AudioClip::DecodeOgg(c.bytes, error) : AudioClip::DecodeWav(c.bytes, error);
        EXPECT_FALSE(clip) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(Audio, ClipsLoadThroughResources) {
    // The assets path belongs to the whole process, so it is kept here and put back before the
    // folder is removed.
    std::string saved = Application::AssetsPath();
    // The process id keeps test processes running side by side from sharing a folder.
    auto dir = std::filesystem::temp_directory_path() / ("worbel_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    std::vector<uint8_t> wav = Wav(1, 1000, 16, 1, {16384, 16384});
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the loader opens the file.
    std::ofstream(dir / "sounds/hit.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), wav.size());
    std::ofstream(dir / "sounds/broken.ogg", std::ios::binary) << "OggS not really";
    Application::SetAssetsPath(dir.string());

    auto* hit = dynamic_cast<AudioClip*>(Resources::LoadAsset("sounds/hit.wav"));
    ASSERT_NE(hit, nullptr);
    // The clip is named after the file, without folder or extension. Its two samples at 1000 Hz
    // last 0.002 s.
    EXPECT_EQ(hit->name(), "hit");
    EXPECT_FLOAT_EQ(hit->length(), 0.002f);
    EXPECT_EQ(Resources::LoadAsset("sounds/broken.ogg"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.ogg")) << "a broken Ogg file is reported, not played";

    Application::SetAssetsPath(saved);
    std::filesystem::remove_all(dir);
}

TEST_F(Audio, DeviceOpensOnlyWhenAskedAndItsAbsenceIsSaidOnce) {
    AudioClip* clip = AudioClip::Create("c", std::vector<float>(100, 0.5f), 1, 1000);
    Source(clip)->Play();
    EXPECT_FALSE(system->deviceOpen()) << "headless runs stay device-free";

    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // A copy is taken because setenv may invalidate the pointer from getenv. Afterwards previous
    // just tells a variable that was set from one that was not.
    std::string saved = previous ? previous : "";
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_FALSE(system->OpenDevice());
    // The second attempt fails too but must add no warning, which the count of 1 below checks.
    EXPECT_FALSE(system->OpenDevice());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("without sound"));
    Frames(3);
    if (previous)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDevice, DummyDriverPlays) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    std::string saved = previous ? previous : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The log is declared before the runtime and so is destroyed after it. The braces end both
        // before the driver variable is changed back.
        LogCapture log;
        Runtime runtime;
        auto* system = runtime.GetSystem<AudioSystem>();
        ASSERT_TRUE(system->OpenDevice());
        EXPECT_GT(system->outputRate(), 0);
        GameObject* go = GameObject::Create("S");
        auto* s = go->AddComponent<AudioSource>();
        s->clip = AudioClip::Create("c", std::vector<float>(4800, 0.5f), 1, 48000);
        s->Play();
        // The device takes frames in real time, so the loop sleeps between steps. It ends once
        // frames have been mixed, or after 100 rounds of at least 5 ms each.
        for (int i = 0; i < 100 && system->deviceFramesMixed() == 0; ++i) {
            runtime.Step(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GT(system->deviceFramesMixed(), 0u) << "the device pulls from our mixer";
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
    if (previous)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

// Hostile sound files: each is refused with what is wrong with it, and the process goes on.
TEST_F(Audio, HostileSoundFilesAreRefusedWithTheirFault) {
    // The data chunk follows WAVE directly, with no fmt chunk to say how to read it.
    std::vector<uint8_t> noFormat = {'R', 'I', 'F', 'F', 12,  0, 0, 0, 'W', 'A', 'V',
                                     'E', 'd', 'a', 't', 'a', 2, 0, 0, 0,   0,   0};
    // Without samples Wav yields the 44-byte header; cutting it to 36 takes off the 8 bytes of the
    // data chunk's header.
    std::vector<uint8_t> noData = Wav(1, 8000, 16, 1, {});
    noData.resize(36);  // the fmt chunk only
    std::vector<uint8_t> badOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0,
                                   0,   0,   1,   2,   3, 4, 5, 6, 7, 8, 9};
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* fault;
    };
    // A rate of -1 is written as the unsigned 4294967295, the number the error must show. 65535 is
    // the largest channel count the 16-bit field can hold.
    const std::vector<Case> cases = {
        {"sounds/absurd_rate.wav", Wav(1, -1, 16, 1, {0, 0}),
         "a sample rate of 4294967295 Hz (1000 to 768000"},
        {"sounds/zero_rate.wav", Wav(1, 0, 16, 1, {0, 0}), "a sample rate of 0 Hz"},
        {"sounds/zero_channels.wav", Wav(0, 8000, 16, 1, {0}), "unsupported WAV file: 0 channels (1 to 8"},
        {"sounds/many_channels.wav", Wav(65535, 1000, 16, 1, {0}), "65535 channels"},
        {"sounds/no_format.wav", noFormat, "WAV file without a format chunk"},
        {"sounds/no_data.wav", noData, "WAV file without a data chunk"},
        {"sounds/garbage.ogg", badOgg, "cannot decode the Ogg Vorbis stream"},
    };
    const auto dir =
        std::filesystem::temp_directory_path() / ("worbel_hostile_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    for (const Case& c : cases)
        std::ofstream(dir / c.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()),
                   static_cast<std::streamsize>(c.bytes.size()));
    // Larger than any sound may be: refused by its size before it is read (sparse, so it costs no disk).
    std::ofstream(dir / "sounds/huge.wav").close();
    // One byte over 268435456 (256 MiB) is the smallest size that has to fail.
    std::filesystem::resize_file(dir / "sounds/huge.wav", DataFileLimit::kSound + 1);
    const std::string saved = Application::AssetsPath();
    Application::SetAssetsPath(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared per case, so that an error from the case before cannot satisfy the checks.
        log.Clear();
        EXPECT_EQ(Resources::LoadAsset(c.file), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.file) + ": ")) << "the file is named";
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fault));
    }
    log.Clear();
    EXPECT_EQ(Resources::LoadAsset("sounds/huge.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "sounds/huge.wav: sound file is larger than the 268435456 bytes allowed"));
    Application::SetAssetsPath(saved);
    std::filesystem::remove_all(dir);
}

// A NaN or infinite sample (a WAV file refuses them; code may still make one) is silence in the mix: it
// neither passes the mixer's clamp nor drowns the other voices.
TEST(AudioMixer, NonFiniteSamplesAreSilenced) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<AudioVoice> voices(2);
    // This voice has a bad value in each of its four frames and the other a steady 0.25, so an
    // output float other than 0.25 means that a bad value got through.
    voices[0].samples = std::make_shared<const std::vector<float>>(std::vector<float>{nan, inf, -inf, nan});
    voices[1].samples =
        std::make_shared<const std::vector<float>>(std::vector<float>{0.25f, 0.25f, 0.25f, 0.25f});
    // Equal to the output rate passed to MixVoices, so each frame takes one sample.
    for (AudioVoice& v : voices) v.frequency = 1000;
    std::vector<float> out(8);
    MixVoices(voices, out.data(), 4, 1000);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.25f);
}
