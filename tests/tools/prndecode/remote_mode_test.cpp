// The remote-mode checker against streams written by hand from the printers' command forms: a
// clean job, then one fault per case, each of which must be found.
#include "prndecode/remote_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "test_bytes.h"

namespace {

using prndecode::Block;
using testbytes::Bytes;

// Builds the 0x11 run that opens the job header and the cancel block. Its length, 16384, is
// written out again in the byte offsets of the fault cases and in ChartJob(), which skips the run,
// so a change here must be made there too.
std::vector<uint8_t> Run11() {
    return std::vector<uint8_t>(16384, 0x11);
}

// The offsets in FindsEveryFault are counted from this layout: the 16384-byte run, 27 bytes of
// packet exit, 4 bytes for two ESC @ and 13 to enter remote mode. JS therefore starts at 16384 +
// 44, JU 9 bytes later and MI another 8 bytes on. Inserting or removing a byte before MI moves
// those cases onto other fields.
std::vector<uint8_t> Header() {
    std::vector<uint8_t> h = Run11();
    testbytes::Append(
        h, Bytes("00 00 00 1B 01 '@EJL 1284.4' 0A '@EJL     ' 0A 1B 40 1B 40"
                 "1B 28 52 08 00 00 'REMOTE1'"
                 "'JS' 05 00 00 00 00 'a' 00 'JU' 04 00 00 00 00 'u' 'MI' 04 00 00 01 0C 63"
                 "'SN' 03 00 00 08 00 'DR' 04 00 00 01 78 00 'DR' 04 00 00 40 00 00"
                 "'HD' 0C 00 00 02 'OSX 10.4  ' 'JH' 26 00 00 00 00 00 00 00"
                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                 "00 00 00 00 'EX' 07 00 00 00 00 00 2E 01 01 1B 00 00 00"
                 "1B 28 47 01 00 01 1B 28 55 05 00 04 04 04 40 0B 1B 55 01 1B 28 4B 02 00 00 02"
                 "1B 28 44 04 00 40 0B 04 04"));
    return h;
}

// After the run come 58 bytes: reset, remote mode with AC, a form feed, then remote mode again
// with IR, JE and LD. That makes 16384 + 58 = 16442 bytes, the block size that CleanJob asserts.
std::vector<uint8_t> Cancel() {
    std::vector<uint8_t> c = Run11();
    testbytes::Append(
        c, Bytes("1B 40 1B 28 52 08 00 00 'REMOTE1' 'AC' 02 00 00 41 1B 00 00 00 0C"
                 "1B 28 52 08 00 00 'REMOTE1' 'IR' 02 00 00 02 'JE' 01 00 00 'LD' 00 00 1B 00 00 00"));
    return c;
}

// Tests address these blocks by index: 0 header, 1 cancel, 2 page link, 3 page start, 4 to 6 the
// three plane lines, 7 page end, 8 close-job, 9 end of file. They also patch bytes inside them,
// such as the distance at byte 5 of blocks 4 and 6 and the colour at byte 11 of block 5, so keep
// both the order and the layout.
std::vector<Block> CleanJob() {
    return {
        {prndecode::kTagOpenJob, Header()},
        {prndecode::kTagCancel, Cancel()},
        {prndecode::kTagPageLink, {}},
        {prndecode::kTagOpenPage, {}},
        // First line: down 5, at dot 8, four zero bytes packed to two.
        {prndecode::kTagData,
         Bytes("1B 28 76 04 00 05 00 00 00 1B 28 24 04 00 08 00 00 00 1B 69 02 01 02 04 00 01 00"
               "FD 00 0D")},
        {prndecode::kTagData, Bytes("1B 28 24 04 00 08 00 00 00 1B 69 01 00 02 02 00 01 00 12 34 0D")},
        {prndecode::kTagData,
         Bytes("1B 28 76 04 00 01 00 00 00 1B 28 24 04 00 08 00 00 00 1B 69 00 00 01 01 00 01 00"
               "80 0D")},
        {prndecode::kTagClosePage, Bytes("0C")},
        {prndecode::kTagCloseJob,
         Bytes("1B 40 1B 28 52 08 00 00 'REMOTE1' 'IR' 02 00 00 02 'LD' 00 00 'JE' 01 00 00"
               "1B 00 00 00")},
        {prndecode::kTagEof, {}},
    };
}

// The 5 must equal the distance in the first ESC ( v of CleanJob(). The other fields keep their
// defaults, which have to accept the clean job's block order and sizes.
prndecode::RemoteExpect Expect() {
    prndecode::RemoteExpect e;
    e.firstMove = 5;
    return e;
}

// The baseline for the fault tests: they prove something only if the unchanged job passes.
TEST(RemoteModeChecker, CleanJob) {
    const std::vector<Block> job = CleanJob();
    // The hand-written blocks are measured first, so a slip in their bytes shows up here as a size
    // and not later as a checker error. The close-job block is 2 + 13 + 6 + 4 + 5 + 4 = 34 bytes.
    ASSERT_EQ(job[1].bytes.size(), 16442u);
    ASSERT_EQ(job[8].bytes.size(), 34u);
    const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, Expect());
    // The message is evaluated only when the assertion fails, so errors[0] is not touched on an
    // empty list.
    ASSERT_TRUE(r.ok) << r.errors[0];
    EXPECT_EQ(r.planeLines, 3u);
    // Block 4 is the compressed line: FD 00 repeats one zero byte 257 - 253 = 4 times, so two
    // bytes stand for four.
    EXPECT_EQ(r.compressedLines, 1u);
    // Three lines give two moves because the second has no ESC ( v: it prints another colour at
    // the height of the first.
    EXPECT_EQ(r.verticalMoves, (std::vector<long long>{5, 1}));
    EXPECT_EQ(r.jobNames, std::vector<std::string>{"a"});
    EXPECT_EQ(r.userNames, std::vector<std::string>{"u"});
    EXPECT_EQ(r.Count("MI", Bytes("00 01 0C 63")), 1u);
    // Counting the 0x11 run as one entry, the cancel block holds eleven: the run, then ten more
    // from the ESC @ to the last ESC 00 00 00.
    EXPECT_EQ(r.cancel.size(), 11u);
}

