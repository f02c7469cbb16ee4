// Type-10 screening: the incremental two-square walk against a brute-force search of the lattice,
// on its own and inside every routine; the film and plate stages; the refusals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "halftone/screening/type10_tiling.h"
#include "spot_fixture.h"

using namespace spottest;

namespace {

// Brute-force reference of the tiling: matrix-1 cells at m (w1, -h2) + n (w2, h1), each with a
// matrix-2 cell under its left end. Finds the one cell that holds dot (x, y).
struct Lattice {
    // Sizes in dots. The matrices are stored row by row and are not owned, so the spot data must
    // outlive this object.
    int w1, h1, w2, h2;
    const std::vector<uint8_t>* m1;
    const std::vector<uint8_t>* m2;

    // Inverts the lattice to find the cell near the dot: with x = m w1 + n w2 and y = -m h2 + n
    // h1, the determinant is the area of one pair of cells. For 8 by 8 with 4 by 4 it is 80, and
    // dot (0, 8) gives m = -0.4 and n = 0.8, so the search starts around (-1, 0) and finds the dot
    // in the matrix-2 cell of (0, 0).
    int Threshold(int x, int y) const {
        const double det = double(w1) * h1 + double(w2) * h2;
        const int m0 = int(std::floor((double(x) * h1 - double(y) * w2) / det));
        const int n0 = int(std::floor((double(x) * h2 + double(y) * w1) / det));
        int found = -1, hits = 0;
        // The whole window is searched without stopping at the first hit, so that overlapping
        // cells are counted as well.
        for (int m = m0 - 16; m <= m0 + 16; ++m)
            for (int n = n0 - 16; n <= n0 + 16; ++n) {
                const int px = m * w1 + n * w2, py = -m * h2 + n * h1;
                const int cx = x - px, cy = y - py;
                if (cx >= 0 && cx < w1 && cy >= 0 && cy < h1) {
                    found = (*m1)[size_t(cy * w1 + cx)];
                    ++hits;
                }
                if (cx >= 0 && cx < w2 && cy >= h1 && cy < h1 + h2) {
                    found = (*m2)[size_t((cy - h1) * w2 + cx)];
                    ++hits;
                }
            }
        // Exactly one hit means neither gap nor overlap at this dot. With no hit the function
        // returns -1, which no matrix byte can equal.
        EXPECT_EQ(hits, 1) << "dot " << x << "," << y << " lies in " << hits << " cells";
        return found;
    }
};

// Spot data of one separation with distinct thresholds: matrix 1 below 128, matrix 2 from 128.
tsSpotDataEx OneSeparation(int w1, int h1, int w2, int h2) {
    // Despite the name, all separations are filled, with the same data. The thresholds stay
    // distinct only while each matrix has at most 128 dots; the largest used here has 64.
    tsSpotDataEx spot;
    spot.ResetTiling();
    for (int s = 0; s < kSpotSeparations; ++s) {
        // The order is both widths, then both heights. Square cells would hide a mix-up, which is
        // one reason for the oblong shapes in the test below.
        spot.geometry[s] = {w1, w2, h1, h2};
        spot.matrix1[s].resize(size_t(w1 * h1));
        spot.matrix2[s].resize(size_t(w2 * h2));
        for (size_t i = 0; i < spot.matrix1[s].size(); ++i) spot.matrix1[s][i] = uint8_t(i);
        for (size_t i = 0; i < spot.matrix2[s].size(); ++i) spot.matrix2[s][i] = uint8_t(128 + i);
    }
    return spot;
}

}  // namespace

// Compares the walk dot by dot with the search. The shapes include oblong cells, a matrix 2 larger
// than matrix 1, equal squares and cells of a single dot.
TEST(Type10Tiling, WalkAgreesWithTheLatticeForManyCellShapes) {
    struct Shape {
        int w1, h1, w2, h2;
    };
    const Shape shapes[] = {{8, 8, 4, 4}, {5, 5, 3, 3},   {3, 3, 7, 7},  {1, 1, 1, 1}, {6, 4, 2, 5},
                            {4, 7, 9, 2}, {11, 3, 1, 11}, {2, 9, 10, 1}, {7, 7, 7, 7}, {1, 5, 6, 1}};
    for (const Shape& sh : shapes) {
        SCOPED_TRACE(testing::Message() << sh.w1 << "x" << sh.h1 << " / " << sh.w2 << "x" << sh.h2);
        tsSpotDataEx spot = OneSeparation(sh.w1, sh.h1, sh.w2, sh.h2);
        const Lattice ref{sh.w1, sh.h1, sh.w2, sh.h2, &spot.matrix1[0], &spot.matrix2[0]};
        // Three pairs of cells and a remainder across, four and a remainder down, so that the walk
        // passes many cell borders in both directions.
        const int width = 3 * (sh.w1 + sh.w2) + 7;
        const int lines = 4 * (sh.h1 + sh.h2) + 3;
        // The test moves spot.line on itself, in step with y: beginning a line does not do it.
        // Lines are taken in order from 0, because the walk builds on the state left by the lines
        // before.
        for (int y = 0; y < lines; ++y, ++spot.line) {
            TiledLineCursor c = BeginTiledLine(spot, 0);
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(c.Next(x), ref.Threshold(x, y)) << "x " << x << " y " << y;
        }
    }
}

