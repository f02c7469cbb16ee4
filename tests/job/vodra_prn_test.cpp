/*
 * Builds drivers directly or through the factory and checks what a single call leaves behind,
 * without running a page through the job flow. Most drivers get a null ticket; the rest talk to an
 * in-memory ticket host whose values are seeded first and read back, or whose write records are
 * inspected afterwards. The version tests swap a process-wide query function, so each one puts the
 * previous function back before it ends. The lifetime test fills in the page state by hand and
 * relies on the sanitizer, not on an assertion, to judge the destructor.
 */
#include "job/vodra_prn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "job/calibration.h"
#include "job/line_scaler.h"
#include "job/os_version.h"
#include "job/visual_correction.h"
#include "support/fake_ticket_host.h"

namespace {

// The calibration reader is not what these tests look at.
class Driver : public CVodraPrn {
public:
    using CVodraPrn::CVodraPrn;
};

// A null ticket skips the ticket reading, so what is left is the state the constructor set. The
// handle 17 must still arrive, which separates "no ticket" from "no job".
TEST(VodraPrnDefaults, FactoryWithoutTicketKeepsEveryDefault) {
    std::unique_ptr<CVodraPrn> d = CVodraPrnFactory::CreateCVodraPrn(nullptr, 17, nullptr);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->bTicketRead);
    EXPECT_EQ(nullptr, d->ticket);
    EXPECT_EQ(17, d->jobHandle);

