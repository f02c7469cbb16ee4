// Printer options, custom dialog items and their constraints, the dialog layout and the dialog
// plug-in IDs of one model.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export_writer_fixture.h"

namespace {

using namespace prntest;
namespace fs = std::filesystem;

constexpr const char* kLayoutKey = "Output/Prn/GUIPlugins/XAMLDialogLayoutDescription";
constexpr const char* kPluginKey = "Output/Prn/GUIPlugins/FeatureRectanglePluginID";
constexpr const char* kJePluginKey = "Output/Prn/GUIPluginsJE/FeatureRectanglePluginID";
// Read at 0, 0 and not under the model like the exported keys. It switches on the debug copy of
// the layout when it holds the int 1.
constexpr const char* kDebugKey = "Debug/Extract/XAMLDialogLayoutDescription";
// Written after the rules and before the filters, and deleted when the record has no GUIDs.
constexpr const char* kGuid = "Output/Prn/Info/CustomGuiConstraints/GUID";

// Listed in the order of writing. The first four keys hold one element per option, the six Sup
// keys one element per value of all options together.
const char* const kOptionKeys[] = {"Output/Prn/Info/Option/Name",       "Output/Prn/Info/Option/ID",
                                   "Output/Prn/Info/Option/Default",    "Output/Prn/Info/Option/NumOfSup",
                                   "Output/Prn/Info/Option/Sup/Name",   "Output/Prn/Info/Option/Sup/Index",
                                   "Output/Prn/Info/Option/Sup/Value1", "Output/Prn/Info/Option/Sup/Value2",
                                   "Output/Prn/Info/Option/Sup/Step",   "Output/Prn/Info/Option/Sup/Factor"};
// Also in writing order: the first six keys hold one element per dialog item, the three Sup keys
// one per value. The types array in ItemsAndTheirValues follows the same order.
const char* const kGuiKeys[] = {"Output/Prn/Info/CustomGui/GuiType",  "Output/Prn/Info/CustomGui/NumOfSup",
                                "Output/Prn/Info/CustomGui/ID",       "Output/Prn/Info/CustomGui/Label",
                                "Output/Prn/Info/CustomGui/Default",  "Output/Prn/Info/CustomGui/TicketKey",
                                "Output/Prn/Info/CustomGui/Sup/ID",   "Output/Prn/Info/CustomGui/Sup/Label",
                                "Output/Prn/Info/CustomGui/Sup/Value"};

// Used for the writers that need only the fake host. Tests that may leave a file in the current
// directory use LayoutExport further down.
class DialogExport : public ExportWriterTest {};

// ---- options ----

TEST_F(DialogExport, NoOptionsDeletesAllTenKeys) {
    // An empty list still touches the host: each key is deleted, so no values of an earlier export
    // remain.
    EXPECT_EQ(SetPrinterOptionListXML(kModel, table()), 0);
    std::vector<KeyWrite> expected;
    for (const char* key : kOptionKeys) expected.push_back(Deleted(key));
    EXPECT_EQ(Trace(), expected);
}

TEST_F(DialogExport, OptionValuesAreFlattenedWithCounts) {
    OptionListType first;
    // The numbers after the name are ID, number of values and default, so "Dry time" has ID 4,
    // three values and default 1.
    CVodraPrinter::SetOptionList(first, "Dry time", 4, 3, 1);
    CVodraPrinter::addOption(first, 0, "Off", 0, -1, -1, -1);
    // The arguments after the name are value 1, value 2, factor and step, while the keys come with
    // step before factor. Using 10 and 5 makes a swap visible: the step vector must hold 5 and the
    // factor vector 10.
    CVodraPrinter::addOption(first, 1, "Short", 1, 0, 10, 5);  // factor before step
    CVodraPrinter::addOption(first, 2, "Long", 2, -1, -1, -1);
    OptionListType second;
    CVodraPrinter::SetOptionList(second, "Direction", 9, 2, 0);
    CVodraPrinter::addOption(second, 0, "Bi", 0, -1, -1, -1);
    CVodraPrinter::addOption(second, 1, "Uni", 1, -1, -1, -1);
    record().options = {first, second};
    // The result is the number of values over all options, 3 + 2, and not the number of options.
    EXPECT_EQ(SetPrinterOptionListXML(kModel, table()), 5);

    const int types[] = {4, 2, 2, 2, 4, 2, 2, 2, 2, 2};
    // Two options give two elements in the first four vectors, and their five values give five in
    // the rest.
    const int counts[] = {2, 2, 2, 2, 5, 5, 5, 5, 5, 5};
    std::vector<KeyWrite> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(Vec(kOptionKeys[i], types[i], counts[i]));
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(host.GetStringVector(5, kModel, kOptionKeys[0]),
              (std::vector<std::string>{"Dry time", "Direction"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kOptionKeys[1]), (std::vector<int>{4, 9}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kOptionKeys[2]), (std::vector<int>{1, 0}));
    // These counts are what lets a reader split the flat Sup vectors again: the first three
    // elements belong to "Dry time", the next two to "Direction". The order of options and of
    // their values must therefore be the same in all vectors.
    EXPECT_EQ(host.GetIntVector(5, kModel, kOptionKeys[3]), (std::vector<int>{3, 2}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kOptionKeys[4]),
              (std::vector<std::string>{"Off", "Short", "Long", "Bi", "Uni"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kOptionKeys[5]), (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kOptionKeys[6]), (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kOptionKeys[7]), (std::vector<int>{-1, 0, -1, -1, -1}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kOptionKeys[8]), (std::vector<int>{-1, 5, -1, -1, -1}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kOptionKeys[9]), (std::vector<int>{-1, 10, -1, -1, -1}));
}

// ---- custom dialog ----

TEST_F(DialogExport, NoItemsDeletesAllNineKeysAndTheGuids) {
    EXPECT_EQ(SetPrinterCustomGuiListXML(kModel, table()), 0);
    std::vector<KeyWrite> expected;
    for (const char* key : kGuiKeys) expected.push_back(Deleted(key));
    expected.push_back(Deleted(kGuid));  // and no Rule or Filter key
    EXPECT_EQ(Trace(), expected);
}

TEST_F(DialogExport, ItemsAndTheirValues) {
    std::list<CustomGuiListType>& items = record().customGuiItems;
    CVodraPrinter::CustomGui_AddList(&items, 4, "Cut_Pu", "Cut", "Cut_Pu1", "Output/Prn/Specific/Cut");
    // Added while the cut item is the only one in the list, so both values count for it. The call
    // names no item, so the order of these calls matters.
    CVodraPrinter::CustomGui_AddListValue(&items, "Cut_Pu1", "Off", 0);
    CVodraPrinter::CustomGui_AddListValue(&items, "Cut_Pu2", "On", 1);
    // An item without values, default or ticket key. It must still fill its place in each of the
    // six item vectors, with 0 or an empty string, or the later elements would no longer line up.
    CVodraPrinter::CustomGui_AddList(&items, 1, "Head_Hd", "Header", "", "");
    EXPECT_EQ(SetPrinterCustomGuiListXML(kModel, table()), 2);

    const int types[] = {2, 2, 4, 4, 4, 4, 4, 4, 4};
    const int counts[] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
    std::vector<KeyWrite> expected;
    for (int i = 0; i < 9; ++i) expected.push_back(Vec(kGuiKeys[i], types[i], counts[i]));
    expected.push_back(Deleted(kGuid));
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(host.GetIntVector(5, kModel, kGuiKeys[0]), (std::vector<int>{4, 1}));
    // The cut item owns the first two Sup elements and the header none.
    EXPECT_EQ(host.GetIntVector(5, kModel, kGuiKeys[1]), (std::vector<int>{2, 0}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kGuiKeys[2]), (std::vector<std::string>{"Cut_Pu", "Head_Hd"}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kGuiKeys[4]), (std::vector<std::string>{"Cut_Pu1", ""}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kGuiKeys[6]), (std::vector<std::string>{"Cut_Pu1", "Cut_Pu2"}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kGuiKeys[7]), (std::vector<std::string>{"Off", "On"}));
    // The values were given as the numbers 0 and 1 but are stored as strings.
    EXPECT_EQ(host.GetStringVector(5, kModel, kGuiKeys[8]), (std::vector<std::string>{"0", "1"}));
}

TEST_F(DialogExport, ConstraintRulesGuidsAndFilters) {
    // Media is inserted before Cut, and Tray before Ink, yet the trace below expects Cut and Ink
    // first: keys are exported in sorted order, not in the order they were added.
    record().constraintRules["Media"] = {CustomGuiConstraintRule{"Quality", {3, 1}},
                                         CustomGuiConstraintRule{"Speed", {2}}};
    record().constraintRules["Cut"] = {CustomGuiConstraintRule{"Media", {}}};
    record().constraintGUIDs = {"{guid-1}", "{guid-2}"};
    record().constraintFilters["Tray"] = {"Roll", "Sheet"};
    record().constraintFilters["Ink"] = {"Photo"};
    SetPrinterCustomGuiListXML(kModel, table());

    const std::string rule = "Output/Prn/Info/CustomGuiConstraints/Rule/";
    const std::string filter = "Output/Prn/Info/CustomGuiConstraints/Filter/";
    std::vector<KeyWrite> expected;
    for (const char* key : kGuiKeys) expected.push_back(Deleted(key));
    expected.push_back(Scalar(rule + "ID", 4));
    expected.push_back(Vec(rule + "Num/Cut", 2, 1));
    // The value vector would be empty, so its key is deleted, while the Num and Key vectors keep
    // one element for the rule.
    expected.push_back(Deleted(rule + "Value/Cut"));  // a rule without values
    expected.push_back(Vec(rule + "Key/Cut", 4, 1));
    expected.push_back(Scalar(rule + "ID", 4));
    expected.push_back(Vec(rule + "Num/Media", 2, 2));
    // Three elements because the two Media rules have two values and one value, which go into a
    // single vector.
    expected.push_back(Vec(rule + "Value/Media", 2, 3));
    expected.push_back(Vec(rule + "Key/Media", 4, 2));
    expected.push_back(Vec(kGuid, 4, 2));
    expected.push_back(Vec(filter + "Ink", 4, 1));
    expected.push_back(Vec(filter + "Tray", 4, 2));
    EXPECT_EQ(Trace(), expected);

    // The rule IDs go at index -2, one write per key.
    std::vector<std::string> ruleIDs;
    // Both IDs go to the same key, so the check walks through the recorded writes instead of
    // reading one stored value.
    for (const FakeTicketHost::Write& w : host.WritesTo(rule + "ID")) {
        EXPECT_EQ(w.index, -2);
        ruleIDs.push_back(std::get<std::string>(*w.value));
    }
    EXPECT_EQ(ruleIDs, (std::vector<std::string>{"Cut", "Media"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, rule + "Num/Media"), (std::vector<int>{2, 1}));
    // Values come out sorted within a rule but not across rules: {3, 1} becomes 1, 3 and the 2 of
    // the second rule follows. Num/Media holds 2 and 1, which tells where to split.
    EXPECT_EQ(host.GetIntVector(5, kModel, rule + "Value/Media"), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(host.GetStringVector(5, kModel, rule + "Key/Media"),
              (std::vector<std::string>{"Quality", "Speed"}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kGuid), (std::vector<std::string>{"{guid-1}", "{guid-2}"}));
    EXPECT_EQ(host.GetStringVector(5, kModel, filter + "Tray"), (std::vector<std::string>{"Roll", "Sheet"}));
}

// ---- the ticket-table check ----

TEST_F(DialogExport, TicketTableCheckGatesOnlyTheLayoutAndPluginWriters) {
    // All lists and the layout are filled, so the zero host calls below come from the table check
    // and not from a lack of data.
    record().guiPluginIDs = {"plugin"};
    record().jeGuiPluginIDs = {"je"};
    record().xamlDialogLayout = "<Grid/>";
    OptionListType option;
    CVodraPrinter::SetOptionList(option, "O", 1, 0, 0);
    record().options = {option};
    const MTICKET_ADMIN broken = brokenTable();
    EXPECT_EQ(GetPrinterGUIPlugins(kModel, broken), -1);
    EXPECT_EQ(GetPrinterJEGUIPlugins(kModel, broken), -1);
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, broken, nullptr), -1);
    EXPECT_EQ(host.CallCount(), 0u);
    // The option and dialog writers make no check.
    SetPrinterOptionListXML(kModel, broken);
    SetPrinterCustomGuiListXML(kModel, broken);
    EXPECT_TRUE(host.Has(5, kModel, kOptionKeys[0]));
    EXPECT_FALSE(Trace().empty());
}

TEST_F(DialogExport, PluginIDs) {
    // Empty lists delete their key and return 0; filled ones are written as a string vector and
    // return its length. This differs from the layout writer, which leaves the host alone when
    // there is no layout.
    EXPECT_EQ(GetPrinterGUIPlugins(kModel, table()), 0);
    EXPECT_EQ(GetPrinterJEGUIPlugins(kModel, table()), 0);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Deleted(kPluginKey), Deleted(kJePluginKey)}));

