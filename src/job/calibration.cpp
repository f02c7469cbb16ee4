/*
 * Turns a calibration grid into a full RGB lookup table and runs pixel lines through it.
 * ReadMCCCalibration has the linearization library fill a record, CopyCalibrationGrid checks the
 * grid words taken from that record, and FillCalibrationTable then interpolates each of the 256^3
 * colours once with MccInterpolateTetra. ApplyPrinterCalibration afterwards needs only one table
 * lookup per pixel. The interpolation follows the offsets in the grid's own header without a size
 * to check them against, so the header check has to come before it.
 */
#include "job/calibration.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "abi/kln_abi.h"
#include "foundation/dynlib.h"
#include "foundation/file_access.h"
#include "foundation/logger.h"
#include "job/vodra_prn.h"

// ---------------------------------------------------------------- interpolation

void MccInterpolateTetra(uint8_t* rgb, const uint16_t* grid) {
    if (!grid || !rgb) return;
    const unsigned n = grid[0];
    double f[3];
    size_t base = kGridHeaderWords;
    // Splits each channel into a node index and a fraction of the cell. With n = 17 and input 100,
    // p = 25700 * 16 / 65535 = 6.27, so index is 6 and the fraction 0.27. Input 255 gives exactly
    // n - 1 with fraction 0. The header strides count nodes, hence the factor 3 for words.
    for (int c = 0; c < 3; ++c) {
        const unsigned scaled = static_cast<unsigned>(rgb[c]) * 257u;
        const double p = static_cast<double>(scaled) * (n - 1) / 65535.0;
        const unsigned index = static_cast<unsigned>(p);
        f[c] = p - index;
        base += 3u * index * grid[1 + c];
    }
    const double fr = f[0], fg = f[1], fb = f[2];
    // Corners by their header slot: 0 R+1, 1 G+1, 2 B+1, 3 RG, 4 RB, 5 GB, 6 RGB.
    struct Term {
        int corner;  // -1: N0
        double weight;
    } terms[4];
    int count = 0;
    // Each case walks from the cell's base node to the opposite corner along the channels in order
    // of falling fraction. The weights are the differences between neighbouring fractions and sum
    // to 1: fractions 0.75, 0.5, 0.25 for R, G, B give 0.25 to N0, 0.25 to R+1, 0.25 to RG and
    // 0.25 to RGB. At most four terms arise, which is the size of terms.
    auto add = [&](int corner, double weight) {
        // A corner without weight is not read: at input 255 it would lie past the grid.
        if (weight != 0) terms[count++] = {corner, weight};
    };
    if (fr == 0 && fg == 0 && fb == 0) {
        add(-1, 1.0);
    } else if (fr == fg && fg == fb) {
        add(-1, 1 - fr);
        add(6, fr);
    } else if (fr >= fg && fg >= fb) {
        add(-1, 1 - fr);
        add(0, fr - fg);
        add(3, fg - fb);
        add(6, fb);
    } else if (fg >= fr && fr >= fb) {
        add(-1, 1 - fg);
        add(1, fg - fr);
        add(3, fr - fb);
        add(6, fb);
    } else if (fg >= fb && fb >= fr) {
        add(-1, 1 - fg);
        add(1, fg - fb);
        add(5, fb - fr);
        add(6, fr);
    } else if (fr >= fb && fb >= fg) {
        add(-1, 1 - fr);
        add(0, fr - fb);
        add(4, fb - fg);
        add(6, fg);
    } else if (fb >= fr && fr >= fg) {
        add(-1, 1 - fb);
        add(2, fb - fr);
        add(4, fr - fg);
        add(6, fg);
    } else {  // fb >= fg >= fr
        add(-1, 1 - fb);
        add(2, fb - fg);
        add(5, fg - fr);
        add(6, fr);
    }
    for (int c = 0; c < 3; ++c) {
        double s = 0;
        for (int t = 0; t < count; ++t) {
            // Unlike the strides, the corner offsets in header words 5 to 11 already count words,
            // so they are added without a factor.
            const size_t word = base + (terms[t].corner < 0 ? 0 : grid[5 + terms[t].corner]);
            s += grid[word + c] * terms[t].weight;
        }
        // Dividing by 257 brings 16-bit node values back to bytes, and 0.5 makes the cast round to
        // nearest. A full 65535 gives 255.5, which the upper clamp brings to 255.
        double v = s / 257.0 + 0.5;
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        rgb[c] = static_cast<uint8_t>(v);
    }
}

