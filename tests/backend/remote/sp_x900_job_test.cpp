// Whole Stylus Pro 7900, 9900, 7890 and 4900 jobs through the job driver, with and without a
// SpectroProofer chart: the host's blocks are checked by the remote-mode grammar, decoded back to
// dot planes and compared with what the halftoner wrote, at every resolution and halftone mode the
// classes print.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "halftone/core/halftone.h"
#include "halftone/screening/spot_fixture.h"
#include "prndecode/remote_mode.h"
#include "remote_test_support.h"

namespace {

using legacytest::JobRun;

// SetUp loads this ticket first and then overwrites the keys a case varies. Settings it leaves
// alone, such as the names, media and dry time asserted further down, stay as the loading left
// them.
const char kTicket[] = "../remote/sp7900.ticket";

// ESC i colour codes of the planes, in the halftoner's order: C M Y K lc lm lk llk, and with
// orange and green after K for the ten-plane set.
constexpr uint8_t kEightPlanes[8] = {0x02, 0x01, 0x04, 0x00, 0x12, 0x11, 0x10, 0x30};
// Used just for ten-plane jobs. Four-plane jobs are compared with kEightPlanes, whose first four
// entries are the same C M Y K codes.
constexpr uint8_t kTenPlanes[10] = {0x02, 0x01, 0x04, 0x00, 0x0A, 0x0B, 0x12, 0x11, 0x10, 0x30};

// One job: what SetUp writes into the ticket, what RunX900Job feeds the driver, and in expectMode
// and expectBits what the halftoner should have chosen. The defaults describe a two-page 7900 job
// at 720 x 720 dpi.
struct X900Job {
    const char* name;
    int model = 146;
    int resX = 720, resY = 720;
    int method = 3;
    int imageType = 18;
    int version = 300;
    // Compared in ExpectDecodesToThePlanes, so a job that is meant to fail at opening can leave -1
    // here without its being checked.
    int expectMode = -1;
    int expectBits = 0;
    // While this is empty the key is not written, and ExpectOf asks for the blocks of a normal job
    // instead of those of a chart job.
    std::vector<std::string> charts;  // "Input/ImageDescription"
    // Either list may be shorter than charts; a chart without an entry gets no strip offset in
    // that direction.
    std::vector<double> stripX, stripY;
    int pages = 2;
    // 45 dots do not fill whole bytes: at two bits per dot they take 90 bits, so the last byte of
    // a plane line is partly used and its padding is exercised too.
    int width = 45, height = 7;
    bool spotFile = true;  // with method 6: a real spot file, else a file that is none
    uint8_t (*pixel)(int page, int x, int y, int channel, int width) = nullptr;  // else PixelOf
    // 0 writes no settings file, which leaves the thread count to the driver.
    int threads = 0;  // "HalftoneThreadCount" of the job's settings file
};

// Input channels per pixel, not printed planes: the ten planes of type 31 are made from six
// channels, the eight of type 18 from four. SetUp and the line buffer must both use this value, or
// the driver would read pixels at the wrong stride.
int ChannelsOf(int imageType) {
    return imageType == 31 ? 6 : 4;
}

// The linearization fixture has to match the image type; types other than 4 and 31 share the
// eight-plane one.
const char* KlnOf(int imageType) {
    switch (imageType) {
        case 4:
            return "layout-4.kln";
        case 31:
            return "layout-31.kln";
        default:
            return "layout-18.kln";
    }
}

// One dump per page. RunX900Job adds the entry before it writes the page's lines, and
// CapturingPrint appends to the last one.
struct PlaneCapture {
    std::vector<prndecode::HalftoneDump> pages;
};
// The print hook is a plain function pointer and gets nothing but the printer object, so the place
// to store the planes has to be reached through a global. RunX900Job points it at its own capture
// before the job opens.
PlaneCapture* g_capture = nullptr;

// The halftoned planes of every line as the print hook finds them.
int CapturingPrint(CVodraPrn* prn) {
    // Without a started page there is no dump to append to, and without planes nothing to copy;
    // the line is then printed without being recorded.
    if (g_capture && !g_capture->pages.empty() && prn->pPlanes) {
        prndecode::HalftoneDump& d = g_capture->pages.back();
        d.planeBytes = prn->planeLineBytes;
        d.planes = prn->planeCount;
        d.bitsPerDot = prn->halftone ? prn->halftone->bitsPerDot : 0;
        // Copies the planes, which lie end to end with planeLineBytes each, so the dump does not
        // depend on what the driver does with its buffer afterwards. Eight planes of 12 bytes
        // would give a 96-byte entry.
        d.lines.emplace_back(prn->pPlanes,
                             prn->pPlanes + static_cast<size_t>(prn->planeLineBytes) * prn->planeCount);
    }
    // The real print function runs after the copy, so the dump holds the planes as they were
    // handed to it.
    return PrintStylusPro(prn);
}

// What one run leaves behind. The offsets and halftoner settings are copied out while the printer
// object exists, since the checks run after it is gone.
struct X900Run {
    JobRun run;
    int imageTop = 0, imageLeft = 0;
    bool highResolution = false;
    int screeningVariant = -1;
};

// The order matters: the ticket is loaded first, so that the case's values replace the ones it
// brought along.
void SetUp(prntest::FakeTicketHost& host, const X900Job& c, const std::string& dir) {
    legacytest::LoadTicket(host, legacytest::FixturePath(kTicket), dir);
    host.SetString(0, 0, "System/InstallFolder", dir);
    host.SetString(0, 0, "System/Folders/ApplicationFolder", legacytest::StubFolder());
    host.SetString(3, legacytest::kJob, "Process/OutputFilePath", dir + "/job.prn");
    // Width and height must equal the loops in RunX900Job, which writes c.height lines of c.width
    // pixels per page.
    host.SetInt(3, legacytest::kJob, "Process/OutWidthPixel", c.width);
    host.SetInt(3, legacytest::kJob, "Process/OutHeightPixel", c.height);
    host.SetInt(3, legacytest::kJob, "Output/Prn/Printer/Model", c.model);
    host.SetInt(3, legacytest::kJob, "Output/Prn/Printer/OutputColorMode", c.imageType);
    host.SetInt(3, legacytest::kJob, "Output/Prn/Printer/InputColorMode", ChannelsOf(c.imageType));
    host.SetInt(3, legacytest::kJob, "Process/Components", ChannelsOf(c.imageType));
    host.SetInt(3, legacytest::kJob, "Output/Prn/ZRU/HalftoneMode", c.method);
    host.SetInt(3, legacytest::kJob, "Output/Prn/ZRU/HalftoneVersion", c.version);
    for (const auto& [k, v] : legacytest::ResolutionKeys(c.resX, c.resY))
        host.SetDouble(3, legacytest::kJob, k, v);
    host.SetString(3, legacytest::kJob, "Output/Prn/Linearization/ZRUPath",
                   legacytest::KlnFixture(KlnOf(c.imageType)));
    // The chart keys are written only when the case has values, so a normal job runs without a
    // chart description rather than with an empty one.
    if (!c.charts.empty()) host.SetVector(3, legacytest::kJob, "Input/ImageDescription", c.charts);
    if (!c.stripX.empty()) host.SetVector(3, legacytest::kJob, "Process/ControlstripX", c.stripX);
    if (!c.stripY.empty()) host.SetVector(3, legacytest::kJob, "Process/ControlstripY", c.stripY);
}

// Runs one job from ticket to close and collects its blocks, dumps, return codes and log in `out`.
// It returns void because GoogleTest's ASSERT macros need that; callers wrap it in
// ASSERT_NO_FATAL_FAILURE so that they stop when it does.
void RunX900Job(const X900Job& c, X900Run& out) {
    legacytest::TempDir dir;
    legacytest::Log log;
    prntest::FakeTicketHost host;
    ASSERT_NO_FATAL_FAILURE(SetUp(host, c, dir.path));
    // The settings file is put into the installation folder before the printer object is created,
    // so it is there whenever the driver looks for it.
    if (c.threads != 0)
        std::ofstream(dir.path + "/ZKPrn.ini") << "[Special]\nHalftoneThreadCount=" << c.threads << "\n";
    if (c.method == 6) {
        // The screening file the job driver looks for beside the installation.
        std::filesystem::create_directories(dir.path + "/Profiles/Screening");
        // A file that exists but holds no screen. It makes the job fail on the content of the
        // file, not on its absence.
        std::string bytes = "screen";
        if (c.spotFile) {
            // Each separation gets the same clustered screen, so a plane's output does not depend
            // on which separation it was matched with.
            spottest::SpotSpec spot;
            spot.magic = "SPT0";
            for (auto& sep : spot.sep) sep = {8, 8, spottest::ClusteredScreen(8), {}, std::nullopt};
            const std::vector<uint8_t> spotBytes = spottest::SpotBytes(spot);
            bytes.assign(spotBytes.begin(), spotBytes.end());
        }
        // The name is built from model and resolution, for example 146_720x720dpi.spt. A case that
        // changes either needs its own file, and this line writes it.
        std::ofstream(dir.path + "/Profiles/Screening/" + std::to_string(c.model) + "_" +
                          std::to_string(c.resX) + "x" + std::to_string(c.resY) + "dpi.spt",
                      std::ios::binary)
            << bytes;
    }
    JobRun& run = out.run;
    PlaneCapture capture;
    g_capture = &capture;
    auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), legacytest::kJob, &log.logger);
    ASSERT_TRUE(prn && prn->bTicketRead);
    // The driver passes each block it sends to Recorder::Write with this recorder as context, so
    // the whole job ends up in memory in the order it was sent.
    run.openJob = prn->OpenJob(&legacytest::Recorder::Write, &run.recorder);
    out.imageTop = prn->imageTop;
    out.imageLeft = prn->imageLeft;
    // A job that failed early may have no halftoner; the fields of `out` then keep their initial
    // values.
    if (prn->halftone) {
        out.highResolution = prn->halftone->bHighResolution;
        out.screeningVariant = prn->halftone->screeningVariant;
    }
    // Pages are written only to an opened job. A failed one goes straight to CloseJob below.
    if (run.openJob == 0) {
        const int channels = ChannelsOf(c.imageType);
        // The line is rounded up to 32 bytes with 64 to spare. Four channels of 45 pixels take 180
        // bytes, rounded to 192, and the buffer has 256.
        std::vector<uint8_t> line(static_cast<size_t>((c.width * channels + 31) / 32 * 32 + 64));
        for (int p = 1; p <= c.pages; ++p) {
            // The dump must exist before the first WriteLine, because the hook appends to the last
            // entry.
            capture.pages.emplace_back();
            capture.pages.back().page = p;
            run.openPage.push_back(prn->OpenPage());
            // Looked at after each OpenPage. If the driver's own function is in place it is
            // swapped for the hook; a hook still there from the page before is left alone.
            if (prn->pfnPrint == &PrintStylusPro) prn->pfnPrint = &CapturingPrint;
            for (int y = 0; y < c.height; ++y) {
                // The channels of a pixel lie next to each other: channel 3 of pixel 2 in a
                // four-channel line is byte 2 * 4 + 3 = 11.
                for (int x = 0; x < c.width; ++x)
                    for (int ch = 0; ch < channels; ++ch)
                        line[static_cast<size_t>(x * channels + ch)] =
                            (c.pixel ? c.pixel : &legacytest::PixelOf)(p, x, y, ch, c.width);
                prn->WriteLine(line.data());
            }
            run.closePage.push_back(prn->ClosePage());
        }
        // These have to be read before CloseJob, after which the object's internals are expected
        // to be gone.
        run.planeLineBytes = prn->planeLineBytes;
        if (prn->halftone) {
            run.bitsPerDot = prn->halftone->bitsPerDot;
            run.halftoneMode = prn->halftone->halftoneMode;
        }
    }
    // Called even when OpenJob failed. The test of failing jobs relies on it to show that closing
    // such a job sends no close-job block.
    run.closeJob = prn->CloseJob();
    EXPECT_EQ(prn->pIntern, nullptr) << "the printer object outlived the job";
    prn.reset();
    g_capture = nullptr;
    if (run.openJob == 0) run.dumps = std::move(capture.pages);
    // Taken after the object is destroyed, so messages from closing and from the destructor are in
    // it as well.
    run.log = log.Dump();
    run.error = run.log;
}

