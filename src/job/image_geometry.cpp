// Image geometry of the job driver: paper-feed correction, printer-to-raster
// ratios, printable area and cropping, position on the medium, and the lookup
// of a printer option's default.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "foundation/math_lib.h"
#include "foundation/ticket_access.h"
#include "job/vodra_prn.h"

namespace {

// Tolerance of the floor of the printable size: 2^-43.
constexpr double kFloorEpsilon = 1.1368683772161603e-13;
// Feed factors within this distance of 1 are not worth a scaler.
constexpr double kFeedNoScaling = 9e-7;
constexpr double kFeedMin = 0.9;
constexpr double kFeedMax = 1.1;
// The printer option "Paper feed adjustment": the printer corrects the feed itself.
constexpr int kOptionPaperFeedAdjust = 11;
// Below this difference in millimetres an image counts as page-sized.
constexpr double kPageEqualToleranceMM = 0.2;

double MMToPixels(double mm, double dpi) {
    return mm * dpi * 10.0 / 254.0;
}

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Where each image position mode puts the image on the page, across and down.
enum PlaceOnAxis { kStart, kCentre, kEnd };  // left / top, centre, right / bottom
struct ImagePlacement {
    const char* label;  // as the log names the mode
    PlaceOnAxis across;
    PlaceOnAxis down;
};
constexpr ImagePlacement kImagePlacements[] = {
    {"LEFT", kStart, kStart},                // 0
    {"Right", kEnd, kStart},                 // 1
    {"Center horizontal", kCentre, kStart},  // 2
    {"Center page", kCentre, kCentre},       // 3
    {"Center left", kStart, kCentre},        // 4
    {"Center right", kEnd, kCentre},         // 5
    {"Bottom left", kStart, kEnd},           // 6
    {"Bottom center", kCentre, kEnd},        // 7
    {"Bottom right", kEnd, kEnd},            // 8
};

// n * ceil(v / n) for v >= 0 and n >= 1, in 64 bits.
int64_t RoundUpToMultiple(int64_t v, int64_t n) {
    return n * ((v + n - 1) / n);
}

// Printer-to-raster ratio: the whole number n when printer / raster is n within
// r * 2^-43 and the scaled size stays an int; 0 when the ratio is not usable.
int IntegerRatio(double printerDpi, double rasterDpi, int size) {
    if (!(rasterDpi > 0.0) || !(rasterDpi <= printerDpi)) return 0;
    const double r = printerDpi / rasterDpi;
    const double n = std::floor(r);
    if (!(std::fabs(r - n) <= r * kFloorEpsilon)) return 0;
    if (n < 1.0 || n > INT_MAX) return 0;
    const int64_t scaled = static_cast<int64_t>(size) * static_cast<int64_t>(n);
    if (scaled > INT_MAX || scaled < INT_MIN) return 0;
    return static_cast<int>(n);
}

}  // namespace

void CVodraPrnBase::AdjustImageHeight() {
    bScaling = std::fabs(paperFeedAdjust - 1.0) > kFeedNoScaling;
    if (!bScaling) {
        if (paperFeedAdjust != 1.0) {
            Log(1000, "Paper feed adjust clipped %.16f => %.1f", paperFeedAdjust, 1.0);
            paperFeedAdjust = 1.0;
        }
        return;
    }

    const double asRead = paperFeedAdjust;
    paperFeedAdjust = std::clamp(paperFeedAdjust, kFeedMin, kFeedMax);
    if (paperFeedAdjust != asRead)
        Log(1000, "Paper feed adjust clipped %.4f => %.1f", asRead, paperFeedAdjust);

    // A printer that corrects the feed itself gets the image unscaled.
    int optionID = 0;
    for (int i = 0; ReadInt(kScopeInfo, modelID, "Output/Prn/Info/Option/ID", optionID, i); ++i) {
        if (optionID == kOptionPaperFeedAdjust) {
            bScaling = false;
            return;
        }
    }

    // Without lines there is nothing to stretch (and no factor to derive).
    if (imageLines <= 0) {
        bScaling = false;
        return;
    }
    const int oldLines = imageLines;
    imageLines = MathLib::RoundToInt(static_cast<double>(imageLines) * paperFeedAdjust);
    // The scaler must produce exactly the whole number of lines.
    paperFeedAdjust = static_cast<double>(imageLines) / static_cast<double>(oldLines);
}

void CVodraPrnBase::SetupScaling() {
    horizontalFactor = IntegerRatio(resolutionX, ripResolutionX, imageWidth);
    if (horizontalFactor == 0) {
        horizontalFactor = 1;
        ripResolutionX = 0.0;
    }
    verticalRepeat = IntegerRatio(resolutionY, ripResolutionY, imageLines);
    if (verticalRepeat == 0) {
        verticalRepeat = 1;
        ripResolutionY = 0.0;
    }
    if (horizontalFactor != 1) {
        imageWidth *= horizontalFactor;
        Log(3000, "CVodraPrn::SetupScaling: change image width to %d", imageWidth);
    }
    if (verticalRepeat != 1) {
        imageLines *= verticalRepeat;
        Log(3000, "CVodraPrn::SetupScaling: change image height to %d", imageLines);
    }
}

