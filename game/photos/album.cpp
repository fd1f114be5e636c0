/*
 * Decides which files count as photos and limits listing and deletion to them. IsPhotoName is the
 * shared test: listing, clean-up and deletion all go through it. Callers get the resolved folder
 * from Folder first and pass it to ListPhotos and RemoveAbandonedTemporaries, while DeletePhoto
 * resolves it again for itself.
 */
#include "game/photos/album.h"

#include <algorithm>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/guid.h"

namespace StudioWorbel::WorbelColors::Album {

namespace fs = std::filesystem;

std::string Path() {
    return Engine::Application::PersistentDataPath() + "/album/";
}

bool IsPhotoName(std::string_view fileName) {
    constexpr std::string_view kExtension = ".png";
    if (!fileName.ends_with(kExtension)) return false;
    const std::string_view stem = fileName.substr(0, fileName.size() - kExtension.size());
    // Lower case only, as the shutter writes them.
    Engine::Guid guid;
    // Printing the parsed GUID and comparing it with the stem leaves one accepted spelling per
    // GUID; a stem with upper-case digits differs from its printed form and is refused.
    return Engine::Guid::TryParse(stem, guid) && guid.ToString() == stem;
}

std::optional<fs::path> Folder(std::string& why) {
    const std::string root = Engine::Application::PersistentDataPath();
    std::optional<fs::path> folder = Engine::FolderInside(Path(), root);
    if (!folder) why = "\"" + Path() + "\" leads out of the data folder \"" + root + "\"";
    return folder;
}

std::vector<fs::path> ListPhotos(const fs::path& folder) {
    struct Found {
        fs::file_time_type time;
        fs::path file;
    };
    std::vector<Found> found;
    std::error_code ec;
    // A folder that cannot be opened gives the end iterator, so the result is an empty list.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::error_code entryError;
        // symlink_status: a link is not a photo the shutter wrote, whatever it points to.
        if (!fs::is_regular_file(entry.symlink_status(entryError))) continue;
        if (!IsPhotoName(entry.path().filename().string())) continue;
        found.push_back({entry.last_write_time(entryError), entry.path()});
    }
    // Capture order: GUID names say nothing, so the files' times do.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // Files with equal times fall back to their names, which keeps the order the same from one
        // run to the next.
        if (a.time != b.time) return a.time < b.time;
        return a.file.filename() < b.file.filename();
    });
    std::vector<fs::path> photos;
    for (Found& f : found) photos.push_back(std::move(f.file));
    return photos;
}

int RemoveAbandonedTemporaries(const fs::path& folder) {
    std::vector<std::string> abandoned;
    std::error_code ec;
    // Names are collected first and removed afterwards, because the standard leaves open whether a
    // running directory iterator notices entries deleted meanwhile.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The first test ties the temporary to a photo name, so those of other files stay; the
        // second spares a write that is still going on.
        if (IsPhotoName(Engine::AtomicWriteTarget(name)) && Engine::IsAbandonedTemporary(name))
            abandoned.push_back(name);
    }
    int removed = 0;
    for (const std::string& name : abandoned) {
        std::string error;
        if (Engine::RemoveFileIn(folder, Engine::Application::PersistentDataPath(), name, error))
            ++removed;
        else
            Engine::Log::Warning("Album: the unfinished photo " + name + " cannot be removed: " + error);
    }
    return removed;
}

bool DeletePhoto(const fs::path& file, std::string& error) {
    const std::string name = file.filename().string();
    if (!IsPhotoName(name)) {
        error = "not a photo of the album";
        return false;
    }
    std::string why;
    const std::optional<fs::path> folder = Folder(why);
    if (!folder) {
        error = why;
        return false;
    }
    std::error_code ec;
    // Links and dot segments are resolved before comparing, so another spelling of the album's
    // path still matches while a file in a sub-folder does not. On an error the result is an empty
    // path, which is refused as well.
    if (fs::weakly_canonical(file.parent_path(), ec) != *folder) {
        error = "not in the album";
        return false;
    }
    return Engine::RemoveFileIn(*folder, Engine::Application::PersistentDataPath(), name, error);
}

}  // namespace StudioWorbel::WorbelColors::Album
