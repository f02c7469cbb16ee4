// The root of the SureColor direct job flows: command writers, positioning, raster transfer and
// the cancel and close-job blocks.
#include "backend/surecolor/surecolor_direct.h"

#include <algorithm>
#include <cmath>

#include "abi/plugin_abi.h"
#include "backend/escp2_legacy/rle.h"
#include "backend/remote/stylus_pro.h"
#include "foundation/math_lib.h"
#include "halftone/core/halftone.h"
#include "halftone/core/halftone_mode.h"
#include "halftone/screening/planar/planar_half.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kTrace = 3000;

// Builds the remote command shared by the printer settings: a zero byte, the function number and
// one value byte. The cast keeps just the low 8 bits of value, so callers limit it first.
ByteString Sn(int function, int value) {
    return RemoteCommand("SN", {0x00, static_cast<uint8_t>(function), static_cast<uint8_t>(value)});
}

// x limited to lo..hi; NaN gives lo. Keeps out-of-range doubles from an undefined int conversion.
int TruncClamped(double x, int lo, int hi) {
    if (!(x >= lo)) return lo;
    if (x >= hi) return hi;
    return static_cast<int>(x);
}

}  // namespace

CSureColor::CSureColor(CVodraPrn* prn) : m_pPrn(prn) {}

CSureColor::~CSureColor() = default;

int CSureColor::Write(uint32_t tag, const ByteString& bytes) const {
    if (!m_pPrn || !m_pPrn->pfnWritePrnData) return -1;
    return m_pPrn->pfnWritePrnData(m_pPrn->writePrnContext, SplTagArg(tag),
                                   bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()));
}

// ---------------------------------------------------------------- "SN" settings

ByteString CSureColor::SetPlatenGap() {
    return Sn(0x01, 0);
}

// Turns the feed factor f into steps of 0.01 percent around 101, from (1 - 1/f) * 100. For f =
// 1.002 that is about 0.1996 percent, so b = 121 and the log shows -0.20%.
ByteString CSureColor::SetPaperFeedAdjust() {
    const double f = m_pPrn->paperFeedAdjustTicket;
    int b = 0;
    double percent = 1.01;
    if (f != 1.0) {
        const double p = (1000.0 / f / -1000.0 + 1.0) * 100.0;
        // A factor of 0 (or one that is not a number) ends at the lowest step, like any factor
        // far below 1.
        b = TruncClamped((p + 1.01) * 100.0 + 0.5, 0, 255);
        // The lower bound of 1 keeps the value 0 for a factor of exactly 1.0.
        b = std::clamp(b, 1, 254);
        percent = 1.01 - b * 0.01;
    }
    m_pPrn->Log(kTrace, "CSureColor::SetPaperFeedAdjust set to %4.2f%%", percent);
    return Sn(0x04, b);
}

// Stores the limited power back in the job, so later readers of vacuumPower see the value that was
// sent.
ByteString CSureColor::SetPaperSuction() {
    m_pPrn->vacuumPower = std::clamp(m_pPrn->vacuumPower, 0, 85);
    return Sn(0x05, m_pPrn->vacuumPower);
}

ByteString CSureColor::AdjustTopMargin(int n) {
    return Sn(0x08, std::clamp(n, 0, 255));
}

ByteString CSureColor::SetPaperFeedAdjustOffset(double /*unused*/) {
    return Sn(0x82, 0x47);
}

ByteString CSureColor::SetRollPaperTension(int n) {
    m_pPrn->Log(kTrace, "CSureColor::SetRollPaperTension: %d", n);
    return Sn(0x89, std::clamp(n, 0, 168));
}

