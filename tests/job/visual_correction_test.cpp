// The visual-correction reader on files a ticket may name: whatever the file, the reader ends
// promptly, holds no more than the format needs, and says why it refused.
#include "job/visual_correction.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/fifo_trap.h"
#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;
using prntest::TempDir;
using prntest::WriteFile;

// One block of 256 pairs whose values are value + j, after one pair of reals.
std::string Block(int value, const std::string& word = "CURVE") {
    std::string s = word + " 1 0.5 1.25";
    for (int j = 0; j < 256; ++j) s.append(" ").append(std::to_string(j)).append(" ").append(std::to_string(value + j));
    return s + " END\n";
}

std::string EightBlocks() {
    std::string s = "VCC\n";
    for (int b = 0; b < 8; ++b) s += Block(b);
    return s;
}

TEST(VisualCorrectionFile, ThingsThatAreNotRegularFilesAreRefusedWithoutBlocking) {
    TempDir dir;
    const std::string good = dir / "good.txt";
    WriteFile(good, EightBlocks());
    fs::create_directory(dir / "folder");
    prntest::FifoTrap fifo(dir / "fifo");
    ASSERT_TRUE(fifo.made());
    for (const std::string& path : {fifo.path(), dir / "folder", std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        CReadVCC vcc;
        ASSERT_EQ(vcc.Read(good), 1);
        int result = -1;
        EXPECT_FALSE(fifo.Holds([&] { result = vcc.Read(path); }));
        EXPECT_EQ(result, 0);
        EXPECT_EQ(vcc.ErrorText(), "visual-correction file is not a regular file");
        // As for a file that does not open, the earlier tables stay.
        EXPECT_EQ(vcc.bRead, 1);
    }
}

TEST(VisualCorrectionFile, SizesBeyondTheFormatAreRefused) {
    TempDir dir;
    const std::string longToken(257, '7');
    struct Case {
        const char* name;
        std::string content;
        off_t sparseSize;  // > 0: a file of this size without data
        int result;
        std::string error;
    };
    const Case cases[] = {
        {"sparse gigabyte", "", off_t(1) << 30, 0, "visual-correction file is larger than 16 MiB"},
        {"just over the limit", std::string((16u << 20) + 1, ' '), 0, 0,
         "visual-correction file is larger than 16 MiB"},
        {"a token too long", "VCC\nCURVE 1 0.5 " + longToken + "\n", 0, 0, "a token longer than 256 bytes"},
        {"a first token too long", longToken + "\n" + Block(0), 0, 0, "a token longer than 256 bytes"},
        // The longest token taken.
        {"a word of 256 bytes", "VCC\n" + Block(0, std::string(256, 'W')), 0, 1, ""},
        // Nothing after the eighth block is read, however it looks.
        {"text after the tables", EightBlocks() + longToken + "\n" + std::string(1000, '\0'), 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "v.txt";
        WriteFile(path, c.content);
        if (c.sparseSize > 0) {
            ASSERT_EQ(::truncate(path.c_str(), c.sparseSize), 0);
        }
        CReadVCC vcc;
        EXPECT_EQ(vcc.Read(path), c.result);
        EXPECT_EQ(vcc.ErrorText(), c.error);
        if (c.result == 1) {
            ASSERT_NE(vcc.GetLUT(2), nullptr);
            EXPECT_EQ(vcc.GetLUT(2)[255], 255);
        }
    }
}

}  // namespace