// Each case damages one block of a fresh clean job and names the text the checker must report.
// Matching the text matters: a job that fails for some other reason would not show that the
// intended fault was found.
TEST(RemoteModeChecker, FindsEveryFault) {
    struct Case {
        const char* name;
        // Index into CleanJob().
        size_t block;
        // Edits the block's bytes in place. The generic lambdas below fit because the signature
        // fixes their argument type.
        std::function<void(std::vector<uint8_t>&)> change;
        const char* error;  // part of the first error
    } cases[] = {
        {"JS count one short", 0, [](auto& b) { b[16384 + 27 + 4 + 13 + 2] = 0x04; },
         "name has no closing 00"},
        {"JU count one long", 0, [](auto& b) { b[16384 + 27 + 4 + 13 + 9 + 2] = 0x05; }, "no command"},
        {"MI count 3", 0, [](auto& b) { b[16384 + 27 + 4 + 13 + 9 + 8 + 2] = 0x03; }, "MI count 3"},
        {"exit run one short", 0, [](auto& b) { b.erase(b.begin()); }, "a run of 16383 bytes 0x11"},
        {"packet exit with four blanks", 0, [](auto& b) { b.erase(b.begin() + 16384 + 20); },
         "does not start the 1284.4 packet exit"},
        {"ESC ( U with 4 parameters", 0,
         [](auto& b) {
             const auto at = std::search(b.begin(), b.end(), std::begin("\x1B(U"), std::end("\x1B(U") - 1);
             // The count follows the three bytes of ESC ( U, low byte first, so offset 3 turns 05
             // 00 into 04 00 and leaves the five parameters as they are.
             at[3] = 0x04;
         },
         "ESC ( U with a count of 4 instead of 5"},
        {"left remote mode never", 0, [](auto& b) { b.erase(b.begin() + 16384 + 27 + 4 + 13, b.end()); },
         "remote mode: ESC other than ESC 00 00 00"},
        {"ESC ( $ off the 8-dot grid", 4, [](auto& b) { b[14] = 0x09; }, "not a multiple of 8"},
        {"first move not the top offset", 4, [](auto& b) { b[5] = 0x06; }, "not the top offset 5"},
        {"later move of 2", 6, [](auto& b) { b[5] = 0x02; }, "after the page's first line (not 1)"},
        {"compressed no shorter than raw", 5,
         [](auto& b) { b = Bytes("1B 28 24 04 00 08 00 00 00 1B 69 01 01 02 02 00 01 00 FF 12 0D"); },
         "2 compressed bytes for a line of 2"},
        {"run past the line", 4, [](auto& b) { b[27] = 0xFC; }, "ESC i:"},
        {"colour outside the set", 5, [](auto& b) { b[11] = 0x05; }, "ESC i colour 0x05"},
        {"three bits per dot", 5, [](auto& b) { b[13] = 0x03; }, "3 bits per dot"},
        {"two rows", 5, [](auto& b) { b[16] = 0x02; }, "2 rows"},
        {"no carriage return", 5, [](auto& b) { b.back() = 0x0A; }, "not followed by a carriage return"},
        {"two plane lines in one write", 5,
         [](auto& b) {
             // Starts at byte 9, behind the ESC ( $ command, so the repeated part is a whole ESC i
             // line with its carriage return. It is copied first because a vector must not be
             // given a range of itself to insert.
             const std::vector<uint8_t> again(b.begin() + 9, b.end());
             b.insert(b.end(), again.begin(), again.end());
         },
         "SPLTAG_DATA with 2 plane lines"},
        {"page end of two bytes", 7, [](auto& b) { b.push_back(0x0C); },
         "page end other than the single byte 0C"},
        {"close-job block one byte long", 8, [](auto& b) { b.insert(b.begin(), 0x0C); },
         "close-job block of 35"},
        {"cancel block short", 1, [](auto& b) { b.erase(b.end() - 4, b.end()); },
         "cancel block of 16438 bytes"},
        {"ESC 00 00 00 outside remote mode", 8,
         [](auto& b) {
             // The block has already left remote mode with its own last four bytes, so this second
             // ESC 00 00 00 arrives in normal mode.
             b.insert(b.end(), {0x1B, 0, 0, 0});
         },
         "outside remote mode"},
    };
    for (const Case& c : cases) {
        std::vector<Block> job = CleanJob();
        c.change(job[c.block].bytes);
        const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, Expect());
        EXPECT_FALSE(r.ok) << c.name;
        // An accepted job has no error text to search; the failure is already recorded and the
        // remaining cases still run.
        if (r.ok) continue;
        // One wrong byte can upset the reading of what follows, so the expected text may stand in
        // any of the reported errors.
        std::string all;
        for (const std::string& e : r.errors) all += e + "\n";
        EXPECT_NE(all.find(c.error), std::string::npos) << c.name << ":\n" << all;
    }
}

