// The layer files of a page: what each layer stores and replays, the empty-layer tests, where
// the files live and that they are gone after the page, also when creating, writing or
// reading them back fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "backend/surecolor/temp_file.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"
#include "support/fake_ticket_host.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Shows up again in the name of the page's folder, "Job_17_" and a suffix, and as the key of the
// ticket message.
constexpr int kJob = 17;
constexpr int kWidth = 16;  // a multiple of 8: the plane width w

// Every replayed line.
struct Replay {
    std::vector<Bytes> lines;
    // Copies the line with the length it was reported with, so a record of the wrong size fails
    // the comparison just as wrong bytes do. Returning 0 lets the playback go on.
    static int Take(void* context, const void* line, unsigned long length) {
        auto* r = static_cast<Replay*>(context);
        const auto* b = static_cast<const unsigned char*>(line);
        r->lines.emplace_back(b, b + length);
        return 0;
    }
};

// A line of the job driver with CMYK (4w), white (w) and metallic (w), every byte telling its
// line, part and position.
Bytes SixPlaneLine(int line) {
    Bytes b(6 * kWidth);
    for (int i = 0; i < 6 * kWidth; ++i)
        b[i] = static_cast<unsigned char>(line * 31 + i * 7 + (i / kWidth) * 3 + 1);
    return b;
}

// The range must lie inside the line; it is not checked.
Bytes Part(const Bytes& line, int from, int count) {
    return Bytes(line.begin() + from, line.begin() + from + count);
}

// Walks subfolders too, so a page folder left behind counts as an entry even when it is empty. The
// folder itself must exist, otherwise the iterator throws.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

