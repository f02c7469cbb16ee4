/*
 * Picks a built-in table of control points for a print job and turns its rows into lookup tables,
 * one per ink. SetupLinCurve gets a table name, a builder and a curve count from SelectLinCurve,
 * finds the rows with FindLinCurveTable and passes them to BuildCurves, which puts a spline
 * through each row and stores it as rounded, clamped 16-bit values. The curves of one call share a
 * single block that starts at out[0], so the other pointers must not be released on their own. A
 * job for which no table is found builds nothing and leaves out as it was.
 */
#include "halftone/core/lin_curve.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "halftone/core/droplet_nodes.h"
#include "halftone/core/spline.h"

CLinCurve::CLinCurve(int version) : halftoneVersion(version) {}

namespace {

// Counts the points before the x == -1 end marker. A row that uses all 16 places has no marker, so
// the bound on n ends the scan there.
int PointsInRow(const CLinCurve::LINPOINT* row) {
    int n = 0;
    while (n < CLinCurve::kRowPoints && row[n].x != -1) ++n;
    return n;
}

}  // namespace

// out must have room for min(count, 16) pointers, and rows must hold at least min(tableRows,
// count) rows. With a null out or a count of zero or less it returns before allocating.
void CLinCurve::BuildCurves(const LINPOINT (*rows)[kRowPoints], int tableRows, int count,
                            unsigned short** out, bool eightBit, int size) {
    if (out == nullptr || count <= 0) return;
    count = std::min(count, kMaxCurves);
    // Only this many curves come from rows, the rest become identity: 4 table rows and a count of
    // 8 give built = 4, and curves 4 to 7 are filled by the last loop. Null rows make them all
    // identity.
    const int built = rows == nullptr ? 0 : std::clamp(tableRows, 0, count);
    std::vector<double> working(static_cast<size_t>(size), 0.0);
    // Row 0 fixes the point count; a later row with fewer points must not take its end marker as a node.
    const int rowZeroPoints = built > 0 ? PointsInRow(rows[0]) : 0;

    // With 4 curves of 4096 entries the block holds 16,384 values and out[1] starts at entry 4096.
    unsigned short* block = AllocateTableBlock(static_cast<size_t>(count) * static_cast<size_t>(size));
    for (int i = 0; i < count; ++i) out[i] = block + static_cast<size_t>(i) * static_cast<size_t>(size);

    DoubleInterpolation nodes;
    for (int i = 0; i < built; ++i) {
        nodes.deleteAllNodes();
        // Row 0 also caps longer rows: if it has 6 points, a row with 9 uses its first 6.
        const int points = std::min(rowZeroPoints, PointsInRow(rows[i]));
        for (int j = 0; j < points; ++j) {
            int x = rows[i][j].x;
            double y = rows[i][j].y;
            if (eightBit) {
                // Nodes given in 0..255 are stretched to 0..4095. An x of 128 becomes 2055.53 and
                // is rounded to index 2056, while y keeps its fraction until the finished curve is
                // rounded.
                x = static_cast<int>(x * 4095.0 / 255.0 + 0.5);
                y = y * 4095.0 / 255.0;
            }
            // Nodes outside the table would write outside the working array.
            if (x < 0 || x >= size) continue;
            nodes.addNode(x, y);
        }
        // The working array is shared by all curves of the call, so it is zeroed to keep the
        // previous ink's values out of this one.
        std::fill(working.begin(), working.end(), 0.0);
        nodes.calculateSpline(working.data());
        // A spline can swing past its nodes, so values are clamped before the cast, which would
        // otherwise wrap them round. At size 4096, 4100.2 is stored as 4095 and -3 as 0.
        const double top = size - 1;
        for (int v = 0; v < size; ++v) {
            double w = working[v] + 0.5;
            w = w < 0.0 ? 0.0 : (w > top ? top : w);
            out[i][v] = static_cast<unsigned short>(static_cast<int>(w));
        }
    }
    for (int i = built; i < count; ++i)
        for (int v = 0; v < size; ++v) out[i][v] = static_cast<unsigned short>(v);
}

