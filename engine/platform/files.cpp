/*
 * Reads whole files, replaces or appends to them, and makes, checks and cleans up folders. Reads
 * go through ReadDataFile and come back empty-handed on any failure. Both atomic writers share
 * WriteAtomic, which fills a temporary beside the target and renames it into place, so readers see
 * the old content or the new. The temporary's name carries the writer's process id, which
 * AtomicWriteTarget and IsAbandonedTemporary later take apart to recognise leftovers; the name's
 * builder and its parser must change together.
 */
#include "engine/platform/files.h"

#include "engine/platform/data_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace Engine {
namespace {

// Owns one descriptor and closes it once; copying is off because two owners would close the same
// number twice. A negative value means the open failed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // close() can report a late write error (e.g. on network file systems); callers that wrote must see it.
    bool Close() {
        int fd = fd_;
        // Cleared before closing, so the destructor does not close a number that the system may
        // have handed out again.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteFully(int fd, const char* data, size_t size) {
    // The qualified name reaches the span version below; unqualified, the lookup would stop at
    // this function.
    return Engine::WriteFully(fd, {reinterpret_cast<const std::uint8_t*>(data), size});
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    // UINT64_MAX lifts the size limit, so the whole file lands in memory. A missing file and an
    // unreadable one both give nullopt, while an empty file gives an empty string.
    DataFileRead file = ReadDataFile(path, UINT64_MAX);
    if (!file) return std::nullopt;
    return std::move(file.bytes);
}

constexpr std::string_view kTemporaryMark = ".tmp-";

std::string TemporaryName(const std::filesystem::path& target, unsigned serial) {
    return "." + target.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
           std::to_string(serial);
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id of a temporary's name, or 0.
long TemporaryWriter(std::string_view fileName) {
    if (AtomicWriteTarget(fileName).empty()) return 0;
    std::string_view rest = fileName.substr(fileName.rfind(kTemporaryMark) + kTemporaryMark.size());
    std::string_view pid = rest.substr(0, rest.find('-'));
    // Nine digits at most, 999999999, fit a 32-bit pid_t and keep stol from throwing.
    if (pid.size() > 9) return 0;
    return std::stol(std::string(pid));
}

bool WriteAtomic(const std::filesystem::path& path, const char* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    // A name of our own in the target's folder, so the rename stays on one file system. O_EXCL with a
    // fresh name instead of mkstemp keeps the usual 0666 & ~umask permissions.
    std::filesystem::path temporary;
    int fd = -1;
    // Only a name already in use is worth another try, with the next serial; any other error ends
    // the write at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / TemporaryName(path, counter.fetch_add(1));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    FileDescriptor file(fd);
    if (!file.Valid()) return false;
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    bool ok = WriteFully(file.Get(), data, size) && ::fsync(file.Get()) == 0;
    // Close() stands first so that it runs even after a failed write, and its own error still
    // stops the rename.
    ok = file.Close() && ok;
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; the content already is, so a failure here is not reported.
    FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.Valid()) ::fsync(directory.Get());
    return true;
}

}  // namespace

std::optional<std::string> ReadAllText(const std::filesystem::path& path) {
    return ReadFile(path);
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path) {
    std::optional<std::string> content = ReadFile(path);
    if (!content) return std::nullopt;
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text) {
    return WriteAtomic(path, text.data(), text.size());
}

bool WriteAllBytesAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomic(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Adds to the end in place, without a temporary, so a failed write can leave part of the text
// behind.
bool AppendText(const std::filesystem::path& path, std::string_view text) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (!file.Valid()) return false;
    bool ok = WriteFully(file.Get(), text.data(), text.size());
    return file.Close() && ok;
}

bool EnsureDirectory(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The answer comes from the folder itself, since create_directories also returns false for one
    // that already exists.
    return std::filesystem::is_directory(path, error);
}

// Resolves links and ".." in both paths, then compares them part by part: with root "/data/album",
// "/data/album/x" passes and "/data/album2" does not. The root itself counts as inside, and the
// folder need not exist yet.
std::optional<std::filesystem::path> FolderInside(const std::filesystem::path& folder,
                                                  const std::filesystem::path& root) {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root, error);
    if (error) return std::nullopt;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, error);
    if (error) return std::nullopt;
    if (resolved.filename().empty()) resolved = resolved.parent_path();  // "album/" and "album" alike
    auto b = base.begin(), r = resolved.begin();
    // A root ending in '/' yields an empty last part, which ends the comparison.
    for (; b != base.end() && !b->empty(); ++b, ++r)
        if (r == resolved.end() || *r != *b) return std::nullopt;
    return resolved;
}

bool RemoveFileIn(const std::filesystem::path& folder, const std::filesystem::path& root,
                  std::string_view name, std::string& error) {
    const std::filesystem::path file(name);
    // has_parent_path() catches every name with a '/' in it, absolute ones included.
    if (name.empty() || file.has_parent_path() || name == "." || name == "..") {
        error = "\"" + std::string(name) + "\" is not a plain file name";
        return false;
    }
    const std::optional<std::filesystem::path> inside = FolderInside(folder, root);
    if (!inside) {
        error = "the folder leads out of " + root.string();
        return false;
    }
    struct stat info {};
    const std::filesystem::path target = *inside / file;
    // lstat looks at the link itself, so a symbolic link is refused below as not a regular file.
    if (::lstat(target.c_str(), &info) != 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (::unlink(target.c_str()) != 0) {
        error = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    return true;
}

// Gives the target's name, or an empty string when the name does not fit the pattern.
// ".save.json.tmp-4211-7" has its mark at 10, so the nine characters after the dot, "save.json",
// come back. Searching from the right allows a target that contains the mark itself.
std::string AtomicWriteTarget(std::string_view fileName) {
    // "." + target + ".tmp-" + pid + "-" + serial
    const size_t mark = fileName.rfind(kTemporaryMark);
    if (fileName.size() < 2 || fileName[0] != '.' || mark == std::string_view::npos || mark < 2) return {};
    std::string_view numbers = fileName.substr(mark + kTemporaryMark.size());
    const size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || !AllDigits(numbers.substr(0, dash)) ||
        !AllDigits(numbers.substr(dash + 1)))
        return {};
    return std::string(fileName.substr(1, mark - 1));
}

bool IsAbandonedTemporary(std::string_view fileName) {
    const long pid = TemporaryWriter(fileName);
    // This process may still be writing its own temporaries, so they never count as abandoned.
    if (pid <= 0 || pid == ::getpid()) return false;
    // Signal 0 sends nothing and only tests for the process. ESRCH alone means it is gone; EPERM
    // means it runs under another user.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Repeats after short writes and interruptions until every byte is taken. On failure errno is left
// for the caller to read, and an empty span succeeds without a write.
bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* data = bytes.data();
    size_t size = bytes.size();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace Engine
