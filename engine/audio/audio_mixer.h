// The software mixer: a pure function from a list of voices to stereo float samples.
//
// A voice is one sound being heard: shared clip samples, a position in clip frames, a playback rate
// factor (pitch), looping, and a gain per output channel. Mixing resamples each voice linearly to the
// output rate, adds the voices and clamps the sum to [-1, 1]. It advances each voice's position and marks
// voices that ran past their end (not looping) as finished. The device callback and the tests both call
// it, so what the tests read is exactly what the device plays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

struct AudioVoice {
    uint64_t key = 0;     // source and sound on it
    uint32_t serial = 0;  // changes when the position jumps
    std::shared_ptr<const std::vector<float>> samples;
    int channels = 1;
    int frequency = 44100;
    double position = 0.0;  // clip frames
    double pitch = 1.0;     // 0 holds the position
    bool loop = false;
    float gainLeft = 1.0f, gainRight = 1.0f;
    bool finished = false;
};

// Writes `frames` stereo frames (2 * frames floats) into `out`.
void MixVoices(std::vector<AudioVoice>& voices, float* out, int frames, int outputRate);

}  // namespace Engine
