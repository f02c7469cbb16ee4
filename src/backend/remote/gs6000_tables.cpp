#include "backend/remote/gs6000_tables.h"

namespace {

struct Resolution {
    int x, y;
};

// The printer's print modes. At 540 dpi across the page width goes out in 1/720-inch units, so
// 720 dpi is the only y resolution there.
constexpr Resolution kResolutions[] = {
    {720, 360}, {540, 720}, {720, 720}, {1440, 720}, {1440, 1440},
};

}  // namespace

bool GS6000ResolutionSupported(int x, int y) {
    for (const Resolution& r : kResolutions)
        if (r.x == x && r.y == y) return true;
    return false;
}
