// Data files read whole with a size limit, checked before any byte is read.
//
//   DataFileRead file = ReadDataFile(path, DataFileLimit::kJson);
//   if (!file) return Fail(file.error);     // "not found", "is a folder", "is 104857600 bytes, ..."
//   Parse(file.bytes);
//
// Every loader of designer or downloaded data (scenes, templates, assets, meshes, sounds, images) reads
// through this, so that a broken or hostile file of any size is refused in constant time and memory
// instead of being read whole first. The limits are generous for real assets; a loader may pass its own.
// Only regular files are read: a FIFO, a device (/dev/zero) or a socket in place of a file is refused
// without waiting (the open does not block), since a reader on the frame loop would otherwise hang or
// read for ever. The size is checked on the open file (no race with a rename), and the read stops one
// byte past the limit, so a file that grows while it is read, or one that reports no size (/proc), is
// caught too. No logging: the caller names the asset in its own error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

namespace DataFileLimit {
constexpr std::uint64_t kJson = 64ull << 20;    // scenes, templates, data assets, glTF text
constexpr std::uint64_t kShader = 4ull << 20;   // GLSL sources
constexpr std::uint64_t kMesh = 256ull << 20;   // glTF binaries and buffers
constexpr std::uint64_t kImage = 64ull << 20;   // PNG and JPEG files (decoded size is the decoder's check)
constexpr std::uint64_t kSound = 256ull << 20;  // WAV and Ogg files
constexpr std::uint64_t kFont = 32ull << 20;    // TrueType fonts
constexpr std::uint64_t kSave = 1ull << 20;  // the game's own small state: colouring saves, cached manifests
}  // namespace DataFileLimit

enum class DataFileFault { None, Missing, TooLarge, Unreadable };

struct DataFileRead {
    std::string bytes;  // the whole file when `ok`
    std::string error;  // why not, when not `ok`: a phrase to follow the file's name
    DataFileFault fault = DataFileFault::None;
    bool ok = false;
    explicit operator bool() const { return ok; }
};

DataFileRead ReadDataFile(const std::filesystem::path& path, std::uint64_t maxBytes);

}  // namespace Engine
