#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Engine {

ENGINE_REGISTER(AudioClip) {}

bool AudioClip::SetData(std::vector<float> interleaved, int channels, int frequency) {
    if (channels <= 0 || frequency <= 0 || interleaved.size() % static_cast<size_t>(channels) != 0)
        return false;
    data_ = std::make_shared<const std::vector<float>>(std::move(interleaved));
    channels_ = channels;
    frequency_ = frequency;
    return true;
}

AudioClip* AudioClip::Create(const std::string& name, std::vector<float> interleaved, int channels,
                             int frequency) {
    auto clip = std::make_unique<AudioClip>();
    if (!clip->SetData(std::move(interleaved), channels, frequency)) return nullptr;
    clip->SetName(name);
    return static_cast<AudioClip*>(Resources::Adopt(std::move(clip)));
}

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Longer sounds than this are not what a clip in memory is for; it also bounds what a broken header can ask.
constexpr size_t kMaxSampleValues = size_t{1} << 28;
// What the Vorbis decoder may use for its set-up and working memory.
constexpr size_t kMaxVorbisArena = size_t{64} << 20;

// The reason a stream of this shape is refused, or empty.
std::string ShapeRefusal(uint64_t channels, uint64_t rate) {
    if (channels < 1 || channels > AudioClip::kMaxChannels)
        return std::to_string(channels) + " channels (1 to " + std::to_string(AudioClip::kMaxChannels) +
               " are played)";
    if (rate < AudioClip::kMinFrequency || rate > AudioClip::kMaxFrequency)
        return "a sample rate of " + std::to_string(rate) + " Hz (" +
               std::to_string(AudioClip::kMinFrequency) + " to " + std::to_string(AudioClip::kMaxFrequency) +
               " Hz are played)";
    return {};
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::DecodeWav(const std::vector<uint8_t>& bytes, std::string& error) {
    const uint8_t* b = bytes.data();
    if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return nullptr;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        uint32_t size = U32(b + pos + 4);
        const uint8_t* body = b + pos + 8;
        size_t available = bytes.size() - pos - 8;
        if (std::memcmp(b + pos, "fmt ", 4) == 0) {
            if (size < 16 || available < 16) break;
            format = U16(body);
            channels = U16(body + 2);
            haveFormat = true;
            rate = U32(body + 4);
            bits = U16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && size >= 40 && available >= 40) format = U16(body + 24);
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            pcm = body;
            pcmSize = size < available ? size : available;  // a truncated file keeps what it has
        }
        pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
    if (!haveFormat || !pcm) {
        error = !haveFormat ? "WAV file without a format chunk" : "WAV file without a data chunk";
        return nullptr;
    }
    if (std::string refusal = ShapeRefusal(static_cast<uint64_t>(channels), rate); !refusal.empty()) {
        error = "unsupported WAV file: " + refusal;
        return nullptr;
    }
    bool isFloat = format == 3 && bits == 32;
    if (!(isFloat || (format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)))) {
        error = "unsupported WAV encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                " bits)";
        return nullptr;
    }
    size_t bytesPer = static_cast<size_t>(bits / 8);
    size_t frames = pcmSize / (bytesPer * channels);
    if (frames * channels > kMaxSampleValues) {
        error = "WAV file too long";
        return nullptr;
    }
    std::vector<float> data(frames * channels);
    for (size_t i = 0; i < data.size(); ++i) {
        const uint8_t* s = pcm + i * bytesPer;
        float v;
        if (isFloat) {
            uint32_t raw = U32(s);
            std::memcpy(&v, &raw, 4);
            if (!std::isfinite(v)) v = 0.0f;  // a broken sample is silence, not a blast
        } else if (bits == 8) {
            v = (static_cast<int>(s[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(s)) / 32768.0f;
        } else if (bits == 24) {
            int32_t x =
                static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 8;
            v = x / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(U32(s)) / 2147483648.0);
        }
        data[i] = v;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetData(std::move(data), channels, static_cast<int>(rate));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::DecodeOgg(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0 || bytes.size() > kMaxFileBytes) {
        error = bytes.size() > kMaxFileBytes ? "Ogg file too large" : "not an Ogg Vorbis file";
        return nullptr;
    }
    // The decoder's memory comes from one buffer of ours: its error paths do not all free what they took.
    std::vector<char> arena;
    stb_vorbis* stream = nullptr;
    int status = 0;
    for (size_t size = size_t{1} << 18; !stream && size <= kMaxVorbisArena; size *= 2) {
        arena.assign(size, 0);
        stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
        stream = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &status, &alloc);
        if (status != VORBIS_outofmem) break;
    }
    if (!stream) {
        error = status == VORBIS_outofmem
                    ? "the Ogg Vorbis stream asks for more memory than a sound may use"
                    : "cannot decode the Ogg Vorbis stream (error " + std::to_string(status) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(stream);
    if (std::string refusal =
            ShapeRefusal(static_cast<uint64_t>(std::max(info.channels, 0)), info.sample_rate);
        !refusal.empty()) {
        stb_vorbis_close(stream);
        error = "unsupported Ogg Vorbis stream: " + refusal;
        return nullptr;
    }
    // Frame by frame, so that a tiny file cannot expand into more samples than a clip may hold.
    const size_t channels = static_cast<size_t>(info.channels);
    std::vector<float> data;
    float** frame = nullptr;
    int frameChannels = 0;
    for (int got; (got = stb_vorbis_get_frame_float(stream, &frameChannels, &frame)) > 0;) {
        if (data.size() + static_cast<size_t>(got) * channels > kMaxSampleValues) {
            stb_vorbis_close(stream);
            error = "Ogg Vorbis stream too long";
            return nullptr;
        }
        for (int i = 0; i < got; ++i)
            for (size_t c = 0; c < channels; ++c) {
                const float v = frame[c][i];
                data.push_back(std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f);
            }
    }
    stb_vorbis_close(stream);
    if (data.empty()) {
        error = "the Ogg Vorbis stream holds no samples";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetData(std::move(data), info.channels, static_cast<int>(info.sample_rate));
    return clip;
}

namespace {

std::unique_ptr<Object> LoadFile(const std::string& path, std::string& error, bool ogg) {
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        error = "file not found";
        return nullptr;
    }
    if (size > AudioClip::kMaxFileBytes) {
        error = "the sound file is larger than " + std::to_string(AudioClip::kMaxFileBytes) + " bytes";
        return nullptr;
    }
    std::optional<std::vector<uint8_t>> bytes = ReadAllBytes(path);
    if (!bytes) {
        error = "the sound file cannot be read";
        return nullptr;
    }
    return ogg ? AudioClip::DecodeOgg(*bytes, error) : AudioClip::DecodeWav(*bytes, error);
}

const bool registered = [] {
    for (const char* ext : {"wav", "WAV"})
        Resources::RegisterLoader(ext,
                                  [](const std::string& p, std::string& e) { return LoadFile(p, e, false); });
    for (const char* ext : {"ogg", "OGG"})
        Resources::RegisterLoader(ext,
                                  [](const std::string& p, std::string& e) { return LoadFile(p, e, true); });
    return true;
}();

}  // namespace

}  // namespace Engine
