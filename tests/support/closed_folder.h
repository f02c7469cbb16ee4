// A folder closed to new files for the life of the object (made immutable; needs the right to
// do so, and Linux): the files in it can still be written, but none can be made, renamed or
// removed there. closed() tells whether it could be closed.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <string>

namespace prntest {

class ClosedFolder {
public:
    explicit ClosedFolder(const std::string& folder) : m_folder(folder) { m_closed = SetImmutable(true); }
    ~ClosedFolder() {
        if (m_closed) SetImmutable(false);
    }
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;
    bool closed() const { return m_closed; }

private:
    bool SetImmutable(bool on) const {
#ifdef __linux__
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        bool done = false;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
        return done;
#else
        (void)on;
        return false;
#endif
    }

    std::string m_folder;
    bool m_closed = false;
};

}  // namespace prntest