TEST(Type10Tiling, EightAndFourExample) {
    tsSpotDataEx spot = OneSeparation(8, 8, 4, 4);
    // Walks through each line up to y instead of jumping there, since the tiling state advances
    // line by line. It can only go forwards: for a line already passed the loop does not run and
    // the result is empty, so the calls below must come in rising order.
    auto lineAt = [&](int y) {
        std::vector<int> out;
        while (spot.line <= y) {
            TiledLineCursor c = BeginTiledLine(spot, 0);
            out.clear();
            for (int x = 0; x < 28; ++x) out.push_back(c.Next(x));
            ++spot.line;
        }
        return out;
    };
    const std::vector<int> line0 = lineAt(0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(line0[x], x);               // matrix 1 row 0
    for (int x = 8; x < 16; ++x) EXPECT_EQ(line0[x], 4 * 8 + x - 8);  // matrix 1 row 4
    for (int x = 16; x < 20; ++x) EXPECT_EQ(line0[x], 128 + x - 16);  // matrix 2 row 0
    for (int x = 20; x < 28; ++x) EXPECT_EQ(line0[x], x - 20);        // matrix 1 row 0 again
    EXPECT_EQ(lineAt(8)[0], 128);                                     // matrix 2 under the first cell
    // The cell with m = -1 and n = 1 has its corner at (-4, 12), so dot 0 is its column 4 and
    // reads threshold 4.
    EXPECT_EQ(lineAt(12)[0], 4);                                      // cell at column -4, row 0
}

namespace {

// How a threshold t decides a dot: the one-bit rule prints at t up to and including the value, the
// other two only below it. Two-bit dots have levels 1 to 3, plate dots just level 1.
enum class Rule { OneBit, TwoBit, Plate };

struct RoutineCase {
    // The name as logged at init job. It is compared with the log to prove which routine was
    // chosen, and it also steers the expected planes.
    const char* routine;
    int bits;
    // Grey cases set both separation flags of the job and feed one value per dot instead of four.
    bool grey;
    int media;
    int model;
    int colorMode;
    int greyFlag;  // -1: as the dispatch leaves it
    Rule rule;
    bool resetsAtPage;
};

// The expected planes of one line: for each plane, the dot values by the case's rule, with the
// thresholds from the lattice reference.
struct Expect {
    std::vector<int> dots[4];
};

// Gives the separation whose screen plane p uses. In colour mode 13 plane 0 takes separation 3 and
// planes 1 to 3 take 0 to 2, except in the X880 routine and in routines whose name begins with
// "ScreenType10", which keep the plain order.
int PlaneSeparation(const RoutineCase& rc, int p) {
    if (rc.colorMode == 13 && std::string(rc.routine) != "Type10_CMYK_VDS_ChunkyX880" &&
        std::string(rc.routine).rfind("ScreenType10", 0) != 0) {
        // Indexed by output plane, giving the separation.
        const int kcmy[4] = {3, 0, 1, 2};
        return kcmy[p];
    }
    return p;
}

// Output planes of a grey case's dot.
std::vector<int> GreyTargets(const RoutineCase& rc, bool flag) {
    // The order of these checks matters. The direct-plate routine has its own rule, then a cleared
    // flag sends the dot to black whatever the medium, and only after that does the medium count.
    const std::string r = rc.routine;
    if (r == "Type10_CMYK_Gray_DirectPlate") return {flag ? 0 : 3};
    if (!flag) return {3};
    if (IsPlateMedium(rc.media)) return {0};
    // The one-bit routine accepts every film medium here, the others just 999 and 4099. A grey
    // two-bit job on medium 4104 with the flag set therefore prints on all four planes.
    if (r == "Type10_CMYK_Gray" ? IsFilmMedium(rc.media) : (rc.media == 999 || rc.media == 4099)) return {3};
    return {0, 1, 2, 3};
}

}  // namespace

// Opens a job for each case, screens two pages of 17 lines and compares every dot of all four
// planes with a prediction built from the lattice search.
TEST(Type10Screening, EveryRoutineFollowsTheLatticeOnTracerScreens) {
    // Rows with the same routine differ in colour mode, medium, model or a forced grey flag,
    // because each of these can change the planes or the routine chosen.
    const RoutineCase cases[] = {
        {"Type10_CMYK", 1, false, 0, 0, 4, -1, Rule::OneBit, false},
        {"Type10_CMYK", 1, false, 0, 0, 13, -1, Rule::OneBit, false},
        {"Type10_CMYK", 1, false, 0, 141, 4, -1, Rule::OneBit, false},
        {"ScreenType10", 1, false, 0, 146, 4, -1, Rule::OneBit, false},
        {"ScreenType10", 1, false, 4096, 146, 4, -1, Rule::OneBit, false},
        {"Type10_CMYK_Gray", 1, true, 0, 0, 4, -1, Rule::OneBit, true},
        {"Type10_CMYK_Gray", 1, true, 4096, 0, 4, 0, Rule::OneBit, true},
        {"Type10_CMYK_RavEdiz", 1, false, 4099, 0, 4, -1, Rule::OneBit, true},
        {"Type10_CMYK_RavEdiz", 1, false, 4104, 0, 4, 0, Rule::OneBit, true},
        {"Type10_CMYK_Gray_RavEdiz", 1, true, 999, 0, 4, 0, Rule::OneBit, true},
        {"Type10_CMYK_VDS_CHUNKY", 2, false, 0, 0, 4, -1, Rule::TwoBit, false},
        {"Type10_CMYK_VDS_CHUNKY", 2, false, 0, 0, 13, -1, Rule::TwoBit, false},
        {"Type10_CMYK_Gray_VDS_Chunky", 2, true, 0, 0, 4, -1, Rule::TwoBit, true},
        {"Type10_CMYK_Gray_VDS_Chunky", 2, true, 4096, 141, 4, -1, Rule::TwoBit, true},
        {"Type10_CMYK_Gray_VDS_Chunky", 2, true, 999, 0, 4, -1, Rule::TwoBit, true},
        {"Type10_CMYK_Gray_VDS_Chunky", 2, true, 4104, 0, 4, -1, Rule::TwoBit, true},
        {"Type10_CMYK_VDS_ChunkyX880", 2, false, 0, 141, 4, -1, Rule::TwoBit, false},
        {"ScreenType10_VDS_L3", 2, false, 0, 146, 4, -1, Rule::TwoBit, false},
        {"Type10_CMYK_DirectPlate", 2, false, 4096, 0, 4, -1, Rule::Plate, true},
        {"Type10_CMYK_Gray_DirectPlate", 2, true, 4096, 150, 4, -1, Rule::Plate, true},
        {"Type10_CMYK_Gray_DirectPlate", 2, true, 4096, 150, 4, 0, Rule::Plate, true},
    };
    // The first pair starts with the larger matrix 1; in the second, matrix 1 has sides 2 to 5 and
    // stays smaller than matrix 2 in all four separations.
    const int sizes[][2] = {{5, 3}, {2, 6}};
    for (const RoutineCase& rc : cases) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message()
                         << rc.routine << " media " << rc.media << " model " << rc.model << " mode "
                         << rc.colorMode << " flag " << rc.greyFlag << " A " << size[0] << " B " << size[1]);
            prntest::TempDir dir;
            const SpotSpec spotSpec = Type10Spec(size[0], size[1]);
            // Not a multiple of 8 or 4, so the last byte of a plane is only partly used at either
            // depth.
            const int width = 37;
            Job job(width, rc.bits, WriteSpot(dir, "job.spt", spotSpec));
            // The settings must be in place before Open, because the routine is chosen at init
            // job.
            job.prn->mediaTypeID = rc.media;
            job.prn->modelID = rc.model;
            job.prn->colorMode = rc.colorMode;
            job.prn->printerResX = job.prn->printerResY = 720;
            job.prn->bPrintSeparations = job.prn->bSeparationsBlack = rc.grey;
            job.prn->dotCreatorIDs = {1, 2};
            job.h->screeningDotLevels = 3;
            for (int k = 0; k < 4; ++k) job.prn->inkLimits[size_t(k)] = 10000;
            ASSERT_EQ(job.Open(), 0);
            ASSERT_TRUE(job.log.Has(3000, std::string(rc.routine) + ": init job"));
            // Forced after Open, since the dispatch sets the flag itself and would overwrite an
            // earlier value.
            if (rc.greyFlag >= 0) job.h->bGrayScreening = uint8_t(rc.greyFlag);
            const bool flag = job.h->bGrayScreening != 0;
            ScreeningState& st = ScreeningOf(*job.h);
            // jobLine counts through both pages, from 0 to 33; dotsSet guards against a comparison
            // of nothing but blanks.
            int jobLine = 0, dotsSet = 0;
            for (int page = 1; page <= 2; ++page) {
                job.prn->pageNumber = page;
                ASSERT_EQ(job.Page(), 0);
                for (int l = 0; l < 17; ++l, ++jobLine) {
                    const int y = rc.resetsAtPage ? l : jobLine;
                    std::vector<uint8_t> line(size_t(width) * 4);
                    for (size_t i = 0; i < line.size(); ++i) {
                        const int b = int((i * 37 + size_t(jobLine) * 11) % 256);
                        // Bytes below 40 become 0, so that blank dots occur among the inked ones
                        // in the same line.
                        line[i] = uint8_t(b < 40 ? 0 : b);
                    }
                    ASSERT_EQ(job.Line(line), 0);
                    // The prediction starts from the values the routine itself has scaled, so this
                    // test judges the screening and not the scaling. They have to be read after
                    // the call to Line, which fills them.
                    const std::vector<int32_t>& values = st.scaledLine;
                    const int stride = rc.grey ? 1 : 4;
                    Expect want;
                    for (auto& d : want.dots) d.assign(size_t(width), 0);
                    // A grey job prints one separation per page, chosen by the page number.
                    const int pageSep = page == 1 ? 1 : 2;
                    for (int p = 0; p < (rc.grey ? 1 : 4); ++p) {
                        const int s = rc.grey ? pageSep : PlaneSeparation(rc, p);
                        const Sep& sep = spotSpec.sep[s];
                        const Lattice ref{sep.a, sep.a, sep.b, sep.b, &sep.m1, &sep.m2};
                        for (int x = 0; x < width; ++x) {
                            const int v = values[size_t(x * stride + p)];
                            const int t = ref.Threshold(x, y);
                            int level = 0;
                            // A zero value must stay blank even at threshold 0, where the
                            // inclusive one-bit comparison would otherwise print it.
                            if (v != 0) {
                                if (rc.rule == Rule::OneBit) {
                                    level = t <= ExpectedDiv4095(v) ? 1 : 0;
                                } else if (rc.rule == Rule::Plate) {
                                    // Scales 0..4095 to 0..255 with rounding: 2048 gives 127.53,
                                    // and so 128.
                                    const int small = int(std::trunc(v * 255.0 / 4095 + 0.5));
                                    level = t < small ? 1 : 0;
                                } else {
                                    // Tried from the largest droplet down; the first table whose
                                    // entry lies above the threshold gives the level.
                                    const uint16_t* const* luts = job.h->pDotLuts;
                                    if (luts[2][v] != 0 && t < luts[2][v])
                                        level = 3;
                                    else if (luts[1][v] != 0 && t < luts[1][v])
                                        level = 2;
                                    else if (luts[0][v] != 0 && t < luts[0][v])
                                        level = 1;
                                }
                            }
                            if (!level) continue;
                            // Colour dots normally go to their own plane. The plate rule and
                            // ScreenType10 on a plate medium gather all separations in plane 0,
                            // and the film routine without its grey flag gathers them in plane 3.
                            std::vector<int> targets;
                            if (rc.grey)
                                targets = GreyTargets(rc, flag);
                            else if (rc.rule == Rule::Plate ||
                                     (std::string(rc.routine) == "ScreenType10" && IsPlateMedium(rc.media)))
                                targets = {0};
                            else if (std::string(rc.routine) == "Type10_CMYK_RavEdiz" && !flag)
                                targets = {3};  // without the grey flag every separation goes to black
                            else
                                targets = {p};
                            // Combined with OR because several separations can share a plane. In
                            // those cases the level is 1 at most, so levels of different droplets
                            // are not mixed.
                            for (int q : targets) want.dots[q][size_t(x)] |= level;
                            ++dotsSet;
                        }
                    }
                    // Planes that should stay empty are compared too, so ink on a wrong plane
                    // fails the test.
                    for (int p = 0; p < 4; ++p)
                        for (int x = 0; x < width; ++x) {
                            const int got = rc.bits == 1 ? int(job.Dot(p, x)) : job.Level(p, x);
                            ASSERT_EQ(got, want.dots[p][size_t(x)])
                                << "page " << page << " line " << l << " plane " << p << " x " << x;
                        }
                }
                // Only the page is closed; the job stays open, so a tiling that runs on can carry
                // into page 2.
                job.h->ClosePage(job.prn.get());
            }
            // Without this the case would also pass if both the routine and the prediction left
            // the pages blank.
            EXPECT_GT(dotsSet, 200);
        }
    }
}