// The block sizes and tag order of the classes.
prndecode::RemoteExpect ExpectOf(const X900Job& c, const X900Run& r) {
    // Turns the case into the layout the grammar check expects. The charts are read from the case
    // and not from the output, so a job that falls back to a normal one must have its charts
    // cleared before this is called.
    prndecode::RemoteExpect expect;
    expect.order = prndecode::RemoteTagOrder::kCancelThenCloseJob;
    expect.firstMove = r.imageTop;
    // The 4900 cancels with a short block of its own. The others send 16384 filler bytes followed
    // by 58 bytes of commands.
    expect.cancelBytes = c.model == 3207 ? 64 : 16442;
    // The five bytes between the two sizes are the JE command (two letters, a two-byte length and
    // one parameter), which chart jobs leave out.
    expect.closeJobBytes = c.charts.empty() ? 28 : 23;
    expect.chartPages = !c.charts.empty();
    return expect;
}

// Grammar, tag order and every plane line of every page against the halftoner's planes.
void ExpectDecodesToThePlanes(const X900Job& c, const X900Run& r, prndecode::RemoteReport* reportOut) {
    // Works in two stages: the block stream must first satisfy the remote-mode grammar, then it is
    // decoded to dots and compared with the dump of each page. A failed ASSERT leaves early, so
    // callers need ASSERT_NO_FATAL_FAILURE.
    const JobRun& run = r.run;
    ASSERT_EQ(run.openJob, 0) << run.error;
    EXPECT_EQ(run.halftoneMode, c.expectMode);
    EXPECT_EQ(run.bitsPerDot, c.expectBits);
    for (int v : run.openPage) EXPECT_EQ(v, 0);
    for (int v : run.closePage) EXPECT_EQ(v, 0);
    EXPECT_EQ(run.closeJob, 0);

    const prndecode::RemoteReport report = prndecode::CheckRemoteMode(run.recorder.blocks, ExpectOf(c, r));
    // The message is evaluated only when the check fails, so a good report with an empty error
    // list is not indexed.
    ASSERT_TRUE(report.ok) << report.errors[0];
    // Spot-file screening prints the four process inks whatever the image type.
    const int planes = c.method == 6 || (c.imageType == 4 && c.method == 3) ? 4 : c.imageType == 31 ? 10 : 8;
    // Each plane of each image line is sent, inked or not: eight planes, seven lines and two pages
    // make 112.
    EXPECT_EQ(report.planeLines, static_cast<size_t>(planes * c.height * c.pages));
    EXPECT_EQ(report.pageStarts, static_cast<size_t>(c.pages));

    prndecode::Result result;
    ASSERT_NO_FATAL_FAILURE(legacytest::DecodeJob(run, c.pages, c.resX, c.resY, &result));
    for (int p = 0; p < c.pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const prndecode::Page& page = result.pages[static_cast<size_t>(p)];
        const prndecode::HalftoneDump& dump = run.dumps[static_cast<size_t>(p)];
        // The hook must have run exactly once per image line, otherwise the line by line
        // comparison below would pair the wrong lines.
        EXPECT_EQ(dump.lines.size(), static_cast<size_t>(c.height));
        EXPECT_EQ(dump.planes, planes);
        EXPECT_EQ(page.rasters.size(), static_cast<size_t>(planes * c.height));
        // The raster starts on a whole byte of dots, so the left offset is rounded up to a
        // multiple of 8: 501 becomes (501 + 7) / 8 * 8 = 504.
        prndecode::CompareOptions where;
        where.firstDot = (r.imageLeft + 7) / 8 * 8;
        where.firstLine = r.imageTop;  // every page starts at the top offset
        where.planeColour = planes == 10 ? kTenPlanes : kEightPlanes;
        // The comparison returns a description of the first difference, and an empty string when
        // page and dump agree.
        EXPECT_EQ(prndecode::CompareWithDump(page, dump, where), "");
        EXPECT_EQ(page.collisions, 0u);
        // A blank page would match a blank dump, so the planes must also hold some ink.
        size_t inked = 0;
        for (const auto& [code, plane] : page.planes) inked += plane.InkedDots();
        EXPECT_GT(inked, 0u) << "the page printed nothing";
        // page.rasters holds indices into the rasters of the whole job, not the blocks themselves.
        for (size_t i : page.rasters) {
            const prndecode::RasterBlock& rb = result.rasters[i];
            EXPECT_EQ(rb.bitsPerDot, c.expectBits) << "ESC i bits and planes disagree";
            EXPECT_EQ(rb.bytesPerRow, run.planeLineBytes);
        }
    }
    // Set at the very end: the caller's report is filled only if no ASSERT above has returned
    // first.
    if (reportOut) *reportOut = report;
}

