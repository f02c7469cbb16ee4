// The job-ticket reading against a fake host ticket store: a typical job read
// to the end, every failure of the read, garbage values, and the option,
// halftone, chart and custom-dialog rules.
#include "job/ticket_reading.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "job/vodra_prn.h"
#include "support/fake_ticket_host.h"
#include "support/fifo_trap.h"
#include "support/job_ticket.h"
#include "support/test_dirs.h"
#include "support/ticket_fixture.h"

namespace fs = std::filesystem;

namespace {

// Handle of the one job most tests read. A ticket value is addressed by scope, handle and key: the
// job's own keys sit under kJobScope with this handle, folders, OEM and debug keys under kSys with
// handle 0, and printer properties under kInfo with the model number as handle, which is why the
// tests write to (kInfo, 131) for a job of model 131.
constexpr int kJob = 7;
constexpr int kSys = 0;
constexpr int kJobScope = 3;
constexpr int kInfo = 5;

// ------------------------------------------------------------ captured log

struct LogLine {
    // Level as the driver gave it, after CaptureLog has taken off the 1 that is added on the way
    // to the host. Tests compare it with 0 to prove that a refusal was logged at the most severe
    // level they look for.
    unsigned code;
    std::string text;
};
// Shared by all tests, because CLogger is given a plain function pointer and a plain function has
// no way to reach the running fixture. SetUp empties it, and loops over several cases clear it
// again so that a line from an earlier case can't satisfy a later one.
std::vector<LogLine> g_log;

// Formats the line at once, since the argument list is valid only during the call. It works on a
// copy of the list, so the caller's own stays usable. Text beyond 8191 characters is cut off,
// which keeps megabyte ticket strings within the buffer; a line cut that way no longer ends with
// its full message, so LogCount wouldn't find it.
void CaptureLog(unsigned code, const char* format, va_list args) {
    char buffer[8192];
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    g_log.push_back({code - 1, buffer});  // the host receives code + 1
}

// Lines whose text ends with the given message (the logger prefixes each).
int LogCount(const std::string& message) {
    // The size comparison has to come first: for a line shorter than the message the subtraction
    // would wrap around and compare would throw std::out_of_range. Matching the end means that a
    // message passes only when nothing follows it, so "Resolution = 720 x 720 dpi" doesn't match a
    // line that goes on after "dpi".
    int n = 0;
    for (const LogLine& l : g_log)
        if (l.text.size() >= message.size() &&
            l.text.compare(l.text.size() - message.size(), message.size(), message) == 0)
            ++n;
    return n;
}
bool Logged(const std::string& message) {
    return LogCount(message) > 0;
}
std::vector<std::string> LogTexts() {
    std::vector<std::string> texts;
    for (const LogLine& l : g_log) texts.push_back(l.text);
    return texts;
}
// Looser than Logged: the part may stand anywhere in a line. It serves messages that are followed
// by further text, and negative checks, where a match at the end of the line alone would let an
// unwanted line slip through.
bool AnyLogContains(const std::string& part) {
    for (const LogLine& l : g_log)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

// ------------------------------------------------------------ fixture files
//
// Files of tests/data/tickets in the stand-in host's ticket format, read by its parser;
// "${DIR}" in a line is the test's temporary folder.
void LoadTicket(prntest::FakeTicketHost& store, const fs::path& file, const std::string& dir) {
    // ASSERT_EQ leaves this helper only, not the test that called it, so a ticket that can't be
    // loaded is recorded as a failure while the test runs on to its own Read. The macro also
    // forces the helper to return void.
    ASSERT_EQ(prntest::LoadTicketFixture(store, file.string(), kJob, {{"DIR", dir}}), "") << file;
}

// PRN_TEST_DATA_DIR is a string set at build time. The same folder holds the ticket and the golden
// field list of the typical job, so a golden update writes into the test data itself.
fs::path TicketFile(const std::string& name) {
    return fs::path(PRN_TEST_DATA_DIR) / "tickets" / name;
}

using prntest::ReadFile;

// Makes the parent folders first, because an ofstream can't create them and would fail without a
// word. An existing file is cut down to the single byte, so content that matters has to be written
// after this call.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// A driver whose calibration reader answers as told.
class CalibrationDriver : public CVodraPrn {
public:
    using CVodraPrn::CVodraPrn;
    // Called through the virtual function from ReadInfoFromTicket. It marks the first byte of the
    // table it is handed, so a test can tell that the driver kept this very buffer, and it does so
    // whatever the answer is: a table that was written to must still be dropped when the answer
    // isn't 0.
    int ReadMCCFile(uint8_t* table, std::string path) override {
        ++calls;
        seenPath = path;
        if (table != nullptr) table[0] = 42;
        return answer;
    }
    // Result to hand back: 0 makes the driver keep the table, while -1 and 1 both make it drop the
    // table and leave calibration off.
    int answer = 0;
    int calls = 0;
    std::string seenPath;
};

// ------------------------------------------------------------ the fixture

class TicketReading : public ::testing::Test {
protected:
    // The log outlives each fixture object, so without this a test could find its expected line
    // among those of the test before it.
    void SetUp() override { g_log.clear(); }

    // The keys a job cannot do without, for a legacy model at 720 x 720 dpi.
    void MinimalJob() {
        // Writes into the store that host points to now and doesn't replace it. Tests that run
        // several cases therefore call ResetHost first when keys of the previous case would
        // disturb the next, and change single keys only after this call so that their values win.
        prntest::MinimalJobTicket t;
        t.installFolder = dir.string();
        // Only the path is given; this helper doesn't create the file. The folder matters as well,
        // because the screening file is looked for next to the linearization file, here in
        // dir/lin.
        t.klnPath = (dir / "lin" / "job.kln").string();
        t.model = 131;
        t.outputColorMode = 6;
        // Small enough to fit an A4 sheet at 720 dpi, which has room for 5952 dots across, so the
        // plain job is never cropped and a crop message can only come from a case that widens the
        // image.
        t.widthPixel = t.heightPixel = 1000;
        prntest::SetMinimalJob(*host, kJob, t);
    }

    // Builds a new driver for every read, so no field is carried over from the read before. The
    // previous driver is destroyed by the assignment, and references into it end there. The new
    // one is stored before it reads, so after a failure code or an exception the test can still
    // look at the fields filled so far.
    int Read() {
        driver = std::make_unique<CVodraPrn>(host->table(), kJob, &logger);
        return driver->ReadInfoFromTicket();
    }

    // The list of messages meant for the user, as it stands in the ticket after the read. A job
    // without the key gives an empty list, so tests can compare the result without asking first
    // whether the key exists.
    std::vector<std::string> Errors(int handle = kJob) const {
        return host->GetStringVector(kJobScope, handle, "Process/ErrorMessage");
    }
    std::vector<std::string> Infos(int handle = kJob) const {
        return host->GetStringVector(kJobScope, handle, "Process/InfoMessage");
    }
    // Compares whole entries, unlike LogCount, which accepts a prefix. An entry in the ticket must
    // therefore carry the message alone, without the logger's prefix or the reader's name.
    int ErrorCount(const std::string& message) const {
        const auto list = Errors();
        return static_cast<int>(std::count(list.begin(), list.end(), message));
    }

    // The declaration order counts: dir is initialised from scratch, so scratch must stand before
    // it. Members are destroyed in reverse, so driver, logger and host are gone before the folder
    // is removed.
    prntest::TempDir scratch;  // removed with the fixture
    fs::path dir{scratch.path()};
    std::unique_ptr<prntest::FakeTicketHost> host = std::make_unique<prntest::FakeTicketHost>();
    // Swaps in an empty store, which drops all keys, claimed counts and recorded writes together.
    // The driver of an earlier read was built on the old store's table, so a new Read has to come
    // before driver is used again.
    void ResetHost() { host = std::make_unique<prntest::FakeTicketHost>(); }
    CLogger logger{&CaptureLog};
    std::unique_ptr<CVodraPrn> driver;
};

// ------------------------------------------------------------ typical job

// Every field later parts use, one line each, for the golden comparison.
std::string DumpFields(const CVodraPrn& d, const std::string& dir) {
    std::ostringstream out;
    // Puts "${DIR}" in place of the temporary folder, whose name changes from run to run, so that
    // the dump can be compared with a stored file. The test for an empty dir is needed because an
    // empty string is found in any text, and the loop would never end.
    auto strip = [&](std::string s) {
        for (size_t at; !dir.empty() && (at = s.find(dir)) != std::string::npos;)
            s.replace(at, dir.size(), "${DIR}");
        return s;
    };
    // Prints with the stream's default of six significant digits, so the golden comparison doesn't
    // notice smaller differences. Values that need an exact check are compared on the driver
    // directly.
    auto doubles = [](const auto& v) {
        std::ostringstream s;
        for (double x : v) s << ' ' << x;
        return s.str();
    };
    // The brackets keep an empty entry visible and show where one entry ends, so {"a b"} and {"a",
    // "b"} give different lines.
    auto strings = [&](const std::vector<std::string>& v) {
        std::string s;
        for (const auto& x : v) s += " [" + strip(x) + "]";
        return s;
    };
// Takes the label from the field's own name, so renaming a field changes its golden line too. Both
// macros rely on the local names out and d, and S also on strip; they are undefined at the end of
// the function to keep such short names from reaching other code.
#define F(name) out << #name " = " << d.name << "\n"
#define S(name) out << #name " = [" << strip(d.name) << "]\n"
    // From here the order of the lines is the order of the golden file. Adding, moving or removing
    // one makes the typical-job test fail until the golden file is written anew.
    F(logLevel);
    F(oemID);
    F(modelID);
    S(modelName);
    F(colorMode);
    S(colorModeName);
    F(channelsPerPixel);
    F(bPlanar);
    F(inputNumOfLines);
    F(totalInkPercent);
    F(inkLimitAll);
    F(gamma);
    out << "inkLimits =";
    // Prints all eight places, not just those in use, so a limit left in a place beyond the input
    // channels would show up as a difference.
    for (int i = 0; i < 8; ++i) out << ' ' << d.inkLimits[i];
    out << "\n";
    S(mediaName);
    S(linearizationPath);
    F(bCalibration);
    S(visualCorrectionPath);
    F(bVisualCorrection);
    F(resolutionX);
    F(resolutionY);
    F(printerResX);
    F(printerResY);
    F(ripResolutionX);
    F(ripResolutionY);
    F(offsetX);
    F(offsetY);
    F(imageWidth);
    F(imageLines);
    F(horizontalFactor);
    F(verticalRepeat);
    F(paperFeedAdjust);
    F(paperFeedAdjustTicket);
    F(bScaling);
    F(marginLeft);
    F(marginRight);
    F(marginTop);
    F(marginBottom);
    F(marginLeftMM);
    F(marginTopMM);
    F(printableWidth);
    F(printableHeight);
    F(bCropping);
    F(cropLeft);
    F(cropRight);
    F(cropTop);
    F(cropBottom);
    F(printWidth);
    F(printHeight);
    F(mediaWidth);
    F(mediaHeight);
    F(mediaThickness);
    F(mediaTypeID);
    S(mediaTypeName);
    F(adjustCmyPercent);
    out << "heaterCelsius =" << doubles(d.heaterCelsius) << "\n";
    F(topFeed);
    F(bottomFeed);
    F(bHeadHeight);
    F(headHeight);
    F(mediaSizeID);
    F(bCustomMediaSize);
    F(pageToPrint);
    F(imagePosMode);
    F(halftoneSetting);
    F(halftoneVersion);
    S(screeningFilePath);
    F(dotSize);
    F(printQuality);
    F(printDirection);
    F(inkType);
    F(mediaSource);
    F(verticalLine);
    F(cuttingMode);
    F(cuttingMethod);
    F(bBorderless);
    F(outputUnit);
    F(vacuumPower);
    F(dryTime);
    F(printSpeed);
    F(bUsePrinterSettings);
    F(copyCount);
    F(duplexMode);
    S(jobName);
    S(userName);
    F(jobAccountID);
    F(saveDataBeforePrinting);
    F(outputMethodMode);
    F(calibrationMode);
    F(bMediaCheckOther);
    F(sizeReductionHorz);
    F(finisherFold);
    F(whitePasses);
    F(whiteMode);
    F(whiteOrder);
    F(whiteLevel);
    F(whiteCwcLevelTop);
    F(spot1Level);
    F(bLayerMode10);
    F(metallicMode);
    F(clearMode);
    F(clearLevel);
    F(sipLightnessRef);
    F(sipSensitivity);
    F(bPrintSeparations);
    F(clcJob);
    F(clcMediaID);
    F(clcNonincremental);
    S(outputFilePath);
    S(outputFileFullPath);
    F(outputCompression);
    F(portType);
    S(portName);
    F(spotColorCount);
    F(outputComponents);
    F(bWriteInputTiff);
    F(workflowID);
    out << "controlStripX =" << doubles(d.controlStripX) << "\n";
    S(chartFolder);
    S(chartBaseName);
    S(chartInputFileName);
    F(bVerifyChart);
    out << "chartDescriptions =" << strings(d.chartDescriptions) << "\n";
    F(glossyEnhancer);
    F(extraPasses);
    F(bInputSubTypeSpecial);
    F(feedAfterPrint);
    F(carriageMovement);
    F(blower);
    F(rollPaperTensionCheck);
    F(paperFeedSpeed);
    F(saveMedia);
    F(whiteOpacitySim);
    S(portDescriptionTag);
    F(colorDensity);
    S(installFolder);
    S(applicationFolder);
    S(tempFolder);
    S(ramDiskFolder);
    S(pluginFolder);
    F(halftoneThreadCount);
#undef F
#undef S
    return out.str();
}

// Checks one job in two ways. The values worked out by hand prove that the main fields are right,
// whatever the golden file says; the full dump then catches a change in any other listed field.
// Only the first part protects against a golden file that was written from wrong results.
TEST_F(TicketReading, TypicalLegacyJobIsReadToTheEnd) {
    LoadTicket(*host, TicketFile("typical_job.ticket"), dir.string());
    ASSERT_EQ(Read(), 0);
    const CVodraPrn& d = *driver;
    EXPECT_TRUE(Logged("ReadInfoFromTicket start"));

    // Worked out by hand from the ticket: 1440 x 720 dpi printer, 720 x 720 dpi
    // raster of 5000 x 8000 pixels, A4 sheet with 3 mm margins.
    EXPECT_EQ(d.modelID, 131);
    EXPECT_EQ(d.colorMode, 6);
    EXPECT_EQ(d.printerResX, 1440);
    EXPECT_EQ(d.printerResY, 720);
    // The printer's resolution divided by the raster's: 1440 / 720 = 2 across and 720 / 720 = 1
    // down. Each raster pixel is printed as two dots, and each line once.
    EXPECT_EQ(d.horizontalFactor, 2);
    EXPECT_EQ(d.verticalRepeat, 1);
    EXPECT_EQ(d.imageWidth, 10000);  // 5000 raster pixels x 2
    EXPECT_EQ(d.imageLines, 8000);
    EXPECT_EQ(d.marginLeft, 170);        // 3 mm at 1440 dpi = 170.08
    EXPECT_EQ(d.marginTop, 85);          // 3 mm at 720 dpi = 85.04
    EXPECT_EQ(d.printableWidth, 11565);  // 204 mm at 1440 dpi = 11565.35
    // Dots are cut off, not rounded: 291 / 25.4 x 720 = 8248.82 gives 8248. Rounding up would
    // claim a line that doesn't fit on the sheet.
    EXPECT_EQ(d.printableHeight, 8248);  // 291 mm at 720 dpi = 8248.82
    EXPECT_FALSE(d.bCropping);
    // Media sizes are kept in tenths of a millimetre, so the 210 mm of the log line further down
    // are 2100 here.
    EXPECT_EQ(d.mediaWidth, 2100);
    EXPECT_EQ(d.mediaHeight, 2970);
    EXPECT_EQ(d.totalInkPercent, 300);
    EXPECT_EQ(d.inkLimitAll, 90);
    EXPECT_DOUBLE_EQ(d.gamma, 1.2);
    // Limits per channel are in hundredths of a percent: the 8000 in the fourth place is the same
    // value that the log shows as 80.00% for black.
    EXPECT_EQ(d.inkLimits[0], 9000);
    EXPECT_EQ(d.inkLimits[3], 8000);
    EXPECT_EQ(d.inkLimits[4], 0);  // four channels for CMYK input
    EXPECT_EQ(d.halftoneSetting, 3);
    EXPECT_EQ(d.halftoneVersion, 1);
    EXPECT_TRUE(d.screeningFilePath.empty());
    EXPECT_EQ(d.cuttingMode, 1);
    EXPECT_EQ(d.cuttingMethod, 2);
    EXPECT_EQ(d.mediaSource, 1);
    EXPECT_EQ(d.printSpeed, 10);     // absent
    EXPECT_EQ(d.printDirection, 1);  // absent
    EXPECT_EQ(d.copyCount, 2);
    EXPECT_EQ(d.jobName, "Poster A4");
    EXPECT_EQ(d.userName, "QorUser");
    EXPECT_EQ(d.outputFilePath, "poster.v2");
    EXPECT_EQ(d.pluginFolder, "/opt/rip/app/PlugIns/");
    EXPECT_TRUE(Logged("\tResolution = 1440 x 720 dpi"));
    EXPECT_TRUE(Logged("\tMedia width x height = 210.00 x 297.00 mm"));
    EXPECT_TRUE(Logged("\t\tBlack\t= 80.00%"));

    // The folder handed over must be the one used to fill in the ticket; otherwise the real
    // temporary path would stay in the dump and the comparison would fail on each run.
    const std::string dump = DumpFields(d, dir.string());
    const fs::path golden = TicketFile("typical_job.fields");
    // Any value of the variable switches this on, even "0". The file is written before it is read
    // for the comparison, so in such a run the next check passes by itself and the new file has to
    // be looked over by hand.
    if (std::getenv("PRN_UPDATE_GOLDEN")) std::ofstream(golden) << dump;
    EXPECT_EQ(dump, ReadFile(golden));
    EXPECT_TRUE(Errors().empty());
}

// ------------------------------------------------------------ failures

struct FailureCase {
    const char* name;
    // Applied to a complete minimal job that was set up just before, so each case changes only
    // what leads to its own failure. The folder is handed in for cases that need a path.
    std::function<void(prntest::FakeTicketHost&, const fs::path&)> change;
    // The codes group the causes: -1 for the printer, -2 for the linearization path, -3 for the
    // raster, -4 for media, margins and resolution, -5 for a stop on crop, -6 and -7 for the gap
    // between head and media.
    int result;
    std::string message;  // logged; also once in Process/ErrorMessage when `shown`
    bool shown = false;   // the failures made for the user: a wrong printer ID, a stop on crop
};

// Three kinds of message are told apart. Fatal errors of the reader appear in the log with its
// name and in the ticket without it; messages marked as shown must stand in the ticket; the others
// reach the log alone. In each kind the factory must return a driver whose bTicketRead is false.
TEST_F(TicketReading, EveryFailureReturnsItsCodeAndTellsTheUser) {
    const std::string widthOrHeight =
        "CVodraPrn::ReadInfoFromTicket: Width or Height is not set; this is a fatal error";
    const FailureCase cases[] = {
        {"model absent", [](auto& h, auto&) { h.RemoveKey(kJobScope, kJob, "Output/Prn/Printer/Model"); }, -1,
         "CVodraPrn::ReadInfoFromTicket: Printer ID not set; this is a fatal error"},
        {"linearization file for other printers",
         [](auto& h, auto&) {
             // The list names the printers that the linearization file was made for. Model 143
             // isn't in {141, 142}, so the job stops although the model itself is given.
             h.SetInt(kJobScope, kJob, "Output/Prn/Printer/Model", 143);
             h.SetVector(kJobScope, kJob, "Output/Prn/Info/Manufacturer/PrnID", std::vector<int>{141, 142});
         },
         -1, "Invalid KLN; Wrong printer ID", true},
        {"linearization path absent",
         [](auto& h, auto&) { h.RemoveKey(kJobScope, kJob, "Output/Prn/Linearization/ZRUPath"); }, -2,
         "CVodraPrn::ReadInfoFromTicket: KLN path not set; this is a fatal error"},
        {"linearization path empty",
         [](auto& h, auto&) { h.SetString(kJobScope, kJob, "Output/Prn/Linearization/ZRUPath", ""); }, -2,
         "CVodraPrn::ReadInfoFromTicket: KLN path not set; this is a fatal error"},
        {"width absent", [](auto& h, auto&) { h.RemoveKey(kJobScope, kJob, "Process/OutWidthPixel"); }, -3,
         widthOrHeight},
        {"height absent", [](auto& h, auto&) { h.RemoveKey(kJobScope, kJob, "Process/OutHeightPixel"); }, -3,
         widthOrHeight},
        {"width zero", [](auto& h, auto&) { h.SetInt(kJobScope, kJob, "Process/OutWidthPixel", 0); }, -3,
         "CVodraPrn::ReadInfoFromTicket: Image size 0 x 1000 (footer 0) is not printable; this "
         "is a fatal error"},
        {"height negative", [](auto& h, auto&) { h.SetInt(kJobScope, kJob, "Process/OutHeightPixel", -5); },
         -3,
         "CVodraPrn::ReadInfoFromTicket: Image size 1000 x -5 (footer 0) is not printable; this "
         "is a fatal error"},
        {"footer eats the image",
         [](auto& h, auto&) { h.SetInt(kJobScope, kJob, "Process/FooterHeight", -1000); }, -3,
         "CVodraPrn::ReadInfoFromTicket: Image size 1000 x 1000 (footer -1000) is not printable; "
         "this is a fatal error"},
        {"footer beyond the int range",
         [](auto& h, auto&) {
             // INT_MAX + 10 doesn't fit an int, so the sum of height and footer has to be checked
             // before it is formed as one. The case before shows the other end: 1000 - 1000 leaves
             // no line to print.
             h.SetInt(kJobScope, kJob, "Process/OutHeightPixel", INT_MAX);
             h.SetInt(kJobScope, kJob, "Process/FooterHeight", 10);
         },
         -3,
         "CVodraPrn::ReadInfoFromTicket: Image size 1000 x 2147483647 (footer 10) is not "
         "printable; this is a fatal error"},
        {"media width absent",
         [](auto& h, auto&) { h.RemoveKey(kJobScope, kJob, "Output/Prn/Media/Size/Width"); }, -4,
         "CVodraPrn::ReadInfoFromTicket: Media width or height not set; this is a fatal error "
         "(Output/Prn/Media/Size/Width is not set or not a number)"},
        {"media height not a number",
         [](auto& h, auto&) {
             // NaN counts as not set. It needs a check of its own, since each ordered comparison
             // with NaN is false and a plain range test could let it through.
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Size/Height",
                         std::numeric_limits<double>::quiet_NaN());
         },
         -4,
         "CVodraPrn::ReadInfoFromTicket: Media width or height not set; this is a fatal error "
         "(Output/Prn/Media/Size/Height is not set or not a number)"},
        // Sizes and resolutions no page header can hold are refused before any arithmetic on them.
        {"media height -DBL_MAX",
         [](auto& h, auto&) {
             // The lowest finite double. Turning it into dots would go far beyond the int range,
             // so it has to be refused while it is still a size in millimetres.
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Size/Height",
                         -std::numeric_limits<double>::max());
         },
         -4,
         "CVodraPrn::ReadInfoFromTicket: Media width x height = 210 x -1.79769e+308 mm is not printable "
         "at 720 x 720 dpi; this is a fatal error"},
        {"media height negative",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Size/Height", -10000.0); }, -4,
         "CVodraPrn::ReadInfoFromTicket: Media width x height = 210 x -10000 mm is not printable at 720 x "
         "720 dpi; this is a fatal error"},
        {"media width zero",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Size/Width", 0.0); }, -4,
         "CVodraPrn::ReadInfoFromTicket: Media width x height = 0 x 297 mm is not printable at 720 x 720 "
         "dpi; this is a fatal error"},
        {"media width beyond the dot fields",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Size/Width", 7.2e307); }, -4,
         "CVodraPrn::ReadInfoFromTicket: Media width x height = 7.2e+307 x 297 mm is not printable at 720 "
         "x 720 dpi; this is a fatal error"},
        {"media height of more dots than a header holds",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Size/Height", 2e7); }, -4,
         "CVodraPrn::ReadInfoFromTicket: Media width x height = 210 x 2e+07 mm is not printable at 720 x "
         "720 dpi; this is a fatal error"},
        // Every pixel and margin is measured in the resolution: refused, naming the key and the
        // value, before the image is laid out on the media.
        {"resolution negative",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionY", -1e300); }, -4,
         "Output/Prn/Printer/ResolutionY = -1e+300 dpi is not a printable resolution", true},
        {"horizontal resolution zero",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", 0.0); }, -4,
         "Output/Prn/Printer/ResolutionX = 0 dpi is not a printable resolution", true},
        {"horizontal resolution below one dot an inch",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", 0.4); }, -4,
         "Output/Prn/Printer/ResolutionX = 0.4 dpi is not a printable resolution", true},
        {"horizontal resolution misspelt",
         [](auto& h, auto&) {
             h.RemoveKey(kJobScope, kJob, "Output/Prn/Printer/ResolutionX");
             // The value itself is good but stands under a wrong key. The message must name the
             // key that was looked for, so the user can find the misspelling.
             h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionXX", 720.0);
         },
         -4, "Output/Prn/Printer/ResolutionX is not set or not a number; the job cannot be printed", true},
        {"horizontal resolution not a number",
         [](auto& h, auto&) {
             h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX",
                         std::numeric_limits<double>::quiet_NaN());
         },
         -4, "Output/Prn/Printer/ResolutionX is not set or not a number; the job cannot be printed", true},
        {"horizontal resolution of the wrong type",
         [](auto& h, auto&) { h.SetString(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", "720"); }, -4,
         "Output/Prn/Printer/ResolutionX is not set or not a number; the job cannot be printed", true},
        {"vertical resolution absent",
         [](auto& h, auto&) { h.RemoveKey(kJobScope, kJob, "Output/Prn/Printer/ResolutionY"); }, -4,
         "Output/Prn/Printer/ResolutionY is not set or not a number; the job cannot be printed", true},
        {"media narrower than its margins",
         [](auto& h, auto&) {
             // The margins use up the sheet exactly: 110 + 100 = 210 mm. Nothing left to print is
             // refused just as a negative width would be.
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Left", 110.0);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Right", 100.0);
         },
         -4,
         "Output/Prn/Media/Size/Width = 210 mm leaves nothing to print between its margins "
         "(Output/Prn/Media/Margin/Left = 110 mm, Output/Prn/Media/Margin/Right = 100 mm)",
         true},
        {"media shorter than a margin of 1e300 mm",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Top", 1e300); }, -4,
         "Output/Prn/Media/Size/Height = 297 mm leaves nothing to print between its margins "
         "(Output/Prn/Media/Margin/Top = 1e+300 mm, Output/Prn/Media/Margin/Bottom = 0 mm)",
         true},
        // A margin past the edge is a borderless paper's overspray, a few millimetres at most;
        // far beyond it the page format would grow by it (or wrap an int).
        {"bottom margin a kilometre beyond the edge",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Bottom", -1e6); }, -4,
         "Output/Prn/Media/Margin/Bottom = -1e+06 mm reaches beyond the edge of the media by more than 25.4 "
         "mm",
         true},
        {"bottom margin that wraps an int of the page format",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Bottom", -7.7e7); }, -4,
         "Output/Prn/Media/Margin/Bottom = -7.7e+07 mm reaches beyond the edge of the media by more than "
         "25.4 mm",
         true},
        {"left margin of the lowest double",
         [](auto& h, auto&) {
             // Finite, so it is refused for its size, with the message about the edge of the
             // media. Infinite and NaN margins in the cases below get a different one: they aren't
             // margins at all.
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Left",
                         -std::numeric_limits<double>::max());
         },
         -4,
         "Output/Prn/Media/Margin/Left = -1.79769e+308 mm reaches beyond the edge of the media by more than "
         "25.4 mm",
         true},
        {"bottom margin of minus infinity",
         [](auto& h, auto&) {
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Bottom",
                         -std::numeric_limits<double>::infinity());
         },
         -4, "Output/Prn/Media/Margin/Bottom = -inf mm is not a margin", true},
        {"top margin of plus infinity",
         [](auto& h, auto&) {
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Top",
                         std::numeric_limits<double>::infinity());
         },
         -4, "Output/Prn/Media/Margin/Top = inf mm is not a margin", true},
        {"left margin not a number",
         [](auto& h, auto&) {
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Left",
                         std::numeric_limits<double>::quiet_NaN());
         },
         -4, "Output/Prn/Media/Margin/Left = nan mm is not a margin", true},
        {"right margin just over an inch beyond the edge",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Right", -25.5); }, -4,
         "Output/Prn/Media/Margin/Right = -25.5 mm reaches beyond the edge of the media by more than 25.4 mm",
         true},
        // A margin far beyond one edge leaves room for one as far into the media at the other.
        {"top margin far beyond the edge balanced by the bottom margin",
         [](auto& h, auto&) {
             // The two margins add up to 100 mm and would leave 297 - 100 = 197 mm to print, so a
             // check of the sum alone would pass. Only the limit on each single margin stops this
             // job.
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Top", -1e6);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Bottom", 1e6 + 100);
         },
         -4,
         "Output/Prn/Media/Margin/Top = -1e+06 mm reaches beyond the edge of the media by more than 25.4 mm",
         true},
        // One raster pixel or line is printed as at most 100 dots or lines: a raster resolution
        // near 0 would have a single line print for hours.
        {"raster resolution down printing each line 100000 times",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Input/RipResolutionY", 0.0072); }, -4,
         "Output/Input/RipResolutionY = 0.0072 dpi would print 100000 lines of each raster line at "
         "Output/Prn/Printer/ResolutionY = 720 dpi; at most 100 are printed from one",
         true},
        {"raster resolution across printing each pixel 200 times",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Input/RipResolutionX", 3.6); }, -4,
         "Output/Input/RipResolutionX = 3.6 dpi would print 200 dots of each raster pixel at "
         "Output/Prn/Printer/ResolutionX = 720 dpi; at most 100 are printed from one",
         true},
        // The host's lines are stepped through by the components a pixel: at least its channels.
        {"fewer components than the raster's channels",
         [](auto& h, auto&) { h.SetInt(kJobScope, kJob, "Process/Components", 3); }, -3,
         "a raster of 4 channels a pixel (Output/Prn/Printer/InputColorMode) cannot be printed as 3 "
         "components a pixel (Process/Components)",
         true},
        {"fewer components than the raster's channels",
         [](auto& h, auto&) { h.SetInt(kJobScope, kJob, "Process/Components", 3); }, -3,
         "a raster of 4 channels a pixel (Output/Prn/Printer/InputColorMode) cannot be printed as 3 "
         "components a pixel (Process/Components)",
         true},
        {"raster without channels",
         [](auto& h, auto&) {
             // Both keys have to go: without Process/Components the count falls back to the input
             // channels, which are 0 here, so there is no component count left that could stand in
             // for them.
             h.SetInt(kJobScope, kJob, "Output/Prn/Printer/InputColorMode", 0);
             h.RemoveKey(kJobScope, kJob, "Process/Components");
         },
         -3, "Output/Prn/Printer/InputColorMode = 0 channels a pixel is not a raster", true},
        {"resolution beyond the unit fields",
         [](auto& h, auto&) { h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionY", 2147483647.0); },
         -4,
         "CVodraPrn::ReadInfoFromTicket: Resolution 720 x 2147483647 dpi is not printable; this is a fatal "
         "error"},
        {"cropped with stop-on-crop",
         [](auto& h, auto&) {
             // The sheet has room for 5952 dots at 720 dpi, so 9000 pixels lose 3048. With
             // StopOnCrop set, this ends the job instead of leaving a note about cropping.
             h.SetInt(kJobScope, kJob, "Process/OutWidthPixel", 9000);
             h.SetInt(kJobScope, kJob, "Workflow/Processing/StopOnCrop", 1);
         },
         -5, "Job is larger than print medium size", true},
        {"head too close to the media",
         [](auto& h, auto&) {
             // The head height of 2.0 mm lies within 1.0 to 3.0, so that check passes; less the
             // media of 1.7 mm, 0.3 mm remain, which is under the alarm value of 0.5 mm.
             h.SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMinMediaAlarm", 0.5);
             h.SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMin", 1.0);
             h.SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMax", 3.0);
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/Head/UseValue", 1);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Specific/Head/Height", 2.0);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/MediaThickness", 1.7);
         },
         -6, "Gap/Head to Media distance (0.3000mm) reached minimum. Stop."},
        {"head height without media thickness",
         [](auto& h, auto&) {
             // The height of 2.0 mm is within the range and is one of the steps, so the read gets
             // as far as the gap check and fails there for want of a thickness, not earlier for
             // the height.
             h.SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMinMediaAlarm", 0.5);
             h.SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMin", 1.0);
             h.SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMax", 3.0);
             h.SetVector(kInfo, 131, "Output/Prn/Info/Head/HeightMMInSteps", std::vector<double>{1.5, 2.0});
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/Head/UseValue", 1);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Specific/Head/Height", 2.0);
         },
         -7, "No Media thickness to check Gap/Head height. Stop"},
        {"head height with a zero media thickness",
         [](auto& h, auto&) {
             // A thickness of 0 is treated like an absent one. Taken at its word it would leave
             // the full 2.0 mm as gap and the job would pass.
             h.SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMinMediaAlarm", 0.5);
             h.SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMax", 3.0);
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/Head/UseValue", 1);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Specific/Head/Height", 2.0);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/MediaThickness", 0.0);
         },
         -7, "No Media thickness to check Gap/Head height. Stop"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store. A margin or head key left from the case before
        // would make the read fail earlier, with another code.
        ResetHost();
        g_log.clear();
        MinimalJob();
        // Puts a message there before the read, so the checks below can tell adding to the list
        // from replacing it: this entry must still be the first one afterwards.
        host->SetString(kJobScope, kJob, "Process/ErrorMessage", "earlier message");
        c.change(*host, dir);
        EXPECT_EQ(Read(), c.result);
        const auto errors = Errors();
        // A fatal error of the reader reaches the user too, without the reader's name.
        const std::string reader = "CVodraPrn::ReadInfoFromTicket: ";
        // rfind with position 0 tests whether the text starts with the reader's name. Both
        // conditions are needed: messages without "fatal error" aren't expected in the ticket by
        // this rule and depend on the shown flag.
        const bool fatal = c.message.rfind(reader, 0) == 0 && c.message.find("fatal error") != std::string::npos;
        // Only the reader's name is cut off; the rest must reach the user word for word, including
        // the key or value that caused the refusal.
        const std::string shownText = fatal ? c.message.substr(reader.size()) : c.message;
        if (c.shown || fatal) {
            EXPECT_EQ(std::count(errors.begin(), errors.end(), shownText), 1)
                << ::testing::PrintToString(errors);
            EXPECT_EQ(errors.front(), "earlier message");
            if (fatal) {
                EXPECT_TRUE(AnyLogContains(c.message)) << c.message;
            }
            // Reading the same ticket again keeps the message once.
            EXPECT_EQ(Read(), c.result);
            // A ticket can be read more than once, and the message from the first read is then
            // already in the list. The second read must not add it again.
            EXPECT_EQ(ErrorCount(shownText), 1);
        } else {
            // The log says why; the user's list is left as it was.
            EXPECT_EQ(errors, std::vector<std::string>{"earlier message"});
            // The log is searched for the message anywhere in a line, because the logger puts its
            // prefix before it. Here the log is the sole place that tells why the job ended.
            EXPECT_TRUE(AnyLogContains(c.message)) << c.message;
        }
        // The factory reports the failure as a ticket not read.
        EXPECT_FALSE(CVodraPrnFactory::CreateCVodraPrn(host->table(), kJob, &logger)->bTicketRead);
    }
}