// Tries single remote commands, right and wrong. The two bytes after the name are the parameter
// count: for HD, 2A 00 is 42, two leading bytes and 40 characters. With second parameter 01 a
// 10-character text is refused, while with 04 it is accepted.
TEST(RemoteModeChecker, RemoteCommandForms) {
    struct Case {
        const char* command;
        bool ok;
    } cases[] = {
        {"'JS' 04 00 00 00 00 00", true},
        {"'JS' 04 00 00 00 01 00", false},
        {"'JU' 03 00 00 00 00", true},
        {"'HD' 2A 00 00 01 '0123456789012345678901234567890123456789'", true},
        {"'HD' 0C 00 00 01 '0123456789'", false},
        {"'HD' 0C 00 00 04 '0123456789'", true},
        {"'US' 03 00 00 01 02", false},
        {"'EX' 06 00 00 00 00 00 14 01", true},
        {"'EX' 06 00 00 00 00 00 15 01", false},
        {"'DR' 04 00 00 40 00 01", false},
        {"'LD' 01 00 00", false},
        {"'JE' 01 00 00", true},
        {"'IK' 02 00 01 31", false},
        {"'ZZ' 00 00", false},
    };
    for (const Case& c : cases) {
        // The command gets a remote-mode section of its own, entered and left again. It can then
        // be added behind the finished header, where normal mode is in force, without moving any
        // earlier byte.
        std::vector<uint8_t> bytes = Bytes("1B 28 52 08 00 00 'REMOTE1'");
        testbytes::Append(bytes, Bytes(c.command));
        testbytes::Append(bytes, Bytes("1B 00 00 00"));
        std::vector<Block> job = CleanJob();
        job[0].bytes.insert(job[0].bytes.end(), bytes.begin(), bytes.end());
        const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, Expect());
        // When a command that should fail is accepted, the error list is empty, so the message
        // must check before it reads errors[0].
        EXPECT_EQ(r.ok, c.ok) << c.command << (r.errors.empty() ? "" : ": " + r.errors[0]);
    }
    // A 127-byte job name is one too long, a 63-byte user name too.
    for (const auto& [code, prefix, n] : {std::tuple{"JS", 4, 127}, std::tuple{"JU", 3, 63}}) {
        std::vector<uint8_t> bytes = Bytes("1B 28 52 08 00 00 'REMOTE1'");
        // Writes the name, the count and three zero parameters. The count covers those three plus
        // the text, and for JS one closing 00 as well: 127 + 4 = 131 and 63 + 3 = 66, both within
        // the low byte.
        bytes.insert(bytes.end(), {static_cast<uint8_t>(code[0]), static_cast<uint8_t>(code[1]),
                                   static_cast<uint8_t>(n + prefix), 0, 0, 0, 0});
        const std::string name(static_cast<size_t>(n), 'x');
        bytes.insert(bytes.end(), name.begin(), name.end());
        // A prefix of 4 marks JS, whose name needs a closing 00. Without it the job would fail for
        // the missing terminator and the length limit would go untested.
        if (prefix == 4) bytes.push_back(0);
        testbytes::Append(bytes, Bytes("1B 00 00 00"));
        std::vector<Block> job = CleanJob();
        job[0].bytes.insert(job[0].bytes.end(), bytes.begin(), bytes.end());
        const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, Expect());
        // Stops the test when the name is accepted, since the next line reads errors[0].
        ASSERT_FALSE(r.ok) << code;
        EXPECT_NE(r.errors[0].find("a name of"), std::string::npos) << r.errors[0];
    }
}