// Passes count as the number of table rows too, so rows must really hold that many (16 at most).
// Identity curves appear here only when rows is null.
void CLinCurve::InitCurve(const LINPOINT (*rows)[kRowPoints], int count, unsigned short** out,
                          bool eightBit) {
    BuildCurves(rows, count, count, out, eightBit, 4096);
}

void CLinCurve::InitCurveOG(const LINPOINT (*rows)[kRowPoints], int count, unsigned short** out,
                            bool eightBit) {
    BuildCurves(rows, count, count, out, eightBit, 4096);
}

void CLinCurve::InitCurve16(const LINPOINT (*rows)[kRowPoints], int count, unsigned short** out,
                            bool eightBit) {
    BuildCurves(rows, count, count, out, eightBit, 65536);
}

// Takes the first entry whose name matches exactly, case included. Null is accepted because a
// choice that builds nothing carries a null table name.
const LinCurveTable* FindLinCurveTable(const char* name) {
    if (name == nullptr) return nullptr;
    for (int i = 0; i < kLinCurveTableCount; ++i)
        if (std::strcmp(kLinCurveTables[i].name, name) == 0) return &kLinCurveTables[i];
    return nullptr;
}

namespace {

// Placeholder that Choose returns when the model does not force a number of curves; SelectLinCurve
// replaces it. It is negative because 0 is already the count of a choice that builds nothing.
constexpr int kCallerCount = -1;

LinCurveChoice Plain(const char* table, int curves = kCallerCount) {
    return {table, LinCurveBuilder::kInitCurve, curves};
}

bool IsMatte(int inkType) {
    return inkType == 59 || inkType == 243 || inkType == 65;
}

bool AnyOf(int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Every model block returns on all its paths, so only models that no block lists reach the linear
// table at the end. Where a resolution is not matched exactly, the last table of its branch is the
// fallback: model 135 at 1440x360 gets the 1440x720 table.
LinCurveChoice Choose(int model, int resX, int resY, int colourMode, int inkType, int dotSize, int count,
                      int version) {
    const bool matte = IsMatte(inkType);
    auto m = [matte](const char* normal, const char* matteTable) { return matte ? matteTable : normal; };

    if (model == 135) {
        if (resX == 720)
            return Plain(resY == 720 ? "ptLinCurveEpson3800_720x720" : "ptLinCurveEpson3800_720x360");
        if (resX == 1440)
            return Plain(resY == 1440 ? "ptLinCurveEpson3800_1440x1440" : "ptLinCurveEpson3800_1440x720");
        if (resX == 2880)
            return Plain(resY == 2880 ? "ptLinCurveEpson3800_2880x2880" : "ptLinCurveEpson3800_2880x1440");
        return Plain("ptLinCurveEpsonLinear");
    }
    if (AnyOf(model, {141, 142, 143, 180, 181, 182})) {
        // Four-curve jobs have tables of their own. The fallback of this branch is the one choice
        // that uses the 8-bit builder, so its nodes are scaled up from 0..255.
        if (count == 4) {
            if (resX == 720)
                return Plain(
                    resY == 720 ? "ptLinCurveEpsonSPx880_SPT_720x720" : "ptLinCurveEpsonSPx880_SPT_720x360",
                    4);
            if (resX == 1440)
                return Plain(resY == 720 ? "ptLinCurveEpsonSPx880_SPT_1440x720"
                                         : "ptLinCurveEpsonSPx880_SPT_1440x1440",
                             4);
            return {"ptLinCurveEpsonSPx880_SPT_Lin", LinCurveBuilder::kInitCurve8Bit, 4};
        }
        // 360x720 shares the table named 720x360; any other job with resX 360 ends at the linear
        // table.
        if (resX == 360 && resY == 720) return Plain("ptLinCurveEpsonSPx880_720x360");
        if (resX == 720)
            return Plain(resY == 720 ? "ptLinCurveEpsonSPx880_720x720" : "ptLinCurveEpsonSPx880_720x360");
        if (resX == 1440)
            return Plain(resY == 1440 ? "ptLinCurveEpsonSPx880_1440x1440" : "ptLinCurveEpsonSPx880_1440x720");
        if (resX == 2880)
            return Plain(resY == 1440 ? "ptLinCurveEpsonSPx880_2880x1440"
                                      : "ptLinCurveEpsonSPx880_2880x2880");
        return Plain("ptLinCurveEpsonLinear");
    }
    if (AnyOf(model, {146, 147, 3201, 3204, 3207})) {
        // Colour mode 31 takes a parallel set of tables. In both sets resY is not looked at for
        // 2880 and 1440, and any other resX is treated alike and told apart by resY alone.
        if (colourMode != 31) {
            if (resX == 2880)
                return Plain(m("ptLinCurveEpsonx900_2880x1440", "ptLinCurveEpsonx900_2880x1440Matte"));
            if (resX == 1440) {
                if (matte) return Plain("ptLinCurveEpsonx900_1440x1440Matte");
                // The halftone version matters only for non-matte inks: 200 still takes the older
                // table, 201 the New one.
                return Plain(version <= 200 ? "ptLinCurveEpsonx900_1440x1440"
                                            : "ptLinCurveEpsonx900_1440x1440New");
            }
            if (resY == 1440)
                return Plain(m("ptLinCurveEpsonx900_720x1440", "ptLinCurveEpsonx900_720x1440Matte"));
            if (resY == 720)
                return Plain(m("ptLinCurveEpsonx900_720x720", "ptLinCurveEpsonx900_720x720Matte"));
            // There is no separate table for other inks here, so the Matte one serves them all.
            return Plain("ptLinCurveEpsonx900_720x360Matte");
        }
        const char* t = nullptr;
        if (resX == 2880)
            t = m("ptLinCurveEpsonx900_2880x1440OGcm", "ptLinCurveEpsonx900_2880x1440MatteOG");
        else if (resX == 1440)
            t = m("ptLinCurveEpsonx900_1440x1440OGcm", "ptLinCurveEpsonx900_1440x1440MatteOG");
        else if (resY == 1440)
            t = m("ptLinCurveEpsonx900_720x1440OGcm", "ptLinCurveEpsonx900_720x1440MatteOG");
        else if (resY == 720)
            t = m("ptLinCurveEpsonx900_720x720OGcm", "ptLinCurveEpsonx900_720x720MatteOG");
        else
            t = "ptLinCurveEpsonx900_720x360MatteOG";
        return {t, LinCurveBuilder::kInitCurveOG, kCallerCount};
    }
    // This model forces eight curves whatever the caller's count, so out needs room for eight
    // pointers. The dot size counts only at 720x720.
    if (model == 148) {
        if (resX == 720) {
            if (resY == 720)
                return Plain(dotSize == 7 ? "ptLinCurveEpsonGS6000_720x720_Super"
                                          : "ptLinCurveEpsonGS6000_720x720_NormalL2",
                             8);
            return Plain("ptLinCurveEpsonGS6000_720x360FixedL", 8);
        }
        if (resX == 1440)
            return Plain(
                resY == 1440 ? "ptLinCurveEpsonGS6000_1440x1440" : "ptLinCurveEpsonGS6000_1440x720_60Pro", 8);
        if (resX == 540) return Plain("ptLinCurveEpsonGS6000_540x720_Normal", 8);
        return Plain("ptLinCurveEpsonLinear", 8);
    }
    if (model == 150) {
        if (resX == 1440) {
            if (colourMode == 42) return Plain("ptLinCurveEpsonWT7900_1440x1440OG");
            return Plain(version <= 100 ? "ptLinCurveEpsonWT7900_1440x1440"
                                        : "ptLinCurveEpsonWT7900_1440x1440New");
        }
        if (resY == 1440)
            return Plain(colourMode == 42 ? "ptLinCurveEpsonWT7900_720x1440OG"
                                          : "ptLinCurveEpsonWT7900_720x1440");
        // resX is not checked here, and the table is borrowed from the x900 set.
        if (resY == 720) return Plain("ptLinCurveEpsonx900_720x720");
        // Null table and zero curves: SetupLinCurve then returns without touching out.
        return {nullptr, LinCurveBuilder::kNone, 0};
    }
    if (model == 154 || model == 191) {
        if (resX == 1440) {
            if (resY == 1440)
                return Plain(m("ptLinCurveEpson3880_1440x1440", "ptLinCurveEpson3880_1440x1440Matte"));
            return Plain(m("ptLinCurveEpson3880_1440x720", "ptLinCurveEpson3880_1440x720Matte"));
        }
        if (resX == 2880)
            return Plain(m("ptLinCurveEpson3880_2880x1440", "ptLinCurveEpson3880_2880x1440Matte"));
        if (resX == 720) {
            if (resY == 720)
                return Plain(m("ptLinCurveEpson3880_720x720", "ptLinCurveEpson3880_720x720Matte"));
            return Plain("ptLinCurveEpson3880_720x360");
        }
        return Plain("ptLinCurveEpsonLinear");
    }
    if (model == 198 || model == 199) {
        if (resX == 720) {
            if (resY == 1440)
                return Plain(m("ptLinCurveEpsonx700_720x1440", "ptLinCurveEpsonx700_720x1440Matte"), 4);
            return Plain(m("ptLinCurveEpsonx700_720x720", "ptLinCurveEpsonx700_720x720Matte"), 4);
        }
        if (resX == 1440)
            return Plain(m("ptLinCurveEpsonx700_1440x1440", "ptLinCurveEpsonx700_1440x1440Matte"), 4);
        return Plain("ptLinCurveEpsonLinear", 4);
    }
    // These two models are the ones that get tables of 65,536 entries. A resX other than 360, 720
    // or 1440 builds nothing.
    if (model == 3209 || model == 3212) {
        const char* t = nullptr;
        if (resX == 720)
            t = resY == 720 ? "ptLinCurveEpsonLinear_S30600_720x720"
                            : "ptLinCurveEpsonLinear_S30600_720x1440";
        else if (resX == 1440)
            t = "ptLinCurveEpsonLinear_S30600_1440x1440";
        else if (resX == 360)
            t = "ptLinCurveEpsonLinear16";
        if (t == nullptr) return {nullptr, LinCurveBuilder::kNone, 0};
        return {t, LinCurveBuilder::kInitCurve16, kCallerCount};
    }
    if (model == 3228 || model == 3229) return Plain("ptLinCurveEpsonT3000_720x1440", 4);
    return Plain("ptLinCurveEpsonLinear", 4);
}

}  // namespace

// Settles the curve count: for a caller's count of 8, model 135 gives 8, while model 198 gives 4.
LinCurveChoice SelectLinCurve(int modelID, int resX, int resY, int colourMode, int inkType, int dotSize,
                              int count, int halftoneVersion) {
    LinCurveChoice c = Choose(modelID, resX, resY, colourMode, inkType, dotSize, count, halftoneVersion);
    if (c.curves == kCallerCount) c.curves = count;
    return c;
}

// Returns 0 also when nothing was built, so the result does not tell a caller whether out was
// filled.
int CLinCurveEpson::SetupLinCurve(int modelID, int resX, int resY, int colourMode, int inkType, int dotSize,
                                  int /*bitsPerDot*/, int count, unsigned short** out, int /*extra*/) {
    const LinCurveChoice choice =
        SelectLinCurve(modelID, resX, resY, colourMode, inkType, dotSize, count, halftoneVersion);
    const LinCurveTable* table = FindLinCurveTable(choice.table);
    if (table == nullptr || out == nullptr) return 0;
    const bool eightBit = choice.builder == LinCurveBuilder::kInitCurve8Bit;
    // Callers must index the curves by this size: 16-bit tables have 65,536 entries, all others
    // 4096.
    const int size = choice.builder == LinCurveBuilder::kInitCurve16 ? 65536 : 4096;
    // The table's own row count goes along, so a forced or requested count above it is made up
    // with identity curves instead of reading past the rows.
    BuildCurves(table->rows, table->rowCount, choice.curves, out, eightBit, size);
    return 0;
}