// Maps a temperature to a value byte: exactly -1.0 gives 0 (printer settings), exactly 0.0 gives 1
// (off), and anything else becomes whole degrees from 30 up to the limit. So 52.7 sends 52 for the
// after heater but 50 for the others, and 0.5 sends 30.
ByteString CSureColor::SetHeater(double t, int function) {
    const int limit = function == kSnAfterHeater ? 55 : 50;
    int v;
    if (t == -1.0) {
        v = 0;
        m_pPrn->Log(kTrace, "CSureColor::SetPreHeater: use printer settings");
    } else if (t == 0.0) {
        v = 1;
        m_pPrn->Log(kTrace, "CSureColor::SetPreHeater: Heater off");
    } else {
        // Truncated toward zero, floor 30, ceiling the heater's limit.
        v = TruncClamped(std::trunc(t), 30, limit);
        m_pPrn->Log(kTrace, "CSureColor::SetPreHeater: %d degrees", v);
    }
    return Sn(function, v);
}

ByteString CSureColor::SetHeater(double pre, double platen, double after) {
    return SetHeater(pre, kSnPreHeater) + SetHeater(platen, kSnPlatenHeater) +
           SetHeater(after, kSnAfterHeater);
}

ByteString CSureColor::SetDryer(eDRYER d) {
    const int v = d == DRYER_OFF ? 1 : d == DRYER_ON ? 2 : 0;
    static const char* const kWords[] = {"printer default", "off", "on"};
    m_pPrn->Log(kTrace, "CSureColor::SetDryer: %s", kWords[v]);
    return Sn(0x9F, v);
}

ByteString CSureColor::SetCarriageMovement(int c) {
    const char* word = "invalid parameter; use printer settings";
    int v = 0;
    if (c == 1) {
        v = 1;
        word = "use data width";
    } else if (c == 2) {
        v = 2;
        word = "use full width";
    } else if (c == 0) {
        word = "use printer settings";
    }
    m_pPrn->Log(kTrace, "CSureColor::SetCarriageMovement: %s", word);
    return Sn(0xA0, v);
}

ByteString CSureColor::SetFeedAfterPrint(eFEEDAFTERPRINT f) {
    static const char* const kWords[] = {"printer default", "off", "on", "on with backfeed"};
    // The range check also keeps v a valid index into kWords, since MechanismSettings casts a
    // plain job value to the enum.
    const int v = f >= 1 && f <= 3 ? static_cast<int>(f) : 0;
    m_pPrn->Log(kTrace, "CSureColor::SetFeedAfterPrint: %s", kWords[v]);
    return Sn(0xA1, v);
}

ByteString CSureColor::SetMaxSpeedControl(eSPEEDCONTROL s) {
    static const char* const kWords[] = {"printer default", "standard", "low"};
    const int v = s == 1 || s == 2 ? static_cast<int>(s) : 0;
    m_pPrn->Log(kTrace, "CSureColor::SetMaxSpeedControl: %s", kWords[v]);
    return Sn(0xA2, v);
}

ByteString CSureColor::SetRollPaperTensionCheck(eROLLTENSIONCHECK r) {
    return Sn(0xA3, r >= 1 && r <= 3 ? static_cast<int>(r) : 0);
}

// ---------------------------------------------------------------- other remote-mode commands

ByteString CSureColor::SetDryTime(int seconds) {
    m_pPrn->Log(kTrace, "CSureColor::SetDryTime: %d seconds", seconds);
    return FrameBytes(16, [&](Escp2Writer& w) {
        w.BeginRemote("DR").Bytes({0x00, 0x01}).Le16(static_cast<uint32_t>(seconds)).End();
        w.Remote("DR", {0x00, 0x40, 0x00, 0x00});
    });
}

// Converts the job's minutes to seconds that fit the 16-bit field of SetDryTime. The most is 65535
// / 60 = 1092 minutes, or 65520 seconds; 1093 minutes would need 65580. A negative time becomes 0.
int CSureColor::DryTimeSeconds() const {
    constexpr int kMaxMinutes = 0xFFFF / 60;
    const int asked = m_pPrn->dryTime;
    const int minutes = std::clamp(asked, 0, kMaxMinutes);
    if (minutes != asked)
        m_pPrn->Log(1000, "Dry time of %d minutes is out of range; %d minutes are used", asked, minutes);
    return minutes * 60;
}

ByteString CSureColor::SetInkType() {
    return RemoteCommand("IK", {0x00, 0x31});
}

