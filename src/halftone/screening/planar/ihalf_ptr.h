// Owning handle of a planar halftoner: releasing it ends its worker threads and frees it.
#pragma once

#include <memory>

class IHalf;

struct IHalfReleaser {
    void operator()(IHalf* half) const noexcept;
};
using IHalfPtr = std::unique_ptr<IHalf, IHalfReleaser>;