// Fills in what distinguishes the table's cases. Charts, page count, image size, pixel source and
// threads keep their defaults and are set by the caller when needed.
X900Job Job(const char* name, int model, int x, int y, int method, int type, int version, int mode,
            int bits) {
    X900Job c;
    c.name = name;
    c.model = model;
    c.resX = x;
    c.resY = y;
    c.method = method;
    c.imageType = type;
    c.version = version;
    c.expectMode = mode;
    c.expectBits = bits;
    return c;
}

TEST(SPx900Job, EveryResolutionAndModeDecodesToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    // Modes by method and image type: SE1 CMYK 77 (83 at 2880 across), SE1 ten planes 128, SE1
    // eight planes 119 / 120, SE2 121 / 122 (one / two bits). One bit at 2880 across and at 1440
    // across below halftone version 200.
    const X900Job cases[] = {
        Job("7900 360x360 SE1 eight", 146, 360, 360, 3, 18, 300, 120, 2),
        Job("7900 360x360 SE1 CMYK", 146, 360, 360, 3, 4, 300, 77, 2),
        Job("7900 360x360 SE1 ten", 146, 360, 360, 3, 31, 300, 128, 2),
        Job("7900 360x360 SE2 eight", 146, 360, 360, 4, 18, 300, 122, 2),
        Job("7900 720x720 SE1 eight", 146, 720, 720, 3, 18, 300, 120, 2),
        Job("7900 720x720 SE1 CMYK", 146, 720, 720, 3, 4, 300, 77, 2),
        Job("7900 720x720 SE1 ten", 146, 720, 720, 3, 31, 300, 128, 2),
        Job("7900 720x720 SE2 eight", 146, 720, 720, 4, 18, 300, 122, 2),
        Job("7900 720x720 SE2 CMYK input", 146, 720, 720, 4, 4, 300, 122, 2),
        Job("7900 720x720 SE2 ten-plane input", 146, 720, 720, 4, 31, 300, 122, 2),
        Job("7900 720x1440 SE1 eight", 146, 720, 1440, 3, 18, 300, 120, 2),
        Job("7900 720x1440 SE1 CMYK", 146, 720, 1440, 3, 4, 300, 77, 2),
        Job("7900 720x1440 SE1 ten", 146, 720, 1440, 3, 31, 300, 128, 2),
        Job("7900 720x1440 SE2 eight", 146, 720, 1440, 4, 18, 300, 122, 2),
        Job("7900 1440x720 SE1 eight v1", 146, 1440, 720, 3, 18, 1, 119, 1),
        Job("7900 1440x720 SE1 eight v300", 146, 1440, 720, 3, 18, 300, 120, 2),
        Job("7900 1440x720 SE1 CMYK v1", 146, 1440, 720, 3, 4, 1, 77, 1),
        Job("7900 1440x720 SE1 CMYK v300", 146, 1440, 720, 3, 4, 300, 77, 2),
        Job("7900 1440x720 SE1 ten v1", 146, 1440, 720, 3, 31, 1, 128, 1),
        Job("7900 1440x720 SE1 ten v300", 146, 1440, 720, 3, 31, 300, 128, 2),
        Job("7900 1440x720 SE2 eight v1", 146, 1440, 720, 4, 18, 1, 121, 1),
        Job("7900 1440x720 SE2 eight v300", 146, 1440, 720, 4, 18, 300, 122, 2),
        Job("7900 1440x1440 SE1 eight v100", 146, 1440, 1440, 3, 18, 100, 119, 1),
        Job("7900 1440x1440 SE1 eight v200", 146, 1440, 1440, 3, 18, 200, 120, 2),
        Job("7900 1440x1440 SE1 CMYK v1", 146, 1440, 1440, 3, 4, 1, 77, 1),
        Job("7900 1440x1440 SE1 CMYK v300", 146, 1440, 1440, 3, 4, 300, 77, 2),
        Job("7900 1440x1440 SE1 ten v300", 146, 1440, 1440, 3, 31, 300, 128, 2),
        Job("7900 1440x1440 SE2 eight v1", 146, 1440, 1440, 4, 18, 1, 121, 1),
        Job("7900 1440x1440 SE2 eight v300", 146, 1440, 1440, 4, 18, 300, 122, 2),
        Job("7900 2880x1440 SE1 eight", 146, 2880, 1440, 3, 18, 300, 119, 1),
        Job("7900 2880x1440 SE1 CMYK", 146, 2880, 1440, 3, 4, 300, 83, 1),
        Job("7900 2880x1440 SE1 ten", 146, 2880, 1440, 3, 31, 300, 128, 1),
        Job("7900 2880x1440 SE2 eight", 146, 2880, 1440, 4, 18, 300, 121, 1),
        Job("9900 720x1440 SE1 eight", 147, 720, 1440, 3, 18, 300, 120, 2),
        Job("7890 1440x1440 SE1 eight v200", 3201, 1440, 1440, 3, 18, 200, 120, 2),
        Job("9890 2880x1440 SE1 CMYK", 3204, 2880, 1440, 3, 4, 300, 83, 1),
        Job("4900 720x720 SE1 eight", 3207, 720, 720, 3, 18, 300, 120, 2),
        Job("4900 1440x1440 SE1 ten v200", 3207, 1440, 1440, 3, 31, 200, 128, 2),
        Job("4900 1440x720 SE2 eight v1", 3207, 1440, 720, 4, 18, 1, 121, 1),
        Job("4900 2880x1440 SE1 CMYK", 3207, 2880, 1440, 3, 4, 300, 83, 1),
        // Spot-file screening from the screening folder.
        Job("7900 720x720 spot file CMYK", 146, 720, 720, 6, 4, 100, 51, 2),
        Job("7900 1440x1440 spot file CMYK v1", 146, 1440, 1440, 6, 4, 1, 51, 1),
        Job("9890 2880x1440 spot file CMYK", 3204, 2880, 1440, 6, 4, 300, 51, 1),
        Job("4900 720x1440 spot file CMYK", 3207, 720, 1440, 6, 4, 300, 51, 2),
        Job("7900 720x720 spot file, eight-ink input", 146, 720, 720, 6, 18, 300, 51, 2),
    };
    for (const X900Job& c : cases) {
        SCOPED_TRACE(c.name);
        X900Run r;
        // A fatal failure ends the whole test here, so the cases after a broken one do not run.
        ASSERT_NO_FATAL_FAILURE(RunX900Job(c, r));
        // With an image at the very top of the page a lost or doubled offset could go unnoticed.
        ASSERT_GT(r.imageTop, 1);
        ASSERT_NE(r.imageLeft % 8, 0) << "the fixture should place the image off the 8-dot grid";
        prndecode::RemoteReport report;
        ASSERT_NO_FATAL_FAILURE(ExpectDecodesToThePlanes(c, r, &report));
        // High resolution depends on the exact version 200 at 1440 x 1440 dpi: versions 1, 100 and
        // 300 at the same resolution must leave it off.
        EXPECT_EQ(r.highResolution, c.resX == 1440 && c.resY == 1440 && c.version == 200);
        // A normal job's header: the job information and the dry time (2 minutes).
        EXPECT_TRUE(report.jobRecords.empty());
        EXPECT_EQ(report.jobNames, std::vector<std::string>{"x900 test page"});
        EXPECT_EQ(report.userNames, std::vector<std::string>{"tester"});
        // 0x78 is 120, the two minutes in seconds.
        EXPECT_EQ(report.Count("DR", {0x00, 0x01, 0x78, 0x00}), 1u);
        // Media 330: code 128 on the x900, 135 on the 4900; vacuum power 150 goes out as 51.
        EXPECT_EQ(report.Count("SN", {0x00, 0x05, 51}), 1u);
        ASSERT_FALSE(report.commands.empty());
        // The commands are counted because the loop alone would also pass for a header without any
        // MI.
        size_t mi = 0;
        for (const auto& cmd : report.commands)
            if (cmd.name == "MI") {
                ++mi;
                // The parameters of MI are two fixed bytes, the media code and the media size, so
                // index 2 is the code.
                EXPECT_EQ(cmd.params[2], c.model == 3207 ? 135 : 128);
            }
        EXPECT_EQ(mi, 1u);
        // 0x31 selects photo black; the matte black inks send 0x51.
        EXPECT_EQ(report.Count("IK", {0x00, 0x31}), 1u);
    }
}

