// The vendor job record EPSONJOBTAG and the SpectroProofer chart descriptions that fill it.
//
// Printers with an inline spectrophotometer measure a chart printed beside the job. In chart
// mode a back-end sends this record (8848 bytes, every integer 32-bit little-endian) ahead of
// everything else in the job: the remote-mode classes at the start of their job header, the
// vendor contone back-ends through their driver wrapper. The struct holds the fields; the bytes
// are always written by EpsonJobTagBytes, never taken from the struct's memory.
//
// Chart descriptions come from the job driver as text lines, one per chart: a magic word (the
// first line must contain "ECH"), then offset x and y (1/100 mm), patches per row, rows, patch
// width and height (1/100 mm) and a colour mode. The record's arrays are indexed by the line's
// position in the list; chartCount counts the valid lines only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backend/remote/remote_bytes.h"

class CVodraPrn;

inline constexpr size_t kEpsonJobTagBytes = 8848;
inline constexpr int kEpsonJobTagCharts = 256;

struct EPSONJOBTAG {
    uint32_t size;
    char tagName[16];
    uint32_t byteOrder;
    uint32_t version;
    int32_t reserved28;
    int32_t chartMode;
    int32_t patchOffsetX[kEpsonJobTagCharts];
    int32_t patchOffsetY[kEpsonJobTagCharts];
    int32_t patchCountX[kEpsonJobTagCharts];
    int32_t patchCountY[kEpsonJobTagCharts];
    int32_t patchWidth[kEpsonJobTagCharts];
    int32_t patchHeight[kEpsonJobTagCharts];
    int32_t chartCount;
    int32_t reserved6184;
    int32_t printWidth;
    int32_t printHeight;
    int32_t colorMode[kEpsonJobTagCharts];
    char chartFile[260];
    char measureFolder[260];
    int32_t reserved7740[4];
    char jobName[32];
    char userName[32];
    char driverInfo[40];
    char osInfo[10];
    // 2 reserved bytes (zero) follow osInfo.
    int32_t jobValueA;  // offset 7872; nothing in the job gives it a value
    int32_t jobValueB;  // offset 7876
    // 968 reserved bytes (zero) end the record.
};

// Every field to the value of a fresh record: size, tag name, byte order, version 2, patch
// width 700, height 1500 and colour mode 4 in every entry, the constants 1 (6184), 0 7 0 1
// (7740..7752) and -1 (7872, 7876), all else zero.
void InitEpsonJobTag(EPSONJOBTAG& tag);

// The record's 8848 bytes, little-endian, reserved bytes zero.
ByteString EpsonJobTagBytes(const EPSONJOBTAG& tag);

// A chart word as a decimal integer: optional sign, digits up to the first other character,
// 0 when the word does not begin with a number; saturated to the int32 range.
int32_t ChartNumber(const std::string& word);

// What the decoding found in one description.
struct ChartLine {
    int index = 0;  // position in the list
    bool empty = false;
    size_t words = 0;   // words after splitting at blanks
    std::string magic;  // word 0, "" without words
    bool valid = false;
};

struct ChartDecode {
    // 0 a valid chart at position 0 or 1; -2 no description or the first empty; -3 the first
    // without "ECH"; -4 neither of the first two valid.
    int result = 0;
    std::vector<ChartLine> lines;  // one per description looked at (none for -2 and -3)
};

// Stores the valid descriptions (at most 256) into the record's chart arrays at their list
// positions and counts them in chartCount. Shared by every back-end that sends chart data;
// each reports the lines in its own words.
ChartDecode DecodeChartDescriptions(const std::vector<std::string>& descriptions, EPSONJOBTAG& tag);

// The remote-mode form: the decoding with its report in `message` (replaced, or appended to
// line by line); the result of DecodeChartDescriptions.
int DecodeChartInfo(const std::vector<std::string>& descriptions, EPSONJOBTAG& tag, std::string& message);

// Which charts get the job's control-strip position added to their patch offsets.
enum class ControlStripRule {
    kEveryX,    // every chart with an x position; a missing y position adds 0
    kBothXAndY  // only charts with both an x and a y position
};

// Chart-mode completion from the job driver: chartMode 1, the measurement file
// "<folder>/<base name>.it8", the printed area in 1/100 mm, the control-strip positions, the
// job, user, operating-system and driver texts and the measurement folder.
void CompleteChartMode(EPSONJOBTAG& tag, const CVodraPrn& prn, ControlStripRule rule);

// The completed charts 0 .. chartCount - 1 at level 3000, as the remote-mode classes log them.
void LogChartModeRecord(const EPSONJOBTAG& tag, const CVodraPrn& prn);
