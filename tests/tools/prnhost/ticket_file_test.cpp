// The stand-in host's ticket file and ticket store: every line form, every
// error with its line number, and the host side of the ticket callbacks as
// the module's ticket wrappers use them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ticket_access.h"
#include "readme_example.h"
#include "ticket_file.h"
#include "ticket_store.h"

using prnhost::ApplyTicketText;
using prnhost::TicketAddress;
using prnhost::TicketFileError;
using prnhost::TicketStore;
using prnhost::TicketValue;

namespace {

// Scope 3 with handle 1 is where the word `job` in a ticket text lands, so tests can write through
// text and look up here. The wrapper and callback tests pass the same pair as plain arguments.
TicketAddress Job(const std::string& key) {
    return {3, 1, key};
}

TEST(TicketFile, LineForms) {
    TicketStore store;
    // The raw string leaves backslashes alone, so the parser itself has to turn `\x41` into `A`.
    // In that same value the `#` sits inside quotes and must stay text, while the one after 131
    // starts a comment. A bare `info` gets its handle from the job's printer model, here 131.
    ApplyTicketText(R"(# comment line

system  Debug/Level                int     3
job     Output/Prn/Printer/Model   int     131      # trailing comment
job     Hex                        int     0x1F
job     Negative                   int     -2147483648
job     Unsigned                   uint    4294967295
job     Res                        double  719.6
job     Name                       string  "Stylus Pro 4000"
job     Bare                       string  word
job     Escapes                    string  "a\"b\\c\td\x41#"
job     Empty                      string  ""
job     Block                      bytes   1b40ff
job     NoBytes                    bytes   ""
job     List                       int[]   2, 9,10
job     Strings                    string[] "a b" c
job     None                       double[]
job     Elements[0]                string  first
job     Elements[2]                string  third
info    Output/Prn/Info/Option/ID  int[]   11
info:3209 Head                     double  1.5
5:77    Other                      int     1
)",
                    "t", store);
    EXPECT_EQ(*store.Get({0, 0, "Debug/Level"}), TicketValue::Int(3));
    EXPECT_EQ(*store.Get(Job("Output/Prn/Printer/Model")), TicketValue::Int(131));
    EXPECT_EQ(*store.Get(Job("Hex")), TicketValue::Int(31));
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal with a
    // minus sign would have a wider type.
    EXPECT_EQ(*store.Get(Job("Negative")), TicketValue::Int(-2147483647 - 1));
    EXPECT_EQ(*store.Get(Job("Unsigned")), TicketValue::UInt(4294967295u));
    EXPECT_EQ(*store.Get(Job("Res")), TicketValue::Double(719.6));
    EXPECT_EQ(*store.Get(Job("Name")), TicketValue::String("Stylus Pro 4000"));
    EXPECT_EQ(*store.Get(Job("Bare")), TicketValue::String("word"));
    EXPECT_EQ(*store.Get(Job("Escapes")), TicketValue::String("a\"b\\c\tdA#"));
    EXPECT_EQ(*store.Get(Job("Empty")), TicketValue::String(""));
    // Each pair of hex digits makes one byte, so `1b40ff` gives three. The explicit length makes
    // the comparison cover exactly those bytes.
    EXPECT_EQ(*store.Get(Job("Block")), TicketValue::Bytes(std::string("\x1b\x40\xff", 3)));
    EXPECT_EQ(*store.Get(Job("NoBytes")), TicketValue::Bytes(""));
    // Commas and blanks both separate list items: `2, 9,10` mixes the two and still gives three
    // values.
    EXPECT_EQ(store.List(Job("List")),
              (std::vector<TicketValue>{TicketValue::Int(2), TicketValue::Int(9), TicketValue::Int(10)}));
    EXPECT_EQ(store.List(Job("Strings")),
              (std::vector<TicketValue>{TicketValue::String("a b"), TicketValue::String("c")}));
    // A list type may stand without values, unlike `int` or `string`, which take exactly one. Such
    // a key counts 0 elements.
    EXPECT_EQ(store.Count(Job("None")), 0);
    // Only indexes 0 and 2 were written, yet the count is 3, because it is the highest index plus
    // one. The gap at 1 reads as a null pointer, not as an empty string, so code that loops up to
    // the count has to check each element.
    EXPECT_EQ(store.Count(Job("Elements")), 3);
    EXPECT_EQ(store.Get(Job("Elements"), 1), nullptr);
    EXPECT_EQ(*store.Get(Job("Elements"), 2), TicketValue::String("third"));
    // Three spellings of scope 5 are checked from here on: bare `info` with the model as handle,
    // `info:3209` with its own handle, and the fully numeric `5:77`.
    EXPECT_EQ(*store.Get({5, 131, "Output/Prn/Info/Option/ID"}), TicketValue::Int(11));
    EXPECT_EQ(*store.Get({5, 3209, "Head"}), TicketValue::Double(1.5));
    EXPECT_EQ(*store.Get({5, 77, "Other"}), TicketValue::Int(1));
}

