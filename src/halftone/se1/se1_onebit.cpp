// The first-generation one-bit error diffusion routines (halftone modes 1 to 6) and their common
// job set-up.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"
#include "halftone/se1/se1_diffusion.h"
#include "halftone/se1/se1_family.h"
#include "halftone/se1/se1_levels.h"
#include "halftone/se1/se1_random.h"
#include "job/vodra_prn.h"

namespace se1 {

int HFactor(const CVodraPrn* prn) {
    return prn->horizontalFactor > 1 ? prn->horizontalFactor : 1;
}

int16_t* LinePixels(Se1FamilyState& state, int positions, int hFactor, int inks) {
    // Rounds up to whole pixels and adds one spare: 104 positions with a repeat of 3 and 4 inks
    // need (35 + 1) * 4 = 144 levels. Growing may move the buffer, so a pointer from an earlier
    // call must not be kept.
    const size_t needed = static_cast<size_t>((positions + hFactor - 1) / hFactor + 1) * inks;
    if (state.levels.size() < needed)
        state.levels.resize(needed);  // only when the line is wider than init job was told
    return state.levels.data();
}

LevelInput MakeLevelInput(const CHalftone& h, const CVodraPrn* prn) {
    LevelInput in;
    in.line = prn->lineData;
    // printWidth counts dots, so it is divided by the repeat and rounded down. Without a line the
    // count is 0 and the level passes see only white.
    in.pixelsInLine = prn->lineData ? prn->printWidth / HFactor(prn) : 0;
    in.lutBank = &h.lutBank[0][0];
    in.totalInkLimit = h.totalInkLimit;
    // The values are matched by position, so this order must follow the fields of TilConstants;
    // tilDivBlack lands in divPartial and tilDivAllInks in divFull.
    in.til = {h.tilMinSum, h.tilDivNoBlack, h.tilDivBlack, h.tilDivAllInks, h.tilScaleCMY, h.tilScaleBlack};
    return in;
}

// 250 percent gives 10237, from 10237.5. Anything over 400 percent ends at 16380, which the level
// passes take as no limit.
int TotalInkLimit(int percent) {
    const double scaled = percent * 40.95;
    if (scaled <= 0.0) return 0;
    if (scaled >= 16380.0) return 16380;
    return static_cast<int>(scaled);
}

bool AllocatePlanes(CVodraPrn* prn, int planeLineBytes, int planeCount) {
    return prn->AllocatePlanes(static_cast<size_t>(planeLineBytes) * static_cast<size_t>(planeCount));
}

void MaskBeyondLine(uint8_t* planes, int planeLineBytes, int count, int lineWidth) {
    const int partial = lineWidth & 7;
    if (partial == 0) return;
    // For a width of 13, partial is 5 and keep is 0xF8: byte 1 keeps positions 8 to 12 and loses
    // 13 to 15.
    const uint8_t keep = static_cast<uint8_t>(0xFF00u >> partial);
    for (int p = 0; p < count; ++p) planes[p * planeLineBytes + lineWidth / 8] &= keep;
}

namespace {

enum class InkSet { kCMYK, kCMYKcm, kCMYKcmk, kCMYKcmkk };

// One entry describes one public routine; RunOneBit holds the shared code and reads the
// differences from here.
struct OneBitRoutine {
    const char* name;
    int inks;  // planes written per line
    InkSet inkSet;
    Se1Grid grid;
    bool setsBitsPerDot;  // init job sets one bit per dot itself
    bool setsInkCount;    // init job sets the plane count itself (else at least `inks` from the back-end)
    bool blackSplit;      // builds the black split tables
    int emptyRows;        // error rows cleared by an empty line: 0 = the plane count
};

const OneBitRoutine kSE1_CMYK = {"SE1_CMYK", 4, InkSet::kCMYK, Se1Grid::k1x1, false, false, false, 0};
// With setsInkCount false, planeCount may be above 4; emptyRows still holds the rows cleared by an
// empty line to 4.
const OneBitRoutine kSuperEnhCMYK2x1 = {
    "SuperEnhCMYK2x1", 4, InkSet::kCMYK, Se1Grid::k2x1, false, false, false, 4};
const OneBitRoutine kSuperEnhCMYKcm1x1 = {
    "SuperEnhCMYKcm1x1", 6, InkSet::kCMYKcm, Se1Grid::k1x1, true, true, false, 0};
const OneBitRoutine kSuperEnhCMYKcm2x1 = {
    "SuperEnhCMYKcm2x1", 6, InkSet::kCMYKcm, Se1Grid::k2x1, false, false, false, 0};
const OneBitRoutine kSuperEnhCMYKcmk2x1 = {
    "SuperEnhCMYKcmk2x1", 7, InkSet::kCMYKcmk, Se1Grid::k2x1, false, true, false, 0};
const OneBitRoutine kSuperEnhCMYKcmkk2x1 = {
    "SuperEnhCMYKcmkk2x1", 8, InkSet::kCMYKcmkk, Se1Grid::k2x1, false, true, true, 0};

void Levels(InkSet set, const LevelInput& in, const CHalftone& h, int pixelCount, int16_t* out) {
    switch (set) {
        case InkSet::kCMYK:
            LevelsCMYK(in, pixelCount, out);
            break;
        case InkSet::kCMYKcm:
            LevelsCMYKcm(in, pixelCount, out);
            break;
        case InkSet::kCMYKcmk:
            LevelsCMYKcmk(in, pixelCount, out);
            break;
        case InkSet::kCMYKcmkk: {
            // The eight-ink conversion of ConvertCMYK2CMYKcmkk, one pass over the line.
            const uint16_t* split[2] = {h.pBlackLuts[0], h.pBlackLuts[1]};
            // Both tables are needed; if either is null, the pass takes all three blacks straight
            // from the LUT bank.
            LevelsCMYKcmkk(in, split[0] && split[1] ? split : nullptr, pixelCount, out);
            break;
        }
    }
}

// Handles every phase of a routine. Job open sizes the buffers and fills the tables that the lines
// depend on, page open resets the running state, and any phase value not named in the switch
// halftones one line.
int RunOneBit(CHalftone& h, CVodraPrn* prn, int phase, const OneBitRoutine& r) {
    switch (phase) {
        case HALF_OPENJOB: {
            prn->Log(3000, "%s: init job", r.name);
            // bitsPerDot and planeCount must be settled before InitHalfSE, which sizes the planes
            // and error rows from them and picks the tables to check.
            if (r.setsBitsPerDot) h.bitsPerDot = 1;
            if (r.setsInkCount || prn->planeCount < r.inks) prn->planeCount = r.inks;
            const int result = h.InitHalfSE(prn);
            if (result != 0) return result;
            if (r.blackSplit) h.InitBlackLut();
            Se1FillLevelFlags(h.levelFlags);
            Se1FillModulation(h.randomArray, EnhRandCurve);
            Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
            // Must match rowBytes in InitHalfSE, because page open clears this many bytes. A width
            // of 800 with 4 one-bit planes gives (100 * 4 + 2) * 48 = 19296.
            state.errorRowBytes = (static_cast<size_t>(prn->planeLineBytes) * 4 + 2) * (prn->planeCount * 12);
            const int w8 = (prn->printWidth + 7) / 8 * 8;
            LinePixels(state, w8, HFactor(prn), r.inks);
            return 0;
        }
        case HALF_OPENPAGE: {
            prn->Log(3000, "%s: init page", r.name);
            Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
            // Error, random position and direction start afresh, so none of them carries over from
            // the page before. The random table itself is kept for the job.
            if (h.pErrorRows) std::memset(h.pErrorRows.get(), 0, state.errorRowBytes);
            h.randomIndex = 0;
            h.lineDirection = 0;
            return 0;
        }
        case HALF_CLOSEJOB:
            prn->Log(3000, "%s: exit job", r.name);
            if (r.blackSplit) ReleaseTableSet(h.blackLutBlock, h.pBlackLuts);
            return 0;
        case HALF_CLOSEPAGE:
            prn->Log(3000, "%s: exit page", r.name);
            return 0;
        default:
            break;
    }

    // One line.
    const int lineWidth = prn->printWidth;
    uint8_t* const planes = prn->pPlanes;
    int32_t* const rows = reinterpret_cast<int32_t*>(h.pErrorRows.get());
    if (lineWidth <= 0 || !planes || !rows || !prn->lineData) return 0;
    const int plb = prn->planeLineBytes;
    const int hFactor = HFactor(prn);
    const int w8 = (lineWidth + 7) / 8 * 8;
    // The kernels expect cleared planes, as they set bits for dots. Clearing before the empty-line
    // test leaves blank planes for that exit too.
    std::memset(planes, 0, static_cast<size_t>(plb) * r.inks);

    const int rowCount = r.emptyRows ? r.emptyRows : prn->planeCount;
    int* rowPointers[16];
    for (int i = 0; i < rowCount && i < 16; ++i) rowPointers[i] = rows + i * w8;
    // The row pointers use the same w8 spacing as the kernel. An empty line returns before the
    // direction flip below.
    if (h.FindEmptyLineSE(prn->lineData, lineWidth, rowPointers, rowCount < 16 ? rowCount : 16, hFactor)) {
        h.Finish(prn);
        return 0;
    }

    Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
    int16_t* levels = LinePixels(state, w8, hFactor, r.inks);
    // Rounded up so that the levels cover all w8 dots: 104 dots at a repeat of 3 take 35 pixels.
    Levels(r.inkSet, MakeLevelInput(h, prn), h, (w8 + hFactor - 1) / hFactor, levels);

    const Se1Tables tables{h.randomArray, h.levelFlags, h.pRandomTable.get()};
    const bool rightToLeft = h.lineDirection != 0;
    // The result is not null as long as each routine entry above has 4, 6, 7 or 8 inks.
    // randomIndex goes in by reference, so the draws continue from line to line.
    Se1SelectKernel(r.inks, r.grid)(levels, w8, hFactor, rows, planes, plb, rightToLeft, tables,
                                    h.randomIndex);
    h.lineDirection = rightToLeft ? 0 : 1;
    // The scan runs on to a multiple of 8 to keep the error flow; what lands past the line's
    // end is not printed.
    MaskBeyondLine(planes, plb, r.inks, lineWidth);
    h.Finish(prn);
    return 0;
}

}  // namespace
}  // namespace se1