ByteString CSureColor::SetBannerMode(bool on) {
    return RemoteCommand("EX", {0x00, 0x00, 0x00, 0x00, 0x05, static_cast<uint8_t>(on ? 1 : 0)});
}

ByteString CSureColor::SetPaperSave(bool on) {
    m_pPrn->Log(kTrace, "CSureColor::SetPaperSave: %s", on ? "on" : "off");
    return RemoteCommand("AC", {0x00, static_cast<uint8_t>(on ? 0x41 : 0x40)});
}

ByteString CSureColor::SetPaperPath() {
    return RemoteCommand("PP", {0x00, 0x03, 0x00});
}

ByteString CSureColor::SetLayerPrint(int t) {
    const uint8_t l = t == 1 || t == 2 ? static_cast<uint8_t>(t) : 0;
    static const char* const kWords[] = {"end layer print", "start layer print", "backfeed layer print"};
    m_pPrn->Log(kTrace, "SetLayerPrint: %s", kWords[l]);
    return RemoteCommand("EX", {0x00, 0x00, 0x00, 0x00, 0x38, l, 0x00, 0x00});
}

// The count field covers the six fixed bytes as well as the data: n = 100 gives 106. That is why n
// may be at most 65529, and why n = 0 still produces a 10-byte command.
ByteString CSureColor::SetPMR(const unsigned char* data, int n) {
    m_pPrn->Log(kTrace, "CSureColor::SetPMR");
    // The count field is 16 bits: a block that cannot be framed, or a missing one, sends nothing.
    if (n < 0 || n > 0xFFFF - 6 || (n > 0 && !data)) return {};
    ByteString out = FrameBytes(10, [&](Escp2Writer& w) {
        w.Bytes({'E', 'X'}).Le16(static_cast<uint32_t>(n + 6)).Bytes({0x00, 0x00, 0x00, 0x00, 0x37, 0x00});
    });
    out.append(reinterpret_cast<const char*>(data), static_cast<size_t>(n));
    return out;
}

// ---------------------------------------------------------------- ESC/P2 commands

ByteString CSureColor::SetRasterResolution() {
    // The bytes 0x40, 0x38 are 14400 in little-endian order, the base the two divisors refer to:
    // 720 dpi corresponds to 14400 / 720 = 20. The vertical divisor comes first.
    return ParenCommand(
        'D', {0x40, 0x38, UnitDivisor(14400, m_pPrn->printerResY), UnitDivisor(14400, m_pPrn->printerResX)});
}

// True for a resolution that SetUnits and SetRasterResolution can both state as a whole divisor in
// one byte. 60 dpi passes with 48 and 240; 300 fails because 2880 / 300 leaves a remainder, and 48
// fails because 14400 / 48 = 300 needs more than a byte.
bool CSureColor::StatesResolution(int dpi) {
    return dpi > 0 && 2880 % dpi == 0 && 14400 % dpi == 0 && 14400 / dpi <= 0xFF;
}

// 0x40, 0x0B is the base 2880 in little-endian order. The leading 8 makes the page unit 8/2880 =
// 1/360 inch, the unit SetPageSize and SetPageFormat compute in.
ByteString CSureColor::SetUnits() {
    return ParenCommand('U', {0x08, UnitDivisor(2880, m_pPrn->printerResY),
                              UnitDivisor(2880, m_pPrn->printerResX), 0x40, 0x0B});
}

// Gives the dot column just past the last one a line reaches. With imageLeft 10, a print width of
// 1001, 2 bits per dot and no plane line size set, the start is 16, the line takes 251 bytes of 4
// dots, and the end is 1020.
long long CSureColor::ImageRightEnd() const {
    const CVodraPrn& d = *m_pPrn;
    // The lines start at the left offset on the 8-dot grid (ESC ( $) and run for whole bytes:
    // the padding of the last byte reaches the printer like the image.
    const long long start = (static_cast<long long>(std::max(d.imageLeft, 0)) + 7) / 8 * 8;
    const long long dotsPerByte = 8 / (m_nBitsPerDot == 1 ? 1 : 2);
    long long bytes = d.planeLineBytes;
    if (bytes <= 0) bytes = (static_cast<long long>(std::max(d.printWidth, 0)) + dotsPerByte - 1) / dotsPerByte;
    return start + bytes * dotsPerByte;
}

