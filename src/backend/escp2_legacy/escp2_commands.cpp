#include "backend/escp2_legacy/escp2_commands.h"

#include <climits>
#include <cmath>
#include <cstring>

// ---- Escp2Writer ----

Escp2Writer& Escp2Writer::Bytes(std::initializer_list<uint8_t> bytes) noexcept {
    for (uint8_t b : bytes) out_[length_++] = b;
    return *this;
}

Escp2Writer& Escp2Writer::Bytes(const uint8_t* bytes, size_t count) noexcept {
    if (count != 0) std::memcpy(out_ + length_, bytes, count);
    length_ += count;
    return *this;
}

Escp2Writer& Escp2Writer::Text(std::string_view text) noexcept {
    for (char c : text) out_[length_++] = static_cast<uint8_t>(c);
    return *this;
}

Escp2Writer& Escp2Writer::Zeros(size_t count) noexcept {
    if (count != 0) std::memset(out_ + length_, 0, count);
    length_ += count;
    return *this;
}

Escp2Writer& Escp2Writer::Le16(uint32_t value) noexcept {
    out_[length_++] = static_cast<uint8_t>(value & 0xFF);
    out_[length_++] = static_cast<uint8_t>((value >> 8) & 0xFF);
    return *this;
}

Escp2Writer& Escp2Writer::Le32(uint32_t value) noexcept {
    for (int shift = 0; shift < 32; shift += 8) out_[length_++] = static_cast<uint8_t>(value >> shift);
    return *this;
}

Escp2Writer& Escp2Writer::BeginParen(uint8_t letter) noexcept {
    Bytes({0x1B, 0x28, letter});
    countAt_ = length_;
    open_ = true;
    return Le16(0);
}

Escp2Writer& Escp2Writer::BeginRemote(std::string_view code) noexcept {
    Byte(static_cast<uint8_t>(code.size() > 0 ? code[0] : ' '));
    Byte(static_cast<uint8_t>(code.size() > 1 ? code[1] : ' '));
    countAt_ = length_;
    open_ = true;
    return Le16(0);
}

Escp2Writer& Escp2Writer::End() noexcept {
    if (open_) {
        const size_t count = length_ - countAt_ - 2;
        out_[countAt_] = static_cast<uint8_t>(count & 0xFF);
        out_[countAt_ + 1] = static_cast<uint8_t>((count >> 8) & 0xFF);
        open_ = false;
    }
    return *this;
}

// ---- tables ----

namespace {

struct UnitRow {
    uint8_t page, vertical, horizontal;
    uint16_t base;
};

constexpr uint16_t kBase1440 = 1440;
constexpr uint16_t kBase2880 = 2880;
constexpr uint16_t kBase3600 = 3600;
constexpr uint16_t kBase14400 = 14400;

// ESC ( U with five parameters. The two tables differ for resY 720 with an x outside
// 360/720/1440, and for resY 1440 with an x other than 2880.
UnitRow UnitFor(int resX, int resY, bool pro7696) {
    if (resY == 720) {
        switch (resX) {
            case 360:
                return {2, 2, 4, kBase1440};
            case 720:
                return {2, 2, 2, kBase1440};
            case 1440:
                return {2, 2, 1, kBase1440};
            default:
                return pro7696 ? UnitRow{2, 2, 4, kBase1440} : UnitRow{4, 4, 4, kBase1440};
        }
    }
    if (resY == 1440) {
        if (resX == 2880) return {2, 2, 1, kBase2880};
        return pro7696 ? UnitRow{2, 2, 2, kBase2880} : UnitRow{2, 2, 1, kBase2880};
    }
    return {4, 4, 4, kBase1440};
}

struct RasterRow {
    uint16_t base;
    uint8_t vertical, horizontal;
};

// ESC ( D. The two tables differ at 1440 x 1440 and at 2880.
RasterRow RasterFor(int resX, int resY, bool pro9676) {
    switch (resX) {
        case 360:
            return resY == 360 ? RasterRow{kBase3600, 10, 10} : RasterRow{kBase14400, 20, 40};
        case 720:
            return resY == 360 ? RasterRow{kBase14400, 40, 20} : RasterRow{kBase14400, 20, 20};
        case 1440:
            if (resY == 1440 && pro9676) return {kBase14400, 10, 10};
            return {kBase14400, 20, 10};
        case 2880:
            return pro9676 ? RasterRow{kBase14400, 10, 5} : RasterRow{kBase14400, 20, 20};
        default:
            return {kBase14400, 20, 20};
    }
}

int WriteUnits(uint8_t* buffer, const UnitRow& u) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer)
        .BeginParen('U')
        .Byte(u.page)
        .Byte(u.vertical)
        .Byte(u.horizontal)
        .Le16(u.base)
        .End()
        .Length();
}