namespace {

// A two-stage job opened on a tracer file.
struct FilmJob {
    // Declared before the job, so that it is destroyed after it and the spot file outlasts its
    // user.
    prntest::TempDir dir;
    std::unique_ptr<Job> job;
    // Leaves the job unopened, so that a test can still change model or ink type. The limits are
    // in hundredths of a percent, ordered C, M, Y, K.
    FilmJob(int bits, bool grey, int media, std::array<int, 4> limits, int width = 16) {
        job = std::make_unique<Job>(width, bits, WriteSpot(dir, "job.spt", Type10Spec(4, 2)));
        job->prn->mediaTypeID = media;
        job->prn->bPrintSeparations = job->prn->bSeparationsBlack = grey;
        for (int k = 0; k < 4; ++k) job->prn->inkLimits[size_t(k)] = limits[size_t(k)];
    }
};

}  // namespace

TEST(Type10Film, CurvesAndTableBankFromTheChannelLimits) {
    // Gray film: curve 3 falls from the black limit, curves 0..2 rise from C, M, Y.
    FilmJob f(1, true, 999, {6000, 0, 10000, 7500});
    ASSERT_EQ(f.job->Open(), 0);
    ASSERT_TRUE(f.job->log.Has(3000, "Type10_CMYK_Gray_RavEdiz: init job"));
    const auto& c = ScreeningOf(*f.job->h).filmCurve;
    // Rising at 60 %: trunc(0.5 + (j - 1) x 0.6).
    EXPECT_EQ(c[0][1], 0);
    EXPECT_EQ(c[0][2], 1);
    EXPECT_EQ(c[0][11], 6);
    // 0.5 + 4094 x 0.6 = 2456.9, cut to 2456. The curve ends at 60 % of full scale.
    EXPECT_EQ(c[0][4095], 2456);
    // An absent limit (0) counts as 100 %: the rising curve is j - 1.
    for (int j : {1, 2, 100, 4095}) EXPECT_EQ(c[1][size_t(j)], j - 1);
    // Falling at 75 %: step 0.25, trunc(0.5 + 4095 - (j - 1) x 0.25).
    EXPECT_EQ(c[3][1], 4095);
    EXPECT_EQ(c[3][2], 4095);
    EXPECT_EQ(c[3][1000], 3845);
    // 0.5 + 4095 - 4093 x 0.25 = 3072.25, cut to 3072.
    EXPECT_EQ(c[3][4094], 3072);
    // The bank: v x 16 scaled by 10000 / L, at most 4095; entry 0 kept.
    EXPECT_EQ(f.job->h->lutBank[0][100], 1600 * 10000 / 6000);
    // 4080 x 10000 / 6000 would be 6800, so the cap applies.
    EXPECT_EQ(f.job->h->lutBank[0][255], 4080 * 10000 / 6000 > 4095 ? 4095 : 4080 * 10000 / 6000);
    EXPECT_EQ(f.job->h->lutBank[1][100], 1600);  // limit 0 as 100 %: no division by zero
    // 3200 x 10000 / 7500 = 4266, capped as well.
    EXPECT_EQ(f.job->h->lutBank[3][200], 4095);
    EXPECT_EQ(f.job->h->lutBank[3][0], 0);

    // On a plate all four curves fall from full scale, where the grey film above has three rising
    // ones.
    FilmJob plate(2, false, 4096, {10000, 5000, 10000, 0});
    ASSERT_EQ(plate.job->Open(), 0);
    ASSERT_TRUE(plate.job->log.Has(3000, "Type10_CMYK_DirectPlate: init job"));
    const auto& p = ScreeningOf(*plate.job->h).filmCurve;
    for (int j : {1, 2, 2000, 4095}) {
        EXPECT_EQ(p[0][size_t(j)], 4095);  // 100 %: flat
        EXPECT_EQ(p[3][size_t(j)], 4095);  // absent: as 100 %
    }
    EXPECT_EQ(p[1][4095], 2048);  // 50 %: trunc(0.5 + 4095 - 4094 x 0.5)
    // The plate droplets: the small one only, v on 0..255.
    EXPECT_EQ(plate.job->h->pDotLuts[0][4095], 255);
    EXPECT_EQ(plate.job->h->pDotLuts[0][2048], 128);
    // Zero tables for the two larger droplets keep them from being printed at any threshold.
    EXPECT_EQ(plate.job->h->pDotLuts[1][4095], 0);
    EXPECT_EQ(plate.job->h->pDotLuts[2][4095], 0);
    EXPECT_EQ(plate.job->Close(), 0);
    // The state object can still be read after Close, but its curves have been released.
    EXPECT_TRUE(ScreeningOf(*plate.job->h).filmCurve[0].empty());
}