std::vector<uint16_t> CopyCalibrationGrid(const uint16_t* words, size_t available) {
    if (!words || available < kGridHeaderWords) return {};
    const size_t n = words[0];
    // Bounding n first also keeps the size computation below from overflowing.
    if (n < 3 || n > 256) return {};
    // The interpolation reads the whole grid: it must lie inside what the library filled.
    const size_t needed = CalibrationGridWords(n);
    if (needed > available) return {};
    // The expected header follows from n alone. The stored words have 16 bits, so a grid of 148
    // nodes or more cannot pass: 3 * 148 * 148 = 65712 does not fit in a word.
    const size_t r = 3 * n * n, g = 3 * n, b = 3;
    const size_t strides[3] = {n * n, n, 1};
    const size_t corners[7] = {r, g, b, r + g, r + b, g + b, r + g + b};
    for (int i = 0; i < 3; ++i)
        if (words[1 + i] != strides[i]) return {};
    for (int i = 0; i < 7; ++i)
        if (words[5 + i] != corners[i]) return {};
    return std::vector<uint16_t>(words, words + needed);
}

// The comparison is exact and expects truncated values: with n = 3 the middle node must be 32767,
// from 127.5 * 257 = 32767.5. A grid that rounds this to 32768 counts as a real calibration. The
// loops run with the third channel fastest, as the strides n * n, n, 1 lay the nodes out.
bool IsIdentityGrid(const std::vector<uint16_t>& grid) {
    if (grid.size() < kGridHeaderWords) return false;
    const int n = grid[0];
    if (n < 2 || grid.size() < CalibrationGridWords(n)) return false;
    const double a = 255.0 / (n - 1);
    size_t w = kGridHeaderWords;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                if (grid[w] != static_cast<uint16_t>(i * a * 257) ||
                    grid[w + 1] != static_cast<uint16_t>(j * a * 257) ||
                    grid[w + 2] != static_cast<uint16_t>(k * a * 257))
                    return false;
                w += 3;
            }
    return true;
}

// Entries are written in sequence, so the loop nesting must stay r, g, b to agree with
// CalibrationIndex: one step of b is 3 bytes, of g 768 and of r 196608.
void FillCalibrationTable(uint8_t* table, const std::vector<uint16_t>& grid) {
    uint8_t* out = table;
    for (unsigned r = 0; r < 256; ++r)
        for (unsigned g = 0; g < 256; ++g)
            for (unsigned b = 0; b < 256; ++b) {
                uint8_t rgb[3] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
                MccInterpolateTetra(rgb, grid.data());
                out[0] = rgb[0];
                out[1] = rgb[1];
                out[2] = rgb[2];
                out += kCalibrationEntryBytes;
            }
}

// ---------------------------------------------------------------- reading through the library

namespace {

// Unloads the library on each way out of ReadMCCCalibration, exceptions included. The interface
// pointer and its functions belong to the library, so they must not be used after the guard's
// scope ends.
struct LibraryGuard {
    void* handle;
    ~LibraryGuard() {
        if (handle) FreeLibrary(handle);
    }
};

}  // namespace

