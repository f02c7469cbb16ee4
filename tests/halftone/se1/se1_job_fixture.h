// A job driver and halftoner set up for one first-generation routine, without a ticket or the
// linearization library: the tests fill the LUT bank themselves.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace se1test {

// Builds a printer driver with its halftoner, runs it through job, page and line calls, and gives
// tests the ink planes and log text to check. Job wires the objects and forwards the calls;
// FlatLine and FixtureLine make its four-byte pixels, and Fnv condenses bytes to one number.
// CaptureLog fills one list shared by the whole test program, which nothing here empties, so
// Logged also finds text from earlier jobs.
inline std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
}

inline void CaptureLog(unsigned, const char* format, va_list args) {
    // vsnprintf cuts a message at 511 characters, so Logged cannot find text beyond that.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    LogLines().push_back(text);
}

inline bool Logged(const std::string& text) {
    for (const std::string& l : LogLines())
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Every table linear: byte b gives b x 4095 / 255.
inline void LinearBank(CHalftone& h) {
    for (auto& table : h.lutBank)
        for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(i * 4095 / 255);
}

struct Job {
    // Members are destroyed in reverse order, so prn goes before the logger it points to.
    std::unique_ptr<CLogger> logger;
    std::unique_ptr<CVodraPrn> prn;
    CHalftone* h = nullptr;
    bool closed = false;

    Job(int mode, int width, int planes, int hFactor = 1, int xdpi = 720, int ydpi = 720, int percent = 400) {
        logger = std::make_unique<CLogger>(&CaptureLog);
        logger->SetLogLevel(4000);
        prn = std::make_unique<CVodraPrn>(nullptr, 0, logger.get());
        prn->printWidth = width;
        prn->horizontalFactor = hFactor;
        prn->planeCount = planes;
        prn->totalInkPercent = percent;
        prn->printerResX = xdpi;
        prn->printerResY = ydpi;
        prn->halftone = std::make_unique<CHalftone>(prn.get());
        h = prn->halftone.get();
        h->halftoneMode = mode;
        LinearBank(*h);
    }
    ~Job() { Close(); }
    int Open() { return h->SwitchHalftone(prn.get(), HALF_OPENJOB); }
    int Page() { return h->OpenPage(prn.get()); }
    int Line(std::vector<uint8_t>& line) {
        // The driver gets a bare pointer into the caller's vector, which must outlive its use.
        prn->lineData = line.data();
        return h->SwitchHalftone(prn.get(), HALF_PROCESS);
    }
    int EndPage() { return h->ClosePage(prn.get()); }
    int Close() {
        if (closed) return 0;
        // Set before the call, so that the destructor after an explicit Close does not close the
        // job twice, even if CloseJob returned an error.
        closed = true;
        return h->CloseJob(prn.get());
    }

    int Plb() const { return prn->planeLineBytes; }
    const uint8_t* Plane(int p) const { return prn->pPlanes + p * prn->planeLineBytes; }
    // One bit per pixel, leftmost highest: x = 10 tests byte 1 with mask 0x20.
    bool Dot(int p, int x) const { return (Plane(p)[x / 8] & (0x80 >> (x % 8))) != 0; }
    // Two bits per pixel, leftmost highest: x = 5 shifts byte 1 right by 4.
    int Code(int p, int x) const { return (Plane(p)[x / 4] >> (6 - 2 * (x % 4))) & 3; }
    std::vector<uint8_t> Planes() const {
        return std::vector<uint8_t>(prn->pPlanes,
                                    prn->pPlanes + static_cast<size_t>(Plb()) * prn->planeCount);
    }
};

// An input line of exactly the pixels the job driver hands over (width / hFactor), so that
// AddressSanitizer sees any read past it.
inline std::vector<uint8_t> FlatLine(int pixels, uint8_t c, uint8_t m, uint8_t y, uint8_t k) {
    std::vector<uint8_t> line(static_cast<size_t>(pixels) * 4);
    for (int p = 0; p < pixels; ++p) {
        line[p * 4 + 0] = c;
        line[p * 4 + 1] = m;
        line[p * 4 + 2] = y;
        line[p * 4 + 3] = k;
    }
    return line;
}

// A small photographic fixture: ramps across, a ramp down, a white patch.
inline std::vector<uint8_t> FixtureLine(int pixels, int l) {
    std::vector<uint8_t> line(static_cast<size_t>(pixels) * 4);
    for (int x = 0; x < pixels; ++x) {
        const bool white = x >= pixels / 3 && x < pixels / 3 + 5 && l % 4 == 1;
        line[x * 4 + 0] = white ? 0 : static_cast<uint8_t>(x * 255 / pixels);
        line[x * 4 + 1] = white ? 0 : static_cast<uint8_t>(255 - x * 255 / pixels);
        line[x * 4 + 2] = white ? 0 : static_cast<uint8_t>((l * 37) & 0xFF);
        line[x * 4 + 3] = white ? 0 : static_cast<uint8_t>((x * l) & 0x7F);
    }
    return line;
}

// Passing an earlier result as h continues it, so lines hashed in turn give the same value as
// their bytes joined.
inline uint64_t Fnv(const std::vector<uint8_t>& bytes, uint64_t h = 1469598103934665603ull) {
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace se1test
