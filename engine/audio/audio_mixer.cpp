#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Channel `c` of frame `i`, or silence outside the clip (wrapping when looping).
inline float At(const AudioVoice& v, int64_t i, int c, int64_t frames) {
    if (i >= frames) {
        if (!v.loop) return 0.0f;
        i %= frames;
    }
    return (*v.samples)[static_cast<size_t>(i) * v.channels + c];
}

}  // namespace

void MixVoices(std::vector<AudioVoice>& voices, float* out, int frames, int outputRate) {
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    if (outputRate <= 0) return;
    for (AudioVoice& v : voices) {
        if (v.finished || !v.samples || v.channels <= 0 || v.frequency <= 0) continue;
        const int64_t clipFrames = static_cast<int64_t>(v.samples->size() / v.channels);
        if (clipFrames == 0) {
            v.finished = true;
            continue;
        }
        const double step = std::max(0.0, v.pitch) * v.frequency / outputRate;
        const int rightChannel = v.channels > 1 ? 1 : 0;  // mono feeds both sides; extra channels are dropped
        double pos = v.position;
        if (!std::isfinite(step) || !std::isfinite(pos) || pos < 0.0) {
            v.finished = true;  // no frame to read from
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            if (pos >= static_cast<double>(clipFrames)) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                pos = std::fmod(pos, static_cast<double>(clipFrames));
            }
            const int64_t i = static_cast<int64_t>(pos);
            const float t = static_cast<float>(pos - static_cast<double>(i));
            float l = At(v, i, 0, clipFrames), r = At(v, i, rightChannel, clipFrames);
            if (t > 0.0f) {
                l += (At(v, i + 1, 0, clipFrames) - l) * t;
                r += (At(v, i + 1, rightChannel, clipFrames) - r) * t;
            }
            // A non-finite sample (or gain) would poison the whole mix and pass the clamp: it is silence.
            const float left = l * v.gainLeft, right = r * v.gainRight;
            if (std::isfinite(left)) out[2 * f] += left;
            if (std::isfinite(right)) out[2 * f + 1] += right;
            pos += step;
        }
        if (!v.finished && !v.loop && pos >= static_cast<double>(clipFrames)) v.finished = true;
        v.position = pos;
    }
    for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace Engine