using namespace se1;

int CHalftone::InitHalfSE(CVodraPrn* prn) {
    totalInkLimit = TotalInkLimit(prn->totalInkPercent);
    const int lineWidth = prn->printWidth > 0 ? prn->printWidth : 0;
    // Lines are padded to 4 bytes: 100 dots at 1 bit take 16 bytes, which also holds the 13 bytes
    // of the rounded-up scan.
    prn->planeLineBytes = bitsPerDot * 4 * ((lineWidth + 31) / 32);
    const int inkCount = prn->planeCount;
    if (!AllocatePlanes(prn, prn->planeLineBytes, inkCount)) {
        prn->Log(0, "CHalftone::InitHalfSE: cannot allocate the output planes");
        return HALF_ERR_NO_DRIVER;
    }
    // At 1 bit per dot, inkCount rows of w8 32-bit entries take at most 32 * planeLineBytes *
    // inkCount bytes; this formula gives more than 48 times that product.
    const size_t rowBytes =
        (static_cast<size_t>(prn->planeLineBytes) * 4 + 2) * (static_cast<size_t>(inkCount) * 12);
    pErrorRows = AllocateZeroedBytes(rowBytes);
    pRandomTable = AllocateZeroedBytes(65536);
    if (!pErrorRows || !pRandomTable) {
        prn->Log(0, "CHalftone::InitHalfSE: cannot allocate the error rows or the random table");
        return HALF_ERR_NO_MODE;
    }
    const uint32_t seed = bRandomSeedFromTime ? static_cast<uint32_t>(std::time(nullptr)) : 1u;
    FillRandomTable(pRandomTable.get(), 65536, seed);
    randomIndex = 0;
    lineDirection = 0;

    // Every table the ink set reads must stay on the 12-bit scale: the levels index 4096-entry
    // tables.
    static const int kTables4[] = {0, 1, 2, 3};
    // These lists repeat the table numbers the level passes look up, so a change there must be
    // made here too. Ink counts other than 4, 6, 7 and 8 get no check.
    static const int kTables6[] = {22, 23, 2, 3, 14, 15};
    static const int kTables7[] = {22, 23, 2, 25, 14, 15, 17};
    const int* tested = nullptr;
    int count = 0;
    if (inkCount == 4) {
        tested = kTables4;
        count = 4;
    } else if (inkCount == 6) {
        tested = kTables6;
        count = 6;
    } else if (inkCount == 7) {
        tested = kTables7;
        count = 7;
    }
    for (int t = 0; t < count; ++t)
        for (int e = 0; e < kLutSize; ++e)
            if (lutBank[tested[t]][e] > 4095) return HALF_ERR_NO_LUTS;
    if (inkCount == 8) {
        // Eight-ink jobs are not refused; their tables are held to the 12-bit scale instead.
        static const int kTables8[] = {2, 14, 15, 16, 17, 22, 23, 25};
        // The bank is changed in place, so the clamped values remain after this call.
        for (int t : kTables8)
            for (int e = 0; e < kLutSize; ++e)
                if (lutBank[t][e] > 4095) lutBank[t][e] = 4095;
    }

    // An ink count without a case below leaves colorCode as it was.
    if (pDbgInterface && pOutputImageDesc) {
        DbgImageDesc& d = *pOutputImageDesc;
        d.width = prn->planeLineBytes;
        d.sampleFormat = 32773;  // PackBits
        d.bitsPerSample = bitsPerDot;
        d.planesCode = 0;
        switch (inkCount) {
            case 4:
                d.colorCode = 4;
                break;
            case 6:
                d.colorCode = 6;
                break;
            case 7:
                d.colorCode = 7;
                break;
            case 8:
                d.colorCode = 14;
                break;
            default:
                break;
        }
    }
    return 0;
}

