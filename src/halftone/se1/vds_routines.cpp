// The first-generation variable-dot error-diffusion routines: modes 14 to 18 (four, six and
// seven inks), 19 to 21 (eight inks) and the photo printer's mode 23.
//
// Their diffusion draws from one random index across all inks, and whether a dot draws depends on
// the error state, so a page's lines form one serial chain that cannot be split by plane or line.
// When the job's "HalftoneThreadCount" allows, what does not depend on the chain runs beside it:
// one stage thread takes each copied input line's ink test and levels, a second runs the chain in
// line order, and the job driver's thread meanwhile reads and scales the next lines and encodes and
// writes the finished ones, which it gets a fixed number of lines late (the page's last ones when
// the page closes). The dots are the same either way: both paths run LineLevels and LineChain.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/halftone.h"
#include "halftone/core/line_stages.h"
#include "halftone/inkset/channel_pipeline.h"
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

// The photo printer's routine (mode 23), declared here for the line work below.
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

// ---------------- one line's work, on whichever thread runs it

// What a line's work reads from the job: the shape of the job driver's lines, the routine's tables
// and the error rows the diffusion runs on.
struct LineShape {
    const VdsRoutine* vds = nullptr;  // one of the two
    const R2400Routine* r2400 = nullptr;
    int lineWidth = 0;
    int plb = 0;
    int hFactor = 1;
    int planes = 0;
    int w8 = 0;
    int pixelCount = 0;  // level pixels of the padded line
    LevelInput level{};  // the line itself is set per line
    const uint16_t* blackSplit[2] = {};
    const uint16_t* til[3] = {};
    const uint16_t* const* inkCurves = nullptr;
    bool tablesReady = true;  // the photo printer's tables are all there
    int32_t* rows = nullptr;
    VdsPlane config[8] = {};
    VdsTables tables{};

    // The job driver's current line has this shape.
    bool Fits(const CVodraPrn* prn) const {
        return prn->printWidth == lineWidth && prn->planeLineBytes == plb && HFactor(prn) == hFactor &&
               (vds ? PlanesOf(*vds, prn) : 8) == planes;
    }
};

// The job driver's current line shape with the routine's tables; `rows` and `randomTable` are the
// error rows and random values the line's diffusion uses (the plane set-up is left empty without
// rows).
LineShape ShapeOf(const CHalftone& h, const CVodraPrn* prn, const VdsRoutine* vds, const R2400Routine* r2400,
                  int32_t* rows, const uint8_t* randomTable) {
    LineShape s;
    s.vds = vds;
    s.r2400 = r2400;
    s.lineWidth = prn->printWidth > 0 ? prn->printWidth : 0;
    s.plb = prn->planeLineBytes;
    s.hFactor = HFactor(prn);
    s.planes = vds ? PlanesOf(*vds, prn) : 8;
    s.w8 = (s.lineWidth + 7) / 8 * 8;
    s.pixelCount = (s.w8 + s.hFactor - 1) / s.hFactor;
    s.level = MakeLevelInput(h, prn);
    s.rows = rows;
    s.tables = {h.randomArray, EnhRandCurve, randomTable};
    s.blackSplit[0] = h.pBlackLuts[0];
    s.blackSplit[1] = h.pBlackLuts[1];
    if (vds) {
        if (rows)
            for (int p = 0; p < s.planes; ++p) vds->sizes(h, p, rows, s.w8, s.config[p]);
        return s;
    }
    for (int i = 0; i < 3; ++i) s.til[i] = h.pTILLuts[i];
    s.inkCurves = h.pInkCurves;
    bool ready = s.blackSplit[0] && s.blackSplit[1] && s.til[0] && s.til[1] && s.til[2] && h.pDotLuts2[0] &&
                 h.pDotLuts2[1];
    for (int i = 0; i < 8; ++i) ready = ready && h.pInkCurves[i];
    s.tablesReady = ready;
    for (int p = 0; p < 8 && rows; ++p) {
        // Two rows per ink: small at 2i, medium at 2i + 1; the medium size runs first.
        s.config[p].sizeCount = 2;
        s.config[p].sizes[0] = {h.pDotLuts2[1], rows + (2 * p + 1) * s.w8, 2};
        s.config[p].sizes[1] = {h.pDotLuts2[0], rows + (2 * p) * s.w8, 1};
    }
    return s;
}

