// ESC/P2 command builders of the legacy back-ends.
//
// Every builder writes one command (or one complete remote-mode packet) at offset 0 of the
// caller's buffer and returns the number of bytes written. None appends, none checks the
// buffer's size: a caller gives at least kEscp2MaxCommandBytes bytes, or the exact length of the
// command it builds. A null buffer writes nothing and returns 0. The position builders marked
// "nothing for 0" also write nothing and return 0 for a zero argument, so that a caller can send
// the returned length unconditionally.
//
// All multi-byte numbers are little-endian; a 2-byte field carries the low 16 bits of its value.
// Positions and lengths are in the units of the last ESC ( U of the stream.
//
// Family code that builds its own commands or packets (headers, remote-mode packets, page-end
// blocks) frames them with Escp2Writer below, so that every ESC ( x count and every two-letter
// remote count is computed in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// Longest single result of a builder here (ESCP2_Remote).
inline constexpr int kEscp2MaxCommandBytes = 88;
// Units per inch of the horizontal moves of ESCP2_SetRelHorPosEx.
inline constexpr uint16_t kRelHorPosExUnit = 1440;

// Writes ESC/P2 and remote-mode bytes into a caller-owned buffer, from its start.
//
//   Escp2Writer w(buf);
//   w.BeginParen('U').Byte(2).Byte(2).Byte(4).Le16(1440).End();   // 1B 28 55 05 00 02 02 04 A0 05
//   w.EnterRemote().Remote("PM", {0x00, 0x00}).LeaveRemote();
//   int length = w.Length();
//
// BeginParen / BeginRemote open one command whose 16-bit count End() fills in with the number of
// parameter bytes written since; commands do not nest. The writer does not check the buffer size.
class Escp2Writer {
public:
    explicit Escp2Writer(uint8_t* out) noexcept : out_(out) {}

    Escp2Writer& Byte(uint8_t b) noexcept {
        out_[length_++] = b;
        return *this;
    }
    Escp2Writer& Bytes(std::initializer_list<uint8_t> bytes) noexcept;
    Escp2Writer& Bytes(const uint8_t* bytes, size_t count) noexcept;
    Escp2Writer& Text(std::string_view text) noexcept;  // ASCII, no terminator
    Escp2Writer& Zeros(size_t count) noexcept;
    Escp2Writer& Le16(uint32_t value) noexcept;  // low 16 bits, low byte first
    Escp2Writer& Le32(uint32_t value) noexcept;

    // ESC ( letter nL nH: the count is filled in by End().
    Escp2Writer& BeginParen(uint8_t letter) noexcept;
    // Two-letter remote command code, nL nH: the count is filled in by End().
    Escp2Writer& BeginRemote(std::string_view code) noexcept;
    Escp2Writer& End() noexcept;

    // Shorthands for commands with fixed parameter bytes.
    Escp2Writer& Paren(uint8_t letter, std::initializer_list<uint8_t> params) noexcept {
        return BeginParen(letter).Bytes(params).End();
    }
    Escp2Writer& Remote(std::string_view code, std::initializer_list<uint8_t> params) noexcept {
        return BeginRemote(code).Bytes(params).End();
    }
    // 1B 28 52 08 00 00 "REMOTE1": enter remote mode.
    Escp2Writer& EnterRemote() noexcept { return BeginParen('R').Byte(0x00).Text("REMOTE1").End(); }
    // 1B 00 00 00: leave remote mode.
    Escp2Writer& LeaveRemote() noexcept { return Bytes({0x1B, 0x00, 0x00, 0x00}); }

    int Length() const noexcept { return static_cast<int>(length_); }

private:
    uint8_t* out_;
    size_t length_ = 0;
    size_t countAt_ = 0;  // offset of the open command's count field
    bool open_ = false;
};

// ---- ESC/P2 commands ----