// Checks three block orders against their own rule and then against another one. The blocks are
// moved, not edited, so their sizes still fit and the order alone decides the result.
TEST(RemoteModeChecker, TagOrderPerClass) {
    using prndecode::RemoteTagOrder;
    const std::vector<Block> root = CleanJob();
    // The family classes hand over their close-job block at job open.
    std::vector<Block> family = root;
    // Brings block 8 to index 2 and shifts blocks 2 to 7 up by one, so the page's blocks keep
    // their own sequence.
    std::rotate(family.begin() + 2, family.begin() + 8, family.begin() + 9);  // CLOSE_JOB after CANCEL
    std::vector<Block> gs6000 = family;
    std::swap(gs6000[1], gs6000[2]);  // CLOSE_JOB before CANCEL
    struct Case {
        const char* name;
        // Points at one of the three local jobs above, which outlive the table.
        const std::vector<Block>* job;
        RemoteTagOrder order;
        bool ok;
    } cases[] = {
        {"root as root", &root, RemoteTagOrder::kRoot, true},
        {"family as family", &family, RemoteTagOrder::kCancelThenCloseJob, true},
        {"GS6000 as GS6000", &gs6000, RemoteTagOrder::kCloseJobThenCancel, true},
        {"family as root", &family, RemoteTagOrder::kRoot, false},
        {"root as family", &root, RemoteTagOrder::kCancelThenCloseJob, false},
        {"family as GS6000", &family, RemoteTagOrder::kCloseJobThenCancel, false},
    };
    for (const Case& c : cases) {
        prndecode::RemoteExpect e = Expect();
        e.order = c.order;
        const prndecode::RemoteReport r = prndecode::CheckRemoteMode(*c.job, e);
        EXPECT_EQ(r.ok, c.ok) << c.name << (r.errors.empty() ? "" : ": " + r.errors[0]);
    }
}

// ---- chart jobs: the job record first in the header, "OPENPAGE" 00 page starts ----

std::vector<uint8_t> Record() {
    // The first four bytes are the record's size, low byte first: 90 22 00 00 is 0x2290 = 8848,
    // the length that the resize below fills up with zeros. The two must agree.
    std::vector<uint8_t> r = Bytes("90 22 00 00 'Epson_OpenJob' 00 00 00 04 03 02 01");
    r.resize(8848, 0);
    return r;
}

// The clean job as a chart job of the later classes: record, no exit run, the close-job block
// (with its reset) handed over after the cancel block.
std::vector<Block> ChartJob() {
    std::vector<Block> job = CleanJob();
    std::vector<uint8_t> header = Record();
    // Copies from behind the 0x11 run, so the packet exit follows the record directly.
    header.insert(header.end(), job[0].bytes.begin() + 16384, job[0].bytes.end());
    // The vertical-line form of EX (the stream decoder reads that one only).
    const std::vector<uint8_t> ex7 = Bytes("'EX' 07 00 00 00 00 00 2E 01 01");
    // The whole command is exchanged, not a byte of it, because the count and the length differ:
    // 11 bytes go out and 10 come in. The erase makes this iterator invalid, so the insert uses
    // the one that erase returns.
    const auto at = std::search(header.begin(), header.end(), ex7.begin(), ex7.end());
    const std::vector<uint8_t> ex6 = Bytes("'EX' 06 00 00 00 00 00 14 00");
    const auto pos = header.erase(at, at + static_cast<std::ptrdiff_t>(ex7.size()));
    header.insert(pos, ex6.begin(), ex6.end());
    job[0].bytes = header;
    job[3].bytes = Bytes("'OPENPAGE' 00");
    Block closeJob = job[8];
    // Without IR and JE the block is 2 + 13 + 4 + 4 = 23 bytes, the size that ChartExpect() asks
    // for.
    closeJob.bytes = Bytes("1B 40 1B 28 52 08 00 00 'REMOTE1' 'LD' 00 00 1B 00 00 00");
    // Erasing comes before inserting: an insert at 2 would first move the old close-job block to
    // index 9, and index 8 would then be the page end.
    job.erase(job.begin() + 8);
    job.insert(job.begin() + 2, closeJob);
    return job;
}

// The cancel size stays at its default, since ChartJob() takes over the cancel block unchanged.
prndecode::RemoteExpect ChartExpect() {
    prndecode::RemoteExpect e = Expect();
    e.order = prndecode::RemoteTagOrder::kCancelThenCloseJob;
    e.closeJobBytes = 23;
    e.chartPages = true;
    return e;
}