// The eight-byte fields of the record at `at`, little-endian.
int32_t RecordInt(const std::vector<uint8_t>& record, size_t at) {
    // Joins four bytes, lowest first: 90 22 00 00 gives 0x2290 = 8848. The top byte is widened to
    // unsigned before the shift, since a value from 0x80 up would not fit an int shifted by 24.
    // The caller must make sure that at + 3 lies inside the record.
    return static_cast<int32_t>(record[at] | (record[at + 1] << 8) | (record[at + 2] << 16) |
                                (static_cast<uint32_t>(record[at + 3]) << 24));
}

TEST(SPx900Job, ChartJobsCarryTheRecordAndDecodeToTheHalftonedPlanes) {
    SKIP_WITHOUT_STUBS();
    X900Job seven = Job("7900 chart 720x720", 146, 720, 720, 3, 18, 300, 120, 2);
    X900Job four = Job("4900 chart 1440x1440", 3207, 1440, 1440, 3, 31, 200, 128, 2);
    X900Job nine = Job("9900 chart 2880x1440 CMYK", 147, 2880, 1440, 3, 4, 300, 83, 1);
    // The three jobs share their charts but differ in class, plane count (eight, ten and four) and
    // bits per dot, so the record must not depend on these.
    for (X900Job* c : {&seven, &four, &nine}) {
        // A description has eight words: one containing ECH, the x and y offsets, the x and y
        // counts, two more numbers and the colour mode. The second one shows that ECH may stand
        // inside the first word.
        c->charts = {"ECH 1000 2000 10 3 700 1500 4", "xECHx 50 60 2 2 600 1400 5"};
        c->stripX = {12.5, 3.0};
        // One entry for two charts, on purpose. Strip offsets enter the record times 100, so 1.25
        // adds 125 to the first chart's y and the second chart's stays at 60.
        c->stripY = {1.25};
    }
    for (const X900Job* c : {&seven, &four, &nine}) {
        SCOPED_TRACE(c->name);
        X900Run r;
        ASSERT_NO_FATAL_FAILURE(RunX900Job(*c, r));
        prndecode::RemoteReport report;
        ASSERT_NO_FATAL_FAILURE(ExpectDecodesToThePlanes(*c, r, &report));
        // There is one record for the whole job, although it has two charts and two pages.
        ASSERT_EQ(report.jobRecords.size(), 1u);
        const std::vector<uint8_t>& rec = report.jobRecords[0];
        ASSERT_EQ(rec.size(), 8848u);
        // The record begins with its own length.
        EXPECT_EQ(RecordInt(rec, 0), 8848);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + 4)), "Epson_OpenJob");
        EXPECT_EQ(RecordInt(rec, 32), 1);             // chart mode
        EXPECT_EQ(RecordInt(rec, 36), 1000 + 1250);   // offset x of chart 0 plus strip x
        // Each field is an array with four bytes per chart, so chart n sits at the field's start +
        // 4 * n.
        EXPECT_EQ(RecordInt(rec, 36 + 4), 50 + 300);  // chart 1: its strip x, no strip y
        EXPECT_EQ(RecordInt(rec, 1060), 2000 + 125);  // offset y of chart 0 plus strip y
        EXPECT_EQ(RecordInt(rec, 1060 + 4), 60);      // a missing y adds nothing
        EXPECT_EQ(RecordInt(rec, 2084 + 4), 2);       // count x of chart 1
        EXPECT_EQ(RecordInt(rec, 6196 + 4), 5);       // colour mode of chart 1
        EXPECT_EQ(RecordInt(rec, 6180), 2);           // charts
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + 7756)), "x900 test page");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + 7788)), "tester");
        // The name follows the job's output file, job.prn, with another extension. Only the tail
        // is compared because the folder is a temporary one.
        const std::string file(reinterpret_cast<const char*>(rec.data() + 7220));
        EXPECT_EQ(file.substr(file.size() - 8), "/job.it8") << file;
        const std::string folder(reinterpret_cast<const char*>(rec.data() + 7480));
        // Built from the application folder that SetUp put into the ticket.
        EXPECT_EQ(folder, legacytest::StubFolder() + "/PlugIns/SpectroProofer");
        // Chart mode: no exit run and no job information; dry time 0; close-job without JE.
        EXPECT_TRUE(report.jobNames.empty());
        EXPECT_TRUE(report.userNames.empty());
        for (const auto& cmd : report.commands) {
            EXPECT_NE(cmd.name, "exit run");
            EXPECT_NE(cmd.name, "JH");
            EXPECT_NE(cmd.name, "HD");
        }
        EXPECT_EQ(report.Count("DR", {0x00, 0x01, 0x00, 0x00}), 1u);
        // The record has to be the first thing in the job, ahead of the switch into remote mode.
        EXPECT_EQ(report.commands.front().name, "job record");
        const auto closeJob = r.run.recorder.OfTag(SPLTAG_CLOSE_JOB);
        ASSERT_EQ(closeJob.size(), 1u);
        EXPECT_EQ(remotetest::HexOf(closeJob[0]->bytes),
                  remotetest::Want("1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"LD\" 00 00 1B 00 00 00"));
    }
}

