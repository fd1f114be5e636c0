// AudioSystem: the engine system that advances audio sources and feeds the output device.
//
// Each frame it advances every playing source by the frame's unscaled delta, then hands the list of voices
// (what is heard, with gains from the listener) to the device's mixer thread. The device opens lazily: on
// the first Play of a windowed run, or when OpenDevice() is called. Headless runs never open it on their own,
// so logic tests stay silent and device-free; the play positions advance all the same. When no device can
// be opened the game goes on silently and says so once.
//
// Tests read the mix without a device: MixForTest(frames) runs the mixer on the current voices (it does not
// move the sources), at outputRate() (48000 Hz unless changed with SetOutputRate before a device opens).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/runtime.h"

namespace Engine {

class AudioSource;
class AudioListener;
class Transform;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    // The current runtime's audio system, or nullptr.
    static AudioSystem* Current();

    // Opens the output device if not yet done; false when there is none (logged once).
    bool OpenDevice();
    bool deviceOpen() const { return device_ != 0; }
    int outputRate() const { return outputRate_; }
    void SetOutputRate(int rate);
    // Frames the device's callback has mixed so far.
    uint64_t deviceFramesMixed() const { return deviceFramesMixed_.load(); }

    // What is heard now: one voice per playing source and per one-shot on it.
    std::vector<AudioVoice> BuildVoices() const;
    // Interleaved stereo, 2 * frames floats.
    std::vector<float> MixForTest(int frames) const;
    // The enabled AudioListener on an active object, else the object tagged "MainCamera"; nullptr with
    // neither.
    Transform* listener() const;

    void OnFrameBegin() override;
    void OnFrameEnd() override;
    void OnShutdown() override;

    // ---- for sources and listeners ----
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void Register(AudioListener* listener);
    static void Unregister(AudioListener* listener);
    void NotePlay();

private:
    static void Callback(void* self, uint8_t* stream, int length);
    void CloseDevice();

    Runtime& runtime_;
    uint32_t device_ = 0;
    bool deviceTried_ = false;
    bool audioInitialised_ = false;
    int outputRate_ = 48000;
    std::atomic<uint64_t> deviceFramesMixed_{0};
    std::vector<AudioVoice> deviceVoices_;  // owned by the mixer thread while the device runs
};

}  // namespace Engine