// Error cells of the rows the shape's diffusion reads and writes.
size_t RowCells(const LineShape& s) {
    return static_cast<size_t>(s.vds ? 3 * s.planes : 16) * static_cast<size_t>(s.w8);
}

// Level buffer of a line: the line's pixels plus the position the scan runs past its end.
size_t LevelCells(const LineShape& s) {
    return static_cast<size_t>(s.pixelCount + 1) * static_cast<size_t>(s.planes);
}

// One line: its pixels in, its levels and finished planes out.
struct LineWork {
    const uint8_t* input = nullptr;  // the shape's level.pixelsInLine pixels
    int16_t* levels = nullptr;       // LevelCells
    uint8_t* out = nullptr;          // shape.planes lines of shape.plb bytes
    int inked = 0;                   // planes with ink (the routines that test for empty lines)
    bool marked[8] = {};
};

// The first stage of a line: which planes it inks, and its levels. Depends on nothing but the line
// and the job's tables.
void LineLevels(const LineShape& s, LineWork& w) {
    LevelInput in = s.level;
    in.line = w.input;
    if (s.vds) {
        if (s.vds->emptyTest) {
            w.inked = InkedPlanes(w.input, s.lineWidth / s.hFactor, s.planes, w.marked);
            if (w.inked == 0) return;
        }
        switch (s.planes) {
            case 4:
                LevelsCMYK(in, s.pixelCount, w.levels);
                break;
            case 6:
                LevelsCMYKcm(in, s.pixelCount, w.levels);
                break;
            case 7:
                LevelsCMYKcmk(in, s.pixelCount, w.levels);
                break;
            default:
                LevelsCMYKcmkk(in, s.blackSplit[0] && s.blackSplit[1] ? s.blackSplit : nullptr, s.pixelCount,
                               w.levels);
        }
        return;
    }
    if (s.tablesReady) LevelsR2400(in, s.blackSplit, s.til, s.inkCurves, s.pixelCount, w.levels);
}

// The second stage: the line's diffusion, in line order, on the error rows, random index and
// direction that run on from the line before.
void LineChain(const LineShape& s, const LineWork& w, uint16_t& randomIndex, int& lineDirection) {
    std::memset(w.out, 0, static_cast<size_t>(s.plb) * s.planes);
    int32_t* const rows = s.rows;
    if (!s.vds) {
        if (!s.tablesReady) return;
        const bool rightToLeft = lineDirection != 0;
        const bool noDotAtZeroLevelLast = s.r2400->grid == VdsGrid::k2x1;
        const VdsLine line{w.levels, 8,     s.w8,        s.hFactor,           s.config, 0, 7,
                           w.out,    s.plb, rightToLeft, noDotAtZeroLevelLast};
        VdsDiffuseLine(VdsStep::kBoost, s.r2400->grid, line, s.tables, randomIndex);
        lineDirection = rightToLeft ? 0 : 1;
        return;
    }
    const VdsRoutine& r = *s.vds;
    const int planes = s.planes;
    const int w8 = s.w8;
    int first = 0, last = planes - 1;
    if (r.emptyTest) {
        if (w.inked == 0) {
            if (r.clearRowsOnBlank)
                std::memset(rows, 0, sizeof(int32_t) * 3 * planes * static_cast<size_t>(w8));
            return;
        }
        if (w.inked < planes) {
            // Planes without ink on this line start from clean rows; the line runs from the first
            // to the last inked plane.
            first = planes;
            for (int p = 0; p < planes; ++p) {
                if (w.marked[p]) {
                    first = first < p ? first : p;
                    last = p;
                } else {
                    std::memset(rows + 3 * p * w8, 0, sizeof(int32_t) * 3 * static_cast<size_t>(w8));
                }
            }
        }
    }
    if (!TablesReady(s.config, first, last)) return;
    const bool rightToLeft = lineDirection != 0;
    const VdsLine line{w.levels, planes, w8,    s.hFactor,   s.config, first,
                       last,     w.out,  s.plb, rightToLeft, false};
    VdsDiffuseLine(VdsStep::kCommon, r.grid, line, s.tables, randomIndex);
    lineDirection = rightToLeft ? 0 : 1;
}