class LayerFiles : public ::testing::Test {
protected:
    LayerFiles() : prn(host.table(), kJob, log.get()) {
        prn.tempFolder = dir.path();
        // 13, which rounds up to 16. Every expectation written with kWidth thus also depends on
        // the rounding.
        prn.printWidth = kWidth - 3;  // rounded up to the plane width
        prn.printHeight = 4;
    }
    // Builds the layer files for the flags given and sends every playback to `replay`. The size 4
    // * kWidth stays the same even when a test changes the page's width or plane line length;
    // those tests still expect records that follow the page settings.
    std::unique_ptr<CTempFile> Make(bool cmyks, bool cmyk, bool white, bool metallic,
                                    bool spotIsMetallic = false) {
        auto t = std::make_unique<CTempFile>(&prn, 4 * kWidth, cmyks, cmyk, white, metallic, spotIsMetallic);
        t->SetCallBack(&Replay::Take, &replay);
        return t;
    }
    // Hands each layer its own start: the whole line for both colour layers, byte 64 for white and
    // byte 80 for metallic. WriteCMYKS needs the whole line because it picks the spot plane behind
    // the CMYK bytes itself. Layers that were not asked for must accept the call as well.
    void WriteAll(CTempFile& t, const Bytes& line) {
        EXPECT_TRUE(t.WriteCMYKS(line.data()));
        EXPECT_TRUE(t.WriteCMYK(line.data()));
        EXPECT_TRUE(t.WriteWhite(line.data() + 4 * kWidth));
        EXPECT_TRUE(t.WriteMetallic(line.data() + 5 * kWidth));
    }
    // Empties `replay` while returning it, so the next comparison sees the lines of one playback
    // alone.
    std::vector<Bytes> Take() { return std::exchange(replay.lines, {}); }
    // Lines logged with code 0 are the ones that count as errors; the text may stand anywhere in
    // the line.
    bool LoggedError(const std::string& part) const {
        for (const auto& l : log.lines())
            if (l.code == 0 && l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::string TicketMessage() const { return host.GetString(3, kJob, "Output/ErrorMessage").value_or(""); }

    // host and log are declared before prn because its constructor takes their table and logger;
    // they are also destroyed after it.
    prntest::TempDir dir;
    prntest::FakeTicketHost host;
    prntest::CapturingLogger log;
    CVodraPrn prn;
    Replay replay;
};

TEST_F(LayerFiles, EveryLayerReplaysItsPartOfTheLine) {
    for (bool spotIsMetallic : {false, true}) {
        SCOPED_TRACE(spotIsMetallic ? "spot is metallic" : "spot is white");
        auto t = Make(true, true, true, true, spotIsMetallic);
        std::vector<Bytes> lines;
        for (int i = 0; i < 4; ++i) lines.push_back(SixPlaneLine(i));
        // A blank line between filled ones has to come back as a line of zeros in its place, not
        // be skipped.
        lines[2] = Bytes(6 * kWidth, 0);
        for (const Bytes& l : lines) WriteAll(*t, l);
        t->CloseWrite();

        std::vector<Bytes> cmyks, cmyk, white, metallic;
        for (const Bytes& l : lines) {
            cmyks.push_back(Part(l, 0, 4 * kWidth));
            // The fifth plane of a CMYKS record is cut from byte 80 when the spot is metallic and
            // from byte 64 when it is white, giving records of 80 bytes. The separate white and
            // metallic layers do not depend on the flag.
            const Bytes spot = Part(l, spotIsMetallic ? 5 * kWidth : 4 * kWidth, kWidth);
            cmyks.back().insert(cmyks.back().end(), spot.begin(), spot.end());
            cmyk.push_back(Part(l, 0, 4 * kWidth));
            white.push_back(Part(l, 4 * kWidth, kWidth));
            metallic.push_back(Part(l, 5 * kWidth, kWidth));
        }
        EXPECT_TRUE(t->PlayBackCMYKS());
        EXPECT_EQ(Take(), cmyks);
        EXPECT_TRUE(t->PlayBackCMYK());
        EXPECT_EQ(Take(), cmyk);
        EXPECT_TRUE(t->PlayBackWhite());
        EXPECT_EQ(Take(), white);
        EXPECT_TRUE(t->PlayBackMetallic());
        EXPECT_EQ(Take(), metallic);
        EXPECT_TRUE(t->PlayBackWhite());  // again: the same lines
        EXPECT_EQ(Take(), white);
        EXPECT_FALSE(t->bFailed());
    }
    // Each set of layer files went out of scope at the end of its loop turn, so the files and the
    // folders around them must be gone by now.
    EXPECT_TRUE(Entries(dir.path()).empty());
}

// A layer that was not asked for is no error: its path is empty, writes and playback report
// success and no line is replayed. Callers can therefore drive all four layers without testing the
// flags first.
TEST_F(LayerFiles, OnlyTheLayersAskedForExist) {
    auto t = Make(false, false, true, false);
    EXPECT_EQ(t->LayerPath(CTempFile::kCMYK), "");
    EXPECT_EQ(Entries(t->Folder()), std::vector<std::string>{"White.qzr"});
    const Bytes line = SixPlaneLine(1);
    WriteAll(*t, line);
    t->CloseWrite();
    EXPECT_TRUE(t->PlayBackCMYK());
    EXPECT_TRUE(t->PlayBackCMYKS());
    EXPECT_TRUE(t->PlayBackMetallic());
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(t->PlayBackWhite());
    EXPECT_EQ(Take(), std::vector<Bytes>{Part(line, 4 * kWidth, kWidth)});
}

TEST_F(LayerFiles, FilesLiveInAFolderOfTheirOwnPerPage) {
    auto a = Make(true, true, true, true);
    auto b = Make(true, true, true, true);  // a second page or job with the same job handle
    const fs::path folder = a->Folder();
    EXPECT_EQ(folder.parent_path(), fs::path(dir.path()));
    // rfind with position 0 tests for a prefix. What follows it differs from folder to folder,
    // which keeps two pages with the same job handle apart.
    EXPECT_EQ(folder.filename().string().rfind("Job_17_", 0), 0u) << folder;
    EXPECT_NE(a->Folder(), b->Folder());
    EXPECT_EQ(a->LayerPath(CTempFile::kCMYK), a->Folder() + "/CMYK.qzr");
    struct stat st {};
    ASSERT_EQ(::stat(a->Folder().c_str(), &st), 0);
    // The folder is open to its owner only, and each file in it carries 0600 besides.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (auto layer : {CTempFile::kCMYKS, CTempFile::kCMYK, CTempFile::kWhite, CTempFile::kMetallic}) {
        ASSERT_EQ(::stat(a->LayerPath(layer).c_str(), &st), 0) << CTempFile::LayerFileName(layer);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }

    // Their lines do not mix.
    a->SetCallBack(&Replay::Take, &replay);
    Replay other;
    b->SetCallBack(&Replay::Take, &other);
    const Bytes la = SixPlaneLine(1), lb = SixPlaneLine(2);
    WriteAll(*a, la);
    WriteAll(*b, lb);
    WriteAll(*a, la);
    // No CloseWrite before this: a playback works directly after the last write.
    EXPECT_TRUE(a->PlayBackWhite());
    EXPECT_TRUE(b->PlayBackWhite());
    EXPECT_EQ(Take(), std::vector<Bytes>(2, Part(la, 4 * kWidth, kWidth)));
    EXPECT_EQ(other.lines, std::vector<Bytes>{Part(lb, 4 * kWidth, kWidth)});

    // Both are destroyed before the check because each one removes its own files and folder.
    a.reset();
    b.reset();
    EXPECT_TRUE(Entries(dir.path()).empty());
}

TEST_F(LayerFiles, EmptyLayersAreThoseWithNoDotOnAnyLineOfThePage) {
    prn.printHeight = 100;
    struct Case {
        int line, byte;  // the one non-zero white byte; line -1: none
        bool empty;
    };
    // The single dot sits on the first line at the first byte, on a middle line at the last byte
    // of the plane, and on the last line of the page. A test that looked only at part of the page
    // or of the line would miss one of them.
    for (const Case c :
         {Case{-1, 0, true}, Case{0, 0, false}, Case{57, kWidth - 1, false}, Case{99, 5, false}}) {
        auto t = Make(false, false, true, true);
        for (int i = 0; i < 100; ++i) {
            Bytes line(6 * kWidth, 0);
            if (i == c.line) line[4 * kWidth + c.byte] = 1;
            t->WriteWhite(line.data() + 4 * kWidth);
            t->WriteMetallic(line.data() + 5 * kWidth);
        }
        EXPECT_EQ(t->bWhiteEmpty(), c.empty) << c.line;
        // Metallic is written alongside white with zeros only, so a white dot must not change its
        // answer.
        EXPECT_TRUE(t->bMetallicEmpty());
    }
    auto part = Make(false, false, true, true);  // fewer lines than the page has
    const Bytes zero(kWidth, 0);
    for (int i = 0; i < 99; ++i) part->WriteWhite(zero.data());
    // All 99 lines are blank, but the page has 100. Empty is claimed only once every line of the
    // page has been seen, so an unfinished layer counts as having content.
    EXPECT_FALSE(part->bWhiteEmpty());
}

TEST_F(LayerFiles, PlanarHalftoneLinesUseThePlaneLineLength) {
    prn.halftone = std::make_unique<CHalftone>(&prn);
    prn.halftone->halftoneMode = 117;
    // This mode takes the plane length from planeLineBytes as it is, without the rounding to 8
    // used for contone lines.
    prn.planeLineBytes = 6;  // not a multiple of 4
    prn.printHeight = 1;
    EXPECT_EQ(CTempFile::LayerPlaneBytes(prn), 6);
    auto t = Make(false, true, true, false);
    Bytes planes(5 * 6, 0);
    // One dot in the colour planes and one in the very last byte of white, at offset 29. A record
    // cut short or padded would lose or move it.
    planes[3] = 9;
    planes[4 * 6 + 5] = 1;  // the last byte of the white plane
    t->WriteCMYK(planes.data());
    t->WriteWhite(planes.data() + 4 * 6);
    EXPECT_FALSE(t->bWhiteEmpty());
    t->CloseWrite();
    t->PlayBackCMYK();
    t->PlayBackWhite();
    // Both playbacks went into the same list, so the 24 colour bytes come first and the 6 white
    // bytes second, although Make passed 64 as its size.
    EXPECT_EQ(Take(), (std::vector<Bytes>{Part(planes, 0, 24), Part(planes, 24, 6)}));
}

TEST_F(LayerFiles, ContoneLinesUseTheWidthRoundedUpToEight) {
    // Both sides of a multiple of 8: 8 stays 8 and 9 becomes 16. 4001 is 500 * 8 + 1, so it takes
    // 501 groups, which is 4008.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 8}, {8, 8}, {9, 16}, {4001, 4008}};
    for (const auto& [width, bytes] : cases) {
        prn.printWidth = width;
        EXPECT_EQ(CTempFile::LayerPlaneBytes(prn), bytes) << width;
    }
}

TEST_F(LayerFiles, WritesAfterCloseWriteDoNothing) {
    auto t = Make(false, true, false, false);
    const Bytes first = SixPlaneLine(1), late = SixPlaneLine(2);
    t->WriteCMYK(first.data());
    t->CloseWrite();
    // The late line is dropped although the call returns true, so true does not mean that the line
    // was stored. Only the first line may come back.
    EXPECT_TRUE(t->WriteCMYK(late.data()));
    EXPECT_TRUE(t->PlayBackCMYK());
    EXPECT_EQ(Take(), std::vector<Bytes>{Part(first, 0, 4 * kWidth)});
}

TEST_F(LayerFiles, NullLineIsStoredAsAnEmptyLine) {
    // One line makes the page complete, which bWhiteEmpty needs before it can answer true.
    prn.printHeight = 1;
    auto t = Make(true, false, true, false, true);
    EXPECT_TRUE(t->WriteCMYKS(nullptr));
    EXPECT_TRUE(t->WriteWhite(nullptr));
    EXPECT_TRUE(t->bWhiteEmpty());
    t->PlayBackCMYKS();
    t->PlayBackWhite();
    // The null line takes its length from the layer: 5 planes (80 bytes) for CMYKS and one plane
    // (16 bytes) for white.
    EXPECT_EQ(Take(), (std::vector<Bytes>{Bytes(5 * kWidth, 0), Bytes(kWidth, 0)}));
}

TEST_F(LayerFiles, FolderThatCannotBeMadeFailsThePageAndLeavesNothing) {
    // The job's temporary folder has to exist already. It is not created on demand, and the
    // failure marks the page as failed, is logged and is put into the ticket.
    prn.tempFolder = dir / "missing";
    auto t = Make(false, true, true, false);
    EXPECT_TRUE(t->bFailed());
    EXPECT_TRUE(LoggedError("CTempFile::CTempFile: cannot create a folder for the layer files in"));
    EXPECT_FALSE(TicketMessage().empty());
    const Bytes line = SixPlaneLine(0);
    // Unlike a layer that was not asked for, a requested layer whose file is missing answers false
    // to writes and playback.
    EXPECT_FALSE(t->WriteCMYK(line.data()));
    EXPECT_FALSE(t->PlayBackCMYK());
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Entries(dir.path()).empty());
}

