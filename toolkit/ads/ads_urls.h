// The promotion's rules for addresses that come from its server.
//
// Every local file name of a downloaded asset is made by AssetFileName, the one place that reads a URL
// for it, so the download, the missing-file check and the panel agree and no server text can steer a path:
//
//     AssetFileName(AdsAssetType::button, 2, "https://cdn.example/icons/app.PNG?v=3#x")   //
//     "button_image_2.PNG" AssetFileName(AdsAssetType::stamp, 0, "https://cdn.example/../stamp") // "stamp"
//
// The extension is taken from the last segment of the URL's path (no query, no fragment): a dot followed
// by one to eight ASCII letters or digits, else none. IsFetchable: only http and https URLs are
// downloaded (the web layer refuses other schemes for redirects too). IsOpenable: only https links are
// handed to the system.
#pragma once

#include <string>
#include <string_view>

namespace StudioWorbel::Ads {

enum class AdsAssetType { stamp = 0, button = 1, video = 2 };

// ".png", ".JPEG", or "" when the URL's last path segment has no acceptable extension.
std::string UrlExtension(std::string_view url);
// "stamp" + X, "button_image_" + index + X, or "video" + index + X, with X = UrlExtension(url).
std::string AssetFileName(AdsAssetType kind, int index, std::string_view url);
// The folder of a kind inside the cache: "Stamp", "Buttons" or "Videos".
const char* AssetFolder(AdsAssetType kind);
// True for ".jpg" and ".jpeg" in any letter case: those images are stored as JPEG, all others as PNG.
bool IsJpegExtension(std::string_view extension);

bool IsFetchable(std::string_view url);
bool IsOpenable(std::string_view url);

}  // namespace StudioWorbel::Ads
