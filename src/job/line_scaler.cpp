#include "job/line_scaler.h"

#include <cstdlib>
#include <cstring>

namespace {

// Extra bytes behind the output line, as the line consumers expect.
constexpr size_t kLineSlack = 128;

bool MulFits(size_t a, size_t b, size_t& out) {
    if (a != 0 && b > static_cast<size_t>(-1) / a) return false;
    out = a * b;
    return true;
}

inline unsigned char ToByte(float accumulated, float norm) {
    return static_cast<unsigned char>(static_cast<int>(accumulated * norm + 0.5));
}

// The shares of one input pixel (or line) in the current and in the next output pixel (or
// line), acc being the position reached on an axis of the given scale. True when enlarging has
// passed a second whole output step, so the same input feeds the next output as well.
inline bool AxisShares(double acc, double scale, bool shrink, bool enlarge, float& cur, float& next) {
    cur = 1.0f;
    next = 0.0f;
    if (shrink) {
        if (acc > 1.0) {
            cur = static_cast<float>(((1.0 - acc) + scale) / scale);
            next = 1.0f - cur;
        }
    } else if (enlarge) {
        cur = acc > scale ? static_cast<float>(scale + (1.0 - acc)) : 1.0f;
        if (acc < 2.0)
            next = static_cast<float>(acc - 1.0);
        else
            return true;
    }
    return false;
}

}  // namespace

int init_scale_info(ScaleInfo* si, unsigned char mode, double scaleX, double scaleY, unsigned bytesPerPixel,
                    unsigned inWidth, unsigned outWidth, unsigned outLines, ScaleSinkFn sink,
                    unsigned char* data, float* cumuls, float* cumulPixel, float* nextCumuls, void* user) {
    if (!si) return kScaleInvalid;
    si->bInitialised = false;
    si->scaleX = scaleX;
    si->scaleY = scaleY;
    si->accY = 0.0;
    si->linesWritten = 0;
    si->bytesPerPixel = bytesPerPixel;
    si->inWidth = inWidth;
    si->outWidth = outWidth;
    si->outLines = outLines;
    si->sink = sink;
    si->user = user;

    unsigned char* ownData = nullptr;
    float* ownCumuls = nullptr;
    float* ownPixel = nullptr;
    float* ownNext = nullptr;
    bool ok = true;

    if (data) {
        si->data = data;
        si->bDataSupplied = true;
    } else {
        // The padding step always fills outWidth pixels, so a buffer sized for
        // input lines must still hold a whole output line.
        unsigned width = mode != 0 && inWidth > outWidth ? inWidth : outWidth;
        size_t bytes = 0;
        ok = MulFits(width, bytesPerPixel, bytes) && bytes <= static_cast<size_t>(-1) - kLineSlack;
        if (ok) ownData = static_cast<unsigned char*>(std::calloc(bytes + kLineSlack, 1));
        ok = ok && ownData;
        si->data = ownData;
        si->bDataSupplied = false;
    }

    if (cumuls) {
        si->cumuls = cumuls;
        si->cumulPixel = cumulPixel;
        si->nextCumuls = nextCumuls;
        si->bCumulsSupplied = true;
    } else {
        size_t samples = 0;
        bool fits = MulFits(inWidth, bytesPerPixel, samples);
        const size_t pixel = bytesPerPixel ? bytesPerPixel : 1;
        ok = ok && fits;
        // calloc(0) may give null; keep at least one element so "allocated" is testable.
        if (ok) ok = (ownCumuls = static_cast<float*>(std::calloc(samples ? samples : 1, sizeof(float))));
        if (ok) ok = (ownPixel = static_cast<float*>(std::calloc(pixel, sizeof(float))));
        if (ok) ok = (ownNext = static_cast<float*>(std::calloc(pixel, sizeof(float))));
        si->cumuls = ownCumuls;
        si->cumulPixel = ownPixel;
        si->nextCumuls = ownNext;
        si->bCumulsSupplied = false;
    }

    if (!ok || !si->data || !si->cumuls || !si->cumulPixel || !si->nextCumuls) {
        std::free(ownData);
        std::free(ownCumuls);
        std::free(ownPixel);
        std::free(ownNext);
        si->data = nullptr;
        si->cumuls = si->cumulPixel = si->nextCumuls = nullptr;
        return kScaleNoMemory;
    }

    si->norm = static_cast<float>((scaleX <= 1.0 ? scaleX : 1.0) * (scaleY <= 1.0 ? scaleY : 1.0));
    si->bShrinkX = scaleX < 1.0;
    si->bEnlargeX = scaleX > 1.0;
    si->bShrinkY = scaleY < 1.0;
    si->bEnlargeY = scaleY > 1.0;
    si->bInitialised = true;
    return kScaleOk;
}

