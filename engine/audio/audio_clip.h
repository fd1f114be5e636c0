// AudioClip: a decoded sound, kept in memory as interleaved float samples in [-1, 1].
//
// Clips come from ".wav" (PCM 8/16/24/32-bit integer or 32-bit float) and ".ogg" (Ogg Vorbis, decoded by
// libvorbisfile) files through the Resources loaders this module registers, or are built in code from
// samples:
//
//     AudioClip* hit = dynamic_cast<AudioClip*>(Resources::LoadAsset("sounds/hit.wav"));
//     AudioClip* beep = AudioClip::Create("beep", samples, /*channels*/ 1, /*frequency*/ 44100);
//
// `samples()` counts sample frames (one value per channel), so `length()` is samples / frequency seconds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace Engine {

class AudioClip : public Object {
    ENGINE_OBJECT(AudioClip, Object)
public:
    AudioClip() = default;

    // Seconds at pitch 1.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }
    // Sample frames (per channel).
    int samples() const { return channels_ > 0 ? static_cast<int>(data_->size() / channels_) : 0; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Interleaved samples, channels() values per frame.
    const std::vector<float>& data() const { return *data_; }
    // The same samples, shared with the mixer thread so that replacing them never pulls them from under it.
    std::shared_ptr<const std::vector<float>> sharedData() const { return data_; }

    // Replaces the content; false (and nothing changed) when channels or frequency are not positive or the
    // sample count is not a whole number of frames.
    bool SetData(std::vector<float> interleaved, int channels, int frequency);

    // A clip owned by the resource cache (lives as long as the runtime).
    static AudioClip* Create(const std::string& name, std::vector<float> interleaved, int channels,
                             int frequency);

    // What the decoders accept: sound files are refused above kMaxFileBytes before they are read, and
    // streams of other shapes are reported as such. Non-finite samples decode as silence.
    static constexpr std::uintmax_t kMaxFileBytes = 128u * 1024u * 1024u;
    static constexpr int kMaxChannels = 8;
    static constexpr uint32_t kMinFrequency = 1000;
    static constexpr uint32_t kMaxFrequency = 768000;

    // Decoders behind the loaders. On failure they return nullptr and set `error`.
    static std::unique_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, std::string& error);
    static std::unique_ptr<AudioClip> DecodeOgg(const std::vector<uint8_t>& bytes, std::string& error);

private:
    std::shared_ptr<const std::vector<float>> data_ = std::make_shared<const std::vector<float>>();
    int channels_ = 0;
    int frequency_ = 0;
};

}  // namespace Engine