// Runs the same job through both readers: the checker must accept its form, and the stream decoder
// must turn it into one page.
TEST(RemoteModeChecker, ChartJob) {
    const std::vector<Block> job = ChartJob();
    const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, ChartExpect());
    ASSERT_TRUE(r.ok) << r.errors[0];
    ASSERT_EQ(r.jobRecords.size(), 1u);
    EXPECT_EQ(r.jobRecords[0], Record());
    EXPECT_EQ(r.pageStarts, 1u);
    EXPECT_EQ(r.planeLines, 3u);

    // The stream decoder reads the record, the chart page start and the early close-job block,
    // whose reset the printer receives only at the job's end.
    const prndecode::Result d = prndecode::DecodeBlocks(job);
    ASSERT_TRUE(d.ok) << d.errors[0];
    ASSERT_FALSE(d.commands.empty());
    EXPECT_EQ(d.commands[0].name, "job record");
    EXPECT_EQ(d.commands[0].params.size(), 8848u);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_EQ(d.pages[0].rasters.size(), 3u);
    // In block order the job ends with the page's form feed. A last command that leaves remote
    // mode shows that the close-job block, although handed over third, is read after the page.
    EXPECT_EQ(d.commands.back().name, "leave remote");
}

TEST(RemoteModeChecker, ChartJobFaults) {
    struct Case {
        const char* name;
        // Takes the whole job rather than one block; the indexes below are those of ChartJob().
        std::function<void(std::vector<Block>&)> change;
        const char* error;
    } cases[] = {
        {"record one byte short", [](auto& j) { j[0].bytes[0] = 0x8F; }, "unexpected byte 0x8F"},
        {"record size field", [](auto& j) { j[0].bytes[1] = 0x23; },
         "does not start the 8848-byte job record"},
        {"record in a page", [](auto& j) { j[5].bytes.insert(j[5].bytes.begin(), 0x90); },
         "other than at the start of the job header"},
        {"empty page start", [](auto& j) { j[4].bytes.clear(); }, "an empty page start in a chart job"},
        {"other page start", [](auto& j) { j[4].bytes = Bytes("'OPENPAGE' 01"); }, "neither empty nor"},
    };
    // The first two cases differ in how far the record is recognised. With 0x8F in front it is not
    // taken for a record at all, so the byte itself is reported; with 0x90 kept and the second
    // byte changed, the record's start is reported as wrong.
    for (const Case& c : cases) {
        std::vector<Block> job = ChartJob();
        c.change(job);
        const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, ChartExpect());
        EXPECT_FALSE(r.ok) << c.name;
        std::string all;
        for (const std::string& e : r.errors) all += e + "\n";
        EXPECT_NE(all.find(c.error), std::string::npos) << c.name << ":\n" << all;
    }
    // A chart page start where a normal job is expected.
    const prndecode::RemoteReport r = prndecode::CheckRemoteMode(ChartJob(), [] {
        prndecode::RemoteExpect e = ChartExpect();
        // Order and close-job size still match the job, so the page start is the first thing to be
        // reported.
        e.chartPages = false;
        return e;
    }());
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.errors[0].find("a chart page start in a normal job"), std::string::npos) << r.errors[0];
    // The stream decoder takes a record only as the job's first bytes.
    std::vector<Block> late = ChartJob();
    const std::vector<uint8_t> record = Record();
    // The header keeps its valid record, and this second one sits in front of the first plane
    // line. The error therefore concerns the position of a record, not its contents.
    late[5].bytes.insert(late[5].bytes.begin(), record.begin(), record.end());
    const prndecode::Result d = prndecode::DecodeBlocks(late);
    ASSERT_FALSE(d.ok);
    EXPECT_NE(d.errors[0].find("a job record after the start of the job"), std::string::npos) << d.errors[0];
}

}  // namespace

