// Halftone mode 117: 8-bit chunky lines of the SC-S printers into one 16-bit line per channel,
// limited twice (ink bytes by a factor table, then the 16-bit sum), halftoned by the planar
// halftoner straight into the job driver's output planes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "halftone/core/lin_curve.h"
#include "halftone/screening/planar/dot_lut16.h"
#include "halftone/screening/planar/planar_half.h"
#include "halftone/screening/planar/planar_routine.h"
#include "job/ticket_reading.h"
#include "job/visual_correction.h"
#include "job/vodra_prn.h"

namespace {

// The largest sum four 16-bit inks can reach, 262140; as a limit it cuts nothing.
constexpr int kFullInk16 = 4 * 65535;

// The entries of lines point into the halftone's planes16, so both are filled and cleared
// together. open turns true only once the halftoner has opened, and PlanarLine refuses to work
// before that.
struct PlanarState : CHalftoneFamilyState {
    std::vector<DropletCurveSet> sets;
    std::vector<uint16_t> white;  // 8-bit white value to 16-bit value
    std::vector<unsigned short*> lines;
    int channels = 0;
    bool open = false;
};

// Null when there is no state or when it belongs to another halftone family.
PlanarState* StateOf(CHalftone& h) {
    return dynamic_cast<PlanarState*>(h.familyState.get());
}

// Lowers the four ink bytes so that their sum reaches the 8-bit limit.
void LimitInkBytes(const CHalftone& h, uint8_t* px) {
    // At a limit of 510 with all four inks at 255, t is 1020 and the factors are 153 and 51. The
    // colours lose 255 * 153 / 256 = 152 and K loses 50, leaving 103, 103, 103 and 205, a sum of
    // 514. The loop below takes the last 4 in the order Y, M, C, Y.
    int c = px[0], m = px[1], y = px[2], k = px[3];
    const int L8 = h.totalInkLimit;
    const int t = c + m + y + k;
    if (t <= L8) return;
    const int first = h.LimitFactors2[t][0], second = h.LimitFactors2[t][1];
    // Without K the divisor 306 cancels the 306 in the factor, so each colour loses its plain
    // share (t - limit) / t. With K the smaller divisors cut the colours harder, because K itself
    // gives up much less.
    const int d = k == 0 ? 306 : (c != 0 && m != 0 && y != 0 ? 256 : 236);
    if (c != 0) c -= c * first / d;
    if (m != 0) m -= m * first / d;
    if (y != 0) y -= y * first / d;
    if (k != 0) k -= k * second / d;
    int e = c + m + y + k - L8;
    // K alone never exceeds the limit, so the colours can always take the rest.
    while (e > 0 && (c | m | y) != 0)
        for (int* v : {&y, &m, &c})
            if (e > 0 && *v != 0) --*v, --e;
    // Makes up for a cut that went too far: one pass, at most one step per ink. An ink at 0 stays
    // unused and one at 255 cannot wrap.
    for (int* v : {&k, &c, &m, &y})
        if (e < 0 && *v >= 1 && *v <= 254) ++*v, ++e;
    px[0] = uint8_t(c), px[1] = uint8_t(m), px[2] = uint8_t(y), px[3] = uint8_t(k);
}

// Two lookups per ink: lutBank turns the byte into an index, and the ink curve turns that into the
// 16-bit value.
void InkValues16(const CHalftone& h, const uint8_t* px, int* out) {
    for (int c = 0; c < 4; ++c) out[c] = h.pInkCurves[c][h.lutBank[c][px[c]]];
}

// Scales all inks by the same ratio. With a limit of 100000, the values 50000, 40000, 30000 and 0
// sum to 120000, lose a sixth each and become 41667, 33333, 25000 and 0. Each ink is rounded
// alone, so the sum can miss the limit by a few units.
void LimitInk16(int L16, int* v) {
    const int S = v[0] + v[1] + v[2] + v[3];
    if (S <= L16) return;
    const double r = double(S - L16) / S;
    for (int c = 0; c < 4; ++c)
        if (v[c] != 0) v[c] -= int(std::floor(v[c] * r + 0.5));
}

}  // namespace

// Percent becomes a byte sum, 200 giving 510, and never less than 255 so that full K alone always
// fits. Entries up to the limit stay 0; the table is indexed by the ink sum and so must reach
// 1020.
void BuildPlanarLimitFactors(CHalftone& h, int totalInkPercent) {
    int L8 = int(std::floor(totalInkPercent * 2.55 + 0.5));
    if (L8 <= 254) L8 = 255;
    h.totalInkLimit = L8;
    for (auto& pair : h.LimitFactors2) pair[0] = pair[1] = 0;
    for (int t = L8 + 1; t <= 1020; ++t) {
        h.LimitFactors2[t][0] = int(std::floor(double(t - L8) * 306 / t + 0.5));
        h.LimitFactors2[t][1] = int(std::floor(double(t - L8) * 102 / t + 0.5));
    }
}

