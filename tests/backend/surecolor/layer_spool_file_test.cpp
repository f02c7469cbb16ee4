// The layer spool file: bytes on disk, result codes, playback, exclusive creation and files
// damaged after they were written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "backend/surecolor/layer_spool_file.h"
#include "support/heap_in_use.h"
#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;
using prntest::ReadFile;
using prntest::TempDir;
using prntest::WriteFile;

// Tag nibble 2 in the top four bits. The low 26 bits stay clear because Write takes the length
// separately and refuses a tag that has any of them set.
constexpr unsigned kData = 0x20000000u;

struct Block {
    unsigned tag;
    std::string bytes;
    bool operator==(const Block&) const = default;
};

// Keeps every block it is given; answers `result` from the block numbered `failAt` on.
class RecordingWriter : public ISPOOL_FILE_WRITER {
public:
    // The block is kept before the answer is chosen, so the block that gets `result` is counted
    // too: with failAt 2, blocks.size() is 2 when the playback stops.
    int Write(unsigned tag, const void* data, unsigned long length) override {
        blocks.push_back({tag, std::string(static_cast<const char*>(data), length)});
        return static_cast<int>(blocks.size()) >= failAt ? result : 0;
    }
    std::vector<Block> blocks;
    // Far above the number of blocks a test sends, so an untouched writer answers 0 throughout.
    int failAt = 1 << 30;
    int result = 0;
};

// A spool file destroyed with the test.
class Spool {
public:
    explicit Spool(const std::string& path, bool deleteOnDestroy = true)
        : rc(CreateSpoolfileTemp(file, path.c_str(), deleteOnDestroy)) {}
    // Tests the pointer and not rc, because a failed creation still hands out an object that has
    // to be destroyed.
    ~Spool() {
        if (file) DestroySpoolfileTemp(file);
    }
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;
    SPOOL_FILE_TEMP* operator->() { return file; }
    // Must stay declared before rc. Members are initialised in declaration order, and the
    // initialiser of rc fills this pointer by reference; declared after rc, it would be set back
    // to null once the object exists, and the object would leak.
    SPOOL_FILE_TEMP* file = nullptr;
    int rc;
};

// The 32 bytes before the first block: 8 + 4 + 4 + 4 + 12. The lengths are passed explicitly
// because the literals contain zero bytes, at which a plain string constructor would stop. The
// offsets in the tests below count from this 32.
std::string Header() {
    return std::string("QZRPLUS\0", 8) + std::string("\x04\x03\x02\x01", 4) + std::string("\x02\0\0\0", 4) +
           std::string("\x01\0\0\0", 4) + std::string(12, '\0');
}

// A block is a 4-byte marker, a 4-byte word and the data. The word is little-endian with the tag
// in its top nibble and the length in its low 26 bits, so three bytes under kData are 0x20000003,
// on disk 03 00 00 20. The caller must make word and data agree.
std::string BlockBytes(const std::string& word, const std::string& data) {
    return "qzrp" + word + data;
}

// Tag nibble 0xF with length 0, so the end block is 8 bytes long. The explicit 4 keeps the leading
// zero bytes of the word.
const std::string kEndBlock = BlockBytes(std::string("\0\0\0\xF0", 4), "");

TEST(LayerSpoolFile, BytesOnDiskAreHeaderBlocksAndOneEndBlock) {
    TempDir dir;
    const std::string path = dir / "a.qzr";
    Spool s(path);
    ASSERT_EQ(s.rc, 0);
    EXPECT_EQ(s->Write(kData, "abc", 3), 0);
    // Length 0 is a valid block: marker and word with nothing behind them.
    EXPECT_EQ(s->Write(0x70000000u, "", 0), 0);
    // Rewind comes before the file is read from outside, since small blocks may still sit in the
    // stdio buffer until it flushes them. It also adds the end block.
    ASSERT_EQ(s->Rewind(), 0);
    EXPECT_EQ(ReadFile(path), Header() + BlockBytes(std::string("\x03\0\0\x20", 4), "abc") +
                                  BlockBytes(std::string("\0\0\0\x70", 4), "") + kEndBlock);
    // A second rewind (and a playback) appends nothing.
    RecordingWriter w;
    EXPECT_EQ(s->Rewind(), 0);
    EXPECT_EQ(s->Playback(&w), 0);
    // Header, "abc" block (8 + 3), empty block and a single end block: 59 bytes. Another 8 would
    // mean that the end block had been appended again.
    EXPECT_EQ(ReadFile(path).size(), 32u + 11 + 8 + 8);
}

