// Loading the spot data at init job: the own reader on the job's file, the "InkJet.spt" fallback,
// the linearization library's screening entry (its suites run with the library on the search
// path, in ctest entries of their own), and what Screening logs and returns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "abi/kln_abi.h"
#include "spot_fixture.h"
#include "spot_fuzz_body.h"

using namespace spottest;

namespace {

// An unset variable gives the empty string, which matches no library name, so a plain run skips
// the library suites further down.
std::string LibraryRun() {
    const char* v = std::getenv("PRN_SPOT_LIBRARY");
    return v ? v : "";
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and the test body would run on. The argument must be a string literal,
// because it is joined to the message text at compile time.
#define REQUIRE_LIBRARY(which)                                                                    \
    do {                                                                                          \
        if (LibraryRun() != which) GTEST_SKIP() << "runs with the " which " library on the path"; \
    } while (0)

}  // namespace

// ReadSpots is called directly, without opening the job, so the loader is tested apart from
// Screening. Separation s is expected with the sizes 6 + s and 4 + s, so data stored under the
// wrong separation shows up.
TEST(SpotLoader, OwnReaderLoadsATypeTwoFile) {
    prntest::TempDir dir;
    const SpotSpec spotSpec = Type2Spec(6, 4);
    Job job(16, 1, WriteSpot(dir, "job.spt", spotSpec));
    CHalftone& h = *job.h;
    ASSERT_EQ(h.ReadSpots(job.prn.get()), 2);
    const ScreeningState& state = ScreeningOf(h);
    EXPECT_EQ(state.spotType, 2);
    for (int s = 0; s < 4; ++s) {
        const tsSpotGeometry& g = state.spotData->geometry[s];
        EXPECT_EQ(g.width1, 6 + s);
        EXPECT_EQ(g.width2, 4 + s);
        EXPECT_EQ(state.spotData->matrix[s], spotSpec.sep[s].m1);
        // A type-2 load leaves 255 here, where a type-10 load leaves 1.
        EXPECT_EQ(state.spotData->inFirstMatrix[s], 255);
    }
}

// Matrix 1 grows with the separation, with sides 5, 6, 7 and 8, while matrix 2 stays 3 by 3.
// Height must equal width in both.
TEST(SpotLoader, OwnReaderLoadsATypeTenFileWithSquareCellsAndAFreshTiling) {
    prntest::TempDir dir;
    SpotSpec spotSpec = Type10Spec(5, 3);
    spotSpec.extra = true;
    Job job(16, 1, WriteSpot(dir, "job.spt", spotSpec));
    ASSERT_EQ(job.h->ReadSpots(job.prn.get()), 10);
    const tsSpotDataEx& spot = *ScreeningOf(*job.h).spotData;
    EXPECT_EQ(spot.hasExtraTable, 1);
    EXPECT_EQ(spot.extraTable[1], 8);
    EXPECT_EQ(spot.line, 0);
    for (int s = 0; s < 4; ++s) {
        const tsSpotGeometry& g = spot.geometry[s];
        EXPECT_EQ(g.width1, 5 + s);
        EXPECT_EQ(g.height1, 5 + s);
        EXPECT_EQ(g.width2, 3);
        EXPECT_EQ(g.height2, 3);
        EXPECT_EQ(spot.matrix1[s], spotSpec.sep[s].m1);
        EXPECT_EQ(spot.matrix2[s], spotSpec.sep[s].m2);
        EXPECT_EQ(spot.inFirstMatrix[s], 1);
        // Type 10 keeps its thresholds in matrix1 and matrix2; the member that a type-2 load fills
        // has to stay empty.
        EXPECT_TRUE(spot.matrix[s].empty());
    }
}

// ReadSpots returns the spot type on success and a negative code on failure. Once the job's file
// has failed, the fallback decides the result: -3 when it is malformed too, -2 when it does not
// exist.
TEST(SpotLoader, FallbackChainTriesInkJetSptInTheCurrentFolder) {
    struct Case {
        const char* what;
        bool jobFileGood;
        int fallback;  // 0 none, 2 type 2, -1 malformed
        int result;
    };
    const Case cases[] = {
        {"job file used", true, 2, 10},
        {"job file malformed, fallback read", false, 2, 2},
        {"both malformed: the fallback's code", false, -1, -3},
        {"job file malformed, no fallback", false, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, so that a fallback written for one case cannot be found by
        // the next.
        prntest::TempDir dir, cwd;
        SpotSpec job10 = Type10Spec(4, 2);
        if (!c.jobFileGood) job10.truncateTo = 50;
        const std::string path = WriteSpot(dir, "job.spt", job10);
        if (c.fallback == 2) WriteSpot(cwd, "InkJet.spt", Type2Spec(3, 3));
        if (c.fallback == -1) prntest::WriteFile(cwd / "InkJet.spt", "SPT2 short");
        // The fallback is opened by its bare name, so the current folder has to be changed before
        // the load.
        prntest::ScopedCwd in(cwd.path());
        Job job(8, 1, path);
        EXPECT_EQ(job.h->ReadSpots(job.prn.get()), c.result);
        // The type is stored only for a successful load; when the whole chain fails it reads -1,
        // not the error code.
        EXPECT_EQ(ScreeningOf(*job.h).spotType, c.result > 0 ? c.result : -1);
        if (!c.jobFileGood) {
            EXPECT_TRUE(job.log.Has(0, "Invalid spot file header"));
        }
        if (c.fallback == 0) {
            EXPECT_TRUE(job.log.Has(0, "Can't open spot file (InkJet.spt)"));
        }
        if (c.result == 2) {
            // Nothing of the failed attempt is left in the spot data.
            for (const auto& m : ScreeningOf(*job.h).spotData->matrix1) EXPECT_TRUE(m.empty());
        }
    }
}

TEST(SpotLoader, ScreeningFailsTheInitJobWithItsMessageAndTheJobClosesCleanly) {
    prntest::TempDir dir, cwd;
    // An empty current folder keeps a stray "InkJet.spt" from rescuing the load.
    prntest::ScopedCwd in(cwd.path());
    Job job(8, 1, dir / "missing.spt");
    EXPECT_EQ(job.Open(), -1);
    EXPECT_TRUE(job.log.Has(0, "Can't open spot file (" + (dir / "missing.spt") + ")"));
    EXPECT_TRUE(job.log.Has(
        0, "Screening: Can't open SPT file, ReadSpots returns -2 on file \"" + (dir / "missing.spt") + "\""));
    std::vector<uint8_t> line(32, 9);
    // After the failed open a line is refused with -1, yet closing the job still returns 0.
    EXPECT_EQ(job.Line(line), -1);
    EXPECT_EQ(job.Close(), 0);
}

TEST(SpotLoader, ScreeningLogsTheLayoutTypeAndBitsAtInitJob) {
    struct Case {
        int layout;
        const char* name;
    };
    // The values 3 and -1 lie on either side of the valid range. They change the logged name, but
    // the job still opens.
    for (const Case& c : {Case{0, "Chunky (Epson)"}, Case{1, "Planar (Hp)"}, Case{2, "Byte planar (Duz)"},
                          Case{3, "Illegal value!!!"}, Case{-1, "Illegal value!!!"}}) {
        SCOPED_TRACE(c.layout);
        prntest::TempDir dir;
        Job job(33, 2, WriteSpot(dir, "job.spt", Type2Spec(4, 4)));
        // Set before Open, because the layout is logged during init job.
        job.h->screeningLayout = c.layout;
        ASSERT_EQ(job.Open(), 0);
        EXPECT_TRUE(job.log.Has(3000, "Screening: init job"));
        EXPECT_TRUE(job.log.Has(3000, std::string("Screening: ") + c.name));
        EXPECT_TRUE(job.log.Has(3000, "Screening: Type 2, bpp=2"));
        EXPECT_TRUE(job.log.Has(3000, "Type2_CMYK_VDS_Chunky: init job"));
        EXPECT_EQ(job.prn->planeLineBytes, 16);  // 33 dots at 2 bits: two 32-dot groups of 8 bytes
    }
}

TEST(SpotLoader, ReaderSurvivesEditedFiles) {
    // The fuzzer's checks on a fixed set of edits, so that every build runs them under its
    // sanitizers.
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on every platform and a
    // failing run can be repeated.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int run = 0; run < 3000; ++run) {
        std::vector<uint8_t> input(1 + next() % 64);
        // The byte is taken from bits 16 to 23, because the low bits of such a generator repeat
        // after a short period: the lowest eight after at most 256 steps.
        for (uint8_t& b : input) b = static_cast<uint8_t>(next() >> 16);
        spotfuzz::FuzzOne(input.data(), input.size());
    }
}

// ---- the library path: LD_LIBRARY_PATH names the folder of a kln.dll

namespace {

// Sets the mode for one load only. The result is kept in a variable so that the mode can be
// removed before returning; otherwise it would leak into later tests of the same process.
int LoadWithMode(Job& job, const char* mode) {
    setenv("KLN_SPOT_MODE", mode, 1);
    const int r = job.h->ReadSpots(job.prn.get());
    unsetenv("KLN_SPOT_MODE");
    return r;
}

}  // namespace

TEST(SpotLibraryVariant, SecondCallFillsTheBuffersAndTheSpotDataTakesThem) {
    REQUIRE_LIBRARY("variant");
    struct Case {
        const char* mode;
        bool square;
    };
    // The odd modes must end in the same data as "ok": a surplus of separations (6 or 40) is
    // accepted and the first four are checked. Only "square" changes the expected heights.
    for (const Case& c : {Case{"ok", false}, Case{"negsizes", false}, Case{"count6", false},
                          Case{"count40", false}, Case{"square", true}}) {
        SCOPED_TRACE(c.mode);
        // No such file is written, so a result of 10 can only come from the library.
        Job job(8, 1, "unused.spt");
        ASSERT_EQ(LoadWithMode(job, c.mode), 10);
        const ScreeningState& state = ScreeningOf(*job.h);
        EXPECT_EQ(state.spotType, 10);
        for (int s = 0; s < 4; ++s) {
            const tsSpotGeometry& g = state.spotData->geometry[s];
            // Unequal width and height reveal a swap of the two. For s = 1 outside the square
            // mode, matrix 1 is 4 by 5 (20 bytes) and matrix 2 is 3 by 5 (15 bytes).
            const int h1 = c.square ? 3 + s : 4 + s, h2 = c.square ? 2 + s : 5;
            EXPECT_EQ(g.width1, 3 + s);
            EXPECT_EQ(g.height1, h1);
            EXPECT_EQ(g.width2, 2 + s);
            EXPECT_EQ(g.height2, h2);
            const std::vector<uint8_t>& m1 = state.spotData->matrix1[s];
            const std::vector<uint8_t>& m2 = state.spotData->matrix2[s];
            ASSERT_EQ(m1.size(), size_t((3 + s) * h1));
            ASSERT_EQ(m2.size(), size_t((2 + s) * h2));
            for (size_t i = 0; i < m1.size(); ++i) ASSERT_EQ(m1[i], uint8_t(s * 50 + i));
            // The cast matters, since the pattern wraps at 256: for s = 3 the first byte is 150 +
            // 128 = 278, stored as 22.
            for (size_t i = 0; i < m2.size(); ++i) ASSERT_EQ(m2[i], uint8_t(s * 50 + i + 128));
            EXPECT_EQ(state.spotData->inFirstMatrix[s], 1);
        }
        EXPECT_EQ(state.spotData->hasExtraTable, 0);
    }
}

// A library that is present but fails ends the load with an error; it does not hand over to the
// own reader. Too few separations or one bad size refuses the whole set, not just the separation
// concerned.
TEST(SpotLibraryVariant, FailuresOfAPresentLibraryFailTheLoadWithoutTheOwnReader) {
    REQUIRE_LIBRARY("variant");
    struct Case {
        const char* mode;
        int result;
        const char* message;  // "" none expected
    };
    const Case cases[] = {
        {"first_fail", -7, ""},
        {"second_fail", -4, ""},
        {"nulltable", -3, "ReadNewSPT: the linearization library has no screening entry"},
        {"nullentry", -3, "ReadNewSPT: the linearization library has no screening entry"},
        {"negcount", -4, "ReadNewSPT: the linearization library delivers -2 separations, 4 are needed"},
        {"count3", -4, "ReadNewSPT: the linearization library delivers 3 separations, 4 are needed"},
        {"zerosize", -4, "ReadNewSPT: separation 2 has sizes out of range (1 to 4096)"},
        {"hugesize", -4, "ReadNewSPT: separation 1 has sizes out of range (1 to 4096)"},
        {"minsize", -4, "ReadNewSPT: separation 3 has sizes out of range (1 to 4096)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        prntest::TempDir dir, cwd;
        // A good file for the own reader and a fallback: neither may be read.
        WriteSpot(cwd, "InkJet.spt", Type2Spec(3, 3));
        prntest::ScopedCwd in(cwd.path());
        Job job(8, 1, WriteSpot(dir, "job.spt", Type2Spec(4, 4)));
        EXPECT_EQ(LoadWithMode(job, c.mode), c.result);
        EXPECT_EQ(ScreeningOf(*job.h).spotType, -1);
        // An empty message means that the log is not checked, not that it must be empty.
        if (*c.message) {
            EXPECT_TRUE(job.log.Has(0, c.message));
        }
        // Both files on disk are type 2 and would fill this member, so empty vectors show that
        // neither was read.
        for (const auto& m : ScreeningOf(*job.h).spotData->matrix) EXPECT_TRUE(m.empty());
    }
}

TEST(SpotLibraryVariant, ScreeningReportsTheLibraryCode) {
    REQUIRE_LIBRARY("variant");
    // A missing file gives -2 with the own reader, so the -7 in the message shows the library's
    // code passed through unchanged.
    Job job(8, 1, "/screens/job.spt");
    // The mode is set by hand here because the load runs inside Open, not through LoadWithMode.
    setenv("KLN_SPOT_MODE", "first_fail", 1);
    EXPECT_EQ(job.Open(), -1);
    unsetenv("KLN_SPOT_MODE");
    EXPECT_TRUE(
        job.log.Has(0, "Screening: Can't open SPT file, ReadSpots returns -7 on file \"/screens/job.spt\""));
}

TEST(SpotLibraryStub, StandInReadsTheSameFilesAsTheOwnReader) {
    REQUIRE_LIBRARY("stub");
    prntest::TempDir dir;
    SpotSpec spotSpec = Type10Spec(6, 4);
    // The file does carry an extra table, so the 0 expected below shows that it was dropped, not
    // that it was absent.
    spotSpec.extra = true;
    Job job(8, 1, WriteSpot(dir, "job.spt", spotSpec));
    ASSERT_EQ(job.h->ReadSpots(job.prn.get()), 10);
    const tsSpotDataEx& spot = *ScreeningOf(*job.h).spotData;
    EXPECT_EQ(spot.hasExtraTable, 0);  // the library keeps no extra table
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(spot.geometry[s].width1, 6 + s);
        EXPECT_EQ(spot.geometry[s].height1, 6 + s);
        EXPECT_EQ(spot.geometry[s].width2, 4);
        EXPECT_EQ(spot.matrix1[s], spotSpec.sep[s].m1);
        EXPECT_EQ(spot.matrix2[s], spotSpec.sep[s].m2);
    }
}

TEST(SpotLibraryStub, StandInRefusesTypeTwoAndMalformedFilesAndNoFallbackFollows) {
    REQUIRE_LIBRARY("stub");
    prntest::TempDir dir, cwd;
    // A good fallback lies ready: if it were read, ReadSpots would return 2 instead of the codes
    // below.
    WriteSpot(cwd, "InkJet.spt", Type2Spec(3, 3));
    prntest::ScopedCwd in(cwd.path());
    SpotSpec cut = Type10Spec(4, 4);
    cut.truncateTo = 80;
    struct Case {
        std::string path;
        int result;
    };
    // The first two files are written while this list is built; the third is left out on purpose.
    // Each kind of failure keeps its own code.
    for (const Case& c : {Case{WriteSpot(dir, "t2.spt", Type2Spec(4, 4)), -6},
                          Case{WriteSpot(dir, "cut.spt", cut), -3}, Case{dir / "none.spt", -2}}) {
        SCOPED_TRACE(c.path);
        Job job(8, 1, c.path);
        EXPECT_EQ(job.h->ReadSpots(job.prn.get()), c.result);
        EXPECT_EQ(ScreeningOf(*job.h).spotType, -1);  // "InkJet.spt" was not read
    }
}