TEST_F(LayerFiles, NoTemporaryFolderIsAnError) {
    prn.tempFolder.clear();
    auto t = Make(false, false, true, false);
    EXPECT_TRUE(t->bFailed());
    EXPECT_TRUE(t->Folder().empty());
    EXPECT_TRUE(LoggedError("no temporary folder"));
}

// With no layer to store there is nothing to put in a folder, so the missing temporary folder does
// not fail the page.
TEST_F(LayerFiles, NothingAskedForNeedsNoFolder) {
    prn.tempFolder.clear();
    auto t = Make(false, false, false, false);
    EXPECT_FALSE(t->bFailed());
    EXPECT_TRUE(t->Folder().empty());
}

// The last layer file cannot be created: the job's temporary folder lies so deep that
// ".../Metallic.qzr" is a path longer than the system takes, while the shorter names still fit.
TEST_F(LayerFiles, LayerFileThatCannotBeCreatedFailsThePageAndTheOthersAreRemoved) {
    // The sums: 4070 + 14 for the page folder is 4084. "/White.qzr" adds 10 and gives 4094, which
    // fits; "/Metallic.qzr" adds 13 and gives 4097, which does not.
    constexpr size_t kBase = 4070;  // + "/Job_17_XXXXXX" + "/White.qzr" fits in 4095, "/Metallic.qzr" not
    std::string base = dir.path();
    while (kBase - base.size() > 201) base.append("/").append(100, 'd');
    // Each turn of the loop adds 101 characters and it stops with 101 to 201 left. Minus the
    // slash, the last name has 100 to 200 characters, below the usual limit of 255 for a single
    // name.
    const size_t last = kBase - base.size() - 1;
    base.append("/").append(last, 'e');
    ASSERT_EQ(base.size(), kBase);
    fs::create_directories(base);
    prn.tempFolder = base;

    auto t = Make(true, true, true, true);
    EXPECT_TRUE(t->bFailed());
    EXPECT_TRUE(
        LoggedError("CTempFile::CTempFile: cannot create the layer file " + t->Folder() + "/Metallic.qzr"));
    EXPECT_FALSE(TicketMessage().empty());
    EXPECT_NE(t->LayerPath(CTempFile::kWhite), "");
    EXPECT_EQ(t->LayerPath(CTempFile::kMetallic), "");
    // The files made before the failure stay while the object lives; the reset below has to remove
    // them together with the folder.
    EXPECT_EQ(Entries(t->Folder()).size(), 3u);
    const Bytes line = SixPlaneLine(0);
    EXPECT_FALSE(t->WriteMetallic(line.data() + 5 * kWidth));
    EXPECT_FALSE(t->PlayBackMetallic());
    t.reset();
    EXPECT_TRUE(fs::is_empty(base));
}