// The table is written only on the path that returns 0; on any other result its old contents
// remain.
int ReadMCCCalibration(uint8_t* table, const std::string& linearizationPath,
                       const std::string& applicationFolder, std::string* refused) {
    if (!table) return -1;
    // The library opens the file by its path, blocking and able to take a terminal: a FIFO, a
    // device or a terminal planted under the name never reaches it.
    if (file_access::FileStatus status; !file_access::MayHandToLibrary(linearizationPath, status)) {
        if (refused) *refused = status.reason;
        return -5;
    }
    try {
        auto record = std::make_unique<LINSTRUCTGUI>();
        InitLinStructGui(record.get());

        LibraryGuard library{LoadCompanionLibrary(applicationFolder, kKLNLibraryName)};
        if (!library.handle) return -2;
        auto entry = reinterpret_cast<GetKLNInterfaceFn>(GetProcAddress(library.handle, kKLNEntryName));
        if (!entry) return -3;
        KLNInterface* kln = entry();
        if (!kln) return -3;
        if (!kln->ReadMCC) return -4;

        int32_t out1 = 0, out2 = 0, out3 = 0;
        void* buf1 = nullptr;
        void* buf2 = nullptr;
        void* handle = nullptr;
        const char* path = linearizationPath.c_str();
        const int read = kln->ReadMCC(path, &out1, &out2, &buf1, &buf2, &out3, &handle);
        // Starts as a failure, so a library without CopyMCC ends in -1 instead of going on with a
        // record that holds no grid.
        int copied = -1;
        if (read >= 0 && kln->CopyMCC) copied = kln->CopyMCC(record.get(), handle);
        // Released before the results are judged, so a failed read or copy gives its handle back
        // too. It must come after CopyMCC, which takes its data from the handle.
        if (handle && kln->ReleaseMCC) kln->ReleaseMCC(path, handle);
        if (read < 0 || copied < 0) return -1;

        std::vector<uint16_t> words(LINSTRUCTGUI::kGridWords);
        std::memcpy(words.data(), record->bytes + LINSTRUCTGUI::kGridOffset, words.size() * 2);
        const std::vector<uint16_t> grid = CopyCalibrationGrid(words.data(), words.size());
        // An identity grid shares the code -1 with a failed read: no table is built for a mapping
        // that would change nothing.
        if (grid.empty() || IsIdentityGrid(grid)) return -1;
        FillCalibrationTable(table, grid);
        return 0;
    } catch (...) {
        return -1;
    }
}

// ---------------------------------------------------------------- job driver members

int CVodraPrn::ReadMCCFile(uint8_t* table, std::string path) {
    // The linearization library is looked for in the application folder first.
    std::string refused;
    const int result = ReadMCCCalibration(table, path, applicationFolder, &refused);
    // Only the refusal is logged here; the other codes go to the caller without a message.
    if (result == -5)
        Log(1000, "CVodraPrn::ReadMCCFile: linearization file \"%s\" %s", LogText(path).c_str(),
            refused.c_str());
    return result;
}

// stride is the distance in bytes between pixels, and bytes beyond the third stay as they are. The
// result is 0 even when the arguments make it skip the line.
int CVodraPrn::ApplyPrinterCalibration(int pixelCount, uint8_t* line, int stride, const uint8_t* table) {
    // The table maps three bytes; a narrower stride would run past the line.
    if (!line || !table || stride < 3) return 0;
    for (int p = 0; p < pixelCount; ++p) {
        uint8_t* px = line + static_cast<size_t>(p) * stride;
        // The index is taken from all three bytes before any is overwritten. Pixel (1, 2, 3) reads
        // at 196608 + 1536 + 9 = 198153.
        const uint8_t* entry = table + CalibrationIndex(px[0], px[1], px[2]);
        px[0] = entry[0];
        px[1] = entry[1];
        px[2] = entry[2];
    }
    return 0;
}

int CVodraPrn::Get_Convert_Value_tetra_MCC(uint8_t* rgb, const uint16_t* grid) {
    MccInterpolateTetra(rgb, grid);
    return 0;
}
