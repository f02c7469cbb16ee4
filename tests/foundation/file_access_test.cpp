/*
 * Exercises opening, reading, exclusively creating and replacing files when the name may be a
 * link, a FIFO, a device, a folder or too large a file. Each test builds its own temporary
 * folders, calls file_access, and then checks three things: the answer, the FileStatus, and what
 * is left on disk. Planted supplies a private file outside the folder under test, so that a write
 * or chmod that went through a link shows up there. Tests that depend on the umask or on a
 * resource limit set it themselves and put it back, since both belong to the whole process.
 */
#include "foundation/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/closed_folder.h"
#include "support/fifo_trap.h"
#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;
using file_access::FileError;
using file_access::FileStatus;
using file_access::ReplaceMode;
using prntest::ReadFile;
using prntest::TempDir;
using prntest::WriteFile;

// lstat describes a link itself and not its target. The mask keeps the set-user-ID, set-group-ID
// and sticky bits along with the permissions, and a name that cannot be examined gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Names in a folder: a link planted there points at a file elsewhere that must stay as it is.
struct Planted {
    TempDir dir;
    TempDir elsewhere;
    // Built from elsewhere, so it must stay declared after it: members are initialised in the
    // order of declaration.
    std::string target = elsewhere / "private";
    const std::string secret = "not to be touched\n";
    Planted() {
        WriteFile(target, secret);
        ::chmod(target.c_str(), 0600);
    }
    // The mode is checked as well as the text, because a chmod that followed the link would leave
    // the text alone.
    void Untouched() const {
        EXPECT_EQ(ReadFile(target), secret);
        EXPECT_EQ(ModeOf(target), 0600u);
    }
};

// The process's umask for the life of the object.
class ScopedUmask {
public:
    // umask can only be read by setting it, so the one call both installs the new mask and returns
    // the old one for the destructor.
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }
    // A copy would restore the mask a second time, possibly after someone else had changed it.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_old;
};

TEST(FileAccess, OnlyRegularFilesOpenAndNothingBlocks) {
    Planted p;
    WriteFile(p.dir / "plain", "abc");
    fs::create_directory(p.dir / "folder");
    fs::create_symlink(p.target, p.dir / "link");
    prntest::FifoTrap fifo(p.dir / "fifo");
    ASSERT_TRUE(fifo.made());
    struct Case {
        std::string path;
        bool followLinks;
        FileError expected;
    };
    // An empty path counts as missing. The same link appears twice: followed it opens its regular
    // target, not followed it is refused as a link.
    const Case cases[] = {
        {p.dir / "plain", true, FileError::kNone},
        {p.dir / "missing", true, FileError::kMissing},
        {"", true, FileError::kMissing},
        {p.dir / "folder", true, FileError::kNotRegular},
        {"/dev/null", true, FileError::kNotRegular},
        {"/dev/zero", true, FileError::kNotRegular},
        {fifo.path(), true, FileError::kNotRegular},
        {p.dir / "link", true, FileError::kNone},
        {p.dir / "link", false, FileError::kLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileStatus status;
        int fd = -1;
        // Opening a FIFO for reading normally waits until a writer comes. Every open therefore
        // runs inside fifo.Holds, which has to answer false.
        EXPECT_FALSE(fifo.Holds([&] { fd = file_access::OpenRegularFile(c.path, status, c.followLinks); }));
        EXPECT_EQ(status.error, c.expected) << status.reason;
        // A descriptor comes back exactly when there is no error, so a caller may test either one.
        EXPECT_EQ(fd >= 0, c.expected == FileError::kNone);
        if (fd >= 0) {
            // The descriptor reads as an ordinary blocking one.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
            ::close(fd);
        } else {
            EXPECT_FALSE(status.reason.empty());
        }
    }
    FileStatus status;
    EXPECT_FALSE(
        fifo.Holds([&] { EXPECT_EQ(file_access::OpenRegularFileStream(fifo.path(), status), nullptr); }));
    EXPECT_EQ(status.reason, "is not a regular file");
}

TEST(FileAccess, ReadingStopsAtTheLimitWhateverTheFileClaims) {
    TempDir dir;
    struct Case {
        const char* name;
        std::size_t bytes;  // written
        bool sparse;        // a size without data
        bool read;
    };
    // The limit itself is allowed: with a limit of 1000, 1000 bytes are read and 1001 are refused.
    const Case cases[] = {
        {"at-limit", 1000, false, true},
        {"one-over", 1001, false, false},
        {"empty", 0, false, true},
        {"sparse-gigabyte", std::size_t(1) << 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        if (c.sparse) {
            WriteFile(path, "");
            // Growing the file with truncate gives it a size of 2^30 bytes without writing them,
            // so the large case costs neither time nor disk space.
            ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.bytes)), 0);
        } else {
            WriteFile(path, std::string(c.bytes, 'k'));
        }
        // The old content makes both outcomes visible: an empty file has to clear it, while a
        // refused one has to leave it as it is.
        std::string content = "before";
        FileStatus status;
        EXPECT_EQ(file_access::ReadRegularFile(path, 1000, content, status), c.read);
        if (c.read) {
            EXPECT_EQ(content, std::string(c.bytes, 'k'));
        } else {
            EXPECT_EQ(status.error, FileError::kTooLarge);
            EXPECT_EQ(status.reason, "is larger than 1000 bytes");
            EXPECT_EQ(content, "before");
        }
    }
}