TEST_F(LayerFiles, WriteThatTheFileSystemRefusesFailsThePageAndLeavesNothing) {
    prn.printWidth = 4096;  // lines that do not shrink, larger than the file may grow
    prn.printHeight = 20;
    auto t = Make(false, true, false, false);
    std::vector<Bytes> lines;
    // The fixed seed gives the same noise in every run. Random bytes do not compress, so each
    // record stays about as large as its line.
    std::mt19937 rng(99);
    // Without this the first write past the limit would end the test process instead of returning
    // an error.
    const auto old = ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Room for two colour lines of 16384 bytes but not for three, so some of the 20 lines are
    // stored and the rest are refused.
    small.rlim_cur = 40000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    bool refused = false;
    for (int i = 0; i < 20; ++i) {
        Bytes line(6 * 4096);
        for (auto& b : line) b = static_cast<unsigned char>(rng());
        if (!t->WriteCMYK(line.data())) refused = true;
        lines.push_back(Part(line, 0, 4 * 4096));
    }
    t->CloseWrite();
    // Played while the limit is still in force. Limit and signal are put back before the
    // expectations, because they apply to the whole process and not just to the layer file.
    const bool played = t->PlayBackCMYK();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, old);

    EXPECT_TRUE(refused);
    EXPECT_FALSE(played);
    EXPECT_TRUE(t->bFailed());
    EXPECT_TRUE(LoggedError("CTempFile::WriteCMYK: cannot write line"));
    EXPECT_EQ(
        std::count_if(log.lines().begin(), log.lines().end(),
                      [](const prntest::LoggedLine& l) { return l.text.find("CTempFile::WriteCMYK") == 0; }),
        1);  // once, not for every line
    // Every line given comes back, the ones lost empty: the layer keeps its line count.
    const std::vector<Bytes> back = Take();
    // A refused line still counts: the playback fills its place with zeros, so the lines behind it
    // keep their position on the page.
    ASSERT_EQ(back.size(), 20u);
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_TRUE(back[i] == lines[i] || back[i] == Bytes(4 * 4096, 0)) << i;
    t.reset();
    EXPECT_TRUE(Entries(dir.path()).empty());
}

