/*
 * Checks Trim and the static CIniFile functions by writing a settings file as text, calling them,
 * and comparing the records or the file's exact bytes afterwards. Load turns lines into records,
 * each carrying the comments above it, a marker character, a section, a key and a value; Save
 * writes such records back in one fixed layout. The queries and setters take the path on each
 * call, so the file is the only state that passes between them. Later tests cover failed writes,
 * read-only files, links, FIFOs and files over the size limit, where the old file or the caller's
 * records must survive.
 */
#include "foundation/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fifo_trap.h"
#include "support/test_dirs.h"

namespace {

using prntest::TempDir;

using prntest::ReadFile;
using prntest::WriteFile;

TEST(Trim, Modes) {
    struct Case {
        std::string text;
        int mode;
        std::string expected;
    };
    // Mode 0 trims both ends, 1 only the front, 2 only the back, and 7 behaves like 2. A text made
    // up of nothing but trimmed characters ends up empty in each of the modes 0, 1 and 2.
    const Case cases[] = {
        {" \tab c\r\n", 0, "ab c"},
        {" \tab c\r\n", 1, "ab c\r\n"},
        {" \tab c\r\n", 2, " \tab c"},
        {" \tab c\r\n", 7, " \tab c"},
        {" \t\r\n", 0, ""},
        {" \t\r\n", 1, ""},
        {" \t\r\n", 2, ""},
        {"", 0, ""},
        {"x", 0, "x"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        Trim(text, " \t\n\r", c.mode);
        EXPECT_EQ(text, c.expected) << "mode " << c.mode;
    }
}

class IniTest : public ::testing::Test {
protected:
    // Declared before path, which is built from it. Each test gets a fresh fixture, and so an
    // empty folder of its own.
    TempDir dir;
    std::string path = dir / "ZKPrn.ini";
};

TEST_F(IniTest, LoadsRecordsLikeTheFileSays) {
    WriteFile(path,
              "# leading comment\n"
              "\n"
              "[DebugTif] trailing text\n"
              "key = value\n"
              "#Level=3\n"
              ";[Old]\n"
              "Path=[a]/b\n"
              "[broken\n"
              "   \n"
              "; just a note\n"
              "plain line\n"
              "[Special]\n"
              "x=1\n"
              "# comment after the last entry\n"
              "tail=unterminated");
    std::vector<CIniFile::Record> r;
    ASSERT_TRUE(CIniFile::Load(path, r));
    struct Expect {
        std::string comments;
        char marker;
        std::string section, key, value;
    };
    // Fifteen lines give eight records. Comments wait for the next record, so "# leading comment"
    // lands on the first header. A key is split off at '=' with its blanks kept: "key " and "
    // value". "[broken" still makes a record and ends the section, while "plain line" makes none.
    // The comment after the last entry and the final line without a line feed are not in the
    // result.
    const Expect expected[] = {
        {"# leading comment\n", ' ', "DebugTif", "", ""},
        {"", ' ', "DebugTif", "key ", " value"},
        {"", '#', "DebugTif", "Level", "3"},
        {"", ';', "Old", "", ""},
        // A '[' inside a value is text, not a section.
        {"", ' ', "Old", "Path", "[a]/b"},
        // A '[' without ']' is not a header; the line has no '=' either.
        {"", ' ', "", "", ""},
        {"; just a note\n", ' ', "Special", "", ""},
        {"", ' ', "Special", "x", "1"},
    };
    // Must stop the test on a mismatch, because the loop runs to r.size() and indexes expected
    // with the same number.
    ASSERT_EQ(r.size(), std::size(expected));
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].comments, expected[i].comments);
        EXPECT_EQ(r[i].marker, expected[i].marker);
        EXPECT_EQ(r[i].section, expected[i].section);
        EXPECT_EQ(r[i].key, expected[i].key);
        EXPECT_EQ(r[i].value, expected[i].value);
    }
}

