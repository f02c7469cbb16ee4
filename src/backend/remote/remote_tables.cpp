/*
 * Answers lookups by model ID or job setting from small constant tables, scanned from the top so
 * that the first matching row wins. Nothing is changed by a call: the answers are copies of rows,
 * except for the class rows, which are lent as a view of the static table. A key without a row is
 * a normal case, and each query has its own answer for it, such as the base class, false, a
 * default command or zero bytes. The class query and the model-dependent queries take the same
 * model IDs but use separate tables, so a new model may need rows in several of them.
 */
#include "backend/remote/remote_tables.h"

namespace {

constexpr StylusProClassRow kClassRows[] = {
    {135, StylusProClass::kBase},    {191, StylusProClass::kBase},    {141, StylusProClass::kSPx880},
    {142, StylusProClass::kSPx880},  {143, StylusProClass::kSPx880},  {180, StylusProClass::kSPx880},
    {181, StylusProClass::kSPx880},  {182, StylusProClass::kSPx880},  {146, StylusProClass::kSPx900},
    {147, StylusProClass::kSPx900},  {3201, StylusProClass::kSPx900}, {3204, StylusProClass::kSPx900},
    {3207, StylusProClass::kSP4900}, {148, StylusProClass::kGS6000},  {150, StylusProClass::kSPWT7900},
    {198, StylusProClass::kSPx700},  {199, StylusProClass::kSPx700},
};

// Image types of the orange/green ink sets.
constexpr int kImageTypeOG = 30;
constexpr int kImageTypeOGK3 = 31;
constexpr int kModelWT7900 = 150;

// Zero is a real colour code here (fourth in each row), so the unused tail of the array cannot be
// told from data: read no further than the set's count.
struct PlaneColourRow {
    bool wt7900;
    int imageType;  // -1: any other
    PlaneColourSet set;
};

// Order matters: within each wt7900 half the -1 row matches any image type and must stay last.
// Model 150 with type 30 gets 13 codes; with type 31 it has no row of its own and falls to the
// 11-code row.
constexpr PlaneColourRow kPlaneColourRows[] = {
    {true, kImageTypeOG, {13, {2, 1, 4, 0, 10, 11, 18, 17, 82, 81, 68, 64, 127}}},
    {true, -1, {11, {2, 1, 4, 0, 18, 17, 82, 81, 68, 64, 127}}},
    {false, kImageTypeOG, {8, {2, 1, 4, 0, 10, 11, 18, 17}}},
    {false, kImageTypeOGK3, {10, {2, 1, 4, 0, 10, 11, 18, 17, 16, 48}}},
    {false, -1, {8, {2, 1, 4, 0, 18, 17, 16, 48}}},
};

struct MediaCodeRow {
    int mediaTypeID;
    int code;
};

// Code 0 is a valid entry (IDs 1 and 358), so only the query's return value tells a listed type
// from an unlisted one.
constexpr MediaCodeRow kMediaCodes[] = {
    {1, 0},    {358, 0},  {274, 15},  {306, 15}, {327, 15}, {275, 12}, {276, 16},
    {328, 16}, {281, 11}, {325, 11},  {284, 13}, {314, 25}, {318, 29}, {357, 29},
    {329, 26}, {331, 26}, {330, 128}, {350, 38}, {352, 38},
};

constexpr InkTypeRow kInkTypes[] = {
    {49, 0x31, "CSTYLUSPRO::SetInkType: Pigment Photo Black"},
    {58, 0x31, "CSTYLUSPRO::SetInkType: Pigment Photo Black"},
    {59, 0x51, "CSTYLUSPRO::SetInkType: Pigment Matte Black"},
    {81, 0x51, "CSTYLUSPRO::SetInkType: Pigment Matte Black"},
    {240, 0x31, "CSTYLUSPRO::SetInkType: Solvent"},
};
constexpr InkTypeRow kInkTypeDefault = {0, 0x31, nullptr};

constexpr PaperPathRow kPaperPaths[] = {
    {1, 0x01, 0x00, "CSTYLUSPRO::SetPaperPath: Auto sheet feeder"},
    {2, 0x01, 0x00, "CSTYLUSPRO::SetPaperPath: Auto sheet feeder"},
    {9, 0x03, 0x00, "CSTYLUSPRO::SetPaperPath: Roll Paper"},
    {13, 0x02, 0x00, "CSTYLUSPRO::SetPaperPath: Front manual feed"},
    {19, 0x02, 0x00, "CSTYLUSPRO::SetPaperPath: Front manual feed"},
    {20, 0x02, 0x01, "CSTYLUSPRO::SetPaperPath: Rear manual feed"},
};
constexpr PaperPathRow kPaperPathDefault = {0, 0x01, 0x00, nullptr};

struct CuttingMethodRow {
    int modelID;
    CuttingMethodBytes method1;
    CuttingMethodBytes method2;
};

constexpr CuttingMethodRow kCuttingMethods[] = {
    {141, {0x02, 0x49}, {0x06, 0x49}}, {180, {0x02, 0x49}, {0x06, 0x49}}, {142, {0x20, 0x41}, {0x20, 0x41}},
    {143, {0x20, 0x41}, {0x20, 0x41}}, {181, {0x20, 0x41}, {0x20, 0x41}}, {182, {0x20, 0x41}, {0x20, 0x41}},
};

}  // namespace