// ---------------- lines behind the job driver

// Lines a page holds back when its lines run on the stage threads: the first this many calls of a
// page answer "no line ready", each later one hands out the oldest finished line.
constexpr int kLaggedLines = 8;
// Stage 0 the levels, stage 1 the diffusion chain; the job driver's thread reads and scales the
// lines before them and encodes and writes the finished ones after them.
constexpr int kStageCount = 2;
// A line wider (in dots, plane bytes or planes) than the job's planes and error rows hold.
constexpr int kLineDoesNotFit = 1120;

struct LineSlot {
    std::vector<uint8_t> input;  // the line's pixels, copied: the host reuses its buffer
    std::vector<int16_t> levels;
    std::vector<uint8_t> planes;  // the finished line
    size_t planeBytes = 0;        // of it
    LineWork work;
    // As the routine returns on one thread for such a line: the job driver's planes stay as they are.
    bool untouched = false;
    // A line of another shape than the page's, finished on the job driver's thread: the stages pass it.
    bool finished = false;
    // The diffusion's random index and direction after the line.
    uint16_t randomIndex = 0;
    int lineDirection = 0;
};

struct VdsFamilyState final : CHalftoneFamilyState {
    ~VdsFamilyState() override { StopStages(); }

    int HeldLines() const override { return lagging ? stages.InFlight() : 0; }
    int ReleaseHeldLine(CHalftone& h, CVodraPrn* prn) override;

    void StopStages() {
        stages.Stop();
        lease.Leave();
        lagging = false;
    }

    // One thread: the current line's levels.
    std::vector<int16_t> levels;
    size_t errorRowBytes = 0;  // the halftoner's error rows
    size_t jobPlaneBytes = 0;  // the job driver's planes, as the job opened them

    // The job's ask: up to 1 one thread, else a count or kByProcessorCount.
    int threads = 0;
    const char* name = "";
    bool lagging = false;  // the page's lines run on the stage threads
    // The page's shape and tables, fixed at page start; the rows, random values, index and
    // direction below belong to the diffusion stage's thread while the page runs.
    LineShape shape;
    std::vector<int32_t> rows;
    std::vector<uint8_t> randomTable;
    uint16_t randomIndex = 0;
    int lineDirection = 0;
    std::vector<LineSlot> slots;
    inkset::ThreadLease lease;
    halftone_core::LineStages stages;  // last: its threads end before the rest goes
};

VdsFamilyState& VdsState(CHalftone& h) {
    return h.FamilyState<VdsFamilyState>();
}

VdsFamilyState* LaggingState(CHalftone& h) {
    auto* s = dynamic_cast<VdsFamilyState*>(h.familyState.get());
    return s && s->lagging ? s : nullptr;
}

int16_t* LevelBuffer(VdsFamilyState& s, const LineShape& shape) {
    const size_t needed = LevelCells(shape);
    if (s.levels.size() < needed)
        s.levels.resize(needed);  // only when the line is wider than init job was told
    return s.levels.data();
}

// The job's planes and error rows hold a line of this shape: its dots fit its plane lines (two bits
// each), its planes the job's, its diffusion the error rows.
bool FitsJob(const VdsFamilyState& s, const LineShape& shape) {
    if (shape.plb <= 0 || shape.w8 > 4 * static_cast<int64_t>(shape.plb)) return false;
    return static_cast<size_t>(shape.plb) * static_cast<size_t>(shape.planes) <= s.jobPlaneBytes &&
           RowCells(shape) * sizeof(int32_t) <= s.errorRowBytes;
}

// A line the job's buffers cannot hold is refused, at every thread count: 0 when it fits.
int RefuseUnfit(const VdsFamilyState& s, const LineShape& shape, CVodraPrn* prn) {
    if (FitsJob(s, shape)) return 0;
    prn->Log(0,
             "%s: a line of %d dots (%d bytes a plane, %d planes) does not fit the job's planes (%zu bytes) "
             "and error rows: the line is not halftoned",
             s.name, shape.lineWidth, shape.plb, shape.planes, s.jobPlaneBytes);
    return -kLineDoesNotFit;
}