namespace {

// Output dots of a line as the planes carry it: what is left once the job driver has cut the
// image to the printable area (the line it hands over starts after the left crop).
int PrintedWidth(const CVodraPrn& prn) {
    return prn.bCropping ? prn.printWidth : prn.imageWidth;
}

// Returns -1 so that a caller can log and fail in one statement.
int Refuse(CVodraPrn* prn, const char* text) {
    prn->Log(0, "PlanarHalf: %s", text);
    return -1;
}

// Frees the line buffers before closing the halftoner, which works because PlanarLine waits for
// each line before it returns. Any PlanarState pointer held by the caller is dead afterwards.
void ReleasePlanar(CHalftone& h, bool closeHalftoner) {
    if (PlanarState* s = StateOf(h)) {
        s->sets.clear();
        s->white.clear();
        s->lines.clear();
        s->open = false;
    }
    h.planes16.clear();
    h.familyState.reset();
    if (closeHalftoner && h.planarHalf) h.planarHalf->CloseJob();
}

int InitPlanar(CHalftone& h, CVodraPrn* prn) {
    IHalf* half = h.planarHalf.get();
    if (half == nullptr) return Refuse(prn, "no planar halftoner");
    const int n = prn->planeCount;
    const int w = PrintedWidth(*prn);
    if (n != 4 && n != 5) return Refuse(prn, "4 or 5 planes expected");
    if (w < 1 || half->m_ChannelCount != n) return Refuse(prn, "image width or channel count does not fit");
    // The line buffers and planes below are sized from w, so a wider channel would run past them.
    for (int i = 0; i < n; ++i)
        if (half->m_ChannelWidth[i] < 0 || half->m_ChannelWidth[i] > w)
            return Refuse(prn, "channel wider than the image");

    // Drops what an earlier job left but does not close the halftoner, which is about to be
    // opened.
    ReleasePlanar(h, false);
    PlanarState& s = h.FamilyState<PlanarState>();
    s.channels = n;

    // A.1: two bits per dot, planes of ceil(w / 4) bytes.
    prn->planeLineBytes = (w + 3) / 4;
    h.bitsPerDot = 2;
    if (!prn->AllocatePlanes(size_t(n) * size_t(prn->planeLineBytes)))
        return Refuse(prn, "no memory for planes");
    // A.2
    if (h.pDbgInterface && h.pOutputImageDesc) {
        DbgImageDesc& d = *h.pOutputImageDesc;
        d.width = prn->planeLineBytes;
        d.sampleFormat = 32773;
        d.bitsPerSample = 2;
        d.reserved[0] = n == 5 ? 32 : 4;
        d.reserved[1] = prn->printerResX == 1440 || prn->printerResY == 1440 ? 2 : 3;
        d.colorCode = 0;
    }
    // A.3: set 0 serves C, M, Y, K and set 1 the fifth channel.
    {
        CDotLutEpson16 luts(-1);
        luts.InitDotLut(prn->modelID, prn->printerResX, prn->printerResY, s.sets);
    }
    const size_t setsNeeded = n > 4 ? 2 : 1;
    if (s.sets.size() < setsNeeded) return Refuse(prn, "no droplet tables for this model and resolution");
    for (size_t k = 0; k < setsNeeded; ++k)
        if (s.sets[k].curves.size() < 2 || s.sets[k].curves.size() > 3)
            return Refuse(prn, "droplet tables incomplete");
    // A.4
    unsigned short codes[3] = {1, 2, 3};
    half->m_OutputLines.clear();
    for (int i = 0; i < n; ++i) {
        const DropletCurveSet& set = s.sets[i < 4 ? 0 : 1];
        // Has to precede OpenJob, after which SetDotLut ignores calls. The local codes array may
        // go out of scope because its values are copied.
        half->SetDotLut(i, std::vector<unsigned short*>(set.curves.begin(), set.curves.end()), codes);
        half->m_BitsPerPixel[i] = 2;
        half->m_OutputLines.push_back(prn->pPlanes + size_t(i) * size_t(prn->planeLineBytes));
    }
    // A.5
    {
        CLinCurveEpson curves(-1);
        ReleaseTableSet(h.inkCurveBlock, h.pInkCurves);
        curves.SetupLinCurve(prn->modelID, prn->printerResX, prn->printerResY, 4, prn->inkType, prn->dotSize,
                             2, n, h.pInkCurves, -1);
        // Taken over before the check for missing curves, so a refusal there still leaves the
        // block with an owner.
        h.inkCurveBlock.reset(h.pInkCurves[0]);
    }
    for (int i = 0; i < n; ++i)
        if (h.pInkCurves[i] == nullptr) {
            // Name the resolution, in the log and in the ticket.
            const std::string reason = "no dot curves for " + std::to_string(prn->printerResX) + " x " +
                                       std::to_string(prn->printerResY) +
                                       " dpi (Output/Prn/Printer/ResolutionX, ResolutionY)";
            if (prn->ticket) ticket_reading::AddJobError(*prn, "The job cannot be printed: " + reason);
            Refuse(prn, "no dot curves for this resolution");
            return Refuse(prn, reason.c_str());
        }
    // A.6: room for the widest packing a channel can take (one level, one bit: 8 ceil(w / 8)).
    const size_t lineValues = 8 * ((size_t(w) + 7) / 8);
    h.planes16.assign(size_t(n), std::vector<uint16_t>(lineValues, 0));
    for (auto& line : h.planes16) s.lines.push_back(line.data());
    // A.7
    BuildPlanarLimitFactors(h, prn->totalInkPercent);
    // A.8
    h.inkLimitTIL = kFullInk16;
    uint8_t full[4] = {255, 255, 255, 255};
    LimitInkBytes(h, full);
    int v4[4];
    InkValues16(h, full, v4);
    const int s4 = v4[0] + v4[1] + v4[2] + v4[3];
    uint8_t cmy[4] = {255, 255, 255, 0};
    h.PreLinTILCMYK16(cmy, 1, 1);
    const int s3 = h.planes16[0][0] + h.planes16[1][0] + h.planes16[2][0];
    h.inkLimitTIL = std::max(s4, s3);
    // The CMY measurement used the line buffers as its output, so its values are wiped.
    for (int c = 0; c < 4; ++c) h.planes16[size_t(c)][0] = 0;
    // A.9
    if (n > 4) {
        const uint8_t* vcc =
            prn->bVisualCorrection && prn->visualCorrection ? prn->visualCorrection->GetLUT(7) : nullptr;
        s.white.resize(256);
        // Multiplying by 257 spreads a byte over the full 16-bit range: 128 becomes 32896 and 255
        // becomes 65535.
        for (int v = 0; v < 256; ++v) s.white[size_t(v)] = uint16_t(257 * (vcc ? vcc[v] : v));
    }
    // A.10
    half->m_Log = prn->logger;
    // Comes last because it reads the output lines, levels and log set above.
    if (!half->OpenJob()) {
        ReleasePlanar(h, true);
        return Refuse(prn, "the planar halftoner did not open");
    }
    StateOf(h)->open = true;
    return 0;
}

int PlanarLine(CHalftone& h, CVodraPrn* prn) {
    PlanarState* s = StateOf(h);
    if (s == nullptr || !s->open || !h.planarHalf || prn->lineData == nullptr) return -1;
    const int n = s->channels;
    const int w = PrintedWidth(*prn);
    const int f = std::max(prn->horizontalFactor, 1);
    // With w = 1001 and a factor of 2 there are 500 input pixels; output pixel 1000 would ask for
    // input 500 and is clamped to 499.
    const int inputPixels = std::max(w / f, 1);
    const bool mirrored = n == 5 && prn->whiteMode != 3 && (prn->whiteOrder == 1 || prn->whiteOrder == 8);
    const int L16 = h.inkLimitTIL;
    uint8_t* line = prn->lineData;
    unsigned short* out[5];
    for (int c = 0; c < n; ++c) out[c] = s->lines[size_t(c)];
    for (int x = 0; x < w; ++x) {
        // Clamped: the last input pixel serves a partial group of output pixels.
        int index = std::min(x / f, inputPixels - 1);
        if (mirrored) index = inputPixels - 1 - index;
        uint8_t* px = line + size_t(index) * size_t(n);
        const bool blank = (px[0] | px[1] | px[2] | px[3] | (n == 5 ? px[4] : 0)) == 0;
        // Blank pixels bypass the curves, so paper stays at 0 whatever a curve holds for no ink.
        if (blank) {
            for (int c = 0; c < n; ++c) out[c][x] = 0;
            continue;
        }
        // Changes the input line in place. When the factor repeats a pixel, later passes find its
        // sum already within the limit and leave it alone.
        LimitInkBytes(h, px);
        int v[4];
        InkValues16(h, px, v);
        LimitInk16(L16, v);
        for (int c = 0; c < 4; ++c) out[c][x] = uint16_t(v[c]);
        // The fifth channel has its own curve and counts toward neither ink limit.
        if (n == 5) out[4][x] = h.pInkCurves[4][s->white[px[4]]];
    }
    h.planarHalf->Process(s->lines);
    const int result = h.planarHalf->WaitOutputBuffers();
    // A 0 also counts as an error: it means Process did not take the line. The page line advances
    // only after success.
    if (result != 1) {
        prn->Log(0, "PlanarHalf: Error in channel");
        return -1;
    }
    h.Finish(prn);
    ++h.pageLine;
    return 0;
}

}  // namespace

// A page phase without a halftoner still reports 0, as does an unknown phase; only opening the job
// and processing a line can fail once prn is given.
int CHalftone::PlanarHalf(CVodraPrn* prn, int phase) {
    if (prn == nullptr) return -1;
    switch (phase) {
        case HALF_OPENJOB:
            return InitPlanar(*this, prn);
        case HALF_OPENPAGE:
            if (planarHalf) planarHalf->OpenPage();
            return 0;
        case HALF_PROCESS:
            return PlanarLine(*this, prn);
        case HALF_CLOSEPAGE:
            if (planarHalf) planarHalf->ClosePage();
            return 0;
        case HALF_CLOSEJOB:
            ReleasePlanar(*this, true);
            return 0;
        default:
            return 0;
    }
}