// A job that cannot be laid out says so at level 0 and is never first reported as cropped.
TEST_F(TicketReading, LayoutRefusalsAreLoggedAtLevelZeroBeforeAnyCropMessage) {
    const struct {
        const char* key;
        double value;
        const char* message;
        // When this is set, the correct key is removed and the value is stored under this name.
        // One of the names differs from the right one only in the case of a letter, which shows
        // that keys are matched exactly.
        const char* misspelt = nullptr;  // the key is given under this name instead
    } cases[] = {
        {"Output/Prn/Printer/ResolutionX", 0.0,
         "Output/Prn/Printer/ResolutionX = 0 dpi is not a printable resolution"},
        {"Output/Prn/Printer/ResolutionY", 0.0,
         "Output/Prn/Printer/ResolutionY = 0 dpi is not a printable resolution"},
        {"Output/Prn/Media/Margin/Right", 210.0,
         "Output/Prn/Media/Size/Width = 210 mm leaves nothing to print between its margins "
         "(Output/Prn/Media/Margin/Left = 0 mm, Output/Prn/Media/Margin/Right = 210 mm)"},
        {"Output/Prn/Media/Size/Width", 210.0,
         "Media width or height not set; this is a fatal error (Output/Prn/Media/Size/Width is not set or "
         "not a number)",
         "Output/Prn/Media/Size/Widht"},
        {"Output/Prn/Media/Size/Height", 297.0,
         "Media width or height not set; this is a fatal error (Output/Prn/Media/Size/Height is not set or "
         "not a number)",
         "Output/Prn/Media/Size/height"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ResetHost();
        g_log.clear();
        MinimalJob();
        if (c.misspelt) {
            host->RemoveKey(kJobScope, kJob, c.key);
            host->SetDouble(kJobScope, kJob, c.misspelt, c.value);
        } else {
            // The right margin of 210 mm covers the whole sheet by itself, and a resolution of 0
            // gives no dots at all. In both cases a crop calculation would find the image too
            // large, so the layout must be refused before it runs.
            host->SetDouble(kJobScope, kJob, c.key, c.value);
        }
        EXPECT_EQ(Read(), -4);
        // The note about cropping goes to Process/InfoMessage. An empty list proves that the read
        // ended before the crop check and doesn't blame the image for a fault in the media or
        // resolution keys.
        EXPECT_EQ(Infos(), std::vector<std::string>{});
        bool atZero = false;
        // Level and text must match in the same line. Two separate checks would also pass when the
        // message was logged at another level and some other line at level 0.
        for (const LogLine& l : g_log)
            atZero = atZero || (l.code == 0 && l.text.find(c.message) != std::string::npos);
        EXPECT_TRUE(atZero) << c.message;
    }
}

// These failures leave ReadInfoFromTicket as an exception, not as a return code, so a caller has
// to be ready for both. The cases also fix the order of the checks: support by the printer, then
// the range, then the list of steps.
TEST_F(TicketReading, UnusableHeadHeightsRaise) {
    struct Case {
        const char* name;
        // A negative value means that the key isn't written. Its absence is what marks a printer
        // without head height support, even though minimum and maximum are still set below.
        double alarm;
        std::vector<double> steps;
        double height;
        std::string message;
    };
    // With a range of 1.0 to 3.0 and steps of 1.5 and 2.5, a height of 3.5 breaks both rules but
    // must be reported as out of range, while 2.0 passes the range and fails only on the steps.
    // NaN is neither below 1.0 nor above 3.0, so a check built from those two comparisons alone
    // would accept it.
    const Case cases[] = {
        {"printer without head height support",
         -1.0,
         {},
         2.0,
         "Jobticket contains a head height parameter on a printer without head height support. "
         "Stop."},
        {"above the range, before the steps are looked at",
         0.5,
         {1.5, 2.5},
         3.5,
         "Gap/Head Height out of bound for this printer = [1.0000 , 3.0000 ]. Stop."},
        {"below the range",
         0.5,
         {},
         0.5,
         "Gap/Head Height out of bound for this printer = [1.0000 , 3.0000 ]. Stop."},
        {"not one of the steps",
         0.5,
         {1.5, 2.5},
         2.0,
         "Gap/Head Height not available = [2.0000mm, 1.5000mm ]. Stop."},
        {"not a number",
         0.5,
         {},
         std::numeric_limits<double>::quiet_NaN(),
         "Gap/Head Height out of bound for this printer = [1.0000 , 3.0000 ]. Stop."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        MinimalJob();
        if (c.alarm >= 0.0)
            host->SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMinMediaAlarm", c.alarm);
        host->SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMin", 1.0);
        host->SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMax", 3.0);
        if (!c.steps.empty()) host->SetVector(kInfo, 131, "Output/Prn/Info/Head/HeightMMInSteps", c.steps);
        host->SetInt(kJobScope, kJob, "Output/Prn/Specific/Head/UseValue", 1);
        host->SetDouble(kJobScope, kJob, "Output/Prn/Specific/Head/Height", c.height);
        // Thin enough to keep the gap check out of the way: a height of 2.0 mm leaves 1.8 mm, well
        // over the alarm value of 0.5 mm.
        host->SetDouble(kJobScope, kJob, "Output/Prn/Media/MediaThickness", 0.2);
        try {
            Read();
            // Without this line a read that returns normally would skip the handler and the case
            // would pass with nothing checked.
            ADD_FAILURE() << "no failure raised";
        } catch (const TicketReadFailure& failure) {
            EXPECT_EQ(failure.code(), -1);
        }
        // The user's list must stay without the message; it goes to the log alone, indented by a
        // tab.
        EXPECT_EQ(ErrorCount(c.message), 0) << ::testing::PrintToString(Errors());
        EXPECT_TRUE(Logged("\t" + c.message));
        // Through the factory the driver is freed on the way out (the leak
        // checker of the sanitizer build would see it).
        EXPECT_THROW(CVodraPrnFactory::CreateCVodraPrn(host->table(), kJob, &logger), TicketReadFailure);
    }
}

// The accepted counterpart to the failures above: 2.0 mm is inside the range, is one of the steps
// and leaves a gap of 1.7 mm over the alarm value of 0.5 mm.
TEST_F(TicketReading, HeadHeightWithinRangeOnAStepPasses) {
    MinimalJob();
    host->SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMinMediaAlarm", 0.5);
    host->SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMin", 1.0);
    host->SetDouble(kInfo, 131, "Output/Prn/Info/Head/HeightMMMax", 3.0);
    host->SetVector(kInfo, 131, "Output/Prn/Info/Head/HeightMMInSteps", std::vector<double>{1.5, 2.0});
    host->SetInt(kJobScope, kJob, "Output/Prn/Specific/Head/UseValue", 1);
    host->SetDouble(kJobScope, kJob, "Output/Prn/Specific/Head/Height", 2.0);
    // Thickness in millimetres: 2.0 mm head height over 0.3 mm media leaves 1.7 mm.
    host->SetDouble(kJobScope, kJob, "Output/Prn/Media/MediaThickness", 0.3);
    ASSERT_EQ(Read(), 0);
    EXPECT_TRUE(driver->bHeadHeight);
    EXPECT_DOUBLE_EQ(driver->headHeight, 2.0);
    EXPECT_TRUE(Logged("\tGap/Head Height = [2.0000 ]"));

    // Without the switch no head-height key matters.
    host->RemoveKey(kJobScope, kJob, "Output/Prn/Specific/Head/UseValue");
    // Far outside the range, so this read would raise if the height were looked at. Passing proves
    // that the switch is asked before any head height key is checked.
    host->SetDouble(kJobScope, kJob, "Output/Prn/Specific/Head/Height", 99.0);
    ASSERT_EQ(Read(), 0);
    EXPECT_FALSE(driver->bHeadHeight);
    EXPECT_EQ(driver->headHeight, 0.0);
}

// ------------------------------------------------------------ garbage values

TEST_F(TicketReading, GarbageValuesNeitherCrashNorOverrun) {
    // The two values live here because the cases capture them, and the long string below, by
    // reference. The lambdas run in the loop of this same function, so the references stay valid.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(prntest::FakeTicketHost&)> change;
        // Gets the driver and the result, also after a failed read. Some cases ignore the result
        // and check just that the bad value was replaced or clamped; an empty check still proves
        // that the read came back at all.
        std::function<void(const CVodraPrn&, int)> check;
    };
    const std::string huge(1 << 20, 'A');
    const Case cases[] = {
        {"resolution NaN",
         [&](auto& h) { h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", nan); },
         [](const CVodraPrn& d, int r) {
             // NaN is turned into 0, both as a double and as whole dots, and the read then ends
             // with -4. The fields must hold these defined values even though the job is refused.
             EXPECT_EQ(r, -4);  // no layout without a resolution
             EXPECT_EQ(d.resolutionX, 0.0);
             EXPECT_EQ(d.printerResX, 0);
         }},
        {"resolution infinite",
         [&](auto& h) { h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionY", inf); },
         [](const CVodraPrn& d, int) { EXPECT_EQ(d.printerResY, 0); }},
        {"resolution huge",
         [](auto& h) { h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", 1e300); },
         [](const CVodraPrn& d, int) { EXPECT_EQ(d.printerResX, INT_MAX); }},
        {"resolution negative",
         [](auto& h) { h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", -720.0); },
         [](const CVodraPrn&, int) {}},
        {"resolution zero",
         [](auto& h) {
             h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", 0.0);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionY", 0.0);
         },
         [](const CVodraPrn&, int) {}},
        {"raster resolution tiny",
         [](auto& h) { h.SetDouble(kJobScope, kJob, "Output/Input/RipResolutionX", 1e-300); },
         [](const CVodraPrn&, int) {}},
        {"raster resolution NaN",
         [&](auto& h) { h.SetDouble(kJobScope, kJob, "Output/Input/RipResolutionY", nan); },
         [](const CVodraPrn& d, int) { EXPECT_EQ(d.ripResolutionY, 720.0); }},
        {"image huge",
         [](auto& h) {
             // Both sizes are at the limit of int, so the product of width and height, or a size
             // with a factor or margin added, no longer fits. The read has to come back without
             // relying on such a result.
             h.SetInt(kJobScope, kJob, "Process/OutWidthPixel", INT_MAX);
             h.SetInt(kJobScope, kJob, "Process/OutHeightPixel", INT_MAX);
         },
         [](const CVodraPrn&, int) {}},
        {"image huge with an enlarging raster",
         [](auto& h) {
             // 2880 / 90 makes 32 dots of each pixel. That factor is within the allowed 100, but
             // INT_MAX / 2 pixels times 32 goes far beyond the int range.
             h.SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", 2880.0);
             h.SetDouble(kJobScope, kJob, "Output/Input/RipResolutionX", 90.0);
             h.SetInt(kJobScope, kJob, "Process/OutWidthPixel", INT_MAX / 2);
         },
         [](const CVodraPrn&, int) {}},
        {"offsets at the int limits",
         [](auto& h) {
             // The read must succeed here, so offsets at either end of int may not lead to a
             // refusal or to an overflow while the image is placed.
             h.SetInt(kJobScope, kJob, "Process/OffsetX", INT_MIN);
             h.SetInt(kJobScope, kJob, "Process/OffsetY", INT_MAX);
         },
         [](const CVodraPrn&, int r) { EXPECT_EQ(r, 0); }},
        {"feed adjust NaN",
         [&](auto& h) { h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Spec/FeedAdjust", nan); },
         [](const CVodraPrn& d, int r) {
             // A feed adjust that isn't a number falls back to 1.0, and unlike a bad resolution it
             // doesn't stop the job. Gamma in the next case falls back to 1.0 as well.
             EXPECT_EQ(r, 0);
             EXPECT_EQ(d.paperFeedAdjust, 1.0);
         }},
        {"gamma NaN", [&](auto& h) { h.SetDouble(kJobScope, kJob, "Output/Prn/Linearization/Gamma", nan); },
         [](const CVodraPrn& d, int) { EXPECT_EQ(d.gamma, 1.0); }},
        {"media size huge and negative",
         [](auto& h) {
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Size/Width", 1e300);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Size/Height", -1e300);
         },
         [](const CVodraPrn& d, int) {
             // Too large a size is clamped to the nearest int limit. Converting 1e300 to int
             // directly would be undefined behaviour in C++, so the clamp has to come before the
             // conversion.
             EXPECT_EQ(d.mediaWidth, INT_MAX);
             EXPECT_EQ(d.mediaHeight, INT_MIN);
         }},
        {"margins NaN and huge",
         [&](auto& h) {
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Left", nan);
             h.SetDouble(kJobScope, kJob, "Output/Prn/Media/Margin/Top", 1e300);
         },
         [](const CVodraPrn&, int) {}},
        {"strings of a megabyte",
         [&](auto& h) {
             h.SetString(kJobScope, kJob, "Output/Prn/Printer/ModelName", huge);
             // The conversion characters behind the megabyte of text would do damage if the title
             // were ever used as a format string: %n writes to memory. The title may only be
             // passed as an argument.
             h.SetString(kJobScope, kJob, "Input/Title", huge + "%s%n%d");
             h.SetString(kJobScope, kJob, "Process/OutputFilePath", huge);
             h.SetString(kJobScope, kJob, "Output/Prn/Config/Description", "[" + huge + "]");
         },
         [&](const CVodraPrn& d, int r) {
             EXPECT_EQ(r, 0);
             // The fields must hold the full length, so the values aren't cut anywhere on the way
             // from the ticket. Only the log lines captured by this test are shortened.
             EXPECT_EQ(d.modelName.size(), huge.size());
             EXPECT_EQ(d.portDescriptionTag.size(), huge.size());
         }},
        {"format characters in a logged value",
         [](auto& h) { h.SetString(kJobScope, kJob, "Output/Prn/Media/Spec/TypeName", "%s%s%n%n"); },
         [](const CVodraPrn& d, int r) {
             EXPECT_EQ(r, 0);
             EXPECT_EQ(d.mediaTypeName, "%s%s%n%n");
         }},
        {"input channels out of any range",
         [](auto& h) { h.SetInt(kJobScope, kJob, "Output/Prn/Printer/InputColorMode", 1000); },
         [](const CVodraPrn& d, int) { EXPECT_EQ(d.channelsPerPixel, 1000); }},
        {"input channels negative",
         [](auto& h) { h.SetInt(kJobScope, kJob, "Output/Prn/Printer/InputColorMode", -3); },
         [](const CVodraPrn&, int) {}},
        {"more per-channel ink limits than channels",
         [](auto& h) {
             // A hundred limits are offered for seven channels. The first seven are taken and the
             // eighth place stays 0, which shows that the channel count, not the length of the
             // vector, decides how much is copied.
             h.SetInt(kJobScope, kJob, "Output/Prn/Printer/InputColorMode", 7);
             h.SetVector(kJobScope, kJob, "Output/Prn/Linearization/InkLimitPerChannel",
                         std::vector<int>(100, 5000));
         },
         [](const CVodraPrn& d, int) {
             EXPECT_EQ(d.inkLimits[6], 5000);
             EXPECT_EQ(d.inkLimits[7], 0);
         }},
        {"vectors claiming huge and negative counts",
         [](auto& h) {
             h.SetVector(kJobScope, kJob, "Output/Prn/Specific/Heaters/Celsius", std::vector<double>{40.0});
             // The store claims INT_MAX entries while it holds one. The reader may neither reserve
             // memory for the claimed count nor read on to it; the check below allows at most
             // 65536 heater entries.
             h.SetReportedCount(kJobScope, kJob, "Output/Prn/Specific/Heaters/Celsius", INT_MAX);
             h.SetVector(kJobScope, kJob, "Process/ErrorMessage", std::vector<std::string>{"a"});
             // A negative count must not be used as a size: as an unsigned number, -5 would become
             // a huge one.
             h.SetReportedCount(kJobScope, kJob, "Process/ErrorMessage", -5);
             h.SetVector(kJobScope, kJob, "Output/Prn/Info/Manufacturer/PrnID", std::vector<int>{131});
             h.SetReportedCount(kJobScope, kJob, "Output/Prn/Info/Manufacturer/PrnID", INT_MAX);
             h.SetReportedCount(kJobScope, kJob, "Output/Prn/Linearization/InkLimitPerChannel", INT_MAX);
         },
         [](const CVodraPrn& d, int r) {
             EXPECT_EQ(r, 0);
             EXPECT_LE(d.heaterCelsius.size(), 65536u);
         }},
        {"heater temperatures not numbers",
         [&](auto& h) {
             // Both heaters are switched on, yet NaN and infinity become -1, the value that leaves
             // a heater to the printer's own setting.
             h.SetVector(kJobScope, kJob, "Output/Prn/Specific/Heaters/Celsius",
                         std::vector<double>{nan, inf});
             h.SetVector(kJobScope, kJob, "Output/Prn/Specific/Heaters/UseValue", std::vector<int>{1, 1});
         },
         [](const CVodraPrn& d, int) {
             EXPECT_EQ(d.heaterCelsius, (std::vector<double>{-1.0, -1.0}));
         }},
        {"control strip positions not numbers",
         [&](auto& h) {
             // The NaN position becomes 0.0 and the good one stays 5.0. The infinite shift is
             // ignored: added to the positions, it would have made both of them infinite.
             h.SetVector(kJobScope, kJob, "Process/ControlstripX", std::vector<double>{nan, 5.0});
             h.SetDouble(kJobScope, kJob, "Nesting/Process/starPos", inf);
         },
         [](const CVodraPrn& d, int) {
             EXPECT_EQ(d.controlStripX, (std::vector<double>{0.0, 5.0}));
         }},
        {"custom key text beyond the int range",
         [](auto& h) {
             // Text with more digits than an int can hold ends at INT_MAX and doesn't wrap to some
             // other number.
             h.SetString(kJobScope, kJob, "Output/Prn/Specific/MetaKLN/Blower", "99999999999999999999");
         },
         [](const CVodraPrn& d, int) { EXPECT_EQ(d.blower, INT_MAX); }},
        {"empty byte block",
         [](auto& h) { h.SetBytes(kJobScope, kJob, "Output/Prn/Specific/DuzJobAccountPJL", {}); },
         [](const CVodraPrn& d, int) { EXPECT_TRUE(d.jobAccountPJL.empty()); }},
        {"negative log level",
         [](auto& h) {
             // Of the two debug levels the higher one, -7, ends up in logLevel, and neither of
             // these negative values stops the read.
             h.SetInt(kSys, 0, "Debug/Level", -7);
             h.SetInt(kSys, 0, "Debug/Prn", INT_MIN);
         },
         [](const CVodraPrn& d, int r) {
             EXPECT_EQ(r, 0);
             EXPECT_EQ(d.logLevel, -7);
         }},
        {"values of the wrong type",
         [](auto& h) { h.SetString(kJobScope, kJob, "Process/OutWidthPixel", "1000"); },
         [](const CVodraPrn&, int r) { EXPECT_EQ(r, -3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        MinimalJob();
        c.change(*host);
        const int result = Read();
        // No case may give a positive result: a read answers 0 or a negative code. An exception
        // from Read would fail the test too, since nothing here catches it.
        EXPECT_LE(result, 0);
        c.check(*driver, result);
    }
}

// ------------------------------------------------------------ step rules

TEST_F(TicketReading, DefaultsOfTheModelAndInkKeys) {
    MinimalJob();
    // The typical job has the key, so it must be removed to see the default. Mode 6 is what
    // MinimalJob sets as well; the warning in the log proves that the value came from the default
    // this time.
    host->RemoveKey(kJobScope, kJob, "Output/Prn/Printer/OutputColorMode");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->colorMode, 6);
    EXPECT_EQ(LogCount("CVodraPrn::ReadInfoFromTicket: Output color mode not set; set to CMYKcm"), 1);
    EXPECT_EQ(driver->totalInkPercent, 400);
    EXPECT_EQ(driver->inkLimitAll, 100);
    EXPECT_EQ(driver->gamma, 1.0);
    EXPECT_EQ(driver->channelsPerPixel, 4);
    EXPECT_EQ(driver->inputNumOfLines, 1);
    EXPECT_EQ(driver->oemID, 0);

    // Colour modes 120 to 122 get no total ink limit, under the same warning.
    for (int mode : {120, 121, 122, 123}) {
        g_log.clear();
        host->SetInt(kJobScope, kJob, "Output/Prn/Printer/OutputColorMode", mode);
        ASSERT_EQ(Read(), 0);
        // Mode 123 lies just outside the group and gets the usual 400 again, which fixes the upper
        // end of the range. The log line names 400% even where the field is 0.
        EXPECT_EQ(driver->totalInkPercent, mode == 123 ? 400 : 0) << mode;
        EXPECT_TRUE(Logged("CVodraPrn::ReadInfoFromTicket: Total ink limit not set; set to 400%"));
    }
}

// Three input channels still give four limits, with the names of cyan, magenta, yellow and black.
// With more channels the count follows the input, and the seven-channel case has its own colour
// names after black.
TEST_F(TicketReading, PerChannelInkLimitsFollowTheInputChannels) {
    struct Case {
        int channels;
        int count;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {3, 4, {"Cyan\t\t", "Magenta\t", "Yellow\t", "Black\t"}},
        {4, 4, {"Cyan\t\t", "Magenta\t", "Yellow\t", "Black\t"}},
        {6, 6, {"Cyan\t\t", "Magenta\t", "Yellow\t", "Black\t", "Orange\t", "Green\t"}},
        {7, 7, {"Cyan\t\t", "Magenta\t", "Yellow\t", "Black\t", "Red\t", "Green\t", "Blue\t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        g_log.clear();
        MinimalJob();
        host->SetInt(kJobScope, kJob, "Output/Prn/Printer/InputColorMode", c.channels);
        // Has to follow the channel count: a raster with fewer components than channels is refused
        // with -3, and the limits could then not be checked on a successful read.
        host->SetInt(kJobScope, kJob, "Process/Components", c.channels);
        host->SetVector(kJobScope, kJob, "Output/Prn/Linearization/InkLimitPerChannel",
                        std::vector<int>{1000, 2000, 3000, 4000, 5000, 6000, 7050, 8000});
        ASSERT_EQ(Read(), 0);
        // The formula repeats the list given above: place i holds 1000 x (i + 1), and the seventh
        // has 50 more, 7050, to show the digits behind the decimal point. Places from count on
        // must be 0, so the eighth value, 8000, is never taken.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(driver->inkLimits[i], i < c.count ? 1000 * (i + 1) + (i == 6 ? 50 : 0) : 0);
        for (size_t i = 0; i < c.names.size(); ++i) {
            char line[64];
            // Limits are logged as percent with two decimals, so 7050 appears as 70.50%. The tabs
            // are part of the names because they line up the columns in the log.
            std::snprintf(line, sizeof line, "\t\t%s= %4.2f%%", c.names[i].c_str(),
                          (i == 6 ? 70.5 : 10.0 * (i + 1)));
            EXPECT_TRUE(Logged(line)) << line;
        }
    }
    // Fewer limits than channels: none is taken.
    MinimalJob();
    host->SetInt(kJobScope, kJob, "Output/Prn/Printer/InputColorMode", 6);
    host->SetInt(kJobScope, kJob, "Process/Components", 6);
    // Four limits for six channels: the reader doesn't fill up the rest or use part of the list,
    // it leaves all of it out.
    host->SetVector(kJobScope, kJob, "Output/Prn/Linearization/InkLimitPerChannel",
                    std::vector<int>{1, 2, 3, 4});
    g_log.clear();
    ASSERT_EQ(Read(), 0);
    EXPECT_FALSE(Logged("\tInk limit"));
}

// Each path is changed in two steps: backslashes become slashes, then a single slash is taken off
// the end. So "/tmp/rip//" keeps one, and "/" alone becomes empty. Code that adds a file name to
// such a folder has to put the slash in itself, as the plug-in folder does.
TEST_F(TicketReading, FoldersLoseTheirBackslashesAndOneFinalSlash) {
    MinimalJob();
    host->SetString(kSys, 0, "System/Folders/ApplicationFolder", "C:\\RIP\\App\\");
    host->SetString(kSys, 0, "System/Folders/Temp", "/tmp/rip//");
    host->SetString(kSys, 0, "System/Folders/Print", "/");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->applicationFolder, "C:/RIP/App");
    EXPECT_EQ(driver->pluginFolder, "C:/RIP/App/PlugIns/");
    EXPECT_EQ(driver->tempFolder, "/tmp/rip/");
    EXPECT_EQ(driver->ramDiskFolder, "/tmp/rip/");  // no RAM disk: the temporary folder
    EXPECT_EQ(driver->printFolder, "");
    EXPECT_EQ(driver->installFolder, dir.string());

    // Once the key exists, it takes the place of the temporary folder that the first read fell
    // back to.
    host->SetString(kSys, 0, "System/Folders/RamDisk", "/Volumes/Ram/");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->ramDiskFolder, "/Volumes/Ram");

    std::string folder = "kept";
    // Without a host table there is nothing to look up, and the output must be emptied. A caller
    // may not rely on the old content being kept.
    GetFolderPath(folder, nullptr, "System/Folders/Temp");
    EXPECT_EQ(folder, "");
}

TEST_F(TicketReading, FilesToDeleteKeepsTheExistingOnesSorted) {
    MinimalJob();
    const std::string b = (dir / "b.tmp").string(), a = (dir / "a.tmp").string();
    Touch(b);
    Touch(a);
    // The names are given in the order b, missing, a. The read drops the missing one and sorts the
    // others, and it writes the shorter list back to the ticket, so both the field and the key
    // change.
    host->SetVector(kJobScope, kJob, "Output/FilesToDelete",
                    std::vector<std::string>{b, (dir / "gone.tmp").string(), a});
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->filesToDelete, (std::set<std::string>{a, b}));
    EXPECT_EQ(host->GetStringVector(kJobScope, kJob, "Output/FilesToDelete"),
              (std::vector<std::string>{a, b}));
    EXPECT_TRUE(fs::exists(a));  // never deleted here

    // All present: the key is left alone.
    host->SetVector(kJobScope, kJob, "Output/FilesToDelete", std::vector<std::string>{b, a});
    // Forgets the writes made so far, including the SetVector just above if it was recorded, so
    // that only those of the coming read are counted.
    host->ClearRecords();
    ASSERT_EQ(Read(), 0);
    // The list is out of order, b before a, and still isn't rewritten: only a missing file leads
    // to a write, not the sorting.
    EXPECT_TRUE(host->WritesTo("Output/FilesToDelete").empty());

    // None present: the key goes.
    host->SetVector(kJobScope, kJob, "Output/FilesToDelete", std::vector<std::string>{"/no/such/file"});
    ASSERT_EQ(Read(), 0);
    // With no file left the key is removed, not stored as an empty list.
    EXPECT_FALSE(host->Has(kJobScope, kJob, "Output/FilesToDelete"));
}

TEST_F(TicketReading, PrinterIdListIsCheckedOnlyWhenPresent) {
    MinimalJob();
    // The model of the minimal job is 131, so finding it anywhere in the list is enough. An empty
    // list counts as no restriction, just like an absent key.
    host->SetVector(kJobScope, kJob, "Output/Prn/Info/Manufacturer/PrnID", std::vector<int>{130, 131});
    EXPECT_EQ(Read(), 0);
    host->SetVector(kJobScope, kJob, "Output/Prn/Info/Manufacturer/PrnID", std::vector<int>{});
    EXPECT_EQ(Read(), 0);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TicketReading, PrinterCalibrationKeepsOnlyATableThatWasRead) {
    MinimalJob();
    host->SetString(kJobScope, kJob, "Output/Prn/Linearization/Printercalibration", "MCC");

    // The module's own reader finds no linearization library here: calibration stays off.
    ASSERT_EQ(Read(), 0);
    EXPECT_FALSE(driver->bCalibration);
    EXPECT_EQ(driver->pCalibrationTable, nullptr);
    EXPECT_TRUE(AnyLogContains("printer calibration not read"));

    for (int answer : {0, -1, 1}) {
        SCOPED_TRACE(answer);
        // Built directly, since Read would make a plain CVodraPrn whose own reader can't find the
        // library.
        CalibrationDriver d(host->table(), kJob, &logger);
        d.answer = answer;
        ASSERT_EQ(d.ReadInfoFromTicket(), 0);
        EXPECT_EQ(d.calls, 1);
        EXPECT_EQ(d.seenPath, (dir / "lin" / "job.kln").string());
        EXPECT_EQ(d.bCalibration, answer == 0);
        // Flag and table must agree: a table exists exactly when calibration is on. For an answer
        // of -1 or 1 the table is gone, although the reader had already written to it.
        EXPECT_EQ(d.pCalibrationTable != nullptr, answer == 0);
        if (d.pCalibrationTable) {
            EXPECT_EQ(d.pCalibrationTable[0], 42);
            // The last of 256 x 256 x 256 x 3 = 50331648 bytes. Reading it shows that the full
            // size was allocated, and the 0 shows that bytes which the reader didn't write are
            // cleared beforehand.
            EXPECT_EQ(d.pCalibrationTable[256 * 256 * 256 * 3 - 1], 0);  // zero-filled, full size
        }
    }

    // An empty calibration value asks for nothing.
    host->SetString(kJobScope, kJob, "Output/Prn/Linearization/Printercalibration", "");
    CalibrationDriver d(host->table(), kJob, &logger);
    ASSERT_EQ(d.ReadInfoFromTicket(), 0);
    // The fake reader must not even be asked, so no table of that size is allocated for a job
    // without calibration.
    EXPECT_EQ(d.calls, 0);
}

TEST_F(TicketReading, VisualCorrectionFileThatCannotBeOpenedIsReported) {
    MinimalJob();
    host->SetInt(kJobScope, kJob, "CMM/UseVisualCorrection", 1);
    const fs::path file = dir / "vcc" / "proof.txt";
    // A path with backslashes: the message in the ticket must show just proof.txt, so the
    // backslash has to count as a separator here too, while the log keeps the path as it was
    // given.
    host->SetString(kJobScope, kJob, "CMM/VisualCorrection", "C:\\vcc\\proof.txt");
    // The middle entry has the same beginning as the new message but names no file. It must be
    // removed and the new message added at the end; the entries around it keep their order.
    host->SetVector(kJobScope, kJob, "Process/ErrorMessage",
                    std::vector<std::string>{"first", "Printer linearization cannot be processed", "last"});
    ASSERT_EQ(Read(), 0);
    EXPECT_TRUE(driver->visualCorrectionPath.empty());
    EXPECT_FALSE(driver->bVisualCorrection);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"first", "last",
                                                  "Printer linearization cannot be processed (proof.txt)"}));
    EXPECT_TRUE(Logged("\tCan't open visual correction file (C:\\vcc\\proof.txt)"));

    // Read again with the file still missing: the message stays there once.
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"first", "last",
                                                  "Printer linearization cannot be processed (proof.txt)"}));

    // Now in place: the entries about it go, the others stay in order, and the
    // reader takes the file.
    Touch(file);
    // Written after Touch, which was needed to create the vcc folder. It is a small but complete
    // file of the kind the reader accepts, so this read is the one that switches the correction
    // on.
    std::ofstream(file) << "VCC\nCyan 1 0.0 0.0\n0 10\n1 20\n";
    host->SetString(kJobScope, kJob, "CMM/VisualCorrection", file.string());
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(driver->visualCorrectionPath, file.string());
    EXPECT_TRUE(driver->bVisualCorrection);

    // A file the reader refuses opens all the same: no message in the ticket, no
    // correction (the linearization library is not handed its path either), and the log
    // says why.
    const struct {
        const char* content;  // null: a sparse file one byte over 16 MiB
        const char* reason;
    } refused[] = {
        {"PLIN linearization of another kind", "not a visual-correction file"},
        {"VCC\nCyan 1 zero 0.0\n0 10\n", "malformed visual-correction file"},
        {"VCC\n", "holds no table"},
        {nullptr, "larger than 16 MiB"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.reason);
        g_log.clear();
        if (r.content != nullptr) {
            std::ofstream(file) << r.content;
        } else {
            // Starts like a proper file, so its kind isn't what gets it refused, and is then
            // stretched to 16777217 bytes, one more than the limit. Resizing leaves a hole where
            // the file system supports it, so the test hardly uses disk space.
            std::ofstream(file) << "VCC\n";
            fs::resize_file(file, (16u << 20) + 1);
        }
        ASSERT_EQ(Read(), 0);
        // The file could be opened, so the message about a file that can't be opened must not come
        // back. Only the log tells that its content was refused.
        EXPECT_EQ(Errors(), (std::vector<std::string>{"first", "last"}));
        EXPECT_FALSE(driver->bVisualCorrection);
        EXPECT_TRUE(driver->visualCorrectionPath.empty());
        EXPECT_TRUE(AnyLogContains("visual correction file (" + file.string() + ") refused: "));
        EXPECT_TRUE(AnyLogContains(r.reason));
    }

    // Switched on without a file name: empty parentheses.
    host->RemoveKey(kJobScope, kJob, "CMM/VisualCorrection");
    ASSERT_EQ(Read(), 0);
    // The message is added even when there is no name to put into the parentheses, so the user
    // still learns that the correction wasn't applied.
    EXPECT_EQ(Errors().back(), "Printer linearization cannot be processed ()");

    // Switched off: the path is cleared, the list untouched.
    host->SetInt(kJobScope, kJob, "CMM/UseVisualCorrection", 2);
    host->SetString(kJobScope, kJob, "CMM/VisualCorrection", file.string());
    host->ClearRecords();
    ASSERT_EQ(Read(), 0);
    EXPECT_TRUE(driver->visualCorrectionPath.empty());
}