// A description that cannot be used must not stop the job: it is logged and the pages print with
// the header and close-job block of a job without charts.
TEST(SPx900Job, UnusableChartsPrintANormalJob) {
    SKIP_WITHOUT_STUBS();
    X900Job c = Job("7900 720x720 invalid chart", 146, 720, 720, 3, 18, 300, 120, 2);
    c.charts = {"ECH 1 2 3 4 5 6"};  // seven words
    X900Run r;
    // The job runs with the bad description; clearing the charts afterwards changes only what
    // ExpectOf asks for.
    ASSERT_NO_FATAL_FAILURE(RunX900Job(c, r));
    c.charts.clear();  // the blocks of a normal job
    prndecode::RemoteReport report;
    ASSERT_NO_FATAL_FAILURE(ExpectDecodesToThePlanes(c, r, &report));
    EXPECT_TRUE(report.jobRecords.empty());
    EXPECT_NE(r.run.log.find("1000 No valid SpectroProofer chart found"), std::string::npos) << r.run.log;
    const auto closeJob = r.run.recorder.OfTag(SPLTAG_CLOSE_JOB);
    ASSERT_EQ(closeJob.size(), 1u);
    EXPECT_EQ(
        remotetest::HexOf(closeJob[0]->bytes),
        remotetest::Want("1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"LD\" 00 00 \"JE\" 01 00 00 1B 00 00 00"));
}

