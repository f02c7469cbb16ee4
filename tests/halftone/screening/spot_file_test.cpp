// The spot-file reader: well-formed files of both types, and every malformed file it must refuse
// with a clear message instead of reading past the file or allocating what the header asks.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "spot_fixture.h"
#include "support/fifo_trap.h"

using namespace spottest;

namespace {

// Returns what the reader returns: the type, 10 or 2, for an accepted file and a negative code for
// a refused one.
int Read(const SpotSpec& spotSpec, SpotFileImage& image, std::string& message) {
    prntest::TempDir dir;
    return ReadSpotFile(WriteSpot(dir, "f.spt", spotSpec).c_str(), image, message);
}

}  // namespace

TEST(SpotFile, TwoSquareFileWithoutExtraTableAtOffset92) {
    SpotSpec spotSpec = Type10Spec(5, 3);
    // The order becomes 0, 3, 2, 1, so separation 3 starts at 92 + 25 + 9 + 1 = 127 and separation
    // 1 comes last, at 260. A reader that walked the file instead of following the offsets would
    // mix them up.
    spotSpec.order[1] = 3, spotSpec.order[3] = 1;  // matrices out of separation order
    SpotFileImage image;
    std::string message;
    ASSERT_EQ(Read(spotSpec, image, message), 10) << message;
    EXPECT_FALSE(image.hasExtraTable);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(image.separation[s].sizeA, 5 + s);
        EXPECT_EQ(image.separation[s].sizeB, 3);
        EXPECT_EQ(image.separation[s].matrix1, spotSpec.sep[s].m1);
        EXPECT_EQ(image.separation[s].matrix2, spotSpec.sep[s].m2);
    }
}

TEST(SpotFile, ExtraTableWhenTheFirstMatrixLiesPast92AndJunkBetweenIsSkipped) {
    SpotSpec spotSpec = Type10Spec(4, 2);
    spotSpec.extra = true;
    // The first matrix offset is then 1153, and its being past 92 is what tells the reader that a
    // table follows the header.
    spotSpec.gap = 37;  // matrices at 1116 + 37 and on, junk between them
    SpotFileImage image;
    std::string message;
    ASSERT_EQ(Read(spotSpec, image, message), 10) << message;
    ASSERT_TRUE(image.hasExtraTable);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(image.extraTable[i], uint8_t(i * 7 + 1));
    for (int s = 0; s < 4; ++s) EXPECT_EQ(image.separation[s].matrix1, spotSpec.sep[s].m1);
}

TEST(SpotFile, AnyMagicButSPT2IsTypeTwoAndReservedWordsAndFifthRecordDoNothing) {
    for (const char* magic : {"SPT0", "spt2", "SPT3", "\0\0\0\0"}) {
        SCOPED_TRACE(magic);
        SpotSpec spotSpec = Type2Spec(6, 4);
        // The explicit length keeps the four zero bytes; built from the pointer alone, the last
        // magic would be an empty string.
        spotSpec.magic = std::string(magic, 4);
        spotSpec.reserved[0] = -1, spotSpec.reserved[1] = INT_MAX;
        // As offset and sizes in one of the first four records these values would be refused, so
        // any use of the fifth would turn the 2 into an error.
        spotSpec.record4[0] = -5, spotSpec.record4[1] = INT_MAX, spotSpec.record4[2] = -1;
        SpotFileImage image;
        std::string message;
        ASSERT_EQ(Read(spotSpec, image, message), 2) << message;
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(image.separation[s].matrix1, spotSpec.sep[s].m1);
            EXPECT_TRUE(image.separation[s].matrix2.empty());
        }
    }
}

