// The prnhost command as a person runs it: the default job with no arguments,
// a ticket file and a TIFF on the test-only module (chunky and planar), a
// cancelled job, and the clear errors of a malformed ticket file or image.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "prndecode/prndecode.h"
#include "readme_example.h"
#include "support/test_dirs.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string out, err;
};

using prntest::ReadFile;

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The resolution tags of a TIFF: pixels per unit, and the unit.
struct TiffResolution {
    float x = 0.0f, y = 0.0f;  // 0: no resolution tags
    uint16_t unit = RESUNIT_INCH;
};

class PrnhostCommand : public ::testing::Test {
protected:
    RunResult Exec(const std::vector<std::string>& args) {
        std::string command = "cd " + Quote(dir.string()) + " && " + Quote(PRNHOST_PATH);
        for (const std::string& a : args) command.append(" ").append(Quote(a));
        command += " >" + Quote((dir / "stdout.txt").string()) + " 2>" + Quote((dir / "stderr.txt").string());
        RunResult r;
        const int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = ReadFile(dir / "stdout.txt");
        r.err = ReadFile(dir / "stderr.txt");
        return r;
    }

    std::string WriteFile(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    // A CMYK TIFF of width x height, sample value (x + y) & 0xff.
    std::string WriteTiff(const std::string& name, int width, int height, TiffResolution res = {}) {
        const std::string path = (dir / name).string();
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        EXPECT_NE(tif, nullptr);
        if (res.x > 0.0f) {
            TIFFSetField(tif, TIFFTAG_XRESOLUTION, res.x);
            TIFFSetField(tif, TIFFTAG_YRESOLUTION, res.y);
            TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, res.unit);
        }
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        std::vector<uint8_t> line(width * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width * 4; ++x) line[x] = static_cast<uint8_t>(x / 4 + y);
            TIFFWriteScanline(tif, line.data(), y, 0);
        }
        TIFFClose(tif);
        return path;
    }

    // A TIFF of a few hundred bytes whose tags claim a 2 GB CMYK page in one deflate strip.
    std::string WriteHugeClaimTiff(const std::string& name) {
        const std::string path = (dir / name).string();
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        EXPECT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 32768);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 16384);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16384);
        uint8_t raw[4] = {0x78, 0x9c, 0x03, 0x00};
        TIFFWriteRawStrip(tif, 0, raw, sizeof raw);
        TIFFClose(tif);
        return path;
    }

    // A ticket the ticket reading accepts, for the test back-end (model 9100).
    std::string TestTicket(const std::string& extra = "") {
        return WriteFile("job.ticket",
                         "system Debug/Level int 2\n"
                         "job Output/Prn/Printer/Model int 9100\n"
                         "job Output/Prn/Printer/ModelName string \"Test Back-end\"\n"
                         "job Output/Prn/Printer/OutputColorMode int 4\n"
                         "job Output/Prn/Printer/ResolutionX double 360\n"
                         "job Output/Prn/Printer/ResolutionY double 360\n"
                         "job Output/Prn/Media/Size/Width double 210\n"
                         "job Output/Prn/Media/Size/Height double 297\n"
                         "job Output/Prn/Linearization/ZRUPath string x.kln\n"
                         "job Output/Prn/ZRU/HalftoneMode int 3\n" +
                             extra);
    }

    prntest::TempDir scratch;  // removed with the fixture
    fs::path dir{scratch.path()};
};

