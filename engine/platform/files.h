// Files: whole-file reads and crash-safe writes for the engine and the toolkit.
//
//   ReadAllText / ReadAllBytes    the whole file, or nullopt when it is missing, a folder or unreadable.
//   WriteAllTextAtomic / ...Bytes the target ends up holding either its old content or exactly the new
//                                 bytes, never a mix or a truncated file, even if the process dies midway:
//                                 the bytes go to a temporary file in the same folder, are flushed to disk,
//                                 and the temporary is renamed over the target. The folder must exist.
//                                 On failure the temporary is removed and false is returned.
//   AppendText                    appends to the file, creating it; not atomic (for logs and journals).
//   EnsureDirectory               creates the folder and its parents; true if it exists afterwards.
//   WriteFully                    every byte to an open descriptor, through short writes and signals.
//
// Folders the game deletes in hold what other programs may also put on the disk, so deleting goes through:
//   FolderInside                  the folder with its links resolved, only when that lies inside `root`
//                                 (a folder that is a link out of the data folder is not followed).
//   RemoveFileIn                  removes one regular file of such a folder by its plain name (never a link's
//                                 target, a sub-folder or a path that leaves the folder).
// A writer that died between creating its temporary and the rename leaves ".<name>.tmp-<pid>-<n>" behind:
//   AtomicWriteTarget             "<name>" when the file name is such a temporary, else empty.
//   IsAbandonedTemporary          true when its writer process no longer runs (this process's own and those
//                                 of live processes are in use and never abandoned).
//
// Paths are std::filesystem::path; a std::string converts implicitly. These helpers do not log: the
// caller knows what the file is for and reports the failure in those terms.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

std::optional<std::string> ReadAllText(const std::filesystem::path& path);
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path);

bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text);
bool WriteAllBytesAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

bool AppendText(const std::filesystem::path& path, std::string_view text);

bool EnsureDirectory(const std::filesystem::path& path);
bool WriteFully(int fd, std::span<const std::uint8_t> bytes);

std::optional<std::filesystem::path> FolderInside(const std::filesystem::path& folder,
                                                  const std::filesystem::path& root);
bool RemoveFileIn(const std::filesystem::path& folder, const std::filesystem::path& root,
                  std::string_view name, std::string& error);

std::string AtomicWriteTarget(std::string_view fileName);
bool IsAbandonedTemporary(std::string_view fileName);

}  // namespace Engine