// Calls the second stage directly with handmade bytes and rasters, so that the edge rule and the
// row shift can be seen apart from the spot screen.
TEST(Type10Film, SecondStageEdgesAndRasterRows) {
    FilmJob f(1, false, 4099, {10000, 10000, 10000, 10000});
    ASSERT_EQ(f.job->Open(), 0);
    CHalftone& h = *f.job->h;
    // Raster 257 x 257 of 4095 but row 128 all 0.
    std::vector<uint16_t> raster(257 * 257, 4095);
    std::fill(raster.begin() + 128 * 257, raster.begin() + 129 * 257, 0);
    h.pThresholdMatrix = raster.data();
    h.matrixWidth = h.matrixHeight = 257;
    // With the counter at 0 an unshifted separation reads row 0 and a shifted one row 128, the
    // only row that prints flat areas.
    ScreeningOf(h).lineCounter = 0;
    {
        // Rises of 2 or more are edges; a rise of exactly 1 is not.
        std::vector<uint8_t> b = {5, 3, 4, 4, 0, 0, 7, 6};
        for (int bits : {1, 2}) {
            h.bitsPerDot = bits;
            std::vector<uint8_t> plane(4, 0);
            // Separation 1 reads the plain row, full of 4095, so whatever prints here does so as
            // an edge.
            EXPECT_EQ(h.DirectPlateSE2(8, b.data(), plane.data(), 1), 0);
            // Dot 0 stands 2 above dot 1, dot 3 stands 4 above dot 4 and dot 6 stands 7 above dot
            // 5. Dot 2 is just 1 above dot 1. Dot 7 is below its left neighbour, and the end of
            // the line does not count as an edge.
            const bool want[8] = {true, false, false, true, false, false, true, false};
            for (int x = 0; x < 8; ++x) {
                const int level =
                    bits == 1 ? (plane[0] >> (7 - x)) & 1 : (plane[x / 4] >> (6 - 2 * (x % 4))) & 3;
                EXPECT_EQ(level, want[x] ? 1 : 0) << "bits " << bits << " x " << x;  // small dots only
            }
        }
    }
    // The loop above left the depth at 2; the checks below read one bit per dot.
    h.bitsPerDot = 1;
    // A flat line of 1 has no edges, so the raster row alone decides whether the dots print.
    std::vector<uint8_t> flat(16, 1);
    for (int sep = 0; sep < 6; ++sep) {
        std::vector<uint8_t> plane(2, 0);
        h.DirectPlateSE2(16, flat.data(), plane.data(), sep);
        const bool shifted = sep == 0 || sep == 2 || sep == 5;
        EXPECT_EQ(plane[0], shifted ? 0xFF : 0x00) << sep;
    }
    // 367 x 179: the shift is 59 lines, taken with the halftoner's line counter.
    std::vector<uint16_t> wide(367 * 179, 4095);
    // 59 + 150 = 209 wraps round the 179 rows to row 30, so the case also covers a shift past the
    // bottom of the raster.
    const int y = 150, row = (59 + y) % 179;
    std::fill(wide.begin() + row * 367, wide.begin() + (row + 1) * 367, 0);
    h.pThresholdMatrix = wide.data();
    h.matrixWidth = 367, h.matrixHeight = 179;
    ScreeningOf(h).lineCounter = y;
    std::vector<uint8_t> plane(2, 0);
    h.DirectPlateSE2(16, flat.data(), plane.data(), 0);
    EXPECT_EQ(plane[0], 0xFF);
    // Cleared first, since ink left from separation 0 would hide the result. Separation 3 reads
    // row 150, still 4095, and prints nothing.
    plane.assign(2, 0);
    h.DirectPlateSE2(16, flat.data(), plane.data(), 3);
    EXPECT_EQ(plane[0], 0x00);
    // The rasters are local vectors that are destroyed before the job, so the job must not keep a
    // pointer to them.
    h.pThresholdMatrix = nullptr;
}

