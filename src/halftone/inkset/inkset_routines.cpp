// The halftone routines of the later remote-mode ink sets: CMYK, the three-black eight-plane set,
// CMYcmK3, CMYKcm, orange/green and the white sets, each by error diffusion (SE1) or threshold
// screening (SE2), one or two bits per dot as the back-end set them.
//
// What they are built from:
// - pixel conversions and total-ink limits: PreLinTILCMYK (CMYK), TILCMYK3 (K3: K = T25,
//   light black = T17, light-light black = T16), PreLinTILCMYcmK3, PreLinTILCMYKcm,
//   TILCMYKOGcm (orange/green), PreLinTILCMYK3OGcm, PreLinTILCMYKcmWhite and
//   PreLinTILCMYKOGcmWhite, with the effective limits of InitTILCorrCMYK, InitTILCorrCMYKcm and
//   InitTILCorrCMYKmk3E and the per-ink curves of CLinCurveEpson;
// - error diffusion: the one-bit and variable-dot schemes of SuperEnhCMYK2x1 and
//   Pro4000_VDS_CMYK, run plane by plane (plane_kernels.h) so that the planes can go to channel
//   threads;
// - screening: the threshold matrix of InitRaster and the screens of SuperEnh2CMYK
//   (Se2ScreenLine1Bit) and SuperEnh2VDS_CMYKcm (Se2ScreenLine2Bit);
// - droplet tables: the model's node set of CDotLutEpson, else InitDotLutN; InitDotLutX880 and
//   InitDotLutGS6000 for those ink sets.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "halftone/core/dot_lut.h"
#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"
#include "halftone/core/ink_limit.h"
#include "halftone/core/lin_curve.h"
#include "halftone/inkset/channel_pipeline.h"
#include "halftone/inkset/inkset_tables.h"
#include "halftone/inkset/plane_kernels.h"
#include "halftone/se1/se1_family.h"
#include "halftone/se1/se1_random.h"
#include "halftone/se1/se2_screening.h"
#include "job/vodra_prn.h"

namespace inkset {
namespace {

enum class Conversion { kCMYK, kK3, kCMYcmK3, kCMYKcm, kOGcm, kK3OGcm, kCMYKcmWhite, kOGcmWhite };
enum class Core { kDiffusion, kScreen };
enum class Droplets { kModel, kX880, kOG };

struct Routine {
    const char* name;
    Conversion conversion;
    Core core;
    bool threaded;  // runs on the channel threads when the job asks for them
    Droplets droplets;
};

struct InkSet {
    int inks;       // levels the conversion gives
    int planes;     // planes written: the inks, then the white planes
    int channels;   // input bytes per pixel the conversion reads
    int whiteByte;  // input byte of the white channel, -1 without
    int curves;     // per-ink curves the conversion reads
};

InkSet InkSetOf(Conversion c) {
    switch (c) {
        case Conversion::kCMYK:
            return {4, 4, 4, -1, 4};
        case Conversion::kK3:
        case Conversion::kCMYcmK3:
            return {8, 8, 4, -1, 8};
        case Conversion::kCMYKcm:
            return {6, 6, 4, -1, 6};
        case Conversion::kOGcm:
            return {8, 8, 6, -1, 8};
        case Conversion::kK3OGcm:
            return {10, 10, 6, -1, 10};
        case Conversion::kCMYKcmWhite:
            return {6, 11, 5, 4, 6};  // C M Y K lc lm, then the five white planes
        case Conversion::kOGcmWhite:
            return {8, 13, 7, 6, 8};  // C M Y K O G lc lm, then the five white planes
    }
    return {4, 4, 4, -1, 4};
}

constexpr int kMaxInks = 16;

// Lines the channel threads run behind the job driver before it is handed the oldest: enough that
// the workers keep busy while the job driver encodes and writes a band, and the ring's slots
// stay a few megabytes on a wide page.
constexpr int kLagLines = 16;

// One line as a stage reads and writes it: the synchronous path points it at the job driver's
// buffers, the channel threads at a ring slot.
struct LineView {
    const uint8_t* input;  // the line's pixels
    int pixels;            // pixels the input holds
    int stride;            // bytes from one pixel to the next
    int hFactor;           // dots per pixel
    int width;             // dots
    int pageLine;          // the line's place in its page, for the screens
    bool rightToLeft;
    int16_t* levels;  // set.planes rows of levelPitch: plane p's level of dot x at p x levelPitch + x
    int levelPitch;
    uint8_t* planes;  // the job's planes, planeBytes each
    int planeBytes;
    bool blank;  // a line the routine refused: it prints nothing
};

// A line in flight: its own copy of the input and everything the stages read of the call that
// handed it over.
struct LineSlot {
    std::vector<uint8_t> input;
    std::vector<int16_t> levels;
    std::vector<uint8_t> planes;
    LineView view{};
};

struct InksetState final : CHalftoneFamilyState {
    ~InksetState() override { ring.Stop(); }