TEST(LayerSpoolFile, FileWithoutBlocksPlaysBackNothing) {
    TempDir dir;
    Spool s(dir / "a.qzr");
    ASSERT_EQ(s.rc, 0);
    RecordingWriter w;
    // No Rewind was called here: Playback ends the file and goes back to its start by itself,
    // which is why the end block is on disk below.
    EXPECT_EQ(s->Playback(&w), 0);
    EXPECT_TRUE(w.blocks.empty());
    EXPECT_EQ(ReadFile(dir / "a.qzr"), Header() + kEndBlock);
}

TEST(LayerSpoolFile, TwoPlaybacksDeliverTheSameBlocksAndTheEndBlockIsNotForwarded) {
    TempDir dir;
    Spool s(dir / "a.qzr");
    ASSERT_EQ(s.rc, 0);
    const std::string big(70000, 'x');  // larger than the stdio buffer and than the first read buffer
    ASSERT_EQ(s->Write(kData, "one", 3), 0);
    ASSERT_EQ(s->Write(kData, big.data(), big.size()), 0);
    ASSERT_EQ(s->Write(kData, "x", 0), 0);        // a block word alone
    ASSERT_EQ(s->Write(0x2C000000u, "t", 1), 0);  // bits 27 and 26 are dropped
    const std::vector<Block> want = {{kData, "one"}, {kData, big}, {kData, ""}, {kData, "t"}};
    RecordingWriter first, second;
    EXPECT_EQ(s->Playback(&first), 0);
    // The first playback left the file read up to its end block, so equal results show that each
    // playback starts over from the first block.
    EXPECT_EQ(s->Playback(&second), 0);
    EXPECT_EQ(first.blocks, want);
    EXPECT_EQ(second.blocks, want);
}

// Position is the file offset just behind the block that was read: 45 after "hello" (32 + 8 + 5)
// and 53 after the end block. The end block comes with its own result code, yet tag, length and
// position are still filled in.
TEST(LayerSpoolFile, ReadBlockReportsPositionsAndTheEndBlock) {
    TempDir dir;
    Spool s(dir / "a.qzr");
    ASSERT_EQ(s.rc, 0);
    const void* data = nullptr;
    unsigned long length = 0;
    unsigned long long position = 0;
    unsigned tag = 0;
    EXPECT_EQ(s->ReadBlock(data, length, position, tag), kSpoolState);  // before Rewind
    ASSERT_EQ(s->Write(kData, "hello", 5), 0);
    ASSERT_EQ(s->Rewind(), 0);
    ASSERT_EQ(s->ReadBlock(data, length, position, tag), 0);
    EXPECT_EQ(tag, kData);
    EXPECT_EQ(std::string(static_cast<const char*>(data), length), "hello");
    EXPECT_EQ(position, 32u + 8 + 5);
    EXPECT_EQ(s->ReadBlock(data, length, position, tag), kSpoolEnd);
    EXPECT_EQ(tag, kSpoolEndTag);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(position, 32u + 13 + 8);
    EXPECT_EQ(s->ReadBlock(data, length, position, tag), kSpoolShort);  // nothing after the end block
}