// Models 132, 160 and 162 are refused with -44 unless the ink type is 67, in grey and in colour
// alike. The other two models open with any ink type tried here and use a different droplet.
TEST(Type10Film, VariableDotFilmNeedsInkTypeSixtySevenOnThreeModels) {
    struct Case {
        int model, inkType;
        bool grey;
        int result;
        int droplet;  // the only droplet table left, -1: refused
    };
    const Case cases[] = {{132, 66, false, -44, -1}, {160, 0, true, -44, -1}, {162, 67, false, 0, 1},
                          {132, 67, true, 0, 1},     {0, 66, false, 0, 2},    {141, 1, true, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << " ink " << c.inkType << " grey " << c.grey);
        FilmJob f(2, c.grey, 4099, {10000, 10000, 10000, 10000});
        f.job->prn->modelID = c.model;
        f.job->prn->inkType = c.inkType;
        EXPECT_EQ(f.job->Open(), c.result);
        // Compares two truth values: the message must appear for a refused job and must be absent
        // for an accepted one. Its text names the grey routine for colour jobs too.
        EXPECT_EQ(f.job->log.Has(0, "Type10_CMYK_Gray_VDS_Chunky: RavEdiz not allowed with this ink type"),
                  c.result == -44);
        // A refused job has no droplet tables to look at.
        if (c.droplet < 0) continue;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(f.job->h->pDotLuts[k][4095], k == c.droplet ? 255 : 0);
            EXPECT_EQ(f.job->h->pDotLuts[k][2048], k == c.droplet ? 128 : 0);
        }
    }
}

