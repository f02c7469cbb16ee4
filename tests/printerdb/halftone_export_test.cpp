// Halftone modes, dot sizes, CLC media and the linearization switches of one model.
#include <string>
#include <vector>

#include "export_writer_fixture.h"

namespace {

using namespace prntest;

// In the traces below, names have type 4 and integers type 2. The vectors of one group are
// parallel: the same index in Name, Value and Version is one mode.
constexpr const char* kHtName = "Output/Prn/Info/Halftone/Name";
constexpr const char* kHtValue = "Output/Prn/Info/Halftone/Value";
constexpr const char* kHtVersion = "Output/Prn/Info/Halftone/Version";
constexpr const char* kHtDefault = "Output/Prn/Info/Halftone/Default";
constexpr const char* kDotName = "Output/Prn/Info/DotSize/Name";
constexpr const char* kDotValue = "Output/Prn/Info/DotSize/Value";
constexpr const char* kClcName = "Output/Prn/Info/CLC/MediaName";
constexpr const char* kClcID = "Output/Prn/Info/CLC/MediaID";
constexpr const char* kSkipInk = "Output/Prn/Info/Linearization/SkipInklimit";
constexpr const char* kSkipLin = "Output/Prn/Info/Linearization/SkipLinearization";
constexpr const char* kSkipTIL = "Output/Prn/Info/Linearization/SkipTIL";

// Adds nothing to its base but a suite name; each test starts with a new host, a new database and
// an empty record for kModel.
class HalftoneExport : public ExportWriterTest {};

TEST_F(HalftoneExport, HalftoneModes) {
    CVodraPrinter::SetHalftone(record(), "Error diffusion", 3, 1);
    CVodraPrinter::SetHalftone(record(), "Screening", 6, 2);
    // The default is a mode's value and not its position: 6 is "Screening", which stands at index
    // 1.
    record().defaultHalftone = 6;
    // The result counts modes, not keys: it is 2 although four keys are written.
    EXPECT_EQ(GetHalftoneModeXML(kModel, table()), 2);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec(kHtName, 4, 2), Vec(kHtValue, 2, 2), Vec(kHtVersion, 2, 2),
                                              Scalar(kHtDefault, 2)}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kHtName),
              (std::vector<std::string>{"Error diffusion", "Screening"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kHtValue), (std::vector<int>{3, 6}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kHtVersion), (std::vector<int>{1, 2}));
    EXPECT_EQ(host.GetInt(5, kModel, kHtDefault), 6);
}

TEST_F(HalftoneExport, NoHalftoneModesDeletesTheListButWritesTheDefault) {
    // Deleting the three lists keeps modes of an earlier export from surviving. The default does
    // not depend on them and comes from the record, 0 when untouched.
    EXPECT_EQ(GetHalftoneModeXML(kModel, table()), 0);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Deleted(kHtName), Deleted(kHtValue), Deleted(kHtVersion),
                                              Scalar(kHtDefault, 2)}));
    EXPECT_EQ(host.GetInt(5, kModel, kHtDefault), 0);
}

TEST_F(HalftoneExport, DotSizesWithoutTheirFlags) {
    CVodraPrinter::setDotsize(record(), "S", 1, true);
    CVodraPrinter::setDotsize(record(), "L", 3, true);
    EXPECT_EQ(GetPrinterDotSizeXML(kModel, table()), 2);
    // Both sizes were set with the flag true; the exact trace of two keys shows that no third one
    // carries it.
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec(kDotName, 4, 2), Vec(kDotValue, 2, 2)}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kDotName), (std::vector<std::string>{"S", "L"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kDotValue), (std::vector<int>{1, 3}));
}

TEST_F(HalftoneExport, ClcMedia) {
    record().clcMediaTypes.push_back(ClcMediaType{"Film", 12});
    record().clcMediaTypes.push_back(ClcMediaType{"Plate", 40});
    EXPECT_EQ(GetPrinterClcMediaXML(kModel, table()), 2);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec(kClcName, 4, 2), Vec(kClcID, 2, 2)}));
    EXPECT_EQ(host.GetStringVector(5, kModel, kClcName), (std::vector<std::string>{"Film", "Plate"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kClcID), (std::vector<int>{12, 40}));
}

TEST_F(HalftoneExport, EmptyDotSizesAndClcMediaLeaveTheElementAlone) {
    // Values seeded with SetVector do not enter the write record, so the empty Writes() below
    // speaks only of the two exporters. Unlike the halftone lists, these keys are not even deleted
    // when the record has no rows.
    host.SetVector(5, kModel, kDotName, std::vector<std::string>{"old"});
    host.SetVector(5, kModel, kClcID, std::vector<int>{1});
    EXPECT_EQ(GetPrinterDotSizeXML(kModel, table()), 0);
    EXPECT_EQ(GetPrinterClcMediaXML(kModel, table()), 0);
    EXPECT_TRUE(host.Writes().empty());
    EXPECT_TRUE(host.Has(5, kModel, kDotName));
    EXPECT_TRUE(host.Has(5, kModel, kClcID));
}

TEST_F(HalftoneExport, LinearizationSwitches) {
    SetLinOptions(kModel, table());
    // Taken before the second call, because writes add up until ClearRecords and a later trace
    // would hold six entries.
    EXPECT_EQ(Trace(),
              (std::vector<KeyWrite>{Scalar(kSkipInk, 2), Scalar(kSkipLin, 2), Scalar(kSkipTIL, 2)}));
    EXPECT_EQ(host.GetInt(5, kModel, kSkipInk), 0);
    EXPECT_EQ(host.GetInt(5, kModel, kSkipLin), 0);
    EXPECT_EQ(host.GetInt(5, kModel, kSkipTIL), 0);

    // The flags go in argument order to the ink limit, linearization and TIL keys, giving 1, 0, 1.
    // A false flag is written as 0 and not left out, so an earlier 1 cannot stay behind.
    db.setSkipLinSteps(record(), true, false, true);
    SetLinOptions(kModel, table());
    EXPECT_EQ(host.GetInt(5, kModel, kSkipInk), 1);
    EXPECT_EQ(host.GetInt(5, kModel, kSkipLin), 0);
    EXPECT_EQ(host.GetInt(5, kModel, kSkipTIL), 1);
}

}  // namespace