TEST(TicketFile, LaterLinesReplaceOrSetElements) {
    TicketStore store;
    // An indexed line changes just its element: 1 2 3 becomes 1 7 3, and the neighbours stay.
    ApplyTicketText("job K int[] 1 2 3\njob K[1] int 7\n", "t", store);
    EXPECT_EQ(store.List(Job("K")),
              (std::vector<TicketValue>{TicketValue::Int(1), TicketValue::Int(7), TicketValue::Int(3)}));
    // A second text is applied on top of what the store already holds. A line without an index
    // replaces the whole key, so the count drops from 3 to 1 and no old list elements linger
    // behind the 9.
    ApplyTicketText("job K int 9\n", "t", store);
    EXPECT_EQ(store.Count(Job("K")), 1);
    EXPECT_EQ(*store.Get(Job("K")), TicketValue::Int(9));
}

TEST(TicketFile, ErrorsNameTheLine) {
    // `reason` is a fragment to be found within the error's reason, while `line` must match
    // exactly.
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    // Blank and comment lines count, which is why `team` is reported at 3. 2147483648 is one above
    // the largest int. A quoted "5" is refused as a number because quotes mark text. The last case
    // puts two valid job lines before the failing `info`, so it also proves that lines read before
    // an error leave nothing in the store.
    const Case cases[] = {
        {"job Key\n", 1, "expected '<scope> <key> <type> <value>'"},
        {"job Key int\n", 1, "int takes exactly one value, found 0"},
        {"\n# ok\nteam Key int 1\n", 3, "unknown scope 'team'"},
        {"job Key integer 1\n", 1, "unknown type 'integer'"},
        {"job Key int 1 2\n", 1, "int takes exactly one value, found 2"},
        {"job Key string two words\n", 1, "string takes exactly one value, found 2"},
        {"job Key int 12abc\n", 1, "'12abc' is not an int"},
        {"job Key int 2147483648\n", 1, "'2147483648' is not an int"},
        {"job Key uint -1\n", 1, "'-1' is not a uint"},
        {"job Key int \"5\"\n", 1, "'5' is not an int"},
        {"job Key double 1.5.2\n", 1, "'1.5.2' is not a double"},
        {"job Key bytes 1b4\n", 1, "'1b4' is not an even run of hex digits"},
        {"job Key bytes zz\n", 1, "'zz' is not an even run of hex digits"},
        {"job Key string \"open\n", 1, "unterminated quoted string"},
        {"job Key string \"a\\q\"\n", 1, "unknown escape \\q"},
        {"job Key string \"a\"b\n", 1, "a quoted string must be followed by a blank"},
        {"job Key string a\"b\n", 1, "a quote inside an unquoted word"},
        {"job Key[x] int 1\n", 1, "'x' is not an element index"},
        {"job Key[-1] int 1\n", 1, "'-1' is not an element index"},
        {"job Key[1 int 1\n", 1, "'[' without ']'"},
        {"job Key[1] int[] 1 2\n", 1, "takes a single value, not a list"},
        {"job [0] int 1\n", 1, "empty key"},
        {"x:1 Key int 1\n", 1, "'x' is not a scope number"},
        {"info:abc Key int 1\n", 1, "'abc' is not a handle"},
        {"job A int 1\njob B int 2\ninfo C int 3\n", 3,
         "the scope 'info' needs the job's Output/Prn/Printer/Model"},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps the emptiness check at the end of the loop independent
        // of the cases before it.
        TicketStore store;
        try {
            ApplyTicketText(c.text, "my.ticket", store);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const TicketFileError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
            // `rfind` with start position 0 can match only at the beginning, so this is a prefix
            // test: for the `team` case the message has to start with "my.ticket:3: ".
            EXPECT_EQ(std::string(e.what()).rfind("my.ticket:" + std::to_string(c.line) + ": ", 0), 0u)
                << e.what();
        }
        // Nothing of a text with an error is applied.
        EXPECT_TRUE(store.Keys(3, 1).empty()) << c.text;
    }
}