// SetPageSize and SetPageFormat both use this sum, so page length and bottom position follow the
// same image end. A negative imageTop counts as 0, as in NextLineMove.
long long CSureColor::ImageBottomEnd() const {
    const CVodraPrn& d = *m_pPrn;
    return static_cast<long long>(d.marginTop) + std::max(d.imageTop, 0) + d.printHeight;
}

// Converts from dots to 1/360 inch. At 720 dpi, side margins of 100 dots each round up to 104, and
// with a print width of 7210 the sum 7418 gives 3709, which is sent as 3712.
ByteString CSureColor::SetPageSize() {
    const CVodraPrn& d = *m_pPrn;
    const double l8 = (static_cast<long long>(d.marginLeft) + 7) / 8 * 8;
    const double r8 = (static_cast<long long>(d.marginRight) + 7) / 8 * 8;
    long long width = 0;
    long long length = 0;
    // A resolution of 0 would divide by zero: such a job declares an empty page.
    if (d.resolutionX > 0) {
        const double step = d.resolutionX / 360.0;
        width = static_cast<long long>((l8 + r8 + d.printWidth) / step + 0.5);
        // A page narrower than the lines' right end (a centred image) would have the printer
        // drop the ink beyond it.
        width = std::max(width, static_cast<long long>(std::ceil(static_cast<double>(ImageRightEnd()) / step)));
    }
    width = (width + 7) / 8 * 8;
    // The image's top offset lies above it on the page as the top margin does.
    if (d.resolutionY > 0)
        length = static_cast<long long>(
            (static_cast<double>(ImageBottomEnd()) + d.marginBottom) / (d.resolutionY / 360.0) + 0.5);
    m_pPrn->Log(kTrace, "CSureColor::SetPageSize 'ESC ( S': %dx%d pixel", static_cast<int>(width),
                static_cast<int>(length));
    return ParenCommand32x2('S', Field32(width), Field32(length));
}

// Computes both positions in 1/360 inch and changes the job on the way: with a bottom margin of
// 5.8 mm this call uses 5.8, but a second one uses 5.0.
ByteString CSureColor::SetPageFormat() {
    CVodraPrn& d = *m_pPrn;
    const int top = MathLib::RoundToInt(d.marginTopMM * 360.0 * 10.0 / 254.0);
    int bottom = 0;
    if (d.resolutionY > 0) {
        long long e = MathLib::RoundToInt((127.0 - d.marginBottomMM) * d.resolutionY * 10.0 / 254.0);
        // The page ends no higher than the image's last line, placed at its top offset.
        const long long image = ImageBottomEnd();
        if (static_cast<uint32_t>(image) > static_cast<uint32_t>(e)) e = image;
        bottom = static_cast<int>(static_cast<double>(e) / (d.resolutionY / 360.0) + 0.5);
    }
    // Later calls see the whole millimetres only.
    d.marginBottomMM = std::trunc(d.marginBottomMM);
    d.Log(kTrace, "CSureColor::SetPageFormat 'ESC ( c': top %d, bottom %d", top, bottom);
    return ParenCommand32x2('c', Field32(top), Field32(bottom));
}

ByteString CSureColor::DotControl() {
    m_pPrn->Log(kTrace, "CSureColor::DotControl: VDS1");
    return ParenCommand('e', {0x00, 0x11});
}

ByteString CSureColor::SetMultipleLayering(int n) {
    return ParenCommand('E', {0x00, static_cast<uint8_t>(n >= 1 && n <= 9 ? n - 1 : 0)});
}

