// A model's media types and alternative media types, on synthetic records.
#include <string>
#include <vector>

#include "export_writer_fixture.h"

namespace {

using namespace prntest;

// The tests compare whole traces against these keys, so the spelling and the order of writes both
// count. In the expected entries, Vec takes the key, a number that is 4 for the string lists, 2
// for the int lists and 3 for the double list, and then the number of elements.
constexpr const char* kTypeName = "Output/Prn/Info/Media/Spec/TypeName";
constexpr const char* kTypeID = "Output/Prn/Info/Media/Spec/TypeID";
constexpr const char* kHeaterDef = "Output/Prn/Info/Media/Spec/HeaterDef";
constexpr const char* kSupportedRes = "Output/Prn/Info/Media/Spec/SupportedRes";
constexpr const char* kAltID = "Output/Prn/Info/AltMediaType";
constexpr const char* kAltName = "Output/Prn/Info/AltMediaTypeName";

// Tests fill record() and then export it through table(); what reaches the host is read back under
// kModel. The helpers add to the record and never clear it, so a test that needs a clean start has
// to reset the record itself.
class MediaExport : public ExportWriterTest {
protected:
    // The new media type is reached as the last element, which relies on SetMediaType appending.
    // Each caller finishes with the returned reference before it adds the next media type, so no
    // test depends on references surviving growth of the container.
    MEDIATYPE& Media(const char* name, int id) {
        CVodraPrinter::SetMediaType(record(), name, id);
        return record().mediaTypes.back();
    }
    // X grows by 360 each time (360, 720, 1080) so that no two resolutions are equal. The
    // SupportedRes tests depend only on how many there are.
    void Resolutions(int count) {
        for (int i = 0; i < count; ++i) CVodraPrinter::setResolutionV(record(), 360 * (i + 1), 360, {0, -2});
    }
};

// The record has a media type and an alternative one, so the -1 comes from the table check and not
// from an empty record, which gives 0. The check has to come first: the host must not see a single
// call.
TEST_F(MediaExport, TicketTableCheck) {
    Media("Plain", 1);
    record().altMediaTypes = {{"Alt", 7}};
    EXPECT_EQ(GetPrinterMediaID(kModel, brokenTable(), nullptr, 0), -1);
    EXPECT_EQ(GetPrinterAltMediaType(kModel, brokenTable(), nullptr, 0), -1);
    EXPECT_EQ(host.CallCount(), 0u);
}

TEST_F(MediaExport, NoMediaTypesWritesNothing) {
    // A model whose media table could not be built: what an earlier export left stays.
    host.SetVector(5, kModel, kTypeID, std::vector<int>{4, 5});
    // The alternative type is there to show that its export also depends on the ordinary media
    // types: with none of those it returns 0 and writes nothing, although it has an entry to
    // offer.
    record().altMediaTypes = {{"Alt", 7}};
    CVodraPrinter::addHeater(record(), "Pre Heater", 19, 30, 50, 1, 40);
    // Forgets the seeding write above, so that Writes() covers the two exports alone. The stored
    // values survive this, which is why the vector 4, 5 can still be read at the end.
    host.ClearRecords();
    EXPECT_EQ(GetPrinterMediaID(kModel, table(), nullptr, 0), 0);
    EXPECT_EQ(GetPrinterAltMediaType(kModel, table(), nullptr, 0), 0);
    EXPECT_TRUE(host.Writes().empty());
    EXPECT_EQ(host.GetIntVector(5, kModel, kTypeID), (std::vector<int>{4, 5}));
}

TEST_F(MediaExport, NamesIdsAndHeaterValues) {
    CVodraPrinter::addHeater(record(), "Pre Heater", 19, 30, 50, 1, 40);
    CVodraPrinter::addHeater(record(), "Platen Heater", 51, 30, 50, 1, 45);
    CVodraPrinter::addHeater(record(), "After Heater", 67, 30, 55, 1, 50);
    // One value for three heaters: Banner sets the first heater only, and Film none at all.
    Media("Banner", 40).heaterDefaults = {35};
    Media("Film", 41);
    EXPECT_EQ(GetPrinterMediaID(kModel, table(), nullptr, 0), 2);
    EXPECT_EQ(Trace(),
              (std::vector<KeyWrite>{Vec(kTypeName, 4, 2), Vec(kTypeID, 2, 2), Vec(kHeaterDef, 3, 6)}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kTypeName), (std::vector<std::string>{"Banner", "Film"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kTypeID), (std::vector<int>{40, 41}));
    // One row for each media type, one column for each heater, gaps filled from the heater's own
    // default. Banner gives 35 and takes 45 and 50; Film takes 40, 45 and 50. Two types times
    // three heaters make the six elements in the trace.
    EXPECT_EQ(host.GetDoubleVector(5, kModel, kHeaterDef), (std::vector<double>{35, 45, 50, 40, 45, 50}));

    // Values beyond the model's heaters are not exported.
    record().mediaTypes.back().heaterDefaults = {31, 32, 33, 34};
    host.ClearRecords();
    GetPrinterMediaID(kModel, table(), nullptr, 0);
    // Film now fills all three columns itself, and its 34 has no fourth heater to belong to, so
    // the list keeps its length of six.
    EXPECT_EQ(host.GetDoubleVector(5, kModel, kHeaterDef), (std::vector<double>{35, 45, 50, 31, 32, 33}));

    // No media type with heater values: HeaterDef goes although the model has heaters.
    for (MEDIATYPE& m : record().mediaTypes) m.heaterDefaults.clear();
    host.ClearRecords();
    GetPrinterMediaID(kModel, table(), nullptr, 0);
    // The host still holds the six values of the export before, so the key has to be deleted;
    // merely not writing it would leave the old list in place.
    EXPECT_EQ(Trace(),
              (std::vector<KeyWrite>{Vec(kTypeName, 4, 2), Vec(kTypeID, 2, 2), Deleted(kHeaterDef)}));

    // Heater values but no heaters: nothing to export either.
    record().heaters.clear();
    record().mediaTypes.front().heaterDefaults = {35};
    host.ClearRecords();
    GetPrinterMediaID(kModel, table(), nullptr, 0);
    // The step before removed the key; a heater value without any heater must not bring it back.
    EXPECT_FALSE(host.Has(5, kModel, kHeaterDef));
}

TEST_F(MediaExport, SupportedResolutions) {
    // With r resolutions, each media type takes exactly r entries in the exported list. A shorter
    // list is filled up with -1, a longer one is cut, and an empty one stands for all indices from
    // 0 to r-1.
    struct Case {
        int resolutions;
        std::vector<std::vector<int>> lists;
        std::vector<int> expected;  // empty: no key
    };
    // First case, r = 3: {0, 2} becomes 0, 2, -1 and the empty list becomes 0, 1, 2. In the third,
    // {1, 0, 1} is cut to 1, 0. If all lists are empty, as in the last case, there is no
    // restriction to export and the key is not written.
    const Case cases[] = {
        {3, {{0, 2}, {}}, {0, 2, -1, 0, 1, 2}},
        {2, {{1}, {}, {0}}, {1, -1, 0, 1, 0, -1}},
        {2, {{1, 0, 1}}, {1, 0}},  // only the first r entries
        {3, {{}, {}}, {}},
    };
    for (const Case& c : cases) {
        // Both helpers append, so without a fresh record the counts of one case would run into the
        // next.
        record() = PrinterType{};
        Resolutions(c.resolutions);
        for (const std::vector<int>& list : c.lists) Media("M", 1).supportedRes = list;
        host.ClearRecords();
        EXPECT_EQ(GetPrinterMediaID(kModel, table(), nullptr, 0), static_cast<int>(c.lists.size()));
        const std::vector<KeyWrite> trace = Trace();
        if (c.expected.empty()) {
            // The three entries are TypeName, TypeID and the deletion of HeaterDef, as no case has
            // heaters. Writes are checked here, not presence, because the host may still hold the
            // list of an earlier case.
            EXPECT_EQ(trace.size(), 3u);
            EXPECT_TRUE(host.WritesTo(kSupportedRes).empty());
        } else {
            // Has to be an ASSERT: the next line indexes trace[3].
            ASSERT_EQ(trace.size(), 4u);
            EXPECT_EQ(trace[3], Vec(kSupportedRes, 2, static_cast<int>(c.expected.size())));
            EXPECT_EQ(host.GetIntVector(5, kModel, kSupportedRes), c.expected) << c.resolutions;
        }
    }
}

// Two media types, the first with mode lists 0 and 5, inks and limits, the second with list 15.
class MediaModes : public MediaExport {
protected:
    // Each number in the three limit arrays differs from its neighbours and from the same place in
    // the other arrays, so a swapped array or element shows up. exportMediaModes is left alone
    // here; the tests that want the mode lists set it themselves.
    MediaModes() {
        MEDIATYPE& a = Media("Banner", 40);
        // The slot number becomes the last part of the key: slot 0 is written as ".../TypeID40/0"
        // and slot 5 as ".../TypeID40/5". Slots left empty produce no key.
        a.modeTables[0] = {1, 2};
        a.modeTables[5] = {3};
        a.inkTypes = {244, 245};
        // Film has neither this flag nor limits, and no LightInSolid key is expected for it.
        a.hasLightInSolid = true;
        a.lightInSolidMax = {9, 8, 7, 6};
        a.lightInSolidDefault = {5, 4, 3, 2};
        a.lightInSolidMin = {1, 0, -1, -2};
        MEDIATYPE& b = Media("Film", 41);
        b.modeTables[15] = {4, 5, 6};
    }
};

TEST_F(MediaModes, ListsInkTypesAndLimitsInOrder) {
    record().exportMediaModes = true;
    EXPECT_EQ(GetPrinterMediaID(kModel, table(), nullptr, 0), 2);
    const std::string a = "Output/Prn/Info/Media/Spec/TypeID40/";
    const std::string b = "Output/Prn/Info/Media/Spec/TypeID41/";
    // The order shows two passes. The first goes through the media types and writes each one's
    // mode lists by rising slot, then its ink types; the second writes the limits. That is why
    // Film's list 15 stands before Banner's LightInSolid keys.
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{
                           Vec(kTypeName, 4, 2), Vec(kTypeID, 2, 2), Deleted(kHeaterDef), Vec(a + "0", 2, 2),
                           Vec(a + "5", 2, 1), Vec(a + "InkType", 2, 2), Vec(b + "15", 2, 3),
                           Vec(a + "LightInSolid/Max", 2, 4), Vec(a + "LightInSolid/Default", 2, 4),
                           Vec(a + "LightInSolid/Min", 2, 4)}));
    EXPECT_EQ(host.GetIntVector(5, kModel, a + "0"), (std::vector<int>{1, 2}));
    EXPECT_EQ(host.GetIntVector(5, kModel, a + "5"), (std::vector<int>{3}));
    EXPECT_EQ(host.GetIntVector(5, kModel, a + "InkType"), (std::vector<int>{244, 245}));
    EXPECT_EQ(host.GetIntVector(5, kModel, b + "15"), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(host.GetIntVector(5, kModel, a + "LightInSolid/Max"), (std::vector<int>{9, 8, 7, 6}));
    EXPECT_EQ(host.GetIntVector(5, kModel, a + "LightInSolid/Default"), (std::vector<int>{5, 4, 3, 2}));
    EXPECT_EQ(host.GetIntVector(5, kModel, a + "LightInSolid/Min"), (std::vector<int>{1, 0, -1, -2}));
}

TEST_F(MediaModes, OemElevenNamesTheListsMediatype) {
    record().exportMediaModes = true;
    // The last argument is the OEM ID. With 11, slot 0 is written as "Mediatype0" instead of "0",
    // and the plain name must not appear beside it.
    EXPECT_EQ(GetPrinterMediaID(kModel, table(), nullptr, 11), 2);
    const std::string a = "Output/Prn/Info/Media/Spec/TypeID40/";
    EXPECT_EQ(host.GetIntVector(5, kModel, a + "Mediatype0"), (std::vector<int>{1, 2}));
    EXPECT_EQ(host.GetIntVector(5, kModel, a + "Mediatype5"), (std::vector<int>{3}));
    EXPECT_TRUE(host.Has(5, kModel, "Output/Prn/Info/Media/Spec/TypeID41/Mediatype15"));
    EXPECT_FALSE(host.Has(5, kModel, a + "0"));
    // The ink types and limits keep their names.
    EXPECT_TRUE(host.Has(5, kModel, a + "InkType"));
    EXPECT_TRUE(host.Has(5, kModel, a + "LightInSolid/Max"));
}

// exportMediaModes governs the ink types as well as the mode lists: Banner's InkType key is
// missing here too, while its limits are written regardless.
TEST_F(MediaModes, WithoutModeExportOnlyTheLimits) {
    EXPECT_EQ(GetPrinterMediaID(kModel, table(), nullptr, 0), 2);
    const std::string a = "Output/Prn/Info/Media/Spec/TypeID40/";
    EXPECT_EQ(Trace(),
              (std::vector<KeyWrite>{Vec(kTypeName, 4, 2), Vec(kTypeID, 2, 2), Deleted(kHeaterDef),
                                     Vec(a + "LightInSolid/Max", 2, 4), Vec(a + "LightInSolid/Default", 2, 4),
                                     Vec(a + "LightInSolid/Min", 2, 4)}));
}

// The media ID is part of the key, so two types with ID 40 share ".../TypeID40/3". Both lists are
// written and the second replaces the first. TypeID is not reduced to distinct values, and the
// result counts media types, hence 2.
TEST_F(MediaExport, SameMediaIdTwiceTheLaterWins) {
    record().exportMediaModes = true;
    Media("First", 40).modeTables[3] = {1};
    Media("Second", 40).modeTables[3] = {2};
    EXPECT_EQ(GetPrinterMediaID(kModel, table(), nullptr, 0), 2);
    EXPECT_EQ(host.WritesTo("Output/Prn/Info/Media/Spec/TypeID40/3").size(), 2u);
    EXPECT_EQ(host.GetIntVector(5, kModel, "Output/Prn/Info/Media/Spec/TypeID40/3"), (std::vector<int>{2}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kTypeID), (std::vector<int>{40, 40}));
}

TEST_F(MediaExport, AlternativeMediaTypes) {
    // Needed to get past the case without media types, which also returns 0 but leaves the host
    // untouched.
    Media("Plain", 1);
    EXPECT_EQ(GetPrinterAltMediaType(kModel, table(), nullptr, 0), 0);
    // An empty alternative list deletes both keys, so entries of an earlier export do not stay
    // behind.
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Deleted(kAltID), Deleted(kAltName)}));

    record().altMediaTypes = {{"Alt A", 70}, {"Alt B", 71}};
    host.ClearRecords();
    EXPECT_EQ(GetPrinterAltMediaType(kModel, table(), nullptr, 0), 2);
    // IDs go before names here, the reverse of GetPrinterMediaID, which writes TypeName first.
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec(kAltID, 2, 2), Vec(kAltName, 4, 2)}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kAltID), (std::vector<int>{70, 71}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kAltName), (std::vector<std::string>{"Alt A", "Alt B"}));
}

}  // namespace