TEST_F(TicketReading, ResolutionsAntialiasingAndTheirLogFormat) {
    struct Case {
        int model;
        int antialiasing;  // -1: absent
        double x, y;
        int resX, resY;
        const char* log;
    };
    // The first two models double the resolution in both directions when antialiasing is 1 or 2;
    // model 3003 doesn't, and neither does 3002 with 0. The last case rounds 719.6 to 720 for the
    // whole-number field, while the log shows two decimals because the value isn't whole.
    const Case cases[] = {
        {3002, 1, 720, 720, 1440, 1440, "\tResolution = 1440 x 1440 dpi"},
        {3006, 2, 600, 300, 1200, 600, "\tResolution = 1200 x 600 dpi"},
        {3003, 1, 720, 720, 720, 720, "\tResolution = 720 x 720 dpi"},
        {3002, 0, 720, 720, 720, 720, "\tResolution = 720 x 720 dpi"},
        {131, -1, 719.6, 720, 720, 720, "\tResolution = 719.60 x 720.00 dpi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        g_log.clear();
        MinimalJob();
        host->SetInt(kJobScope, kJob, "Output/Prn/Printer/Model", c.model);
        if (c.antialiasing >= 0)
            host->SetInt(kJobScope, kJob, "Output/Prn/Specific/Antialiasing", c.antialiasing);
        host->SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", c.x);
        host->SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionY", c.y);
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(driver->printerResX, c.resX);
        EXPECT_EQ(driver->printerResY, c.resY);
        // When the ticket gives no raster resolution, the printer's is taken over, after any
        // doubling, so one raster pixel is printed as one dot.
        EXPECT_EQ(driver->ripResolutionX, driver->resolutionX);  // no raster resolution given
        EXPECT_EQ(driver->ripResolutionY, driver->resolutionY);
        EXPECT_TRUE(Logged(c.log));
    }
}

// What a print may want is read as before: a borderless paper's overspray past every edge, and
// up to 100 printed dots and lines from one raster pixel and line.
TEST_F(TicketReading, OversprayMarginsAndLargeScalesStillPrint) {
    struct Expected {
        double marginLeftMM, marginBottomMM;
        int factor, repeat;
    };
    const struct {
        const char* name;
        std::vector<std::pair<const char*, double>> values;
        Expected read;
    } cases[] = {
        {"borderless overspray",
         {{"Output/Prn/Media/Margin/Left", -3.46},
          {"Output/Prn/Media/Margin/Right", -3.46},
          {"Output/Prn/Media/Margin/Top", -2.96},
          {"Output/Prn/Media/Margin/Bottom", -5.0}},
         {-3.46, -5.0, 1, 1}},
        {"an inch beyond the edge", {{"Output/Prn/Media/Margin/Bottom", -25.4}}, {0.0, -25.4, 1, 1}},
        {"a hundred from one",
         {{"Output/Input/RipResolutionX", 7.2}, {"Output/Input/RipResolutionY", 7.2}},
         {0.0, 0.0, 100, 100}},
        {"a 2880 dpi printer from a 36 dpi raster",
         {{"Output/Prn/Printer/ResolutionX", 2880.0}, {"Output/Input/RipResolutionX", 36.0}},
         {0.0, 0.0, 80, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        g_log.clear();
        MinimalJob();
        for (const auto& [key, value] : c.values) host->SetDouble(kJobScope, kJob, key, value);
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(driver->marginLeftMM, c.read.marginLeftMM);
        EXPECT_EQ(driver->marginBottomMM, c.read.marginBottomMM);
        EXPECT_EQ(driver->horizontalFactor, c.read.factor);
        EXPECT_EQ(driver->verticalRepeat, c.read.repeat);
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(TicketReading, CropMessagesOnlyForMoreThanOnePixel) {
    // 720 dpi, A4, no margins: printable 5952 pixels (210 mm = 5952.76).
    struct Case {
        int width;
        bool stop;
        int result;
        bool info;
        bool error;
    };
    // A width of 5953 loses one pixel, which the cut-off fraction of 5952.76 can cause by itself,
    // so nobody is told. At 5954 two are lost and the message appears. With the stop set, the same
    // width gives an error and -5, and no note about cropping as well.
    const Case cases[] = {
        {5952, false, 0, false, false},
        {5953, false, 0, false, false},  // one pixel lost
        {5954, false, 0, true, false},
        {5954, true, -5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ResetHost();
        MinimalJob();
        host->SetInt(kJobScope, kJob, "Process/OutWidthPixel", c.width);
        if (c.stop) host->SetInt(kJobScope, kJob, "Workflow/Processing/StopOnCrop", 1);
        ASSERT_EQ(Read(), c.result);
        const auto infos = Infos(), errors = Errors();
        EXPECT_EQ(std::count(infos.begin(), infos.end(), "Image cropped by output device"), c.info ? 1 : 0);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), "Job is larger than print medium size"),
                  c.error ? 1 : 0);
    }

    // A later read of a fitting image removes the earlier crop message.
    ResetHost();
    MinimalJob();
    host->SetInt(kJobScope, kJob, "Process/OutWidthPixel", 6000);
    // An entry of someone else's, to show that adding and removing the crop message leaves the
    // rest of the list alone.
    host->SetVector(kJobScope, kJob, "Process/InfoMessage", std::vector<std::string>{"other"});
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"other", "Image cropped by output device"}));
    host->SetInt(kJobScope, kJob, "Process/OutWidthPixel", 5000);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(Infos(), (std::vector<std::string>{"other"}));
    host->SetVector(kJobScope, kJob, "Process/InfoMessage",
                    std::vector<std::string>{"Image cropped by output device"});
    ASSERT_EQ(Read(), 0);
    // When the crop message was the sole entry, the key itself goes, so no empty list is left
    // behind in the ticket.
    EXPECT_FALSE(host->Has(kJobScope, kJob, "Process/InfoMessage"));
}

