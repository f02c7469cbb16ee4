// The node tables of the photo printer's variable-dot screen, every node of every curve, as the
// printer's droplet, black-split, total-ink and per-ink curve sets give them; the slots after the
// last node stay (0, 0).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "halftone/se1/se2_nodes.h"

namespace {

using Nodes = std::vector<std::pair<int, int>>;

// Copies count nodes into pairs, so that a whole row compares in one EXPECT_EQ and a mismatch
// prints both lists. No bound is checked here: count must not exceed the slots of the row that
// points leads to.
Nodes Read(const tagPOINT* points, int count) {
    Nodes n;
    for (int i = 0; i < count; ++i) n.push_back({points[i].x, points[i].y});
    return n;
}

// One expected curve. The points member refers into the table under test and copies nothing. For
// the ten-slot tables count is taken from the count array that goes with the table; for the
// four-slot linearization rows it is the literal 4, since those rows are full.
struct Curve {
    const char* name;
    const tagPOINT* points;  // a row of `slots` nodes
    int slots;
    int count;  // nodes the code says the row holds
    // Nodes in rising x, without the (0, 0) padding; the size also sets where the padding check
    // begins.
    Nodes want;
};

// Builds a four-node curve with fixed ends: it starts at (0, 0) and its last node lies at x = 255,
// so the two inner nodes and the last y are all that is given. Lin({127, 94}, {230, 170}, 189)
// yields (0, 0), (127, 94), (230, 170), (255, 189).
Nodes Lin(std::pair<int, int> a, std::pair<int, int> b, int y3) {
    return {{0, 0}, a, b, {255, y3}};
}

}  // namespace

