/*
 * Reads a dump of halftoned planes from disk and compares it dot for dot with a rebuilt page. The
 * reader checks the header's sizes against each other and then against the file's length, and only
 * then fills the dump. The comparison relies on that, because it indexes plane lines and colour
 * codes with the dump's own sizes. It stops at the first difference and returns it as text.
 */
#include <cstdio>
#include <cstring>
#include <fstream>

#include "prndecode/prndecode.h"

namespace prndecode {
namespace {

int32_t Le32At(const uint8_t* p) {
    // The bytes are widened to unsigned before shifting, so a high byte of 0x80 or more does not
    // shift into the sign bit of an int.
    return static_cast<int32_t>(p[0] | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// Counts dots, not bits: at 2 bits per dot the byte 0xC1 holds two inked dots (values 3 and 1), at
// 1 bit per dot three. The step through a byte needs bpd to divide 8.
size_t Inked(const uint8_t* line, size_t bytes, int bpd) {
    size_t n = 0;
    const unsigned mask = (1u << bpd) - 1;
    for (size_t i = 0; i < bytes; ++i) {
        for (int k = 0; k < 8; k += bpd) n += ((line[i] >> k) & mask) != 0 ? 1 : 0;
    }
    return n;
}

}  // namespace

bool ReadHalftoneDump(const std::string& path, HalftoneDump& dump, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = path + ": " + why;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    uint8_t h[40];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return fail("shorter than its header");
    if (std::memcmp(h, "DBGRAW1\0", 8) != 0) return fail("not a DBGRAW1 dump");
    const int32_t width = Le32At(h + 8), lineBytes = Le32At(h + 12), lines = Le32At(h + 16);
    const int32_t bits = Le32At(h + 20), planes = Le32At(h + 24);
    if (Le32At(h + 36) != 0) return fail("an input image, not halftoned planes");
    // The product is taken in 64 bits, as width times planes could overflow 32. The limit of 8
    // planes matches the entries of kPlaneColour, which the comparison indexes by plane. Zero
    // lines are accepted.
    if (width <= 0 || planes <= 0 || planes > 8 || int64_t{lineBytes} != int64_t{width} * planes ||
        lines < 0 || (bits != 1 && bits != 2)) {
        return fail("header does not describe halftoned planes");
    }
    // The header's sizes are held to the bytes the file has before anything is allocated.
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    in.seekg(sizeof h, std::ios::beg);
    if (!in || end < static_cast<std::streamoff>(sizeof h)) return fail("cannot be read");
    const uint64_t held = static_cast<uint64_t>(end) - sizeof h;
    // Only a shortfall fails, bytes after the last line are ignored: 1000 lines of 400 bytes need
    // at least 400000 bytes after the header.
    if (uint64_t{static_cast<uint32_t>(lines)} * static_cast<uint32_t>(lineBytes) > held) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "ends before its last line (%d lines of %d bytes, %llu bytes after the header)", lines,
                      lineBytes, static_cast<unsigned long long>(held));
        return fail(text);
    }
    dump.planeBytes = width;
    dump.planes = planes;
    dump.bitsPerDot = bits;
    dump.colorCode = Le32At(h + 28);
    dump.page = Le32At(h + 32);
    dump.lines.assign(static_cast<size_t>(lines), {});
    for (auto& line : dump.lines) {
        line.resize(static_cast<size_t>(lineBytes));
        if (!in.read(reinterpret_cast<char*>(line.data()), lineBytes))
            return fail("ends before its last line");
    }
    return true;
}

std::string CompareWithDump(const Page& page, const HalftoneDump& dump, const CompareOptions& o) {
    char text[256];
    const Plane empty;
    for (int p = 0; p < dump.planes; ++p) {
        const uint8_t colour = o.planeColour[p];
        const auto it = page.planes.find(colour);
        const Plane& plane = it != page.planes.end() ? it->second : empty;
        if (it != page.planes.end() && plane.bitsPerDot != dump.bitsPerDot) {
            std::snprintf(text, sizeof text, "plane %d (%s): %d bits per dot in the stream, %d in the dump",
                          p, ColourName(colour).c_str(), plane.bitsPerDot, dump.bitsPerDot);
            return text;
        }
        size_t dumped = 0;
        for (size_t y = 0; y < dump.lines.size(); ++y) {
            const uint8_t* want = dump.PlaneLine(y, p);
            const std::vector<uint8_t> got =
                plane.PackedLine(o.firstLine + static_cast<long>(y), dump.bitsPerDot,
                                 static_cast<size_t>(dump.planeBytes), o.firstDot);
            for (size_t i = 0; i < got.size(); ++i) {
                if (got[i] != want[i]) {
                    std::snprintf(text, sizeof text,
                                  "plane %d (%s) line %zu byte %zu: 0x%02X in the stream, 0x%02X in the dump",
                                  p, ColourName(colour).c_str(), y, i, got[i], want[i]);
                    return text;
                }
            }
            dumped += Inked(want, static_cast<size_t>(dump.planeBytes), dump.bitsPerDot);
        }
        // The line comparison sees only the window the dump covers. Comparing totals over the
        // whole plane also finds ink outside it, such as a dot left of firstDot.
        const size_t printed = plane.InkedDots();
        if (printed != dumped) {
            std::snprintf(text, sizeof text, "plane %d (%s): %zu inked dots in the stream, %zu in the dump",
                          p, ColourName(colour).c_str(), printed, dumped);
            return text;
        }
    }
    for (const auto& [colour, plane] : page.planes) {
        bool known = false;
        for (int p = 0; p < dump.planes; ++p) known = known || o.planeColour[p] == colour;
        // A plane the dump does not know is tolerated while it holds no ink.
        if (!known && plane.InkedDots() != 0) {
            std::snprintf(text, sizeof text, "colour %s is printed but is no plane of the dump",
                          ColourName(colour).c_str());
            return text;
        }
    }
    return "";
}

}  // namespace prndecode
