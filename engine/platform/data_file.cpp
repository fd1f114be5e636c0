#include "engine/platform/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Engine {
namespace {

std::string TooLarge(std::uint64_t maxBytes) {
    return "is larger than the " + std::to_string(maxBytes) + " bytes allowed for this kind of file";
}

DataFileRead Failed(std::string error, DataFileFault fault = DataFileFault::Unreadable) {
    DataFileRead result;
    result.error = std::move(error);
    result.fault = fault;
    return result;
}

DataFileRead TooLargeFor(std::uint64_t maxBytes) {
    return Failed(TooLarge(maxBytes), DataFileFault::TooLarge);
}

}  // namespace

DataFileRead ReadDataFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
    // Non-blocking, so that opening a FIFO does not wait for a writer; only regular files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Failed("not found", DataFileFault::Missing);
        return Failed(std::string("cannot be opened: ") + std::strerror(errno));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Failed(std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return Failed("is a folder, not a file");
    if (!S_ISREG(info.st_mode)) return Failed("is not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return TooLargeFor(maxBytes);

    // Read straight into the result; one byte more than the size tells a file that grew while read, and
    // files that report no size (/proc, /sys) are read up to the limit.
    DataFileRead result;
    size_t filled = 0;
    size_t want = info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : size_t{65536};
    const size_t cap = static_cast<size_t>(std::min<std::uint64_t>(maxBytes, SIZE_MAX - 1)) + 1;
    result.bytes.resize(std::min(want, cap));
    for (;;) {
        if (filled == result.bytes.size()) {
            if (filled >= cap) return TooLargeFor(maxBytes);
            result.bytes.resize(std::min(cap, filled * 2));
        }
        const ssize_t got = ::read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Failed(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    if (filled > maxBytes) return TooLargeFor(maxBytes);
    result.bytes.resize(filled);
    result.ok = true;
    return result;
}

}  // namespace Engine