    record().guiPluginIDs = {"a", "b"};
    record().jeGuiPluginIDs = {"c"};
    host.ClearRecords();
    EXPECT_EQ(GetPrinterGUIPlugins(kModel, table()), 2);
    EXPECT_EQ(GetPrinterJEGUIPlugins(kModel, table()), 1);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec(kPluginKey, 4, 2), Vec(kJePluginKey, 4, 1)}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kJePluginKey), (std::vector<std::string>{"c"}));
}

// ---- dialog layout ----

// Runs a test in a fresh current directory, where the layout's debug copy lands.
class LayoutExport : public ExportWriterTest {
protected:
    // The old directory has to be saved before the change, for the destructor to return to. The
    // process ID and test name in the folder name keep tests that run at the same time apart, and
    // remove_all clears what an interrupted run with the same name may have left.
    LayoutExport() {
        previous = fs::current_path();
        folder =
            fs::temp_directory_path() / ("prn_layout_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
    }
    // Leaves the folder before deleting it, so the process does not stay in a removed directory.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~LayoutExport() override {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // Repeats A to Z over 5000 bytes, so that lost or shifted bytes show up in a comparison. The
    // zero byte at index 100 would cut the text to 100 bytes if any step treated it as a C string.
    static std::string Layout() {
        std::string text(5000, 'x');
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('A' + i % 26);
        text[100] = '\0';  // a block of bytes, not a string
        return text;
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file when
    // the function returns. Binary mode keeps the bytes unchanged.
    static void WriteText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Gives an empty string when the file cannot be opened, so a missing copy fails a comparison
    // with Layout(). It follows links.
    static std::string FileText(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path previous, folder;
    // Collects each message as a pair of level and text. In the tests below a copy that was made
    // is logged with 1000 and a failed one with 0.
    RecordingLog log;
};

TEST_F(LayoutExport, NoLayoutWritesAndReadsNothing) {
    // The copy is requested, yet with an empty layout the writer returns before it even looks up
    // this key, as the count of zero host calls shows. The layout key is not deleted either.
    host.SetInt(0, 0, kDebugKey, 1);
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, table(), &log), 0);
    EXPECT_EQ(host.CallCount(), 0u);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(LayoutExport, LayoutGoesAsBytesAndItsDebugCopyOnRequest) {
    record().xamlDialogLayout = Layout();
    host.SetInt(0, 0, kDebugKey, 1);
    // The result is the size of the layout in bytes, and it stays the same whether or not a debug
    // copy is wanted or succeeds.
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, table(), &log), 5000);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Scalar(kLayoutKey, 5)}));
    const std::optional<TicketValue> value = host.Get(5, kModel, kLayoutKey);
    // An assertion that ends the test, because the next line dereferences the optional.
    ASSERT_TRUE(value);
    const std::vector<uint8_t>& bytes = std::get<TicketBytes>(*value).data;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Layout());
    EXPECT_EQ(FileText(folder / "XAMLDialogLayoutDescription_3209.xml"), Layout());
    EXPECT_EQ(log.lines, (std::vector<std::pair<unsigned, std::string>>{
                             {1000, "XAMLDialogLayoutDescription_3209.xml: 5000 bytes"}}));
}