// Black only: 75 % (byte 191) on the first 200 lines, 50 % (byte 128) below; and 50 % alone.
uint8_t DarkOverMiddleBlack(int, int, int y, int channel, int) {
    return channel == 3 ? (y < 200 ? 191 : 128) : 0;
}
uint8_t MiddleBlack(int, int, int, int channel, int) {
    return channel == 3 ? 128 : 0;
}

// Mean dot code of the black plane over each block of `block` image lines from `first` on, as the
// printer reads the job.
std::vector<double> BlackBlocks(const X900Job& c, const X900Run& r, int first, int block) {
    // Decodes the job again and averages its first page. An output without a page or a black plane
    // gives an empty list, so callers check the size before they compare.
    prndecode::Result result;
    legacytest::DecodeJob(r.run, c.pages, c.resX, c.resY, &result);
    std::vector<double> means;
    if (result.pages.empty() || !result.pages[0].planes.count(0x00)) return means;
    const prndecode::Plane& k = result.pages[0].planes.at(0x00);
    for (int y = first; y + block <= c.height; y += block) {
        // Sums over the full width of the plane but divides by the image's dots, so the blank
        // margin beside the image does not thin the mean.
        long sum = 0;
        for (int i = 0; i < block; ++i)
            for (long x = 0; x < k.width; ++x) sum += k.At(x, r.imageTop + y + i);
        means.push_back(static_cast<double>(sum) / (static_cast<double>(block) * c.width));
    }
    return means;
}