    // Numbers later Parts rely on, with their constructor values.
    const struct {
        // Integers and doubles are both widened to double so that one loop can compare them. Exact
        // comparison holds because the expected values are small whole numbers, which a double
        // stores without rounding.
        const char* name;
        double actual;
        double expected;
    } numbers[] = {
        {"copyCount", double(d->copyCount), 1},
        {"clcMediaID", double(d->clcMediaID), -1},
        {"whitePasses", double(d->whitePasses), -1},
        {"whiteMode", double(d->whiteMode), -1},
        {"whiteOrder", double(d->whiteOrder), -1},
        {"whiteLevel", double(d->whiteLevel), -1},
        {"metallicMode", double(d->metallicMode), -1},
        {"metallicOrder", double(d->metallicOrder), -1},
        {"metallicLevel", double(d->metallicLevel), -1},
        {"clearLevel", double(d->clearLevel), 100},
        {"sipLightnessRef", d->sipLightnessRef, 100.0},
        {"sipSensitivity", double(d->sipSensitivity), 3},
        {"modelID", double(d->modelID), -1},
        {"halftoneSetting", double(d->halftoneSetting), 0},
        {"paperSizeCode", double(d->paperSizeCode), 0},
        {"cropTop", double(d->cropTop), 0},
        {"cropLeft", double(d->cropLeft), 0},
        {"imageLeft", double(d->imageLeft), 0},
        {"marginTopMM", d->marginTopMM, 0},
        {"duplexAlignX", d->duplexAlignX, 0},
        {"sipLightnessTarget", d->sipLightnessTarget, 0},
        {"headHeight", d->headHeight, 0},
        {"mediaThickness", d->mediaThickness, 0},
        {"feedAfterPrint", double(d->feedAfterPrint), 0},
        {"pageNumber", double(d->pageNumber), 0},
        {"lineCounter", double(d->lineCounter), 0},
        {"outputLineIndex", double(d->outputLineIndex), 0},
        {"verticalRepeat", double(d->verticalRepeat), 0},
        {"paperFeedAdjust", d->paperFeedAdjust, 0},
    };
    // The name is streamed into the failure text because the line number is the same for every
    // row.
    for (const auto& n : numbers) EXPECT_EQ(n.expected, n.actual) << n.name;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0.0, d->whiteColor[i]);
    for (int limit : d->inkLimits) EXPECT_EQ(0, limit);
    EXPECT_EQ(16u, d->inkLimits.size());

    // The members differ in type (plain bool, int used as a flag, atomic), so each is turned into
    // a bool here. One of them coming up true would change a job that never asked for it.
    const struct {
        const char* name;
        bool actual;
    } flags[] = {
        {"bNoPageLinkTag", d->bNoPageLinkTag},
        {"bNoOpenJobTag", d->bNoOpenJobTag},
        {"bNoCloseJobTag", d->bNoCloseJobTag},
        {"bJobOpen", d->bJobOpen != 0},
        {"bPageOpen", d->bPageOpen != 0},
        {"bAborted", d->bAborted.load()},
        {"bScaling", d->bScaling},
        {"bCropping", d->bCropping},
        {"bCalibration", d->bCalibration},
        {"bVisualCorrection", d->bVisualCorrection},
        {"bHeadHeight", d->bHeadHeight},
        {"bSipCheckForNullCMYK", d->bSipCheckForNullCMYK},
        {"bInputSubTypeSpecial", d->bInputSubTypeSpecial},
        {"bWriteInputTiff", d->bWriteInputTiff},
        {"bWriteInputTiffSep", d->bWriteInputTiffSep},
        {"bWriteOutputTiff", d->bWriteOutputTiff},
        {"bWriteOutputTiffSep", d->bWriteOutputTiffSep},
        {"bSaveRollMedia", d->bSaveRollMedia},
        {"bPrintSeparations", d->bPrintSeparations},
        {"bSeedRandomFromTime", d->bSeedRandomFromTime},
    };
    for (const auto& f : flags) EXPECT_FALSE(f.actual) << f.name;

    // The hooks belong to a back-end and are filled in when a job opens, so before that each has
    // to be null, and so do the buffers that come with a job or page.
    EXPECT_EQ(nullptr, d->pfnPrint);
    EXPECT_EQ(nullptr, d->pfnOpenPage);
    EXPECT_EQ(nullptr, d->pfnClosePage);
    EXPECT_EQ(nullptr, d->pfnCloseJob);
    EXPECT_EQ(nullptr, d->pfnWritePrnData);
    EXPECT_EQ(nullptr, d->pIntern);
    EXPECT_EQ(nullptr, d->halftone);
    EXPECT_EQ(nullptr, d->lineData);
    EXPECT_EQ(nullptr, d->pPlanes);
    EXPECT_EQ(nullptr, d->pPlanarBuffer);
    EXPECT_EQ(nullptr, d->scaleInfo);
    EXPECT_EQ(nullptr, d->pCalibrationTable);
    // The visual-correction reader is always there, without tables until a file is read.
    ASSERT_NE(nullptr, d->visualCorrection);
    EXPECT_EQ(nullptr, d->visualCorrection->GetLUT(7));

    EXPECT_TRUE(d->modelName.empty());
    EXPECT_TRUE(d->colorModeName.empty());
    EXPECT_TRUE(d->outputFileFullPath.empty());
    EXPECT_TRUE(d->mediaUniqueID.empty());
    EXPECT_TRUE(d->mediaDonorID.empty());
    EXPECT_TRUE(d->separationNames.empty());
    EXPECT_TRUE(d->separationIndex.empty());
    EXPECT_TRUE(d->dotCreatorIDs.empty());
    EXPECT_TRUE(d->spotColorNames.empty());
    EXPECT_TRUE(d->filesToDelete.empty());
    EXPECT_TRUE(d->heaterCelsius.empty());
    EXPECT_TRUE(d->osVersion.empty());
}

// The query is installed as a plain function pointer without a context argument, so its answer has
// to live in statics that a case sets before the call.
struct FakeVersion {
    static inline int result = 0;
    static inline int response = 0;
    static int Query(int* out) {
        *out = response;
        return result;
    }
};