TEST_F(LayoutExport, NoDebugCopyUnlessAsked) {
    record().xamlDialogLayout = Layout();
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, table(), &log), 5000);  // key absent
    host.SetInt(0, 0, kDebugKey, 0);
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, table(), &log), 5000);
    // Replaces the int under the same key. A double of 1.0 does not count as a request, so the
    // type matters as well as the value.
    host.SetDouble(0, 0, kDebugKey, 1.0);  // not an int
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, table(), &log), 5000);
    // Checked once for all three calls, since none of them may leave a file or a log line.
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(host.Has(5, kModel, kLayoutKey));
}

TEST_F(LayoutExport, DebugCopyThatCannotBeMade) {
    record().xamlDialogLayout = Layout();
    host.SetInt(0, 0, kDebugKey, 1);
    // A directory under the copy's name makes the copy fail without any change of permissions,
    // which would not stop a test run as root.
    fs::create_directory(folder / "XAMLDialogLayoutDescription_3209.xml");  // in the way
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, table(), &log), 5000);
    EXPECT_TRUE(host.Has(5, kModel, kLayoutKey));
    EXPECT_EQ(log.lines, (std::vector<std::pair<unsigned, std::string>>{
                             {0, "XAMLDialogLayoutDescription_3209.xml: Unable to create"}}));
    // Without a logger the writer still answers.
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, table(), nullptr), 5000);
}