int WriteRaster(uint8_t* buffer, const RasterRow& r) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer)
        .BeginParen('D')
        .Le16(r.base)
        .Byte(r.vertical)
        .Byte(r.horizontal)
        .End()
        .Length();
}

uint8_t Low(int v) {
    return static_cast<uint8_t>(v & 0xFF);
}

}  // namespace

// ---- ESC/P2 commands ----

int ESCP2_ResetPrinter(uint8_t* buffer) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Bytes({0x1B, 0x40}).Length();
}

int ESCP2_FormFeed(uint8_t* buffer) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Byte(0x0C).Length();
}

int ESCP2_SetGraphicsMode(uint8_t* buffer) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Paren('G', {0x01}).Length();
}

int ESCP2_SetUnit(uint8_t* buffer, int dpi) {
    // A zero resolution has no unit; writing nothing keeps the stream well formed.
    if (buffer == nullptr || dpi == 0) return 0;
    return Escp2Writer(buffer).Paren('U', {Low(3600 / dpi)}).Length();
}

int ESCP2_SetUnitEx(uint8_t* buffer, int resX, int resY) {
    return WriteUnits(buffer, UnitFor(resX, resY, false));
}

int ESCP2_Pro7696SetUnits(uint8_t* buffer, int resX, int resY) {
    return WriteUnits(buffer, UnitFor(resX, resY, true));
}

int ESCP2_SetPageLength(uint8_t* buffer, uint16_t n) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).BeginParen('C').Le16(n).End().Length();
}

int ESCP2_SetPageLengthEx(uint8_t* buffer, uint32_t n) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).BeginParen('C').Le32(n).End().Length();
}

int ESCP2_SetPageFormat(uint8_t* buffer, uint16_t top, uint16_t bottom) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).BeginParen('c').Le16(top).Le16(bottom).End().Length();
}

int ESCP2_SetPageFormatEx(uint8_t* buffer, uint32_t top, uint32_t bottom) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).BeginParen('c').Le32(top).Le32(bottom).End().Length();
}

int ESCP2_SetPaperDimensionEx(uint8_t* buffer, uint32_t width, uint32_t length) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).BeginParen('S').Le32(width).Le32(length).End().Length();
}

int ESCP2_SetAbsVertPos(uint8_t* buffer, uint16_t n) {
    if (buffer == nullptr || n == 0) return 0;
    return Escp2Writer(buffer).BeginParen('V').Le16(n).End().Length();
}

int ESCP2_SetRelVertPos(uint8_t* buffer, uint16_t n) {
    if (buffer == nullptr || n == 0) return 0;
    return Escp2Writer(buffer).BeginParen('v').Le16(n).End().Length();
}

int ESCP2_SetRelVerPosEx(uint8_t* buffer, uint32_t n) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).BeginParen('v').Le32(n).End().Length();
}

int ESCP2_SetRelHorPos(uint8_t* buffer, uint16_t n) {
    if (buffer == nullptr || n == 0) return 0;
    return Escp2Writer(buffer).Bytes({0x1B, 0x5C}).Le16(n).Length();
}

int ESCP2_SetRelHorPosEx(uint8_t* buffer, uint32_t n) {
    if (buffer == nullptr) return 0;
    // Unit 1/1440 inch (the finest dot pitch of the printers that get this move), then the move;
    // the pass layout keeps the two NUL bytes after it.
    return Escp2Writer(buffer).BeginParen('\\').Le16(kRelHorPosExUnit).Le16(n).End().Zeros(2).Length();
}

int ESCP2_SetAbsHorPosEx(uint8_t* buffer, uint32_t n) {
    if (buffer == nullptr || n == 0) return 0;
    return Escp2Writer(buffer).BeginParen('$').Le32(n).End().Length();
}

int ESCP2_SelectColor(uint8_t* buffer, uint8_t c) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Bytes({0x1B, 0x72, c}).Length();
}

int ESCP2_SelectColorEx(uint8_t* buffer, uint8_t c) {
    if (buffer == nullptr) return 0;
    if (c <= 4) return Escp2Writer(buffer).Paren('r', {0x00, c}).Length();
    if (c < 8) return 0;  // no light variant: the colour byte would be negative
    return Escp2Writer(buffer).Paren('r', {0x01, static_cast<uint8_t>(c - 8)}).Length();
}

int ESCP2_SetSpeed(uint8_t* buffer) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Paren('s', {0x02}).Length();
}

