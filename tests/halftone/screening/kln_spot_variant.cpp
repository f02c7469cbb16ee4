// A linearization library whose screening entry misbehaves on request: the environment variable
// KLN_SPOT_MODE, read at every call, picks the behaviour. Synthetic screens: separation s has
// matrix 1 of (3 + s) x (4 + s) (width x height) and matrix 2 of (2 + s) x 5, entry i of a matrix
// holding (s * 50 + i) mod 256 (matrix 2: + 128).
#include <cstdlib>
#include <cstring>
#include <string>

#include "abi/kln_abi.h"

#define VARIANT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string Mode() {
    const char* m = std::getenv("KLN_SPOT_MODE");
    return m ? m : "ok";
}

int32_t Screening(const char*, void* block) {
    auto* r = static_cast<KLNSpotRecord*>(block);
    const std::string mode = Mode();
    const bool second = r->matrix1[0] != nullptr;
    if (mode == "first_fail") return -7;
    if (second && mode == "second_fail") return -9;
    int count = 4;
    if (mode == "count6") count = 6;
    if (mode == "count40") count = 40;
    if (mode == "count3") count = 3;
    if (mode == "negcount") count = -2;
    r->count = count;
    const int slots = count < 0 ? 0 : (count > KLNSpotRecord::kSlots ? KLNSpotRecord::kSlots : count);
    for (int s = 0; s < slots; ++s) {
        const int sign = mode == "negsizes" ? -1 : 1;
        r->width1[s] = sign * (3 + s);
        r->height1[s] = sign * (4 + s);
        r->width2[s] = sign * (2 + s);
        r->height2[s] = sign * 5;
        r->kind[s] = mode == "square" ? 0 : kKLNSpotKindHeights;
        if (mode == "square") r->height1[s] = r->height2[s] = 0;  // not to be used
        if (mode == "zerosize" && s == 2) r->width2[s] = 0;
        if (mode == "hugesize" && s == 1) r->height1[s] = 1 << 30;
        if (mode == "minsize" && s == 3) r->width1[s] = INT32_MIN;
        if (!second) continue;
        const int w1 = 3 + s, h1 = mode == "square" ? w1 : 4 + s, w2 = 2 + s, h2 = mode == "square" ? w2 : 5;
        if (r->matrix1[s])
            for (int i = 0; i < w1 * h1; ++i) r->matrix1[s][i] = static_cast<uint8_t>(s * 50 + i);
        if (r->matrix2[s])
            for (int i = 0; i < w2 * h2; ++i) r->matrix2[s][i] = static_cast<uint8_t>(s * 50 + i + 128);
    }
    return 0;
}

KLNInterface g_table = [] {
    KLNInterface t{};
    t.ReadScreening = Screening;
    return t;
}();
KLNInterface g_empty{};

}  // namespace

VARIANT_EXPORT int InitialiseLib(PFN_HOST_VLOG /*hostLog*/) {
    return 0;
}
VARIANT_EXPORT int DeinitialiseLib() {
    return 0;
}
VARIANT_EXPORT KLNInterface* GetKLNInterface() {
    const std::string mode = Mode();
    if (mode == "nulltable") return nullptr;
    if (mode == "nullentry") return &g_empty;
    return &g_table;
}