// In the 7900's dark blacks the droplet shares add up to more dots than a line has, and the larger
// droplets take the dots first. A 50 % black under a 75 % one prints, past its first lines, as the
// 50 % black on its own, on one thread and on the channel threads.
TEST(SPx900Job, AMiddleBlackBelowADarkOnePrintsAsOnItsOwn) {
    SKIP_WITHOUT_STUBS();
    X900Job alone = Job("7900 720x720 50 % black", 146, 720, 720, 3, 18, 300, 120, 2);
    alone.pixel = &MiddleBlack;
    alone.pages = 1;
    // Wide enough that a block of 8 lines averages 3840 dots, which keeps the mean steady against
    // the pattern of single dots.
    alone.width = 480;
    alone.height = 160;
    X900Run aloneRun;
    ASSERT_NO_FATAL_FAILURE(RunX900Job(alone, aloneRun));
    ASSERT_NO_FATAL_FAILURE(ExpectDecodesToThePlanes(alone, aloneRun, nullptr));
    // The first 8 lines of the 50 % area are left out in both jobs, as the halftoner is still
    // settling there.
    const int block = 8;
    const std::vector<double> want = BlackBlocks(alone, aloneRun, block, block);
    ASSERT_EQ(want.size(), 19u);
    for (int threads : {1, 4}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        X900Job c = alone;
        c.name = "7900 720x720 75 % black over 50 %";
        c.pixel = &DarkOverMiddleBlack;
        // 200 dark lines and 160 middle ones, as many as in the job on its own, so block b lies
        // equally far below the start of the 50 % area in both.
        c.height = 360;
        c.threads = threads;
        X900Run r;
        ASSERT_NO_FATAL_FAILURE(RunX900Job(c, r));
        ASSERT_NO_FATAL_FAILURE(ExpectDecodesToThePlanes(c, r, nullptr));
        const std::vector<double> got = BlackBlocks(c, r, 200 + block, block);
        ASSERT_EQ(got.size(), want.size());
        for (size_t b = 0; b < got.size(); ++b)
            EXPECT_NEAR(got[b], want[b], 0.03)
                << "50 % lines " << (b + 1) * block << " to " << (b + 2) * block - 1;
    }
}