int ESCP2_SetPrintDirection(uint8_t* buffer, int n) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Bytes({0x1B, 0x55, Low(n)}).Length();
}

int ESCP2_SelectMono_Color_Mode(uint8_t* buffer, uint8_t n) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Paren('K', {0x00, n}).Length();
}

int ESCP2_SetMicroWeavingNew(uint8_t* buffer, int n, int /*unused*/) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Paren('i', {Low(n), 0x00, 0x00}).Length();
}

int ESCP2_SelectHardWeave(uint8_t* buffer, uint8_t n) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Paren('i', {n}).Length();
}

int ESCP2_SelectPaperSource(uint8_t* buffer, uint16_t n) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Bytes({0x1B, 0x19, static_cast<uint8_t>(n & 0xFF)}).Length();
}

int ESCP2_DotControl(uint8_t* buffer, int a, int n) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Paren('e', {Low(a), Low(n)}).Length();
}

int ESCP2_Pro7696DotControl(uint8_t* buffer, int n) {
    return ESCP2_DotControl(buffer, 0, n);
}

int ESCP2_SetResolutionPro9000(uint8_t* buffer, int resX, int resY) {
    return WriteRaster(buffer, RasterFor(resX, resY, false));
}

int ESCP2_SetRasterResPro9676(uint8_t* buffer, int resX, int resY) {
    return WriteRaster(buffer, RasterFor(resX, resY, true));
}

// ---- remote-mode packets ----

int ESCP2_Remote3000(uint8_t* buffer, int flag) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer)
        .Bytes({0x1B, 0x40})
        .EnterRemote()
        .Remote("PM", {0x00, 0x00})
        .Remote("SN", {0x00, 0x00, 0x04})
        .Remote("EX", {0x00, 0x00, 0x00, 0x00, 0x05, static_cast<uint8_t>(flag != 0 ? 0x01 : 0x00)})
        .LeaveRemote()
        .Length();
}

int ESCP2_Remote(uint8_t* buffer, uint8_t source) {
    if (buffer == nullptr) return 0;
    // Paper path pairs by source index: Auto, Tray1, Tray2, Manual.
    static constexpr uint8_t kPath[4][2] = {{0x01, 0xFF}, {0x01, 0x01}, {0x01, 0x02}, {0x02, 0x01}};
    const uint8_t* path = kPath[source < 4 ? source : 1];
    return Escp2Writer(buffer)
        .Bytes({0x1B, 0x40})
        .EnterRemote()
        .Remote("PM", {0x00, 0x00})
        .Remote("SN", {0x00, 0x01, 0x01})
        .Remote("MT", {0x00, 0x00, 0x05})
        .Remote("PP", {0x00, path[0], path[1]})
        .Remote("PC", {0x00, 0x00})
        // A4 in 1/360 inch: 2976 x 4209.
        .BeginRemote("MS")
        .Bytes({0x00, 0x00, 0x03, 0x00})
        .Le16(2976)
        .Le16(4209)
        .End()
        .LeaveRemote()
        .Zeros(24)
        .Length();
}

int ESCP2_Remote2(uint8_t* buffer) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer).Byte(0x1B).Zeros(24).Length();
}

int ESCP2_RemotePro9xxx(uint8_t* buffer, int16_t verticalLine, int16_t autoCut, int16_t source,
                        int16_t inkFlag) {
    if (buffer == nullptr) return 0;
    Escp2Writer w(buffer);
    w.Bytes({0x1B, 0x40}).EnterRemote().Remote("IK", {0x00, Low(inkFlag)});
    if (verticalLine != -1) w.Remote("EX", {0x00, 0x00, 0x00, 0x00, 0x14, Low(verticalLine)});
    if (autoCut != -1) w.Remote("AC", {0x00, Low(autoCut)});
    if (source != -1) w.Remote("PP", {0x00, static_cast<uint8_t>(source == 9 ? 0x03 : 0x02), 0x00});
    return w.LeaveRemote().Length();
}

int ESCP2_RemoteEnd7696(uint8_t* buffer) {
    if (buffer == nullptr) return 0;
    return Escp2Writer(buffer)
        .Byte(0x0C)
        .Bytes({0x1B, 0x40})
        .EnterRemote()
        .Remote("LD", {})
        .Remote("JE", {0x00})
        .LeaveRemote()
        .Length();
}

// ---- rounding ----

int myround(double x) {
    if (std::isnan(x)) return 0;
    const double f = std::floor(x);
    const double r = (x - f >= 0.5) ? f + 1.0 : f;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}