// A line on the caller's thread: both stages at once, straight into the job driver's planes.
int LineHere(CHalftone& h, CVodraPrn* prn, const LineShape& shape) {
    LineWork work;
    work.input = prn->lineData;
    work.levels = LevelBuffer(VdsState(h), shape);
    work.out = prn->pPlanes;
    LineLevels(shape, work);
    LineChain(shape, work, h.randomIndex, h.lineDirection);
    h.Finish(prn);
    return 0;
}

int RunStage(void* context, int stage, int index) {
    VdsFamilyState& s = *static_cast<VdsFamilyState*>(context);
    LineSlot& slot = s.slots[static_cast<size_t>(index)];
    if (slot.untouched || slot.finished) return 0;
    if (stage == 0) {
        LineLevels(s.shape, slot.work);
    } else {
        LineChain(s.shape, slot.work, s.randomIndex, s.lineDirection);
        slot.randomIndex = s.randomIndex;
        slot.lineDirection = s.lineDirection;
    }
    return 0;
}

// The job's ask: a count, or its share of the processors (none on a one-processor machine).
int ResolvedThreads(const CVodraPrn* prn) {
    const int asked = prn->halftoneThreadCount;
    if (asked < 0) return inkset::ThreadLease::Limit() >= 2 ? inkset::kByProcessorCount : 0;
    return asked;
}

bool WantsThreads(int threads) {
    return threads >= 2 || threads == inkset::kByProcessorCount;
}

// At page start, after the routine reset the page's state: lines a page that did not close left
// behind are dropped, the stage threads start on the first page that can have them, and the page's
// shape, rows and random values are set up for them. Lines run on one thread when any of it fails.
void StartPage(CHalftone& h, CVodraPrn* prn, VdsFamilyState& s, const VdsRoutine* vds,
               const R2400Routine* r2400) {
    s.stages.Drop();
    s.lagging = false;
    if (!WantsThreads(s.threads)) return;
    // Pages the routine would not halftone at all, or whose lines it refuses, stay on one thread.
    if (prn->printWidth <= 0 || !prn->pPlanes || !h.pErrorRows || !h.pRandomTable) return;
    if (!FitsJob(s, ShapeOf(h, prn, vds, r2400, nullptr, nullptr))) return;
    if (!s.stages.Running()) {
        int error = 0;
        if (s.lease.Take(s.threads, kStageCount, kStageCount) < kStageCount)
            error = inkset::kMthNoThreadsFree;
        else
            error = s.stages.Start(kStageCount, kLaggedLines + 1, &RunStage, &s);
        if (error != 0) {
            s.lease.Give();
            prn->Log(1000, "%s: multithreaded halftoning cannot start (error %d), halftoning on one thread",
                     s.name, error);
            return;
        }
        prn->Log(3000, "%s: multithreaded halftoning on %d threads", s.name, kStageCount);
    }
    try {
        // The rows are the stage's own, as large as the halftoner's: a job closed with lines in
        // flight frees those before the routine's exit job ends the threads.
        const LineShape probe = ShapeOf(h, prn, vds, r2400, nullptr, nullptr);
        s.rows.assign(std::max(RowCells(probe), s.errorRowBytes / sizeof(int32_t) + 1), 0);
        s.randomTable.assign(h.pRandomTable.get(), h.pRandomTable.get() + 65536);
        s.shape = ShapeOf(h, prn, vds, r2400, s.rows.data(), s.randomTable.data());
        // Every line of the page is there when it is copied (the page has none yet).
        s.shape.level.pixelsInLine = s.shape.lineWidth / s.shape.hFactor;
        s.slots.resize(static_cast<size_t>(s.stages.Slots()));
        for (LineSlot& slot : s.slots) {
            slot.input.resize(static_cast<size_t>(s.shape.level.pixelsInLine) * 4);
            slot.levels.resize(LevelCells(s.shape));
            slot.planeBytes = static_cast<size_t>(s.shape.plb) * s.shape.planes;
            slot.planes.resize(slot.planeBytes);
            slot.work.input = slot.input.data();
            slot.work.levels = slot.levels.data();
            slot.work.out = slot.planes.data();
        }
    } catch (const std::bad_alloc&) {
        s.StopStages();
        prn->Log(1000, "%s: multithreaded halftoning cannot start (error %d), halftoning on one thread",
                 s.name, inkset::kMthNoMemory);
        return;
    }
    s.randomIndex = h.randomIndex;
    s.lineDirection = h.lineDirection;
    s.lagging = true;
}