int write_scale_line(ScaleInfo* si, unsigned char* line, unsigned length) {
    if (!si || !si->bInitialised) return kScaleInvalid;
    if (si->linesWritten >= si->outLines) return kScaleOk;  // page full: surplus dropped
    const unsigned bpp = si->bytesPerPixel;
    const uint64_t inBytes = static_cast<uint64_t>(si->inWidth) * bpp;
    if (!line || length < inBytes) return kScaleShortLine;

    const uint64_t outBytes = static_cast<uint64_t>(si->outWidth) * bpp;
    float* const cumuls = si->cumuls;
    float* const cumulPixel = si->cumulPixel;
    float* const nextCumuls = si->nextCumuls;
    unsigned char* const data = si->data;
    const float norm = si->norm;
    int result = kScaleOk;

    double accX = 0.0;
    bool carry = false;
    const bool sameWidth = !si->bShrinkX && !si->bEnlargeX && si->outWidth == si->inWidth;
    for (;;) {
        if (si->accY < 1.0) si->accY += si->scaleY;
        const double accY = si->accY;
        const bool lineDone = accY >= 1.0;
        if (lineDone) {
            std::memset(cumulPixel, 0, bpp * sizeof(float));
            std::memset(nextCumuls, 0, bpp * sizeof(float));
        }

        float wCur, wNext;
        AxisShares(accY, si->scaleY, si->bShrinkY, si->bEnlargeY, wCur, wNext);

        uint64_t outPos = 0;
        if (sameWidth) {
            // Across at scale 1 every output pixel is its input pixel: the sums of the loop below
            // without its horizontal shares (which are 1 and 0 there), so the bytes are the same.
            for (uint64_t i = 0; i < inBytes; ++i) cumuls[i] += line[i] * wCur;
            if (!lineDone) return result;
            for (uint64_t i = 0; i < inBytes; ++i) {
                data[i] = ToByte(cumuls[i], norm);
                cumuls[i] = line[i] * wNext;
            }
            outPos = outBytes;
        }
        uint64_t c = 0;
        for (int64_t x = 0; !sameWidth && x < static_cast<int64_t>(si->inWidth); ++x) {
            const unsigned char* px = line + static_cast<uint64_t>(x) * bpp;
            if (!carry) {
                for (unsigned k = 0; k < bpp; ++k) cumuls[c + k] += px[k] * wCur;
                c += bpp;
            }
            carry = false;
            if (!lineDone) continue;

            if (accX < 1.0) accX += si->scaleX;
            float hCur, hNext;
            // The same input pixel feeds the next output pixel, as long as the line has
            // room for it (a huge factor would otherwise spin here).
            if (AxisShares(accX, si->scaleX, si->bShrinkX, si->bEnlargeX, hCur, hNext))
                carry = outPos < outBytes;
            c -= bpp;
            for (unsigned k = 0; k < bpp; ++k) {
                cumulPixel[k] += hCur * cumuls[c + k];
                nextCumuls[k] = cumuls[c + k] * hNext;
                if (!carry) cumuls[c + k] = px[k] * wNext;  // share of the next output line
            }
            c += bpp;
            if (accX >= 1.0) {
                // Enlarging can produce more pixels than the line holds: never write
                // past outWidth.
                if (outPos < outBytes) {
                    for (unsigned k = 0; k < bpp; ++k) data[outPos + k] = ToByte(cumulPixel[k], norm);
                    outPos += bpp;
                }
                for (unsigned k = 0; k < bpp; ++k) cumulPixel[k] = nextCumuls[k];
                accX -= 1.0;
            }
            if (carry) --x;
        }

        if (!lineDone) return result;  // only accumulated

        if (outPos < outBytes) {
            for (unsigned k = 0; k < bpp; ++k) data[outPos + k] = ToByte(cumulPixel[k], norm);
            outPos += bpp;
            for (; outPos < outBytes; outPos += bpp) std::memcpy(data + outPos, data + outPos - bpp, bpp);
        }
        if (si->sink) {
            int r = si->sink(data, static_cast<unsigned>(outBytes), si->user);
            if (r < 0 && result == kScaleOk) result = r;
        }
        si->accY -= 1.0;
        si->linesWritten += 1;
        // The page is complete: stop even when this input line would give more.
        if (si->accY < 1.0 || si->linesWritten >= si->outLines) return result;
    }
}

int flush_scale_info(ScaleInfo* si) {
    if (!si || !si->bInitialised) return kScaleInvalid;
    const unsigned length = si->outWidth * si->bytesPerPixel;
    int result = kScaleOk;
    while (si->linesWritten < si->outLines) {
        if (si->sink) {
            int r = si->sink(si->data, length, si->user);
            if (r < 0 && result == kScaleOk) result = r;
        }
        si->linesWritten += 1;
    }
    si->linesWritten = 0;
    si->accY = 0.0;
    return result;
}

int free_scale_info(ScaleInfo* si) {
    if (!si || !si->bInitialised) return kScaleNotReady;
    if (!si->bDataSupplied) std::free(si->data);
    si->data = nullptr;
    if (!si->bCumulsSupplied) {
        std::free(si->cumuls);
        std::free(si->cumulPixel);
        std::free(si->nextCumuls);
    }
    si->cumuls = si->cumulPixel = si->nextCumuls = nullptr;
    si->bInitialised = false;
    return kScaleOk;
}
