// Album: the photo folder's rules, shared by the shutter (ScreenShoot_overview) and the gallery (Galerie).
//
// The album holds what other programs may also put on the disk, so it is trusted only as far as the game's
// own writing goes:
//   - a photo is a regular file named "<guid>.png" (32 lowercase hexadecimal digits in groups 8-4-4-4-12),
//     the only name the shutter writes; anything else in the folder (notes.txt, links, sub-folders) is
//     neither listed nor deleted;
//   - the folder is used only when it lies inside the persistent data folder once its links are resolved:
//     an "album" that is a symbolic link out of it is refused, and nothing is listed, written or deleted;
//   - the temporaries an interrupted photo write leaves behind (".<guid>.png.tmp-<pid>-<n>" of a process
//     that no longer runs) are removed when the gallery starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace StudioWorbel::WorbelColors::Album {

// The persistent data folder + "/album/".
std::string Path();
bool IsPhotoName(std::string_view fileName);
// The album folder with its links resolved, or nullopt with the reason in `why` when it may not be used.
std::optional<std::filesystem::path> Folder(std::string& why);
// The photos of `folder` in capture order (modification time, then name).
std::vector<std::filesystem::path> ListPhotos(const std::filesystem::path& folder);
// Removes the abandoned temporaries of photo writes in `folder`; returns how many.
int RemoveAbandonedTemporaries(const std::filesystem::path& folder);
// Deletes one photo of the album; false with the reason when it is not one or cannot be deleted.
bool DeletePhoto(const std::filesystem::path& file, std::string& error);

}  // namespace StudioWorbel::WorbelColors::Album
