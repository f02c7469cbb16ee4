// Stand-in for the host's linearization library. It reads the small text format described in
// FORMAT.md beside this file and answers the entries the module calls: 0/2 (limited light
// inks), 9 (tables), 15/27/16 (calibration grid), 20 (screening files, read with the module's
// own spot-file reader). Everything else is null.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "abi/kln_abi.h"
#include "halftone/screening/spot_file.h"

#define KLN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kMaxStubGridNodes = 13;  // the grid must end before the record's next field

struct StubFile {
    int code = 0;
    bool tableSet[kKLNTableCount] = {};
    uint16_t tables[kKLNTableCount][kKLNTableSize] = {};
    int gridNodes = 0;           // 0: no grid in the file
    std::vector<uint16_t> grid;  // 3 n^3 words, node (i, j, k) with k fastest
    bool limitLight = false;
};

bool ReadInt(std::istream& in, long& value) {
    std::string token;
    if (!(in >> token)) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(token.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && end != token.c_str();
}

// 0 on success, -1 unreadable, -2 malformed.
int ParseFile(const char* path, StubFile& file) {
    if (!path || !*path) return -1;
    std::ifstream raw(path);
    if (!raw) return -1;
    // Drop comments, keep the tokens.
    std::stringstream text;
    for (std::string line; std::getline(raw, line);) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        text << line << '\n';
    }
    std::string word;
    long value = 0;
    if (!(text >> word) || word != "KLNSTUB" || !ReadInt(text, value)) return -2;
    file.code = static_cast<int>(value);
    while (text >> word) {
        if (word == "TABLE") {
            long index = 0;
            if (!ReadInt(text, index) || index < 0 || index >= kKLNTableCount) return -2;
            for (int v = 0; v < kKLNTableSize; ++v) {
                if (!ReadInt(text, value) || value < 0 || value > 65535) return -2;
                file.tables[index][v] = static_cast<uint16_t>(value);
            }
            file.tableSet[index] = true;
        } else if (word == "MCC") {
            long n = 0;
            if (!ReadInt(text, n) || n < 1 || n > kMaxStubGridNodes) return -2;
            file.gridNodes = static_cast<int>(n);
            file.grid.assign(static_cast<size_t>(3 * n * n * n), 0);
            for (uint16_t& w : file.grid) {
                if (!ReadInt(text, value) || value < 0 || value > 65535) return -2;
                w = static_cast<uint16_t>(value);
            }
        } else if (word == "LIMITLIGHT") {
            file.limitLight = true;
        } else {
            return -2;
        }
    }
    return 0;
}

// Full scale of the tables: 12-bit values, or 16-bit ones when the request asks for them.
constexpr int kFull12 = 4095;
constexpr int kFull16 = 65535;

// 8-bit value to the table scale.
int Scale(int v, int full) {
    return (v * full + 127) / 255;
}

// Light share of a light/dark pair: rises to full at one third, back to 0 at 255.
uint16_t LightShare(int v, int full) {
    if (v <= 85) return static_cast<uint16_t>(std::min(full, 3 * Scale(v, full)));
    return static_cast<uint16_t>(full * (255 - v) / 170);
}

// Dark share: nothing up to one third, then full at 255.
uint16_t DarkShare(int v, int full) {
    const int d = (Scale(v, full) - full / 3) * 3 / 2;
    return static_cast<uint16_t>(d < 0 ? 0 : (d > full ? full : d));
}

// Default table t of the sixteen (group g = t / 4, table t % 4).
uint16_t DefaultEntry(int t, int v, int full) {
    switch (t / 4) {
        case 1:  // light cyan, light magenta, light-light black, light black
            return LightShare(v, full);
        case 3:  // dark cyan, dark magenta, (unused), dark black
            return t == 14 ? static_cast<uint16_t>(Scale(v, full)) : DarkShare(v, full);
        default:  // single inks; orange, green, white
            return static_cast<uint16_t>(Scale(v, full));
    }
}

struct GridHandle {
    int n = 0;
    std::vector<uint16_t> nodes;
};

void IdentityGrid(GridHandle& g, int n) {
    g.n = n;
    g.nodes.resize(static_cast<size_t>(3 * n * n * n));
    const double a = 255.0 / (n - 1);
    size_t w = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                g.nodes[w++] = static_cast<uint16_t>(i * a * 257);
                g.nodes[w++] = static_cast<uint16_t>(j * a * 257);
                g.nodes[w++] = static_cast<uint16_t>(k * a * 257);
            }
}

int32_t StubMetaPatch(const char* linPath, int32_t request, void** outRecord, void** outHandle) {
    if (!outRecord || !outHandle) return -3;
    if (request != kKLNMetaPatchRequest) return -2;
    StubFile file;
    if (ParseFile(linPath, file) != 0) return -1;
    auto* record = static_cast<unsigned char*>(std::calloc(1, kKLNMetaRecordSize));
    if (!record) return -4;
    const int32_t flag = file.limitLight ? kKLNMetaLimitLightValue : 0;
    std::memcpy(record + kKLNMetaLimitLightOffset, &flag, sizeof flag);
    *outRecord = record;
    *outHandle = record;
    return 0;
}