// A layer file changed on disk after its first playback, then played back again.
class DamagedLayerFile : public LayerFiles {
protected:
    // Four lines filled with the values 1 to 4. Each becomes a block of 13 bytes, 8 for marker and
    // word and 5 for the record, so line i starts at 32 + 13 * i and the file has 92 bytes. The
    // undamaged playback is checked first, so a later difference comes from the damage.
    void SetUp() override {
        t = Make(false, false, true, false);
        for (int i = 0; i < 4; ++i) {
            lines.push_back(Bytes(kWidth, static_cast<unsigned char>(i + 1)));  // record 1, 0, v, 0xF2, 0
            t->WriteWhite(lines.back().data());
        }
        t->CloseWrite();
        ASSERT_TRUE(t->PlayBackWhite());
        ASSERT_EQ(Take(), lines);
        path = t->LayerPath(CTempFile::kWhite);
        bytes = prntest::ReadFile(path);
        ASSERT_EQ(bytes.size(), 32u + 4 * 13 + 8);
    }
    // Returns what was replayed and puts the result of the playback into `ok`; the tests need
    // both, since a damaged layer still replays its lines.
    std::vector<Bytes> PlayAgain(const std::string& changed, bool& ok) {
        prntest::WriteFile(path, changed);
        ok = t->PlayBackWhite();
        return Take();
    }
    std::unique_ptr<CTempFile> t;
    std::vector<Bytes> lines;
    std::string path;
    std::string bytes;
};

