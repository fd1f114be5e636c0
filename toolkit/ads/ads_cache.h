// AdsCache: the promotion's files, in the folder "AdsContent" of the persistent data folder.
//
//     AdsContent/manifest.json                 the text of the last manifest that differed from the one
//     before AdsContent/Stamp/stamp.png               the stamp image AdsContent/Buttons/button_image_3.jpeg
//     the icon of app group 3 AdsContent/Videos/video0.mp4             video 0
//
// A changed manifest's files are downloaded into "AdsContent.staging" and swapped in as a whole (see
// SwapInStaging), so a manifest whose files cannot all be stored never costs the working cache.
// File names come from AssetFileName (ads_urls.h) only. Every write is atomic (the old file or the whole
// new one, never a cut-short file that a later check would take as present). Clear() deletes the folder
// with everything in it, but only when it lies inside the persistent data folder once every link is
// resolved: a cache folder that is a link to somewhere else, or a data folder setting that points at a
// parent, is refused and logged, and nothing is deleted. Failures are returned, not thrown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/ads/ads_urls.h"

namespace StudioWorbel::Ads {

class AdsCache {
public:
    static constexpr const char* AdsContentlocalPath = "AdsContent";
    static constexpr const char* MANIFEST_FILE = "manifest.json";

    static constexpr const char* STAGING_SUFFIX = ".staging";
    static constexpr const char* RETIRED_SUFFIX = ".retired";

    // The cache folder under Application::PersistentDataPath().
    static std::filesystem::path Root();
    // Where a changed manifest's files are gathered before they replace the cache: "AdsContent.staging"
    // beside it, so the working cache stays whole until every new file is stored.
    static std::filesystem::path StagingRoot();
    static std::filesystem::path Folder(AdsAssetType kind, const std::filesystem::path& root = Root());
    static std::filesystem::path AssetPath(AdsAssetType kind, int index, std::string_view url,
                                           const std::filesystem::path& root = Root());

    static bool Exists();
    static bool EnsureFolder(AdsAssetType kind);
    // Deletes the staging folder (a left-over of an interrupted refresh) and makes it again, empty; false
    // (logged) when refused or failed.
    static bool StartStaging();
    // Replaces the cache by the staging folder: the old cache is renamed aside, the staging folder takes
    // its name, the old one is deleted. False (logged), with the old cache kept, when refused or failed.
    static bool SwapInStaging();
    // Deletes the staging folder with everything in it.
    static void DropStaging();

    // The cached manifest, read with a limit of DataFileLimit::kSave (1 MiB); nullopt when it is missing,
    // too large or not a regular file, with the reason (empty when it is simply missing) in `why`.
    static std::optional<std::string> ReadManifest(std::string* why = nullptr);
    static bool WriteManifest(std::string_view text, const std::filesystem::path& root = Root());
    static bool Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

    // Deletes `folder` with everything in it if it lies strictly inside `root` (links resolved); false and
    // nothing deleted otherwise. A folder that does not exist counts as deleted.
    static bool DeleteInside(const std::filesystem::path& folder, const std::filesystem::path& root);
};

}  // namespace StudioWorbel::Ads