// Each byte is printed as hexadecimal without leading zeros: 0x1068 splits into 0x10 and 0x68 and
// reads "10.68", while 0x1004 gives "10.4" and 0x0A0B gives "a.b" in lower case.
TEST(VodraPrnVersion, OsVersionIsPrintedInHexadecimal) {
    const struct {
        int result;
        int32_t response;
        const char* expected;
    } cases[] = {
        {0, 0x1068, "OSX 10.68"},
        {0, 0x0A0B, "OSX a.b"},
        {0, 0x1004, "OSX 10.4"},
        {-1, 0x1068, ""},  // a failing query leaves the text alone
    };
    for (const auto& tc : cases) {
        FakeVersion::result = tc.result;
        FakeVersion::response = tc.response;
        // The query is shared by the whole process. The checks up to its restoration are EXPECTs,
        // which do not leave the loop body early, so a mismatch cannot leave the fake installed
        // for later tests.
        SystemVersionQueryFn previous = SetSystemVersionQuery(&FakeVersion::Query);
        Driver d(nullptr, 0, nullptr);
        d.GetOSVersion();
        EXPECT_EQ(tc.expected, d.osVersion);
        SetSystemVersionQuery(previous);
    }
}

TEST(VodraPrnVersion, WithoutAQueryTheVersionStaysEmpty) {
    SystemVersionQueryFn previous = SetSystemVersionQuery(nullptr);
    int response = 123;
    // With no query installed the lookup itself must report failure with a non-zero result; the
    // driver then leaves its text empty, as it does for a query that fails.
    EXPECT_NE(0, HostOsVersionBcd(&response));
    Driver d(nullptr, 0, nullptr);
    d.GetOSVersion();
    EXPECT_EQ("", d.osVersion);
    SetSystemVersionQuery(previous);
}

TEST(VodraPrnVersion, DriverVersionIsTheWhatStringWithItsNewline) {
    Driver d(nullptr, 0, nullptr);
    d.GetDriverVersion();
    EXPECT_EQ("@(#)VERSION: 1.0.5.15\n", d.driverVersion);
    // 21 visible characters plus the newline. The length check also catches a stray terminator or
    // padding after the text.
    EXPECT_EQ(22u, d.driverVersion.size());
}

// Gives the scaler a valid output function; the lines themselves are of no interest here.
int NullSink(unsigned char*, unsigned, void*) {
    return 0;
}

TEST(VodraPrnLifetime, DestroyingAnOpenPageReleasesScalerAndCalibration) {
    // Under the address sanitizer a leak of either buffer fails this test.
    auto d = std::make_unique<Driver>(nullptr, 0, nullptr);
    // The scaler is set up for real, with a vertical factor of 1.1, so that it holds buffers of
    // its own when the driver goes; an empty structure would leave nothing to leak.
    d->scaleInfo = std::make_unique<ScaleInfo>();
    ASSERT_EQ(0, init_scale_info(d->scaleInfo.get(), 0, 1.0, 1.1, 4, 1000, 1000, 100, NullSink, nullptr,
                                 nullptr, nullptr, nullptr, d.get()));
    // The driver holds this table as a raw pointer from calloc, so it has to be released with free
    // and not with delete.
    d->pCalibrationTable = static_cast<uint8_t*>(std::calloc(3 * 256, 1));
    // Marks the page open without OpenPage, so the destructor meets an unfinished page while the
    // back-end hooks are still null.
    d->bPageOpen = 1;
    d.reset();
}

