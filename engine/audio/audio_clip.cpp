#include "engine/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"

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

}  // namespace

std::unique_ptr<AudioClip> AudioClip::DecodeWav(const std::vector<uint8_t>& bytes, std::string& error) {
    const uint8_t* b = bytes.data();
    if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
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
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && size >= 40 && available >= 40) format = U16(body + 24);
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            pcm = body;
            pcmSize = size < available ? size : available;  // a truncated file keeps what it has
        }
        pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
    if (!pcm || channels <= 0 || rate <= 0) {
        error = "WAV file without a format or data chunk";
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
    clip->SetData(std::move(data), channels, rate);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::DecodeOgg(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0 || bytes.size() > (size_t{1} << 30)) {
        error = "not an Ogg Vorbis file";
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* out = nullptr;
    int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
    if (frames < 0 || !out || channels <= 0 || rate <= 0) {
        if (out) free(out);
        error = "cannot decode the Ogg Vorbis stream";
        return nullptr;
    }
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < data.size(); ++i) data[i] = out[i] / 32768.0f;
    free(out);
    auto clip = std::make_unique<AudioClip>();
    clip->SetData(std::move(data), channels, rate);
    return clip;
}

namespace {

std::unique_ptr<Object> LoadFile(const std::string& path, std::string& error, bool ogg) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "file not found";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ogg ? AudioClip::DecodeOgg(bytes, error) : AudioClip::DecodeWav(bytes, error);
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