// Chosen by horizontal resolution first, then by quality; the vertical resolution matters only
// when the horizontal one is 720. For example, 720 x 1440 with quality 8 gives 0xF4, and a
// horizontal resolution other than 720 or 1440 keeps 0xF0.
ByteString CSureColor::SetExpandedMicroWeaveMode() {
    const int h = m_pPrn->printerResX;
    const int v = m_pPrn->printerResY;
    const int q = m_pPrn->printQuality;
    uint8_t m = 0xF0;
    if (h == 720 && v == 720)
        m = q == 3 ? 0xF1 : q == 4 ? 0xF3 : 0xF0;
    else if (h == 720)
        m = q == 8 ? 0xF4 : 0xF1;
    else if (h == 1440)
        m = q == 12 ? 0xF0 : 0xF1;
    m_pPrn->Log(kTrace, "CSureColor::SetExpandedMicroWeaveMode: %d", m);
    return ParenCommand('i', {0x01, m, 0x00});
}

// ---------------------------------------------------------------- positioning and transfer

void CSureColor::SetAbsHorPosEx(unsigned int x) {
    // Rounds up to a multiple of 8 dots: 13 becomes 16, and 16 stays. The command is only queued
    // in m_strOut and leaves with the next transferred line.
    const uint32_t rounded = (static_cast<uint32_t>(x) + 7u) & ~7u;
    m_strOut += FrameBytes(9, [&](Escp2Writer& w) { w.BeginParen('$').Le32(rounded).End(); });
}

void CSureColor::SetRelVerPosEx(unsigned int y) {
    m_strOut += FrameBytes(9, [&](Escp2Writer& w) { w.BeginParen('v').Le32(y).End(); });
}

// Adds one line of one colour to the commands queued in m_strOut and sends everything as a single
// data block. A refused argument returns false and leaves the queue as it was, so the caller has
// to clear it, as SendPlanes does.
bool CSureColor::TransferRasterImage(int colour, const unsigned char* data, int length) {
    if (m_nBitsPerDot != 1 && m_nBitsPerDot != 2) return false;
    if (length < 0 || length > 0xFFFF || (length > 0 && !data)) return false;
    const size_t raw = static_cast<size_t>(length);
    // Twice the plane line, made at the first transfer; a longer line (or a one-byte line, whose
    // run-length form can exceed twice its size) gets room for the encoder's worst case.
    const size_t needed = std::max<size_t>(2 * static_cast<size_t>(std::max(m_pPrn->planeLineBytes, 0)),
                                           EncodeRLEBound(static_cast<unsigned long>(raw)));
    if (m_pRLEBuffer.size() < needed) m_pRLEBuffer.resize(needed, 0);

    size_t packed = raw;
    if (raw != 0) packed = EncodeRLE(data, m_pRLEBuffer.data(), static_cast<unsigned long>(raw));
    // Run-length data is used only when strictly shorter than the line. The count sent below is
    // the unpacked length in both cases: 100 bytes packed to 12 are announced as 100, with the
    // flag at 1.
    const bool compressed = raw != 0 && packed < raw;
    m_strOut += FrameBytes(9, [&](Escp2Writer& w) {
        w.Bytes({0x1B, 0x69, static_cast<uint8_t>(colour), static_cast<uint8_t>(compressed ? 1 : 0),
                 static_cast<uint8_t>(m_nBitsPerDot)})
            .Le16(static_cast<uint32_t>(raw))
            .Bytes({0x01, 0x00});
    });
    if (compressed)
        m_strOut.append(reinterpret_cast<const char*>(m_pRLEBuffer.data()), packed);
    else if (raw != 0)
        m_strOut.append(reinterpret_cast<const char*>(data), raw);
    // The carriage return takes the print position back to the left, which is why SendPlanes sets
    // the horizontal position again for each plane.
    m_strOut += '\x0D';
    Write(SPLTAG_DATA, m_strOut);
    m_strOut.clear();
    return true;
}

// ---------------------------------------------------------------- cancel and close-job blocks

ByteString CSureColor::CloseJobBlock() {
    return CSTYLUSPRO::Initialize() + CSTYLUSPRO::StartRemoteMode() + CSTYLUSPRO::LoadDefaultValue() +
           CSTYLUSPRO::EndJob() + CSTYLUSPRO::TerminateRemoteMode();
}