TEST_F(DamagedLayerFile, UndecodableRecordIsReplayedEmpty) {
    std::string changed = bytes;
    // Offset 53, the first data byte of the second block. Marker and word stay intact, so the
    // spool file delivers the block and it is the record inside that cannot be decoded. Only this
    // line turns to zeros; the lines around it are replayed as written.
    changed[32 + 13 + 8] = 7;  // the second record's header
    bool ok = true;
    std::vector<Bytes> want = lines;
    want[1] = Bytes(kWidth, 0);
    EXPECT_EQ(PlayAgain(changed, ok), want);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(t->bFailed());
    EXPECT_TRUE(LoggedError("CTempFile::PlayBackWhite: 1 lines of the layer file"));

    // Starts again from the good bytes, so that only the third record is damaged this time.
    changed = bytes;
    changed[32 + 2 * 13 + 8 + 3] = static_cast<char>(0xF0);  // a repeat past the line
    want = lines;
    want[2] = Bytes(kWidth, 0);
    EXPECT_EQ(PlayAgain(changed, ok), want);
    EXPECT_FALSE(ok);
}

TEST_F(DamagedLayerFile, TruncatedFileReplaysTheMissingLinesEmpty) {
    for (size_t keep : {size_t{0}, size_t{20}, size_t{32 + 13 + 6}, size_t{32 + 2 * 13}, bytes.size() - 1}) {
        // Number of complete blocks in what is left. 51 bytes give 19 / 13 = 1 and 58 give 2.
        // Below 32 the unsigned subtraction would wrap, hence the separate case. The last entry
        // lacks one byte of the end block: all 4 lines are whole, yet the playback must still
        // fail.
        const size_t whole = keep < 32 ? 0 : std::min<size_t>((keep - 32) / 13, 4);
        std::vector<Bytes> want = lines;
        for (size_t i = whole; i < 4; ++i) want[i] = Bytes(kWidth, 0);
        bool ok = true;
        EXPECT_EQ(PlayAgain(bytes.substr(0, keep), ok), want) << keep;
        EXPECT_FALSE(ok) << keep;
    }
    EXPECT_TRUE(LoggedError("cannot be read back"));
}

TEST_F(DamagedLayerFile, BlocksBeyondTheLinesWrittenAreNotReplayed) {
    const std::string block = bytes.substr(32, 13);
    // Puts a copy of the first block directly ahead of the end block. The file is well formed but
    // holds five blocks for four lines written; the fifth is held back and the playback reports
    // failure.
    std::string changed = bytes.substr(0, bytes.size() - 8) + block + bytes.substr(bytes.size() - 8);
    bool ok = true;
    EXPECT_EQ(PlayAgain(changed, ok), lines);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(LoggedError("holds 1 blocks more than the 4 lines written"));
}