int ESCP2_ResetPrinter(uint8_t* buffer);     // 1B 40
int ESCP2_FormFeed(uint8_t* buffer);         // 0C
int ESCP2_SetGraphicsMode(uint8_t* buffer);  // 1B 28 47 01 00 01
// 1B 28 55 01 00 u, u = 3600 / dpi: the unit in 1/3600 inch. dpi 0 writes nothing.
int ESCP2_SetUnit(uint8_t* buffer, int dpi);
// 1B 28 55 05 00 P V H B(2): page, vertical and horizontal divisors of the base B.
int ESCP2_SetUnitEx(uint8_t* buffer, int resX, int resY);
int ESCP2_Pro7696SetUnits(uint8_t* buffer, int resX, int resY);                   // differs in two table rows
int ESCP2_SetPageLength(uint8_t* buffer, uint16_t n);                             // 1B 28 43 02 00 n(2)
int ESCP2_SetPageLengthEx(uint8_t* buffer, uint32_t n);                           // 1B 28 43 04 00 n(4)
int ESCP2_SetPageFormat(uint8_t* buffer, uint16_t top, uint16_t bottom);          // 1B 28 63 04 00
int ESCP2_SetPageFormatEx(uint8_t* buffer, uint32_t top, uint32_t bottom);        // 1B 28 63 08 00
int ESCP2_SetPaperDimensionEx(uint8_t* buffer, uint32_t width, uint32_t length);  // 1B 28 53 08 00
int ESCP2_SetAbsVertPos(uint8_t* buffer, uint16_t n);   // 1B 28 56 02 00 n(2); nothing for 0
int ESCP2_SetRelVertPos(uint8_t* buffer, uint16_t n);   // 1B 28 76 02 00 n(2); nothing for 0
int ESCP2_SetRelVerPosEx(uint8_t* buffer, uint32_t n);  // 1B 28 76 04 00 n(4), also for 0
int ESCP2_SetRelHorPos(uint8_t* buffer, uint16_t n);    // 1B 5C n(2); nothing for 0
// 1B 28 5C 04 00 A0 05 n(2) 00 00: a move of n dots of 1/1440 inch right (the low 16 bits of n,
// a signed move), 11 bytes. The unit comes first, then the move in that unit; the two 00 bytes
// after the declared four are NUL padding.
int ESCP2_SetRelHorPosEx(uint8_t* buffer, uint32_t n);
int ESCP2_SetAbsHorPosEx(uint8_t* buffer, uint32_t n);  // 1B 28 24 04 00 n(4); nothing for 0
int ESCP2_SelectColor(uint8_t* buffer, uint8_t c);      // 1B 72 c
// 1B 28 72 02 00 d k: c up to 4 gives d 00, k c; above 4 d 01, k c - 8 (9 -> 01 01, 10 -> 01 02).
// 5, 6 and 7 have no light colour (k would be negative): nothing is written for them.
int ESCP2_SelectColorEx(uint8_t* buffer, uint8_t c);
int ESCP2_SetSpeed(uint8_t* buffer);                               // 1B 28 73 01 00 02
int ESCP2_SetPrintDirection(uint8_t* buffer, int n);               // 1B 55 n
int ESCP2_SelectMono_Color_Mode(uint8_t* buffer, uint8_t n);       // 1B 28 4B 02 00 00 n
int ESCP2_SetMicroWeavingNew(uint8_t* buffer, int n, int unused);  // 1B 28 69 03 00 n 00 00
int ESCP2_SelectHardWeave(uint8_t* buffer, uint8_t n);             // 1B 28 69 01 00 n
int ESCP2_SelectPaperSource(uint8_t* buffer, uint16_t n);          // 1B 19 n
int ESCP2_DotControl(uint8_t* buffer, int a, int n);               // 1B 28 65 02 00 a n
int ESCP2_Pro7696DotControl(uint8_t* buffer, int n);               // 1B 28 65 02 00 00 n
// 1B 28 44 04 00 B(2) v h: dot pitch v/B (vertical) and h/B (horizontal) inch.
int ESCP2_SetResolutionPro9000(uint8_t* buffer, int resX, int resY);
// As above with the 7600/9600 table. An x resolution other than 360, 720, 1440 and 2880 has no
// row of its own; it gets the 14400 20 20 of the other table so that the command stays well
// formed (the families that use it refuse such resolutions at page open).
int ESCP2_SetRasterResPro9676(uint8_t* buffer, int resX, int resY);

// ---- remote-mode packets (each a complete block, from reset to leaving remote mode) ----

// 42 bytes: PM, SN 00 04, EX ... 05 f with f = 01 when flag is non-zero.
int ESCP2_Remote3000(uint8_t* buffer, int flag);
// 88 bytes: PM, SN, MT, PP s0 s1 by source index (0 Auto, 1 Tray1, 2 Tray2, 3 Manual; any other
// index is taken as 1), PC, MS (A4), leave remote mode, 24 zero bytes.
int ESCP2_Remote(uint8_t* buffer, uint8_t source);
int ESCP2_Remote2(uint8_t* buffer);  // 1B and 24 zero bytes (25)
// 25 to 48 bytes: IK i, then EX / AC / PP each only when its argument is not -1.
int ESCP2_RemotePro9xxx(uint8_t* buffer, int16_t verticalLine, int16_t autoCut, int16_t source,
                        int16_t inkFlag);
// 29 bytes: FF, reset, remote mode with LD and JE, leave remote mode.
int ESCP2_RemoteEnd7696(uint8_t* buffer);

// Rounding of the legacy back-ends: halves go towards plus infinity (2.5 -> 3, -2.5 -> -2).
// Results beyond the int range are clamped; NaN gives 0.
int myround(double x);