// Mode 1 has no tuned routine of its own: it runs the four-ink one-bit error diffusion core of
// SuperEnhCMYK2x1 with the 1x1 weights.
int CHalftone::SE1_CMYK(CVodraPrn* prn, int phase) {
    return RunOneBit(*this, prn, phase, kSE1_CMYK);
}
int CHalftone::SuperEnhCMYK2x1(CVodraPrn* prn, int phase) {
    return RunOneBit(*this, prn, phase, kSuperEnhCMYK2x1);
}
int CHalftone::SuperEnhCMYKcm1x1(CVodraPrn* prn, int phase) {
    return RunOneBit(*this, prn, phase, kSuperEnhCMYKcm1x1);
}
int CHalftone::SuperEnhCMYKcm2x1(CVodraPrn* prn, int phase) {
    return RunOneBit(*this, prn, phase, kSuperEnhCMYKcm2x1);
}
int CHalftone::SuperEnhCMYKcmk2x1(CVodraPrn* prn, int phase) {
    return RunOneBit(*this, prn, phase, kSuperEnhCMYKcmk2x1);
}
// The only routine with blackSplit set: its job open builds the split tables and its job close
// releases them.
int CHalftone::SuperEnhCMYKcmkk2x1(CVodraPrn* prn, int phase) {
    return RunOneBit(*this, prn, phase, kSuperEnhCMYKcmkk2x1);
}
