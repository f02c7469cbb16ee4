// Position bookkeeping shared by the diffusion scans.
#pragma once

namespace se1 {

// Moves a scan's input pixel and its repeat within the pixel one dot on, in the scan's direction,
// for a pixel repeat of hFactor.
template <bool kRtl>
inline void StepPixel(int& pixel, int& repeat, int hFactor) {
    if (kRtl) {
        if (repeat == 0) {
            --pixel;
            repeat = hFactor - 1;
        } else {
            --repeat;
        }
    } else if (++repeat == hFactor) {
        repeat = 0;
        ++pixel;
    }
}

}  // namespace se1