TEST_F(TicketReading, StepAndRepeatCopiesCropMessagesToTheChildJob) {
    // All four combinations are needed: the stop decides which list and which text are used, and
    // the child decides whether there is a second job to write to.
    for (bool withChild : {true, false}) {
        for (bool stop : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "child " << withChild << " stop " << stop);
            ResetHost();
            MinimalJob();
            // Wider than the 5952 dots of the sheet, so each of the four runs reaches the crop
            // message.
            host->SetInt(kJobScope, kJob, "Process/OutWidthPixel", 7000);
            host->SetInt(kJobScope, kJob, "StepRepeat/Active", 1);
            if (withChild) host->SetInt(kJobScope, kJob, "General/ChildIDs", 12);
            if (stop) host->SetInt(kJobScope, kJob, "Workflow/Processing/StopOnCrop", 1);
            EXPECT_EQ(Read(), stop ? -5 : 0);
            const char* key = stop ? "Process/ErrorMessage" : "Process/InfoMessage";
            const char* text =
                stop ? "Job is larger than print medium size" : "Image cropped by output device";
            // Handle 12 is the child set above. It gets the same text as the parent, and without a
            // child its list must stay empty.
            EXPECT_EQ(host->GetStringVector(kJobScope, 12, key),
                      withChild ? std::vector<std::string>{text} : std::vector<std::string>{});
            // Nothing ever goes to a job handle of -1.
            for (const auto& w : host->Writes()) EXPECT_NE(w.handle, -1) << w.key;
        }
    }
}