TEST(SpotFile, MalformedFilesAreRefusedWithTheirCodeAndMessage) {
    struct Case {
        const char* what;
        std::function<void(SpotSpec&)> damage;
        int code;
        const char* message;
    };
    // The undamaged file has 306 bytes. Separation s takes (5 + s) x (5 + s) + 9 bytes and one of
    // junk, so the four start at 92, 127, 173 and 232. Changing a or b alters only the header,
    // since the matrix bytes are already made. A cut at 92 + 25 + 9 + 1 + 10 = 137 leaves
    // separation 1 with 10 of its 45 bytes.
    const Case cases[] = {
        {"empty file", [](SpotSpec& s) { s.truncateTo = 0; }, -3, "Invalid spot file header"},
        {"header of 91 bytes", [](SpotSpec& s) { s.truncateTo = 91; }, -3, "Invalid spot file header"},
        {"magic only", [](SpotSpec& s) { s.truncateTo = 4; }, -3, "Invalid spot file header"},
        {"extra table cut short",
         [](SpotSpec& s) {
             s.extra = true;
             s.truncateTo = 600;
         },
         -3, "Invalid spot file header: the 1024-byte table after it is cut short"},
        {"junk taken for a table that is not all there", [](SpotSpec& s) { s.gap = 100; }, -3,
         "Invalid spot file header: the 1024-byte table after it is cut short"},
        {"matrix cut short", [](SpotSpec& s) { s.truncateTo = 92 + 25 + 9 + 1 + 10; }, -5,
         "separation 1 needs"},
        {"last byte missing",
         [](SpotSpec& s) {
             s.order[3] = 3;
             // The length is measured while truncateTo is still unset: 306 - 2 = 304, which leaves
             // separation 3, starting at 232, with 72 of its 73 bytes.
             s.truncateTo = SpotBytes(s).size() - 2;  // drops the final junk byte and one matrix byte
         },
         -5, "separation 3 needs"},
        {"width zero", [](SpotSpec& s) { s.sep[2].a = 0; }, -5, "separation 2 has sizes 0 x 3"},
        {"height zero", [](SpotSpec& s) { s.sep[0].b = 0; }, -5, "separation 0 has sizes 5 x 0"},
        {"negative width", [](SpotSpec& s) { s.sep[1].a = -6; }, -5, "separation 1 has sizes -6 x 3"},
        {"most negative size", [](SpotSpec& s) { s.sep[3].b = INT_MIN; }, -5, "separation 3 has sizes"},
        {"huge width", [](SpotSpec& s) { s.sep[0].a = INT_MAX; }, -5, "(1 to 4096 allowed)"},
        {"side just above the bound", [](SpotSpec& s) { s.sep[0].a = 4097; }, -5, "(1 to 4096 allowed)"},
        {"offset past the end", [](SpotSpec& s) { s.sep[1].offset = 1 << 30; }, -5, "separation 1 needs"},
        {"negative offset", [](SpotSpec& s) { s.sep[2].offset = -100; }, -5, "separation 2 needs"},
        {"most negative offset", [](SpotSpec& s) { s.sep[2].offset = INT_MIN; }, -5, "separation 2 needs"},
        {"offset inside the file, matrix running past it", [](SpotSpec&) {}, -5, "separation 3 needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpotSpec spotSpec = Type10Spec(5, 3);
        if (std::string(c.what) == "offset inside the file, matrix running past it") {
            // Point at the last 10 bytes of the file, too few for 64 + 9.
            spotSpec.sep[3].offset = static_cast<int32_t>(SpotBytes(spotSpec).size() - 10);
        } else {
            c.damage(spotSpec);
        }
        SpotFileImage image;
        std::string message;
        EXPECT_EQ(Read(spotSpec, image, message), c.code);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // A refusal leaves no matrix behind, not even from separations before the bad one: when
        // separation 3 is cut short, 0 to 2 are whole in the file but must not come back.
        for (const SpotSeparation& sep : image.separation)
            EXPECT_TRUE(sep.matrix1.empty() && sep.matrix2.empty());
    }
}

TEST(SpotFile, TypeTwoSizesAreCheckedAsWidthTimesHeight) {
    // 4096 x 4096 would be 16 MiB: refused because the file does not hold it, before any allocation.
    SpotSpec spotSpec = Type2Spec(3, 2);
    // Both sides are at the largest allowed value, so the size check passes and the byte count
    // decides. Squares as in type 10 would ask for 2 x 16777216 = 33554432 bytes, so the number in
    // the message shows which rule was used.
    spotSpec.sep[0].a = 4096, spotSpec.sep[0].b = 4096;
    SpotFileImage image;
    std::string message;
    EXPECT_EQ(Read(spotSpec, image, message), -5);
    EXPECT_NE(message.find("needs 16777216 bytes"), std::string::npos) << message;
}

TEST(SpotFile, MissingPathAndMissingFileAndFolder) {
    SpotFileImage image;
    std::string message;
    EXPECT_EQ(ReadSpotFile(nullptr, image, message), -1);
    EXPECT_EQ(message, "Invalid pointer to spot file path");
    prntest::TempDir dir;
    EXPECT_EQ(ReadSpotFile((dir / "none.spt").c_str(), image, message), -2);
    EXPECT_EQ(message, "Can't open spot file (" + (dir / "none.spt") + ")");
    // A folder or a FIFO in place of the file does not open: the job must not wait on a FIFO.
    prntest::FifoTrap fifo(dir / "fifo.spt");
    // Without the FIFO the second path would be just another missing file.
    ASSERT_TRUE(fifo.made());
    for (const std::string& path : {dir.path(), fifo.path()}) {
        SCOPED_TRACE(path);
        int result = 0;
        // Opening a FIFO for reading normally blocks until someone opens it for writing, so the
        // call runs inside Holds. If the call set nothing, result would still be 0 and the check
        // for -2 would fail.
        EXPECT_FALSE(fifo.Holds([&] { result = ReadSpotFile(path.c_str(), image, message); }));
        EXPECT_EQ(result, -2);
        EXPECT_EQ(message, "Can't open spot file (" + path + "): it is not a regular file");
    }
}

TEST(SpotFile, HeaderIsReadFieldByFieldLittleEndian) {
    SpotSpec spotSpec = Type2Spec(3, 2);
    // Four different bytes, stored as 04 03 02 01, so a wrong byte order changes the value.
    spotSpec.reserved[0] = 0x01020304;
    spotSpec.record4[3] = -2;
    const std::vector<uint8_t> bytes = SpotBytes(spotSpec);
    // fmemopen takes a non-const pointer, but mode rb only reads. The stream works on the vector's
    // own memory, so bytes must outlive f.
    FILE* f = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    ASSERT_NE(f, nullptr);
    tsSpotFileHeader header{};
    EXPECT_EQ(read_spotheader(&header, f), 0);
    EXPECT_EQ(header.reserved[0], 0x01020304);
    EXPECT_EQ(header.record[0].offset, 92);
    EXPECT_EQ(header.record[1].sizeA, 4);
    EXPECT_EQ(header.record[1].sizeB, 3);
    // The fifth record starts at 12 + 4 x 16 = 76, so this field is bytes 88 to 91, the end of the
    // header.
    EXPECT_EQ(header.record[4].reserved, -2);
    // The first call used 92 of the 164 bytes; the 72 left are too few for a second header.
    EXPECT_EQ(read_spotheader(&header, f), -1);  // the rest of the file is no header
    EXPECT_EQ(read_spotheader(nullptr, f), -1);
    EXPECT_EQ(read_spotheader(&header, nullptr), -1);
    std::fclose(f);
}

TEST(SpotFile, EveryFailureClosesTheFile) {
    auto openFiles = [] {
        int n = 0;
        // The iterator's own descriptor is counted too, but in both counts alike, so they can
        // still be compared.
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
        return n;
    };
    prntest::TempDir dir;
    SpotSpec cut = Type10Spec(5, 3), negative = Type10Spec(5, 3), header = Type2Spec(2, 2);
    // The three files fail at different stages: this one inside the first matrix, with 28 of its
    // 34 bytes, the next on a size, the last within the header.
    cut.truncateTo = 120;
    negative.sep[1].a = -1;
    header.truncateTo = 40;
    const std::string paths[] = {WriteSpot(dir, "cut.spt", cut), WriteSpot(dir, "negative.spt", negative),
                                 WriteSpot(dir, "header.spt", header)};
    const int before = openFiles();
    // Each file fails 50 times, so a leak on just one of the three paths would raise the count by
    // 50.
    for (int i = 0; i < 50; ++i)
        for (const std::string& p : paths) {
            SpotFileImage image;
            std::string message;
            ASSERT_LT(ReadSpotFile(p.c_str(), image, message), 0);
        }
    EXPECT_EQ(openFiles(), before);
}