ByteString CSureColor::CancelBlock() {
    ByteString out = ParenCommand32x2('S', 0, 0);
    out += FrameBytes(9, [](Escp2Writer& w) { w.BeginParen('C').Le32(0).End(); });
    out += ParenCommand32x2('c', 0, 0);
    out += '\x0C';
    return out + CloseJobBlock();
}

void CSureColor::WriteCancelCode() {
    m_pPrn->Log(kTrace, "CSureColor::WritePrnData: SPLTAG_CANCEL");
    Write(SPLTAG_CANCEL, CancelBlock());
}

void CSureColor::WriteCloseJob(bool /*unused*/) {
    m_pPrn->Log(kTrace, "CSureColor::WritePrnData: SPLTAG_CLOSE_JOB");
    Write(SPLTAG_CLOSE_JOB, CloseJobBlock());
}

// ---------------------------------------------------------------- halftoner and line placement

int CSureColor::InitPlanarHalftone(int planes) {
    CVodraPrn* prn = m_pPrn;
    prn->halftone = std::make_unique<CHalftone>(prn);
    CHalftone& h = *prn->halftone;
    prn->planeCount = planes;
    h.halftoneMode = static_cast<int>(HalftoneMode::PlanarHalf);
    h.linearizationFlag = 1;
    // The planar halftoner indexes its 65536-entry dot curves with the linearization tables: they
    // are asked for on the 16-bit scale.
    h.bLut16 = 1;
    // The halftoner takes `planes` values from every pixel of the job's lines.
    const int components = prn->outputComponents > 0 ? prn->outputComponents : prn->channelsPerPixel;
    // A count of 0 or less skips this test. With 3 channels and 4 planes the halftoner would take
    // values beyond the pixel, so the job is refused.
    if (components > 0 && components < planes) {
        prn->Log(0, "CSureColor::InitHalftone: the job's lines hold %d channels per pixel, %d are needed",
                 components, planes);
        return -1;
    }
    IHalf* half = GetLinInterface();
    if (!half) return -1;
    // A plain pointer beside the owner, planarHalf, which takes the object over on the next line;
    // it is valid only as long as that owner keeps it.
    m_pLinInterface = half;
    h.planarHalf.reset(half);
    half->m_ChannelCount = std::max(prn->planeCount, 4);
    half->m_XRes = prn->printerResX;
    half->m_YRes = prn->printerResY;
    // The halftoner sees the image as the job driver hands it over: cut to the printable area.
    const int width = prn->bCropping ? prn->printWidth : prn->imageWidth;
    const int height = prn->bCropping ? prn->printHeight : prn->imageLines;
    half->m_Width = width;
    half->m_Height = height;
    for (int i = 0; i < half->m_ChannelCount && i < kPlanarMaxChannels; ++i) {
        half->m_ChannelXRes[i] = prn->printerResX;
        half->m_ChannelYRes[i] = prn->printerResY;
        half->m_ChannelWidth[i] = width;
        half->m_ChannelHeight[i] = height;
    }
    half->m_ThreadCount = prn->halftoneThreadCount;
    // Comes after all the settings above so that the halftoner opens with them. Any non-zero
    // result is turned into -1, which FinishOpenJob treats as a failure if InitHalftone passes it
    // on.
    return h.OpenJob(prn) == 0 ? 0 : -1;
}

unsigned int CSureColor::NextLineMove() {
    // Call once per line, since both flags are used up here. With imageTop 40 the first line moves
    // 40 and the next ones 1; once m_bLayerStart is set again, the next line moves 40 too, while
    // the left offset is not added to m_nHorPos a second time.
    if (m_bFirstLine) {
        m_bFirstLine = false;
        m_nHorPos += std::max(m_pPrn->imageLeft, 0);
    }
    if (!m_bLayerStart) return 1;
    m_bLayerStart = false;
    return static_cast<unsigned int>(std::max(m_pPrn->imageTop, 0));
}