TEST_F(LayoutExport, DebugCopyOnAFullDiskIsNotReportedAsWritten) {
    record().xamlDialogLayout = Layout();
    host.SetInt(0, 0, kDebugKey, 1);
    WriteText(folder / "XAMLDialogLayoutDescription_3209.xml", "earlier export");
    // A full disk: writes beyond 1000 bytes fail.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. It has to
    // be ignored before the limit is lowered; the write then fails with an error that the writer
    // can report.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers the soft limit only. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards. The layout of 5000 bytes is well over 1000.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are restored,
    // because the limit holds for the whole process and would also hit test output that goes to a
    // file.
    const int result = GetPrinterXAMLDialogLayoutDescription(kModel, table(), &log);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 5000);
    EXPECT_EQ(log.lines, (std::vector<std::pair<unsigned, std::string>>{
                             {0, "XAMLDialogLayoutDescription_3209.xml: Unable to write"}}));
    // The earlier copy stays whole, and no part of the new one is left beside it.
    EXPECT_EQ(FileText(folder / "XAMLDialogLayoutDescription_3209.xml"), "earlier export");
    // Counts the entries of the folder. The earlier copy is the single one allowed, so a partly
    // written file under another name would fail here. Together with the unchanged text above,
    // this rules out writing over the old copy in place.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(LayoutExport, DebugCopyReplacesTheEarlierOneButNeverWritesThroughALink) {
    record().xamlDialogLayout = Layout();
    host.SetInt(0, 0, kDebugKey, 1);
    const fs::path copy = folder / "XAMLDialogLayoutDescription_3209.xml";
    WriteText(copy, "earlier export");
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, table(), &log), 5000);
    EXPECT_EQ(FileText(copy), Layout());

    // A link planted in the current folder under the copy's name, to a file elsewhere.
    const fs::path elsewhere = folder / "elsewhere";
    // Lies inside the test folder, so the destructor removes it too.
    fs::create_directory(elsewhere);
    WriteText(elsewhere / "private", "private");
    // The name has to be free first, since create_symlink fails on an existing entry.
    fs::remove(copy);
    fs::create_symlink(elsewhere / "private", copy);
    // The first export logged its success, and the comparison below expects the message of the
    // second one alone.
    log.lines.clear();
    EXPECT_EQ(GetPrinterXAMLDialogLayoutDescription(kModel, table(), &log), 5000);
    EXPECT_EQ(FileText(elsewhere / "private"), "private");
    // The link is neither followed nor replaced: its target keeps its text, the link itself
    // remains, and the copy is reported as not created. The export still returns 5000, as the copy
    // has no say in the result.
    EXPECT_TRUE(fs::is_symlink(copy));
    EXPECT_EQ(log.lines, (std::vector<std::pair<unsigned, std::string>>{
                             {0, "XAMLDialogLayoutDescription_3209.xml: Unable to create"}}));
}

}  // namespace