// The oldest line in flight into the job driver's planes: 1, 0 when the line leaves them as they
// are, or the line's failure below 0.
int HandOut(CHalftone& h, CVodraPrn* prn, VdsFamilyState& s) {
    int index = -1;
    const int status = s.stages.WaitOldest(&index);
    if (status != 0) {
        if (index >= 0) s.stages.ReleaseOldest();
        prn->Log(0, "%s: multithreaded halftoning failed (error %d)", s.name, status);
        return -status;
    }
    const LineSlot& slot = s.slots[static_cast<size_t>(index)];
    int result = 0;
    if (!slot.untouched && prn->pPlanes) {
        std::memcpy(prn->pPlanes, slot.planes.data(), slot.planeBytes);
        h.randomIndex = slot.randomIndex;
        h.lineDirection = slot.lineDirection;
        result = 1;
    }
    s.stages.ReleaseOldest();
    return result;
}

int VdsFamilyState::ReleaseHeldLine(CHalftone& h, CVodraPrn* prn) {
    if (!lagging || stages.InFlight() == 0) return 0;
    return HandOut(h, prn, *this);
}

// A line of a page that runs on the stage threads: copied into the next slot, and the oldest line
// handed out once the page holds its lag.
int LaggedLine(CHalftone& h, CVodraPrn* prn, VdsFamilyState& s) {
    const int index = s.stages.NextSlot();
    if (index < 0) {
        prn->Log(0, "%s: multithreaded halftoning failed (error %d)", s.name,
                 halftone_core::kStagesNotRunning);
        return -halftone_core::kStagesNotRunning;
    }
    LineSlot& slot = s.slots[static_cast<size_t>(index)];
    slot.untouched = prn->printWidth <= 0 || !prn->pPlanes || !prn->lineData;
    slot.finished = false;
    if (!slot.untouched && s.shape.Fits(prn)) {
        std::memcpy(slot.input.data(), prn->lineData, slot.input.size());
        slot.planeBytes = static_cast<size_t>(s.shape.plb) * s.shape.planes;
    } else if (!slot.untouched) {
        // Another shape than the slots were made for: once the lines before it are through the
        // chain, the line runs here on the chain's rows, random index and direction, as on one
        // thread, and waits in its slot for its turn.
        const LineShape shape =
            ShapeOf(h, prn, s.shape.vds, s.shape.r2400, s.rows.data(), s.randomTable.data());
        if (const int refused = RefuseUnfit(s, shape, prn)) return refused;
        s.stages.Settle();
        slot.planeBytes = static_cast<size_t>(shape.plb) * shape.planes;
        if (slot.planes.size() < slot.planeBytes) {
            slot.planes.resize(slot.planeBytes);
            slot.work.out = slot.planes.data();
        }
        LineWork work;
        work.input = prn->lineData;
        work.levels = LevelBuffer(s, shape);
        work.out = slot.planes.data();
        LineLevels(shape, work);
        LineChain(shape, work, s.randomIndex, s.lineDirection);
        slot.randomIndex = s.randomIndex;
        slot.lineDirection = s.lineDirection;
        slot.finished = true;
    }
    s.stages.Submit();
    if (s.stages.InFlight() <= kLaggedLines) return HALF_NO_LINE;
    const int handed = HandOut(h, prn, s);
    if (handed < 0) return handed;
    if (handed > 0) h.Finish(prn);
    return HALF_LINE_READY;
}

