// The writers of one model in their order inside a whole export, models without media, and the
// supported cut-sheet list that the export writes after the last model.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "export_writer_fixture.h"
#include "printerdb/export/prn_info_xml.h"

namespace {

using namespace prntest;

// The element handed to each export call here. No result is looked up under this number: the tests
// read handle 0 or a model id.
constexpr int kPluginElement = 12;
// Has to be an id that the database offers, since the tests reach its record through at(), which
// throws on an unknown key.
constexpr int kPinnedModel = 152;

// Each writer of a model, in the order the export runs them, with the key stems it writes under.
struct WriterKeys {
    // A label for the comparison and its failure message only; nothing is called through it.
    const char* writer;
    std::vector<const char*> stems;
};
// The row order is itself the expected result, so a row moves only when the export's call order
// does. Stems may overlap, as Media/ and Media/Spec/ do, because WriterOf settles them by length
// and not by row.
const std::vector<WriterKeys>& Writers() {
    static const std::vector<WriterKeys> writers = {
        {"SetStandardInfoXML", {"Output/Prn/Info/Manufacturer/", "Output/Prn/Info/Meta"}},
        {"GetPrinterDotSizeXML", {"Output/Prn/Info/DotSize/"}},
        {"GetPrinterClcMediaXML", {"Output/Prn/Info/CLC/"}},
        {"GetPrinterPaperXML", {"Output/Prn/Info/Media/", "Output/PPD/Info/Media/"}},
        {"GetPrinterPaperTrayXML", {"Output/Prn/Info/Tray/"}},
        {"GetPrinterMediaID", {"Output/Prn/Info/Media/Spec/"}},
        {"GetPrinterAltMediaType", {"Output/Prn/Info/AltMediaType"}},
        {"GetPrinterHeater", {"Output/Prn/Info/Heater/"}},
        {"GetPrinterGUIPlugins", {"Output/Prn/GUIPlugins/FeatureRectanglePluginID"}},
        {"GetPrinterJEGUIPlugins", {"Output/Prn/GUIPluginsJE/"}},
        {"GetPrinterXAMLDialogLayoutDescription", {"Output/Prn/GUIPlugins/XAMLDialogLayoutDescription"}},
        {"GetPrintHeadSpeed", {"Output/Prn/Info/Printheadspeed/"}},
        {"GetPageSpacing", {"Output/Prn/Info/Pagespacing/"}},
        {"GetCutterParameters", {"Output/Prn/Info/CutterParameters/"}},
        {"GetPrinterHeadInfo", {"Output/Prn/Info/Head/"}},
        {"GetPrinterInkXML", {"Output/Prn/Info/Ink/", "Output/Prn/Info/Color/"}},
        {"GetPrinterResXML", {"Output/Prn/Info/Resolution/", "Output/Prn/Info/Quality/Index"}},
        {"GetPrinterQualityXML", {"Output/Prn/Info/Quality/"}},
        {"SetPrinterOptionListXML", {"Output/Prn/Info/Option/"}},
        {"SetPrinterCustomGuiListXML",
         {"Output/Prn/Info/CustomGui/", "Output/Prn/Info/CustomGuiConstraints/"}},
        {"GetInkPreLimitXML", {"Output/Prn/Info/Resolution_"}},
        {"GetHalftoneModeXML", {"Output/Prn/Info/Halftone/"}},
        {"GetPrinterPortXML", {"Output/Prn/Info/Port/"}},
        {"GetPrinterSpotColorInkXML", {"Output/Prn/Info/Color/SpotColors"}},
        {"SetLinOptions", {"Output/Prn/Info/Linearization/"}},
    };
    return writers;
}

// The writer of a key: the one with the longest stem that begins the key.
std::string WriterOf(const std::string& key) {
    // Returned when no stem fits, so an unlisted key shows up by name in the failed comparison
    // instead of being lost.
    std::string writer = "unknown key " + key;
    std::size_t longest = 0;
    for (const WriterKeys& w : Writers())
        for (const char* stem : w.stems) {
            const std::string s = stem;
            // With position 0, rfind can match only at the start, which makes it a prefix test.
            // "Output/Prn/Info/Media/Spec/TypeID" fits the 22-character stem ending in Media/ and
            // the 27-character one ending in Spec/; the longer wins, so the key counts for
            // GetPrinterMediaID.
            if (key.rfind(s, 0) == 0 && s.size() > longest) {
                longest = s.size();
                writer = w.writer;
            }
        }
    return writer;
}

// A record on which every writer has something to write.
void FillEveryBlock(CVodraPrinter& db, PrinterType& r) {
    // Empty dot sizes, CLC media, inks and spot colours write no key, and their writers would then
    // be missing from the trace. Port and linearization keys come out even for a bare record, so
    // they get no line here.
    CVodraPrinter::setDotsize(r, "Small", 1, false);
    r.clcMediaTypes = {{"CLC paper", 3}};
    // Takes whatever size the table holds first, so no paper id is fixed here, and paper and tray
    // refer to the same existing row.
    const int sheet = db.paperSizes.begin()->first;
    CVodraPrinter::setPaper(r, sheet, {9, -1}, 300, 300, 300, 300, false, PaperMarginType::eUserDefNone);
    CVodraPrinter::setTray(r, "Roll", 9, sheet, true, false);
    CVodraPrinter::SetMediaType(r, "Banner", 40);
    r.altMediaTypes = {{"Alt", 70}};
    CVodraPrinter::addHeater(r, "Pre Heater", 19, 30, 50, 1, 40);
    r.guiPluginIDs = {"rect"};
    r.jeGuiPluginIDs = {"rect-je"};
    r.xamlDialogLayout = "<Layout/>";
    r.headSpeedDefault = 2;
    r.pageSpaceDefault = 0;
    r.cutterForceDefault = 100;
    // Without an ink the ink writer writes nothing at all, and the colour mode below would not
    // appear either.
    r.inkIDs = {244};
    CVodraPrinter::setColorMode(r, "CMYK", 1, 0);
    CVodraPrinter::setResolutionV(r, 720, 720, {0, -2});
    CVodraPrinter::SetQuality(r, "Fine", 0);
    OptionListType option;
    CVodraPrinter::SetOptionList(option, "Print direction", 1, 1, 0);
    r.options.push_back(option);
    CVodraPrinter::CustomGui_AddList(&r.customGuiItems, 24, "Hd", "Header", "", "");
    // One limit is enough for one key, Resolution_720_720/InkPreLimit1. The underscore in its stem
    // keeps it apart from the Resolution/ keys.
    r.inkPreLimits = {{720, 720, {0.5}}};
    CVodraPrinter::SetHalftone(r, "Screen", 1, 1);
    CVodraPrinter::addSpotColorInk(r, "WHITE_INK");
}

TEST(ExportOrder, OneModelsWritersRunInTheirOrder) {
    FakeTicketHost host;
    CVodraPrinter db(CVodraPrinter::StartParameter{});
    FillEveryBlock(db, db.models.at(kPinnedModel));
    ASSERT_EQ(PrinterInfoToTicket(&db, host.table(), kPluginElement, 0, nullptr), 84);

    std::vector<std::string> ran;
    for (const FakeTicketHost::Write& w : host.Writes()) {
        // Writes for other models, and lists in element 0 such as the merged spot colours, would
        // break up this model's sequence.
        if (w.scope != 5 || w.handle != kPinnedModel) continue;
        const std::string writer = WriterOf(w.key);
        // Folds a run of keys from one writer into one name: Ink/Name, Ink/Value and Color/Name
        // give a single GetPrinterInkXML. Only neighbours are folded, so a writer that ran twice
        // with another between would appear twice and fail the comparison.
        if (ran.empty() || ran.back() != writer) ran.push_back(writer);
    }
    std::vector<std::string> expected;
    std::transform(Writers().begin(), Writers().end(), std::back_inserter(expected),
                   [](const WriterKeys& w) { return std::string(w.writer); });
    // A new writer needs both its row in Writers and a higher number here.
    ASSERT_EQ(expected.size(), 25u);
    EXPECT_EQ(ran, expected);
}

TEST(ExportOrder, ModelsWithoutMediaExportNoMedia) {
    // Every model of the table without media types but one synthetic model.
    FakeTicketHost host;
    CVodraPrinter db(CVodraPrinter::StartParameter{});
    // Clearing has to come before the one media type is added, or that would be wiped too.
    for (auto& [id, record] : db.models) {
        record.mediaTypes.clear();
        record.altMediaTypes.clear();
    }
    CVodraPrinter::SetMediaType(db.models.at(kPinnedModel), "Banner", 40);
    ASSERT_EQ(PrinterInfoToTicket(&db, host.table(), kPluginElement, 0, nullptr), 84);
    for (const FakeTicketHost::Write& w : host.Writes()) {
        // The stem includes Spec/ because the closing sheet list also writes under Media/, into
        // element 0, and those keys are allowed here.
        const bool media = w.key.rfind("Output/Prn/Info/Media/Spec/", 0) == 0 ||
                           w.key.rfind("Output/Prn/Info/AltMediaType", 0) == 0;
        if (media) {
            EXPECT_EQ(w.handle, kPinnedModel) << w.key;
        }
    }
    EXPECT_EQ(host.GetIntVector(5, kPinnedModel, "Output/Prn/Info/Media/Spec/TypeID"),
              (std::vector<int>{40}));
    // Every model still gets its trays and papers.
    EXPECT_TRUE(host.Has(5, 3227, "Output/Prn/Info/Tray/Default"));
    EXPECT_FALSE(host.Has(5, 3227, "Output/Prn/Info/Media/Spec/TypeID"));
}

TEST(ExportOrder, SupportedSheetListAfterTheLastModel) {
    FakeTicketHost host;
    CVodraPrinter db(CVodraPrinter::StartParameter{});
    ASSERT_EQ(PrinterInfoToTicket(&db, host.table(), kPluginElement, 0, nullptr), 84);
    // Written once, after every model's element.
    const std::vector<FakeTicketHost::Write> all = host.Writes();
    // Searches a named vector, since version and the end iterators below must belong to one
    // container.
    const auto version = std::find_if(all.begin(), all.end(), [](const FakeTicketHost::Write& w) {
        return w.handle == 0 && w.key == "Output/Prn/Info/Media/ListVersion";
    });
    ASSERT_NE(version, all.end());
    // From that key to the end of the trace nothing may go to 3227; other handles are not looked
    // at.
    EXPECT_TRUE(
        std::none_of(version, all.end(), [](const FakeTicketHost::Write& w) { return w.handle == 3227; }));
    EXPECT_EQ(host.GetInt(5, 0, "Output/Prn/Info/Media/ListVersion"), 3);

    const std::vector<int> ids = host.GetIntVector(5, 0, "Output/Prn/Info/Media/ID");
    const std::vector<double> widths = host.GetDoubleVector(5, 0, "Output/Prn/Info/Media/Size/Width");
    // The sort check and the loop below both pass on an empty list, so emptiness is ruled out
    // first.
    ASSERT_FALSE(ids.empty());
    ASSERT_EQ(widths.size(), ids.size());
    // Read backwards the widths must rise or stay equal, so the list runs from widest to
    // narrowest. Widths 300, 210, 210 reverse to 210, 210, 300 and pass.
    EXPECT_TRUE(std::is_sorted(widths.rbegin(), widths.rend()));
    for (int id : ids) {
        const PaperSizeType& row = db.paperSizes.at(id);
        EXPECT_EQ(row.formType, kPaperFormSheet) << id;
        EXPECT_FALSE(row.userDefined) << id;
    }
}

TEST(ExportOrder, PaperFilterKeepsTheSheetsThatModelsExport) {
    FakeTicketHost host;
    CVodraPrinter db(CVodraPrinter::StartParameter{});
    // Two cut sheets of different sizes, exported by two models.
    std::vector<int> sheets;
    for (const auto& [id, row] : db.paperSizes) {
        if (row.formType != kPaperFormSheet || row.userDefined) continue;
        // The list is ordered by width, so two sheets of equal width would leave the expected
        // order open. The emptiness test comes first because sheets[0] does not exist before the
        // first hit.
        if (!sheets.empty() && db.paperSizes.at(sheets[0]).width == row.width) continue;
        sheets.push_back(id);
        if (sheets.size() == 2) break;
    }
    ASSERT_EQ(sheets.size(), 2u);
    // With all papers gone, the two sheets set next are the only ones the models export, so the
    // exact comparison below catches any other id.
    for (auto& [id, record] : db.models) record.papers.clear();
    CVodraPrinter::setPaper(db.models.at(152), sheets[0], {}, 0, 0, 0, 0, false,
                            PaperMarginType::eUserDefNone);
    CVodraPrinter::setPaper(db.models.at(3227), sheets[1], {}, 0, 0, 0, 0, false,
                            PaperMarginType::eUserDefNone);
    db.paperFilter = true;
    ASSERT_EQ(PrinterInfoToTicket(&db, host.table(), kPluginElement, 0, nullptr), 84);
    std::vector<int> expected = sheets;
    // The picks are in table order while the export puts the widest first: widths 210 and 297 are
    // swapped, 297 and 210 stay. Equal widths cannot reach this line.
    if (db.paperSizes.at(sheets[1]).width > db.paperSizes.at(sheets[0]).width)
        std::swap(expected[0], expected[1]);
    EXPECT_EQ(host.GetIntVector(5, 0, "Output/Prn/Info/Media/ID"), expected);
}

}  // namespace
