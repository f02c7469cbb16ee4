// Per-model and per-setting facts of the remote-mode printer classes, read through one query
// each: the printer class of a model, the plane colour codes of a job, the media codes, the ink
// type and paper path commands, and the cutting method bytes.
#pragma once

#include <cstdint>
#include <span>

// The printer classes of the remote-mode family.
enum class StylusProClass {
    kBase,      // CSTYLUSPRO: Stylus Pro 3800, 3880 and any model without a class of its own
    kSPx880,    // Stylus Pro 4880, 7880, 9880, 4450, 7450, 9450
    kSPx900,    // Stylus Pro 7900, 9900, 7890, 9890
    kSP4900,    // Stylus Pro 4900 (derives from CSPx900)
    kGS6000,    // GS6000
    kSPWT7900,  // Stylus Pro WT7900
    kSPx700,    // Stylus Pro 7700, 9700
};

struct StylusProClassRow {
    int modelID;
    StylusProClass cls;
};

// Models with a class of their own, and 135 and 191, which the base class serves.
std::span<const StylusProClassRow> StylusProClassRows();
// The class of a model: its row, else the base class.
StylusProClass StylusProClassOf(int modelID);
// "CSTYLUSPRO", "CSPx880", ...
const char* StylusProClassName(StylusProClass cls);
// Whether the class is built in this module (the others' models are refused at job open).
bool StylusProClassBuilt(StylusProClass cls);

// ESC i colour codes of the output planes of a job, in the halftoner's plane order.
struct PlaneColourSet {
    int count;
    uint8_t codes[13];
};
inline constexpr int kMaxStylusProPlanes = 13;
PlaneColourSet PlaneColoursFor(int modelID, int imageType);

// The printer's media code of a media type ID; false for an ID the table does not list.
bool MediaCodeOf(int mediaTypeID, int* code);

// The IK byte of an ink type and its log line; `known` false for an unlisted type (Photo Black).
struct InkCommandRow {
    int inkType;
    uint8_t code;
    const char* label;
};
InkCommandRow InkTypeOf(int inkType, bool* known);

// The PP path and side of a media source and its log line (null: no log line).
struct PaperPathRow {
    int mediaSource;
    uint8_t path;
    uint8_t side;
    const char* label;
};
PaperPathRow PaperPathOf(int mediaSource);

// The SN 80 and SN 81 bytes of a model's cutting method.
struct CuttingMethodBytes {
    uint8_t a;  // after SN 80
    uint8_t b;  // after SN 81
};
CuttingMethodBytes CuttingMethodOf(int modelID, int cuttingMethod);