TEST(VodraPrnErrorMessage, WrittenOnlyWhenTheTextChanges) {
    const struct {
        const char* name;
        const char* stored;  // nullptr: key absent
        const char* message;
        bool written;
    } cases[] = {
        {"same text", "Head error", "Head error", false},
        {"other text", "Head error", "Paper out", true},
        {"longer text", "Paper", "Paper out", true},
        {"empty text, no key", nullptr, "", false},
        {"new text, no key", nullptr, "Paper out", true},
        {"empty text over a stored one", "Paper out", "", true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        prntest::FakeTicketHost host;
        if (tc.stored) host.SetString(3, 9, "Output/ErrorMessage", tc.stored);
        // Drops the records made so far, so that the count below covers only what the driver
        // writes.
        host.ClearRecords();
        Driver d(host.table(), 9, nullptr);
        d.SetErrorMessage(tc.message);
        const auto writes = host.WritesTo("Output/ErrorMessage");
        // The stored text alone could not tell a skipped write from one that repeats the same
        // text; the write records can.
        ASSERT_EQ(tc.written ? 1u : 0u, writes.size());
        if (tc.written) {
            EXPECT_EQ(3, writes[0].scope);
            EXPECT_EQ(9, writes[0].handle);
            EXPECT_EQ(-1, writes[0].index);
            EXPECT_EQ(std::string(tc.message), host.GetString(3, 9, "Output/ErrorMessage").value_or("?"));
        }
    }
    Driver noTicket(nullptr, 9, nullptr);
    noTicket.SetErrorMessage("anything");  // nothing to write to, nothing happens
}

// Reads with an index pick one element of a vector, and a read fails when the key is absent, the
// type differs or the index is past the end.
TEST(VodraPrnTicketHelpers, TypedScalarsAtAnIndex) {
    prntest::FakeTicketHost host;
    host.SetInt(3, 2, "I", 42);
    host.SetVector(5, 150, "V", std::vector<int>{7, 8, 9});
    host.SetDouble(0, 0, "D", 2.5);
    host.SetString(3, 2, "S", "text");
    // Larger than 2147483647, the highest 32-bit signed value, so it survives only if the unsigned
    // path is used from end to end.
    host.SetUnsigned(3, 2, "U", 4000000000u);
    Driver d(host.table(), 2, nullptr);

    int i = -5;
    EXPECT_TRUE(d.ReadJobInt("I", i));
    EXPECT_EQ(42, i);
    EXPECT_TRUE(d.ReadInt(5, 150, "V", i, 2));
    EXPECT_EQ(9, i);
    i = -5;
    // The vector has three elements, so index 2 gave the last one, 9, and index 3 lies just past
    // the end.
    EXPECT_FALSE(d.ReadInt(5, 150, "V", i, 3));
    EXPECT_FALSE(d.ReadJobInt("S", i));  // a string is not an int
    EXPECT_EQ(-5, i);                    // untouched when absent

    double x = 0;
    EXPECT_TRUE(d.ReadDouble(0, 0, "D", x));
    EXPECT_EQ(2.5, x);
    uint32_t u = 0;
    EXPECT_TRUE(d.ReadUInt(3, 2, "U", u));
    EXPECT_EQ(4000000000u, u);
    std::string text = "old";
    EXPECT_TRUE(d.ReadJobString("S", text));
    EXPECT_EQ("text", text);
    EXPECT_FALSE(d.ReadJobString("missing", text));
    // Strings differ from numbers here: a failed read empties the target, while a failed integer
    // read leaves the old value.
    EXPECT_EQ("", text);

    EXPECT_TRUE(d.WriteInt(3, 2, "Output/Prn/Media/Spec/VacuumPower", 3));
    EXPECT_EQ(3, host.GetInt(3, 2, "Output/Prn/Media/Spec/VacuumPower").value_or(0));
    EXPECT_TRUE(d.WriteString(3, 2, "S", "new"));
    EXPECT_EQ("new", host.GetString(3, 2, "S").value_or(""));
    host.SetRefuseWrites(true);
    // The host's refusal has to come back as false, as does a write without a ticket below.
    EXPECT_FALSE(d.WriteInt(3, 2, "I", 1));

    Driver none(nullptr, 2, nullptr);
    EXPECT_FALSE(none.ReadJobInt("I", i));
    EXPECT_FALSE(none.WriteInt(3, 2, "I", 1));
}

TEST(VodraPrnFactory, AFailedTicketReadIsRemembered) {
    // A ticket without a printer model cannot be read: the driver exists, the
    // open-job step will refuse it.
    prntest::FakeTicketHost host;
    std::unique_ptr<CVodraPrn> d = CVodraPrnFactory::CreateCVodraPrn(host.table(), 3, nullptr);
    ASSERT_TRUE(d);
    // The ticket pointer is kept although reading failed; only the flag tells the two states
    // apart, so the flag must be checked before ticket-derived members are used.
    EXPECT_EQ(host.table(), d->ticket);
    EXPECT_FALSE(d->bTicketRead);
}

}  // namespace