// The last argument makes each pixel two dots wide, so the 16 bytes below are four pixels of four
// channels spread over 8 dots.
TEST(Type10Screening, ScreenModelRepeatsEachPixelOverItsDots) {
    prntest::TempDir dir;
    Job job(8, 1, WriteSpot(dir, "job.spt", Type10Spec(3, 2)), 2);
    job.prn->modelID = 146;
    ASSERT_EQ(job.Open(), 0);
    ASSERT_TRUE(job.log.Has(3000, "ScreenType10: init job"));
    std::vector<uint8_t> line = {200, 100, 50, 25, 0, 0, 0, 0, 10, 20, 30, 40, 1, 0, 0, 0};
    ASSERT_EQ(job.Line(line), 0);
    const std::vector<int32_t>& v = ScreeningOf(*job.h).scaledLine;
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(v[0 * 4 + c], v[1 * 4 + c]);
        // Rules out that the two dots match merely because both are blank.
        EXPECT_NE(v[0 * 4 + c], 0);
        // Dots 2 and 3 belong to the second pixel, which is blank; dots 4 and 5 below belong to
        // the third.
        EXPECT_EQ(v[2 * 4 + c], 0);
        EXPECT_EQ(v[3 * 4 + c], 0);
        EXPECT_EQ(v[4 * 4 + c], v[5 * 4 + c]);
    }
}

