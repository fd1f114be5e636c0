// Binary decoders: meshes, images and sounds straight from the input's bytes; sounds are mixed too, so
// whatever a decoder lets through also meets the mixer.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/render/gltf_loader.h"
#include "engine/render/image_codec.h"
#include "fuzz/targets.h"

namespace WorbelFuzz {

namespace {

// A glTF may name files beside it; the fuzzer's asset folder holds none, so such URIs meet the sandbox
// (and "missing file") paths only.
std::filesystem::path EmptyFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "worbel-fuzz-gltf";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        return dir;
    }();
    return folder;
}

void Mix(const Engine::AudioClip& clip) {
    std::vector<Engine::AudioVoice> voices(1);
    voices[0].samples = clip.sharedData();
    voices[0].channels = clip.channels();
    voices[0].frequency = clip.frequency();
    voices[0].loop = true;
    std::vector<float> out(2 * 512);
    Engine::MixVoices(voices, out.data(), 512, 48000);
}

}  // namespace

int Gltf(const std::uint8_t* data, std::size_t size) {
    std::string error;
    Engine::LoadGltfMeshFromBytes(std::span<const std::uint8_t>(data, size), EmptyFolder(), error);
    return 0;
}

int Image(const std::uint8_t* data, std::size_t size) {
    Engine::DecodedImage image;
    std::string error;
    Engine::ImageCodec::Decode(std::span<const std::uint8_t>(data, size), image, error);
    return 0;
}

int Wav(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (auto clip = Engine::AudioClip::DecodeWav(std::vector<std::uint8_t>(data, data + size), error))
        Mix(*clip);
    return 0;
}

int Ogg(const std::uint8_t* data, std::size_t size) {
    std::string error;
    if (auto clip = Engine::AudioClip::DecodeOgg(std::vector<std::uint8_t>(data, data + size), error))
        Mix(*clip);
    return 0;
}

}  // namespace WorbelFuzz