void CVodraPrnBase::AdjustImageSize() {
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0, width = 0.0, height = 0.0;
    ReadJobDouble("Output/Prn/Media/Margin/Left", left);
    ReadJobDouble("Output/Prn/Media/Margin/Right", right);
    ReadJobDouble("Output/Prn/Media/Margin/Top", top);
    ReadJobDouble("Output/Prn/Media/Margin/Bottom", bottom);
    ReadJobDouble("Output/Prn/Media/Size/Width", width);
    ReadJobDouble("Output/Prn/Media/Size/Height", height);

    marginLeft = MathLib::RoundToInt(MMToPixels(left, resolutionX));
    marginRight = MathLib::RoundToInt(MMToPixels(right, resolutionX));
    marginTop = MathLib::RoundToInt(MMToPixels(top, resolutionY));
    marginBottom = MathLib::RoundToInt(MMToPixels(bottom, resolutionY));
    marginLeftMM = left;
    marginRightMM = right;
    marginTopMM = top;
    marginBottomMM = bottom;
    Log(3000, "\tHardware Margins (left x right x top x bottom): %d x %d x %d x %d pixel", marginLeft,
        marginRight, marginTop, marginBottom);

    const int pageWidth = MathLib::RoundToInt(MMToPixels(width, resolutionX));
    const int pageHeight = MathLib::RoundToInt(MMToPixels(height, resolutionY));
    Log(3000, "\tPage size = %d x %d pixel", pageWidth, pageHeight);

    const double printableWidthMM = width - left - right;
    const double printableHeightMM = height - top - bottom;
    printableWidth = printableWidthMM > 0.0 ? MathLib::EpsilonFloorToInt(
                                                  MMToPixels(printableWidthMM, resolutionX), kFloorEpsilon)
                                            : 0;
    printableHeight = printableHeightMM > 0.0 ? MathLib::EpsilonFloorToInt(
                                                    MMToPixels(printableHeightMM, resolutionY), kFloorEpsilon)
                                              : 0;
    Log(3000, "\tPrintable Page size = %d x %d pixel", printableWidth, printableHeight);
    Log(3000, "\tImage size = %d x %d pixel", imageWidth, imageLines);

    printWidth = imageWidth;
    printHeight = imageLines;
    if (printableWidth >= imageWidth && printableHeight >= imageLines) {
        bCropping = false;
        cropLeft = cropRight = cropTop = cropBottom = 0;
        return;
    }
    bCropping = true;
    Log(3000, "***Cropping active");

    // All sizes below are ints; their differences are taken in 64 bits.
    const int64_t w = imageWidth, h = imageLines;
    const int64_t pw = printableWidth, ph = printableHeight;
    const int64_t tolerance =
        MathLib::RoundToInt(MMToPixels(kPageEqualToleranceMM, std::min(resolutionX, resolutionY)));
    int skipPageEqual = 0;
    const bool skipSet = ReadJobInt("Process/SkipPageEqualImageSize", skipPageEqual) && skipPageEqual != 0;
    const bool differsBoth =
        std::llabs(w - pageWidth) >= tolerance && std::llabs(h - pageHeight) >= tolerance;

    int64_t cl = 0, cr = 0, ct = 0, cb = 0;
    if (differsBoth || skipSet) {
        // A placed image: cut at the right and the bottom only.
        if (pw < w) cr = w - pw;
        if (ph < h) cb = h - ph;
    } else {
        // The image is the whole page in at least one direction: the margins go.
        Log(3000, "\tPage size is equal image size");
        if (pw < w) {
            cl = std::clamp<int64_t>(marginLeft, 0, w - pw);
            cr = w - cl - pw;
        }
        if (ph < h) {
            // Measured from the page height, but never more than the image has
            // to lose, so that the bottom crop cannot go negative.
            ct = std::clamp<int64_t>(std::min<int64_t>(pageHeight - ph, marginTop), 0, h - ph);
            cb = h - ct - ph;
        }
    }

    const int64_t hf = std::max(horizontalFactor, 1);
    const int64_t vr = std::max(verticalRepeat, 1);
    cl = RoundUpToMultiple(cl, hf);
    cr = RoundUpToMultiple(cr, hf);
    ct = RoundUpToMultiple(ct, vr);
    cb = RoundUpToMultiple(cb, vr);
    // Rounding up must not cut more than the image holds.
    if (cl > w) cl = std::max<int64_t>(w, 0);
    if (cl + cr > w) cr = std::max<int64_t>(w - cl, 0);
    if (ct > h) ct = std::max<int64_t>(h, 0);
    if (ct + cb > h) cb = std::max<int64_t>(h - ct, 0);

    cropLeft = ClampToInt(cl);
    cropRight = ClampToInt(cr);
    cropTop = ClampToInt(ct);
    cropBottom = ClampToInt(cb);
    printWidth = ClampToInt(w - cl - cr);
    printHeight = ClampToInt(h - ct - cb);
    Log(3000, "\tChange image size %d x %d to %d x %d pixel", imageWidth, imageLines, printWidth,
        printHeight);

    // The line path skips the left crop in the raster line: input pixels.
    if (cropLeft != 0) cropLeft = static_cast<int>(cropLeft / static_cast<double>(hf) + 0.5);

    Log(3000, "\tCrop left   = %d pixel", cropLeft);
    Log(3000, "\tCrop right  = %d pixel", static_cast<int>(cropRight / hf));
    Log(3000, "\tCrop top    = %d pixel", static_cast<int>(cropTop / vr));
    Log(3000, "\tCrop bottom = %d pixel", static_cast<int>(cropBottom / vr));
}