TEST(TicketFile, MissingFileIsAnError) {
    TicketStore store;
    try {
        prnhost::ApplyTicketFile("/nonexistent/dir/x.ticket", store);
        ADD_FAILURE();
    } catch (const TicketFileError& e) {
        EXPECT_EQ(e.line(), 0);
        // No line number for a file that was never read, and the reason why.
        EXPECT_EQ(std::string(e.what()),
                  "/nonexistent/dir/x.ticket: cannot open the ticket file: No such file or directory");
    }
}

TEST(TicketFile, BuiltInTicketAndReadmeExampleParse) {
    // The built-in ticket names no folder of this machine: its linearization file comes from the
    // host's variable.
    EXPECT_EQ(prnhost::DefaultTicketText().find(PRN_SOURCE_DIR), std::string::npos);
    TicketStore store;
    prnhost::TicketScopes scopes;
    // Both texts below build their linearization path from `KLN`, so the expected value is this
    // folder followed by /layout-4.kln. An undefined variable would make the parse throw.
    scopes.variables = {{"KLN", "/stand-in/fixtures"}};
    ApplyTicketText(prnhost::DefaultTicketText(), "built-in", store, scopes);
    EXPECT_EQ(*store.Get(Job("Output/Prn/Printer/Model")), TicketValue::Int(131));
    EXPECT_GT(store.Get(Job("Process/OutWidthPixel"))->integer, 0);
    EXPECT_EQ(store.Get(Job("Output/Prn/Linearization/ZRUPath"))->text, "/stand-in/fixtures/layout-4.kln");

    // The example of the README.
    const std::string example = ReadmeExampleTicket();
    // ASSERT ends the test here, because the lookups below dereference what `Get` returns. The
    // helper gives an empty string when the README cannot be opened or has no line that is exactly
    // "Example:".
    ASSERT_FALSE(example.empty());
    TicketStore other;
    ApplyTicketText(example, "README example", other, scopes);
    EXPECT_EQ(other.Get(Job("Output/Prn/Linearization/ZRUPath"))->text, "/stand-in/fixtures/layout-4.kln");
    EXPECT_EQ(other.Count({5, 131, "Output/Prn/Info/Head/HeightMMInSteps"}), 2);
    EXPECT_EQ(*other.Get({5, 131, "Output/Prn/Info/Head/HeightMMMax"}), TicketValue::Double(2.5));
}

// ---- the host side of the callbacks, through the module's own ticket wrappers