TEST(FileAccess, ExclusiveCreationNeverReusesAName) {
    Planted p;
    fs::create_symlink(p.target, p.dir / "link");
    // An ordinary create would follow this link and make "nowhere". Exclusive creation fails on
    // the link itself, which is why that file must still be absent after the loop.
    fs::create_symlink(p.dir / "nowhere", p.dir / "dangling");
    WriteFile(p.dir / "old", "old");
    for (const char* name : {"link", "dangling", "old"}) {
        SCOPED_TRACE(name);
        FileStatus status;
        EXPECT_EQ(file_access::CreateExclusiveFileStream(p.dir / name, 0644, status), nullptr);
        EXPECT_FALSE(status.ok());
    }
    EXPECT_FALSE(fs::exists(p.dir / "nowhere"));
    EXPECT_EQ(ReadFile(p.dir / "old"), "old");
    p.Untouched();

    FileStatus status;
    const file_access::UniqueFile made = file_access::CreateExclusiveFileStream(p.dir / "new", 0640, status);
    ASSERT_NE(made, nullptr) << status.reason;
    // The umask of whoever runs the test may take bits away, so only extra bits count as an error:
    // under umask 077 the file gets 0600, and 0600 & ~0640 is still 0.
    EXPECT_EQ(ModeOf(p.dir / "new") & ~0640u, 0u);
}

TEST(FileAccess, ReplacedFilesAreWholeAndNeverWrittenThroughALink) {
    struct Case {
        const char* name;
        ReplaceMode how;
        const char* before;  // "file", "link", "fifo", "none"
        bool replaced;
        mode_t mode;  // of the file afterwards
    };
    // The two modes differ on links: kKeepModeNoLinks refuses one, kFixedMode puts the new file in
    // its place. The mode column is not looked at in rows that are refused, hence the 0 there.
    const Case cases[] = {
        {"keep-mode", ReplaceMode::kKeepModeNoLinks, "file", true, 0600},
        {"keep-mode new", ReplaceMode::kKeepModeNoLinks, "none", true, 0644},
        {"keep-mode link", ReplaceMode::kKeepModeNoLinks, "link", false, 0},
        {"keep-mode fifo", ReplaceMode::kKeepModeNoLinks, "fifo", false, 0},
        {"fixed mode", ReplaceMode::kFixedMode, "file", true, 0644},
        // The link itself gives way to the new file; its target stays as it was.
        {"fixed mode link", ReplaceMode::kFixedMode, "link", true, 0644},
    };
    // Pins the mask so that a new file asked for with 0644 really gets 0644 (0644 & ~022),
    // whatever mask the test run inherited.
    const ScopedUmask mask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planted p;
        const std::string path = p.dir / "settings.ini";
        // Held as a std::string so that the comparisons below compare text and not pointers.
        const std::string before = c.before;
        if (before == "file") {
            WriteFile(path, "old\n");
            ::chmod(path.c_str(), 0600);
        } else if (before == "link") {
            fs::create_symlink(p.target, path);
        } else if (before == "fifo") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        FileStatus status;
        EXPECT_EQ(file_access::ReplaceFile(path, "new text\n", 0644, c.how, status), c.replaced)
            << status.reason;
        p.Untouched();
        if (c.replaced) {
            EXPECT_FALSE(fs::is_symlink(path));
            EXPECT_EQ(ReadFile(path), "new text\n");
            EXPECT_EQ(ModeOf(path), c.mode);
        } else {
            EXPECT_EQ(fs::is_symlink(path), before == "link");
            EXPECT_FALSE(status.reason.empty());
        }
        // Nothing but the file (and the link's target elsewhere) is left behind.
        int names = 0;
        // Counts every name in the folder: a temporary file left over from the replacement would
        // make it two.
        for (auto it = fs::directory_iterator(p.dir.path()); it != fs::directory_iterator(); ++it) ++names;
        EXPECT_EQ(names, before == "none" && !c.replaced ? 0 : 1);
    }
}

