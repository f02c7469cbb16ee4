#include "foundation/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <system_error>

namespace file_access {

namespace {

// Longest file-name part kept in a temporary name: with the random suffix it stays within the
// name limit of every common filesystem, even beside a file whose own name is at the limit.
constexpr std::size_t kTempStemMax = 200;

void Set(FileStatus& status, FileError error, std::string reason) {
    status.error = error;
    status.reason = std::move(reason);
}

void SetFromErrno(FileStatus& status, int error, const char* what) {
    FileError kind = FileError::kFailed;
    if (error == ENOENT || error == ENOTDIR) kind = FileError::kMissing;
    if (error == EACCES || error == EPERM) kind = FileError::kNoPermission;
    Set(status, kind,
        std::string(what) + " (" + std::error_code(error, std::generic_category()).message() + ")");
}

void NotWritten(FileStatus& status, int error, const char* what) {
    SetFromErrno(status, error, what);
    status.error = FileError::kNotWritten;
}

// False with errno set when not all of text was written.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // Nothing taken and no error given: errno would still hold an older call's.
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::uint64_t RandomBits() {
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No source of randomness: the name is still unique through the exclusive creation.
        static std::atomic<std::uint64_t> counter{0};
        const auto now =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        return (now * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(::getpid()) << 40) ^ counter++;
    }
}

// Makes a new file beside path, of a name no one can guess, exclusively and never through a
// link, with mode less the process's umask (as every file the process creates); -1 with errno
// set when none can be made.
int CreateBeside(const std::string& path, mode_t mode, std::string& temp) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int kSuffix = 6;
    static constexpr int kAttempts = 100;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > kTempStemMax) name.resize(kTempStemMax);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temp = folder + name + ".";
        std::uint64_t bits = RandomBits();
        for (int i = 0; i < kSuffix; ++i, bits /= 62) temp += kLetters[bits % 62];
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

int OpenRegularFile(const std::string& path, FileStatus& status, bool followLinks) {
    status = FileStatus{};
    if (path.empty()) {
        Set(status, FileError::kMissing, "no file given");
        return -1;
    }
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (!followLinks && errno == ELOOP)
            Set(status, FileError::kLink, "is a symbolic link");
        else
            SetFromErrno(status, errno, errno == ENOENT ? "is missing" : "cannot be opened");
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        SetFromErrno(status, errno, "cannot be examined");
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        Set(status, FileError::kNotRegular, "is not a regular file");
        ::close(fd);
        return -1;
    }
    const int current = ::fcntl(fd, F_GETFL);
    if (current != -1) ::fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
    return fd;
}

UniqueFile OpenRegularFileStream(const std::string& path, FileStatus& status, bool followLinks) {
    const int fd = OpenRegularFile(path, status, followLinks);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        SetFromErrno(status, errno, "cannot be opened");
        ::close(fd);
    }
    return UniqueFile(file);
}

bool RegularFileOpens(const std::string& path, FileStatus& status) {
    const int fd = OpenRegularFile(path, status);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool RegularFileOpens(const std::string& path) {
    FileStatus ignored;
    return RegularFileOpens(path, ignored);
}

bool MayHandToLibrary(const std::string& path, FileStatus& status) {
    if (path.empty()) {
        status = FileStatus{};
        return true;
    }
    return RegularFileOpens(path, status) || status.error == FileError::kMissing ||
           status.error == FileError::kNoPermission;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content, FileStatus& status,
                     bool followLinks) {
    const int fd = OpenRegularFile(path, status, followLinks);
    if (fd < 0) return false;
    const auto tooLarge = [&] {
        Set(status, FileError::kTooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
        ::close(fd);
        return false;
    };
    struct stat info;
    const std::size_t claimed =
        ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    if (claimed > maxBytes) return tooLarge();
    // The size is only a hint (the file may grow while it is read): the read itself stops one
    // byte past the limit.
    std::string text;
    text.reserve(claimed);
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetFromErrno(status, errno, "cannot be read");
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    content = std::move(text);
    return true;
}

int CreateExclusiveFile(const std::string& path, mode_t mode, FileStatus& status) {
    status = FileStatus{};
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == EEXIST)
            Set(status, FileError::kFailed, "already exists");
        else
            SetFromErrno(status, errno, "cannot be created");
    }
    return fd;
}

UniqueFile CreateExclusiveFileStream(const std::string& path, mode_t mode, FileStatus& status) {
    const int fd = CreateExclusiveFile(path, mode, status);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        SetFromErrno(status, errno, "cannot be created");
        ::close(fd);
        ::unlink(path.c_str());
    }
    return UniqueFile(file);
}

bool ReplaceFile(const std::string& path, const std::string& text, mode_t mode, ReplaceMode how,
                 FileStatus& status) {
    status = FileStatus{};
    bool exists = false;
    mode_t kept = 0;
    if (how == ReplaceMode::kKeepModeNoLinks) {
        struct stat old;
        if (::lstat(path.c_str(), &old) == 0) {
            if (S_ISLNK(old.st_mode)) {
                Set(status, FileError::kLink, "is a symbolic link");
                return false;
            }
            if (!S_ISREG(old.st_mode)) {
                Set(status, FileError::kNotRegular, "is not a regular file");
                return false;
            }
            // A file that cannot be opened for writing is not replaced behind its back.
            if (::access(path.c_str(), W_OK) != 0) {
                SetFromErrno(status, errno, "cannot be opened for writing");
                return false;
            }
            exists = true;
            // Its permissions only: a set-user-ID, set-group-ID or sticky bit is not passed on
            // to a file this process wrote.
            kept = old.st_mode & 0777;
        }
    }

    std::string temp;
    const int fd = CreateBeside(path, exists ? kept : mode, temp);
    if (fd < 0) {
        const int error = errno;
        // A folder closed to new files: no rewrite in place leaves either the old or the new
        // text at every point (a crash or a full disk halfway leaves a mixture), so the file
        // stays as it is.
        if (exists && (error == EACCES || error == EPERM)) {
            SetFromErrno(status, error, "cannot be replaced: its folder takes no new file");
            return false;
        }
        SetFromErrno(status, error, "cannot be replaced: no new file beside it");
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) NotWritten(status, errno, "cannot be written");
    // The creation narrowed a kept mode by the umask: it is the old file's again.
    if (ok && exists && ::fchmod(fd, kept) != 0) {
        NotWritten(status, errno, "cannot be given its mode");
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        NotWritten(status, errno, "cannot be flushed");
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        NotWritten(status, errno, "cannot be written");
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        NotWritten(status, errno, "cannot be replaced");
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace file_access