TEST(TicketStore, AnswersTheWrappers) {
    TicketStore store;
    MTICKET_ACCESS* t = store.Table();
    // Reader and writer are two views of one table, so what the writer stores has to come back
    // from the same store through the reader.
    const auto* reader = static_cast<const MTICKET_READ*>(t);
    const auto* writer = static_cast<const MTICKET_MODIFY*>(t);

    // Vectors written as -1, 1, 2 come back whole.
    ASSERT_TRUE(writer->SetVectorParameter(3, 1, "V", std::vector<int>{7, 8, 9}));
    std::vector<int> ints;
    ASSERT_TRUE(reader->GetVectorParameter(3, 1, "V", ints));
    EXPECT_EQ(ints, (std::vector<int>{7, 8, 9}));
    ASSERT_TRUE(writer->SetVectorParameter(3, 1, "S", std::vector<std::string>{"x", "yy"}));
    std::vector<std::string> strings;
    ASSERT_TRUE(reader->GetVectorParameter(3, 1, "S", strings));
    EXPECT_EQ(strings, (std::vector<std::string>{"x", "yy"}));
    // An empty vector deletes the key.
    ASSERT_TRUE(writer->SetVectorParameter(3, 1, "S", std::vector<std::string>{}));
    EXPECT_FALSE(store.Has({3, 1, "S"}));

    // A sparse vector: the count is the highest index + 1, the gap is absent.
    store.Set({3, 1, "Sparse"}, 0, TicketValue::Int(1));
    store.Set({3, 1, "Sparse"}, 2, TicketValue::Int(3));
    // Drops the 7, 8, 9 of the earlier read, so the result below can come only from the sparse
    // key.
    ints.clear();
    ASSERT_TRUE(reader->GetVectorParameter(3, 1, "Sparse", ints));
    // The wrapper skips the absent element instead of filling it in: the count is 3 but two values
    // come back. Positions in the vector therefore need not match ticket indexes.
    EXPECT_EQ(ints, (std::vector<int>{1, 3}));

    std::string text;
    // Index -1 addresses the key as a single value rather than one element of a list.
    store.Set({3, 1, "Name"}, -1, TicketValue::String("Pro"));
    EXPECT_TRUE(reader->GetParameter(3, 1, "Name", text));
    EXPECT_EQ(text, "Pro");
    EXPECT_FALSE(reader->GetParameter(3, 1, "Missing", text));
    // `text` still held "Pro" before the failed read, so this shows that the wrapper empties its
    // output when the key is absent.
    EXPECT_TRUE(text.empty());
}

