// Per-ink dot curves: monotone tables that correct the dot gain of a printer, resolution and media,
// built from control-point rows with DoubleInterpolation. CLinCurveEpson chooses the built-in table.
#pragma once

#include <cstdint>

class CLinCurve {
public:
    struct LINPOINT {
        int32_t x;
        int32_t y;
    };
    static constexpr int kRowPoints = 16;
    // Most tables a caller asks for at once (the halftoner holds 16 curve pointers).
    static constexpr int kMaxCurves = 16;

    explicit CLinCurve(int halftoneVersion);
    virtual ~CLinCurve() = default;

    // Chooses the table for the job and builds the curves into out; always 0. bitsPerDot and extra are
    // not used.
    virtual int SetupLinCurve(int modelID, int resX, int resY, int colourMode, int inkType, int dotSize,
                              int bitsPerDot, int count, unsigned short** out, int extra) = 0;

    // count tables of 4096 entries (0..4095) in one new block from AllocateTableBlock, which the
    // caller takes at out[0] into a TableBlock (droplet_nodes.h).
    void InitCurve(const LINPOINT (*rows)[kRowPoints], int count, unsigned short** out, bool eightBit);
    // The same as InitCurve; used for the ten-row orange and green tables.
    void InitCurveOG(const LINPOINT (*rows)[kRowPoints], int count, unsigned short** out, bool eightBit);
    // count tables of 65,536 entries (0..65535).
    void InitCurve16(const LINPOINT (*rows)[kRowPoints], int count, unsigned short** out, bool eightBit);

    // Builds `count` tables of `size` entries: the first min(count, tableRows) from rows, the rest
    // identity, so that a caller asking for more curves than a table has never meets a null curve.
    static void BuildCurves(const LINPOINT (*rows)[kRowPoints], int tableRows, int count,
                            unsigned short** out, bool eightBit, int size);

    int halftoneVersion;
};

class CLinCurveEpson : public CLinCurve {
public:
    using CLinCurve::CLinCurve;
    int SetupLinCurve(int modelID, int resX, int resY, int colourMode, int inkType, int dotSize,
                      int bitsPerDot, int count, unsigned short** out, int extra) override;
};

enum class LinCurveScale { k12Bit, k16Bit, k8Bit };

struct LinCurveTable {
    const char* name;
    const CLinCurve::LINPOINT (*rows)[CLinCurve::kRowPoints];
    int rowCount;
    LinCurveScale scale;
};

extern const LinCurveTable kLinCurveTables[];
extern const int kLinCurveTableCount;

const LinCurveTable* FindLinCurveTable(const char* name);

enum class LinCurveBuilder { kNone, kInitCurve, kInitCurveOG, kInitCurve16, kInitCurve8Bit };

// What SetupLinCurve builds for a job: the table (null when nothing is built), the builder, and the
// number of curves (the caller's count unless the model forces one).
struct LinCurveChoice {
    const char* table;
    LinCurveBuilder builder;
    int curves;
};

LinCurveChoice SelectLinCurve(int modelID, int resX, int resY, int colourMode, int inkType, int dotSize,
                              int count, int halftoneVersion);