namespace {

// The clean job with a second page whose first line moves down by `move`.
std::vector<Block> TwoPageJob(uint8_t move) {
    std::vector<Block> job = CleanJob();
    // Blocks 2 to 7, page link to page end. The copy is needed because inserting a vector's own
    // elements into itself is not allowed.
    const std::vector<Block> page(job.begin() + 2, job.begin() + 8);
    job.insert(job.begin() + 8, page.begin(), page.end());
    job[10].bytes[5] = move;  // the second page's first ESC ( v
    return job;
}

TEST(RemoteModeChecker, EveryPageStartsAtTheTopOffset) {
    // The form feed brings the head to the next page's top: its first line moves by the job's top
    // offset again, the later lines of the page by one.
    const prndecode::RemoteReport good = prndecode::CheckRemoteMode(TwoPageJob(5), Expect());
    ASSERT_TRUE(good.ok) << good.errors[0];
    EXPECT_EQ(good.verticalMoves, (std::vector<long long>{5, 1, 5, 1}));
    EXPECT_EQ(good.pageStarts, 2u);
    // Without an expected offset the first page's gives it.
    EXPECT_TRUE(prndecode::CheckRemoteMode(TwoPageJob(5)).ok);
    // With no expected offset given, the 5 comes from page one. The value 1 would be right for a
    // later line of a page, so this also shows that the count of lines starts anew after the form
    // feed.
    for (uint8_t move : {1, 4}) {
        const prndecode::RemoteReport r = prndecode::CheckRemoteMode(TwoPageJob(move));
        ASSERT_FALSE(r.ok) << int{move};
        EXPECT_NE(r.errors[0].find("a page's first ESC ( v moves " + std::to_string(move) +
                                   ", not the top offset 5"),
                  std::string::npos)
            << r.errors[0];
    }
}

// The count covers four zero bytes, the function byte and its arguments: 06 is 4 + 1 + 1 for
// function 14, and 08 is 4 + 1 + 3 for function 38. The refused forms have a consistent count, so
// they fail on their values.
TEST(RemoteModeChecker, TakesTheExFormsOfEveryFamily) {
    struct Case {
        const char* command;
        bool ok;
    };
    const Case cases[] = {
        {"'EX' 06 00 00 00 00 00 14 01", true},           // vertical-line mode
        {"'EX' 06 00 00 00 00 00 05 01", true},           // SureColor banner mode
        {"'EX' 07 00 00 00 00 00 2E 01 01", true},        // WT7900 white layer order
        {"'EX' 08 00 00 00 00 00 38 00 00 00", true},     // SureColor layer print end
        {"'EX' 09 00 00 00 00 00 37 00 AA BB CC", true},  // print-mode resource block
        {"'EX' 06 00 00 00 00 00 15 01", false},          // no such function
        {"'EX' 08 00 00 00 00 00 38 03 00 00", false},    // no layer print mode 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<Block> job = CleanJob();
        std::vector<uint8_t>& h = job[0].bytes;
        // The start of ESC ( G is part of the pattern, which ties it to the end of the header's
        // remote mode. The command goes in just before that point, while remote mode is still on.
        const std::vector<uint8_t> leave = Bytes("1B 00 00 00 1B 28 47");
        const auto at = std::search(h.begin(), h.end(), leave.begin(), leave.end());
        // Without a match the insert would land at the header's end, outside remote mode, and the
        // refused cases would pass for the wrong reason.
        ASSERT_NE(at, h.end());
        const std::vector<uint8_t> ex = Bytes(c.command);
        h.insert(at, ex.begin(), ex.end());
        const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, Expect());
        EXPECT_EQ(r.ok, c.ok) << (r.errors.empty() ? "" : r.errors[0]);
    }
}

}  // namespace

