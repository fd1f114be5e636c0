/*
 * Builds the paths of the promotion's files and does the disk work on them. The paths start at
 * Root, which asks for the data folder on each call, and the class keeps no state between calls.
 * Rebuild empties the folder through DeleteInside, so manifest and assets have to be written after
 * it.
 */
#include "toolkit/ads/ads_cache.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"

namespace StudioWorbel::Ads {

namespace fs = std::filesystem;

fs::path AdsCache::Root() {
    return fs::path(Engine::Application::PersistentDataPath()) / AdsContentlocalPath;
}

fs::path AdsCache::Folder(AdsAssetType kind) {
    return Root() / AssetFolder(kind);
}

fs::path AdsCache::AssetPath(AdsAssetType kind, int index, std::string_view url) {
    return Folder(kind) / AssetFileName(kind, index, url);
}

bool AdsCache::Exists() {
    std::error_code ec;
    return fs::is_directory(Root(), ec);
}

bool AdsCache::EnsureFolder(AdsAssetType kind) {
    return Engine::EnsureDirectory(Folder(kind));
}

bool AdsCache::DeleteInside(const fs::path& folder, const fs::path& root) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone is not mistaken for
    // a missing folder.
    if (!fs::exists(fs::symlink_status(folder, ec))) return true;
    // weakly_canonical also resolves paths whose last parts do not exist yet.
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    const fs::path realFolder = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Strictly inside: every part of the root's path, then at least one more.
    auto r = realRoot.begin();
    auto f = realFolder.begin();
    // Comparing part by part keeps "/data/app2" from counting as inside "/data/app", which a
    // comparison of text prefixes would accept.
    for (; r != realRoot.end(); ++r, ++f)
        if (f == realFolder.end() || *r != *f) return false;
    // The folder is the root itself, which must not be deleted.
    if (f == realFolder.end()) return false;
    // The link itself is the folder to delete when it is one: remove_all does not follow it.
    if (fs::is_symlink(fs::symlink_status(folder, ec))) return false;
    fs::remove_all(folder, ec);
    return !ec;
}

bool AdsCache::Rebuild() {
    const fs::path root = Root();
    if (!DeleteInside(root, Engine::Application::PersistentDataPath())) {
        Engine::Log::Error("Promotion: refusing to delete \"" + root.string() +
                           "\": it does not lie inside the persistent data folder");
        return false;
    }
    if (!Engine::EnsureDirectory(root)) {
        Engine::Log::Error("Promotion: cannot create \"" + root.string() + "\"");
        return false;
    }
    return true;
}

std::optional<std::string> AdsCache::ReadManifest() {
    return Engine::ReadAllText(Root() / MANIFEST_FILE);
}

bool AdsCache::WriteManifest(std::string_view text) {
    // The manifest can be the first file written, so its folder is made here and a failure there
    // skips the write.
    return Engine::EnsureDirectory(Root()) && Engine::WriteAllTextAtomic(Root() / MANIFEST_FILE, text);
}

bool AdsCache::Write(const fs::path& file, std::span<const std::uint8_t> bytes) {
    return Engine::EnsureDirectory(file.parent_path()) && Engine::WriteAllBytesAtomic(file, bytes);
}

}  // namespace StudioWorbel::Ads