int RunVdsDiffusion(CHalftone& h, CVodraPrn* prn, int phase, const VdsRoutine& r) {
    switch (phase) {
        case HALF_OPENJOB: {
            prn->Log(3000, "%s: init job", r.name);
            VdsFamilyState& state = VdsState(h);
            state.StopStages();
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
            state.errorRowBytes = static_cast<size_t>(prn->planeLineBytes) * prn->planeCount * 48;
            state.jobPlaneBytes = static_cast<size_t>(prn->planeLineBytes) * prn->planeCount;
            state.name = r.name;
            state.threads = ResolvedThreads(prn);
            LevelBuffer(state, ShapeOf(h, prn, &r, nullptr, nullptr, nullptr));
            return 0;
        }
        case HALF_OPENPAGE: {
            prn->Log(3000, "%s: init page", r.name);
            VdsFamilyState& state = VdsState(h);
            if (h.pErrorRows) std::memset(h.pErrorRows.get(), 0, state.errorRowBytes);
            h.randomIndex = 0;
            h.lineDirection = 0;
            StartPage(h, prn, state, &r, nullptr);
            return 0;
        }
        case HALF_CLOSEJOB:
            prn->Log(3000, "%s: exit job", r.name);
            if (auto* state = dynamic_cast<VdsFamilyState*>(h.familyState.get())) state->StopStages();
            return 0;
        case HALF_CLOSEPAGE:
            prn->Log(3000, "%s: exit page", r.name);
            return 0;
        default:
            break;
    }

    if (VdsFamilyState* lagging = LaggingState(h)) return LaggedLine(h, prn, *lagging);
    int32_t* const rows = reinterpret_cast<int32_t*>(h.pErrorRows.get());
    if (prn->printWidth <= 0 || !prn->pPlanes || !rows || !prn->lineData) return 0;
    const LineShape shape = ShapeOf(h, prn, &r, nullptr, rows, h.pRandomTable.get());
    if (const int refused = RefuseUnfit(VdsState(h), shape, prn)) return refused;
    return LineHere(h, prn, shape);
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
            VdsFamilyState& state = VdsState(h);
            state.StopStages();
            h.bitsPerDot = 2;
            prn->planeCount = 8;
            h.totalInkLimit = TotalInkLimit(prn->totalInkPercent);
            h.pRandomTable = AllocateZeroedBytes(65536);
            prn->planeLineBytes = 2 * 4 * ((lineWidth + 31) / 32);
            const size_t rowInts = static_cast<size_t>((lineWidth + 31) / 32) * 512;
            h.pErrorRows = AllocateZeroedBytes(rowInts * sizeof(int32_t));
            state.errorRowBytes = rowInts * sizeof(int32_t);
            state.jobPlaneBytes = static_cast<size_t>(prn->planeLineBytes) * 8;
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
            state.name = r.name;
            state.threads = ResolvedThreads(prn);
            LevelBuffer(state, ShapeOf(h, prn, nullptr, &r, nullptr, nullptr));
            return 0;
        }
        case HALF_OPENPAGE: {
            prn->Log(3000, "%s: init page", r.name);
            VdsFamilyState& state = VdsState(h);
            if (h.pErrorRows)
                std::memset(h.pErrorRows.get(), 0, static_cast<size_t>((lineWidth + 7) / 8) * 512);
            h.randomIndex = 0;
            h.lineDirection = 0;
            StartPage(h, prn, state, nullptr, &r);
            return 0;
        }
        case HALF_CLOSEJOB:
            prn->Log(3000, "%s: exit job", r.name);
            // The stage threads read the tables freed here.
            if (auto* state = dynamic_cast<VdsFamilyState*>(h.familyState.get())) state->StopStages();
            ReleaseTableSet(h.tilLutBlock, h.pTILLuts);
            return 0;
        case HALF_CLOSEPAGE:
            prn->Log(3000, "%s: exit page", r.name);
            return 0;
        default:
            break;
    }

    if (VdsFamilyState* lagging = LaggingState(h)) return LaggedLine(h, prn, *lagging);
    int32_t* const rows = reinterpret_cast<int32_t*>(h.pErrorRows.get());
    if (lineWidth <= 0 || !prn->pPlanes || !rows || !prn->lineData) return 0;
    const LineShape shape = ShapeOf(h, prn, nullptr, &r, rows, h.pRandomTable.get());
    if (const int refused = RefuseUnfit(VdsState(h), shape, prn)) return refused;
    if (!shape.tablesReady) {
        std::memset(prn->pPlanes, 0, static_cast<size_t>(shape.plb) * 8);
        h.Finish(prn);
        return 0;
    }
    return LineHere(h, prn, shape);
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
