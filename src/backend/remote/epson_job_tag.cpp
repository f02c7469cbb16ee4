/*
 * Fills a fixed-layout job record in memory and turns it into bytes for output. InitEpsonJobTag
 * wipes the whole record and sets defaults, so it has to come first. Decoding the chart
 * descriptions then overwrites the patch fields of the valid entries, and CompleteChartMode adds
 * control strip offsets to those values, so it must follow the decoding. EpsonJobTagBytes only
 * reads the record and can serialise it in whatever state it has reached. The EPSONJOBTAG passed
 * by reference is the only state these steps share.
 */
#include "backend/remote/epson_job_tag.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>

#include "foundation/logger.h"
#include "foundation/std_str.h"
#include "job/vodra_prn.h"

namespace {

// Offsets of the record's fields.
constexpr size_t kAtSize = 0;
constexpr size_t kAtTagName = 4;
constexpr size_t kAtByteOrder = 20;
constexpr size_t kAtVersion = 24;
constexpr size_t kAtReserved28 = 28;
constexpr size_t kAtChartMode = 32;
// The eight per-chart arrays each span 1024 bytes, for example 1060 - 36, which is 256 four-byte
// entries. Changing the number of charts would make neighbouring arrays overlap unless every later
// offset moves too.
constexpr size_t kAtPatchOffsetX = 36;
constexpr size_t kAtPatchOffsetY = 1060;
constexpr size_t kAtPatchCountX = 2084;
constexpr size_t kAtPatchCountY = 3108;
constexpr size_t kAtPatchWidth = 4132;
constexpr size_t kAtPatchHeight = 5156;
constexpr size_t kAtChartCount = 6180;
constexpr size_t kAtReserved6184 = 6184;
constexpr size_t kAtPrintWidth = 6188;
constexpr size_t kAtPrintHeight = 6192;
constexpr size_t kAtColorMode = 6196;
// From here on the gap to the next offset is the room a text field has: 7480 - 7220 gives 260
// bytes for chartFile, and 7872 - 7860 leaves 12 for osInfo. PutText copies whole fields, so a
// member larger than its gap would run into the next one.
constexpr size_t kAtChartFile = 7220;
constexpr size_t kAtMeasureFolder = 7480;
constexpr size_t kAtReserved7740 = 7740;
constexpr size_t kAtJobName = 7756;
constexpr size_t kAtUserName = 7788;
constexpr size_t kAtDriverInfo = 7820;
constexpr size_t kAtOsInfo = 7860;
constexpr size_t kAtJobValueA = 7872;
constexpr size_t kAtJobValueB = 7876;

constexpr char kTagName[] = "Epson_OpenJob";
constexpr uint32_t kByteOrder = 0x01020304u;
constexpr uint32_t kVersion = 2;
constexpr int32_t kDefaultPatchWidth = 700;
constexpr int32_t kDefaultPatchHeight = 1500;
constexpr int32_t kDefaultColorMode = 4;
constexpr int32_t kReserved7740[4] = {0, 7, 0, 1};
constexpr char kDriverInfoPrefix[] = "Qor ZK Tervo ";
constexpr char kMeasureFolderName[] = "SpectroProofer";
// Word 0 is the magic and words 1 to 7 are the seven numbers stored per chart.
constexpr size_t kChartWords = 8;

// Writes the low byte first through shifts, so the result does not depend on the host's byte
// order; 0x01020304 goes out as 04 03 02 01. There is no bounds check: the caller must have sized
// the string to hold at + 4 bytes.
void Put32(ByteString& out, size_t at, uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    out[at + 2] = static_cast<char>((v >> 16) & 0xFF);
    out[at + 3] = static_cast<char>((v >> 24) & 0xFF);
}

void PutArray(ByteString& out, size_t at, const int32_t* values, size_t count) {
    for (size_t i = 0; i < count; ++i) Put32(out, at + 4 * i, static_cast<uint32_t>(values[i]));
}

// N comes from the member's declared size, so the complete field is copied, including its zero
// padding, and no terminator is looked for.
template <size_t N>
void PutText(ByteString& out, size_t at, const char (&field)[N]) {
    std::memcpy(out.data() + at, field, N);
}

// strncpy into a field: the text, then zeros; a text that fills the field has no zero.
template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

int32_t Saturate(long long v) {
    return static_cast<int32_t>(
        std::clamp<long long>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The integer part of v + 0.5, saturated (NaN gives 0).
int32_t IntegerPartHalfUp(double v) {
    // Both limits are tested before the cast because converting an out-of-range double to int32_t
    // is undefined behaviour.
    const double r = v + 0.5;
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// Pixels at dpi in 1/100 mm.
int32_t HundredthsOfMm(long long pixels, int dpi) {
    // Without a usable resolution the size is reported as 0, which also avoids the division.
    // Example: 2880 pixels at 720 dpi are 4 inches, and 4 * 2540 gives 10160, or 101.60 mm.
    if (dpi <= 0) return 0;
    return IntegerPartHalfUp(static_cast<double>(pixels) / dpi * 2540.0);
}

// Declared apart from its definition to carry the format attribute, which lets the compiler check
// the arguments against the format string. Strings must therefore be passed as c_str().
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Formatted(const char* format, ...) {
    CStdStr<char> text;
    va_list args;
    va_start(args, format);
    text.FmtV(format, args);
    va_end(args);
    return text;
}

}  // namespace

void InitEpsonJobTag(EPSONJOBTAG& tag) {
    std::memset(&tag, 0, sizeof tag);
    // The size stored is that of the serialised record, not sizeof the struct, which may differ
    // through padding.
    tag.size = static_cast<uint32_t>(kEpsonJobTagBytes);
    std::memcpy(tag.tagName, kTagName, sizeof kTagName);
    tag.byteOrder = kByteOrder;
    tag.version = kVersion;
    // Every entry gets the defaults, used or not, so a chart that is never decoded still goes out
    // with 700, 1500 and colour mode 4, while its offsets and counts stay 0.
    std::fill(std::begin(tag.patchWidth), std::end(tag.patchWidth), kDefaultPatchWidth);
    std::fill(std::begin(tag.patchHeight), std::end(tag.patchHeight), kDefaultPatchHeight);
    std::fill(std::begin(tag.colorMode), std::end(tag.colorMode), kDefaultColorMode);
    tag.reserved6184 = 1;
    std::copy(std::begin(kReserved7740), std::end(kReserved7740), tag.reserved7740);
    tag.jobValueA = -1;
    tag.jobValueB = -1;
}

// The string starts at its full length filled with zeros, so the Put helpers can write at absolute
// offsets in any order and bytes that no field covers remain zero.
ByteString EpsonJobTagBytes(const EPSONJOBTAG& tag) {
    ByteString out(kEpsonJobTagBytes, '\0');
    constexpr size_t n = kEpsonJobTagCharts;
    Put32(out, kAtSize, tag.size);
    PutText(out, kAtTagName, tag.tagName);
    Put32(out, kAtByteOrder, tag.byteOrder);
    Put32(out, kAtVersion, tag.version);
    Put32(out, kAtReserved28, static_cast<uint32_t>(tag.reserved28));
    Put32(out, kAtChartMode, static_cast<uint32_t>(tag.chartMode));
    PutArray(out, kAtPatchOffsetX, tag.patchOffsetX, n);
    PutArray(out, kAtPatchOffsetY, tag.patchOffsetY, n);
    PutArray(out, kAtPatchCountX, tag.patchCountX, n);
    PutArray(out, kAtPatchCountY, tag.patchCountY, n);
    PutArray(out, kAtPatchWidth, tag.patchWidth, n);
    PutArray(out, kAtPatchHeight, tag.patchHeight, n);
    Put32(out, kAtChartCount, static_cast<uint32_t>(tag.chartCount));
    Put32(out, kAtReserved6184, static_cast<uint32_t>(tag.reserved6184));
    Put32(out, kAtPrintWidth, static_cast<uint32_t>(tag.printWidth));
    Put32(out, kAtPrintHeight, static_cast<uint32_t>(tag.printHeight));
    PutArray(out, kAtColorMode, tag.colorMode, n);
    PutText(out, kAtChartFile, tag.chartFile);
    PutText(out, kAtMeasureFolder, tag.measureFolder);
    PutArray(out, kAtReserved7740, tag.reserved7740, 4);
    PutText(out, kAtJobName, tag.jobName);
    PutText(out, kAtUserName, tag.userName);
    PutText(out, kAtDriverInfo, tag.driverInfo);
    PutText(out, kAtOsInfo, tag.osInfo);
    Put32(out, kAtJobValueA, static_cast<uint32_t>(tag.jobValueA));
    Put32(out, kAtJobValueB, static_cast<uint32_t>(tag.jobValueB));
    return out;
}

// Reads an optional sign and then digits up to the first other character: "-12x" gives -12, and an
// empty word or one without leading digits gives 0. No error is reported.
int32_t ChartNumber(const std::string& word) {
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    // Long digit strings saturate instead of overflowing.
    long long value = 0;
    // The limit is 2^31, one above the largest int32_t, so that -2147483648 can still be reached;
    // a positive value at the limit is brought down to 2147483647 by Saturate. Capping after every
    // digit keeps value * 10 well inside long long.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
        value = std::min(kLimit, value * 10 + (word[i] - '0'));
    return Saturate(negative ? -value : value);
}

// Decodes one chart per description, with the position in the list as the index into the tag's
// arrays. Results -2 and -3 leave the tag untouched; -4 is decided after the loop, when valid
// charts may already have been stored and counted.
ChartDecode DecodeChartDescriptions(const std::vector<std::string>& descriptions, EPSONJOBTAG& tag) {
    ChartDecode d;
    if (descriptions.empty() || descriptions[0].empty()) {
        d.result = -2;
        return d;
    }
    // Only the first description has to contain the mark, and it may stand anywhere in it. Later
    // ones are judged by their word count alone.
    if (descriptions[0].find("ECH") == std::string::npos) {
        d.result = -3;
        return d;
    }
    bool firstTwoValid = false;
    const size_t count = std::min(descriptions.size(), static_cast<size_t>(kEpsonJobTagCharts));
    for (size_t i = 0; i < count; ++i) {
        ChartLine line;
        line.index = static_cast<int>(i);
        line.empty = descriptions[i].empty();
        std::vector<std::string> words;
        if (!line.empty) tokenize(descriptions[i], words, " ");
        line.words = words.size();
        if (!words.empty()) line.magic = words[0];
        line.valid = words.size() >= kChartWords;
        if (line.valid) {
            // Words beyond the eighth are ignored. An invalid description skips this block, so its
            // entries keep what the tag held before.
            tag.patchOffsetX[i] = ChartNumber(words[1]);
            tag.patchOffsetY[i] = ChartNumber(words[2]);
            tag.patchCountX[i] = ChartNumber(words[3]);
            tag.patchCountY[i] = ChartNumber(words[4]);
            tag.patchWidth[i] = ChartNumber(words[5]);
            tag.patchHeight[i] = ChartNumber(words[6]);
            tag.colorMode[i] = ChartNumber(words[7]);
            // Counts valid descriptions on top of the value already in the tag, so a second
            // decoding into the same tag needs InitEpsonJobTag first.
            ++tag.chartCount;
            // Success depends on the first two positions: with a valid chart only at index 2 the
            // result is still -4.
            if (i < 2) firstTwoValid = true;
        }
        d.lines.push_back(std::move(line));
    }
    d.result = firstTwoValid ? 0 : -4;
    return d;
}

// On failure the message is replaced by a single sentence; on success the per-chart report is
// appended to whatever the caller's string already holds.
int DecodeChartInfo(const std::vector<std::string>& descriptions, EPSONJOBTAG& tag, std::string& message) {
    const ChartDecode d = DecodeChartDescriptions(descriptions, tag);
    switch (d.result) {
        case -2:
            message = "No ECH description entry found";
            return d.result;
        case -3:
            message = "can't find magic ECH tag";
            return d.result;
        case -4:
            message = "No valid SpectroProofer chart found";
            return d.result;
        default:
            break;
    }
    for (const ChartLine& line : d.lines) {
        const size_t i = static_cast<size_t>(line.index);
        if (!line.valid) {
            message += Formatted("DecodeChartInfo chart%d = invalid SpectroProofer chart\n", line.index);
            continue;
        }
        message += Formatted("DecodeChartInfo chart magic = %s\n", LogText(line.magic).c_str());
        message += "DecodeChartInfo\n";
        // Offsets and patch sizes are held in hundredths, so a stored 1500 prints as 15.00.
        message += Formatted("Patch Offset X x Y = %4.2f x %4.2f\n", tag.patchOffsetX[i] / 100.0,
                             tag.patchOffsetY[i] / 100.0);
        message += Formatted("Patch Count X x Y = %d x %d\n\n", tag.patchCountX[i], tag.patchCountY[i]);
        message += Formatted("Patch Width x Height = %4.2f x %4.2f\n", tag.patchWidth[i] / 100.0,
                             tag.patchHeight[i] / 100.0);
        message += Formatted("Color Mode = %d\n", tag.colorMode[i]);
    }
    return d.result;
}

// Not repeatable on the same tag: each call adds the control strip offsets to the patch offsets
// again.
void CompleteChartMode(EPSONJOBTAG& tag, const CVodraPrn& prn, ControlStripRule rule) {
    tag.chartMode = 1;
    CopyField(tag.chartFile, Formatted("%s/%s.it8", prn.chartFolder.c_str(), prn.chartBaseName.c_str()));

    // The sheet size is the printed area plus the margins on both sides, added as long long so
    // that large int values cannot overflow.
    const long long across = static_cast<long long>(prn.marginLeft) + prn.printWidth + prn.marginRight;
    const long long down = static_cast<long long>(prn.marginTop) + prn.printHeight + prn.marginBottom;
    tag.printWidth = HundredthsOfMm(across, prn.printerResX);
    tag.printHeight = HundredthsOfMm(down, prn.printerResY);

    // Strips pair with charts by index; surplus strips beyond the arrays are dropped.
    const size_t strips = std::min(prn.controlStripX.size(), static_cast<size_t>(kEpsonJobTagCharts));
    for (size_t i = 0; i < strips; ++i) {
        const bool hasY = i < prn.controlStripY.size();
        // Under kBothXAndY a strip without a Y value is skipped entirely. Under any other rule its
        // X still counts and Y shifts by 0.
        if (rule == ControlStripRule::kBothXAndY && !hasY) continue;
        const int32_t dx = IntegerPartHalfUp(prn.controlStripX[i] * 100.0);
        const int32_t dy = hasY ? IntegerPartHalfUp(prn.controlStripY[i] * 100.0) : 0;
        // Strip positions are scaled to the tag's hundredths: a strip X of 1.25 becomes 125 and
        // moves an offset of 300 to 425. The sum is formed in long long and saturated, since the
        // decoded offset may already sit at the int32_t limit.
        tag.patchOffsetX[i] = Saturate(static_cast<long long>(tag.patchOffsetX[i]) + dx);
        tag.patchOffsetY[i] = Saturate(static_cast<long long>(tag.patchOffsetY[i]) + dy);
    }

    // Texts longer than their field are cut without notice, and then have no terminating zero, so
    // readers must go by the field size.
    CopyField(tag.jobName, prn.jobName);
    CopyField(tag.userName, prn.userName);
    CopyField(tag.osInfo, prn.osVersion);
    CopyField(tag.driverInfo, kDriverInfoPrefix + prn.driverVersion);
    // The folder keeps a terminating zero.
    const std::string folder = prn.pluginFolder + kMeasureFolderName;
    // Copying at most one byte less than the field after clearing it is what keeps the last byte
    // zero. The folder name is appended to pluginFolder with no separator added.
    std::memset(tag.measureFolder, 0, sizeof tag.measureFolder);
    std::memcpy(tag.measureFolder, folder.data(), std::min(folder.size(), sizeof tag.measureFolder - 1));
}

void LogChartModeRecord(const EPSONJOBTAG& tag, const CVodraPrn& prn) {
    // chartCount is a plain field of the record, so it is clamped before it bounds the array
    // accesses; a negative count logs nothing.
    const int count = std::clamp(tag.chartCount, 0, kEpsonJobTagCharts);
    for (int i = 0; i < count; ++i) {
        prn.Log(3000, "DecodeChartInfo\n");
        prn.Log(3000, "Patch Offset X x Y = %4.2f x %4.2f", tag.patchOffsetX[i] / 100.0,
                tag.patchOffsetY[i] / 100.0);
        prn.Log(3000, "Patch Count X x Y = %d x %d\n", tag.patchCountX[i], tag.patchCountY[i]);
        prn.Log(3000, "Patch Width x Height = %4.2f x %4.2f", tag.patchWidth[i] / 100.0,
                tag.patchHeight[i] / 100.0);
        prn.Log(3000, "Color Mode = %d", tag.colorMode[i]);
    }
}