// Records sized by the caller: the planar halftoner's line is its planes one after the other,
// whatever the job driver's contone width says.
TEST_F(LayerFiles, ExplicitRecordSizesServeThePlanarLayout) {
    constexpr int w = 3;  // plane line bytes, not a multiple of 4 or 8
    // As a contone width, 100 would give planes of 104 bytes. The records below must keep 12 and 3
    // bytes all the same.
    prn.printWidth = 100;
    prn.printHeight = 3;
    CTempFile t(&prn, CTempFile::RecordBytes{4 * w, w}, true, true, true, true, true);
    t.SetCallBack(&Replay::Take, &replay);
    ASSERT_FALSE(t.bFailed());
    std::vector<Bytes> lines;
    for (int i = 0; i < 3; ++i) {
        Bytes l(6 * w);
        // The largest value is 80 + 51 + 1 = 132, so nothing wraps and no byte is zero; the blank
        // line set below is the only one without dots.
        for (int b = 0; b < 6 * w; ++b) l[b] = static_cast<unsigned char>(i * 40 + b * 3 + 1);
        lines.push_back(l);
    }
    lines[1] = Bytes(6 * w, 0);
    for (const Bytes& l : lines) {
        EXPECT_TRUE(t.WriteCMYKS(l.data()));
        EXPECT_TRUE(t.WriteCMYK(l.data()));
        EXPECT_TRUE(t.WriteWhite(l.data() + 4 * w));
        EXPECT_TRUE(t.WriteMetallic(l.data() + 5 * w));
    }
    t.CloseWrite();
    std::vector<Bytes> cmyks, cmyk, white, metallic;
    for (const Bytes& l : lines) {
        cmyks.push_back(Part(l, 0, 4 * w));
        const Bytes m = Part(l, 5 * w, w);  // spot is metallic
        cmyks.back().insert(cmyks.back().end(), m.begin(), m.end());
        cmyk.push_back(Part(l, 0, 4 * w));
        white.push_back(Part(l, 4 * w, w));
        metallic.push_back(Part(l, 5 * w, w));
    }
    EXPECT_TRUE(t.PlayBackCMYKS());
    EXPECT_EQ(Take(), cmyks);
    EXPECT_TRUE(t.PlayBackCMYK());
    EXPECT_EQ(Take(), cmyk);
    EXPECT_TRUE(t.PlayBackWhite());
    EXPECT_EQ(Take(), white);
    EXPECT_TRUE(t.PlayBackMetallic());
    EXPECT_EQ(Take(), metallic);
    // Two of the three white lines have dots, so the blank one in the middle does not make the
    // layer empty.
    EXPECT_FALSE(t.bWhiteEmpty());
}

TEST_F(LayerFiles, ExplicitRecordSizeOfZeroFailsClearly) {
    {
        CTempFile t(&prn, CTempFile::RecordBytes{0, 0}, false, false, true, false, false);
        t.SetCallBack(&Replay::Take, &replay);
        EXPECT_TRUE(t.bFailed());
        // A valid pointer, so that the refusals below come from the record size and not from the
        // data.
        const Bytes plane(4, 1);
        EXPECT_FALSE(t.WriteWhite(plane.data()));
        EXPECT_FALSE(t.PlayBackWhite());
        EXPECT_TRUE(Take().empty());
        EXPECT_TRUE(LoggedError("layer records of 0 colour bytes and 0 plane bytes cannot be stored"));
        EXPECT_NE(TicketMessage(), "");
    }
    // The block above has ended, so its object is destroyed; neither a file nor a folder may
    // remain.
    EXPECT_TRUE(Entries(dir.path()).empty());
    // A size that no layer asked for uses is not needed.
    CTempFile t(&prn, CTempFile::RecordBytes{12, 0}, false, true, false, false, false);
    EXPECT_FALSE(t.bFailed());
}

}  // namespace