void CVodraPrnBase::InitImagePos() {
    double width = 0.0, height = 0.0;
    ReadJobDouble("Output/Prn/Media/Size/Width", width);
    ReadJobDouble("Output/Prn/Media/Size/Height", height);
    const int64_t pageWidth = MathLib::RoundToInt(MMToPixels(width, resolutionX));
    const int64_t pageHeight = MathLib::RoundToInt(MMToPixels(height, resolutionY));
    Log(3000, "\tPage size = %d x %d pixel", static_cast<int>(pageWidth), static_cast<int>(pageHeight));

    int64_t left = 0, top = 0;
    const auto right = [&] {
        if (pageWidth > printWidth) left = pageWidth - printWidth - marginLeft;
    };
    const auto centreH = [&] {
        if (pageWidth > printWidth) left = (pageWidth - printWidth) / 2 - marginLeft;
    };
    const auto bottom = [&] {
        if (pageHeight > printHeight) top = pageHeight - printHeight - marginTop;
    };
    const auto centreV = [&] {
        if (pageHeight > printHeight) top = (pageHeight - printHeight) / 2 - marginTop;
    };

    imageLeft = 0;
    imageTop = 0;
    if (imagePosMode >= 0 && imagePosMode < static_cast<int>(std::size(kImagePlacements))) {
        const ImagePlacement& place = kImagePlacements[imagePosMode];
        if (place.across == kEnd)
            right();
        else if (place.across == kCentre)
            centreH();
        if (place.down == kEnd)
            bottom();
        else if (place.down == kCentre)
            centreV();
        const bool moved = place.across != kStart, lowered = place.down != kStart;
        if (moved) imageLeft = ClampToInt(left);
        if (lowered) imageTop = ClampToInt(top);
        if (moved && lowered)
            Log(3000, "\tCVodraPrn::InitImagePos = %s\n\t\tLeft margin x Top margin = %dx%d", place.label,
                imageLeft, imageTop);
        else if (moved)
            Log(3000, "\tCVodraPrn::InitImagePos = %s\n\t\tLeft margin = %d", place.label, imageLeft);
        else if (lowered)
            Log(3000, "\tCVodraPrn::InitImagePos = %s\n\t\tTop margin = %d", place.label, imageTop);
        else
            Log(3000, "\tCVodraPrn::InitImagePos = %s", place.label);
    }

    if (imageLeft < 0) {
        imageLeft = 0;
        Log(3000, "\tCVodraPrn::InitImagePos = Adjust left margin; set to 0");
    }
    if (imageTop < 0) {
        imageTop = 0;
        Log(3000, "\tCVodraPrn::InitImagePos = Adjust Top margin; set to 0");
    }
}

int CVodraPrnBase::GetOptionDefault(int optionID) {
    const auto* read = static_cast<const MTICKET_READ*>(ticket);
    if (!read) return 0;

    // The Default vector is indexed by the option ID itself.
    int defaultIndex = 0;
    ReadInt(kScopeInfo, modelID, "Output/Prn/Info/Option/Default", defaultIndex, optionID);

    std::vector<int> ids, numOfSup;
    read->GetVectorParameter(kScopeInfo, modelID, "Output/Prn/Info/Option/ID", ids);
    read->GetVectorParameter(kScopeInfo, modelID, "Output/Prn/Info/Option/NumOfSup", numOfSup);

    // The option's supported values start after those of the options before it.
    const size_t listed = std::min(ids.size(), numOfSup.size());
    int64_t start = 0;
    size_t position = 0;
    while (position < listed && ids[position] != optionID) start += numOfSup[position++];
    if (position < listed) {
        // A default outside the option's own values would be another option's value.
        if (defaultIndex < 0 || defaultIndex >= numOfSup[position]) return 0;
    } else if (ids.empty() || ids[0] != optionID || defaultIndex < 0) {
        // An option the printer does not list, or one whose values cannot be
        // located, has no default: another option's value must not stand in for
        // it. The first option's values start at 0 even without counts.
        return 0;
    }

    const int64_t index = start + defaultIndex;
    if (index < 0 || index > INT_MAX) return 0;
    int value = 0;
    if (!ReadInt(kScopeInfo, modelID, "Output/Prn/Info/Option/Sup/Value1", value, static_cast<int>(index)))
        return 0;
    return value;
}
