// The first-generation variable-dot error-diffusion routines: modes 14 to 18 (four, six and
// seven inks), 19 to 21 (eight inks) and the photo printer's mode 23.
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"
#include "halftone/se1/se1_family.h"
#include "halftone/se1/se1_levels.h"
#include "halftone/se1/se1_random.h"
#include "halftone/se1/se2_nodes.h"
#include "halftone/se1/vds_diffusion.h"
#include "halftone/se1/vds_nodes.h"
#include "job/vodra_prn.h"

namespace se1 {
namespace {

enum class VdsInks { kCMYKorCMYKcm, kCMYKcmk, kCMYK, kCMYKcmkk };

// Which planes the line carries ink for, reading only the line's own pixels: a C byte inks C and
// light cyan, M inks M and light magenta, Y inks Y, K inks the blacks. Returns the number of
// inked planes; stops early once every plane is inked.
int InkedPlanes(const uint8_t* line, int pixels, int planes, bool marked[8]) {
    for (int p = 0; p < 8; ++p) marked[p] = false;
    int count = 0;
    auto mark = [&](int p) {
        if (p < planes && !marked[p]) {
            marked[p] = true;
            ++count;
        }
    };
    for (int i = 0; i < pixels && count < planes; ++i) {
        const uint8_t* px = line + 4 * i;
        if (px[0]) {
            mark(0);
            mark(4);
        }
        if (px[1]) {
            mark(1);
            mark(5);
        }
        if (px[2]) mark(2);
        if (px[3]) {
            mark(3);
            mark(6);
            mark(7);
        }
    }
    return count;
}

struct VdsRoutine {
    const char* name;
    VdsInks inks;
    VdsGrid grid;
    int setsInkCount;  // 0: the back-end's (modes 14, 15), else this count
    bool emptyTest;
    bool clearRowsOnBlank;  // modes 14, 15: a blank line clears every plane's rows
    void (*tables)(CHalftone&, CVodraPrn*);
    // Plane p's sizes, from its tables (large to small).
    void (*sizes)(const CHalftone&, int p, int32_t* rows, int w8, VdsPlane& out);
};

void ThreeSizes(const uint16_t* const luts[3], int p, int32_t* rows, int w8, VdsPlane& out) {
    out.sizeCount = 3;
    out.sizes[0] = {luts[2], rows + (3 * p + 2) * w8, 3};
    out.sizes[1] = {luts[1], rows + (3 * p + 1) * w8, 2};
    out.sizes[2] = {luts[0], rows + (3 * p) * w8, 1};
}

void TwoSizes(const uint16_t* const luts[2], int p, int32_t* rows, int w8, VdsPlane& out) {
    out.sizeCount = 2;
    out.sizes[0] = {luts[1], rows + (3 * p + 1) * w8, 2};
    out.sizes[1] = {luts[0], rows + (3 * p) * w8, 1};
}

void SizesDotLuts(const CHalftone& h, int p, int32_t* rows, int w8, VdsPlane& out) {
    ThreeSizes(h.pDotLuts, p, rows, w8, out);
}
void SizesDotLuts2(const CHalftone& h, int p, int32_t* rows, int w8, VdsPlane& out) {
    TwoSizes(h.pDotLuts2, p, rows, w8, out);
}
// Mode 15: C, K and light cyan print two sizes, M, Y and light magenta three.
void SizesMixed(const CHalftone& h, int p, int32_t* rows, int w8, VdsPlane& out) {
    if (p == 0 || p == 3 || p == 4)
        TwoSizes(h.pDotLuts2, p, rows, w8, out);
    else
        ThreeSizes(h.pDotLuts, p, rows, w8, out);
}

int PlanesOf(const VdsRoutine& r, const CVodraPrn* prn) {
    switch (r.inks) {
        case VdsInks::kCMYKorCMYKcm:
            return prn->planeCount >= 6 ? 6 : 4;
        case VdsInks::kCMYKcmk:
            return 7;
        case VdsInks::kCMYK:
            return 4;
        case VdsInks::kCMYKcmkk:
            return 8;
    }
    return 4;
}

bool TablesReady(const VdsPlane* planes, int first, int last) {
    for (int p = first; p <= last; ++p)
        for (int k = 0; k < planes[p].sizeCount; ++k)
            if (!planes[p].sizes[k].share) return false;
    return true;
}

int RunVdsDiffusion(CHalftone& h, CVodraPrn* prn, int phase, const VdsRoutine& r) {
    switch (phase) {
        case HALF_OPENJOB: {
            prn->Log(3000, "%s: init job", r.name);
            h.bitsPerDot = 2;
            if (r.setsInkCount)
                prn->planeCount = r.setsInkCount;
            else if (prn->planeCount < PlanesOf(r, prn))
                prn->planeCount = PlanesOf(r, prn);  // never fewer planes than the routine writes
            const int result = h.InitHalfSE(prn);
            if (result < 0) {
                prn->Log(0, "%s: InitHalfSE returns %d", r.name, result);
                return result;
            }
            r.tables(h, prn);
            VdsFillModulation(h.randomArray);
            Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
            state.errorRowBytes = static_cast<size_t>(prn->planeLineBytes) * prn->planeCount * 48;
            LinePixels(state, (prn->printWidth + 7) / 8 * 8, HFactor(prn), 8);
            return 0;
        }
        case HALF_OPENPAGE: {
            prn->Log(3000, "%s: init page", r.name);
            Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
            if (h.pErrorRows) std::memset(h.pErrorRows.get(), 0, state.errorRowBytes);
            h.randomIndex = 0;
            h.lineDirection = 0;
            return 0;
        }
        case HALF_CLOSEJOB:
            prn->Log(3000, "%s: exit job", r.name);
            return 0;
        case HALF_CLOSEPAGE:
            prn->Log(3000, "%s: exit page", r.name);
            return 0;
        default:
            break;
    }

    const int lineWidth = prn->printWidth;
    int32_t* const rows = reinterpret_cast<int32_t*>(h.pErrorRows.get());
    if (lineWidth <= 0 || !prn->pPlanes || !rows || !prn->lineData) return 0;
    const int planes = PlanesOf(r, prn);
    const int plb = prn->planeLineBytes;
    const int hFactor = HFactor(prn);
    const int w8 = (lineWidth + 7) / 8 * 8;
    std::memset(prn->pPlanes, 0, static_cast<size_t>(plb) * planes);

    int first = 0, last = planes - 1;
    if (r.emptyTest) {
        bool marked[8];
        const int inked = InkedPlanes(prn->lineData, lineWidth / hFactor, planes, marked);
        if (inked == 0) {
            if (r.clearRowsOnBlank)
                std::memset(rows, 0, sizeof(int32_t) * 3 * planes * static_cast<size_t>(w8));
            h.Finish(prn);
            return 0;
        }
        if (inked < planes) {
            // Planes without ink on this line start from clean rows; the line runs from the first
            // to the last inked plane.
            first = planes;
            for (int p = 0; p < planes; ++p) {
                if (marked[p]) {
                    first = first < p ? first : p;
                    last = p;
                } else {
                    std::memset(rows + 3 * p * w8, 0, sizeof(int32_t) * 3 * static_cast<size_t>(w8));
                }
            }
        }
    }

    Se1FamilyState& state = h.FamilyState<Se1FamilyState>();
    int16_t* levels = LinePixels(state, w8, hFactor, planes);
    const LevelInput in = MakeLevelInput(h, prn);
    const int pixelCount = (w8 + hFactor - 1) / hFactor;
    switch (planes) {
        case 4:
            LevelsCMYK(in, pixelCount, levels);
            break;
        case 6:
            LevelsCMYKcm(in, pixelCount, levels);
            break;
        case 7:
            LevelsCMYKcmk(in, pixelCount, levels);
            break;
        default: {
            const uint16_t* split[2] = {h.pBlackLuts[0], h.pBlackLuts[1]};
            LevelsCMYKcmkk(in, split[0] && split[1] ? split : nullptr, pixelCount, levels);
        }
    }

    VdsPlane config[8] = {};
    for (int p = 0; p < planes; ++p) r.sizes(h, p, rows, w8, config[p]);
    if (!TablesReady(config, first, last)) {
        h.Finish(prn);
        return 0;
    }
    const bool rightToLeft = h.lineDirection != 0;
    const VdsLine line{levels, planes,       w8,  hFactor,     config, first,
                       last,   prn->pPlanes, plb, rightToLeft, false};
    const VdsTables tables{h.randomArray, EnhRandCurve, h.pRandomTable.get()};
    VdsDiffuseLine(VdsStep::kCommon, r.grid, line, tables, h.randomIndex);
    h.lineDirection = rightToLeft ? 0 : 1;
    h.Finish(prn);
    return 0;
}

void TablesDotLut(CHalftone& h, CVodraPrn*) {
    h.InitDotLut();
}
void TablesDotLutAndPairs(CHalftone& h, CVodraPrn*) {
    h.InitDotLut();
    h.InitDotLut2();
}
void TablesPairs(CHalftone& h, CVodraPrn*) {
    h.InitDotLut2();
}
void TablesDotLutN(CHalftone& h, CVodraPrn*) {
    h.InitDotLutN();
}
void Tables4800(CHalftone& h, CVodraPrn* prn) {
    h.InitDotLut4800SE(prn->printerResX);
    h.InitBlackLut();
}
void TablesDotLutEight(CHalftone& h, CVodraPrn*) {
    h.InitDotLut();
    h.InitBlackLut();
}
void Tables1440(CHalftone& h, CVodraPrn*) {
    h.InitDotLut1440x1440();
    h.InitBlackLut();
}

const VdsRoutine kVdsCMYKcm1x1 = {
    "SuperEnhVDSCMYKcm1x1", VdsInks::kCMYKorCMYKcm, VdsGrid::k1x1, 0, true, true,
    &TablesDotLut,          &SizesDotLuts};
const VdsRoutine kVdsCMYKcm2x1 = {"SuperEnhVDSCMYKcm2x1",
                                  VdsInks::kCMYKorCMYKcm,
                                  VdsGrid::k2x1,
                                  0,
                                  true,
                                  true,
                                  &TablesDotLutAndPairs,
                                  &SizesMixed};
const VdsRoutine kVdsCMYKcmk1x1 = {"SuperEnhVDSCMYKcmk1x1", VdsInks::kCMYKcmk, VdsGrid::k1x1, 0, false, false,
                                   &TablesDotLut,           &SizesDotLuts};
const VdsRoutine kVdsCMYKcmk2x1 = {
    "SuperEnhVDSCMYKcmk2x1", VdsInks::kCMYKcmk, VdsGrid::k2x1, 7, false, false, &TablesPairs, &SizesDotLuts2};
const VdsRoutine kPro4000VdsCMYK = {"Pro4000_VDS_CMYK", VdsInks::kCMYK, VdsGrid::k1x1, 0, false, false,
                                    &TablesDotLutN,     &SizesDotLuts};
const VdsRoutine kVdsCMYKcmkk1x1 = {
    "SuperEnhVDSCMYKcmkk1x1", VdsInks::kCMYKcmkk, VdsGrid::k1x1, 8, true, false, &Tables4800, &SizesDotLuts};
// Named 2x1, but it diffuses with the 1x1 weights.
const VdsRoutine kVdsCMYKcmkk2x1 = {
    "SuperEnhVDSCMYKcmkk2x1", VdsInks::kCMYKcmkk, VdsGrid::k1x1, 8, true, false,
    &TablesDotLutEight,       &SizesDotLuts};
const VdsRoutine kVdsCMYKcmkk1x1L2 = {"SuperEnhVDSCMYKcmkk1x1L2",
                                      VdsInks::kCMYKcmkk,
                                      VdsGrid::k1x1,
                                      8,
                                      false,
                                      false,
                                      &Tables1440,
                                      &SizesDotLuts2};

// ---------------- the photo printer's routine (mode 23)

struct R2400Routine {
    const char* name;
    VdsGrid grid;
    const tagPOINT (*black)[10];
    const tagPOINT (*curves)[4];
    const char* curvesLog;
    const tagPOINT (*droplets)[10];
    const int* dropletCounts;
    const char* dropletsLog;
};

const int kFiveNodes[2] = {5, 5};

const R2400Routine kR2400_1x1 = {"R2400SuperEnhVDSCMYKcmkk1x1",
                                 VdsGrid::k1x1,
                                 ptR2400BlackSplitA,
                                 ptLinCurveR24001440x1440SE,
                                 "InitLinCurveR2400: ptLinCurveR24001440x1440SE",
                                 ptDotLut1440x1440,
                                 kPtDotLut1440x1440Counts,
                                 "InitDotLut2: ptDotLut1440x1440"};
const R2400Routine kR2400_2x1 = {"R2400SuperEnhVDSCMYKcmkk2x1",
                                 VdsGrid::k2x1,
                                 ptR2400BlackSplitB,
                                 ptLinCurveR24001440x720SE,
                                 "InitLinCurveR2400: ptLinCurveR24001440x720SE",
                                 ptDotLut1440x720Light,
                                 kPtDotLut1440x720LightCounts,
                                 "InitDotLut2: ptDotLut1440x720Light"};

int RunR2400(CHalftone& h, CVodraPrn* prn, int phase, const R2400Routine& r) {
    const int lineWidth = prn->printWidth > 0 ? prn->printWidth : 0;
    switch (phase) {
        case HALF_OPENJOB: {
            prn->Log(3000, "%s: init job", r.name);
            h.bitsPerDot = 2;
            prn->planeCount = 8;
            h.totalInkLimit = TotalInkLimit(prn->totalInkPercent);
            h.pRandomTable = AllocateZeroedBytes(65536);
            prn->planeLineBytes = 2 * 4 * ((lineWidth + 31) / 32);
            const size_t rowInts = static_cast<size_t>((lineWidth + 31) / 32) * 512;
            h.pErrorRows = AllocateZeroedBytes(rowInts * sizeof(int32_t));
            if (!AllocatePlanes(prn, prn->planeLineBytes, 8)) {
                prn->Log(0, "%s: cannot allocate the output planes", r.name);
                return HALF_ERR_NO_DRIVER;
            }
            if (!h.pRandomTable || !h.pErrorRows) {
                prn->Log(0, "%s: cannot allocate the error rows or the random table", r.name);
                return HALF_ERR_NO_MODE;
            }
            FillRandomTable(h.pRandomTable.get(), 65536,
                            h.bRandomSeedFromTime ? static_cast<uint32_t>(std::time(nullptr)) : 1u);
            h.randomIndex = 0;
            h.lineDirection = 0;
            if (h.pDbgInterface && h.pOutputImageDesc) {
                DbgImageDesc& d = *h.pOutputImageDesc;
                d.width = prn->planeLineBytes;
                d.sampleFormat = 32773;
                d.bitsPerSample = 2;
                d.colorCode = 14;
                d.reserved[0] = 2;  // the field after the bits per sample
            }
            // The levels index the black, droplet and curve tables: hold the bank to the 12-bit scale.
            for (auto& table : h.lutBank)
                for (uint16_t& e : table)
                    if (e > 4095) e = 4095;
            h.InitBlackLut(r.black, kFiveNodes);
            h.InitLinCurveR2400(r.curves);
            prn->Log(3000, "%s", r.curvesLog);
            h.InitDotLut2(r.droplets, r.dropletCounts);
            prn->Log(3000, "%s", r.dropletsLog);
            VdsFillModulationBoost(h.randomArray, EnhRandCurve);
            h.InitTILLut(ptTILCurve, kPtTILCurveCounts);
            if (h.pTILLuts[0] && h.pTILLuts[2]) {
                for (int i = 0; i < 4096; ++i) {
                    h.pTILLuts[0][i] = static_cast<uint16_t>(h.pTILLuts[0][i] / 4095.0 * 5505 + 0.5);
                    h.pTILLuts[2][i] = static_cast<uint16_t>(h.pTILLuts[2][i] / 4095.0 * 5952 + 0.5);
                }
            }
            LinePixels(h.FamilyState<Se1FamilyState>(), (lineWidth + 7) / 8 * 8, HFactor(prn), 8);
            return 0;
        }
        case HALF_OPENPAGE:
            prn->Log(3000, "%s: init page", r.name);
            if (h.pErrorRows)
                std::memset(h.pErrorRows.get(), 0, static_cast<size_t>((lineWidth + 7) / 8) * 512);
            h.randomIndex = 0;
            h.lineDirection = 0;
            return 0;
        case HALF_CLOSEJOB:
            prn->Log(3000, "%s: exit job", r.name);
            ReleaseTableSet(h.tilLutBlock, h.pTILLuts);
            return 0;
        case HALF_CLOSEPAGE:
            prn->Log(3000, "%s: exit page", r.name);
            return 0;
        default:
            break;
    }

    int32_t* const rows = reinterpret_cast<int32_t*>(h.pErrorRows.get());
    if (lineWidth <= 0 || !prn->pPlanes || !rows || !prn->lineData) return 0;
    const int plb = prn->planeLineBytes;
    const int hFactor = HFactor(prn);
    const int w8 = (lineWidth + 7) / 8 * 8;
    std::memset(prn->pPlanes, 0, static_cast<size_t>(plb) * 8);

    const uint16_t* split[2] = {h.pBlackLuts[0], h.pBlackLuts[1]};
    const uint16_t* til[3] = {h.pTILLuts[0], h.pTILLuts[1], h.pTILLuts[2]};
    bool ready = split[0] && split[1] && til[0] && til[1] && til[2] && h.pDotLuts2[0] && h.pDotLuts2[1];
    for (int i = 0; i < 8; ++i) ready = ready && h.pInkCurves[i];
    if (!ready) {
        h.Finish(prn);
        return 0;
    }
    int16_t* levels = LinePixels(h.FamilyState<Se1FamilyState>(), w8, hFactor, 8);
    LevelsR2400(MakeLevelInput(h, prn), split, til, h.pInkCurves, (w8 + hFactor - 1) / hFactor, levels);

    VdsPlane config[8] = {};
    for (int p = 0; p < 8; ++p) {
        // Two rows per ink: small at 2i, medium at 2i + 1; the medium size runs first.
        config[p].sizeCount = 2;
        config[p].sizes[0] = {h.pDotLuts2[1], rows + (2 * p + 1) * w8, 2};
        config[p].sizes[1] = {h.pDotLuts2[0], rows + (2 * p) * w8, 1};
    }
    const bool rightToLeft = h.lineDirection != 0;
    const VdsLine line{
        levels, 8, w8, hFactor, config, 0, 7, prn->pPlanes, plb, rightToLeft, r.grid == VdsGrid::k2x1};
    const VdsTables tables{h.randomArray, EnhRandCurve, h.pRandomTable.get()};
    VdsDiffuseLine(VdsStep::kBoost, r.grid, line, tables, h.randomIndex);
    h.lineDirection = rightToLeft ? 0 : 1;
    h.Finish(prn);
    return 0;
}

}  // namespace
}  // namespace se1