// The view points at static storage and stays valid for the whole run of the program.
std::span<const StylusProClassRow> StylusProClassRows() {
    return kClassRows;
}

StylusProClass StylusProClassOf(int modelID) {
    for (const StylusProClassRow& row : kClassRows)
        if (row.modelID == modelID) return row.cls;
    return StylusProClass::kBase;
}

// The return after the switch serves values outside the enumerators; a new class without a case
// would also be named as the base class.
const char* StylusProClassName(StylusProClass cls) {
    switch (cls) {
        case StylusProClass::kBase:
            return "CSTYLUSPRO";
        case StylusProClass::kSPx880:
            return "CSPx880";
        case StylusProClass::kSPx900:
            return "CSPx900";
        case StylusProClass::kSP4900:
            return "CSP4900";
        case StylusProClass::kGS6000:
            return "CGS6000";
        case StylusProClass::kSPWT7900:
            return "CSPWT7900";
        case StylusProClass::kSPx700:
            return "CSPx700";
    }
    return "CSTYLUSPRO";
}

// Lists the seven present enumerators, so each gives true; a class added to the enum counts as not
// built until it is named here.
bool StylusProClassBuilt(StylusProClass cls) {
    return cls == StylusProClass::kBase || cls == StylusProClass::kSPx900 || cls == StylusProClass::kSP4900 ||
           cls == StylusProClass::kSPx880 || cls == StylusProClass::kSPx700 ||
           cls == StylusProClass::kGS6000 || cls == StylusProClass::kSPWT7900;
}

PlaneColourSet PlaneColoursFor(int modelID, int imageType) {
    const bool wt7900 = modelID == kModelWT7900;
    for (const PlaneColourRow& row : kPlaneColourRows)
        if (row.wt7900 == wt7900 && (row.imageType == -1 || row.imageType == imageType)) return row.set;
    return kPlaneColourRows[4].set;
}

// On false, *code is left as it was, so a caller can keep an earlier value. A null code asks only
// whether the type is listed.
bool MediaCodeOf(int mediaTypeID, int* code) {
    for (const MediaCodeRow& row : kMediaCodes) {
        if (row.mediaTypeID == mediaTypeID) {
            if (code) *code = row.code;
            return true;
        }
    }
    return false;
}

InkTypeRow InkTypeOf(int inkType, bool* known) {
    for (const InkTypeRow& row : kInkTypes) {
        if (row.inkType == inkType) {
            if (known) *known = true;
            return row;
        }
    }
    if (known) *known = false;
    InkTypeRow row = kInkTypeDefault;
    row.inkType = inkType;
    return row;
}

// An unlisted source gets path 01, side 00 and a null label, but keeps its own ID in the row:
// source 7 returns {7, 01, 00, null}.
PaperPathRow PaperPathOf(int mediaSource) {
    for (const PaperPathRow& row : kPaperPaths)
        if (row.mediaSource == mediaSource) return row;
    PaperPathRow row = kPaperPathDefault;
    row.mediaSource = mediaSource;
    return row;
}

// Model 141 with method 2 gives 06 49. A model without a row, or a method other than 1 and 2,
// gives 00 00.
CuttingMethodBytes CuttingMethodOf(int modelID, int cuttingMethod) {
    for (const CuttingMethodRow& row : kCuttingMethods) {
        if (row.modelID != modelID) continue;
        if (cuttingMethod == 1) return row.method1;
        if (cuttingMethod == 2) return row.method2;
        break;
    }
    return {0x00, 0x00};
}
