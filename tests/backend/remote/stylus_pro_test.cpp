// The remote-mode printer object: its class per model, its construction, its choice of halftone
// mode, the job header byte for byte, the blocks, the raster transfer and the hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/rle.h"
#include "backend/remote/media_size_id.h"
#include "halftone/core/halftone.h"
#include "plugin/model_registry.h"
#include "prndecode/prndecode.h"
#include "remote_test_support.h"

namespace {

using remotetest::HexOf;
using remotetest::Rig;
using remotetest::Want;

// ---------------------------------------------------------------- classes and registry

TEST(StylusProClasses, ModelToClass) {
    // The last two rows, 999 and 0, expect CSTYLUSPRO and not an error value, so an id outside the
    // class map resolves to the root class. A caller that must tell a known model from an unknown
    // one cannot rely on this mapping alone.
    struct Case {
        int model;
        const char* cls;
    } cases[] = {
        {135, "CSTYLUSPRO"}, {191, "CSTYLUSPRO"}, {141, "CSPx880"},    {142, "CSPx880"},  {143, "CSPx880"},
        {180, "CSPx880"},    {181, "CSPx880"},    {182, "CSPx880"},    {146, "CSPx900"},  {147, "CSPx900"},
        {3201, "CSPx900"},   {3204, "CSPx900"},   {3207, "CSP4900"},   {148, "CGS6000"},  {150, "CSPWT7900"},
        {198, "CSPx700"},    {199, "CSPx700"},    {999, "CSTYLUSPRO"}, {0, "CSTYLUSPRO"},
    };
    for (const Case& c : cases) EXPECT_STREQ(StylusProClassName(StylusProClassOf(c.model)), c.cls) << c.model;
}

// Both id sets are built from live tables and compared whole, so an id added to one table and
// forgotten in the other fails here. The separate count of 17 catches what equality cannot: the
// same id dropped from both. Sets merge duplicates, so an id listed twice in one table goes
// unnoticed.
TEST(StylusProClasses, RegistryAttachesOnlyTheBuiltClasses) {
    // The registry's remote-mode IDs are exactly the models the class map names.
    std::set<int> registry, classMap;
    for (const ModelFamilyRow& row : ModelFamilies()) {
        // Families are picked by the text of openJobName, so renaming the entry point in the
        // registry without changing this string leaves the set empty and fails the comparison
        // below.
        if (std::string(row.openJobName) != "OpenJobStylusPro") continue;
        for (const ModelIdRange& r : row.ids)
            for (int id = r.first; id <= r.last; ++id) registry.insert(id);
    }
    for (const StylusProClassRow& row : StylusProClassRows()) classMap.insert(row.modelID);
    EXPECT_EQ(registry, classMap);
    EXPECT_EQ(registry.size(), 17u);
    for (int id : registry) {
        const bool built = StylusProClassBuilt(StylusProClassOf(id));
        EXPECT_EQ(LookupOpenJob(id), built ? &OpenJobStylusPro : nullptr) << id;
        const bool x900 = id == 146 || id == 147 || id == 3201 || id == 3204 || id == 3207;
        const bool x880 = (id >= 141 && id <= 143) || (id >= 180 && id <= 182);
        // The expected ids are spelled out by hand and not taken from StylusProClassBuilt, so
        // changing which classes count as built also needs a change here.
        EXPECT_EQ(built,
                  id == 135 || id == 191 || x900 || x880 || id == 198 || id == 199 || id == 148 || id == 150)
            << id;
    }
}

TEST(StylusProClasses, OpenJobRefusesNoDriverAndUnbuiltClasses) {
    EXPECT_EQ(OpenJobStylusPro(nullptr), -1);
    for (const StylusProClassRow& row : StylusProClassRows()) {
        // Built classes are skipped because OpenJobStylusPro would go on to create an object and
        // send a header for them, while the checks below expect neither.
        if (StylusProClassBuilt(row.cls)) continue;
        Rig r(row.modelID);
        EXPECT_EQ(OpenJobStylusPro(r.prn.get()), -1);
        // A refusal must leave pIntern null and the recorder empty: the class is judged before
        // anything is allocated for the job or written to the host.
        EXPECT_EQ(r.prn->pIntern, nullptr);
        EXPECT_TRUE(r.rec.blocks.empty());
        const std::string line = std::string("OpenJobStylusPro: printer class ") +
                                 StylusProClassName(row.cls) + " of model " + std::to_string(row.modelID) +
                                 " is not available";
        EXPECT_TRUE(r.log.Has(0, line)) << r.log.Dump();
    }
}

// ---------------------------------------------------------------- construction

TEST(StylusProObject, PlaneColoursAndBitsPerDotByJob) {
    // The constructor settles bitsPerDot for some jobs and leaves 0 for others: model 135 gives 1
    // at 2880 and 2 at 1440, while image type 30 on the same model stays at 0. The colour list has
    // 13 slots padded with zeros, yet 0 is also the real code of the fourth plane, so a zero
    // cannot mark the end of the list; the number of planes has to.
    struct Case {
        int model, imageType, resX;
        int bits;
        std::vector<int> colours;
    } cases[] = {
        {150, 30, 720, 0, {2, 1, 4, 0, 10, 11, 18, 17, 82, 81, 68, 64, 127}},
        {150, 4, 2880, 0, {2, 1, 4, 0, 18, 17, 82, 81, 68, 64, 127, 0, 0}},
        {135, 30, 2880, 0, {2, 1, 4, 0, 10, 11, 18, 17, 0, 0, 0, 0, 0}},
        {135, 31, 2880, 1, {2, 1, 4, 0, 10, 11, 18, 17, 16, 48, 0, 0, 0}},
        {191, 4, 720, 2, {2, 1, 4, 0, 18, 17, 16, 48, 0, 0, 0, 0, 0}},
        {135, 7, 1440, 2, {2, 1, 4, 0, 18, 17, 16, 48, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The Rig takes model, x resolution, y resolution and image type, an order different from
        // the fields of Case. The y resolution stays at 720 for every row.
        Rig r(c.model, c.resX, 720, c.imageType);
        const CSTYLUSPRO& o = *r.object;
        EXPECT_EQ(o.bitsPerDot, c.bits) << c.model << " " << c.imageType;
        EXPECT_EQ(std::vector<int>(o.planeColor, o.planeColor + 13), c.colours)
            << c.model << " " << c.imageType;
        EXPECT_TRUE(o.firstLine);
        EXPECT_EQ(o.verAdvance, 0);
        EXPECT_EQ(o.horStartPos, 0u);
        EXPECT_EQ(o.lineCount, 0);
        EXPECT_EQ(o.mediaCode, 0);
        EXPECT_TRUE(o.outBuf.empty());
        EXPECT_TRUE(o.rleBuf.empty());
    }
}

TEST(StylusProObject, HalftoneModeBitsAndPlanesByResolution) {
    // Methods 3 and 4 choose the mode from image type and dot depth: type 4 gives 83 at one bit
    // and 79 at two, type 7 gives 80 and 75. Method 6 gives 51 throughout and tells its cases
    // apart by the variant: 1 for 2880x1440, 2 for the eight-plane row, 3 for 720x720. An
    // unsupported pair such as 540x540 yields mode -1 but still sets two bits and the plane count.
    // The eight-ink flag stays 0 under method 6 even with eight planes.
    struct Case {
        int method, imageType, resX, resY;
        int mode, bits, planes, variant, eightInk;
    } cases[] = {
        {3, 4, 360, 360, 83, 1, 4, 0, 0},   {3, 4, 2880, 1440, 83, 1, 4, 0, 0},
        {3, 4, 720, 720, 79, 2, 4, 0, 0},   {3, 4, 1440, 720, 79, 2, 4, 0, 0},
        {3, 7, 2880, 1440, 80, 1, 8, 0, 1}, {3, 7, 360, 360, 80, 1, 8, 0, 1},
        {4, 7, 720, 720, 75, 2, 8, 0, 1},   {3, 7, 1440, 1440, 75, 2, 8, 0, 1},
        {6, 4, 2880, 1440, 51, 1, 4, 1, 0}, {6, 7, 720, 1440, 51, 2, 8, 2, 0},
        {6, 4, 720, 720, 51, 2, 4, 3, 0},   {3, 4, 540, 540, -1, 2, 4, 0, 0},
        {3, 7, 540, 540, -1, 2, 8, 0, 1},
    };
    for (const Case& c : cases) {
        Rig r(135, c.resX, c.resY, c.imageType);
        // The setting is changed after the Rig has built its object, so this works because
        // InitHalftone reads it when called.
        r.prn->halftoneSetting = c.method;
        const int result = r.object->InitHalftone();  // no linearization library here: -1
        const std::string name = std::to_string(c.method) + "/" + std::to_string(c.imageType) + " " +
                                 std::to_string(c.resX) + "x" + std::to_string(c.resY);
        // Every row returns -1, the valid modes included, so the return value says nothing about
        // the choice made. The fields checked below do, and they can be read because the halftone
        // object stays attached to the driver after the failure.
        EXPECT_EQ(result, -1) << name;
        ASSERT_TRUE(r.prn->halftone) << name;
        const CHalftone& h = *r.prn->halftone;
        EXPECT_EQ(h.halftoneMode, c.mode) << name;
        EXPECT_EQ(h.bitsPerDot, c.bits) << name;
        // The dot depth is held twice, in the halftoner and in the printer object. The two must
        // agree, since the object's copy goes into each raster header and describes the data the
        // halftoner wrote.
        EXPECT_EQ(r.object->bitsPerDot, c.bits) << name;
        EXPECT_EQ(r.prn->planeCount, c.planes) << name;
        EXPECT_EQ(h.screeningVariant, c.variant) << name;
        EXPECT_EQ(h.linearizationFlag, c.eightInk) << name;
        if (c.method != 6) {
            EXPECT_TRUE(r.log.Has(3000, c.imageType == 4
                                            ? "CSTYLUSPRO::InitHalftone: Image type    = CMYK"
                                            : "CSTYLUSPRO::InitHalftone: Image type    = CMYKcmkk"))
                << name;
            EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::InitHalftone: Halftone mode = Super Enhanced")) << name;
        } else {
            EXPECT_FALSE(r.log.HasText("CSTYLUSPRO::InitHalftone: Halftone mode = Super Enhanced")) << name;
        }
    }
}

// ---------------------------------------------------------------- the job header

TEST(StylusProObject, JobHeaderByteForByteAndNoCancelAfterAFailedHalftoner) {
    // The ticket values are set on the driver before OpenJob, which turns them into header
    // commands. The header goes out before the halftoner is opened, so this job fails with its
    // first block already delivered.
    Rig r;
    CVodraPrn& p = *r.prn;
    p.mediaTypeID = 275;  // code 12
    p.mediaSource = 9;    // roll
    p.inkType = 59;       // matte black
    p.dryTime = 2;        // 120 s
    p.printDirection = 1;
    // Margins are added to the image size to give the page size command. Across, 1001 + 85 + 85 =
    // 1171, sent as 1176, the next multiple of 8 (98 04, low byte first). Down, 100 + 85 + 85 =
    // 270 is sent unrounded (0E 01).
    p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 85;
    p.printWidth = 1001;
    p.printHeight = 100;
    p.paperFeedAdjustTicket = 1.005;  // the base header sends no feed command
    const int result = r.object->OpenJob();
    EXPECT_EQ(result, -1);  // the halftoner cannot open without its linearization library
    EXPECT_TRUE(r.log.Has(0, "CSTYLUSPRO::OpenJob: returns error code -1!")) << r.log.Dump();

    ASSERT_EQ(r.rec.blocks.size(), 1u) << "a header and nothing else: no cancel block";
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_OPEN_JOB);
    // The expected text starts with the same 16384 bytes of 0x11 that open the cancel block.
    std::string want = remotetest::ToHex(std::vector<uint8_t>(16384, 0x11));
    want += Want(
        "00 00 00 1B 01 \"@EJL\" 20 \"1284.4\" 0A \"@EJL\" 20 20 20 20 20 0A "  // packet exit
        "1B 40 1B 40 1B 28 52 08 00 00 \"REMOTE1\" "
        "4A 53 07 00 00 00 00 \"job\" 00 "                  // JS
        "4A 55 07 00 00 00 00 \"user\" "                    // JU
        "4D 49 04 00 00 01 0C 63 "                          // MI media 12
        "49 52 02 00 00 03 "                                // IR 3
        "53 4E 03 00 00 08 00 "                             // top margin adjustment off
        "53 4E 03 00 00 01 00 "                             // platen gap
        "53 4E 03 00 00 07 00 "                             // duplex
        "46 50 03 00 00 00 00 "                             // FP
        "50 50 03 00 00 03 00 "                             // PP roll
        "44 52 04 00 00 01 78 00 44 52 04 00 00 40 00 00 "  // DR 120 s
        "55 53 03 00 00 00 01 "                             // US standard
        "49 4B 02 00 00 51 "                                // IK matte
        "1B 00 00 00 "
        "1B 28 47 01 00 01 "                       // ESC ( G
        "1B 28 55 05 00 04 04 04 40 0B "           // ESC ( U
        "1B 55 01 "                                // ESC U
        "1B 28 4B 02 00 00 02 "                    // ESC ( K
        "1B 28 69 03 00 01 00 00 "                 // ESC ( i
        "1B 28 65 02 00 00 11 "                    // ESC ( e
        "1B 28 43 04 00 10 0E 00 00 "              // page length: 127 mm on roll
        "1B 28 63 08 00 55 00 00 00 8E 20 00 00 "  // page format 85 x 8334
        "1B 28 53 08 00 98 04 00 00 0E 01 00 00 "  // page size 1176 x 270
        "1B 28 44 04 00 40 0B 04 04");             // ESC ( D
    // Each remote command carries a two-byte count, low byte first, that must match its
    // parameters. JS counts 7 for three zeros, "job" and a closing zero; JU also counts 7, for
    // three zeros and "user" with no closing zero. A change to either layout must move the count
    // with it, or the bytes that follow are read wrongly.
    EXPECT_EQ(HexOf(r.rec.blocks[0].bytes), want);
}

// ---------------------------------------------------------------- blocks

TEST(StylusProBlocks, CancelAndCloseJobBlocksAreExact) {
    const ByteString cancel = CSTYLUSPRO::CancelBlock();
    // 16442 is the 16384-byte lead plus 58 bytes of commands.
    ASSERT_EQ(cancel.size(), 16442u);
    EXPECT_EQ(cancel.substr(0, 16384), ByteString(16384, '\x11'));
    EXPECT_EQ(HexOf(cancel.substr(16384)),
              Want("1B 40 1B 28 52 08 00 00 \"REMOTE1\" 41 43 02 00 00 41 1B 00 00 00 0C "
                   "1B 28 52 08 00 00 \"REMOTE1\" 49 52 02 00 00 02 4A 45 01 00 00 4C 44 00 00 1B 00 00 00"));
    // The closing order differs from the cancel block: here LD (4C 44) comes before JE (4A 45),
    // there JE comes first. Sharing one tail between the two would break one of these checks.
    EXPECT_EQ(
        HexOf(CSTYLUSPRO::CloseJobBlock()),
        Want("1B 40 1B 28 52 08 00 00 \"REMOTE1\" 49 52 02 00 00 02 4C 44 00 00 4A 45 01 00 00 1B 00 00 00"));
    EXPECT_EQ(CSTYLUSPRO::CloseJobBlock().size(), 34u);

    Rig r;
    // The builders above are static and return bytes; these calls send the same bytes to the host,
    // where the tag tells the two blocks apart.
    r.object->WriteCancelCode();
    EXPECT_EQ(r.object->CloseJob(), 0);
    ASSERT_EQ(r.rec.blocks.size(), 2u);
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_CANCEL);
    EXPECT_EQ(r.rec.blocks[0].bytes.size(), 16442u);
    EXPECT_TRUE(r.log.Has(3000, "WritePrnData: SPLTAG_CANCEL"));
    EXPECT_EQ(r.rec.blocks[1].tag, SPLTAG_CLOSE_JOB);
    EXPECT_EQ(r.rec.blocks[1].bytes.size(), 34u);
}

// ---------------------------------------------------------------- raster transfer

// Planes for one line: plane i holds `bytes` bytes made by fill(i, k).
struct PlaneLine {
    // The driver's pPlanes points into this vector, so a PlaneLine must stay alive for as long as
    // Print may be called.
    std::vector<uint8_t> buffer;
    template <class Fill>
    PlaneLine(CVodraPrn& p, int planes, int bytes, Fill fill) : buffer(static_cast<size_t>(planes * bytes)) {
        // Planes lie one after another with no padding: plane i starts at i * bytes, so with
        // 8-byte lines plane 3 starts at byte 24.
        for (int i = 0; i < planes; ++i)
            for (int k = 0; k < bytes; ++k) buffer[static_cast<size_t>(i * bytes + k)] = fill(i, k);
        p.pPlanes = buffer.data();
        p.planeCount = planes;
        p.planeLineBytes = bytes;
    }
};

// One Print call sends one line. The vertical move leads the first plane's block; the later planes
// start directly with their horizontal position, which each plane repeats because the 0D ending
// the previous one returns the head to the left.
TEST(StylusProRaster, FirstLineMovesByTheOffsetsLaterLinesByOne) {
    Rig r;
    r.prn->imageTop = 120;
    r.prn->imageLeft = 33;
    r.object->bitsPerDot = 2;
    // Plane 0 gets 00, 11, 22 up to 77, with no repeats, so packing would make it longer and it
    // goes raw. Plane 3 is all zero and packs to F9 00, where F9 means 257 - 249 = 8 copies.
    PlaneLine line(*r.prn, 4, 8, [](int i, int k) { return static_cast<uint8_t>(i == 3 ? 0 : k * 17 + i); });
    ASSERT_EQ(r.object->Print(), 0);
    ASSERT_EQ(r.rec.blocks.size(), 4u) << "one write per plane";
    // ESC ( v 120, ESC ( $ 40 (33 rounded up to 8), ESC i cyan raw (8 different bytes pack to 9).
    EXPECT_EQ(HexOf(r.rec.blocks[0].bytes),
              Want("1B 28 76 04 00 78 00 00 00 1B 28 24 04 00 28 00 00 00 1B 69 02 00 02 08 00 01 00 "
                   "00 11 22 33 44 55 66 77 0D"));
    // Black: all zero, sent as one run.
    EXPECT_EQ(HexOf(r.rec.blocks[3].bytes),
              Want("1B 28 24 04 00 28 00 00 00 1B 69 00 01 02 08 00 01 00 F9 00 0D"));
    for (const auto& b : r.rec.blocks) EXPECT_EQ(b.tag, SPLTAG_DATA);
    // Offset 9 skips the nine bytes of ESC ( $, leaving ESC i and its colour: 01, the second entry
    // of planeColor. The size test keeps a short block from being read past its end and turns it
    // into a plain mismatch.
    EXPECT_EQ(
        HexOf(r.rec.blocks[1].bytes.size() > 18 ? std::vector<uint8_t>(r.rec.blocks[1].bytes.begin() + 9,
                                                                       r.rec.blocks[1].bytes.begin() + 12)
                                                : std::vector<uint8_t>{}),
        Want("1B 69 01"));
    EXPECT_EQ(r.object->rleBuf.size(), 16u);

    // Emptying the recorder makes blocks[0] the first plane of the second line. Its first 18 bytes
    // are two nine-byte commands, a vertical move of 1 and the unchanged horizontal position.
    r.rec.blocks.clear();
    ASSERT_EQ(r.object->Print(), 0);
    EXPECT_EQ(HexOf(std::vector<uint8_t>(r.rec.blocks[0].bytes.begin(), r.rec.blocks[0].bytes.begin() + 18)),
              Want("1B 28 76 04 00 01 00 00 00 1B 28 24 04 00 28 00 00 00"));
    EXPECT_EQ(r.object->lineCount, 2);
    EXPECT_EQ(r.object->horStartPos, 33u) << "the left offset is added once";
}

TEST(StylusProRaster, CompressedOnlyWhenShorter) {
    Rig r;
    r.object->bitsPerDot = 1;
    // Two equal bytes: PackBits "FF AA" is as long as the raw line, so it goes raw.
    {
        uint8_t data[2] = {0xAA, 0xAA};
        // TransferRasterImage returns 1 when it has sent a line and 0 when it refuses, unlike
        // Print, which returns 0 for success and -1 for failure.
        ASSERT_EQ(r.object->TransferRasterImage(0x04, data, 2), 1);
        EXPECT_EQ(HexOf(r.rec.blocks.back().bytes), Want("1B 69 04 00 01 02 00 01 00 AA AA 0D"));
    }
    // Three equal bytes pack to two.
    {
        // FE means 257 - 254 = 3 copies, so two bytes replace three and the compression flag
        // becomes 01. The byte count in the header stays 3, the unpacked length.
        uint8_t data[3] = {0xAA, 0xAA, 0xAA};
        ASSERT_EQ(r.object->TransferRasterImage(0x04, data, 3), 1);
        EXPECT_EQ(HexOf(r.rec.blocks.back().bytes), Want("1B 69 04 01 01 03 00 01 00 FE AA 0D"));
    }
    // A zero-length line: header with byte count 0, raw, then CR.
    ASSERT_EQ(r.object->TransferRasterImage(0x00, nullptr, 0), 1);
    EXPECT_EQ(HexOf(r.rec.blocks.back().bytes), Want("1B 69 00 00 01 00 00 01 00 0D"));
    // A one-byte line fits its buffer although twice a plane line of one byte would not.
    r.prn->planeLineBytes = 1;
    // Clearing the buffer makes the transfer size it afresh for this line; one left over from the
    // longer lines above could hide a size that is too small.
    r.object->rleBuf.clear();
    uint8_t one = 0x5A;
    ASSERT_EQ(r.object->TransferRasterImage(0x02, &one, 1), 1);
    EXPECT_EQ(HexOf(r.rec.blocks.back().bytes), Want("1B 69 02 00 01 01 00 01 00 5A 0D"));
    // Bits per dot other than 1 or 2: nothing is sent.
    const size_t before = r.rec.blocks.size();
    r.object->bitsPerDot = 3;
    EXPECT_EQ(r.object->TransferRasterImage(0x02, &one, 1), 0);
    EXPECT_EQ(r.rec.blocks.size(), before);
}

TEST(StylusProRaster, PositionsRoundUpToEightAndPrintFailsOnBadBits) {
    Rig r;
    // The position setters append to outBuf and send nothing themselves. Horizontal positions
    // round up to a multiple of 8, so 1001 becomes 1008 (F0 03) and 0 stays 0, while the vertical
    // step of 1 is kept exactly.
    r.object->SetAbsHorPosEx(1001);
    r.object->SetAbsHorPosEx(0);
    r.object->SetRelVerPosEx(1);
    EXPECT_EQ(HexOf(r.object->outBuf),
              Want("1B 28 24 04 00 F0 03 00 00 1B 28 24 04 00 00 00 00 00 1B 28 76 04 00 01 00 00 00"));
    r.object->outBuf.clear();

    // Zero is the depth the constructor leaves for some jobs, so printing before a depth is chosen
    // must fail without output.
    r.object->bitsPerDot = 0;
    PlaneLine line(*r.prn, 4, 8, [](int, int) { return uint8_t{0}; });
    EXPECT_EQ(r.object->Print(), -1);
    EXPECT_TRUE(r.rec.blocks.empty());
    // More planes than colour codes: refused, nothing sent past the table.
    r.object->bitsPerDot = 2;
    // Fourteen planes are one more than the 13 entries of planeColor. The depth is valid again
    // here, so the refusal comes from the plane count.
    PlaneLine many(*r.prn, 14, 4, [](int, int) { return uint8_t{0}; });
    EXPECT_EQ(r.object->Print(), -1);
    EXPECT_TRUE(r.rec.blocks.empty());
}

// ---------------------------------------------------------------- hooks

TEST(StylusProHooks, PageAndJobHooks) {
    Rig r;
    // The Rig's own object is dropped first and a new one handed over through pIntern, where the
    // hooks look for it. CloseJobStylusPro takes it from there and leaves pIntern null, so the
    // test has no delete of its own.
    r.object.reset();
    r.prn->pIntern = new CSTYLUSPRO(r.prn.get());
    EXPECT_EQ(OpenPageStylusPro(r.prn.get()), 0);
    // Opening a page installs the print and close-page hooks, so the driver must run the open-page
    // hook before it can call either through its pointers.
    EXPECT_EQ(r.prn->pfnPrint, &PrintStylusPro);
    EXPECT_EQ(r.prn->pfnClosePage, &ClosePageStylusPro);
    EXPECT_TRUE(r.log.Has(3000, "OpenPageStylusPro"));
    EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::OpenPage"));
    EXPECT_TRUE(r.log.Has(3000, "WritePrnData: SPLTAG_OPEN_PAGE"));
    EXPECT_EQ(ClosePageStylusPro(r.prn.get()), 0);
    EXPECT_TRUE(r.log.Has(3000, "CSTYLUSPRO::ClosePage: SPLTAG_CLOSE_PAGE"));
    EXPECT_EQ(CloseJobStylusPro(r.prn.get()), 0);
    EXPECT_EQ(r.prn->pIntern, nullptr);
    ASSERT_EQ(r.rec.blocks.size(), 3u);
    EXPECT_EQ(r.rec.blocks[0].tag, SPLTAG_OPEN_PAGE);
    // The open-page block carries no bytes but is still written, as the host learns of the new
    // page from the tag. Closing the page sends a single form feed.
    EXPECT_TRUE(r.rec.blocks[0].bytes.empty());
    EXPECT_EQ(r.rec.blocks[1].tag, SPLTAG_CLOSE_PAGE);
    EXPECT_EQ(HexOf(r.rec.blocks[1].bytes), Want("0C"));
    EXPECT_EQ(r.rec.blocks[2].tag, SPLTAG_CLOSE_JOB);
    EXPECT_EQ(r.rec.blocks[2].bytes.size(), 34u);
    // Without an object the hooks do nothing.
    EXPECT_EQ(PrintStylusPro(r.prn.get()), -1);
    // With pIntern already cleared, closing again counts as success, whereas printing without an
    // object is an error.
    EXPECT_EQ(CloseJobStylusPro(r.prn.get()), 0);
}

// ---------------------------------------------------------------- paper sizes

TEST(MediaSizeIds, BothTables) {
    const CQOR2EpsonMediaSizeID ht(true), ct(false);
    EXPECT_EQ(ht.Map().size(), 32u);
    EXPECT_EQ(ct.Map().size(), 39u);
    // Each host id is looked up in both tables. Ids 0 and -1 show the fallbacks, 99 for halftone
    // and 256 for contone. Other rows return these values too, such as 193 for halftone, so a
    // result of 99 does not prove that an id was unknown.
    struct Case {
        int host, halftone, contone;
    } cases[] = {
        {163, 0, 9},     {299, 157, 157}, {193, 99, 1},    {55, 133, 256}, {146, 5, 13},
        {534, 146, 256}, {631, 99, 616},  {152, 130, 606}, {0, 99, 256},   {-1, 99, 256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ht.CnvSizeID(c.host), c.halftone) << c.host;
        EXPECT_EQ(ct.CnvSizeID(c.host), c.contone) << c.host;
    }
    // Counting again after the lookups guards against a lookup that inserts missing keys, as
    // operator[] of std::map does.
    EXPECT_EQ(ht.Map().size(), 32u) << "a lookup adds nothing";
    EXPECT_TRUE(ht.IsHalftone());
    EXPECT_FALSE(ct.IsHalftone());
}

}  // namespace