using namespace se1;

int CHalftone::SuperEnhVDSCMYKcm1x1(CVodraPrn* prn, int phase) {
    return RunVdsDiffusion(*this, prn, phase, kVdsCMYKcm1x1);
}
int CHalftone::SuperEnhVDSCMYKcm2x1(CVodraPrn* prn, int phase) {
    return RunVdsDiffusion(*this, prn, phase, kVdsCMYKcm2x1);
}
int CHalftone::SuperEnhVDSCMYKcmk1x1(CVodraPrn* prn, int phase) {
    return RunVdsDiffusion(*this, prn, phase, kVdsCMYKcmk1x1);
}
int CHalftone::SuperEnhVDSCMYKcmk2x1(CVodraPrn* prn, int phase) {
    return RunVdsDiffusion(*this, prn, phase, kVdsCMYKcmk2x1);
}
int CHalftone::Pro4000_VDS_CMYK(CVodraPrn* prn, int phase) {
    return RunVdsDiffusion(*this, prn, phase, kPro4000VdsCMYK);
}
int CHalftone::SuperEnhVDSCMYKcmkk1x1(CVodraPrn* prn, int phase) {
    return RunVdsDiffusion(*this, prn, phase, kVdsCMYKcmkk1x1);
}
int CHalftone::SuperEnhVDSCMYKcmkk2x1(CVodraPrn* prn, int phase) {
    return RunVdsDiffusion(*this, prn, phase, kVdsCMYKcmkk2x1);
}
int CHalftone::SuperEnhVDSCMYKcmkk1x1L2(CVodraPrn* prn, int phase) {
    return RunVdsDiffusion(*this, prn, phase, kVdsCMYKcmkk1x1L2);
}

int CHalftone::R2400SuperEnhVDSCMYKcmkk1x1(CVodraPrn* prn, int phase) {
    // At 1440 x 720 the 2x1 routine does all the work of the job.
    if (prn->printerResY > 0 && prn->printerResX / prn->printerResY > 1)
        return R2400SuperEnhVDSCMYKcmkk2x1(prn, phase);
    return RunR2400(*this, prn, phase, kR2400_1x1);
}
int CHalftone::R2400SuperEnhVDSCMYKcmkk2x1(CVodraPrn* prn, int phase) {
    return RunR2400(*this, prn, phase, kR2400_2x1);
}
