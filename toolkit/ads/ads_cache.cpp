/*
 * Maps promotion assets to paths below the persistent data folder and replaces the working cache
 * as a whole through renames. A refresh calls StartStaging, writes the manifest and assets under
 * StagingRoot(), then ends with SwapInStaging or DropStaging. The class holds no state: paths are
 * worked out again on every call, and the disk alone tells how far a refresh got.
 */
#include "toolkit/ads/ads_cache.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/data_file.h"
#include "engine/platform/files.h"

namespace StudioWorbel::Ads {

namespace fs = std::filesystem;

fs::path AdsCache::Root() {
    return fs::path(Engine::Application::PersistentDataPath()) / AdsContentlocalPath;
}

fs::path AdsCache::StagingRoot() {
    return fs::path(Engine::Application::PersistentDataPath()) /
           (std::string(AdsContentlocalPath) + STAGING_SUFFIX);
}

fs::path AdsCache::Folder(AdsAssetType kind, const fs::path& root) {
    return root / AssetFolder(kind);
}

fs::path AdsCache::AssetPath(AdsAssetType kind, int index, std::string_view url, const fs::path& root) {
    return Folder(kind, root) / AssetFileName(kind, index, url);
}

bool AdsCache::Exists() {
    // The error_code form makes a path that cannot be examined count as no cache instead of
    // throwing.
    std::error_code ec;
    return fs::is_directory(Root(), ec);
}

bool AdsCache::EnsureFolder(AdsAssetType kind) {
    return Engine::EnsureDirectory(Folder(kind));
}

bool AdsCache::DeleteInside(const fs::path& folder, const fs::path& root) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link still goes through the checks
    // below.
    if (!fs::exists(fs::symlink_status(folder, ec))) return true;
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path realFolder = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Strictly inside: every part of the root's path, then at least one more.
    auto r = realRoot.begin();
    auto f = realFolder.begin();
    // Parts are compared, not text, so a root /data does not take in /database.
    for (; r != realRoot.end(); ++r, ++f)
        if (f == realFolder.end() || *r != *f) return false;
    // Equal paths use up both iterators: the root itself is refused.
    if (f == realFolder.end()) return false;
    // The link itself is the folder to delete when it is one: remove_all does not follow it.
    if (fs::is_symlink(fs::symlink_status(folder, ec))) return false;
    fs::remove_all(folder, ec);
    return !ec;
}

namespace {

bool DeleteLogged(const fs::path& folder) {
    // The limit is the whole data folder, not Root(), since the staging and retired folders lie
    // beside the cache.
    if (AdsCache::DeleteInside(folder, Engine::Application::PersistentDataPath())) return true;
    Engine::Log::Error("Promotion: refusing to delete \"" + folder.string() +
                       "\": it does not lie inside the persistent data folder");
    return false;
}

}  // namespace

bool AdsCache::StartStaging() {
    const fs::path staging = StagingRoot();
    if (!DeleteLogged(staging)) return false;
    if (!Engine::EnsureDirectory(staging)) {
        Engine::Log::Error("Promotion: cannot create \"" + staging.string() + "\"");
        return false;
    }
    return true;
}

void AdsCache::DropStaging() {
    DeleteLogged(StagingRoot());
}

bool AdsCache::SwapInStaging() {
    const fs::path root = Root();
    // A left-over of this name has to go first, because a folder cannot be renamed onto one that
    // has contents.
    const fs::path retired = root.string() + RETIRED_SUFFIX;
    std::error_code ec;
    // A cache that is a link is not ours to replace (and DeleteInside would refuse it afterwards anyway).
    if (fs::is_symlink(fs::symlink_status(root, ec)) || !DeleteLogged(retired)) {
        Engine::Log::Error("Promotion: cannot replace \"" + root.string() + "\"; the old cache is kept");
        return false;
    }
    // Before the first successful swap there is no old cache to put aside.
    if (fs::exists(fs::symlink_status(root, ec))) {
        fs::rename(root, retired, ec);
        if (ec) {
            Engine::Log::Error("Promotion: cannot replace \"" + root.string() + "\" (" + ec.message() +
                               "); the old cache is kept");
            return false;
        }
    }
    fs::rename(StagingRoot(), root, ec);
    if (ec) {
        std::error_code back;
        // Puts the old cache back under its name; with no old cache this fails too, and the
        // message then leaves out that it was kept.
        fs::rename(retired, root, back);
        Engine::Log::Error("Promotion: cannot replace \"" + root.string() + "\" (" + ec.message() + ")" +
                           (back ? "" : "; the old cache is kept"));
        return false;
    }
    // The new cache is already in place, so a failure here does not undo the swap; the next swap
    // tries the deletion again.
    DeleteLogged(retired);
    return true;
}

std::optional<std::string> AdsCache::ReadManifest(std::string* why) {
    Engine::DataFileRead file = Engine::ReadDataFile(Root() / MANIFEST_FILE, Engine::DataFileLimit::kSave);
    if (why) why->clear();
    if (!file) {
        if (why && file.fault != Engine::DataFileFault::Missing) *why = file.error;
        return std::nullopt;
    }
    return std::move(file.bytes);
}

bool AdsCache::WriteManifest(std::string_view text, const fs::path& root) {
    return Engine::EnsureDirectory(root) && Engine::WriteAllTextAtomic(root / MANIFEST_FILE, text);
}

bool AdsCache::Write(const fs::path& file, std::span<const std::uint8_t> bytes) {
    // StartStaging makes only the staging root; the folder for an asset's kind is created here on
    // demand.
    return Engine::EnsureDirectory(file.parent_path()) && Engine::WriteAllBytesAtomic(file, bytes);
}

}  // namespace StudioWorbel::Ads