// A call with several faults reports the first one in the order missing data, length, tag. Each
// row with two faults pins one step of that order, so reordering the checks in Write changes a
// result here.
TEST(LayerSpoolFile, WriteChecksItsArgumentsInOrder) {
    TempDir dir;
    Spool s(dir / "a.qzr");
    ASSERT_EQ(s.rc, 0);
    struct Case {
        unsigned tag;
        const void* data;
        unsigned long length;
        int rc;
    };
    const char byte = 0;
    // 0x4000000 is the first length that needs a 27th bit. The tags 0x20000001 and 0x00800000 are
    // refused because they set bits belonging to the length. A null pointer is an error only
    // together with a non-zero length, so the null row with nibble 0xD gets as far as the tag
    // check.
    const Case cases[] = {
        {kData, nullptr, 1, kSpoolArgument},
        {0x20000001u, nullptr, 0x4000000ul, kSpoolArgument},  // missing data comes first
        {kData, &byte, 0x4000000ul, kSpoolLength},
        {0x20000001u, &byte, 0x4000000ul, kSpoolLength},  // then the length
        {0x20000001u, &byte, 1, kSpoolTag},
        {0x00800000u, &byte, 1, kSpoolTag},
        {0xD0000000u, &byte, 0x4000000ul, kSpoolLength},  // the length before the refused nibble
        {0xD0000000u, &byte, 1, kSpoolTag},
        {0xD0000000u, nullptr, 0, kSpoolTag},
        {kData, nullptr, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(s->Write(c.tag, c.data, c.length), c.rc) << std::hex << c.tag;
}

// Upper edge of the length field: kSpoolMaxBlock bytes must pass the writer's check, the reader's
// check and the growth of the read buffer, and the end block must still be found behind them.
TEST(LayerSpoolFile, LargestBlockIsAccepted) {
    TempDir dir;
    Spool s(dir / "a.qzr");
    ASSERT_EQ(s.rc, 0);
    const std::string big(kSpoolMaxBlock, 'b');
    ASSERT_EQ(s->Write(kData, big.data(), big.size()), 0);
    ASSERT_EQ(s->Rewind(), 0);
    const void* data = nullptr;
    unsigned long length = 0;
    unsigned long long position = 0;
    unsigned tag = 0;
    ASSERT_EQ(s->ReadBlock(data, length, position, tag), 0);
    EXPECT_EQ(length, kSpoolMaxBlock);
    EXPECT_EQ(position, 32u + 8 + kSpoolMaxBlock);
    EXPECT_EQ(s->ReadBlock(data, length, position, tag), kSpoolEnd);
}

// The reader refuses tag nibble 0xD, so the writer does too: a block written and then lost at
// playback would take every later block with it.
TEST(LayerSpoolFile, TagNibbleDIsRefusedByTheWriterAndTheOtherBlocksPlayBack) {
    TempDir dir;
    const std::string path = dir / "a.qzr";
    Spool s(path);
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s->Write(kData, "a", 1), 0);
    EXPECT_EQ(s->Write(0xD0000000u, "b", 1), kSpoolTag);
    EXPECT_EQ(s->Write(0xDC000000u, "", 0), kSpoolTag);  // with the dropped bits as well
    ASSERT_EQ(s->Write(kData, "c", 1), 0);
    RecordingWriter w;
    EXPECT_EQ(s->Playback(&w), 0);
    EXPECT_EQ(w.blocks, (std::vector<Block>{{kData, "a"}, {kData, "c"}}));
    // The refused writes leave no partial block behind: the file is 32 + 9 + 9 + 8 bytes, with the
    // block "c" directly after "a".
    EXPECT_EQ(ReadFile(path), Header() + BlockBytes(std::string("\x01\0\0\x20", 4), "a") +
                                  BlockBytes(std::string("\x01\0\0\x20", 4), "c") + kEndBlock);
}

TEST(LayerSpoolFile, WriteOnceReadingIsRefusedInsteadOfLost) {
    TempDir dir;
    const std::string path = dir / "a.qzr";
    Spool s(path);
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s->Write(kData, "a", 1), 0);
    RecordingWriter w;
    ASSERT_EQ(s->Playback(&w), 0);
    // Taken after the first playback, so the end block is already in it. A late block would land
    // behind that end block, where no playback gets to, so Write reports kSpoolState and the file
    // must stay byte for byte the same.
    const std::string before = ReadFile(path);
    EXPECT_EQ(s->Write(kData, "late", 4), kSpoolState);
    RecordingWriter again;
    EXPECT_EQ(s->Playback(&again), 0);
    EXPECT_EQ(again.blocks, (std::vector<Block>{{kData, "a"}}));
    EXPECT_EQ(ReadFile(path), before);
}

