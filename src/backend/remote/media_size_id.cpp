/*
 * Translates host paper-size IDs through one of two fixed tables. The constructor's flag picks the
 * table copied into the instance's map; lookups only read that map, and the same flag picks the
 * fallback for an unlisted ID.
 */
#include "backend/remote/media_size_id.h"

#include <iterator>

namespace {

struct SizeIdPair {
    int host;
    int printer;
};

// clang-format off
constexpr SizeIdPair kHalftoneSizes[] = {
    {163, 0},   {160, 62},  {158, 61},  {155, 67},
    {152, 130}, {151, 132}, {55, 133},  {263, 1},
    {259, 64},  {282, 68},  {209, 153}, {208, 154},
    {205, 155}, {206, 131}, {201, 156}, {146, 5},
    {183, 63},  {182, 66},  {178, 136}, {177, 137},
    {175, 138}, {281, 139}, {231, 12},  {238, 69},
    {237, 65},  {236, 70},  {235, 129}, {533, 144},
    {534, 146}, {283, 150}, {284, 151}, {299, 157},
};

// Many printer IDs here exceed 255, so they need more than the single size byte the halftone IDs
// fit in.
constexpr SizeIdPair kContoneSizes[] = {
    {193, 1},   {195, 5},   {415, 266}, {185, 610},
    {187, 611}, {282, 261}, {259, 262}, {201, 628},
    {206, 627}, {205, 626}, {208, 625}, {209, 624},
    {198, 604}, {151, 605}, {199, 612}, {152, 606},
    {155, 257}, {158, 258}, {160, 8},   {163, 9},
    {171, 11},  {172, 260}, {281, 600}, {175, 601},
    {177, 602}, {178, 603}, {182, 259}, {183, 12},
    {146, 13},  {440, 285}, {442, 284}, {444, 268},
    {238, 305}, {236, 307}, {237, 286}, {239, 306},
    {235, 619}, {299, 157}, {631, 616},
};
// clang-format on

template <size_t N>
void Fill(std::map<int, int>& map, const SizeIdPair (&pairs)[N]) {
    // emplace keeps the first entry for a host ID, so a repeated row added later would be silently
    // ignored.
    for (const SizeIdPair& p : pairs) map.emplace(p.host, p.printer);
}

}  // namespace

CQOR2EpsonMediaSizeID::CQOR2EpsonMediaSizeID(bool halftone) : halftone_(halftone) {
    if (halftone)
        InitQor2EpsonHTSizeID();
    else
        InitQor2EpsonSizeID();
}

void CQOR2EpsonMediaSizeID::InitQor2EpsonHTSizeID() {
    Fill(map_, kHalftoneSizes);
}

void CQOR2EpsonMediaSizeID::InitQor2EpsonSizeID() {
    Fill(map_, kContoneSizes);
}

int CQOR2EpsonMediaSizeID::CnvSizeID(int hostId) const {
    const auto it = map_.find(hostId);
    // 0 can be a real result (halftone host 163), so callers must not read it as a miss.
    if (it != map_.end()) return it->second;
    // Host 193 is listed for contone only: it gives 1 there, but 99 with the halftone table.
    return halftone_ ? kUnknownHalftone : kUnknownContone;
}