TEST(StylusProClasses, OpenJobRefusesARasterTheColourModeOrTheHostsLineCannotHold) {
    // The colour modes separate CMYK pixels (some with further channels): fewer than four, or more
    // than the host's line holds a pixel, are refused before anything is sent.
    struct Case {
        // A components value of 0 means the host gave none, and the channel count stands in for
        // it, so {4, 0} opens. {4, 2} and {6, 4} are refused because a pixel would need more
        // channels than the host's line holds; {3, 3} fits its line but falls short of four.
        int channels, components;
        bool opens;
    } cases[] = {
        {4, 4, true}, {6, 6, true}, {4, 0, true}, {2, 2, false}, {3, 3, false}, {4, 2, false}, {6, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.components) +
                     " components");
        Rig r(135);
        r.prn->channelsPerPixel = c.channels;
        r.prn->outputComponents = c.components;
        const int result = OpenJobStylusPro(r.prn.get());
        if (c.opens) {
            // Past the check the job header goes out (the rig's halftoner may still fail).
            EXPECT_NE(result, -3) << r.log.Dump();
            EXPECT_FALSE(r.rec.blocks.empty());
            // An open that got past the check may leave its object in pIntern, and closing the job
            // releases it before the next row.
            if (r.prn->pIntern) CloseJobStylusPro(r.prn.get());
            continue;
        }
        EXPECT_EQ(result, -3);
        EXPECT_EQ(r.prn->pIntern, nullptr);
        EXPECT_TRUE(r.rec.blocks.empty());
        const int host = c.components > 0 ? c.components : c.channels;
        EXPECT_TRUE(r.log.Has(0, "OpenJobStylusPro: a raster of " + std::to_string(c.channels) +
                                     " channels (" + std::to_string(host) +
                                     " components a pixel) cannot be printed in color mode 4, which takes 4 "
                                     "channels or more"))
            << r.log.Dump();
    }
}