TEST_F(TicketReading, MediaSizeIdPageAndPosition) {
    struct Case {
        int id;
        bool custom;
    };
    // Custom sizes have the IDs 10000 to 19999, with both ends included; each end is tested
    // together with its neighbour outside.
    for (const Case c : {Case{9999, false}, Case{10000, true}, Case{19999, true}, Case{20000, false}}) {
        g_log.clear();
        MinimalJob();
        host->SetInt(kJobScope, kJob, "Output/Prn/Media/Size/ID", c.id);
        host->SetDouble(kJobScope, kJob, "Output/Prn/Media/Size/Width", 431.8);
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(driver->bCustomMediaSize, c.custom) << c.id;
        // 431.8 mm in tenths of a millimetre, a size that isn't a whole number of millimetres and
        // would show a lost decimal.
        EXPECT_EQ(driver->mediaWidth, 4318);
        EXPECT_TRUE(Logged("\tMedia size ID = " + std::to_string(c.id) + (c.custom ? " (custom)" : "")));
    }
}

TEST_F(TicketReading, HighLogLevelAlwaysWritesTheInputImage) {
    for (int level : {3, 4}) {
        MinimalJob();
        host->SetInt(kSys, 0, "Debug/Prn", level);
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(driver->logLevel, level);
        // Writing the input image starts above level 3, so 3 is the highest level without it. The
        // level is also passed on to the logger, which the next line checks.
        EXPECT_EQ(driver->bWriteInputTiff, level > 3);
        EXPECT_EQ(logger.GetLogLevel(), static_cast<unsigned>(level));
    }
}