// A writer can stop a playback in two ways: 1 means it has enough and Playback returns 0, while
// another non-zero result such as 7 is passed on to the caller. Each playback here follows one
// that was refused or stopped early, so it also shows that an unfinished playback does not disturb
// the next.
TEST(LayerSpoolFile, WriterResultsEndThePlayback) {
    TempDir dir;
    Spool s(dir / "a.qzr");
    ASSERT_EQ(s.rc, 0);
    for (const char* t : {"a", "b", "c"}) ASSERT_EQ(s->Write(kData, t, 1), 0);
    EXPECT_EQ(s->Playback(nullptr), kSpoolArgument);
    RecordingWriter one;  // a result of 1 ends the playback as a success
    one.failAt = 1;
    one.result = 1;
    EXPECT_EQ(s->Playback(&one), 0);
    EXPECT_EQ(one.blocks.size(), 1u);
    RecordingWriter seven;
    seven.failAt = 2;
    seven.result = 7;
    EXPECT_EQ(s->Playback(&seven), 7);
    // "a" was accepted and "b" answered with 7; "c" is not delivered any more.
    EXPECT_EQ(seven.blocks.size(), 2u);
}

// Returns the number the context points to, so one callback can stand for every result a case
// needs.
unsigned Answer(void* context, unsigned, const void*, unsigned long) {
    return *static_cast<unsigned*>(context);
}

TEST(LayerSpoolFile, CallbackWrapperCapsResultsAndNeedsCallbackAndContext) {
    unsigned answer = 0;
    EXPECT_EQ(PFN_WRITEPRNDATA_WRAPPER(nullptr, &answer).Write(kData, "a", 1), kSpoolAlloc);
    EXPECT_EQ(PFN_WRITEPRNDATA_WRAPPER(&Answer, nullptr).Write(kData, "a", 1), kSpoolAlloc);
    // The callback answers with an unsigned number but Write returns an int. Capping at 64 keeps
    // large answers positive: 0xFFFFFFFF would otherwise turn into -1.
    const std::pair<unsigned, int> cases[] = {{0, 0}, {3, 3}, {64, 64}, {65, 64}, {0xFFFFFFFFu, 64}};
    for (const auto& [given, want] : cases) {
        answer = given;
        EXPECT_EQ(PFN_WRITEPRNDATA_WRAPPER(&Answer, &answer).Write(kData, "a", 1), want) << given;
    }
}

// The reference given to CreateSpoolfileTemp must hold null. One that already holds a file is
// refused before anything is created, so the first object is not leaked and b.qzr does not appear.
// DestroySpoolfileTemp sets the reference back to null, and a second call then answers kSpoolEnd
// and not 0.
TEST(LayerSpoolFile, CreateRefusesBadReferencesAndPaths) {
    TempDir dir;
    SPOOL_FILE_TEMP* file = nullptr;
    EXPECT_EQ(CreateSpoolfileTemp(file, nullptr, true), kSpoolArgument);
    EXPECT_EQ(file, nullptr);
    ASSERT_EQ(CreateSpoolfileTemp(file, (dir / "a.qzr").c_str(), true), 0);
    SPOOL_FILE_TEMP* kept = file;
    EXPECT_EQ(CreateSpoolfileTemp(file, (dir / "b.qzr").c_str(), true), kSpoolArgument);
    EXPECT_EQ(file, kept);
    EXPECT_FALSE(fs::exists(dir / "b.qzr"));
    EXPECT_EQ(DestroySpoolfileTemp(file), 0);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(DestroySpoolfileTemp(file), kSpoolEnd);
}

TEST(LayerSpoolFile, FileThatCannotBeCreatedFailsEveryOperation) {
    TempDir dir;
    // The parent folder does not exist, so the file cannot be opened. The object then repeats
    // kSpoolFile for Write, Rewind and Playback; ReadBlock says kSpoolState because no Rewind has
    // succeeded.
    Spool s(dir / "missing/a.qzr");
    EXPECT_EQ(s.rc, kSpoolFile);
    ASSERT_NE(s.file, nullptr);  // handed out all the same
    EXPECT_EQ(s->Write(kData, "a", 1), kSpoolFile);
    EXPECT_EQ(s->Rewind(), kSpoolFile);
    RecordingWriter w;
    EXPECT_EQ(s->Playback(&w), kSpoolFile);
    const void* data;
    unsigned long length;
    unsigned long long position;
    unsigned tag;
    EXPECT_EQ(s->ReadBlock(data, length, position, tag), kSpoolState);
}