TEST(Type10Screening, GreyOneBitNamesItsPlanesByMedium) {
    struct Case {
        int media;
        const char* line;
    };
    const Case cases[] = {{999, "\tuse only K for grayed separations"},
                          {4104, "\tuse only K for grayed separations"},
                          {4096, "\tuse only C for grayed separations"},
                          {0, "\tuse CMYK for grayed separations"}};
    for (const Case& c : cases) {
        prntest::TempDir dir;
        Job job(8, 1, WriteSpot(dir, "job.spt", Type10Spec(3, 2)));
        job.prn->bPrintSeparations = job.prn->bSeparationsBlack = true;
        job.prn->mediaTypeID = c.media;
        // The film media take the two-stage routine; the grey one-bit routine is called directly.
        job.h->bGrayScreening = 1;
        ASSERT_EQ(job.Open(), 0);
        // Drops what init job has logged, so that the plane message can only come from the direct
        // call.
        job.log.clear();
        // Set again because opening the job may have changed the flag, and the medium is looked at
        // only when it is set.
        job.h->bGrayScreening = 1;
        EXPECT_EQ(job.h->Type10_CMYK_Gray(job.prn.get(), HALF_OPENJOB), 0);
        EXPECT_TRUE(job.log.Has(3000, c.line)) << c.media;
    }
}