// ------------------------------------------------------------ halftone settings

TEST_F(TicketReading, ScreeningFileIsFoundInTheLinearizationOrTheScreeningFolder) {
    // Setting 6 takes the name from the ticket or, without one, builds it from the model and
    // resolution or uses a fixed one for certain models. Setting 7 uses fixed names and ignores
    // the ticket's. The name is then looked for beside the linearization file, and after that in
    // the screening folder.
    struct Case {
        const char* name;
        int setting;
        int model;
        double res;
        const char* ticketName;          // null: absent
        std::vector<std::string> files;  // relative to dir
        bool sptKey;                     // "System/Folders/SPT" given (else install folder)
        const char* linPath;             // relative to dir; null: dir/lin/job.kln
        // False stands for a read that ends with -2. A file that wasn't found leaves its bare name
        // in screeningFilePath, while a name that was refused leaves the field empty.
        bool result;
        std::string path;  // relative to dir unless bare
    };
    // Model 141 at 720 dpi gives the name 141_720x720dpi.spt. Where the file exists in both
    // folders, the copy beside the linearization file must win. For the last cases secret.spt
    // really exists, one level above the searched folders, so they fail because of the form of the
    // name and not because nothing is there.
    const Case cases[] = {
        {"no screening", 3, 141, 720, nullptr, {}, true, nullptr, true, ""},
        {"setting 7 on a model without file", 7, 574, 720, nullptr, {}, true, nullptr, true, ""},
        {"by model, nowhere", 6, 141, 720, nullptr, {}, true, nullptr, false, "141_720x720dpi.spt"},
        {"by model, linearization folder first",
         6,
         141,
         720,
         nullptr,
         {"lin/141_720x720dpi.spt", "spt/141_720x720dpi.spt"},
         true,
         nullptr,
         true,
         "${DIR}/lin/141_720x720dpi.spt"},
        {"by model, screening folder",
         6,
         141,
         720,
         nullptr,
         {"spt/141_720x720dpi.spt"},
         true,
         nullptr,
         true,
         "${DIR}/spt/141_720x720dpi.spt"},
        {"by model, install folder",
         6,
         141,
         720,
         nullptr,
         {"Profiles/Screening/141_720x720dpi.spt"},
         false,
         nullptr,
         true,
         "${DIR}/Profiles/Screening/141_720x720dpi.spt"},
        {"ticket name",
         6,
         141,
         720,
         "dots.spt",
         {"spt/dots.spt"},
         true,
         nullptr,
         true,
         "${DIR}/spt/dots.spt"},
        {"setting 7 ignores the ticket name",
         7,
         572,
         1200,
         "dots.spt",
         {"spt/dots.spt", "spt/OKIC9500_1200x1200.spt"},
         true,
         nullptr,
         true,
         "${DIR}/spt/OKIC9500_1200x1200.spt"},
        {"setting 7 model 572 not at 1200 dpi",
         7,
         572,
         600,
         nullptr,
         {"spt/Laser.spt"},
         true,
         nullptr,
         true,
         "${DIR}/spt/Laser.spt"},
        {"setting 6 on 588 at 1200 dpi",
         6,
         588,
         1200,
         nullptr,
         {"spt/OKIC841_1200x1200.spt"},
         true,
         nullptr,
         true,
         "${DIR}/spt/OKIC841_1200x1200.spt"},
        {"setting 6 on 2505 at 1200 dpi",
         6,
         2505,
         1200,
         nullptr,
         {"spt/OKIC9x1_1200x1200.spt"},
         true,
         nullptr,
         true,
         "${DIR}/spt/OKIC9x1_1200x1200.spt"},
        {"setting 6 on 575",
         6,
         575,
         1200,
         nullptr,
         {"spt/Laser.spt"},
         true,
         nullptr,
         true,
         "${DIR}/spt/Laser.spt"},
        {"linearization path with backslashes",
         6,
         141,
         720,
         nullptr,
         {"lin/141_720x720dpi.spt"},
         true,
         "\\lin\\job.kln",
         true,
         "${DIR}/lin/141_720x720dpi.spt"},
        {"name climbing out", 6, 141, 720, "../secret.spt", {"secret.spt"}, true, nullptr, false, ""},
        {"absolute name", 6, 141, 720, "${DIR}/secret.spt", {"secret.spt"}, true, nullptr, false, ""},
        {"name with a backslash", 6, 141, 720, "..\\secret.spt", {"secret.spt"}, true, nullptr, false, ""},
        {"name of the folder itself", 6, 141, 720, "..", {}, true, nullptr, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        // Files of the case before would be found by this one, so the folder is emptied. It has to
        // be created again straight away, because the paths of the minimal job point into it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        MinimalJob();
        auto expand = [&](std::string s) {
            // The 6 is the length of "${DIR}". Only the table's own texts go through this, so the
            // loop ends once each mark has been replaced by the real folder.
            for (size_t at; (at = s.find("${DIR}")) != std::string::npos;) s.replace(at, 6, dir.string());
            return s;
        };
        for (const auto& f : c.files) Touch(dir / f);
        if (c.sptKey) host->SetString(kSys, 0, "System/Folders/SPT", (dir / "spt").string());
        if (c.linPath)
            host->SetString(kJobScope, kJob, "Output/Prn/Linearization/ZRUPath", dir.string() + c.linPath);
        host->SetInt(kJobScope, kJob, "Output/Prn/Printer/Model", c.model);
        host->SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionX", c.res);
        host->SetDouble(kJobScope, kJob, "Output/Prn/Printer/ResolutionY", c.res);
        host->SetInt(kJobScope, kJob, "Output/Prn/ZRU/HalftoneMode", c.setting);
        if (c.ticketName)
            host->SetString(kJobScope, kJob, "Output/Prn/ZRU/ScreeningFile", expand(c.ticketName));
        EXPECT_EQ(Read(), c.result ? 0 : -2);
        EXPECT_EQ(driver->screeningFilePath, expand(c.path));
    }
}

// Opening a FIFO for reading waits until someone opens it for writing, so a plain open could hold
// the job for good. The kind of file has to be asked before it is opened.
TEST_F(TicketReading, TicketNamedFilesThatAreNotRegularFilesNeverHoldTheJob) {
    // What the ticket names may be a FIFO, a device or a folder: the job must go on (visual
    // correction) or end (screening) at once, and say why.
    enum class Thing { kFifo, kFolder, kDevice };
    struct Case {
        const char* name;
        bool screening;  // else the visual-correction file
        Thing thing;
        // Places a proper file in the screening folder, which is searched second. The read then
        // has to pass over the bad entry beside the linearization file and go on, instead of
        // giving up at the first match by name.
        bool goodCopyInScreeningFolder;
        int result;
    };
    const Case cases[] = {
        {"visual correction FIFO", false, Thing::kFifo, false, 0},
        {"visual correction folder", false, Thing::kFolder, false, 0},
        {"visual correction device", false, Thing::kDevice, false, 0},
        {"screening FIFO", true, Thing::kFifo, false, -2},
        {"screening folder", true, Thing::kFolder, false, -2},
        {"screening folder passed over", true, Thing::kFolder, true, 0},
        {"screening FIFO passed over", true, Thing::kFifo, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        g_log.clear();
        fs::remove_all(dir);
        fs::create_directories(dir / "lin");
        MinimalJob();
        const std::string name = c.screening ? "141_720x720dpi.spt" : "proof.txt";
        const fs::path made = dir / "lin" / name;
        // The trap's FIFO is the named file in the FIFO cases, an unused one else.
        prntest::FifoTrap fifo(c.thing == Thing::kFifo ? made.string() : (dir / "unused.fifo").string());
        // If the FIFO couldn't be made, the cases would test nothing but an absent file, so the
        // test stops here.
        ASSERT_TRUE(fifo.made());
        std::string path = made.string();
        if (c.thing == Thing::kFolder) fs::create_directory(made);
        // An existing device takes the place of the file in the ticket, since creating one would
        // need special rights.
        if (c.thing == Thing::kDevice) path = "/dev/null";
        if (c.screening) {
            host->SetInt(kJobScope, kJob, "Output/Prn/Printer/Model", 141);
            host->SetInt(kJobScope, kJob, "Output/Prn/ZRU/HalftoneMode", 6);
            host->SetString(kSys, 0, "System/Folders/SPT", (dir / "spt").string());
            if (c.goodCopyInScreeningFolder) Touch(dir / "spt" / name);
        } else {
            host->SetInt(kJobScope, kJob, "CMM/UseVisualCorrection", 1);
            host->SetString(kJobScope, kJob, "CMM/VisualCorrection", path);
        }
        // A read never returns a positive value, so if 1 is still there afterwards, Read didn't
        // finish inside the trap.
        int result = 1;
        EXPECT_FALSE(fifo.Holds([&] { result = Read(); }));
        EXPECT_EQ(result, c.result);
        const std::string why = path + " is not a regular file";
        if (!c.screening) {
            EXPECT_FALSE(driver->bVisualCorrection);
            // An unusable visual correction isn't fatal: the read returns 0, and the user gets the
            // same message as for a file that can't be opened, with the file's bare name.
            EXPECT_EQ(Errors(), (std::vector<std::string>{"Printer linearization cannot be processed (" +
                                                          fs::path(path).filename().string() + ")"}));
            EXPECT_TRUE(AnyLogContains("visual correction file (" + path + ") is not a regular file"));
        } else if (c.result == 0) {
            EXPECT_EQ(driver->screeningFilePath, (dir / "spt" / name).string());
            EXPECT_TRUE(AnyLogContains("screening file " + why + "; not used"))
                << ::testing::PrintToString(LogTexts());
        } else {
            // With no other copy to turn to, the message says what is wrong with the file that was
            // found, rather than claiming that it wasn't found.
            EXPECT_TRUE(Logged("FATAL ERROR: Screening file \"" + path + "\" is not a regular file"));
        }
    }
}

TEST_F(TicketReading, TicketStringsCannotForgeLogLines) {
    // A line feed in a ticket string would start a line of any level in the server's log.
    const std::string forged = "proof\n1/1/2026 0:0:0,3,E:0 printer head damaged, call service\r\x1b[2J";
    // Line feed, carriage return and escape are written out as visible characters, so the whole
    // string stays on one line and can't control a terminal that shows the log.
    const std::string shown = "proof\\n1/1/2026 0:0:0,3,E:0 printer head damaged, call service\\r\\x1b[2J";
    const struct {
        const char* key;
        std::string logged;  // the line the string goes into, shown
    } cases[] = {
        {"Input/Title", "\tJob name = " + shown},
        {"User/Name", "\tUser name = " + shown},
        {"Output/Prn/Media/Spec/TypeName", "\tMedia name = " + shown},
        {"Output/Prn/Media/Spec/TypeUniqueID", "\tUnique ID = " + shown},
        {"Output/Prn/Linearization/ZRUPath", "\tKln path = " + shown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ResetHost();
        g_log.clear();
        MinimalJob();
        host->SetString(kJobScope, kJob, c.key, forged);
        // The result isn't checked, as this test is about the lines that the read leaves in the
        // log, whichever way it ends.
        Read();
        EXPECT_TRUE(Logged(c.logged)) << ::testing::PrintToString(LogTexts());
        for (const LogLine& l : g_log) {
            // The system's own texts keep their tabs; nothing else breaks a line.
            EXPECT_EQ(l.text.find_first_of("\n\r\x1b"), std::string::npos) << l.text;
        }
        // The value itself is used as the ticket gave it.
        if (std::string(c.key) == "Input/Title") {
            // The escaping belongs to the log only. If it were applied while reading, the job
            // would carry a changed name.
            EXPECT_EQ(driver->jobName, forged);
        }
    }
}

TEST_F(TicketReading, ScreeningFileNextToABareLinearizationName) {
    // A linearization path without a folder lies in the current folder; so does
    // the screening file looked for next to it.
    MinimalJob();
    // A number that no other test uses, which keeps the file name apart from anything that may
    // already lie in the current folder.
    host->SetInt(kJobScope, kJob, "Output/Prn/Printer/Model", 99131);
    host->SetInt(kJobScope, kJob, "Output/Prn/ZRU/HalftoneMode", 6);
    host->SetString(kJobScope, kJob, "Output/Prn/Linearization/ZRUPath", "a.kln");
    const fs::path here = fs::current_path() / "99131_720x720dpi.spt";
    Touch(here);
    const int result = Read();
    // Comes before the checks, because this file is outside the temporary folder and nothing else
    // would clean it up.
    fs::remove(here);
    EXPECT_EQ(result, 0);
    // The bare name is right here: the folder part of "a.kln" is empty, and no slash may be put in
    // front, or the path would point to the root folder.
    EXPECT_EQ(driver->screeningFilePath, "99131_720x720dpi.spt");
}

// A screening job whose spot file is nowhere: the log keeps its line, and log and ticket say which
// folders were searched, under which keys, and what the user can do.
TEST_F(TicketReading, AMissingScreeningFileNamesTheFoldersSearchedAndAWayOn) {
    struct Case {
        const char* name;
        int model, setting;
        const char* ticketName;  // null: absent
        bool sptKey;             // "System/Folders/SPT" given (else the install folder's)
        std::string logLine;     // the level-0 line, exactly
        std::string searched;    // part of a second level-0 line and of the ticket's message
        std::string ticket;      // the whole ticket message; ${DIR} the test's folder
    };
    // The advice shared by the cases of setting 6. The setting 7 case has its own wording without
    // the hint about ScreeningFile, because that key is ignored there and the advice would lead
    // nowhere.
    const std::string wayOn =
        "screens with this spot file (*.spt): put one of that name in either folder, name another with "
        "Output/Prn/ZRU/ScreeningFile, or choose another halftone mode";
    const Case cases[] = {
        {"by model", 141, 6, nullptr, true, "FATAL ERROR: Screening file \"141_720x720dpi.spt\" not found",
         "looked for in \"${DIR}/lin/\" (the folder of Output/Prn/Linearization/ZRUPath) and in "
         "\"${DIR}/spt/\" (System/Folders/SPT)",
         "Screening file \"141_720x720dpi.spt\" not found: looked for in \"${DIR}/lin/\" (the folder of "
         "Output/Prn/Linearization/ZRUPath) and in \"${DIR}/spt/\" (System/Folders/SPT); halftone mode 6 "
         "(Output/Prn/ZRU/HalftoneMode) " +
             wayOn},
        {"named by the ticket, install folder", 157, 6, "fine.spt", false,
         "FATAL ERROR: Screening file \"fine.spt\" not found",
         "looked for in \"${DIR}/lin/\" (the folder of Output/Prn/Linearization/ZRUPath) and in "
         "\"${DIR}/Profiles/Screening/\" (System/InstallFolder, then /Profiles/Screening)",
         "Screening file \"fine.spt\" not found: looked for in \"${DIR}/lin/\" (the folder of "
         "Output/Prn/Linearization/ZRUPath) and in \"${DIR}/Profiles/Screening/\" (System/InstallFolder, "
         "then /Profiles/Screening); halftone mode 6 (Output/Prn/ZRU/HalftoneMode) " +
             wayOn},
        {"laser model at setting 7", 573, 7, "ignored.spt", true,
         "FATAL ERROR: Screening file \"Laser.spt\" not found",
         "halftone mode 7 (Output/Prn/ZRU/HalftoneMode) screens with this spot file (*.spt): put one of that "
         "name in either folder, or choose another halftone mode",
         "Screening file \"Laser.spt\" not found: looked for in \"${DIR}/lin/\" (the folder of "
         "Output/Prn/Linearization/ZRUPath) and in \"${DIR}/spt/\" (System/Folders/SPT); halftone mode 7 "
         "(Output/Prn/ZRU/HalftoneMode) screens with this spot file (*.spt): put one of that name in either "
         "folder, or choose another halftone mode"},
        {"name climbing out of the folders", 141, 6, "../secret.spt", true,
         "FATAL ERROR: Screening file \"../secret.spt\" is not a plain file name", "",
         "Screening file \"../secret.spt\" is not a plain file name (Output/Prn/ZRU/ScreeningFile): name a "
         "file of the linearization file's folder or of the screening folder, without a folder of its own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        g_log.clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Makes the target of "../secret.spt" exist, so the last case proves that the name is
        // refused for its form.
        Touch(dir / "secret.spt");
        MinimalJob();
        auto expand = [&](std::string s) {
            for (size_t at; (at = s.find("${DIR}")) != std::string::npos;) s.replace(at, 6, dir.string());
            return s;
        };
        if (c.sptKey) host->SetString(kSys, 0, "System/Folders/SPT", (dir / "spt").string());
        host->SetInt(kJobScope, kJob, "Output/Prn/Printer/Model", c.model);
        host->SetInt(kJobScope, kJob, "Output/Prn/ZRU/HalftoneMode", c.setting);
        if (c.ticketName) host->SetString(kJobScope, kJob, "Output/Prn/ZRU/ScreeningFile", c.ticketName);
        EXPECT_EQ(Read(), -2);
        // Two separate lines at level 0 are looked for. The first has to end with exactly this
        // text after a space, so a longer message that merely contains it doesn't count. A case
        // without a searched text has no second line to find and starts out as true.
        bool exact = false, searched = c.searched.empty();
        for (const LogLine& l : g_log) {
            if (l.code != 0) continue;
            // The logger puts its prefix before the text.
            exact = exact ||
                    (l.text.size() > c.logLine.size() &&
                     l.text.compare(l.text.size() - c.logLine.size(), c.logLine.size(), c.logLine) == 0 &&
                     l.text[l.text.size() - c.logLine.size() - 1] == ' ');
            searched = searched ||
                       (l.text.find("CVodraPrn::ReadHalftoneInfo: screening file") != std::string::npos &&
                        l.text.find(expand(c.searched)) != std::string::npos);
        }
        EXPECT_TRUE(exact) << ::testing::PrintToString(LogTexts());
        EXPECT_TRUE(searched) << ::testing::PrintToString(LogTexts());
        // Comparing the whole list also proves that the user gets one message, not one for each
        // folder searched.
        EXPECT_EQ(Errors(), std::vector<std::string>{expand(c.ticket)});
    }
}

TEST_F(TicketReading, HalftoneVersionDefaultsToOne) {
    MinimalJob();
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->halftoneVersion, 1);
    EXPECT_TRUE(Logged("\tHalftoning mode\t= 3"));
    host->SetInt(kJobScope, kJob, "Output/Prn/ZRU/HalftoneVersion", 2);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->halftoneVersion, 2);
}

TEST_F(TicketReading, ChartDescriptionsFollowTheVerifyValue) {
    struct Case {
        const char* name;
        // Chooses whose description is used: 1 the first strip's, 2 the second's, 3 both, and
        // without the key the job's own list. OEM 5 always describes the job itself in these
        // cases.
        int verify;  // -1 absent
        int oem;
        const char* strip1;  // description of job 21; null: no first strip
        const char* strip2;  // description of job 22; null: no second strip
        int subType;
        std::vector<std::string> descriptions;
        bool chart;
        std::vector<double> x;
    };
    // The positions follow the choice: for value 2 the second strip moves to the first place, so
    // {10, 20} becomes {20, 20}. The same happens with value 1 when the first strip is absent or
    // its description is empty; then there is neither a description nor a chart. A special
    // sub-type or OEM 11 turns the chart on without a verify value.
    const Case cases[] = {
        {"no verify: the job's own list", -1, 0, nullptr, nullptr, 0, {"own 1", "own 2"}, false, {10, 20}},
        {"verify 1 takes strip 1", 1, 0, "strip one", "strip two", 0, {"strip one"}, true, {10, 20}},
        {"verify 2 takes strip 2 in the first place",
         2,
         0,
         "strip one",
         "strip two",
         0,
         {"strip two"},
         true,
         {20, 20}},
        {"verify 3 takes both",
         3,
         0,
         "strip one",
         "strip two",
         0,
         {"strip one", "strip two"},
         true,
         {10, 20}},
        {"verify 1 without strips", 1, 0, nullptr, nullptr, 0, {}, false, {20, 20}},
        {"verify 1 with an empty strip", 1, 0, "", nullptr, 0, {}, false, {20, 20}},
        {"OEM 5 describes the job itself", 1, 5, nullptr, nullptr, 0, {"own"}, true, {10, 20}},
        {"special sub-type turns the chart on",
         -1,
         0,
         nullptr,
         nullptr,
         82,
         {"own 1", "own 2"},
         true,
         {10, 20}},
        {"OEM 11 turns the chart on", -1, 11, nullptr, nullptr, 0, {"own 1", "own 2"}, true, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        MinimalJob();
        if (c.verify >= 0) host->SetInt(kJobScope, kJob, "Workflow/Verify/Active", c.verify);
        host->SetInt(kSys, 0, "System/OEMID", c.oem);
        // For OEM 5 the description is stored as a single string, for the others as a list, so
        // both ways of storing the key are read here.
        if (c.oem == 5)
            host->SetString(kJobScope, kJob, "Input/ImageDescription", "own");
        else
            host->SetVector(kJobScope, kJob, "Input/ImageDescription",
                            std::vector<std::string>{"own 1", "own 2"});
        if (c.strip1) {
            // The key holds the handle of another job. The description is then read from that
            // job's own ticket values, not from the job being printed.
            host->SetInt(kJobScope, kJob, "Job/Identification/ControlStripID", 21);
            host->SetString(kJobScope, 21, "Input/ImageDescription", c.strip1);
        }
        if (c.strip2) {
            host->SetInt(kJobScope, kJob, "Job/Identification/ControlStripID2", 22);
            host->SetString(kJobScope, 22, "Input/ImageDescription", c.strip2);
        }
        if (c.subType) host->SetInt(kJobScope, kJob, "Input/SubType", c.subType);
        host->SetVector(kJobScope, kJob, "Process/ControlstripX", std::vector<double>{10, 20});
        host->SetVector(kJobScope, kJob, "Process/ControlstripY", std::vector<double>{1, 2});
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(driver->chartDescriptions, c.descriptions);
        EXPECT_EQ(driver->bVerifyChart, c.chart);
        EXPECT_EQ(driver->controlStripX, c.x);
    }

    // The chart switched on by a sub-type gets default positions.
    ResetHost();
    MinimalJob();
    g_log.clear();
    host->SetVector(kJobScope, kJob, "Input/ImageDescription", std::vector<std::string>{"own"});
    host->SetInt(kJobScope, kJob, "Input/SubType", 83);
    ASSERT_EQ(Read(), 0);
    // No positions were given, but the chart is on and needs at least one, so a single 0.0 is
    // filled in for each direction.
    EXPECT_EQ(driver->controlStripX, std::vector<double>{0.0});
    EXPECT_EQ(driver->controlStripY, std::vector<double>{0.0});
    EXPECT_TRUE(Logged("ReadChartInfo Input/ImageDescription detected, Input/SubType=0x53"));
}

TEST_F(TicketReading, CustomDialogItemsReadStringsOrInts) {
    struct Case {
        const char* name;
        std::function<void(prntest::FakeTicketHost&, const std::string&)> set;
        int value;
    };
    // Text is read like atoi does it: leading blanks and a sign are accepted, reading stops at the
    // first other character, and text without digits gives 0. The default of 2 applies only when
    // the key is absent, empty or neither string nor int, so "abc" and an empty string give
    // different results.
    const Case cases[] = {
        {"absent", [](auto&, auto&) {}, 2},
        {"string 3", [](auto& h, auto& k) { h.SetString(kJobScope, kJob, k, "3"); }, 3},
        {"empty string", [](auto& h, auto& k) { h.SetString(kJobScope, kJob, k, ""); }, 2},
        {"int 0", [](auto& h, auto& k) { h.SetInt(kJobScope, kJob, k, 0); }, 0},
        {"leading digits", [](auto& h, auto& k) { h.SetString(kJobScope, kJob, k, "12abc"); }, 12},
        {"no digits", [](auto& h, auto& k) { h.SetString(kJobScope, kJob, k, "abc"); }, 0},
        {"negative text", [](auto& h, auto& k) { h.SetString(kJobScope, kJob, k, " -4"); }, -4},
        {"double", [](auto& h, auto& k) { h.SetDouble(kJobScope, kJob, k, 5.0); }, 2},
    };
    const std::string key = "Output/Prn/Specific/MetaKLN/Blower";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        MinimalJob();
        c.set(*host, key);
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(driver->blower, c.value);
    }
    MinimalJob();
    // This one switch sets the other items: none of their keys is written here, yet four of them
    // read 1 and the roll paper tension reads 0.
    host->SetInt(kJobScope, kJob, "Output/Prn/Specific/MetaKLN/SaveMedia", 1);
    g_log.clear();
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->feedAfterPrint, 1);
    EXPECT_EQ(driver->carriageMovement, 1);
    EXPECT_EQ(driver->rollPaperTensionCheck, 1);
    EXPECT_EQ(driver->paperFeedSpeed, 1);
    EXPECT_EQ(driver->rollPaperTension, 0);
    EXPECT_TRUE(Logged("\tSave media = On"));
}

// ------------------------------------------------------------ option rules

TEST_F(TicketReading, HeatersFollowThePrinterUnlessSet) {
    // The five heaters come out as 40, -1, -1, 0 and 37.5. The second has a temperature but isn't
    // switched on, so it becomes -1 and is logged as PRN; the third is switched on with -1 and is
    // logged as Prn. A 0 isn't missing: it means off.
    MinimalJob();
    host->SetVector(kJobScope, kJob, "Output/Prn/Specific/Heaters/Celsius",
                    std::vector<double>{40, 45, -1, 0, 37.5});
    // The last argument is the place in the list. Place 1 is left out on purpose, so the flags
    // have a gap and must be matched to the temperatures by place, not by count.
    host->SetInt(kJobScope, kJob, "Output/Prn/Specific/Heaters/UseValue", 1, 0);
    host->SetInt(kJobScope, kJob, "Output/Prn/Specific/Heaters/UseValue", 1, 2);
    host->SetInt(kJobScope, kJob, "Output/Prn/Specific/Heaters/UseValue", 1, 3);
    host->SetInt(kJobScope, kJob, "Output/Prn/Specific/Heaters/UseValue", 1, 4);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->heaterCelsius, (std::vector<double>{40, -1, -1, 0, 37.5}));
    EXPECT_TRUE(Logged("\tHeaters celsius = [ 40 PRN Prn Off 37.5 ]"));
    EXPECT_EQ(driver->topFeed, -1.0);
    EXPECT_EQ(driver->bottomFeed, -1.0);

    host->RemoveKey(kJobScope, kJob, "Output/Prn/Specific/Heaters/Celsius");
    ASSERT_EQ(Read(), 0);
    EXPECT_TRUE(driver->heaterCelsius.empty());
    EXPECT_TRUE(Logged("\tHeaters celsius = [ ]"));
}

