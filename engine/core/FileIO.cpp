/*
 * Reads whole files into memory and replaces files by way of a temporary one. Both readers share
 * one template that yields nullopt on failure, and the text writer passes its bytes to the span
 * writer. New content goes to a fresh file beside the target, is flushed and closed, then takes
 * the target's name by rename, so a failure before that step leaves the target as it was.
 * Descriptors sit in a guard that closes them on early returns.
 */
#include "engine/core/FileIO.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

/// Closes a descriptor when it goes out of scope.
struct FdGuard {
    // -1 means there is nothing to close.
    int fd = -1;
    ~FdGuard() {
        if (fd >= 0) ::close(fd);
    }
    // Hands the descriptor to the caller, who must close it; the destructor then does nothing.
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

template <class Buffer>
std::optional<Buffer> ReadWhole(const std::string& path) {
    FdGuard file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    struct stat info {};
    // Directories and devices can be opened too, so the type is checked before the size is used.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    Buffer out;
    out.resize(static_cast<size_t>(info.st_size));
    size_t used = 0;
    for (;;) {
        // A full buffer must grow even at the end, because only a read with room left can return 0
        // for it: 10 bytes fill the buffer, it becomes 4106, the next read gives 0 and the final
        // resize cuts it back to 10.
        if (used == out.size()) out.resize(out.size() + 4096);  // the file may have grown since fstat
        ssize_t n = ::read(file.fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    out.resize(used);
    return out;
}

// One write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "a/b.txt" gives "a"; a bare "b.txt" gives ".", since an empty path cannot be opened.
std::string FolderOf(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Returns false in every case, so a caller can report and fail in one statement.
bool WriteFailed(const std::string& path, std::string_view step, int code, std::string* error) {
    std::string text = Format("Cannot write file \"{0}\": {1} failed ({2})", {path, step, std::strerror(code)});
    if (error) *error = std::move(text);
    else Log::Error(text);
    return false;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path) { return ReadWhole<std::string>(path); }

std::optional<std::vector<uint8_t>> ReadBinaryFile(const std::string& path) {
    return ReadWhole<std::vector<uint8_t>>(path);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
    static std::atomic<unsigned> counter{0};
    // The process id and counter keep concurrent writers apart, and O_EXCL below refuses a name
    // that already exists.
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    FdGuard file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.fd < 0) return WriteFailed(path, "creating the temporary file", errno, error);
    const char* failedStep = nullptr;
    // The order matters: data is flushed before the rename, so the target's name never refers to
    // content still waiting to reach the disk. The first failing step ends the chain.
    if (!WriteAll(file.fd, bytes.data(), bytes.size())) failedStep = "writing";
    else if (::fsync(file.fd) != 0) failedStep = "flushing";
    else if (::close(file.Release()) != 0) failedStep = "closing";
    else if (::rename(temp.c_str(), path.c_str()) != 0) failedStep = "replacing the target";
    if (failedStep) {
        // Saved first, because the close and unlink below can overwrite errno.
        int code = errno;
        // Still open only if writing or flushing failed; the closing step has already released it.
        if (file.fd >= 0) ::close(file.Release());
        ::unlink(temp.c_str());
        return WriteFailed(path, failedStep, code, error);
    }
    // The rename is durable only once the folder entry is on disk; the new content is in place either way.
    FdGuard folder{::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd >= 0) ::fsync(folder.fd);
    return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* error) {
    return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error("Cannot delete file \"{0}\": {1}", path, std::strerror(errno));
    return false;
}

}  // namespace engine