TEST(Se2NodeTables, EveryNodeAsTheSetsGiveIt) {
    using namespace se1;
    // Output equals input at all four nodes. Six rows share it: the light black at 1440 and the
    // last five inks at 720.
    const Nodes identity = Lin({127, 127}, {230, 230}, 255);
    const Curve curves[] = {
        {"1440x1440 smaller", ptDotLut1440x1440[0], 10, kPtDotLut1440x1440Counts[0],
         {{0, 0}, {152, 30}, {240, 124}, {255, 166}}},
        {"1440x1440 bigger", ptDotLut1440x1440[1], 10, kPtDotLut1440x1440Counts[1],
         {{0, 0}, {202, 0}, {237, 51}, {247, 98}, {255, 166}}},
        {"1440x1440 light smaller", ptDotLut1440x1440Light[0], 10, kPtDotLut1440x1440LightCounts[0],
         {{0, 0}, {127, 64}, {230, 209}, {255, 255}}},
        {"1440x1440 light bigger", ptDotLut1440x1440Light[1], 10, kPtDotLut1440x1440LightCounts[1],
         {{0, 0}, {118, 0}, {204, 56}, {230, 128}, {255, 255}}},
        {"1440x720 light smaller", ptDotLut1440x720Light[0], 10, kPtDotLut1440x720LightCounts[0],
         {{0, 0}, {127, 88}, {255, 255}}},
        {"1440x720 light bigger", ptDotLut1440x720Light[1], 10, kPtDotLut1440x720LightCounts[1],
         {{0, 0}, {135, 0}, {210, 52}, {240, 152}, {255, 255}}},
        {"1440x720 smaller", ptDotLut1440x720[0], 10, kPtDotLut1440x720Counts[0], {{0, 0}, {127, 88}, {255, 255}}},
        {"1440x720 bigger", ptDotLut1440x720[1], 10, kPtDotLut1440x720Counts[1],
         {{0, 0}, {178, 0}, {228, 52}, {246, 152}, {255, 255}}},
        {"total ink first", ptTILCurve[0], 10, kPtTILCurveCounts[0],
         {{0, 255}, {135, 255}, {204, 226}, {237, 191}, {255, 182}}},
        {"total ink second", ptTILCurve[1], 10, kPtTILCurveCounts[1],
         {{0, 229}, {128, 241}, {229, 239}, {241, 226}, {255, 220}}},
        {"total ink third", ptTILCurve[2], 10, kPtTILCurveCounts[2], {{0, 255}, {204, 241}, {228, 231}, {255, 210}}},
        {"black split 1440 black", ptDotBlackLut1440x1440[0], 10, kPtDotBlackLut1440x1440Counts[0],
         {{0, 0}, {97, 0}, {156, 126}, {204, 204}, {255, 255}}},
        {"black split 1440 light black", ptDotBlackLut1440x1440[1], 10, kPtDotBlackLut1440x1440Counts[1],
         {{0, 0}, {34, 85}, {102, 176}, {229, 25}, {255, 0}}},
        {"black split 720 black", ptBlackCurveR24001440x720[0], 10, kPtBlackCurveR24001440x720Counts[0],
         {{0, 0}, {100, 0}, {127, 16}, {153, 50}, {178, 92}, {204, 144}, {247, 227}, {255, 255}}},
        {"black split 720 light black", ptBlackCurveR24001440x720[1], 10, kPtBlackCurveR24001440x720Counts[1],
         {{0, 0}, {29, 42}, {98, 126}, {137, 139}, {185, 96}, {214, 26}, {255, 0}}},
        {"1440 C", ptLinCurveR24001440x1440[0], 4, 4, Lin({127, 94}, {230, 170}, 189)},
        {"1440 M", ptLinCurveR24001440x1440[1], 4, 4, Lin({153, 132}, {234, 196}, 232)},
        {"1440 Y", ptLinCurveR24001440x1440[2], 4, 4, Lin({153, 139}, {230, 198}, 232)},
        {"1440 K", ptLinCurveR24001440x1440[3], 4, 4, Lin({153, 145}, {230, 218}, 242)},
        {"1440 light cyan", ptLinCurveR24001440x1440[4], 4, 4, Lin({127, 108}, {230, 196}, 217)},
        {"1440 light magenta", ptLinCurveR24001440x1440[5], 4, 4, Lin({127, 89}, {230, 161}, 178)},
        {"1440 light black", ptLinCurveR24001440x1440[6], 4, 4, identity},
        {"1440 light-light black", ptLinCurveR24001440x1440[7], 4, 4, Lin({127, 89}, {230, 161}, 178)},
        {"720 C", ptLinCurveR24001440x720[0], 4, 4, Lin({102, 56}, {204, 112}, 140)},
        {"720 M", ptLinCurveR24001440x720[1], 4, 4, Lin({182, 120}, {229, 147}, 184)},
        {"720 Y", ptLinCurveR24001440x720[2], 4, 4, Lin({203, 100}, {229, 115}, 153)},
        {"720 K", ptLinCurveR24001440x720[3], 4, 4, identity},
        {"720 light cyan", ptLinCurveR24001440x720[4], 4, 4, identity},
        {"720 light magenta", ptLinCurveR24001440x720[5], 4, 4, identity},
        {"720 light black", ptLinCurveR24001440x720[6], 4, 4, identity},
        {"720 light-light black", ptLinCurveR24001440x720[7], 4, 4, identity},
    };
    for (const Curve& c : curves) {
        // Names the curve in a failure message, because all rows are checked by the same lines
        // below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.count, int(c.want.size()));
        // The length comes from want and not from count, so a wrong count fails on its own line
        // above and the nodes are still compared.
        EXPECT_EQ(Read(c.points, int(c.want.size())), c.want);
        // A five-node curve in ten slots has slots 5 to 9 tested here; a full four-slot row leaves
        // nothing to test and the loop does not run.
        for (int i = int(c.want.size()); i < c.slots; ++i) {
            EXPECT_EQ(c.points[i].x, 0) << i;
            EXPECT_EQ(c.points[i].y, 0) << i;
        }
    }
}