TEST_F(IniTest, GoldenRoundTripWithComments) {
    WriteFile(path,
              "; settings\n"
              "# second line\n"
              "[DebugTif]\n"
              "\n"
              "WriteInputTiff=0\n"
              "#WriteOutputTiff=1\n"
              "  ; about threads\n"
              "  [Special]  \n"
              "HalftoneThreadCount = 4\n"
              "; dropped at the end\n");
    std::vector<CIniFile::Record> r;
    ASSERT_TRUE(CIniFile::Load(path, r));
    ASSERT_TRUE(CIniFile::Save(path, r));
    // Saving puts the file into a fixed form: the marker, a space for a live record, takes the
    // first column, while blank lines, the indentation of comments and the trailing comment
    // disappear. Blanks around '=' belong to key and value and survive. Only this form comes back
    // byte for byte, hence the second round below.
    const std::string saved =
        "; settings\n"
        "# second line\n"
        " [DebugTif]\n"
        " WriteInputTiff=0\n"
        "#WriteOutputTiff=1\n"
        "; about threads\n"
        " [Special]\n"
        " HalftoneThreadCount = 4\n";
    EXPECT_EQ(ReadFile(path), saved);
    // Loading what was saved gives the same file again.
    ASSERT_TRUE(CIniFile::Load(path, r));
    ASSERT_TRUE(CIniFile::Save(path, r));
    EXPECT_EQ(ReadFile(path), saved);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(IniTest, QueriesAndCommentedOutRecords) {
    WriteFile(path, " [Debug]\n#Level=3\n Name=a=b\n [Empty]\n");
    // A commented-out line is a record like any other to the queries. A caller that cares whether
    // the setting is live has to look at the marker from GetRecord.
    EXPECT_EQ(CIniFile::GetValue("Level", "Debug", path), "3");
    // Only the first '=' separates; the rest belongs to the value.
    EXPECT_EQ(CIniFile::GetValue("Name", "Debug", path), "a=b");
    EXPECT_EQ(CIniFile::GetValue("level", "Debug", path), "");  // case matters
    EXPECT_TRUE(CIniFile::RecordExists("Level", "Debug", path));
    EXPECT_FALSE(CIniFile::RecordExists("Level", "Empty", path));
    const auto found = CIniFile::GetRecord("Level", "Debug", path);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].marker, '#');
    EXPECT_TRUE(CIniFile::SectionExists("Empty", path));
    EXPECT_FALSE(CIniFile::SectionExists("Missing", path));

    ASSERT_TRUE(CIniFile::SetValue("Level", "4", "Debug", path));
    // The value changed but the '#' stayed: SetValue does not bring a commented-out setting to
    // life.
    EXPECT_EQ(ReadFile(path), " [Debug]\n#Level=4\n Name=a=b\n [Empty]\n");
}