void StubReleaseMetaPatch(void* handle) {
    std::free(handle);
}

int32_t StubBuildLut(const char* linPath, KLNRequest* request) {
    if (!request || !request->tablesBegin || request->tablesEnd - request->tablesBegin < kKLNTableCount)
        return -3;
    StubFile file;
    const int parsed = ParseFile(linPath, file);
    if (parsed != 0) return parsed;
    // The 16-bit request (flag 16) asks for tables on the 0..65535 scale; any other value for the
    // 12-bit scale.
    const int full = request->lut16Flag == 16 ? kFull16 : kFull12;
    for (int t = 0; t < kKLNTableCount; ++t) {
        uint16_t* table = request->tablesBegin[t];
        if (!table) return -3;
        for (int v = 0; v < kKLNTableSize; ++v)
            table[v] = file.tableSet[t] ? file.tables[t][v] : DefaultEntry(t, v, full);
    }
    return file.code;
}

int32_t StubReadMCC(const char* linPath, int32_t* out1, int32_t* out2, void** outBuf1, void** outBuf2,
                    int32_t* out3, void** outHandle) {
    if (!outHandle) return -3;
    *outHandle = nullptr;
    StubFile file;
    const int parsed = ParseFile(linPath, file);
    if (parsed != 0) return parsed;
    auto* grid = new (std::nothrow) GridHandle;
    if (!grid) return -4;
    if (file.gridNodes > 0) {
        grid->n = file.gridNodes;
        grid->nodes = std::move(file.grid);
    } else {
        IdentityGrid(*grid, 3);
    }
    if (out1) *out1 = grid->n;
    if (out2) *out2 = 0;
    if (outBuf1) *outBuf1 = nullptr;
    if (outBuf2) *outBuf2 = nullptr;
    if (out3) *out3 = 0;
    *outHandle = grid;
    return 0;
}

void StubReleaseMCC(const char*, void* handle) {
    delete static_cast<GridHandle*>(handle);
}

int32_t StubCopyMCC(LINSTRUCTGUI* record, void* handle) {
    const auto* grid = static_cast<const GridHandle*>(handle);
    if (!record || !grid || grid->n < 1) return -1;
    const int n = grid->n;
    std::vector<uint16_t> words(12 + grid->nodes.size(), 0);
    words[0] = static_cast<uint16_t>(n);
    words[1] = static_cast<uint16_t>(n * n);
    words[2] = static_cast<uint16_t>(n);
    words[3] = 1;
    const int r = 3 * n * n, g = 3 * n, b = 3;
    const int corners[7] = {r, g, b, r + g, r + b, g + b, r + g + b};
    for (int c = 0; c < 7; ++c) words[5 + c] = static_cast<uint16_t>(corners[c]);
    std::copy(grid->nodes.begin(), grid->nodes.end(), words.begin() + 12);
    std::memcpy(record->bytes + LINSTRUCTGUI::kGridOffset, words.data(), words.size() * 2);
    return 0;
}

// Entry 20. Only two-square ("SPT2") files are screens this library knows; any other file is
// refused with -6. First call (no buffers): count 4 and the sizes, kind 16 with square heights.
// Second call: copies the matrices into the buffers the caller put in the record.
int32_t StubReadScreening(const char* sptPath, void* block) {
    auto* record = static_cast<KLNSpotRecord*>(block);
    if (!record || !sptPath) return -3;
    SpotFileImage image;
    std::string message;
    const int type = ReadSpotFile(sptPath, image, message);
    if (type < 0) return type;
    if (type != kSpotTypeTwoSquare) return -6;
    const bool fill = record->matrix1[0] != nullptr;
    record->count = kSpotSeparations;
    for (int s = 0; s < kSpotSeparations; ++s) {
        const SpotSeparation& sep = image.separation[s];
        record->width1[s] = record->height1[s] = sep.sizeA;
        record->width2[s] = record->height2[s] = sep.sizeB;
        record->kind[s] = kKLNSpotKindHeights;
        if (!fill) continue;
        if (record->matrix1[s]) std::memcpy(record->matrix1[s], sep.matrix1.data(), sep.matrix1.size());
        if (record->matrix2[s]) std::memcpy(record->matrix2[s], sep.matrix2.data(), sep.matrix2.size());
    }
    return 0;
}

KLNInterface g_interface = [] {
    KLNInterface t{};
    t.MetaPatch = StubMetaPatch;
    t.ReleaseMetaPatch = StubReleaseMetaPatch;
    t.BuildLut = StubBuildLut;
    t.ReadMCC = StubReadMCC;
    t.ReleaseMCC = StubReleaseMCC;
    t.CopyMCC = StubCopyMCC;
    t.ReadScreening = StubReadScreening;
    return t;
}();

}  // namespace

KLN_EXPORT int InitialiseLib(PFN_HOST_VLOG /*hostLog*/) {
    return 0;
}
KLN_EXPORT int DeinitialiseLib(void) {
    return 0;
}
KLN_EXPORT KLNInterface* GetKLNInterface(void) {
    return &g_interface;
}