TEST_F(PrnhostCommand, NoArgumentsRunsTheDefaultJobAndReports) {
    const RunResult r = Exec({});
    EXPECT_NE(r.out.find("job: model 131 \"Stylus Pro 4000\", built-in test page"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("SPLTAG_EOF              1 block(s)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("time: "), std::string::npos) << r.out;
    // Printed, or refused with the reason on stderr and exit status 1.
    if (r.status == 0) {
        EXPECT_NE(r.out.find("result: 0 (ok)"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("sent: 1 page(s), 1440 line(s)"), std::string::npos) << r.out;
    } else {
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.err.find("prnhost: the job failed: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("  module: "), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::exists(dir / "out" / "job.prn"));
    EXPECT_TRUE(fs::exists(dir / "out" / "job.prn.cancel"));
    EXPECT_NE(ReadFile(dir / "out" / "job.prn.list").find("call    OpenJob = "), std::string::npos);
}

// The example ticket of the host's README prints as it stands, and every key in it is one the job
// reads: a user who starts from it is not told of misspelt keys.
TEST_F(PrnhostCommand, TheReadmeExampleTicketPrintsWithEveryKeyRead) {
    const std::string ticket = ReadmeExampleTicket();
    ASSERT_NE(ticket.find("Output/Prn/Printer/Model"), std::string::npos) << ticket;
    ASSERT_NE(ticket.find("\ninfo"), std::string::npos) << "the example shows no information-ticket line";
    const RunResult r = Exec({"--module", PRN_MODULE_PATH, "--ticket", WriteFile("my.ticket", ticket)});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("result: 0 (ok)"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("never read"), std::string::npos) << r.err;
}

TEST_F(PrnhostCommand, UnsupportedModelIsReportedClearly) {
    const RunResult r = Exec({"--set", "job Output/Prn/Printer/Model int 999", "--set",
                              "job Output/Prn/Printer/ModelName string Unknown"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("result: -2 (failed)"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("prnhost: the job failed: OpenJob returned -2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("module: CVodraPrn::OpenJob: Unsupported Printer Model Unknown(999)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("(the module has no back-end for printer model 999 yet)"), std::string::npos)
        << r.err;
    const std::string list = ReadFile(dir / "out" / "job.prn.list");
    EXPECT_NE(list.find("call    OpenJob = -2\nblock   SPLTAG_CLOSE_JOB   0\nblock   SPLTAG_EOF         0\n"),
              std::string::npos)
        << list;
}

TEST_F(PrnhostCommand, TicketAndTiffOnTheTestBackend) {
    const std::string ticket = TestTicket();
    const std::string image = WriteTiff("page.tif", 12, 30);
    const RunResult r = Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--image", image, "--out",
                              "o/page.prn", "--pages", "2"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The test back-end prints each line as it came: 12 x 4 bytes, 30 lines, 2 pages.
    const std::string prn = ReadFile(dir / "o" / "page.prn");
    ASSERT_EQ(prn.size(), 2u * 30 * 48);
    EXPECT_EQ(static_cast<uint8_t>(prn[48 * 5 + 4 * 3]), 8);  // line 5, pixel 3: 3 + 5
    EXPECT_EQ(ReadFile(dir / "o" / "page.prn.cancel"), "CANCEL");
    EXPECT_NE(r.out.find("sent: 2 page(s), 60 line(s)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SPLTAG_DATA            60 block(s)         2880 bytes"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("result: 0 (ok)"), std::string::npos) << r.out;
    const std::string list = ReadFile(dir / "o" / "page.prn.list");
    EXPECT_NE(list.find("block   SPLTAG_CANCEL      6\nblock   SPLTAG_OPEN_JOB    0\n"), std::string::npos)
        << list;
    EXPECT_NE(list.find("ticket  job Output/Progress/Message = string \"Creating print data\""),
              std::string::npos);
    EXPECT_NE(list.find("ticket  job Output/Progress/Percent = int 100"), std::string::npos);
    EXPECT_NE(list.find("control scope -3 handle -3 code 0"), std::string::npos);
    EXPECT_NE(list.find("block   SPLTAG_CLOSE_JOB   0\nblock   SPLTAG_EOF         0\n"), std::string::npos);
}

// The host sends the pixels at the ticket's RIP resolution (else the printer's): an image whose own
// resolution differs is named with both sizes, and the summary gives the printed size.
TEST_F(PrnhostCommand, AnImageOfAnotherResolutionThanTheTicketsIsNamed) {
    const std::string ticket = TestTicket();  // 360 x 360 dpi, no RIP resolution
    const std::vector<std::string> fine = {"--set", "job Output/Prn/Printer/ResolutionX double 1440",
                                           "--set", "job Output/Input/RipResolutionX double 1440",
                                           "--set", "job Output/Prn/Printer/ResolutionY double 720",
                                           "--set", "job Output/Input/RipResolutionY double 720"};
    struct Case {
        const char* name;
        TiffResolution res;
        std::vector<std::string> sets;
        const char* printed;  // the summary's line
        const char* warning;  // part of the warning, or null for none
    } cases[] = {
        {"no resolution tags", {}, {}, "printed size: 5.1 x 2.5 mm (at 360 x 360 dpi)", nullptr},
        {"the ticket's resolution", {360, 360}, {}, "printed size: 5.1 x 2.5 mm", nullptr},
        {"the same in centimetres",
         {141.732f, 141.732f, RESUNIT_CENTIMETER},
         {},
         "printed size: 5.1 x 2.5 mm",
         nullptr},
        {"no unit", {720, 720, RESUNIT_NONE}, {}, "printed size: 5.1 x 2.5 mm", nullptr},
        // A number no image has says nothing about its size.
        {"an absurd resolution", {1e30f, 1e30f}, {}, "printed size: 5.1 x 2.5 mm", nullptr},
        {"twice the ticket's",
         {720, 720},
         {},
         "printed size: 5.1 x 2.5 mm",
         "is 720 x 720 dpi by its resolution tags, but the ticket's RIP resolution "
         "(Output/Input/RipResolutionX/Y, else the printer's) is 360 x 360 dpi: it prints at 5.1 x 2.5 mm, "
         "not at its own 2.5 x 1.3 mm"},
        {"a 360 dpi image on a 1440 x 720 dpi job",
         {360, 360},
         fine,
         "printed size: 1.3 x 1.3 mm (at 1440 x 720 dpi)",
         "it prints at 1.3 x 1.3 mm, not at its own 5.1 x 2.5 mm"},
        // Finer than the printer: the module prints a pixel a dot, at the printer's resolution.
        {"the RIP finer than the printer",
         {720, 720},
         {"--set", "job Output/Input/RipResolutionX double 720", "--set",
          "job Output/Input/RipResolutionY double 720"},
         "printed size: 5.1 x 2.5 mm (at 360 x 360 dpi)",
         nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--module", PRN_TEST_MODULE_PATH,
                                         "--ticket", ticket,
                                         "--image",  WriteTiff("page.tif", 72, 36, c.res)};
        args.insert(args.end(), c.sets.begin(), c.sets.end());
        const RunResult r = Exec(args);
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.printed), std::string::npos) << c.name << "\n" << r.out;
        if (c.warning) {
            EXPECT_NE(r.err.find("prnhost: warning: the image "), std::string::npos) << c.name << "\n"
                                                                                     << r.err;
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << c.name << "\n" << r.err;
        } else {
            EXPECT_EQ(r.err.find("resolution tags"), std::string::npos) << c.name << "\n" << r.err;
        }
    }
}

// A RIP resolution a whole factor below the printer's: the module hands the print hook the host's
// line, whose pixels the test back-end repeats across, so every dot of a printed line is the pixel
// under it, also past a crop at the left and right edge; down, every line is printed factor times.
TEST_F(PrnhostCommand, AWholeFactorBetweenTheRipAndThePrinterRepeatsTheHostsPixels) {
    constexpr int kWidth = 200, kHeight = 6;  // pixels of the image
    const std::string image = WriteTiff("page.tif", kWidth, kHeight);
    const auto roundUp = [](int v, int f) { return (v + f - 1) / f * f; };
    struct Case {
        int factor;
        bool across, down;
        bool crop;  // a sheet as wide as the image: its 3 mm margins are cut off at both edges
    } cases[] = {
        {2, true, false, false}, {2, true, false, true}, {3, true, false, true}, {4, true, false, true},
        {2, false, true, true},  {2, true, true, true},  {4, true, true, false},
    };
    for (const Case& c : cases) {
        const std::string name = "factor " + std::to_string(c.factor) + (c.across ? " across" : "") +
                                 (c.down ? " down" : "") + (c.crop ? ", cropped" : "");
        const int fx = c.across ? c.factor : 1, fy = c.down ? c.factor : 1;
        std::vector<std::string> args = {"--module", PRN_TEST_MODULE_PATH, "--ticket", TestTicket(), "--image",
                                         image, "--out", "o/page.prn"};
        for (const std::string& line :
             {std::string("job Output/Prn/Printer/ResolutionX double 720"),
              std::string("job Output/Prn/Printer/ResolutionY double 720"),
              "job Output/Input/RipResolutionX double " + std::to_string(720 / fx),
              "job Output/Input/RipResolutionY double " + std::to_string(720 / fy),
              std::string("job Output/Prn/Media/Margin/Left double 3"),
              std::string("job Output/Prn/Media/Margin/Right double 3")}) {
            args.push_back("--set");
            args.push_back(line);
        }
        if (c.crop) {
            args.push_back("--set");
            args.push_back("job Output/Prn/Media/Size/Width double " + std::to_string(kWidth * fx * 25.4 / 720));
        }
        const RunResult r = Exec(args);
        ASSERT_EQ(r.status, 0) << name << "\n" << r.out << r.err;
        // 3 mm at 720 dpi: 85 dots at the left; the printable width leaves 86 at the right. Both are
        // cut in whole pixels.
        const int cropLeft = c.crop ? roundUp(85, fx) : 0;
        const int dots = kWidth * fx - (c.crop ? cropLeft + roundUp(86, fx) : 0);
        const int lines = kHeight * fy;
        const std::string prn = ReadFile(dir / "o" / "page.prn");
        ASSERT_EQ(prn.size(), static_cast<size_t>(lines) * dots * 4) << name;
        int wrong = 0;
        for (int line = 0; line < lines; ++line)
            for (int x = 0; x < dots; ++x)
                for (int k = 0; k < 4; ++k) {
                    const auto want = static_cast<uint8_t>((cropLeft + x) / fx + line / fy);
                    if (static_cast<uint8_t>(prn[(static_cast<size_t>(line) * dots + x) * 4 + k]) != want &&
                        wrong++ < 3)
                        ADD_FAILURE() << name << ": line " << line << ", dot " << x << ", channel " << k;
                }
        EXPECT_EQ(wrong, 0) << name;
    }
}

TEST_F(PrnhostCommand, AnImageOfOtherChannelsThanTheTicketsComponentsIsRefused) {
    const std::string image = WriteTiff("page.tif", 12, 30);  // 4 channels
    for (const int components : {3, 5}) {
        SCOPED_TRACE(components);
        const std::string ticket = TestTicket("job Process/Components int " + std::to_string(components) + "\n");
        const RunResult r = Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--image", image});
        EXPECT_EQ(r.status, 2) << r.out << r.err;  // refused before the module is loaded
        EXPECT_NE(r.err.find("the image has 4 channels a pixel, but the ticket's Process/Components gives " +
                             std::to_string(components)),
                  std::string::npos)
            << r.err;
    }
    const std::string ticket = TestTicket("job Process/Components int 4\n");
    EXPECT_EQ(Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--image", image}).status, 0);
}

// The image is read strip by strip while the job runs: a strip that cannot be decoded cancels
// the job the way a host does (Abort, CloseJob) and fails it with the reason.
TEST_F(PrnhostCommand, ImageThatFailsUnderTheJob) {
    const std::string ticket = TestTicket();
    const std::string path = (dir / "broken.tif").string();
    {
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
        std::vector<uint8_t> line(16 * 4, 9);
        for (int y = 0; y < 8; ++y) TIFFWriteScanline(tif, line.data(), y, 0);
        TIFFClose(tif);
    }
    {
        // The second strip's offset, then codes that cannot stand there.
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        const uint64_t at = TIFFGetStrileOffset(tif, 1);
        TIFFClose(tif);
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(at));
        const char junk[4] = {'\xff', '\xff', '\xff', '\xff'};
        f.write(junk, sizeof junk);
    }
    const RunResult r = Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--image", path});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("reading the image: " + path), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot read line 4"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("sent: 1 page(s), 4 line(s)"), std::string::npos) << r.out;
    const std::string list = ReadFile(dir / "out" / "job.prn.list");
    EXPECT_NE(list.find("call    Abort = 0\n"), std::string::npos) << list;
}

TEST_F(PrnhostCommand, PlanarBandsAndSetLines) {
    const std::string ticket =
        TestTicket("job Output/Input/Format int 1\njob Output/Input/NumOfLines int 4\n");
    const std::string image = WriteTiff("page.tif", 5, 10);
    const RunResult r =
        Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--image", image, "--set",
              "job Output/Prn/Printer/ModelName string Planar", "--log", "module.log", "--log-level", "3"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("model 9100 \"Planar\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("planar bands"), std::string::npos) << r.out;
    // 3 bands of 4 lines (the last filled up), each line 5 pixels x 4 channels.
    EXPECT_NE(r.out.find("SPLTAG_DATA            12 block(s)          240 bytes"), std::string::npos)
        << r.out;
    const std::string prn = ReadFile(dir / "out" / "job.prn");
    ASSERT_EQ(prn.size(), 240u);
    EXPECT_EQ(static_cast<uint8_t>(prn[20 * 2 + 4 * 1 + 3]), 3);  // line 2, pixel 1, channel 3: 1 + 2
    EXPECT_NE(ReadFile(dir / "module.log").find("CVodraPrn::WriteLine"), std::string::npos);
}

// --refuse-after stands for a host whose output fills up: it answers -1 for the block that would
// go past the count and for every block after it, and keeps none of them; a count the job stays
// within changes nothing.
TEST_F(PrnhostCommand, RefuseAfterAnswersFailureOnceTheOutputIsFull) {
    const std::string ticket =
        TestTicket("job Process/OutWidthPixel int 5\njob Process/OutHeightPixel int 12\n");
    // The test back-end's job: a cancel block of 6 bytes, then one data block of 20 bytes a line.
    const RunResult whole =
        Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--refuse-after", "246"});
    ASSERT_EQ(whole.status, 0) << whole.out << whole.err;
    EXPECT_EQ(ReadFile(dir / "out" / "job.prn").size(), 240u);
    EXPECT_EQ(whole.out.find("refused"), std::string::npos) << whole.out;

    const RunResult r = Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--refuse-after", "105"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(ReadFile(dir / "out" / "job.prn").size(), 80u);  // the fifth line's block would reach 106
    EXPECT_EQ(ReadFile(dir / "out" / "job.prn.cancel").size(), 6u);
    const std::string list = ReadFile(dir / "out" / "job.prn.list");
    EXPECT_NE(list.find("block   SPLTAG_DATA        20\nrefused SPLTAG_DATA\n"), std::string::npos) << list;
    EXPECT_NE(list.find("block   SPLTAG_EOF         0\nrefused SPLTAG_EOF\n"), std::string::npos) << list;
    EXPECT_NE(r.out.find("refused: 3 block(s), 20 bytes (--refuse-after 105)"), std::string::npos) << r.out;
    // The module saw it: the job failed, and said why.
    EXPECT_NE(list.find("call    CloseJob = -5\n"), std::string::npos) << list;
    EXPECT_NE(r.err.find("ticket error message: The host did not take all of the printer data: a SPLTAG_DATA "
                         "block of 20 bytes on page 1 was refused (answer -1)"),
              std::string::npos)
        << r.err;
}

TEST_F(PrnhostCommand, CancelledJob) {
    const std::string ticket =
        TestTicket("job Process/OutWidthPixel int 8\njob Process/OutHeightPixel int 50\n");
    const RunResult r = Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--abort-after", "7"});
    // Not a printed job: its own status and result line.
    ASSERT_EQ(r.status, 3) << r.out << r.err;
    EXPECT_NE(r.out.find("sent: 1 page(s), 7 line(s), then cancelled"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("result: 0 (cancelled after 7 line(s); not a printed job)\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("(ok)"), std::string::npos) << r.out;
    const std::string list = ReadFile(dir / "out" / "job.prn.list");
    EXPECT_NE(list.find("call    Abort = 0\n"), std::string::npos) << list;
    EXPECT_EQ(list.find("call    ClosePage"), std::string::npos) << list;
}

// A key nothing read is named after every job, printed, failed or cancelled, whether it came from
// the ticket file or a --set line; a misspelt key may be why the job failed.
TEST_F(PrnhostCommand, UnreadKeysAreNamedAfterEveryJobFromEverySource) {
    const std::string ticket = TestTicket(
        "job Process/OutWidthPixel int 8\njob Process/OutHeightPixel int 50\n"
        "job Output/Prn/Specific/PrintQualty int 3\n");
    const std::string setLine = "job Output/Prn/Specific/DotSise int 2";
    const std::string fromFile =
        "the ticket key job Output/Prn/Specific/PrintQualty of " + ticket + " (misspelt?)";
    const std::string fromSet =
        "the ticket key job Output/Prn/Specific/DotSise of --set #1 '" + setLine + "' (misspelt?)";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"printed", {"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--set", setLine}, 0},
        {"cancelled",
         {"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--set", setLine, "--abort-after", "3"},
         3},
        // The module has no back-end for the model: the job fails at job open.
        {"failed",
         {"--ticket", ticket, "--set", setLine, "--set", "job Output/Prn/Printer/Model int 999"},
         1},
    };
    for (const Case& c : cases) {
        const RunResult r = Exec(c.args);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find("prnhost: warning: the job never read " + fromFile), std::string::npos)
            << c.name << "\n"
            << r.err;
        EXPECT_NE(r.err.find("prnhost: warning: the job never read " + fromSet), std::string::npos)
            << c.name << "\n"
            << r.err;
        // Keys the job read are not named.
        EXPECT_EQ(r.err.find("never read the ticket key job Output/Prn/Printer/Model "), std::string::npos)
            << c.name << "\n"
            << r.err;
    }
}

// Ctrl-C (SIGINT) and SIGTERM cancel the job as a host does, Abort then CloseJob: exit status 3, the
// summary, and the printer file, cancel file and listing whole and fitting together.
TEST_F(PrnhostCommand, SigintAndSigtermCancelTheJobAndEveryFileIsWhole) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        SCOPED_TRACE(name);
        const fs::path out = dir / name;
        fs::create_directories(out);
        const std::string prn = (out / "job.prn").string();
        // The default job sent 100,000 times: it runs until the signal comes.
        std::vector<std::string> args = {PRNHOST_PATH, "--pages", "100000", "--out", prn};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, (out / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, (out / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The signals with their default action, whatever this process was started with.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        posix_spawnattr_setsigdefault(&attr, &set);
        sigemptyset(&set);
        posix_spawnattr_setsigmask(&attr, &set);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, PRNHOST_PATH, &files, &attr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);

        // Signalled once the printer file grows: the job is printing its lines.
        auto growing = [&] {
            std::error_code ec;
            for (const fs::directory_entry& e : fs::directory_iterator(out, ec)) {
                const std::string f = e.path().filename().string();
                if (f.starts_with(".job.prn.") && !f.starts_with(".job.prn.cancel.") &&
                    !f.starts_with(".job.prn.list.") && e.file_size(ec) > 0)
                    return true;
            }
            return false;
        };
        int status = 0;
        bool exited = false;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!growing() && !exited && std::chrono::steady_clock::now() < limit) {
            exited = waitpid(pid, &status, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_FALSE(exited) << "prnhost ended before the signal\n" << ReadFile(out / "stderr.txt");
        if (!growing()) kill(pid, SIGKILL);
        ASSERT_TRUE(growing()) << "the printer file never grew";
        ASSERT_EQ(kill(pid, signal), 0);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        const std::string stdoutText = ReadFile(out / "stdout.txt");
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 3) << stdoutText << ReadFile(out / "stderr.txt");
        EXPECT_NE(stdoutText.find("then cancelled"), std::string::npos) << stdoutText;
        EXPECT_NE(stdoutText.find("result: 0 (cancelled by " + name + " after "), std::string::npos)
            << stdoutText;
        // Each file under its own name, no temporary one left.
        for (const fs::directory_entry& e : fs::directory_iterator(out))
            EXPECT_FALSE(e.path().filename().string().starts_with(".job.prn")) << e.path();
        const std::string list = ReadFile(out / "job.prn.list");
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.back(), '\n');
        EXPECT_NE(list.find("call    Abort = 0\n"), std::string::npos);
        EXPECT_NE(list.find("call    CloseJob = 0\n"), std::string::npos);
        // The listing's blocks are the files' bytes, and the stream decodes in its family's order.
        std::vector<prndecode::Block> blocks;
        std::string error;
        ASSERT_TRUE(prndecode::ReadCapture(prn, blocks, &error)) << error;
        size_t cancels = 0;
        for (const prndecode::Block& b : blocks) cancels += b.tag == prndecode::kTagCancel;
        EXPECT_EQ(cancels, 1u);
        std::vector<uint32_t> tags;
        for (const prndecode::Block& b : blocks) tags.push_back(b.tag);
        EXPECT_EQ(prndecode::CheckTagOrder(tags, prndecode::TagRulesOf(blocks)), "");
        const prndecode::Result decoded = prndecode::DecodeBlocks(blocks);
        EXPECT_TRUE(decoded.ok) << decoded.errors[0];
        EXPECT_FALSE(decoded.pages.empty());
    }
}

// The output files are made anew, never written through a link that lies in their place.
TEST_F(PrnhostCommand, OutputFilesAreNotWrittenThroughALink) {
    const std::string ticket =
        TestTicket("job Process/OutWidthPixel int 8\njob Process/OutHeightPixel int 5\n");
    fs::create_directories(dir / "o");
    const std::string kept = WriteFile("kept.txt", "mine");
    for (const char* name : {"job.prn", "job.prn.cancel", "job.prn.list"})
        fs::create_symlink(kept, dir / "o" / name);
    const RunResult r = Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--out", "o/job.prn"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(ReadFile(kept), "mine");
    for (const char* name : {"job.prn", "job.prn.cancel", "job.prn.list"})
        EXPECT_FALSE(fs::is_symlink(dir / "o" / name)) << name;
    EXPECT_EQ(ReadFile(dir / "o" / "job.prn.cancel"), "CANCEL");
    EXPECT_EQ(ReadFile(dir / "o" / "job.prn").size(), 5u * 32);
}

TEST_F(PrnhostCommand, ClearErrorsForBadInput) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string badTicket = WriteFile("bad.ticket",
                                            "# fine\njob Output/Prn/Printer/Model int 131\n"
                                            "job Output/Prn/Printer/ModelName strin \"x\"\n");
    const std::string badImage = WriteFile("bad.tif", "II*\0garbage");
    const Case cases[] = {
        {{"--ticket", badTicket}, badTicket + ":3: unknown type 'strin'"},
        {{"--set", "job Key int x"}, "--set #1:1: 'x' is not an int"},
        {{"--image", badImage}, badImage},
        {{"--image", (dir / "none.tif").string()}, "not a readable TIFF file"},
        // Refused from its tags, under a memory limit too: no 2 GB strip buffer first.
        {{"--image", WriteHugeClaimTiff("huge.tif")}, "image too large"},
        // Lines and bands sized from the ticket are held to a page too, before the module runs.
        {{"--set", "job Process/Components int 2000000000"}, "image too large"},
        {{"--set", "job Output/Input/Format int 1", "--set", "job Output/Input/NumOfLines int 2000000000"},
         "image too large"},
        {{"--module", (dir / "none.so").string()}, "cannot load the module"},
        {{"--pages", "0"}, "--pages takes a count"},
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--ticket"}, "--ticket needs a value"},
    };
    for (const Case& c : cases) {
        const RunResult r = Exec(c.args);
        EXPECT_EQ(r.status, 2) << c.args[0] << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// The export prints nothing: run where a job was printed, info leaves its printer file, cancel
// file and listing as they were and adds nothing beside them; asked with --out, it writes only
// that listing.
TEST_F(PrnhostCommand, InfoLeavesTheOutputOfAJobAlone) {
    const std::string ticket = TestTicket();
    const std::string image = WriteTiff("page.tif", 12, 30);
    ASSERT_EQ(Exec({"--module", PRN_TEST_MODULE_PATH, "--ticket", ticket, "--image", image}).status, 0);
    auto snapshot = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::recursive_directory_iterator(dir / "out"))
            files.emplace_back(e.path().string(), e.is_regular_file() ? ReadFile(e.path()) : "(folder)");
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = snapshot();
    ASSERT_FALSE(ReadFile(dir / "out" / "job.prn").empty());
    RunResult r = Exec({"info"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("info: the module describes"), std::string::npos) << r.out;
    EXPECT_TRUE(snapshot() == before) << "info changed the job's output";

    r = Exec({"info", "--out", "export/info.prn"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(ReadFile(dir / "export" / "info.prn.list").find("call    GetOutputInfo = "), std::string::npos);
    EXPECT_NE(r.out.find("listing: export/info.prn.list"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "export" / "info.prn"));
    EXPECT_FALSE(fs::exists(dir / "export" / "info.prn.cancel"));
    EXPECT_FALSE(fs::exists(dir / "export" / "tmp"));
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(PrnhostCommand, PrintsTheDefaultTicketAndAnswersInfo) {
    RunResult r = Exec({"--print-default-ticket"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("job     Output/Prn/Printer/Model             int     131"), std::string::npos);
    const std::string copy = WriteFile("copy.ticket", r.out);
    r = Exec({"info", "--ticket", copy});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("info: the module describes 84 printer model(s)"), std::string::npos) << r.out;
    // What the export wrote: the plug-in element's models, then each model's keys.
    EXPECT_NE(r.out.find("plug-in element 1: 84 model(s)\n  104  "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("model 158 \"EPSON Stylus Pro 7600 (PX-7000)\"\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Output/Prn/Info/Manufacturer/CompPrnID = int[5]: 1156, 1157, 157, 1600, 1601\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("  Output/Prn/Info/Manufacturer/PrnID = int 3227\n"), std::string::npos);
    EXPECT_EQ(r.out.find("model 136"), std::string::npos);  // not offered under OEM 0

    // Under an OEM that is offered nothing, nothing is written.
    r = Exec({"info", "--ticket", copy, "--set", "system System/OEMID int 6"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("info: the module describes 0 printer model(s)\nplug-in element 1: 0 model(s)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("model "), std::string::npos) << r.out;
}

}  // namespace