TEST_F(IniTest, UnreadableFileAnswersNotFoundButSectionExists) {
    const std::string missing = dir / "none.ini";
    // Two dummy records show that a failed Load leaves the caller's vector alone.
    std::vector<CIniFile::Record> r(2);
    EXPECT_FALSE(CIniFile::Load(missing, r));
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(CIniFile::GetValue("k", "s", missing), "");
    EXPECT_TRUE(CIniFile::GetRecord("k", "s", missing).empty());
    EXPECT_FALSE(CIniFile::RecordExists("k", "s", missing));
    // The odd one out: for a file that cannot be read the answer is true, so true alone does not
    // prove that the section is there.
    EXPECT_TRUE(CIniFile::SectionExists("s", missing));
    EXPECT_FALSE(CIniFile::SetValue("k", "v", "s", missing));
    EXPECT_FALSE(CIniFile::SetSectionComments("; c\n", "s", missing));
    // A failed setter does not make the file either; a new one has to come from Create, as in the
    // next test.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(IniTest, SetValuePlacesNewKeys) {
    ASSERT_TRUE(CIniFile::Create(path));
    EXPECT_EQ(ReadFile(path), "");
    struct Step {
        const char* key;
        const char* value;
        const char* section;
        std::string file;
    };
    // The steps build on one another, each starting from the file the last one left. A new key
    // goes right under its header, so B lands above A; a new section goes to the end; a known key
    // changes where it stands.
    const Step steps[] = {
        {"A", "1", "First", " [First]\n A=1\n"},
        {"B", "2", "First", " [First]\n B=2\n A=1\n"},  // right after the header
        {"C", "3", "Second", " [First]\n B=2\n A=1\n [Second]\n C=3\n"},
        {"A", "9", "First", " [First]\n B=2\n A=9\n [Second]\n C=3\n"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        ASSERT_TRUE(CIniFile::SetValue(s.key, s.value, s.section, path));
        EXPECT_EQ(ReadFile(path), s.file);
    }
    ASSERT_TRUE(CIniFile::Create(path));  // empties an existing file
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(IniTest, SectionComments) {
    struct Case {
        std::string comments;
        std::string stored;
    };
    const Case cases[] = {
        {"; about\n", "; about\n"},  // ends with a line feed: no second one
        {"; about", "; about\n"},
        {"#", "#"},  // fewer than two characters: unchanged
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comments);
        WriteFile(path, " [S]\n k=v\n");
        ASSERT_TRUE(CIniFile::SetSectionComments(c.comments, "S", path));
        // The comments are written directly above the section's own header, and the entries below
        // it are untouched.
        EXPECT_EQ(ReadFile(path), c.stored + " [S]\n k=v\n");
    }
    EXPECT_FALSE(CIniFile::SetSectionComments("; x\n", "Missing", path));
}

TEST_F(IniTest, FailedWriteKeepsTheOldFile) {
    const std::string original = " [S]\n k=v\n";
    WriteFile(path, original);
    std::vector<CIniFile::Record> big;
    // Each record takes more than 55 bytes on its line, so 200 of them come to over 11000 and pass
    // the 256-byte limit long before the end.
    for (int i = 0; i < 200; ++i)
        big.push_back(CIniFile::Record{"", ' ', "S", "key" + std::to_string(i), std::string(50, 'v')});

    // A full disk: writes beyond 256 bytes fail.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Without this, passing the limit would end the test process with SIGXFSZ instead of making
    // the write fail.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = CIniFile::Save(path, big);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_FALSE(CIniFile::Save(dir / "no/such/folder.ini", big));
}

TEST_F(IniTest, FileWithNoRoomForATemporaryNameIsRewrittenInPlace) {
    // The longest name a folder allows leaves no room for a temporary name
    // made from it: the file is still saved (through a new file of a shorter name).
    const std::string longPath = dir / std::string(250, 'k');
    WriteFile(longPath, " [S]\n k=v\n");
    ASSERT_TRUE(CIniFile::SetValue("n", "1", "S", longPath));
    EXPECT_EQ(ReadFile(longPath), " [S]\n n=1\n k=v\n");
    ASSERT_TRUE(CIniFile::Create(longPath));
    EXPECT_EQ(ReadFile(longPath), "");
}

TEST_F(IniTest, ReadOnlyFileIsNotReplaced) {
    if (geteuid() == 0) GTEST_SKIP() << "every file is writable for root";
    const std::string original = " [S]\n k=v\n";
    WriteFile(path, original);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Renaming a new file over the old one needs write permission on the folder only, so the
    // file's own 0444 would not stop it. The refusal has to come from looking at the file first.
    EXPECT_FALSE(CIniFile::SetValue("k", "changed", "S", path));
    EXPECT_EQ(ReadFile(path), original);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

}  // namespace

namespace {

TEST_F(IniTest, LinksPlantedBesideTheFileAreNeverWrittenThrough) {
    // A file elsewhere that only its owner may read, and links to it under every name an
    // older writer could have used beside the settings file.
    TempDir elsewhere;
    const std::string target = elsewhere / "private";
    WriteFile(target, "secret\n");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    WriteFile(path, " [S]\n k=v\n");
    // The writer runs in this same process, so getpid() gives the very number that would appear in
    // such a name. With 4096 serials taken, trying the next number a few times would not get past
    // the links.
    for (int serial = 0; serial < 4096; ++serial)
        std::filesystem::create_symlink(target, path + ".tmp" + std::to_string(getpid()) + "-" +
                                                    std::to_string(serial));

    ASSERT_TRUE(CIniFile::SetValue("k", "w", "S", path));
    EXPECT_EQ(ReadFile(path), " [S]\n k=w\n");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFile(target), "secret\n");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(IniTest, ALinkInPlaceOfTheFileIsNeitherFollowedNorReplacedBySave) {
    TempDir elsewhere;
    const std::string target = elsewhere / "private";
    WriteFile(target, " [S]\n k=v\n");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    std::filesystem::create_symlink(target, path);
    EXPECT_FALSE(CIniFile::Save(path, {CIniFile::Record{"", ' ', "S", "k", "x"}}));
    EXPECT_FALSE(CIniFile::Create(path));
    // Both calls have to fail before any rename: a rename would not touch the target, but it would
    // put a plain file where the link was.
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFile(target), " [S]\n k=v\n");
}

TEST_F(IniTest, OnlyASmallRegularFileIsRead) {
    prntest::FifoTrap fifo(dir / "fifo.ini");
    ASSERT_TRUE(fifo.made());
    std::vector<CIniFile::Record> r(1);
    EXPECT_FALSE(fifo.Holds([&] { EXPECT_FALSE(CIniFile::Load(fifo.path(), r)); }));
    EXPECT_FALSE(CIniFile::Load(dir.path(), r));  // a folder

    // A settings file of many megabytes is not a settings file: not read at all.
    std::string text = " [S]\n k=v\n";
    // The entry k=v comes first and the filler after it, so a reader that merely stopped at the
    // limit would still find "v". The empty answer below shows that nothing was taken from the
    // file.
    text += std::string(CIniFile::kMaxFileBytes, ';') + "\n";
    WriteFile(path, text);
    EXPECT_FALSE(CIniFile::Load(path, r));
    EXPECT_EQ(r.size(), 1u);
    EXPECT_EQ(CIniFile::GetValue("k", "S", path), "");
    // Right at the limit it is.
    WriteFile(path, text.substr(0, CIniFile::kMaxFileBytes - 1) + "\n");
    EXPECT_EQ(CIniFile::GetValue("k", "S", path), "v");
}

}  // namespace