namespace {

// ---- a job whose pages carry their own settings and set-up, white printed as a layer ----

// The ESC/P2 set-up of a layer at 720 x 720 dpi; the first layer's also sets the layering.
std::vector<uint8_t> LayerSetUp(bool first) {
    // ESC ( U states units over 0x0B40 = 2880: the page unit is 8/2880 = 1/360 inch, the vertical
    // and horizontal ones 4/2880 = 1/720 inch.
    std::vector<uint8_t> b = Bytes(
        "1B 40 1B 28 47 01 00 01 1B 28 55 05 00 08 04 04 40 0B 1B 55 01 1B 28 4B 02 00 00 02"
        "1B 28 69 03 00 01 F0 00 1B 28 65 02 00 00 11");
    // Sent once per page, in front of the first layer, so a job of two pages counts two of these
    // commands.
    if (first) testbytes::Append(b, Bytes("1B 28 45 02 00 00 02"));
    // The bottom margin of 64 page units lies 128 lines of 1/720 inch down, well below the lines
    // at 5 and 6 that the layers print. In ESC ( D the base 0x3840 = 14400 divided by 0x14 = 20
    // gives 720 dpi both ways.
    testbytes::Append(b, Bytes("1B 28 63 08 00 00 00 00 00 40 00 00 00 1B 28 53 08 00 80 00 00 00 80 00 00 00"
                               "1B 28 44 04 00 40 38 14 14"));
    return b;
}

// The count 0C covers the twelve bytes behind it. A page sends the block twice, once before each
// layer.
constexpr const char* kResourceBlock = "'EX' 0C 00 00 00 00 00 37 00 02 00 00 00 01 00";

// One page: white (0x3F) as the first layer, then the backfeed and the colour replayed as the
// second; each layer's first line moves down by the top offset 5.
std::vector<Block> LayeredPage() {
    // The page's settings and EX 38 with 01, which starts layer print, go out in remote mode; the
    // set-up follows after leaving it.
    std::vector<uint8_t> start =
        Bytes("1B 28 52 08 00 00 'REMOTE1' 'SN' 03 00 00 01 00 'AC' 02 00 00 40 'IK' 02 00 00 61");
    testbytes::Append(start, Bytes(kResourceBlock));
    testbytes::Append(start, Bytes("'EX' 08 00 00 00 00 00 38 01 00 00 1B 00 00 00"));
    testbytes::Append(start, LayerSetUp(true));
    // Joins the two layers: the form feed ends the white one, then EX 38 with 02 feeds the paper
    // back. The form feed has to come first, and no raster line may stand between the two;
    // PageSetUpAndLayerFaults breaks both rules.
    std::vector<uint8_t> between = Bytes("0C 1B 40 1B 28 52 08 00 00 'REMOTE1'");
    testbytes::Append(between, Bytes(kResourceBlock));
    testbytes::Append(between, Bytes("'EX' 08 00 00 00 00 00 38 02 00 00 1B 00 00 00"));
    testbytes::Append(between, LayerSetUp(false));
    return {
        {prndecode::kTagPageLink, {}},
        {prndecode::kTagOpenPage, start},
        {prndecode::kTagData, Bytes("1B 28 76 04 00 05 00 00 00 1B 69 3F 00 02 02 00 01 00 12 34 0D")},
        {prndecode::kTagData, Bytes("1B 28 76 04 00 01 00 00 00 1B 69 3F 00 02 02 00 01 00 43 21 0D")},
        {prndecode::kTagData, between},
        {prndecode::kTagData, Bytes("1B 28 76 04 00 05 00 00 00 1B 69 02 00 02 02 00 01 00 12 34 0D")},
        {prndecode::kTagData, Bytes("1B 69 01 00 02 02 00 01 00 12 34 0D")},
        {prndecode::kTagData, Bytes("1B 28 76 04 00 01 00 00 00 1B 69 02 00 02 02 00 01 00 43 21 0D")},
        {prndecode::kTagData, Bytes("1B 69 01 00 02 02 00 01 00 43 21 0D")},
        {prndecode::kTagClosePage,
         Bytes("0C 1B 40 1B 28 52 08 00 00 'REMOTE1' 'EX' 08 00 00 00 00 00 38 00 00 00 1B 00 00 00")},
    };
}

// Index of the first block of the pages.
constexpr size_t kPagesFrom = 3;

// Three job blocks come first, so kPagesFrom is 3. A page adds ten blocks, which puts page two at
// kPagesFrom + 10. The header carries just the job and user names, as the pages bring their own
// set-up.
std::vector<Block> PageSetUpJob(int pages = 1) {
    std::vector<uint8_t> header = Run11();
    testbytes::Append(header, Bytes("00 00 00 1B 01 '@EJL 1284.4' 0A '@EJL     ' 0A 1B 40"
                                    "1B 28 52 08 00 00 'REMOTE1' 'JS' 05 00 00 00 00 'a' 00"
                                    "'JU' 04 00 00 00 00 'u' 1B 00 00 00"));
    std::vector<Block> job = {
        {prndecode::kTagOpenJob, header},
        {prndecode::kTagCloseJob,
         Bytes("1B 40 1B 28 52 08 00 00 'REMOTE1' 'LD' 00 00 'JE' 01 00 00 1B 00 00 00")},
        {prndecode::kTagCancel,
         Bytes("1B 28 53 08 00 00 00 00 00 00 00 00 00 1B 28 43 04 00 00 00 00 00"
               "1B 28 63 08 00 00 00 00 00 00 00 00 00 0C 1B 40 1B 28 52 08 00 00 'REMOTE1'"
               "'LD' 00 00 'JE' 01 00 00 1B 00 00 00")},
    };
    for (int p = 0; p < pages; ++p) {
        const std::vector<Block> page = LayeredPage();
        job.insert(job.end(), page.begin(), page.end());
    }
    job.push_back({prndecode::kTagEof, {}});
    return job;
}

TEST(RemoteModeChecker, PagesThatCarryTheirSetUpAndLayers) {
    const std::vector<Block> job = PageSetUpJob(2);
    // RemoteExpectOf() derives its expectation from the job itself, and sizes of no known class
    // would fall back to others. Checking 28 and 64 first makes sure that this job is the kind
    // meant here.
    ASSERT_EQ(job[1].bytes.size(), 28u);
    ASSERT_EQ(job[2].bytes.size(), 64u);
    const prndecode::RemoteExpect expect = prndecode::RemoteExpectOf(job);
    EXPECT_TRUE(expect.pageSetUp);
    EXPECT_EQ(expect.order, prndecode::RemoteTagOrder::kCloseJobThenCancel);
    const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, expect);
    ASSERT_TRUE(r.ok) << r.errors[0];
    EXPECT_EQ(r.pageStarts, 2u);
    EXPECT_EQ(r.backfeeds, 2u);
    // A page has two white lines and two lines in each of two colours: 6, or 12 for both pages.
    EXPECT_EQ(r.planeLines, 12u);
    // Both layers begin at the top offset again, so a page gives 5, 1 for the white and 5, 1 for
    // the colours. The second colour of a line adds no move.
    EXPECT_EQ(r.verticalMoves, (std::vector<long long>{5, 1, 5, 1, 5, 1, 5, 1}));
    // The page set-up is read as commands: the resource block and the layering are there.
    EXPECT_EQ(r.Count("EX", Bytes("00 00 00 00 37 00 02 00 00 00 01 00")), 4u);
    EXPECT_EQ(r.Count("ESC ( E", Bytes("00 02")), 2u);
    // The stream decoder places the white in the first layer and the colour in the second.
    const prndecode::Result d = prndecode::DecodeBlocks(job);
    ASSERT_TRUE(d.ok) << d.errors[0];
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(d.pages[0].layers, 2);
    // Layers are numbered from 0: white (0x3F) belongs to the first, the colours to the second.
    for (const prndecode::RasterBlock& rb : d.rasters) EXPECT_EQ(rb.layer, rb.colour == 0x3F ? 0 : 1);
}