// Takes the job by value, so a temporary can be changed inside the table below.
X900Job NotASpotFile(X900Job c) {
    c.spotFile = false;
    return c;
}

// The header goes out before the halftoner is set up. A job that gets no halftone mode has
// therefore already sent its open-job block when OpenJob fails, and nothing may follow it.
TEST(SPx900Job, JobsWithoutAModeFailAfterTheirHeader) {
    SKIP_WITHOUT_STUBS();
    struct Case {
        X900Job job;
        const char* why;
    };
    const Case cases[] = {
        {NotASpotFile(Job("not a spot file", 146, 720, 720, 6, 4, 100, 51, 0)),
         "Screening: Can't open SPT file"},
        {Job("unknown method", 146, 720, 720, 5, 18, 300, -1, 0), "CHalftone invalid halftone mode (-1)"},
        {Job("540x540", 146, 540, 540, 3, 18, 300, -1, 0),
         "0 CSPx900::InitHalftone: resolution 540 x 540 dpi is not supported"},
        {Job("2880x720", 3207, 2880, 720, 3, 4, 300, -1, 0),
         "0 CSPx900::InitHalftone: resolution 2880 x 720 dpi is not supported"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.job.name);
        X900Run r;
        ASSERT_NO_FATAL_FAILURE(RunX900Job(k.job, r));
        EXPECT_EQ(r.run.openJob, -1);
        EXPECT_NE(r.run.log.find("0 CSPx900::OpenJob: returns error code -1!"), std::string::npos)
            << r.run.log;
        EXPECT_NE(r.run.log.find(k.why), std::string::npos) << r.run.log;
        const std::vector<uint32_t> tags = r.run.recorder.Tags();
        ASSERT_GE(tags.size(), 1u);
        EXPECT_EQ(tags[0], SPLTAG_OPEN_JOB);
        // RunX900Job still called CloseJob on this job, so these counts also show that closing
        // after a failed open stays silent.
        EXPECT_EQ(r.run.recorder.Count(SPLTAG_CANCEL), 0u);
        EXPECT_EQ(r.run.recorder.Count(SPLTAG_CLOSE_JOB), 0u) << "the job never opened";
        EXPECT_EQ(r.run.recorder.Count(SPLTAG_DATA), 0u);
    }
}

}  // namespace
