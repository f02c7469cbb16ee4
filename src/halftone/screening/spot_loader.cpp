// Loading the spot data of a screening job: through the linearization library's screening entry
// when the library is there, else with the own reader on the job's screening file and then on
// "InkJet.spt" in the current folder.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "abi/kln_abi.h"
#include "foundation/dynlib.h"
#include "foundation/logger.h"
#include "halftone/screening/screening.h"
#include "job/vodra_prn.h"

namespace {

constexpr const char* kFallbackSpotFile = "InkJet.spt";

// A size the library reported, by its absolute value; 0 when it is out of range (INT_MIN has no
// absolute value).
int32_t LibrarySize(int32_t value) {
    if (value == INT32_MIN) return 0;
    const int32_t a = value < 0 ? -value : value;
    return a > kSpotMaxSide ? 0 : a;
}

struct LibraryRelease {
    void* library;
    ~LibraryRelease() { FreeLibrary(library); }
};

void Log(CVodraPrn* prn, int level, const std::string& text) {
    if (prn) prn->Log(level, "%s", LogText(text).c_str());  // may name the ticket's file
}

}  // namespace

void tsSpotDataEx::ResetTiling() {
    line = 0;
    for (int s = 0; s < kSpotSeparations; ++s) {
        inFirstMatrix[s] = 1;
        cellStart[s] = cellPhase[s] = cellRowBase[s] = cellRow[s] = 0;
    }
}

ScreeningState& ScreeningOf(CHalftone& h) {
    return h.FamilyState<ScreeningState>();
}

int CHalftone::read_spots(CVodraPrn* prn, const char* path, tsSpotDataEx* spot) {
    SpotFileImage image;
    std::string message;
    const int result = spot ? ReadSpotFile(path, image, message) : kSpotErrNoPath;
    if (!spot) message = "Invalid pointer to spot file path";
    if (result < 0) {
        Log(prn, 0, message);
        return result;
    }
    // Only a file read whole reaches the spot data: a failed attempt leaves nothing behind for
    // the next one to overwrite.
    spot->hasExtraTable = image.hasExtraTable ? 1 : 0;
    if (image.hasExtraTable) std::copy(image.extraTable.begin(), image.extraTable.end(), spot->extraTable);
    if (result == kSpotTypeTwoSquare) spot->line = 0;
    for (int s = 0; s < kSpotSeparations; ++s) {
        SpotSeparation& sep = image.separation[s];
        tsSpotGeometry& g = spot->geometry[s];
        g = {sep.sizeA, sep.sizeB, 0, 0};
        spot->cellRow[s] = 0;
        if (result == kSpotTypeTwoSquare) {
            spot->matrix1[s] = std::move(sep.matrix1);
            spot->matrix2[s] = std::move(sep.matrix2);
            spot->matrix[s].clear();
            spot->inFirstMatrix[s] = 1;
            spot->cellStart[s] = spot->cellPhase[s] = spot->cellRowBase[s] = 0;
        } else {
            spot->matrix[s] = std::move(sep.matrix1);
            spot->matrix1[s].clear();
            spot->matrix2[s].clear();
            spot->inFirstMatrix[s] = 255;
        }
    }
    return result;
}

int CHalftone::ReadNewSPT(CVodraPrn* prn) {
    ScreeningState& state = ScreeningOf(*this);
    state.spotType = -1;
    state.libraryLoaded = false;
    if (!prn) return -3;
    if (!state.spotData) state.spotData.reset(new (std::nothrow) tsSpotDataEx());
    if (!state.spotData) return -4;
    KLNSpotRecord record{};

    void* library = LoadLibrary(kKLNLibraryName);
    if (!library) return -2;
    state.libraryLoaded = true;
    const LibraryRelease release{library};
    auto getInterface = reinterpret_cast<GetKLNInterfaceFn>(GetProcAddress(library, kKLNEntryName));
    const KLNInterface* table = getInterface ? getInterface() : nullptr;
    if (!table || !table->ReadScreening) {
        Log(prn, 0, "ReadNewSPT: the linearization library has no screening entry");
        return -3;
    }
    const char* path = prn->screeningFilePath.c_str();
    const int first = table->ReadScreening(path, &record);
    if (first < 0) return first;

    // The spot data holds four separations; a library that reports more has the rest ignored,
    // one that reports fewer leaves screens the routines would miss.
    if (record.count < kSpotSeparations) {
        Log(prn, 0,
            "ReadNewSPT: the linearization library delivers " + std::to_string(record.count) +
                " separations, 4 are needed");
        return -4;
    }
    tsSpotGeometry geometry[kSpotSeparations];
    for (int s = 0; s < kSpotSeparations; ++s) {
        const bool heights = record.kind[s] == kKLNSpotKindHeights;
        tsSpotGeometry& g = geometry[s];
        g.width1 = LibrarySize(record.width1[s]);
        g.width2 = LibrarySize(record.width2[s]);
        g.height1 = heights ? LibrarySize(record.height1[s]) : g.width1;
        g.height2 = heights ? LibrarySize(record.height2[s]) : g.width2;
        if (!g.width1 || !g.width2 || !g.height1 || !g.height2) {
            Log(prn, 0,
                "ReadNewSPT: separation " + std::to_string(s) + " has sizes out of range (1 to " +
                    std::to_string(kSpotMaxSide) + ")");
            return -4;
        }
    }
    std::vector<uint8_t> matrix1[kSpotSeparations], matrix2[kSpotSeparations];
    try {
        for (int s = 0; s < kSpotSeparations; ++s) {
            // Sized by the heights the routines will use, so a non-square kind cannot leave a
            // buffer shorter than the screen read from it.
            matrix1[s].assign(size_t(geometry[s].height1) * size_t(geometry[s].width1), 0);
            matrix2[s].assign(size_t(geometry[s].height2) * size_t(geometry[s].width2), 0);
            record.matrix1[s] = matrix1[s].data();
            record.matrix2[s] = matrix2[s].data();
        }
    } catch (const std::bad_alloc&) {
        Log(prn, 0, "ReadNewSPT: out of memory for the matrices");
        return -4;
    }
    if (table->ReadScreening(path, &record) < 0) return -4;

    tsSpotDataEx& spot = *state.spotData;
    spot.ResetTiling();
    spot.hasExtraTable = 0;
    for (int s = 0; s < kSpotSeparations; ++s) {
        spot.geometry[s] = geometry[s];
        spot.matrix1[s] = std::move(matrix1[s]);
        spot.matrix2[s] = std::move(matrix2[s]);
        spot.matrix[s].clear();
    }
    state.spotType = kSpotTypeTwoSquare;
    return kSpotTypeTwoSquare;
}

int CHalftone::ReadSpots(CVodraPrn* prn) {
    ScreeningState& state = ScreeningOf(*this);
    state.spotData.reset(new (std::nothrow) tsSpotDataEx());
    state.spotType = -1;
    if (!state.spotData) return kSpotErrMemory;
    if (!prn) return kSpotErrNoPath;

    int result = ReadNewSPT(prn);
    if (result != -2 || state.libraryLoaded) return result;

    tsSpotDataEx* spot = state.spotData.get();
    result = read_spots(prn, prn->screeningFilePath.c_str(), spot);
    if (result < 0) result = read_spots(prn, kFallbackSpotFile, spot);
    if (result < 0) return result;

    state.spotType = result;
    if (result == kSpotTypeTwoSquare)
        for (tsSpotGeometry& g : spot->geometry) {
            g.height1 = g.width1;
            g.height2 = g.width2;
        }
    return result;
}