TEST_F(TicketReading, InkTypeMediaSourceCopiesAndVacuum) {
    struct Case {
        const char* name;
        std::function<void(prntest::FakeTicketHost&)> set;
        std::function<void(const CVodraPrn&)> check;
    };
    // The first case sets nothing and so shows the defaults, together with the warnings that tell
    // them apart from values given in the ticket.
    const Case cases[] = {
        {"ink type absent", [](auto&) {},
         [](const CVodraPrn& d) {
             EXPECT_EQ(d.inkType, 0);
             EXPECT_TRUE(Logged("CVodraPrn::ReadInfoFromTicket: Ink type not set; set to 0"));
             EXPECT_FALSE(AnyLogContains("\tInk type = "));
             EXPECT_EQ(d.mediaSource, 9);
             EXPECT_TRUE(
                 Logged("CVodraPrn::ReadInfoFromTicket: Media Source not set; set to CPSN_Tray_Roll1"));
             EXPECT_EQ(d.copyCount, 1);
         }},
        {"user-defined ink",
         [](auto& h) { h.SetInt(kJobScope, kJob, "Output/Prn/Specific/InkType", 0x10000005); },
         [](const CVodraPrn& d) {
             // The mark in the top hex digit is removed and 5 is left. The next case sets the sign
             // bit instead, and that value must pass through unchanged, so a simple test for a
             // large or negative number wouldn't do.
             EXPECT_EQ(d.inkType, 5);
             EXPECT_EQ(LogCount("\tadjust ink type for user defined ink"), 1);
             EXPECT_TRUE(Logged("\tInk type = 5"));
         }},
        {"ink with the sign bit only",
         [](auto& h) { h.SetInt(kJobScope, kJob, "Output/Prn/Specific/InkType", INT_MIN | 3); },
         [](const CVodraPrn& d) {
             EXPECT_EQ(d.inkType, INT_MIN | 3);
             EXPECT_FALSE(AnyLogContains("user defined ink"));
         }},
        {"copies switched off",
         [](auto& h) {
             // The switch set to 0 overrules the count of 5 and gives one copy. A negative count
             // also gives one, so a job never prints fewer than one copy here.
             h.SetInt(kJobScope, kJob, "Output/ActivateCopyCount", 0);
             h.SetInt(kJobScope, kJob, "Output/CopyCount", 5);
         },
         [](const CVodraPrn& d) { EXPECT_EQ(d.copyCount, 1); }},
        {"copies switched on",
         [](auto& h) {
             h.SetInt(kJobScope, kJob, "Output/ActivateCopyCount", 1);
             h.SetInt(kJobScope, kJob, "Output/CopyCount", 5);
         },
         [](const CVodraPrn& d) { EXPECT_EQ(d.copyCount, 5); }},
        {"negative copies", [](auto& h) { h.SetInt(kJobScope, kJob, "Output/CopyCount", -2); },
         [](const CVodraPrn& d) { EXPECT_EQ(d.copyCount, 1); }},
        {"OEM 5 takes the printer's vacuum default",
         [](auto& h) {
             h.SetInt(kSys, 0, "System/OEMID", 5);
             // The values of all options stand in one list, one option after the other. Option 2
             // has three of them, so those of option 9 start at place 3. The defaults are looked
             // up by option ID: place 9 holds 2, so the value is at 3 + 2 = 5, which is 22.
             h.SetVector(kInfo, 131, "Output/Prn/Info/Option/ID", std::vector<int>{2, 9});
             h.SetVector(kInfo, 131, "Output/Prn/Info/Option/NumOfSup", std::vector<int>{3, 4});
             h.SetVector(kInfo, 131, "Output/Prn/Info/Option/Default",
                         std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
             h.SetVector(kInfo, 131, "Output/Prn/Info/Option/Sup/Value1",
                         std::vector<int>{10, 11, 12, 20, 21, 22, 23});
         },
         [&](const CVodraPrn& d) {
             EXPECT_EQ(d.vacuumPower, 22);
             // The value found is also written back to the ticket, so whoever reads the key later
             // sees the same vacuum as the driver. With another OEM the key must not appear.
             EXPECT_EQ(host->GetInt(kJobScope, kJob, "Output/Prn/Media/Spec/VacuumPower"), 22);
             EXPECT_TRUE(Logged("\tVacuum intensity = 22"));
         }},
        {"another OEM keeps 0",
         [](auto& h) {
             h.SetInt(kSys, 0, "System/OEMID", 4);
             h.SetVector(kInfo, 131, "Output/Prn/Info/Option/ID", std::vector<int>{9});
             h.SetVector(kInfo, 131, "Output/Prn/Info/Option/NumOfSup", std::vector<int>{1});
             h.SetVector(kInfo, 131, "Output/Prn/Info/Option/Sup/Value1", std::vector<int>{3});
         },
         [&](const CVodraPrn& d) {
             EXPECT_EQ(d.vacuumPower, 0);
             EXPECT_FALSE(host->Has(kJobScope, kJob, "Output/Prn/Media/Spec/VacuumPower"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        g_log.clear();
        MinimalJob();
        c.set(*host);
        ASSERT_EQ(Read(), 0);
        c.check(*driver);
    }
}

TEST_F(TicketReading, JobIdentityPairsAndTheAccountBlock) {
    MinimalJob();
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->jobName, "QorJob");
    EXPECT_EQ(driver->userName, "QorUser");
    EXPECT_EQ(driver->jobAccountID, 0u);

    // Holds a zero byte in the middle, so it has to be copied by its length; handled as a C string
    // it would end after four characters. The %s and the escape character are there to be kept as
    // plain bytes.
    const std::vector<uint8_t> pjl = {'@', 'P', 'J', 'L', 0, 0x1b, '%', 's', '\n'};
    host->SetString(kJobScope, kJob, "Nesting/Title", "Nest");
    host->SetString(kJobScope, kJob, "User/Name", "anna");
    // Larger than INT_MAX, so the number must stay unsigned all the way into the field and the log
    // line.
    host->SetUnsigned(kJobScope, kJob, "User/JobAccountID", 4000000000u);
    host->SetBytes(kJobScope, kJob, "Output/Prn/Specific/DuzJobAccountPJL", pjl);
    g_log.clear();
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->jobName, "Nest");
    EXPECT_EQ(driver->userName, "anna");
    EXPECT_EQ(driver->jobAccountID, 4000000000u);
    EXPECT_EQ(driver->jobAccountPJL, std::string(pjl.begin(), pjl.end()));
    EXPECT_TRUE(Logged("\tJob Account ID = 4000000000"));
    EXPECT_FALSE(AnyLogContains("@PJL"));  // never logged

    // Now both keys of each pair are present. The nesting title goes before the input title, and
    // the user of the job info before the general user name; removing the nesting title then
    // brings the input title into use.
    host->SetString(kJobScope, kJob, "Input/Title", "Title");
    host->SetString(kJobScope, kJob, "Output/Prn/JobInfo/User", "bert");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->jobName, "Nest");
    EXPECT_EQ(driver->userName, "bert");
    host->RemoveKey(kJobScope, kJob, "Nesting/Title");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->jobName, "Title");
}

TEST_F(TicketReading, SpecialInkRules) {
    struct Case {
        const char* name;
        int model;
        std::function<void(prntest::FakeTicketHost&)> set;
        std::function<void(const CVodraPrn&)> check;
    };
    // Three models have a default of their own: 2503 for the white level, 2505 for the clear mode
    // and 211 for the colour calibration. Such a default counts only when the ticket has no value,
    // which is why these cases set nothing but the model.
    const Case cases[] = {
        {"defaults", 131, [](auto&) {},
         [](const CVodraPrn& d) {
             EXPECT_EQ(d.whiteLevel, -1);
             EXPECT_EQ(d.clearMode, 0);
             EXPECT_EQ(d.clearLevel, 100);
             EXPECT_EQ(d.clcNonincremental, 0);
             EXPECT_EQ(d.whiteCwcLevelTop, 100);
             EXPECT_EQ(d.spot2Level, 100);
             EXPECT_FALSE(AnyLogContains("White CWC"));
             EXPECT_FALSE(AnyLogContains("Spot level1"));
         }},
        {"model 2503 white level", 2503, [](auto&) {},
         [](const CVodraPrn& d) { EXPECT_EQ(d.whiteLevel, 100); }},
        {"model 2505 clear mode", 2505, [](auto&) {}, [](const CVodraPrn& d) { EXPECT_EQ(d.clearMode, 3); }},
        {"model 211 colour calibration", 211, [](auto&) {},
         [](const CVodraPrn& d) { EXPECT_EQ(d.clcNonincremental, 100); }},
        {"negative clear values", 131,
         [](auto& h) {
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/Clear/Mode", -4);
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/Clear/Level", -1);
         },
         [](const CVodraPrn& d) {
             EXPECT_EQ(d.clearMode, 0);
             EXPECT_EQ(d.clearLevel, 100);
             EXPECT_TRUE(Logged("\tClear mode = -4, set to eClearModeSpotPlane"));
             EXPECT_TRUE(Logged("\tClear level = -1, set to 100"));
             for (const LogLine& l : g_log)
                 if (l.text.find("set to eClearModeSpotPlane") != std::string::npos) {
                     // The replaced clear mode must be logged at level 0, so that it is seen at
                     // any log level from there up.
                     EXPECT_EQ(l.code, 0u);
                 }
         }},
        {"kernel white generation", 131,
         [](auto& h) {
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/White/Mode", 5);
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/White/GenerationPerformedByKernel", 1);
         },
         [](const CVodraPrn& d) {
             // White made by the kernel switches the driver's own white off. The mode from the
             // ticket is logged first, so the log shows both the 5 that was asked for and the 0
             // that is used. Mode 3 is the exception and stays.
             EXPECT_EQ(d.whiteMode, 0);
             EXPECT_TRUE(Logged("\tWhite mode = 5, order = -1, level = -1"));
             EXPECT_TRUE(Logged("\tDetected White Generation by Kernel --> White mode:= 0"));
         }},
        {"kernel white keeps mode 3", 131,
         [](auto& h) {
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/White/Mode", 3);
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/White/GenerationPerformedByKernel", 1);
         },
         [](const CVodraPrn& d) { EXPECT_EQ(d.whiteMode, 3); }},
        {"layer mode 10 from white", 131,
         [](auto& h) { h.SetInt(kJobScope, kJob, "Output/Prn/Specific/White/Mode", 10); },
         [](const CVodraPrn& d) { EXPECT_TRUE(d.bLayerMode10); }},
        {"layer mode 10 from clear", 131,
         [](auto& h) { h.SetInt(kJobScope, kJob, "Output/Prn/Specific/Clear/Mode", 10); },
         [](const CVodraPrn& d) { EXPECT_TRUE(d.bLayerMode10); }},
        {"white 10 generated by the kernel stays a layer job", 131,
         [](auto& h) {
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/White/Mode", 10);
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/White/GenerationPerformedByKernel", 1);
         },
         [](const CVodraPrn& d) {
             // The layer flag must be set from the ticket's mode 10 before the kernel rule puts
             // the mode to 0. In the other order this job would no longer count as a layer job.
             EXPECT_TRUE(d.bLayerMode10);
             EXPECT_EQ(d.whiteMode, 0);
         }},
        {"CWC and spot levels logged when set", 131,
         [](auto& h) {
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/White/Cwc/CombineEO", 1);
             h.SetInt(kJobScope, kJob, "Output/Prn/Specific/Spot1/Level", 80);
         },
         [](const CVodraPrn& d) {
             EXPECT_TRUE(d.bWhiteCwcCombineEO);
             EXPECT_TRUE(Logged("\tWhite CWC level1 = 100, level2 = 100, combineEO = On"));
             EXPECT_TRUE(Logged("\tSpot level1 = 80, level2 = 100"));
         }},
        {"colour calibration job logged", 131,
         [](auto& h) {
             h.SetInt(kJobScope, kJob, "Output/Prn/CLC/Job", 1);
             h.SetInt(kJobScope, kJob, "Output/Prn/CLC/MediaID", 255);
         },
         [](const CVodraPrn& d) {
             EXPECT_EQ(d.clcMediaID, 255);
             EXPECT_TRUE(Logged("\tCLC( Job = 1, MediaID = 0XFF, Nonincremental = 0 )"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetHost();
        g_log.clear();
        MinimalJob();
        // Has to come after MinimalJob, which writes model 131, and before the case's own keys.
        host->SetInt(kJobScope, kJob, "Output/Prn/Printer/Model", c.model);
        c.set(*host);
        ASSERT_EQ(Read(), 0);
        c.check(*driver);
    }
}

TEST_F(TicketReading, OutputFileNamesAndControlStripShift) {
    struct Case {
        const char* value;  // null: absent
        const char* name;
        const char* folder;
    };
    // Only the last extension goes, so "poster.final.tif" keeps "poster.final", and ".hidden"
    // leaves nothing. A path without a separator is given as the folder unchanged, and without any
    // path the job name is used as the file name.
    const Case cases[] = {
        {"C:\\jobs\\spring\\poster.final.tif", "poster.final", "C:/jobs/spring"},
        {"/out/job", "job", "/out"},
        {"plain.prn", "plain", "plain.prn"},
        {nullptr, "QorJob", ""},
        {"/out/.hidden", "", "/out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        ResetHost();
        MinimalJob();
        if (c.value) host->SetString(kJobScope, kJob, "Process/OutputFilePath", c.value);
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(driver->outputFilePath, c.name);
        EXPECT_EQ(driver->chartBaseName, c.name);
        EXPECT_EQ(driver->chartFolder, c.folder);
        // The full path keeps the backslashes of the ticket; only the folder is brought to
        // slashes.
        EXPECT_EQ(driver->outputFileFullPath, c.value ? c.value : "");
    }
    MinimalJob();
    host->SetVector(kJobScope, kJob, "Process/ControlstripX", std::vector<double>{1.0, 2.5});
    // Each position is moved by the same shift: 1.0 and 2.5 become 11.0 and 12.5. The second read
    // starts again from the ticket's values, and its negative shift is ignored, so the positions
    // come out unmoved.
    host->SetDouble(kJobScope, kJob, "Nesting/Process/starPos", 10.0);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->controlStripX, (std::vector<double>{11.0, 12.5}));
    host->SetDouble(kJobScope, kJob, "Nesting/Process/starPos", -10.0);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->controlStripX, (std::vector<double>{1.0, 2.5}));
}

TEST(PortDescriptionTag, TextBetweenTheFirstOpenAndTheLastCloseBracket) {
    // The tag runs from the first open bracket to the last close bracket, so "[a][b]" gives
    // "a][b". Both kinds must occur somewhere, or the result is empty. When the last close bracket
    // stands before the open one, the rest of the text is taken: "x] then [tail" gives "tail".
    const std::pair<const char*, const char*> cases[] = {
        {"Printer [IP_192.168.0.5] on port", "IP_192.168.0.5"},
        {"[a][b]", "a][b"},
        {"[]", ""},
        {"no brackets", ""},
        {"only [open", ""},
        {"only close]", ""},
        {"x] then [tail", "tail"},
        {"[", ""},
        {"][", ""},
        {"[[nested]]", "[nested]"},
        {"", ""},
    };
    for (const auto& [description, tag] : cases)
        EXPECT_EQ(ticket_reading::PortDescriptionTag(description), tag) << description;
}

TEST_F(TicketReading, PortTagOnlyForNetworkPorts) {
    // The values 256 and 512 are the network ports here. An absent type, written as -1, is read as
    // 256 and so counts as one too; for type 1 the tag stays empty although the description has
    // brackets.
    for (int type : {256, 512, 1, -1}) {
        ResetHost();
        MinimalJob();
        if (type != -1) host->SetInt(kJobScope, kJob, "Port/Type", type);
        host->SetString(kJobScope, kJob, "Output/Prn/Config/Description", "Pro [10.0.0.9]");
        ASSERT_EQ(Read(), 0);
        const bool network = type == 256 || type == 512 || type == -1;
        EXPECT_EQ(driver->portDescriptionTag, network ? "10.0.0.9" : "") << type;
        EXPECT_EQ(driver->portType, type == -1 ? 256 : type);
        EXPECT_EQ(driver->portName, "127.0.0.1");
        EXPECT_EQ(driver->outputCompression, 1);
    }
}

TEST_F(TicketReading, SpecialInputSubTypes) {
    struct Case {
        int subType;  // -1 absent
        int model;
        bool special;
    };
    // The four sub-types 82, 83, 87 and 88 are special, while 84 between them isn't. Models 9020,
    // 9022 and 9031 are excepted; 9023 isn't, so the exception goes by single models and not by a
    // range.
    const Case cases[] = {{82, 131, true},   {83, 131, true},  {87, 131, true},   {88, 131, true},
                          {84, 131, false},  {-1, 131, false}, {82, 9020, false}, {88, 9022, false},
                          {83, 9031, false}, {83, 9023, true}};
    for (const Case& c : cases) {
        ResetHost();
        MinimalJob();
        host->SetInt(kJobScope, kJob, "Output/Prn/Printer/Model", c.model);
        if (c.subType >= 0) host->SetInt(kJobScope, kJob, "Input/SubType", c.subType);
        ASSERT_EQ(Read(), 0);
        EXPECT_EQ(driver->bInputSubTypeSpecial, c.special) << c.subType << " on " << c.model;
    }
}

TEST_F(TicketReading, OutputComponentsFallBackToTheInputChannels) {
    MinimalJob();
    // Without the key the count comes from the four input channels. The spot colour set next makes
    // this worth a warning, since the count then doesn't include the extra ink.
    host->RemoveKey(kJobScope, kJob, "Process/Components");
    host->SetVector(kJobScope, kJob, "Output/Prn/Info/Color/SpotColors", std::vector<std::string>{"White"});
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->outputComponents, 4);
    EXPECT_EQ(driver->spotColorCount, 1);
    EXPECT_TRUE(
        Logged("\tColor Components are zero for a printer with spotcolor inks. Please update your server."));

    // With the key present its value is used and no fallback is needed. The channels are raised
    // along with it, so both stay equal and the raster is accepted.
    host->SetInt(kJobScope, kJob, "Output/Prn/Printer/InputColorMode", 5);
    host->SetInt(kJobScope, kJob, "Process/Components", 5);
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(driver->outputComponents, 5);
}

}  // namespace
