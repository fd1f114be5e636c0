/*
 * Offers the album's photos one by one, each under a name built from its file time. A Job takes
 * its list when it is constructed, so photos added later wait for another Job. Step() settles one
 * entry as offered, failed or skipped, and Finish() turns the counts and the position reached into
 * the closing log line.
 */
#include "game/photos/photo_export.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/file_offer.h"
#include "engine/platform/files.h"
#include "game/photos/album.h"

namespace StudioWorbel::WorbelColors::PhotoExport {

namespace fs = std::filesystem;

namespace {

bool StartsAsPng(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test comes first because std::equal reads eight bytes without checking where the
    // file ends. A file of exactly eight bytes is refused too, since nothing follows the
    // signature.
    return bytes.size() > kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

std::vector<fs::path> Photos() {
    std::string why;
    const auto folder = Album::Folder(why);
    return folder ? Album::ListPhotos(*folder) : std::vector<fs::path>{};
}

}  // namespace

bool HasPhotos() {
    return !Photos().empty();
}

std::string FileName(std::time_t written) {
    std::tm local{};
    char stamp[32] = "";
    if (!localtime_r(&written, &local) || !std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local))
        return std::string(APP_FOLDER) + ".png";
    return std::string(APP_FOLDER) + " " + stamp + ".png";
}

std::string Shown(const fs::path& folder) {
    const char* home = std::getenv("HOME");
    const fs::path base = home ? fs::path(home) : fs::path{};
    if (base.is_absolute() && !folder.empty()) {
        // Compares path text only, without touching the disk: with HOME as /home/a,
        // /home/a/Pictures gives Pictures and is shown as ~/Pictures, while /srv/x gives
        // ../../srv/x and keeps its full form.
        const fs::path inside = folder.lexically_relative(base);
        if (!inside.empty() && *inside.begin() != "..") return (fs::path("~") / inside).string();
    }
    return folder.string();
}

Job::Job() : _photos(Photos()) {
    _result.folder = Engine::FileOffer::Folder(APP_FOLDER);
}

bool Job::Step() {
    if (_next >= _photos.size()) return false;
    // The index moves on before the file is read, so a photo that fails or is skipped is not tried
    // again and a loop over Step() ends.
    const fs::path& photo = _photos[_next++];
    const auto bytes = Engine::ReadAllBytes(photo);
    // An unreadable file has no bytes to test, so it passes here and is counted as failed below.
    if (bytes && !StartsAsPng(*bytes)) {
        Engine::Log::Warning("Photos: " + photo.filename().string() + " is no PNG file; not saved");
        return true;
    }
    struct stat info {};
    const std::time_t written = ::stat(photo.c_str(), &info) == 0 ? info.st_mtime : std::time(nullptr);
    const auto offered = bytes ? Engine::FileOffer::Offer(APP_FOLDER, FileName(written), *bytes, "image/png")
                               : Engine::FileOffer::Result{.error = "it cannot be read"};
    if (offered.ok) {
        ++_result.offered;
        Engine::Log::Info("Photos: " + photo.filename().string() +
                          (offered.alreadyThere ? " was saved before as " : " saved as ") + offered.where);
    } else {
        ++_result.failed;
        Engine::Log::Warning("Photos: " + photo.filename().string() + " was not saved: " + offered.error);
    }
    return true;
}

void Job::Finish() {
    if (_finished) return;
    _finished = true;
    std::string line =
        "Photos saved: " + std::to_string(_result.offered) +
        (_result.folder.empty() ? std::string(" as downloads") : " in " + _result.folder.string());
    if (_next < _photos.size()) line += " (" + std::to_string(_photos.size() - _next) + " not reached)";
    Engine::Log::Info(line);
}

}  // namespace StudioWorbel::WorbelColors::PhotoExport
