// Halftoned-plane dumps whose headers claim more than their files hold: refused (or, with no
// lines, read as empty) from the header and the file's size, before anything is allocated; the
// command that compares them answers with a reason instead of running out of memory.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "prndecode/prndecode.h"
#include "support/test_dirs.h"

namespace {

struct Header {
    const char* name;
    int32_t width, lineBytes, lines, bits, planes;
    size_t dataBytes;  // bytes after the header
    bool accepted;
    const char* reason;  // part of the refusal
};

// Claims no file of a few bytes can hold, and products that wrap a 32-bit int.
const Header kHostile[] = {
    {"2^31 lines of one byte", 1, 1, INT32_MAX, 1, 1, 0, false, "ends before its last line"},
    {"one line of 2 GB", INT32_MAX, INT32_MAX, 1, 2, 1, 16, false, "ends before its last line"},
    {"lines of 1 GB, a few bytes there", 1 << 28, 1 << 30, 3, 2, 4, 64, false, "ends before its last line"},
    {"width x 4 planes wraps to 0", 1 << 30, 0, 5, 2, 4, 0, false, "does not describe halftoned planes"},
    {"width x 8 planes wraps to 0", 1 << 29, 0, 1, 1, 8, 8, false, "does not describe halftoned planes"},
    {"width x 3 planes wraps negative", 0x60000000, static_cast<int32_t>(0x20000000u), 1, 2, 3, 0, false,
     "does not describe halftoned planes"},
    {"no lines, 2 GB wide", INT32_MAX, INT32_MAX, 0, 2, 1, 0, true, ""},
};

std::string WriteHeader(const prntest::TempDir& dir, const Header& h) {
    const std::string path = dir / (std::string(h.name) + ".dbgraw");
    std::ofstream f(path, std::ios::binary);
    f.write("DBGRAW1\0", 8);
    for (int32_t v : {h.width, h.lineBytes, h.lines, h.bits, h.planes, 4, 1, 0}) {
        const uint32_t u = static_cast<uint32_t>(v);
        const char le[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                            static_cast<char>(u >> 24)};
        f.write(le, 4);
    }
    f << std::string(h.dataBytes, '\x55');
    return path;
}

TEST(HalftoneDumpReader, HeadersAreHeldToTheFile) {
    prntest::TempDir dir;
    for (const Header& h : kHostile) {
        prndecode::HalftoneDump dump;
        std::string error;
        const bool read = prndecode::ReadHalftoneDump(WriteHeader(dir, h), dump, &error);
        EXPECT_EQ(read, h.accepted) << h.name << ": " << error;
        if (h.accepted) {
            EXPECT_TRUE(dump.lines.empty()) << h.name;
        } else {
            EXPECT_NE(error.find(h.reason), std::string::npos) << h.name << ": " << error;
        }
    }
}

// The command under a memory limit far below what the headers claim: each dump gets its answer
// (2, a bad file; 1, nothing to compare with) and the command is never killed. A sanitizer's
// shadow memory does not fit under such a limit, so those builds run it without one.
TEST(HalftoneDumpReader, CompareAnswersUnderAMemoryLimit) {
    prntest::TempDir dir;
    const std::string stream = dir / "empty.prn", log = dir / "out.txt";
    std::ofstream(stream, std::ios::binary) << "\x1b@";
    const std::string tool = std::string(PRN_BINARY_DIR) + "/tools/prndecode/prndecode";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const std::string limit;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
    const std::string limit;
#else
    const std::string limit = "ulimit -v 400000; ";
#endif
#else
    const std::string limit = "ulimit -v 400000; ";
#endif
    for (const Header& h : kHostile) {
        const std::string dump = WriteHeader(dir, h);
        const int rc = std::system(
            (limit + tool + " --compare '" + dump + "' " + stream + " > " + log + " 2>&1").c_str());
        const std::string out = prntest::ReadFile(log);
        ASSERT_TRUE(WIFEXITED(rc)) << h.name << "\n" << out;
        EXPECT_EQ(WEXITSTATUS(rc), h.accepted ? 1 : 2) << h.name << "\n" << out;
        if (!h.accepted) {
            EXPECT_NE(out.find(h.reason), std::string::npos) << h.name << "\n" << out;
        }
    }
}

}  // namespace
