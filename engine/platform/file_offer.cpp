// FileOffer on the desktop: into the user's pictures folder, never over a file that is already there.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "engine/platform/file_offer.h"
#include "engine/platform/files.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The XDG_PICTURES_DIR line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Bilder" (the only forms the
// file holds are "$HOME/..." and absolute paths).
std::optional<fs::path> PicturesOfUserDirs(const fs::path& home) {
    const std::string config = Env("XDG_CONFIG_HOME");
    const fs::path file = (config.empty() ? home / ".config" : fs::path(config)) / "user-dirs.dirs";
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
        if (!line.starts_with(kKey)) continue;
        const size_t end = line.rfind('"');
        if (end <= kKey.size()) return std::nullopt;
        std::string value = line.substr(kKey.size(), end - kKey.size());
        if (value.starts_with("$HOME")) return home / fs::path(value.substr(5)).relative_path();
        if (fs::path(value).is_absolute()) return fs::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

fs::path Pictures() {
    const fs::path fromEnv = Env("XDG_PICTURES_DIR");
    if (fromEnv.is_absolute()) return fromEnv;
    const fs::path home = Env("HOME");
    if (!home.is_absolute()) return {};
    if (auto dirs = PicturesOfUserDirs(home)) return *dirs;
    return home / "Pictures";
}

// Writes `bytes` into a file of that name that does not exist yet; on failure nothing is left there.
bool WriteNew(const fs::path& path, std::span<const std::uint8_t> bytes, int& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = errno;
    if (::close(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

enum class Placed { Written, Taken, Failed };

// `bytes` under `target` only if no file has that name: a complete temporary is linked into place, so a
// reader never sees half a file and a file that appeared meanwhile stays as it is.
Placed PlaceNew(const fs::path& target, std::span<const std::uint8_t> bytes, std::string& error) {
    static std::atomic<unsigned> serial{0};
    const fs::path temporary =
        target.parent_path() / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                "-" + std::to_string(serial.fetch_add(1)));
    int code = 0;
    if (!WriteNew(temporary, bytes, code)) {
        error = std::error_code(code, std::generic_category()).message();
        return Placed::Failed;
    }
    const int linked = ::link(temporary.c_str(), target.c_str());
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (linked == 0) return Placed::Written;
    if (linkError == EEXIST) return Placed::Taken;
    // No hard links here (a memory card's file system): create the name itself, exclusively.
    if (WriteNew(target, bytes, code)) return Placed::Written;
    if (code == EEXIST) return Placed::Taken;
    error = std::error_code(code, std::generic_category()).message();
    return Placed::Failed;
}

bool SameBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec)) || fs::file_size(file, ec) != bytes.size())
        return false;
    const auto there = ReadAllBytes(file);
    return there && std::equal(there->begin(), there->end(), bytes.begin(), bytes.end());
}

// "<stem> (n)<ext>"; n = 1 is the name itself.
std::string Numbered(std::string_view name, int n) {
    if (n == 1) return std::string(name);
    const size_t dot = name.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
    return std::string(stem) + " (" + std::to_string(n) + ")" + std::string(ext);
}

}  // namespace

fs::path FileOffer::Folder(std::string_view app) {
    const fs::path pictures = Pictures();
    return pictures.empty() || !IsSafeName(app) ? fs::path{} : pictures / std::string(app);
}

FileOffer::Result FileOffer::Offer(std::string_view app, std::string_view name,
                                   std::span<const std::uint8_t> bytes, std::string_view) {
    Result result;
    if (!IsSafeName(app) || !IsSafeName(name)) {
        result.error = "not a plain file name";
        return result;
    }
    const fs::path folder = Folder(app);
    if (folder.empty()) {
        result.error = "no home folder to save into";
        return result;
    }
    if (!EnsureDirectory(folder)) {
        result.error = "the folder " + folder.string() + " cannot be made";
        return result;
    }
    // Names taken by other files move on; a hundred of the same name is a folder gone wrong.
    constexpr int kMaxNumber = 100;
    for (int n = 1; n <= kMaxNumber; ++n) {
        const fs::path target = folder / Numbered(name, n);
        std::error_code ec;
        const Placed placed = fs::exists(fs::symlink_status(target, ec))
                                  ? Placed::Taken
                                  : PlaceNew(target, bytes, result.error);
        if (placed == Placed::Failed) {
            result.error = "cannot write " + target.string() + ": " + result.error;
            return result;
        }
        if (placed == Placed::Taken && !SameBytes(target, bytes)) continue;
        result.ok = true;
        result.alreadyThere = placed == Placed::Taken;
        result.where = target.string();
        return result;
    }
    result.error = "every name from " + std::string(name) + " to " + Numbered(name, kMaxNumber) +
                   " is taken in " + folder.string();
    return result;
}

}  // namespace Engine