TEST(FileAccess, AReplacedFileKeepsOnlyPermissionBitsAndANewOneHonoursTheUmask) {
    struct Case {
        const char* name;
        ReplaceMode how;
        mode_t before;  // 0: no file yet
        mode_t expected;
    };
    // Of an old mode only the lower nine bits are kept: 04755 becomes 0755. New and fixed modes
    // pass through the umask, 0644 & ~027 = 0640. A kept 0666 does not, or it would come out as
    // 0640 too.
    const Case cases[] = {
        {"set-user-ID", ReplaceMode::kKeepModeNoLinks, 04755, 0755},
        {"set-group-ID", ReplaceMode::kKeepModeNoLinks, 02750, 0750},
        {"sticky", ReplaceMode::kKeepModeNoLinks, 01644, 0644},
        // A kept mode is the old file's, wider than the umask or not.
        {"kept wide", ReplaceMode::kKeepModeNoLinks, 0666, 0666},
        {"new", ReplaceMode::kKeepModeNoLinks, 0, 0640},
        {"new, fixed mode", ReplaceMode::kFixedMode, 0, 0640},
        {"fixed mode over a file", ReplaceMode::kFixedMode, 0600, 0640},
    };
    const ScopedUmask mask(027);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir / "settings.ini";
        if (c.before != 0) {
            WriteFile(path, "old\n");
            // The mode is set with chmod because one given at creation would be cut by the umask.
            // It is then read back, since a system may quietly drop a bit such as set-group-ID,
            // and the row would test nothing.
            ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
            ASSERT_EQ(ModeOf(path), c.before);
        }
        FileStatus status;
        ASSERT_TRUE(file_access::ReplaceFile(path, "new\n", 0644, c.how, status)) << status.reason;
        EXPECT_EQ(ReadFile(path), "new\n");
        EXPECT_EQ(ModeOf(path), c.expected) << std::oct << ModeOf(path);
    }
}

TEST(FileAccess, ANameAtTheLengthLimitIsStillReplacedThroughANewFile) {
    TempDir dir;
    // 255 bytes is the usual limit for one name on Linux, so a temporary name made by adding
    // anything to this one could not be created.
    const std::string path = dir / std::string(255, 'n');
    WriteFile(path, "old");
    FileStatus status;
    ASSERT_TRUE(file_access::ReplaceFile(path, "new", 0644, ReplaceMode::kKeepModeNoLinks, status))
        << status.reason;
    EXPECT_EQ(ReadFile(path), "new");
}

#ifdef __linux__
TEST(FileAccess, InAClosedFolderTheFileIsLeftAsItWas) {
    Planted p;
    const std::string path = p.dir / "settings.ini";
    const std::string link = p.dir / "link.ini";
    WriteFile(path, "old text\n");
    ::chmod(path.c_str(), 0640);
    fs::create_symlink(p.target, link);
    // Closing comes after the file and the link are made, since nothing new can be created in the
    // folder from here on. Being declared after p, this object is also destroyed before p's
    // folders.
    prntest::ClosedFolder closed(p.dir.path());
    if (!closed.closed()) GTEST_SKIP() << "the folder cannot be closed to new files here";

    FileStatus status;
    // A link is not written through, closed folder or not.
    EXPECT_FALSE(file_access::ReplaceFile(link, "new", 0644, ReplaceMode::kKeepModeNoLinks, status));
    EXPECT_EQ(status.error, FileError::kLink);
    p.Untouched();

    // A full disk: the old text stays.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error instead, as on a full disk.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved =
        file_access::ReplaceFile(path, std::string(1000, 'x'), 0644, ReplaceMode::kKeepModeNoLinks, status);
    // Limit and handler are restored before the checks, because the limit would also hit test
    // output that is redirected to a file. The result waits in saved until then.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(path), "old text\n");

    // No rewrite in place leaves the old or the new text at every point (a crash or a full disk
    // halfway leaves a mixture), so none is tried: the file keeps its old text and its mode,
    // and the reason says why.
    for (const std::string& text : {std::string("short\n"), std::string(5000, 'l') + "\n", std::string()}) {
        SCOPED_TRACE(text.size());
        EXPECT_FALSE(file_access::ReplaceFile(path, text, 0644, ReplaceMode::kKeepModeNoLinks, status));
        // The text in brackets is that of EPERM; a folder closed by its permission bits alone
        // would give EACCES, "Permission denied".
        EXPECT_EQ(status.reason,
                  "cannot be replaced: its folder takes no new file (Operation not permitted)");
        EXPECT_EQ(ReadFile(path), "old text\n");
        EXPECT_EQ(ModeOf(path), 0640u);
    }
    // Where no file is, none can be made.
    EXPECT_FALSE(
        file_access::ReplaceFile(p.dir / "new.ini", "x", 0644, ReplaceMode::kKeepModeNoLinks, status));
    EXPECT_FALSE(fs::exists(p.dir / "new.ini"));
}
#endif

}  // namespace