TEST(TicketStore, ScalarTypesAndConversions) {
    TicketStore store;
    store.Set(Job("I"), -1, TicketValue::Int(-5));
    store.Set(Job("D"), -1, TicketValue::Double(720.0));
    store.Set(Job("F"), -1, TicketValue::Double(719.5));
    store.Set(Job("U"), -1, TicketValue::UInt(4000000000u));
    store.Set(Job("S"), -1, TicketValue::String("s"));
    // The length is passed because the first byte is zero; built from the bare literal, the string
    // would be empty.
    store.Set(Job("B"), -1, TicketValue::Bytes(std::string("\0\1", 2)));
    int i = 0;
    double d = 0;
    uint32_t u = 0;
    // The callback returns 1 when it has filled the output and 0 when it refuses. A number is
    // converted only if the requested type can represent it: -5 goes into a double but not into an
    // unsigned int, and 720.0 goes into an int but 719.5 does not.
    EXPECT_EQ(store.GetParameter(3, 1, "I", PARAM_TYPE_INT, &i, -1), 1);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(store.GetParameter(3, 1, "I", PARAM_TYPE_DOUBLE, &d, -1), 1);
    EXPECT_EQ(d, -5.0);
    EXPECT_EQ(store.GetParameter(3, 1, "I", PARAM_TYPE_UINT, &u, -1), 0);  // negative
    EXPECT_EQ(store.GetParameter(3, 1, "D", PARAM_TYPE_INT, &i, -1), 1);   // a whole double
    EXPECT_EQ(i, 720);
    EXPECT_EQ(store.GetParameter(3, 1, "F", PARAM_TYPE_INT, &i, -1), 0);  // not whole
    EXPECT_EQ(store.GetParameter(3, 1, "U", PARAM_TYPE_UINT, &u, -1), 1);
    EXPECT_EQ(u, 4000000000u);
    // Unsigned to int is the exception to keeping the value: 4000000000 is handed over bit for bit
    // and reads as -294967296, so the check casts it back.
    EXPECT_EQ(store.GetParameter(3, 1, "U", PARAM_TYPE_INT, &i, -1), 1);  // the 32-bit pattern
    EXPECT_EQ(static_cast<uint32_t>(i), 4000000000u);
    EXPECT_EQ(store.GetParameter(3, 1, "S", PARAM_TYPE_INT, &i, -1), 0);
    const char* s = nullptr;
    EXPECT_EQ(store.GetParameter(3, 1, "S", PARAM_TYPE_STRING, &s, -1), 1);
    EXPECT_STREQ(s, "s");
    // Numbers are not turned into text, just as the string above is not parsed into a number.
    EXPECT_EQ(store.GetParameter(3, 1, "I", PARAM_TYPE_STRING, &s, -1), 0);
    TICKET_BYTES b{};
    EXPECT_EQ(store.GetParameter(3, 1, "B", PARAM_TYPE_BYTES, &b, -1), 1);
    EXPECT_EQ(b.length, 2u);
    int type = 0;
    // The query type asks what is stored, not for the value, and writes the type code into an int.
    EXPECT_EQ(store.GetParameter(3, 1, "D", PARAM_TYPE_QUERY, &type, -1), 1);
    EXPECT_EQ(type, PARAM_TYPE_DOUBLE);
    int count = 0;
    // A single value counts as one element. For an absent key the count request itself fails, so
    // callers must look at the return value and not at `count`.
    EXPECT_EQ(store.GetParameter(3, 1, "S", PARAM_TYPE_COUNT, &count, -1), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(store.GetParameter(3, 1, "Missing", PARAM_TYPE_COUNT, &count, -1), 0);
    // A null output or a null key is refused with 0, not dereferenced.
    EXPECT_EQ(store.GetParameter(3, 1, "I", PARAM_TYPE_INT, nullptr, -1), 0);
    EXPECT_EQ(store.GetParameter(3, 1, nullptr, PARAM_TYPE_INT, &i, -1), 0);

    // Writes: unknown types and null values are refused; type 0 deletes.
    EXPECT_EQ(store.SetParameter(3, 1, "I", 77, &i, -1), 0);
    EXPECT_EQ(store.SetParameter(3, 1, "I", PARAM_TYPE_INT, nullptr, -1), 0);
    // The null value is accepted here because this type code means deletion when writing; in a
    // read the same constant asks for the stored type.
    EXPECT_EQ(store.SetParameter(3, 1, "I", PARAM_TYPE_QUERY, nullptr, -1), 1);
    EXPECT_FALSE(store.Has(Job("I")));
}

TEST(TicketStore, ReportsTheModulesWritesAndControls) {
    TicketStore store;
    std::vector<std::string> seen;
    // Each write becomes one string, so a single comparison checks order, value and deletion
    // together. The lambda holds `seen` by reference, so the vector must be alive whenever the
    // callback runs.
    store.SetWriteObserver([&](const prnhost::TicketWrite& w) {
        seen.push_back(w.address.key + (w.deleted ? " deleted" : " " + w.value.Describe()));
    });
    std::vector<int> codes;
    store.SetControlObserver([&](const prnhost::TicketControl& c) { codes.push_back(c.code); });
    store.Set(Job("HostSide"), -1, TicketValue::Int(1));  // host edits are not reported
    int percent = 40;
    // Goes through the table's function pointer with its host context, the route a module's write
    // takes. That is what sets it apart from `Set` above, which must not reach the observer.
    store.Table()->pfnSetParameter(store.Table()->hostContext, 3, 1, "Output/Progress/Percent",
                                   PARAM_TYPE_INT, &percent, -1);
    store.Table()->pfnSetParameter(store.Table()->hostContext, 3, 1, "Msg", PARAM_TYPE_STRING,
                                   const_cast<char*>("hi \"x\""), -1);
    store.Table()->pfnSetParameter(store.Table()->hostContext, 3, 1, "Msg", PARAM_TYPE_QUERY, nullptr, -1);
    int result = 0;
    EXPECT_EQ(store.Table()->pfnControl(store.Table()->hostContext, 3, 9, 102, &result), 1);
    // Control 102 was called with handle 9 and hands that handle back through the result pointer.
    EXPECT_EQ(result, 9);
    // Code 0 is accepted with a null result pointer and still reaches the control observer, hence
    // the 0 after 102 in `codes`.
    EXPECT_EQ(store.Table()->pfnControl(store.Table()->hostContext, -3, -3, 0, nullptr), 1);
    // `HostSide` must not appear here. `Describe` puts the type first, then the value, with text
    // quoted and its inner quotes escaped.
    EXPECT_EQ(seen, (std::vector<std::string>{"Output/Progress/Percent int 40", "Msg string \"hi \\\"x\\\"\"",
                                              "Msg deleted"}));
    EXPECT_EQ(codes, (std::vector<int>{102, 0}));
}

}  // namespace

