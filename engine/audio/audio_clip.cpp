/*
 * Turns WAV and Ogg Vorbis bytes, or samples built in code, into clips of interleaved floats.
 * Loaders are registered by file extension during static initialisation; a load reads the whole
 * file under a size limit and hands its bytes to DecodeWav or DecodeOgg. Both check the header,
 * apply the same limits on channels, sample rate and total sample count, and convert into a local
 * vector. The clip is made only at the end, through SetData, so a failed decode returns null with
 * a reason and never a partial clip.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/core/reflect.h"
#include "engine/core/resources.h"
#include "engine/core/runtime.h"
#include "engine/platform/data_file.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace Engine {

ENGINE_REGISTER(AudioClip) {}

// The checks come before the first assignment, so a refused call leaves the old content whole.
// Five values with two channels are refused; an empty vector passes and gives a clip of no frames.
bool AudioClip::SetData(std::vector<float> interleaved, int channels, int frequency) {
    if (channels <= 0 || frequency <= 0 || interleaved.size() % static_cast<size_t>(channels) != 0)
        return false;
    // A new vector replaces the pointer instead of overwriting the old samples, so whoever still
    // holds an earlier sharedData() keeps reading unchanged data.
    data_ = std::make_shared<const std::vector<float>>(std::move(interleaved));
    channels_ = channels;
    frequency_ = frequency;
    return true;
}

AudioClip* AudioClip::Create(const std::string& name, std::vector<float> interleaved, int channels,
                             int frequency) {
    auto clip = std::make_unique<AudioClip>();
    // On refusal the unique_ptr frees the clip, and nothing reaches the resource cache.
    if (!clip->SetData(std::move(interleaved), channels, frequency)) return nullptr;
    clip->SetName(name);
    return static_cast<AudioClip*>(Resources::Adopt(std::move(clip)));
}

namespace {

uint32_t U32(const uint8_t* p) {
    // Little-endian, built byte by byte so that p needs no alignment: 44 AC 00 00 gives 44100. The
    // top byte is made unsigned first because shifting it by 24 as an int could reach the sign
    // bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Longer sounds than this are not what a clip in memory is for; it also bounds what a broken header can ask.
constexpr size_t kMaxSampleValues = size_t{1} << 28;
// Ogg Vorbis from memory, through the reference decoder.
struct OggMemory {
    const uint8_t* data;
    size_t size;
    size_t position;
};

size_t OggRead(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<OggMemory*>(source);
    if (size == 0) return 0;
    // Dividing the bytes left, instead of multiplying count by size, cannot overflow and yields
    // whole items only: 10 bytes left with size 4 give 2 items.
    const size_t items = std::min(count, (m->size - m->position) / size);
    std::memcpy(out, m->data + m->position, items * size);
    m->position += items * size;
    return items;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<OggMemory*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->position)
                                                  : static_cast<ogg_int64_t>(m->size);
    // The target must lie in 0..size, the end included. Comparing the offset with the room on each
    // side avoids an addition that could overflow. With size 100 and position 40, SEEK_CUR accepts
    // -40 to 60.
    if (offset < -base || offset > static_cast<ogg_int64_t>(m->size) - base) return -1;
    m->position = static_cast<size_t>(base + offset);
    return 0;
}

long OggTell(void* source) {
    return static_cast<long>(static_cast<OggMemory*>(source)->position);
}

// There is no close callback: the bytes belong to the caller of DecodeOgg, and OggMemory only
// points at them.
const ov_callbacks kOggCallbacks = {OggRead, OggSeek, nullptr, OggTell};

std::string OggError(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not Vorbis data";
        case OV_EBADHEADER:
            return "a broken Vorbis header";
        case OV_EVERSION:
            return "an unsupported Vorbis version";
        case OV_EREAD:
            return "a read error";
        default:
            return "error " + std::to_string(code);
    }
}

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
    // The length test comes first so that both compares stay inside the buffer.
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
            // A format chunk too short for the fields read below ends the scan; with no earlier
            // one, haveFormat stays false and the file is refused.
            if (size < 16 || available < 16) break;
            format = U16(body);
            channels = U16(body + 2);
            haveFormat = true;
            rate = U32(body + 4);
            bits = U16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && size >= 40 && available >= 40) format = U16(body + 24);
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            // A cut file (or a header that lies) is refused rather than played up to where it breaks off.
            if (size > available) {
                error = "the data chunk claims " + std::to_string(size) + " bytes, but the file holds " +
                        std::to_string(available) + " after its header";
                return nullptr;
            }
            pcm = body;
            pcmSize = size;
        }
        // Chunks are padded to an even length, so size 5 advances 8 + 5 + 1 = 14 bytes. Unknown
        // chunks are skipped the same way, and a size that points past the end just ends the loop.
        pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
    if (!haveFormat || !pcm) {
        error = !haveFormat ? "WAV file without a format chunk" : "WAV file without a data chunk";
        return nullptr;
    }
    // Must come before the frame count is worked out: zero channels would make that divisor zero.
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
    // Bytes that do not fill a whole frame are dropped: 10 bytes of 16-bit stereo give 10 / 4 = 2
    // frames.
    size_t frames = pcmSize / (bytesPer * channels);
    // Checked before the vector is allocated, so the limit bounds the memory too.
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
            // NaN or infinity would poison every voice it is mixed with.
            if (!std::isfinite(v)) {
                error = "the data chunk holds a sample that is not a finite number (sample " +
                        std::to_string(i) + " of " + std::to_string(data.size()) + ")";
                return nullptr;
            }
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives 127/128.
            v = (static_cast<int>(s[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(s)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of a 32-bit word, and the signed shift back down
            // extends the sign: 00 00 80 becomes -8388608, which gives -1.
            int32_t x =
                static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 8;
            v = x / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(U32(s)) / 2147483648.0);
        }
        data[i] = v;
    }
    auto clip = std::make_unique<AudioClip>();
    // SetData cannot refuse here: channels and rate passed the shape check, and the vector holds
    // exactly frames * channels values.
    clip->SetData(std::move(data), channels, static_cast<int>(rate));
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::DecodeOgg(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0 ||
        bytes.size() > DataFileLimit::kSound) {
        error = bytes.size() > DataFileLimit::kSound ? "Ogg file too large" : "not an Ogg Vorbis file";
        return nullptr;
    }
    // Declared before the file and its closer, so it is still alive when ov_clear runs on the way
    // out.
    OggMemory memory{bytes.data(), bytes.size(), 0};
    OggVorbis_File file;
    if (int rc = ov_open_callbacks(&memory, &file, nullptr, 0, kOggCallbacks); rc < 0) {
        error = "cannot decode the Ogg Vorbis stream (" + OggError(rc) + ")";
        return nullptr;
    }
    // Set up only after a successful open; from here on every return releases the decoder through
    // it.
    struct Closer {
        OggVorbis_File& file;
        ~Closer() { ov_clear(&file); }
    } closer{file};
    const vorbis_info* info = ov_info(&file, -1);
    const int channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    // Negative values are raised to 0 before the unsigned cast, so they are refused as 0 and not
    // reported as a huge number.
    if (std::string refusal = ShapeRefusal(static_cast<uint64_t>(std::max(channels, 0)),
                                           static_cast<uint64_t>(std::max(rate, 0L)));
        !refusal.empty()) {
        error = "unsupported Ogg Vorbis stream: " + refusal;
        return nullptr;
    }
    std::vector<float> data;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Returns the frames decoded per channel, at most 4096, and points pcm at one array per
        // channel owned by the decoder. Zero is the end of the stream.
        const long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: the next page picks up
        if (got < 0) {
            error = "cannot decode the Ogg Vorbis stream (" + OggError(static_cast<int>(got)) + ")";
            return nullptr;
        }
        // A chained stream may change its shape; a clip has one.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != channels || now->rate != rate) {
            error = "unsupported Ogg Vorbis stream: its channels or sample rate change midway";
            return nullptr;
        }
        // Tested before the block is appended, counting values, not frames: 4096 stereo frames add
        // 8192.
        if (data.size() + static_cast<size_t>(got) * static_cast<size_t>(channels) > kMaxSampleValues) {
            error = "Ogg Vorbis stream too long";
            return nullptr;
        }
        // Interleaves the separate channel arrays: stereo comes out as L0, R0, L1, R1.
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c) {
                const float v = pcm[c][i];
                // Decoded peaks can overshoot, so 1.2 becomes 1. The finite test is needed as well
                // because clamp lets NaN through.
                data.push_back(std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f);
            }
    }
    if (data.empty()) {
        error = "the Ogg Vorbis stream holds no samples";
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetData(std::move(data), channels, static_cast<int>(rate));
    return clip;
}

namespace {

std::unique_ptr<Object> LoadFile(const std::string& path, std::string& error, bool ogg) {
    DataFileRead file = ReadDataFile(path, DataFileLimit::kSound);
    if (!file) {
        error = "sound file " + file.error;
        return nullptr;
    }
    // The decoders take uint8_t vectors, so the bytes are copied over; the clip keeps neither
    // buffer.
    const std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.end());
    return ogg ? AudioClip::DecodeOgg(bytes, error) : AudioClip::DecodeWav(bytes, error);
}

// The constant exists for its initialiser, which registers the loaders before main can ask for a
// sound.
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
