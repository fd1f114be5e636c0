// Fuzz entry points: one function per loader of untrusted bytes, each taking one input as a whole file.
//
// The same functions run inside the libFuzzer programs (clang, `scripts/fuzz`) and in the test suite, which
// replays every committed input of tests/fuzz/corpus/<target>/ through them (g++, ASan in CI). An entry
// point builds what it needs, loads the input, throws nothing away on the caller's behalf and leaves no
// state behind for the next input; it returns 0 (libFuzzer's "keep going"). A crash, hang, leak or
// sanitizer report is the finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace WorbelFuzz {

using EntryPoint = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;  // also the corpus folder's name
    EntryPoint run;
};

// Every target, in a fixed order.
std::span<const Target> Targets();
// nullptr when no target has that name.
const Target* FindTarget(std::string_view name);

int Scene(const std::uint8_t* data, std::size_t size);     // a scene file, loaded and run for a frame
int Template(const std::uint8_t* data, std::size_t size);  // a template file, loaded and instantiated
int Asset(const std::uint8_t* data, std::size_t size);     // a data-asset file (materials, clips, ...)
int Gltf(const std::uint8_t* data, std::size_t size);      // a ".gltf" or ".glb" mesh
int Image(const std::uint8_t* data, std::size_t size);     // a PNG or JPEG image
int Wav(const std::uint8_t* data, std::size_t size);       // a WAV sound, then mixed
int Ogg(const std::uint8_t* data, std::size_t size);       // an Ogg Vorbis sound, then mixed
int Settings(const std::uint8_t* data, std::size_t size);  // "settings.sqlite", opened, written, closed

}  // namespace WorbelFuzz
