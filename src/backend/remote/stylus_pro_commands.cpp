// The command builders of the remote-mode printer classes: every one returns the bytes of one
// command (or a short fixed group) built on the ESC/P2 writer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "backend/escp2_legacy/pro_lfp_common.h"
#include "backend/remote/stylus_pro.h"
#include "foundation/math_lib.h"
#include "job/ticket_reading.h"
#include "job/vodra_prn.h"

namespace {

// The media source that makes the page builders count the length from margins and image instead of
// the media height, and the only one for which SetAutoCut sends a command.
constexpr int kRollPaper = 9;
constexpr size_t kUniversalExitBytes = 16384;
constexpr size_t kJobNameMax = 126;
constexpr size_t kUserNameMax = 62;
constexpr size_t kHostNameField = 32;
constexpr size_t kShortInfoField = 10;
constexpr size_t kDriverInfoField = 40;
constexpr char kDriverInfoPrefix[] = "Qor ZK Tervo ";
// Sent by SetPaperFeedAdjust when the ticket's factor gives no valid feed value.
constexpr uint8_t kFeedNeutral = 101;
constexpr int kFeedOffsetNeutral = 71;

// The first `field` bytes of text, padded with `pad` to `field` bytes.
std::string Field(const std::string& text, size_t field, char pad) {
    // The cut counts bytes, not characters, so a multi-byte character can be split at the field's
    // end.
    std::string out = text.substr(0, std::min(text.size(), field));
    out.resize(field, pad);
    return out;
}

// n * num / den, rounded up or to the nearest, for negative n as well.
long long Scale(long long n, long long num, long long den, bool roundUp) {
    // The denominator must be positive, which the callers check first. C++ division cuts toward
    // zero, so floorDiv takes one off an inexact negative quotient; rounding up is the negated
    // floor of the negated product. For 101 * 2 / 8 = 25.25 this gives 26 rounded up and 25 to the
    // nearest. A half goes upward: -5 / 2 becomes -2.
    const long long p = n * num;
    auto floorDiv = [](long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    if (roundUp) return -floorDiv(-p, den);
    return floorDiv(2 * p + den, 2 * den);
}

}  // namespace

// ---------------------------------------------------------------- fixed commands

ByteString CSTYLUSPRO::Initialize() {
    return FrameBytes(2, [](Escp2Writer& w) { w.Bytes({0x1B, 0x40}); });
}

ByteString CSTYLUSPRO::UniversalExitData() {
    return ByteString(kUniversalExitBytes, '\x11');
}

ByteString CSTYLUSPRO::ExitPacketMode() {
    // The count is the whole frame: 5 lead bytes, 11 of text, a line feed, 9 of text and a line
    // feed make 27. The five spaces after the second @EJL belong to it.
    return FrameBytes(27, [](Escp2Writer& w) {
        w.Bytes({0x00, 0x00, 0x00, 0x1B, 0x01}).Text("@EJL 1284.4").Byte(0x0A).Text("@EJL     ").Byte(0x0A);
    });
}

ByteString CSTYLUSPRO::StartRemoteMode() {
    return FrameBytes(13, [](Escp2Writer& w) { w.EnterRemote(); });
}

ByteString CSTYLUSPRO::TerminateRemoteMode() {
    return FrameBytes(4, [](Escp2Writer& w) { w.LeaveRemote(); });
}

ByteString CSTYLUSPRO::LoadDefaultValue() {
    return RemoteCommand("LD", {});
}

ByteString CSTYLUSPRO::EndJob() {
    return RemoteCommand("JE", {0x00});
}

ByteString CSTYLUSPRO::SetColorMode() {
    return ParenCommand('K', {0x00, 0x02});
}

ByteString CSTYLUSPRO::SetGraphicMode() {
    return ParenCommand('G', {0x01});
}

ByteString CSTYLUSPRO::SetPlatenGap() {
    return RemoteCommand("SN", {0x00, 0x01, 0x00});
}

ByteString CSTYLUSPRO::SetDuplexMode() {
    return RemoteCommand("SN", {0x00, 0x07, 0x00});
}

ByteString CSTYLUSPRO::AdjustTopMargin() {
    return RemoteCommand("SN", {0x00, 0x08, 0x00});
}

ByteString CSTYLUSPRO::SetBlankSkipMode() {
    return RemoteCommand("AC", {0x00, 0x41});
}

ByteString CSTYLUSPRO::ResetBlankSkipMode() {
    return RemoteCommand("AC", {0x00, 0x40});
}

// ---------------------------------------------------------------- commands with arguments

ByteString CSTYLUSPRO::SetPrintDirection(int d) {
    // Only 1 selects one-way printing; any other value, negative ones included, is sent as 0.
    return FrameBytes(3, [&](Escp2Writer& w) {
        w.Bytes({0x1B, 0x55, static_cast<uint8_t>(d == 1 ? 1 : 0)});
    });
}

ByteString CSTYLUSPRO::SetUsageInkCount(int n) {
    // The count goes out as one byte, so it must stay within 0 to 255. The job header passes 3,
    // the cancel and close-job blocks 2.
    return RemoteCommand("IR", {0x00, static_cast<uint8_t>(n)});
}

ByteString CSTYLUSPRO::SetPaperThickness(int t) {
    // Thicknesses 0 to 15 go out unchanged; anything else, such as 16 or -1, is sent as 0x80.
    return RemoteCommand("PH", {0x00, static_cast<uint8_t>(t >= 0 && t <= 15 ? t : 0x80)});
}

ByteString CSTYLUSPRO::SetVerticalLinePrintMode(bool on) {
    return RemoteCommand("EX", {0x00, 0x00, 0x00, 0x00, 0x14, static_cast<uint8_t>(on ? 1 : 0)});
}

ByteString CSTYLUSPRO::SetDryTime(int seconds) {
    prn->Log(3000, "CSTYLUSPRO::SetDryTime: %d seconds", seconds);
    // Two commands of 8 bytes each: the time in seconds, low byte first, then a second DR whose
    // value is zero. OpenJob passes the job's dryTime times 60, so a dryTime of 2 arrives as 120
    // and is sent as 78 00.
    return FrameBytes(16, [&](Escp2Writer& w) {
        w.BeginRemote("DR").Bytes({0x00, 0x01}).Le16(static_cast<uint32_t>(seconds)).End();
        w.Remote("DR", {0x00, 0x40, 0x00, 0x00});
    });
}

ByteString CSTYLUSPRO::StartJob(const std::string& name) {
    // The cut keeps the payload within 130 bytes: three zeros, up to 126 bytes of name and the
    // closing zero. With the two command letters and the two length bytes, the longest frame is
    // 134 bytes. An empty name still gives a complete command.
    const std::string cut = name.substr(0, std::min(name.size(), kJobNameMax));
    return FrameBytes(4 + cut.size() + 4, [&](Escp2Writer& w) {
        w.BeginRemote("JS").Bytes({0x00, 0x00, 0x00}).Text(cut).Byte(0x00).End();
    });
}

ByteString CSTYLUSPRO::SetUserName(const std::string& name) {
    const std::string cut = name.substr(0, std::min(name.size(), kUserNameMax));
    // Unlike the job name, the user name gets no closing zero, so the frame adds only the 4 header
    // bytes and the three leading zeros to the text.
    return FrameBytes(4 + cut.size() + 3, [&](Escp2Writer& w) {
        w.BeginRemote("JU").Bytes({0x00, 0x00, 0x00}).Text(cut).End();
    });
}

ByteString CSTYLUSPRO::SetJobHostName(const std::string& name) {
    // A longer host name keeps its first 32 bytes.
    const std::string field = Field(name, kHostNameField, '\0');
    // The field has a fixed width, so the frame is 42 bytes for any name: 4 of header, 6 zeros and
    // 32 of name padded with zeros.
    return FrameBytes(42, [&](Escp2Writer& w) { w.BeginRemote("JH").Zeros(6).Text(field).End(); });
}

ByteString CSTYLUSPRO::SetOSInformation(const std::string& text) {
    // Text fields of HD are padded with spaces, not zeros; the second payload byte tells the three
    // HD commands apart.
    const std::string field = Field(text, kShortInfoField, ' ');
    return FrameBytes(16, [&](Escp2Writer& w) { w.BeginRemote("HD").Bytes({0x00, 0x02}).Text(field).End(); });
}

ByteString CSTYLUSPRO::SetExtraMediaInfo(std::string text) {
    const std::string field = Field(text, kShortInfoField, ' ');
    return FrameBytes(16, [&](Escp2Writer& w) { w.BeginRemote("HD").Bytes({0x00, 0x04}).Text(field).End(); });
}

ByteString CSTYLUSPRO::SetDriverInformation(const std::string& version) {
    // The prefix counts against the field: its 13 bytes leave 27 for the version, and the end of a
    // longer version is lost.
    const std::string field = Field(kDriverInfoPrefix + version, kDriverInfoField, ' ');
    return FrameBytes(46, [&](Escp2Writer& w) { w.BeginRemote("HD").Bytes({0x00, 0x01}).Text(field).End(); });
}

// ---------------------------------------------------------------- commands of the job's settings

RemoteUnits CSTYLUSPRO::Units() const {
    // Lines and dots in 1/2880 inch; the page unit is the coarser of the two.
    const int v = UnitDivisor(2880, prn->printerResY);
    const int h = UnitDivisor(2880, prn->printerResX);
    // A larger divisor means a longer unit, hence the maximum. At 1440 x 720 the vertical divisor
    // is 4 and the horizontal 2, so the page unit is 4/2880 inch. The page builders reach these
    // values through the virtual call, so a class that replaces Units changes its lengths and its
    // ESC ( U together.
    return {std::max(v, h), v, h, 2880};
}

long long CSTYLUSPRO::YDotsToPageUnits(long long dots, bool roundUp) const {
    const RemoteUnits u = Units();
    if (u.page <= 0 || u.ver <= 0) return dots;
    // One line is ver base units and one page unit is page of them. At 360 x 1440 these are 2 and
    // 8, so 101 lines are 25.25 page units: 26 where the length must hold the image, 25 where it
    // places an edge.
    return Scale(dots, u.ver, u.page, roundUp);
}

long long CSTYLUSPRO::XDotsToPageUnits(long long dots, bool roundUp) const {
    const RemoteUnits u = Units();
    if (u.hor <= 0) return dots;
    if (u.page <= 0) return dots * u.hor;  // no page unit stated: the base's
    // At 1440 x 720 a dot is 2 base units and the page unit 4, so 1000 dots across become 500 page
    // units.
    return Scale(dots, u.hor, u.page, roundUp);
}

int CSTYLUSPRO::Refuse(const std::string& logLine, const std::string& message) const {
    // The line goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    prn->Log(0, "%s", logLine.c_str());
    prn->SetErrorMessage(message);
    return -1;
}

int CSTYLUSPRO::RefuseResolution(const char* where) const {
    const int x = prn->printerResX, y = prn->printerResY;
    const std::string keys = " (Output/Prn/Printer/ResolutionX " + std::to_string(x) +
                             ", Output/Prn/Printer/ResolutionY " + std::to_string(y) + ")";
    // Only the log line names the calling function; the ticket's message leaves it out, and both
    // end with the same keys and values.
    return Refuse(std::string(where) + ": resolution " + std::to_string(x) + " x " + std::to_string(y) +
                      " dpi is not supported" + keys,
                  "Resolution " + std::to_string(x) + " x " + std::to_string(y) +
                      " dpi is not supported by this printer" + keys);
}

int CSTYLUSPRO::RefuseMethod(const char* where) const {
    const int method = prn->halftoneSetting;
    const std::string keys = " (Output/Prn/ZRU/HalftoneMode " + std::to_string(method) +
                             ", Output/Prn/Printer/OutputColorMode " + std::to_string(prn->colorMode) + ")";
    return Refuse(std::string(where) + ": halftone method " + std::to_string(method) +
                      " gives this job no halftone mode" + keys,
                  "Halftone method " + std::to_string(method) + " is not supported by this printer" + keys);
}

void CSTYLUSPRO::NoteOpenFailure(int code) const {
    // The general message is the last resort. OpenJob also comes here after Refuse has set a
    // precise text, and a text found by either check ends the method before it writes anything.
    std::string current;
    prn->ReadJobString("Output/ErrorMessage", current);
    if (!current.empty()) return;
    // The halftoner or the linearization may have said what failed: this general line would only
    // stand beside it as a second error.
    if (!ticket_reading::ReadStrings(*prn, CVodraPrnBase::kScopeJob, prn->jobHandle,
                                     ticket_reading::kErrorMessageKey)
             .empty())
        return;
    prn->SetErrorMessage("The job could not be opened: the halftoning of halftone method " +
                         std::to_string(prn->halftoneSetting) + " (Output/Prn/ZRU/HalftoneMode) at " +
                         std::to_string(prn->printerResX) + " x " + std::to_string(prn->printerResY) +
                         " dpi could not be set up (error " + std::to_string(code) +
                         "; the log names the cause)");
}

int CSTYLUSPRO::TenthsToDots(double tenths) const {
    // Tenths of a millimetre divided by 10 give millimetres, and the factor 10 / 254 divides by
    // 25.4 to reach inches. A height of 2970 at 720 dpi is 8418.9 lines, rounded to 8419.
    return MathLib::RoundToInt(tenths / 10.0 * prn->resolutionY * 10.0 / 254.0);
}

long long CSTYLUSPRO::ImageRightEnd() const {
    // The raster starts at imageLeft, on the 8-dot grid: a page declared narrower than the image's
    // right end would have the printer drop the ink beyond it (a centred image on a wide roll).
    const long long start = (static_cast<long long>(horStartPos) + std::max(prn->imageLeft, 0) + 7) / 8 * 8;
    // With a start position of 0, an image offset of 13 dots moves up to 16, so an image 1000 dots
    // wide ends at 1016. A negative offset or width counts as 0.
    return start + std::max(prn->printWidth, 0);
}

long long CSTYLUSPRO::ImageBottomEnd() const {
    // A roll page counted as margins and image height alone ends above a lowered image's last
    // lines, which the printer would then put on the next page.
    return PageTopDots() + std::max(prn->imageTop, 0) + std::max(prn->printHeight, 0);
}

long long CSTYLUSPRO::PageTopDots() const {
    // Borderless pages start 5 mm above the sheet's edge, hence the negative result: 141.7 lines
    // at 720 dpi give -142. This value skips the rounding to the page unit's grid below, and the
    // job's top margin plays no part in it.
    if (prn->bBorderless != 0) return -MathLib::RoundToInt(5.0 * prn->resolutionY * 10.0 / 254.0);
    // The job's top margin: the image's top offset is counted below it, so a page that starts
    // anywhere else moves every image by the difference. On the grid of the page unit that
    // ESC ( c states it in, so that the page's end is counted from where its lines really start.
    const long long top = std::max(prn->marginTop, 0);
    const RemoteUnits u = Units();
    if (u.page <= 0 || u.ver <= 0) return top;
    // The margin goes to the nearest page unit and back to lines. At 360 x 1440 a margin of 101
    // lines becomes 25 units, which is 100 lines. SetPageFormat then converts those 100 lines to
    // exactly 25 again, so the declared margin and the page ends counted from it agree.
    return Scale(Scale(top, u.ver, u.page, false), u.page, u.ver, true);
}

ByteString CSTYLUSPRO::SetMediaID() {
    int code = 0;
    // An unlisted media type leaves the stored code as it was. SetPaperFeedAdjust sends the same
    // member, so this builder has to run before it.
    if (MediaCodeOf(prn->mediaTypeID, &code)) mediaCode = code;
    return RemoteCommand("MI", {0x00, 0x01, static_cast<uint8_t>(mediaCode), 0x63});
}

ByteString CSTYLUSPRO::SetPaperPath() {
    const PaperPathRow row = PaperPathOf(prn->mediaSource);
    // A null label marks a source the table does not know; the command is still sent, with the
    // path and side of the row that came back.
    if (row.label) prn->Log(3000, "%s", row.label);
    return RemoteCommand("PP", {0x00, row.path, row.side});
}

ByteString CSTYLUSPRO::SetBorderless() {
    const bool borderless = prn->bBorderless != 0;
    prn->Log(3000, "CSTYLUSPRO::SetBorderless: %s", borderless ? "borderless mode" : "standard mode");
    return RemoteCommand("US", {0x00, 0x00, static_cast<uint8_t>(borderless ? 0x02 : 0x01)});
}

ByteString CSTYLUSPRO::SetInkType() {
    bool known = false;
    // The row's code is sent whether or not the ink type is known, so the job always states an
    // ink; only the log entry and its level differ.
    const InkCommandRow row = InkTypeOf(prn->inkType, &known);
    if (known)
        prn->Log(3000, "%s", row.label);
    else
        prn->Log(1000, "CSTYLUSPRO::SetInkType: invalid ink type; set to Pigment Photo Black");
    return RemoteCommand("IK", {0x00, row.code});
}

ByteString CSTYLUSPRO::SetHorStartPos() {
    if (prn->bBorderless != 0) {
        prn->Log(3000, "CSTYLUSPRO::SetHorStartPos: set borderless horizontal position");
        // The position is a signed 16-bit value, low byte first: 0x10000 - 71 is 0xFFB9.
        return RemoteCommand("FP", {0x00, 0xB9, 0xFF});  // -71
    }
    return RemoteCommand("FP", {0x00, 0x00, 0x00});
}

ByteString CSTYLUSPRO::SetExpandedMicroWeaveMode() {
    // Only the pair 360 x 360 turns this byte off; 360 x 720 or 720 x 360 already sends 1.
    const uint8_t weave = prn->printerResX == 360 && prn->printerResY == 360 ? 0x00 : 0x01;
    const uint8_t borderless = prn->bBorderless != 0 ? 0x80 : 0x00;
    return ParenCommand('i', {weave, borderless, 0x00});
}

ByteString CSTYLUSPRO::UnitsCommand(const RemoteUnits& u) {
    // Each divisor has one byte, while the base takes two, low byte first: 2880 is 0x0B40 and goes
    // out as 40 0B.
    return ParenCommand('U', {static_cast<uint8_t>(u.page), static_cast<uint8_t>(u.ver), static_cast<uint8_t>(u.hor),
                              static_cast<uint8_t>(u.base & 0xFF), static_cast<uint8_t>(u.base >> 8)});
}

ByteString CSTYLUSPRO::SetUnits() {
    return UnitsCommand(Units());
}

ByteString CSTYLUSPRO::SetRasterResolution() {
    // The first two bytes are the base 2880, low byte first. The vertical divisor precedes the
    // horizontal one, the reverse of how a resolution is written: 1440 x 720 sends 40 0B 04 02.
    return ParenCommand(
        'D', {0x40, 0x0B, UnitDivisor(2880, prn->printerResY), UnitDivisor(2880, prn->printerResX)});
}

ByteString CSTYLUSPRO::DotControl() {
    // The choice depends on the x resolution alone; one that is not listed keeps 0x00, and the
    // command is sent all the same.
    uint8_t d = 0x00;
    switch (prn->printerResX) {
        case 2880:
            d = 0x12;
            break;
        case 1440:
            d = 0x10;
            break;
        case 720:
            d = 0x11;
            break;
        case 360:
            d = 0x06;
            break;
        default:
            break;
    }
    return ParenCommand('e', {0x00, d});
}

ByteString CSTYLUSPRO::SetPageLength() {
    long long length;
    if (prn->mediaSource == kRollPaper) {
        const long long image = static_cast<long long>(prn->marginTop) + prn->printHeight +
                                static_cast<long long>(prn->marginBottom);
        // A roll page is at least 127 mm, or 5 inches, long. At 720 dpi that is 3600 lines, so
        // margins and image of 2200 lines together still declare 3600.
        const long long minimum = MathLib::RoundToInt(127.0 * prn->resolutionY * 10.0 / 254.0);
        length = std::max(image, minimum);
    } else {
        length = TenthsToDots(prn->mediaHeight);
    }
    // This maximum must be taken while the length is still in lines, the unit ImageBottomEnd
    // counts in. It also covers a sheet whose stated height is less than the image needs.
    length = std::max(length, ImageBottomEnd());
    // Counted in lines, stated in the page unit of ESC ( U.
    length = YDotsToPageUnits(length);
    return FrameBytes(9, [&](Escp2Writer& w) { w.BeginParen('C').Le32(Field32(length)).End(); });
}

ByteString CSTYLUSPRO::SetPageFormat() {
    // Both edges are measured from the sheet's top. Borderless printing puts the bottom edge 50
    // tenths, or 5 mm, beyond the media height, matching the 5 mm above the top; otherwise it
    // stays 3 mm inside.
    int top = static_cast<int>(PageTopDots()), bottom;
    if (prn->bBorderless != 0)
        bottom = TenthsToDots(static_cast<double>(prn->mediaHeight) + 50.0);
    else
        bottom = TenthsToDots(static_cast<double>(prn->mediaHeight) - 30.0);
    // The image's end can push the bottom edge past the distances above. On roll paper this counts
    // most, since the bottom is first worked out from the media height there too.
    bottom = static_cast<int>(std::max<long long>(bottom, ImageBottomEnd()));
    // The top goes to the nearest unit because it places an edge; the bottom is rounded up so that
    // the last line stays inside the page.
    top = static_cast<int>(YDotsToPageUnits(top, false));
    bottom = static_cast<int>(YDotsToPageUnits(bottom));
    prn->Log(3000, "CSTYLUSPRO::SetPageFormat: top x bottom margin = %d x %d (pixel)", top, bottom);
    // A borderless top is negative and travels in two's complement: -142 is sent as the 32-bit
    // value FFFFFF72.
    return ParenCommand32x2('c', static_cast<uint32_t>(top), static_cast<uint32_t>(bottom));
}

ByteString CSTYLUSPRO::SetPageSize() {
    long long sum =
        static_cast<long long>(prn->marginLeft) + prn->printWidth + static_cast<long long>(prn->marginRight);
    // The margins and print width leave out the image's offset and its move to the 8-dot grid, so
    // the wider of the two counts wins.
    sum = std::max(sum, ImageRightEnd());
    // The dots across on the 8-dot grid, then in the page unit (halving the count served only
    // x = 2y; y finer than x, or x four times y, would declare a page of the wrong width).
    const long long width = XDotsToPageUnits((sum + 7) / 8 * 8);
    // The roll length has no 127 mm minimum here, unlike in SetPageLength, so a short roll job can
    // state a smaller length in ESC ( S than in ESC ( C.
    long long length;
    if (prn->mediaSource == kRollPaper)
        length = static_cast<long long>(prn->marginTop) + prn->printHeight +
                 static_cast<long long>(prn->marginBottom);
    else
        length = TenthsToDots(prn->mediaHeight);
    length = YDotsToPageUnits(std::max(length, ImageBottomEnd()));
    prn->Log(3000, "CSTYLUSPRO::SetPageSize 'ESC ( S': %dx%d pixel", static_cast<int>(width),
             static_cast<int>(length));
    return ParenCommand32x2('S', Field32(width), Field32(length));
}

ByteString CSTYLUSPRO::SetPaperFeedAdjust() {
    // The factor as the ticket gives it: the printer adjusts the feed itself.
    const double f = prn->paperFeedAdjustTicket;
    // A factor of exactly 1.0 or any negative one leaves the feed to the printer: one SN 04 with
    // value 0, without the media code.
    if (f == 1.0 || f < 0.0) {
        prn->Log(3000, "\tPaperFeedAdjust = use printer setting");
        return RemoteCommand("SN", {0x00, 0x04, 0x00});
    }
    prn->Log(3000, "\tPaperFeedAdjust = %2.6f ", f);
    bool valid = false;
    long long raw = 0;
    const int v = LfpFeedAdjustValue(f, &valid, &raw);
    if (!valid) {
        prn->Log(1000, "\tPaperFeedAdjust =( %d )",
                 static_cast<int>(std::clamp<long long>(raw, INT32_MIN, INT32_MAX)));
        prn->Log(1000, "\t*** invalid feed adjust value; set no neutral");
    }
    // A factor outside the valid range does not stop the job; the neutral value replaces it, and
    // raw serves only the log.
    const uint8_t value = valid ? static_cast<uint8_t>(v) : kFeedNeutral;
    prn->Log(3000, "\tPaperFeedAdjust = ( %d )", value);
    // The three commands form one group, with the media code first and the feed value last. The
    // code is the one SetMediaID stored, or 0 if no listed type has set it.
    return RemoteCommand("SN", {0x00, 0xB0, static_cast<uint8_t>(mediaCode)}) +
           RemoteCommand("SN", {0x00, 0x0A, 0x01}) + RemoteCommand("SN", {0x00, 0x04, value});
}

ByteString CSTYLUSPRO::SetPaperSuction() {
    // The correction is written back to the job driver, so later readers see 0 as well, not the
    // negative setting.
    if (prn->vacuumPower < 0) prn->vacuumPower = 0;
    return RemoteCommand("SN", {0x00, 0x05, static_cast<uint8_t>(prn->vacuumPower)});
}

ByteString CSTYLUSPRO::SetPaperFeedAdjustOffset(double f) {
    // The deviation from 1.0 in percent, sent in steps of 0.01 around 71. The range -0.7 to 0.7
    // maps to 1 to 141, and values beyond it take the nearer end; 1.002 is 0.2 percent and gives
    // 91. NaN has to be tested first, because it fails both comparisons and its conversion to int
    // is undefined.
    const double p = (f - 1.0) * 100.0;
    int v;
    if (std::isnan(p))
        v = kFeedOffsetNeutral;  // no factor to offset by
    else if (p < -0.7)
        v = 1;
    else if (p > 0.7)
        v = 141;
    else
        v = static_cast<int>((p + 0.71) / 0.01 + 0.5);
    return RemoteCommand("SN", {0x00, 0x82, static_cast<uint8_t>(v)});
}

ByteString CSTYLUSPRO::SetTopBottomMarginCut() {
    return RemoteCommand("SN", {0x00, 0x84, static_cast<uint8_t>(prn->bBorderless != 0 ? 0x02 : 0x00)});
}

ByteString CSTYLUSPRO::SetAutoCut() {
    // An empty string adds nothing to the header, so callers can append the result for every media
    // source.
    if (prn->mediaSource != kRollPaper) return {};
    uint8_t c;
    switch (prn->cuttingMode) {
        case 0:
            c = 0x00;
            prn->Log(3000, "CSTYLUSPRO::SetAutoCut: Auto Cut = OFF");
            break;
        case 1:
            c = 0x01;
            prn->Log(3000, "CSTYLUSPRO::SetAutoCut: Auto Cut = ON");
            break;
        case 2:
            c = 0x02;
            prn->Log(3000, "CSTYLUSPRO::SetAutoCut: Print horizontal line");
            break;
        case 128:
            c = 0x80;
            prn->Log(3000, "CSTYLUSPRO::SetAutoCut: Use panel setting");
            break;
        // An unknown mode sends no command at all instead of a default one. Returning here also
        // means that c is set on every path that reaches the command below.
        default:
            prn->Log(3000, "CSTYLUSPRO::SetAutoCut: invalid cutting mode (%d)", prn->cuttingMode);
            return {};
    }
    return RemoteCommand("AC", {0x00, c});
}

ByteString CSTYLUSPRO::SetCuttingMethod() {
    // The method is looked up per model and gives two bytes, each sent in its own SN command, 80
    // before 81.
    const CuttingMethodBytes m = CuttingMethodOf(prn->modelID, prn->cuttingMethod);
    return RemoteCommand("SN", {0x00, 0x80, m.a}) + RemoteCommand("SN", {0x00, 0x81, m.b});
}