TEST(Type10Film, OneBitInputSkipsTheSpotThresholdAndKeepsItsValue) {
    // A flat line of one value: with the one-bit input flag the first stage hands every dot on as
    // Div4095[v], whatever the spot threshold; the second stage then prints where Mul4095 of
    // that byte reaches the raster. A flat line has no edges, so a constant raster just above
    // Mul4095[Div4095[v]] prints nothing and one at it prints everything. Without the flag the
    // black-limit curve (4095 at 100 %) would make every byte 255.
    const int width = 24;
    // Scaled by 16 like the other inputs, which the check on scaledLine below confirms.
    const uint8_t input = 20;  // 320 through the tables
    for (int flag : {1, 0}) {
        SCOPED_TRACE(flag);
        FilmJob f(1, false, 4099, {10000, 10000, 10000, 10000}, width);
        ASSERT_EQ(f.job->Open(), 0);
        ASSERT_TRUE(f.job->log.Has(3000, "Type10_CMYK_RavEdiz: init job"));
        CHalftone& h = *f.job->h;
        h.bOneBitGray = uint8_t(flag);
        // Kept so that the job gets its own raster and sizes back before it is torn down.
        uint16_t* const loaded = h.pThresholdMatrix;
        const int rw = h.matrixWidth, rh = h.matrixHeight;
        ASSERT_EQ(f.job->Page(), 0);
        std::vector<uint8_t> line(size_t(width) * 4, input);
        const int v = input * 16;
        const int byte = ExpectedDiv4095(v);
        const int reach = int(std::lround(byte * 4095.0 / 255));
        struct Raster {
            int threshold;
            bool prints;  // with the flag
        };
        // The last two rasters are one step apart and pin the comparison down: a threshold equal
        // to the value prints, one higher does not.
        for (Raster r : {Raster{0, true}, Raster{reach, true}, Raster{reach + 1, false}}) {
            std::vector<uint16_t> raster(257 * 257, uint16_t(r.threshold));
            h.pThresholdMatrix = raster.data();
            h.matrixWidth = h.matrixHeight = 257;
            ASSERT_EQ(f.job->Line(line), 0);
            ASSERT_EQ(ScreeningOf(h).scaledLine[0], v);
            int dots = 0;
            for (int p = 0; p < 4; ++p)
                for (int x = 0; x < width; ++x) dots += f.job->Dot(p, x);
            // With the flag it is all or nothing, 4 x 24 = 96 dots or none. Without it some dots
            // print and some do not, whichever raster is in place.
            if (flag)
                EXPECT_EQ(dots, r.prints ? 4 * width : 0) << "raster " << r.threshold;
            else  // the spot threshold decides, and what passes it prints at any raster
                EXPECT_TRUE(dots > 0 && dots < 4 * width) << "raster " << r.threshold << ": " << dots;
        }
        h.pThresholdMatrix = loaded;
        h.matrixWidth = rw, h.matrixHeight = rh;
    }
}

TEST(Type10Film, WithoutTheGreyFlagEverySeparationTakesTheBlackPlaneAndItsRasterRow) {
    // Every buffer goes through the second stage as separation 3, whose raster row is the plain
    // one; separations 0 and 2 would take the row 128 lines further. The one-bit input flag
    // makes the bytes small and flat, so only the raster decides.
    const int width = 24;
    FilmJob f(1, false, 4099, {10000, 10000, 10000, 10000}, width);
    ASSERT_EQ(f.job->Open(), 0);
    CHalftone& h = *f.job->h;
    // Both flags are set after Open, which would otherwise have the last word on the grey flag.
    h.bOneBitGray = 1;
    h.bGrayScreening = 0;
    uint16_t* const loaded = h.pThresholdMatrix;
    const int rw = h.matrixWidth, rh = h.matrixHeight;
    ASSERT_EQ(f.job->Page(), 0);
    std::vector<uint8_t> line(size_t(width) * 4, 20);
    // Two rounds with the printing row in opposite places: first where a shifted separation would
    // look, then on the plain row.
    for (bool plainPrints : {false, true}) {
        SCOPED_TRACE(plainPrints);
        // Read again in each round, just before the line is screened, so that the zero row is
        // placed for that very line.
        const int y = ScreeningOf(h).lineCounter;
        std::vector<uint16_t> raster(257 * 257, 4095);
        // The two rows lie 128 apart in a raster of 257 and so cannot coincide.
        const int plain = y % 257, shifted = (128 + y) % 257;
        std::fill_n(raster.begin() + (plainPrints ? plain : shifted) * 257, 257, uint16_t(0));
        h.pThresholdMatrix = raster.data();
        h.matrixWidth = h.matrixHeight = 257;
        ASSERT_EQ(f.job->Line(line), 0);
        // Planes 0 to 2 must stay empty in both rounds, and plane 3 prints in full only when the
        // plain row is the zero one. If a separation kept its own number, the first round would
        // show ink.
        for (int p = 0; p < 4; ++p)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(f.job->Dot(p, x), p == 3 && plainPrints) << "plane " << p << " x " << x;
    }
    // The vector used in the last round no longer exists here, so the job's own raster goes back
    // before the job is destroyed.
    h.pThresholdMatrix = loaded;
    h.matrixWidth = rw, h.matrixHeight = rh;
}