TEST(RemoteModeChecker, PageSetUpAndLayerFaults) {
    struct Case {
        const char* name;
        // Indexes are kPagesFrom plus the position in LayeredPage(): 1 page start, 2 and 3 white,
        // 4 the block between the layers, 5 to 8 colour, 9 page end. The empty start is put in
        // page two, so page one still shows that pages carry their set-up.
        std::function<void(std::vector<Block>&)> change;
        const char* error;  // part of an error
    } cases[] = {
        {"an empty second page start", [](auto& j) { j[kPagesFrom + 10 + 1].bytes.clear(); },
         "a page start without the page's set-up"},
        {"a wrong count in the page set-up", [](auto& j) { j[kPagesFrom + 1].bytes[13 + 2] = 0x04; },
         "SN count 4"},
        {"white code 0x3E", [](auto& j) { j[kPagesFrom + 2].bytes[11] = 0x3E; }, "ESC i colour 0x3E"},
        {"a page end without its form feed",
         [](auto& j) { j[kPagesFrom + 9].bytes.erase(j[kPagesFrom + 9].bytes.begin()); },
         "does not start with its form feed"},
        {"a page end with a second form feed", [](auto& j) { j[kPagesFrom + 9].bytes.push_back(0x0C); },
         "a page end with 2 form feeds"},
        {"a page that ends in layer print", [](auto& j) { j[kPagesFrom + 9].bytes = Bytes("0C 1B 40"); },
         "the page ends in layer print"},
        {"a backfeed before the layer's form feed",
         [](auto& j) { j[kPagesFrom + 4].bytes.erase(j[kPagesFrom + 4].bytes.begin()); },
         "backfeed before the layer's form feed"},
        {"raster data between the layer's form feed and the backfeed",
         [](auto& j) {
             std::vector<uint8_t>& b = j[kPagesFrom + 4].bytes;
             const std::vector<uint8_t> line = Bytes("1B 69 3F 00 02 02 00 01 00 12 34 0D");
             // Offset 3 is behind the form feed and the ESC @, but before remote mode is entered,
             // so the white line is read as an ordinary raster command.
             b.insert(b.begin() + 3, line.begin(), line.end());
         },
         "ESC i after a layer's form feed"},
        {"the second layer not at the top offset", [](auto& j) { j[kPagesFrom + 5].bytes[5] = 0x01; },
         "a page's first ESC ( v moves 1, not the top offset 5"},
        {"a data block without a plane line or a backfeed",
         [](auto& j) { j[kPagesFrom + 6].bytes = Bytes("1B 40"); }, "SPLTAG_DATA with 0 plane lines"},
        {"layer print started twice",
         [](auto& j) {
             std::vector<uint8_t>& b = j[kPagesFrom + 4].bytes;
             const std::vector<uint8_t> back = Bytes("38 02");
             // Changes the 02 of EX 38 to 01, which turns the backfeed into a second start of
             // layer print.
             std::search(b.begin(), b.end(), back.begin(), back.end())[1] = 0x01;
         },
         "layer print started again"},
    };
    for (const Case& c : cases) {
        std::vector<Block> job = PageSetUpJob(2);
        c.change(job);
        // The expectation is taken from the damaged job, so each fault must be found without a
        // clean job to compare with.
        const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, prndecode::RemoteExpectOf(job));
        EXPECT_FALSE(r.ok) << c.name;
        std::string all;
        for (const std::string& e : r.errors) all += e + "\n";
        EXPECT_NE(all.find(c.error), std::string::npos) << c.name << ":\n" << all;
    }
    // A page set-up where the class sends none (its page starts are empty) stays an error.
    std::vector<Block> job = PageSetUpJob();
    prndecode::RemoteExpect expect = prndecode::RemoteExpectOf(job);
    // The one field that is overridden. The rest still comes from the job, so the filled page
    // start is the first error.
    expect.pageSetUp = false;
    const prndecode::RemoteReport r = prndecode::CheckRemoteMode(job, expect);
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.errors[0].find("neither empty nor"), std::string::npos) << r.errors[0];
}

}  // namespace