// ---------------------------------------------------------------- shared pieces of the job flows

void CSureColor::JobSettings(ByteString& out) {
    const CVodraPrn& d = *m_pPrn;
    out += CSTYLUSPRO::StartJob(d.jobName);
    out += CSTYLUSPRO::SetUserName(d.userName);
    out += CSTYLUSPRO::SetJobHostName(d.platformName);
    out += CSTYLUSPRO::SetDriverInformation(d.driverVersion);
    out += CSTYLUSPRO::SetOSInformation(d.osVersion);
}

void CSureColor::MechanismSettings(ByteString& out) {
    const CVodraPrn& d = *m_pPrn;
    const std::vector<double>& heaters = d.heaterCelsius;
    // A heater missing from the list counts as -1.0, so a list of one entry leaves the platen and
    // after heaters on printer settings.
    const auto heater = [&](size_t i) { return i < heaters.size() ? heaters[i] : -1.0; };
    out += SetPlatenGap();
    out += AdjustTopMargin(d.mediaTopMargin);
    out += SetPaperFeedAdjust();
    out += SetPaperFeedAdjustOffset(d.paperFeedAdjust);
    out += SetPaperSuction();
    out += SetRollPaperTensionCheck(static_cast<eROLLTENSIONCHECK>(d.rollPaperTensionCheck));
    out += SetRollPaperTension(d.rollPaperTension);
    out += SetHeater(heater(0), heater(1), heater(2));
    out += SetDryer(static_cast<eDRYER>(d.blower));
    out += SetCarriageMovement(d.carriageMovement);
    out += SetFeedAfterPrint(static_cast<eFEEDAFTERPRINT>(d.feedAfterPrint));
    out += SetMaxSpeedControl(static_cast<eSPEEDCONTROL>(d.paperFeedSpeed));
}

// SetUnits has to precede the page format and page size, which are stated in its units. Without a
// value for multipleLayering that command is left out, which differs from passing 1, where it is
// sent with a 0.
ByteString CSureColor::RasterSetup(std::optional<int> multipleLayering) {
    ByteString out = CSTYLUSPRO::Initialize();
    out += CSTYLUSPRO::SetGraphicMode();
    out += SetUnits();
    out += CSTYLUSPRO::SetPrintDirection(m_pPrn->printDirection);
    out += CSTYLUSPRO::SetColorMode();
    out += SetExpandedMicroWeaveMode();
    out += DotControl();
    if (multipleLayering) out += SetMultipleLayering(*multipleLayering);
    out += SetPageFormat();
    out += SetPageSize();
    out += SetRasterResolution();
    return out;
}

// planes points at the data of plane first, while codes is indexed by the absolute plane number:
// with first = 2 and count = 2, the data at offsets 0 and planeLineBytes go out under codes[2] and
// codes[3].
int CSureColor::SendPlanes(const unsigned char* planes, int first, int count, const int* codes) {
    const size_t bytes = static_cast<size_t>(m_pPrn->planeLineBytes);
    for (int i = first; i < first + count; ++i) {
        if (m_nHorPos != 0) SetAbsHorPosEx(static_cast<unsigned int>(m_nHorPos));
        if (!TransferRasterImage(codes[i], planes + static_cast<size_t>(i - first) * bytes,
                                 m_pPrn->planeLineBytes)) {
            // Drops the position command queued for the refused plane, so it does not lead the
            // next block; planes already sent stay sent.
            m_strOut.clear();
            return -1;
        }
    }
    return 0;
}

// Ends the opening of a job: the close-job and cancel blocks are written only once the halftoner
// is ready. A negative result is passed on unchanged, and any other counts as success and returns
// 0.
int CSureColor::FinishOpenJob(const char* flow) {
    const int result = InitHalftone();
    if (result < 0) {
        m_pPrn->Log(0, "%s: returns error code %d!", flow, result);
        return result;
    }
    WriteCloseJob(false);
    WriteCancelCode();
    m_pPrn->Log(2000, "%s: success", flow);
    return 0;
}