    const Routine* routine = nullptr;
    InkSet set{};
    int planes = 0;  // planes of the job (at least set.planes)
    int width = 0;   // dots per line the buffers hold
    int bits = 1;
    int sizes = 0;        // droplet sizes of the two-bit diffusion
    int threads = 0;      // asked: a count, kByProcessorCount, or 0 for one thread
    int pageThreads = 0;  // the ring's threads at the last page start
    DropletSet droplets{};
    std::vector<uint8_t> random;  // the job's random table, which the stages read
    std::vector<int16_t> levels;  // the synchronous line's levels: set.planes x width
    std::vector<int32_t> rows;    // set.planes x 3 x (width + 2)
    std::vector<PlaneRows> planeRows;
    std::vector<LineSlot> slots;
    CHalftone* h = nullptr;  // the halftoner whose tables the stages read

    int HeldLines() const override { return ring.Running() ? ring.Held() : 0; }
    int ReleaseHeldLine(CHalftone& half, CVodraPrn* prn) override;

    // Last, so that its workers end before the storage they use goes.
    ChannelRing ring;
};

int TrimmedWidth(const CVodraPrn* prn) {
    return prn->printWidth > 0 ? prn->printWidth : 0;
}

void Convert(CHalftone& h, Conversion c, const uint8_t* px, int* inks) {
    constexpr int kNone = inklimit::kNoLimit;
    switch (c) {
        case Conversion::kCMYK:
            h.PreLinTILCMYK(px, inks, kNone);
            break;
        case Conversion::kK3:
            h.TILCMYK3(px, inks, kNone);
            break;
        case Conversion::kCMYcmK3:
            h.PreLinTILCMYcmK3(px, inks, kNone);
            break;
        case Conversion::kCMYKcm:
            h.PreLinTILCMYKcm(px, inks, kNone);
            break;
        case Conversion::kOGcm:
            h.TILCMYKOGcm(px, inks, kNone);
            break;
        case Conversion::kK3OGcm: {
            h.PreLinTILCMYK3OGcm(px, inks, kNone);
            // The back-ends take the light black (T17) before the light-light black (T16), as
            // in the three-black set.
            std::swap(inks[8], inks[9]);
            break;
        }
        case Conversion::kCMYKcmWhite:
            h.PreLinTILCMYKcmWhite(px, inks, kNone);
            break;
        case Conversion::kOGcmWhite:
            h.PreLinTILCMYKOGcmWhite(px, inks, kNone);
            break;
    }
}

// Stage 1: ink levels of dots [first, last).
void ConvertRange(const InksetState& s, const LineView& v, int first, int last) {
    const int copied = std::min(v.stride, s.set.channels);
    const int planes = s.set.planes;
    const int hFactor = v.hFactor;
    const size_t pitch = static_cast<size_t>(v.levelPitch);
    int inks[kMaxInks] = {};
    int16_t values[kMaxInks] = {};
    uint64_t lastKey = 0;
    bool haveLast = false;
    int x = first;
    // Pixel after pixel, each over its hFactor dots.
    for (int pixel = first / hFactor; x < last; ++pixel) {
        const int end = std::min(last, (pixel + 1) * hFactor);
        // Dots past the job driver's line are paper white; channels the line lacks are 0. The
        // pixel's bytes are held in one word, byte i at bits 8 i, to compare it with the last.
        uint64_t key = 0;
        if (pixel < v.pixels) {
            const uint8_t* src = v.input + static_cast<size_t>(pixel) * v.stride;
            if (copied == 4)
                key = static_cast<uint64_t>(src[0]) | static_cast<uint64_t>(src[1]) << 8 |
                      static_cast<uint64_t>(src[2]) << 16 | static_cast<uint64_t>(src[3]) << 24;
            else
                for (int i = 0; i < copied; ++i) key |= static_cast<uint64_t>(src[i]) << (8 * i);
        }
        if (!haveLast || key != lastKey) {
            haveLast = true;
            lastKey = key;
            std::fill(values, values + planes, 0);
            if (key != 0) {
                uint8_t bytes[8];
                for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(key >> (8 * i));
                Convert(*s.h, s.routine->conversion, bytes, inks);
                for (int i = 0; i < s.set.inks; ++i)
                    values[i] = static_cast<int16_t>(std::clamp(inks[i], 0, kLevelMax));
                if (s.set.whiteByte >= 0) {
                    // The white channel is printed as it comes, on the first white plane.
                    const int w = bytes[s.set.whiteByte];
                    values[s.set.inks] = static_cast<int16_t>((w * kLevelMax + 127) / 255);
                }
            }
        }
        // Plane after plane: each plane's diffusion then reads its own levels, not every plane's.
        for (; x < end; ++x)
            for (int p = 0; p < planes; ++p)
                v.levels[static_cast<size_t>(p) * pitch + static_cast<size_t>(x)] = values[p];
    }
}

// Stage 2: one plane of the line, into its plane line (cleared by the caller).
void HalftonePlane(InksetState& s, const LineView& v, int p) {
    const CHalftone& h = *s.h;
    const int plb = v.planeBytes;
    if (s.routine->core == Core::kScreen) {
        const se1::Se2Matrix matrix{h.pThresholdMatrix, h.matrixWidth, h.matrixHeight};
        int rows[8];
        se1::Se2PlaneRows(matrix, v.pageLine, rows);
        // The screens read plane p's level of dot x at levels[x * stride + p]: with a stride of 1
        // that is plane p's row, shifted back by p.
        const int16_t* levels = v.levels + static_cast<size_t>(p) * v.levelPitch - p;
        if (s.bits == 1) {
            se1::Se2ScreenLine1Bit(levels, 1, p, p, v.width, 1, matrix, rows, v.planes, plb);
        } else {
            se1::DropletTables tables[8];
            for (auto& t : tables) t = {h.pDotLuts[0], h.pDotLuts[1], h.pDotLuts[2]};
            const se1::DropletRule rule =
                s.sizes == 2 ? se1::DropletRule::kTwoSizeCumulative : se1::DropletRule::kCumulative;
            se1::Se2ScreenLine2Bit(levels, 1, p, p, v.width, 1, matrix, rows, tables, rule, v.planes, plb);
        }
        return;
    }
    uint8_t* out = v.planes + static_cast<size_t>(p) * plb;
    const PlaneLine line{
        v.levels + static_cast<size_t>(p) * v.levelPitch, 1, v.width, out, v.rightToLeft, s.random.data()};
    if (s.bits == 1)
        DiffuseOneBitPlane(line, s.planeRows[p]);
    else
        DiffuseVdsPlane(line, s.droplets, s.planeRows[p]);
}

// The ring's stages: a slot's levels, and one plane of it.
void ConvertSlot(void* context, int slot) {
    InksetState& s = *static_cast<InksetState*>(context);
    const LineView& v = s.slots[static_cast<size_t>(slot)].view;
    if (!v.blank) ConvertRange(s, v, 0, v.width);
}

void HalftoneSlotPlane(void* context, int slot, int p) {
    InksetState& s = *static_cast<InksetState*>(context);
    const LineView& v = s.slots[static_cast<size_t>(slot)].view;
    std::memset(v.planes + static_cast<size_t>(p) * v.planeBytes, 0, static_cast<size_t>(v.planeBytes));
    if (!v.blank) HalftonePlane(s, v, p);
}

bool SizeBuffers(InksetState& s, int width) {
    try {
        const int planes = s.set.planes;
        s.levels.assign(static_cast<size_t>(std::max(width, 1)) * planes, 0);
        s.rows.assign(static_cast<size_t>(planes) * 3 * (width + 2), 0);
        s.planeRows.assign(planes, PlaneRows{nullptr, 0});
        for (int p = 0; p < planes; ++p)
            s.planeRows[p].rows = s.rows.data() + static_cast<size_t>(p) * 3 * (width + 2);
        s.slots.clear();
    } catch (const std::bad_alloc&) {
        return false;
    }
    s.width = width;
    return true;
}

// The ring's slots, once per job: every buffer a line needs, so that no line allocates.
bool SizeSlots(InksetState& s, const CVodraPrn* prn) {
    if (!s.slots.empty()) return true;
    const int stride = std::max({prn->channelsPerPixel, s.set.channels, 1});
    const int width = std::max(s.width, 1);
    try {
        std::vector<LineSlot> slots(kLagLines + 1);
        for (LineSlot& slot : slots) {
            slot.input.assign(static_cast<size_t>(width) * stride, 0);
            slot.levels.assign(static_cast<size_t>(width) * s.set.planes, 0);
            slot.planes.assign(static_cast<size_t>(std::max(prn->planeLineBytes, 1)) * s.planes, 0);
        }
        s.slots = std::move(slots);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ResetRows(InksetState& s) {
    std::fill(s.rows.begin(), s.rows.end(), 0);
    // Each plane starts at its own place in the random table, so that flat tints of two inks do
    // not print the same pattern.
    for (size_t p = 0; p < s.planeRows.size(); ++p)
        s.planeRows[p].randomIndex = static_cast<uint16_t>(p * 7919);
}

void BuildCurves(CHalftone& h, CVodraPrn* prn, int count) {
    CLinCurveEpson curves(h.halftoneVersion);
    ReleaseTableSet(h.inkCurveBlock, h.pInkCurves);
    curves.SetupLinCurve(prn->modelID, prn->printerResX, prn->printerResY, 0, prn->inkType, prn->dotSize,
                         h.bitsPerDot, count, h.pInkCurves, 0);
    h.inkCurveBlock.reset(h.pInkCurves[0]);
    bool complete = true;
    for (int i = 0; i < count; ++i) complete = complete && h.pInkCurves[i] != nullptr;
    if (complete) return;
    // No curve table for this printer: the inks are printed as the linearization gives them.
    ReleaseTableSet(h.inkCurveBlock, h.pInkCurves);
    uint16_t* block = AllocateTableBlock(static_cast<size_t>(count) * kDotLutEntries);
    h.inkCurveBlock.reset(block);
    for (int i = 0; i < count; ++i) {
        h.pInkCurves[i] = block + static_cast<size_t>(i) * kDotLutEntries;
        for (int v = 0; v < kDotLutEntries; ++v) h.pInkCurves[i][v] = static_cast<uint16_t>(v);
    }
}

void LimitFor(CHalftone& h, CVodraPrn* prn, const Routine& r) {
    switch (r.conversion) {
        case Conversion::kCMYK:
            h.InitTILCorrCMYK(prn);
            break;
        case Conversion::kCMYKcm:
        case Conversion::kCMYKcmWhite:
            h.InitTILCorrCMYKcm(prn);
            break;
        case Conversion::kCMYcmK3:
            h.InitTILCorrCMYKmk3E(prn);
            break;
        case Conversion::kK3OGcm:
        case Conversion::kOGcmWhite:
            // No effective-limit curves exist for the orange and green inks: the job's limit holds
            // as it is, with or without black.
            h.tilLimitNoBlack = h.tilLimitFullBlack = std::clamp(h.totalInkLimit, 0, inklimit::kNoLimit);
            h.inkLimitTIL = inklimit::kNoLimit;
            break;
        case Conversion::kK3:
            break;  // TILCMYK3 limits at the job's limit itself
        case Conversion::kOGcm:
            if (prn->modelID == 148) {
                int limit = 0;
                InitTILCorrGS6000(h, prn, limit, 4);
                h.totalInkLimit = limit;
            }
            break;
    }
}

void BuildDroplets(CHalftone& h, CVodraPrn* prn, const Routine& r, InksetState& s) {
    const int xr = prn->printerResX, yr = prn->printerResY;
    // Each builder hands out a new block at pDotLuts[0]; the halftoner's owner takes it.
    ReleaseTableSet(h.dotLutBlock, h.pDotLuts);
    if (r.droplets == Droplets::kX880) {
        InitDotLutX880(xr, yr, h.pDotLuts);
        h.dotLutBlock.reset(h.pDotLuts[0]);
        s.sizes = DropletSizesX880(xr, yr);
    } else if (r.droplets == Droplets::kOG && prn->modelID == 148) {
        InitDotLutGS6000(xr, yr, h.pDotLuts, prn->dotSize == 7);
        h.dotLutBlock.reset(h.pDotLuts[0]);
        s.sizes = 3;
    } else {
        CDotLutEpson model(h.halftoneVersion);
        model.InitDotLut(prn->modelID, xr, yr, h.pDotLuts);
        h.dotLutBlock.reset(h.pDotLuts[0]);
        const DotLutSelection chosen = SelectDotLutNodeSet(prn->modelID, xr, yr, h.halftoneVersion);
        if (h.pDotLuts[0] && chosen.nodeSet != '\0') {
            s.sizes = chosen.twoCurves ? 2 : 3;
        } else {
            h.InitDotLutN();
            s.sizes = 3;
        }
    }
    if (s.sizes == 2)
        s.droplets = {2, {h.pDotLuts[1], h.pDotLuts[0], nullptr}, {2, 1, 0}};
    else
        s.droplets = {3, {h.pDotLuts[2], h.pDotLuts[1], h.pDotLuts[0]}, {3, 2, 1}};
}

// The job's ask: a count, or its share of the processors (none on a one-processor machine).
int ResolvedThreads(const CVodraPrn* prn) {
    const int asked = prn->halftoneThreadCount;
    if (asked < 0) return MultiThreadedHalftone::ThreadLimit() >= 2 ? kByProcessorCount : 0;
    return asked;
}

bool WantsThreads(int threads) {
    return threads >= 2 || threads == kByProcessorCount;
}

int InitJob(CHalftone& h, CVodraPrn* prn, const Routine& r) {
    prn->Log(3000, "%s: init job", r.name);
    InksetState& s = h.FamilyState<InksetState>();
    s.ring.Stop();
    s.routine = &r;
    s.h = &h;
    s.set = InkSetOf(r.conversion);
    // One or two bits per dot as the back-end set them; the plane count is the back-end's, never
    // fewer than the routine writes.
    s.bits = h.bitsPerDot >= 2 ? 2 : 1;
    h.bitsPerDot = s.bits;
    if (prn->planeCount < s.set.planes) prn->planeCount = s.set.planes;
    s.planes = prn->planeCount;
    h.totalInkLimit = se1::TotalInkLimit(prn->totalInkPercent);
    const int width = TrimmedWidth(prn);
    prn->planeLineBytes = s.bits * 4 * ((width + 31) / 32);
    if (!se1::AllocatePlanes(prn, prn->planeLineBytes, s.planes)) {
        prn->Log(0, "%s: cannot allocate the output planes", r.name);
        return HALF_ERR_NO_DRIVER;
    }
    h.pRandomTable = AllocateZeroedBytes(65536);
    if (!h.pRandomTable || !SizeBuffers(s, width)) {
        prn->Log(0, "%s: cannot allocate the line buffers", r.name);
        return HALF_ERR_NO_MODE;
    }
    se1::FillRandomTable(h.pRandomTable.get(), 65536,
                         h.bRandomSeedFromTime ? static_cast<uint32_t>(std::time(nullptr)) : 1u);
    // The stages read a copy of their own: the halftoner frees its table before the routine's
    // exit job ends the threads.
    try {
        s.random.assign(h.pRandomTable.get(), h.pRandomTable.get() + 65536);
    } catch (const std::bad_alloc&) {
        prn->Log(0, "%s: cannot allocate the line buffers", r.name);
        return HALF_ERR_NO_MODE;
    }
    // The levels index 4096-entry curves: hold the bank to the 12-bit scale.
    for (auto& table : h.lutBank)
        for (uint16_t& e : table)
            if (e > kLevelMax) e = kLevelMax;
    BuildCurves(h, prn, s.set.curves);
    LimitFor(h, prn, r);
    if (r.core == Core::kScreen) {
        h.InitRaster(prn);
        if (!h.pThresholdMatrix || h.matrixWidth <= 0 || h.matrixHeight <= 0) {
            prn->Log(0, "%s: cannot allocate the threshold matrix", r.name);
            return HALF_ERR_NO_MODE;
        }
    }
    if (s.bits == 2) BuildDroplets(h, prn, r, s);
    s.threads = r.threaded ? ResolvedThreads(prn) : 1;
    if (h.pDbgInterface && h.pOutputImageDesc) {
        DbgImageDesc& d = *h.pOutputImageDesc;
        d.width = prn->planeLineBytes;
        d.sampleFormat = 32773;  // PackBits
        d.bitsPerSample = s.bits;
    }
    ResetRows(s);
    return 0;
}

void LogCannotStart(CVodraPrn* prn, const Routine& r, int error) {
    prn->Log(1000, "%s: multithreaded halftoning cannot start (error %d), halftoning on one thread", r.name,
             error);
}

int InitPage(CHalftone& h, CVodraPrn* prn, const Routine& r) {
    prn->Log(3000, "%s: init page", r.name);
    InksetState& s = h.FamilyState<InksetState>();
    // Lines of a page that was not closed are finished and dropped, never printed on this one.
    s.ring.Drop();
    ResetRows(s);
    h.lineDirection = 0;
    // The channel threads stay with the job once started: starting them again on every page would
    // cost each page the pool's shut-down wait. Only a job whose share changed moves to it.
    if (s.ring.Running()) {
        const int result = s.ring.Rebalance();
        if (result != 0)
            LogCannotStart(prn, r, result);
        else if (s.ring.Threads() != s.pageThreads)
            prn->Log(3000, "%s: multithreaded halftoning on %d threads", r.name, s.ring.Threads());
        s.pageThreads = s.ring.Threads();
        if (result != 0) return 0;
    }
    if (WantsThreads(s.threads) && s.routine && !s.ring.Running()) {
        // By processor count no more threads than planes: each plane's lines run one at a time,
        // and the conversions, which need no order, fill the gaps.
        const int most = s.threads == kByProcessorCount ? std::max(s.set.planes, 2) : INT_MAX;
        s.h = &h;
        const int result = !SizeSlots(s, prn) ? kMthNoMemory
                                              : s.ring.Start(s.threads, s.set.planes, kLagLines + 1, most, &s,
                                                             &ConvertSlot, &HalftoneSlotPlane);
        if (result != 0)
            LogCannotStart(prn, r, result);
        else
            prn->Log(3000, "%s: multithreaded halftoning on %d threads", r.name, s.ring.Threads());
        s.pageThreads = s.ring.Threads();
    }
    return 0;
}

// The oldest line of the ring into the job driver's planes: 0, or a failure (logged) below 0.
int HandOut(InksetState& s, CVodraPrn* prn) {
    int slot = -1;
    const int result = s.ring.WaitOldest(&slot);
    if (slot >= 0) {
        const LineSlot& line = s.slots[static_cast<size_t>(slot)];
        const int plb = prn->planeLineBytes;
        const size_t bytes = static_cast<size_t>(std::min(plb, line.view.planeBytes));
        for (int p = 0; p < s.planes; ++p) {
            uint8_t* out = prn->pPlanes + static_cast<size_t>(p) * plb;
            std::memcpy(out, line.planes.data() + static_cast<size_t>(p) * line.view.planeBytes, bytes);
            if (bytes < static_cast<size_t>(plb))
                std::memset(out + bytes, 0, static_cast<size_t>(plb) - bytes);
        }
        s.ring.ReleaseOldest();
    }
    if (result != 0) {
        prn->Log(0, "%s: multithreaded halftoning failed (error %d)", s.routine->name, result);
        return -result;
    }
    return 0;
}

int InksetState::ReleaseHeldLine(CHalftone&, CVodraPrn* prn) {
    if (!ring.Running() || ring.Held() == 0 || !prn || !prn->pPlanes) return 0;
    const int result = HandOut(*this, prn);
    return result < 0 ? result : 1;
}

// The line into the ring's next slot, with everything the stages read of this call.
int SubmitLine(InksetState& s, CHalftone& h, CVodraPrn* prn, int width, bool blank) {
    // Nothing is written into a slot that still holds a line not handed out.
    const int next = s.ring.NextSlot();
    if (next < 0) return s.ring.Running() ? kMthRingFull : kMthNotStarted;
    LineSlot& slot = s.slots[static_cast<size_t>(next)];
    LineView& v = slot.view;
    v.hFactor = prn->horizontalFactor > 1 ? prn->horizontalFactor : 1;
    v.pixels = width / v.hFactor;
    v.stride = prn->channelsPerPixel > 0 ? prn->channelsPerPixel : s.set.channels;
    v.width = width;
    v.pageLine = h.pageLine;
    v.rightToLeft = h.lineDirection != 0;
    v.planeBytes = prn->planeLineBytes;
    v.blank = blank;
    // The host reuses its buffer: the bytes the conversion reads are copied now.
    const size_t bytes =
        v.pixels > 0 ? static_cast<size_t>(v.pixels - 1) * v.stride + std::min(v.stride, s.set.channels) : 0;
    const size_t planeBytes = static_cast<size_t>(std::max(v.planeBytes, 1)) * s.planes;
    // The slots were sized for the job's lines; only a job driver that changed its line grows them.
    if (slot.input.size() < bytes) slot.input.resize(bytes);
    if (slot.planes.size() < planeBytes) slot.planes.resize(planeBytes);
    if (!blank && bytes > 0) std::memcpy(slot.input.data(), prn->lineData, bytes);
    v.input = slot.input.data();
    v.levels = slot.levels.data();
    v.levelPitch = std::max(s.width, 1);
    v.planes = slot.planes.data();
    return s.ring.Submit();
}

int ProcessLine(CHalftone& h, CVodraPrn* prn, const Routine& r) {
    InksetState* sp = dynamic_cast<InksetState*>(h.familyState.get());
    const int width = TrimmedWidth(prn);
    if (!sp || !sp->routine || width <= 0 || !prn->pPlanes || !prn->lineData || !h.pRandomTable) return 0;
    InksetState& s = *sp;
    const int plb = prn->planeLineBytes;
    const bool tooWide = width > s.width || width * s.bits > plb * 8;
    // The line is wider than the job opened with: nothing beyond the planes is written.
    if (tooWide) prn->Log(0, "%s: line of %d dots is wider than the job's %d", r.name, width, s.width);
    if (s.ring.Running()) {
        // Behind the job driver: the line goes into the ring (a refused one as a blank line, so
        // that the lines keep their order), and the oldest comes out once the ring holds its lag.
        const int submitted = SubmitLine(s, h, prn, width, tooWide);
        if (submitted != 0) {
            prn->Log(0, "%s: multithreaded halftoning failed (error %d)", r.name, submitted);
            return -submitted;
        }
        if (!tooWide) {
            h.lineDirection = h.lineDirection != 0 ? 0 : 1;
            ++h.pageLine;
        }
        if (s.ring.Held() <= kLagLines) return HALF_NO_LINE;
        const int result = HandOut(s, prn);
        if (result != 0) return result;
        h.Finish(prn);
        return HALF_LINE_READY;
    }
    std::memset(prn->pPlanes, 0, static_cast<size_t>(plb) * s.planes);
    if (tooWide) {
        h.Finish(prn);
        return 0;
    }
    s.h = &h;
    const LineView v{prn->lineData,
                     width / (prn->horizontalFactor > 1 ? prn->horizontalFactor : 1),
                     prn->channelsPerPixel > 0 ? prn->channelsPerPixel : s.set.channels,
                     prn->horizontalFactor > 1 ? prn->horizontalFactor : 1,
                     width,
                     h.pageLine,
                     h.lineDirection != 0,
                     s.levels.data(),
                     std::max(s.width, 1),
                     prn->pPlanes,
                     plb,
                     false};
    ConvertRange(s, v, 0, width);
    for (int p = 0; p < s.set.planes; ++p) HalftonePlane(s, v, p);
    h.lineDirection = v.rightToLeft ? 0 : 1;
    ++h.pageLine;
    h.Finish(prn);
    return HALF_OK;
}

int Run(CHalftone& h, CVodraPrn* prn, int phase, const Routine& r) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    switch (phase) {
        case HALF_OPENJOB:
            return InitJob(h, prn, r);
        case HALF_OPENPAGE:
            return InitPage(h, prn, r);
        case HALF_CLOSEPAGE:
            prn->Log(3000, "%s: exit page", r.name);
            return 0;
        case HALF_CLOSEJOB:
            prn->Log(3000, "%s: exit job", r.name);
            if (auto* s = dynamic_cast<InksetState*>(h.familyState.get())) s->ring.Stop();
            ReleaseTableSet(h.tilLutBlock, h.pTILLuts);
            return 0;
        case HALF_PROCESS:
            return ProcessLine(h, prn, r);
        default:
            return 0;
    }
}

using C = Conversion;
constexpr Core kED = Core::kDiffusion;
constexpr Core kSE2 = Core::kScreen;

// The routines, by ink set. Each one diffuses (kED) or screens (kSE2) with one or two bits per dot,
// as the back-end set them:
// - CMYK: PreLinTILCMYK; diffusion as SuperEnhCMYK2x1 (one bit) and Pro4000_VDS_CMYK (two bits),
//   screens as SuperEnh2CMYK; the x880 form with InitDotLutX880.
// - three blacks, eight planes (C M Y K lc lm k2 k3): TILCMYK3, as the eight-ink conversion of
//   EpsonVDS_CMYKcmkk3 (K = T25, k2 = T17, k3 = T16); the x880 forms with InitDotLutX880.
// - CMYcmK3: PreLinTILCMYcmK3 with InitTILCorrCMYKmk3E.
// - CMYKcm: PreLinTILCMYKcm with InitTILCorrCMYKcm.
// - orange/green (C M Y K O G lc lm): TILCMYKOGcm, on the GS6000 with InitDotLutGS6000 and
//   InitTILCorrGS6000; with three blacks (then k2 k3): PreLinTILCMYK3OGcm.
// - white: PreLinTILCMYKcmWhite and PreLinTILCMYKOGcmWhite, the white channel on the first of the
//   five white planes.
// Those marked true run on the channel threads when the job's "HalftoneThreadCount" allows: every
// diffusion keeps its error rows and random index per plane and draws once per dot, and every
// screen reads its plane's matrix row from the page line and the shared tables only; each plane
// writes its own output line alone, so the planes are independent and come out the same at any
// thread count. Screening is cheap per dot, but a line's planes are still a third (one bit) to two
// thirds (two bits) of its time on one thread: the threads pay for it as well.
const Routine kEpsonSE1_CMYK{"EpsonSE1_CMYK", C::kCMYK, kED, true, Droplets::kModel};
const Routine kEpsonSE1VDS_CMYK{"EpsonSE1VDS_CMYK", C::kCMYK, kED, true, Droplets::kModel};
const Routine kSE1VDS_CMYK{"SE1VDS_CMYK", C::kCMYK, kED, true, Droplets::kModel};
const Routine kEpsonSE1VDS_x880_CMYK{"EpsonSE1VDS_x880_CMYK", C::kCMYK, kED, true, Droplets::kX880};
const Routine kSE2_CMYK{"SE2_CMYK", C::kCMYK, kSE2, true, Droplets::kModel};
const Routine kSE2VDS_CMYK{"SE2VDS_CMYK", C::kCMYK, kSE2, true, Droplets::kModel};
const Routine kEpsonSE1_K3{"EpsonSE1_K3", C::kK3, kED, true, Droplets::kModel};
const Routine kEpsonSE1VDS_K3{"EpsonSE1VDS_K3", C::kK3, kED, true, Droplets::kModel};
const Routine kEpsonSE1_x880K3{"EpsonSE1_x880K3", C::kK3, kED, true, Droplets::kX880};
const Routine kEpsonSE1VDS_x880K3{"EpsonSE1VDS_x880K3", C::kK3, kED, true, Droplets::kX880};
const Routine kEpsonSE2_x880K3{"EpsonSE2_x880K3", C::kK3, kSE2, true, Droplets::kX880};
const Routine kEpsonSE2VDS_x880K3{"EpsonSE2VDS_x880K3", C::kK3, kSE2, true, Droplets::kX880};
const Routine kEpsonSE1VDS_CMKcmK3{"EpsonSE1VDS_CMKcmK3", C::kCMYcmK3, kED, true, Droplets::kModel};
const Routine kEpsonSE1_CMYcmK3{"EpsonSE1_CMYcmK3", C::kCMYcmK3, kED, true, Droplets::kModel};
const Routine kSE2_CMYcmK3{"SE2_CMYcmK3", C::kCMYcmK3, kSE2, true, Droplets::kModel};
const Routine kSE2VDS_CMYcmK3{"SE2VDS_CMYcmK3", C::kCMYcmK3, kSE2, true, Droplets::kModel};
const Routine kEpsonSE1VDS_CMYKcm{"EpsonSE1VDS_CMYKcm", C::kCMYKcm, kED, true, Droplets::kModel};
const Routine kEpsonSE1VDS_CMYKcmWhite{"EpsonSE1VDS_CMYKcmWhite", C::kCMYKcmWhite, kED, true,
                                       Droplets::kModel};
const Routine kEpsonSE1VDS_CMYKOGcm{"EpsonSE1VDS_CMYKOGcm", C::kOGcm, kED, true, Droplets::kOG};
const Routine kEpsonSE2VDS_CMYKOGcm{"EpsonSE2VDS_CMYKOGcm", C::kOGcm, kSE2, true, Droplets::kOG};
const Routine kEpsonSE1VDS_CMYK3OGcm{"EpsonSE1VDS_CMYK3OGcm", C::kK3OGcm, kED, true, Droplets::kModel};
const Routine kEpsonSE1VDS_CMYKOGcmWhite{"EpsonSE1VDS_CMYKOGcmWhite", C::kOGcmWhite, kED, true,
                                         Droplets::kModel};

}  // namespace
}  // namespace inkset

using namespace inkset;

int CHalftone::EpsonSE1_CMYK(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1_CMYK);
}
int CHalftone::EpsonSE1VDS_CMYK(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_CMYK);
}
int CHalftone::SE1VDS_CMYK(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kSE1VDS_CMYK);
}
int CHalftone::EpsonSE1VDS_x880_CMYK(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_x880_CMYK);
}
int CHalftone::SE2_CMYK(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kSE2_CMYK);
}
int CHalftone::SE2VDS_CMYK(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kSE2VDS_CMYK);
}
int CHalftone::EpsonSE1_K3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1_K3);
}
int CHalftone::EpsonSE1VDS_K3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_K3);
}
int CHalftone::EpsonSE1_x880K3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1_x880K3);
}
int CHalftone::EpsonSE1VDS_x880K3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_x880K3);
}
int CHalftone::EpsonSE2_x880K3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE2_x880K3);
}
int CHalftone::EpsonSE2VDS_x880K3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE2VDS_x880K3);
}
int CHalftone::EpsonSE1VDS_CMKcmK3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_CMKcmK3);
}
int CHalftone::EpsonSE1_CMYcmK3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1_CMYcmK3);
}
int CHalftone::SE2_CMYcmK3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kSE2_CMYcmK3);
}
int CHalftone::SE2VDS_CMYcmK3(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kSE2VDS_CMYcmK3);
}
int CHalftone::EpsonSE1VDS_CMYKcm(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_CMYKcm);
}
int CHalftone::EpsonSE1VDS_CMYKcmWhite(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_CMYKcmWhite);
}
int CHalftone::EpsonSE1VDS_CMYKOGcm(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_CMYKOGcm);
}
int CHalftone::EpsonSE2VDS_CMYKOGcm(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE2VDS_CMYKOGcm);
}
int CHalftone::EpsonSE1VDS_CMYK3OGcm(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_CMYK3OGcm);
}
int CHalftone::EpsonSE1VDS_CMYKOGcmWhite(CVodraPrn* prn, int phase) {
    return Run(*this, prn, phase, kEpsonSE1VDS_CMYKOGcmWhite);
}
