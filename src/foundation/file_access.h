// Opening files that come from outside the module (named by a job ticket, found in a folder
// other users can write to) and replacing files the module owns. A file to read is opened
// without blocking, so that a FIFO or a device cannot hold a job, and used only when it is a
// regular file; a file to write is made exclusively, never through a link, and a replaced
// file is either the old one or the whole new one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace file_access {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// What kept a file from being opened, read or written.
enum class FileError {
    kNone,
    kMissing,       // no such file or folder
    kNotRegular,    // a FIFO, a device, a folder, a socket
    kLink,          // a symbolic link where none is followed
    kTooLarge,      // more bytes than the reader takes
    kNoPermission,  // not allowed to read or write it
    kNotWritten,    // made or opened for writing, but its text did not reach the disk
    kFailed,        // any other failure (see the reason)
};

struct FileStatus {
    FileError error = FileError::kNone;
    std::string reason;  // for the log: "is not a regular file", "cannot be opened (...)"
    bool ok() const { return error == FileError::kNone; }
};

// Opens path for reading without blocking and without becoming the process's terminal; -1
// (status tells why) unless it is a regular file. With followLinks false a link at path is
// refused. The descriptor blocks again for its reads.
int OpenRegularFile(const std::string& path, FileStatus& status, bool followLinks = true);

// The same as a stdio stream for binary reading; null when refused.
UniqueFile OpenRegularFileStream(const std::string& path, FileStatus& status, bool followLinks = true);

// Whether path is a regular file that opens for reading (the file is closed again).
bool RegularFileOpens(const std::string& path, FileStatus& status);
bool RegularFileOpens(const std::string& path);

// Whether path may be handed to a library that opens it by name itself, blocking and able to
// take a terminal: false (status tells why) for a FIFO, a device, a terminal, a folder, or a name
// that does not open without blocking. A missing or unreadable file (and an empty path) may be
// handed on: the library fails on it as it would here, whatever flags it opens it with. The name
// may still change between this check and the library's open.
bool MayHandToLibrary(const std::string& path, FileStatus& status);

// Reads the whole regular file into content; refused (content untouched) when it holds more
// than maxBytes, whatever its size claims.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& content, FileStatus& status,
                     bool followLinks = true);

// Creates path for writing; fails when anything (a file, a link) already has the name.
int CreateExclusiveFile(const std::string& path, mode_t mode, FileStatus& status);
UniqueFile CreateExclusiveFileStream(const std::string& path, mode_t mode, FileStatus& status);

enum class ReplaceMode {
    kFixedMode,        // the new file gets the given mode less the umask; a link at the name
                       // is replaced
    kKeepModeNoLinks,  // the new file keeps the old file's permission bits (not its set-ID or
                       // sticky bits; the given mode less the umask when there is none); a link
                       // or a non-regular file at the name is left alone (refused)
};

// Replaces path by text as a whole: written to a new file of an unpredictable name beside it,
// given its mode, flushed to disk and renamed over path. Every failure leaves path as it was
// and removes the new file. Where no new file may be made beside it (a folder closed to new
// files), path is left as it was and the call fails: no rewrite in place would leave either
// the old or the whole new text after a crash or a full disk halfway.
bool ReplaceFile(const std::string& path, const std::string& text, mode_t mode, ReplaceMode how,
                 FileStatus& status);

}  // namespace file_access