TEST(TicketFile, VariablesAreReplacedBeforeTheLineIsRead) {
    TicketStore store;
    prnhost::TicketScopes scopes;
    scopes.variables = {{"DIR", "/out"}, {"KLN", "/k"}};
    // Replacement works inside quotes, several times in one value, and in a bare word.
    ApplyTicketText("job A string \"${DIR}/x ${KLN}\"\njob B string ${KLN}\n", "vars", store, scopes);
    EXPECT_EQ(store.Get(Job("A"))->text, "/out/x /k");
    EXPECT_EQ(store.Get(Job("B"))->text, "/k");
    // A name without its closing brace is reported as an unknown variable too, not as a separate
    // kind of error.
    for (const char* bad : {"job C string ${NOPE}\n", "job C string ${KLN\n"}) {
        SCOPED_TRACE(bad);
        try {
            ApplyTicketText(bad, "vars", store, scopes);
            ADD_FAILURE() << "no error";
        } catch (const TicketFileError& e) {
            EXPECT_EQ(e.line(), 1);
            EXPECT_NE(e.reason().find("unknown variable"), std::string::npos) << e.what();
            // The message lists the defined names, so whoever wrote the ticket can see what is
            // available.
            EXPECT_NE(e.reason().find("known: DIR, KLN"), std::string::npos) << e.what();
        }
    }
}

// Every ticket fixture of the tests is a ticket file of this format, so that each can be run by
// hand with prnhost.
TEST(TicketFile, EveryTestFixtureIsATicketFile) {
    // A fixture that uses any other variable would throw, so a new name has to be added to this
    // map.
    const prnhost::TicketScopes scopes{1, {{"DIR", "/out"}, {"KLN", "/k"}, {"STUBS", "/s"}}};
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PRN_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".ticket") continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        // A store per file means the model found below was set by this fixture and not left over
        // from another.
        TicketStore store;
        EXPECT_NO_THROW(prnhost::ApplyTicketFile(entry.path().string(), store, scopes));
        EXPECT_TRUE(store.Has(Job("Output/Prn/Printer/Model")));
    }
    // Without this check the test would pass with nothing verified if the folder held no ticket
    // files.
    EXPECT_GT(files, 0);
}

namespace {

// Called once for each visited ticket. `user` carries the caller's result vector through the
// untyped pointer, so the cast must match what is passed to the walk. `ticket` is already bound to
// one scope and handle, which is why the read needs only a key.
int CollectWalk(void* user, int scope, int handle, STICKET_ACCESS* ticket) {
    std::vector<int> models;
    // The return value is ignored on purpose of the count: a ticket without this key leaves
    // `models` empty and is recorded with 0.
    static_cast<const STICKET_READ*>(ticket)->GetVectorParameter("Output/Prn/Info/Manufacturer/PrnID",
                                                                 models);
    static_cast<std::vector<std::vector<int>>*>(user)->push_back(
        {scope, handle, static_cast<int>(models.size())});
    return 1;
}

}  // namespace

// The export walks the paper tickets (scope 10); the information ticket's own model list (scope 5)
// must not pass for one.
TEST(TicketStore, WalkVisitsOnlyTheScopeAskedFor) {
    TicketStore store;
    store.SetList({5, 1, "Output/Prn/Info/Manufacturer/PrnID"},
                  {TicketValue::Int(104), TicketValue::Int(105)});
    store.SetList({10, 7, "Output/Prn/Info/Manufacturer/PrnID"}, {TicketValue::Int(152)});
    // This ticket has no model list, which shows that the walk picks tickets by scope and not by
    // the keys they hold.
    store.Set({10, 9, "Other"}, -1, TicketValue::Int(1));
    std::vector<std::vector<int>> seen;
    MTICKET_ACCESS* t = store.Table();
    // Returns the number of tickets visited: handles 7 and 9 of scope 10. Handle 1 of scope 5
    // holds the same key with two models and would show up as {5, 1, 2} if the scope were not
    // respected.
    EXPECT_EQ(t->pfnWalkTickets(t->hostContext, &CollectWalk, &seen, 10), 2);
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{10, 7, 1}, {10, 9, 0}}));
}