// A name that exists already, as a file or as a link, is neither followed, truncated nor removed.
TEST(LayerSpoolFile, ExistingNamesAreNotTakenOver) {
    TempDir dir;
    const std::string victim = dir / "victim";
    WriteFile(victim, "keep me");
    WriteFile(dir / "taken.qzr", "other job");
    fs::create_symlink(victim, dir / "link.qzr");
    for (const char* name : {"taken.qzr", "link.qzr"}) {
        {
            // Asks for deletion on destruction, and the inner scope runs that destructor before
            // the checks. A spool that did not create the file must not delete it, even with the
            // flag set.
            Spool s(dir / name, true);
            EXPECT_EQ(s.rc, kSpoolFile) << name;
            EXPECT_EQ(s->Write(kData, "x", 1), kSpoolFile);
        }
        // symlink_status looks at the link itself. A plain exists would follow it to the victim
        // and would not tell whether the link was still there.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / name))) << name;
    }
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_EQ(ReadFile(dir / "taken.qzr"), "other job");
}

TEST(LayerSpoolFile, FileIsOwnerOnlyAndRemovedOnlyWhenAsked) {
    TempDir dir;
    {
        Spool removed(dir / "removed.qzr", true);
        Spool kept(dir / "kept.qzr", false);
        ASSERT_EQ(removed.rc, 0);
        ASSERT_EQ(kept.rc, 0);
        struct stat st {};
        ASSERT_EQ(::stat((dir / "removed.qzr").c_str(), &st), 0);
        // The mask drops the file type bits, leaving the permissions: read and write for the
        // owner, nothing for group and others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(fs::exists(dir / "removed.qzr"));
    EXPECT_TRUE(fs::exists(dir / "kept.qzr"));
}

// The file on disk after a first playback, changed by someone else, then played again.
class DamagedFile : public ::testing::Test {
protected:
    // Leaves a file of 67 bytes: header 0 to 31, "first" block 32 to 44, "second" block 45 to 58,
    // end block 59 to 66. The tests address their damage by these offsets, so a change to the two
    // blocks moves all of them.
    void SetUp() override {
        ASSERT_EQ(s.rc, 0);
        ASSERT_EQ(s->Write(kData, "first", 5), 0);
        ASSERT_EQ(s->Write(kData, "second", 6), 0);
        RecordingWriter w;
        ASSERT_EQ(s->Playback(&w), 0);
        bytes = ReadFile(path);
        ASSERT_EQ(bytes.size(), 32u + 13 + 14 + 8);
    }
    // The spool stays the same object, already in its reading state; only the bytes under it
    // change. Playback has to read the header and the blocks from disk again to notice.
    int PlayAgain(const std::string& changed, RecordingWriter& w) {
        WriteFile(path, changed);
        return s->Playback(&w);
    }
    // The order matters: path is built from dir and s from path, and on destruction s closes its
    // file before dir goes.
    TempDir dir;
    std::string path = dir / "a.qzr";
    Spool s{path, false};
    std::string bytes;
};

TEST_F(DamagedFile, ShortHeaderBlockOrDataEndsThePlaybackCleanly) {
    struct Case {
        size_t keep;
        size_t blocks;
    };
    // 0 and 31 cut the header, 32 leaves no block, 36 ends after the marker, 39 lies inside the
    // word and 44 is one data byte short. At 45 the first block is whole and is delivered; 58
    // drops the last byte of "second", which is then not delivered at all.
    const Case cases[] = {{0, 0}, {31, 0}, {32, 0}, {36, 0}, {39, 0}, {44, 0}, {45, 1}, {58, 1}};
    for (const Case& c : cases) {
        RecordingWriter w;
        EXPECT_EQ(PlayAgain(bytes.substr(0, c.keep), w), kSpoolShort) << c.keep;
        EXPECT_EQ(w.blocks.size(), c.blocks) << c.keep;
    }
}

TEST_F(DamagedFile, WrongMarkerAndRefusedTag) {
    std::string marker = bytes;
    // Offset 45 is the first marker byte of the second block, so the first block has been
    // delivered by the time the reader stops.
    marker[32 + 13] = 'Q';
    RecordingWriter w1;
    EXPECT_EQ(PlayAgain(marker, w1), kSpoolMarker);
    EXPECT_EQ(w1.blocks.size(), 1u);
    std::string nibble = bytes;
    // Offset 39 is the top byte of the first block's word: 0x20 becomes 0xD0, and the length in
    // the lower bytes stays 5.
    nibble[32 + 7] = static_cast<char>(0xD0);
    RecordingWriter w2;
    EXPECT_EQ(PlayAgain(nibble, w2), kSpoolTag);
    EXPECT_TRUE(w2.blocks.empty());
}

TEST_F(DamagedFile, LengthBeyondTheFileIsNotReadPastItsEnd) {
    std::string longer = bytes;
    // The word becomes FF FF FF 23, read as 0x23FFFFFF: nibble 2 and, in the low 26 bits,
    // 0x3FFFFFF.
    longer[32 + 4] = longer[32 + 5] = longer[32 + 6] = static_cast<char>(0xFF);
    longer[32 + 7] = static_cast<char>(0x23);  // tag 0x20000000 with the largest length
    RecordingWriter w;
    EXPECT_EQ(PlayAgain(longer, w), kSpoolShort);
    EXPECT_TRUE(w.blocks.empty());
}

// A length word the file cannot hold is refused before the read buffer grows to it.
TEST_F(DamagedFile, LengthBeyondTheFileAllocatesNothing) {
    // 64 MiB less one byte, 2 MiB and 1 MiB. Each is well above the 256 KiB allowed below, so a
    // buffer grown to the claimed length and kept would show.
    const uint32_t lengths[] = {0x3FFFFFFu, 0x200000u, 0x100000u};
    for (const uint32_t length : lengths) {
        std::string longer = bytes;
        const uint32_t word = 0x20000000u | length;
        longer.replace(32 + 4, 4, reinterpret_cast<const char*>(&word), 4);
        RecordingWriter w;
        // Room for the blocks is taken before the first measurement, so that the growth of this
        // vector does not count as the reader's memory.
        w.blocks.reserve(4);
        const size_t before = prntest::HeapBytesInUse();
        EXPECT_EQ(PlayAgain(longer, w), kSpoolShort) << std::hex << length;
        const size_t after = prntest::HeapBytesInUse();
        EXPECT_LT(after, before + 256 * 1024) << std::hex << length;
        EXPECT_TRUE(w.blocks.empty());
    }
    // The file is whole again: its blocks still play back.
    RecordingWriter w;
    // The failed playbacks do not leave the spool in a failed state: with good bytes back in place
    // the same object plays from the start.
    EXPECT_EQ(PlayAgain(bytes, w), 0);
    EXPECT_EQ(w.blocks, (std::vector<Block>{{kData, "first"}, {kData, "second"}}));
}

TEST_F(DamagedFile, EndBlockWithALengthEndsThePlayback) {
    std::string end = bytes;
    // The low byte of the end word, which becomes 0xF0000009. The nibble alone ends the playback,
    // and the claimed bytes are not looked for, so the result is still 0.
    end[end.size() - 4] = 9;  // the end block claims 9 bytes it does not have
    RecordingWriter w;
    EXPECT_EQ(PlayAgain(end, w), 0);
    EXPECT_EQ(w.blocks.size(), 2u);
}

// The file system refuses the bytes: a limit on the file size with its signal ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignored before the limit drops: the default action of SIGXFSZ ends the process, whereas
        // with the signal ignored the write merely fails and the error reaches the spool file.
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse, lifting the limit while the signal is still ignored.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_oldHandler;
};

TEST(LayerSpoolFile, RefusedWritesAndFlushesReturnFileError) {
    TempDir dir;
    Spool s(dir / "a.qzr");
    ASSERT_EQ(s.rc, 0);
    // Three times the stdio buffer, so the bytes must go to the file during Write itself and the
    // error shows there at once.
    const std::string big(3 * kSpoolBufferBytes, 'z');
    FileSizeLimit limit(4096);
    EXPECT_EQ(s->Write(kData, big.data(), big.size()), kSpoolFile);
    Spool t(dir / "b.qzr");
    ASSERT_EQ(t.rc, 0);
    // 8000 bytes are over the limit of 4096, yet Write succeeds because nothing has reached the
    // file system. A result of 0 from Write is therefore no proof that the block is on disk;
    // Rewind is where a delayed failure comes out.
    ASSERT_EQ(t->Write(kData, big.data(), 8000), 0);  // still in the stdio buffer
    EXPECT_EQ(t->Rewind(), kSpoolFile);               // the flush fails
}

}  // namespace
