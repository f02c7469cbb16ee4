/*
 * Takes one print job through its phases: open job, open page, one call per raster line, close
 * page, close job. OpenJob rejects settings it cannot serve, adjusts the ink limits and builds the
 * linearization tables. Each phase is then passed to the line processor, which is the halftoner
 * itself unless another is set, and which picks the routine by halftone mode. The table blocks,
 * debug images and family state live in the halftoner and are released in a fixed order. Process,
 * ReleaseHeldLine and CloseJob turn exceptions into a result code; the other phases let them pass
 * to the caller.
 */
#include "halftone/core/halftone.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "foundation/dynlib.h"
#include "foundation/logger.h"
#include "halftone/core/halftone_registry.h"
#include "halftone/core/lin_proxy.h"
#include "job/ticket_reading.h"
#include "job/vodra_prn.h"

// Pairs with the calloc in AllocateZeroedBytes: such a block must go back through free, not
// delete[].
void CFreeDeleter::operator()(void* p) const noexcept {
    std::free(p);
}

std::unique_ptr<uint8_t[], CFreeDeleter> AllocateZeroedBytes(size_t bytes) {
    // calloc may answer a request for 0 bytes with null, so 1 byte is requested instead and a null
    // result can only mean that memory ran out.
    return std::unique_ptr<uint8_t[], CFreeDeleter>(static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1)));
}

namespace {

constexpr int kDebugPlanesCode = 4;
constexpr int kDebugContoneFormat = 32946;

// Colour code of the input debug image by channels per pixel and spot colours.
int InputColorCode(int channels, int spots) {
    // The spot count matters only for 4 and 6 channels: 4 channels with 2 spots give 45, 6
    // channels with 3 spots give 48. A count outside the accepted range falls back to 4, so 6
    // channels with 7 spots also give 4.
    switch (channels) {
        case 3:
            return 37;
        case 4:
            return spots >= 1 && spots <= 8 ? 43 + spots : 4;
        case 6:
            if (spots == 0) return 8;
            if (spots == -1) return 44;
            if (spots >= 1 && spots <= 6) return 45 + spots;
            return 4;
        case 7:
        case 19:
            return 17;
        default:
            return 0;
    }
}

// Pixels of one input line; a factor that was never set counts as 1.
int InputPixels(const CVodraPrn& prn) {
    // Integer division drops a remainder: a width of 2881 with factor 2 gives 1440 pixels.
    return prn.horizontalFactor > 0 ? prn.printWidth / prn.horizontalFactor : prn.printWidth;
}

// A row applies when mode, both resolutions and model fit. Because the first match wins, a row for
// one model must stand before the row with model 0 for the same mode and resolution; otherwise
// model 134 would get the general factors.
struct InkLimitScaling {
    HalftoneMode mode;
    int resX;
    int resY;
    int model;         // 0: all four models
    double factor[4];  // cyan, magenta, yellow, black; 0 leaves the value
};

// Rows are tried in order; the first match scales.
constexpr InkLimitScaling kInkLimitScaling[] = {
    {HalftoneMode::SuperEnhVDSCMYKcmkk1x1, 720, 720, 0, {0.6, 0.9, 0.8, 0}},
    {HalftoneMode::SuperEnhVDSCMYKcmkk1x1L2, 1440, 1440, 0, {0.4, 0.7, 0.6, 0.9}},
    {HalftoneMode::SuperEnh2FixedCMYKcmkk, 2880, 1440, 0, {0.35, 0.45, 0.45, 0.8}},
    {HalftoneMode::EpsonVDS_CMYKcmkk, 1440, 1440, 134, {0.4, 0.5, 0.5, 0.4}},
    {HalftoneMode::EpsonVDS_CMYKcmkk, 1440, 1440, 0, {0.5, 0.6, 0.6, 0.7}},
    {HalftoneMode::EpsonVDS_CMYKcmkk, 720, 720, 0, {0.7, 0, 0.8, 0}},
};

// Gate in front of the scaling table: a model outside this list keeps its limits even where a row
// with model 0 would fit.
bool ScalesInkLimits(int modelID) {
    return modelID == 133 || modelID == 134 || modelID == 161 || modelID == 163;
}

}  // namespace

// ---------------------------------------------------------------- construction

CHalftoneBase::CHalftoneBase(CVodraPrn* prn) : pLineProcessor(this) {
    // Nothing needs undoing if this throws, as it is the first resource acquired outside the
    // self-releasing members.
    if (pthread_mutex_init(&mutex, nullptr) != 0)
        throw std::runtime_error("MUTEX_INSTANCE: pthread_mutex_init fail");
    // A null job driver is accepted: the fields keep their defaults and no debug output is set up.
    if (prn) {
        bCLCJob = prn->clcJob != 0 ? 1 : 0;
        bRandomSeedFromTime = prn->bSeedRandomFromTime ? 1 : 0;
        // The destructor does not run for an object whose constructor throws, so the debug library
        // and the mutex have to be released here before the exception goes on.
        try {
            InitDebugOut(prn);
        } catch (...) {
            ReleaseDebugOut();
            pthread_mutex_destroy(&mutex);
            throw;
        }
    }
}

CHalftoneBase::~CHalftoneBase() {
    // The family state goes first, so that tables it may still use exist while its destructor
    // runs.
    familyState.reset();
    ReleaseBlocks();
    ReleaseDebugOut();
    pthread_mutex_destroy(&mutex);
}

CHalftoneBase* CHalftoneBase::SetILinearizeAndHalftoneAndEncodeOneRasterLine(
    ILinearizeAndHalftoneAndEncodeOneRasterLine* processor) {
    // The processor is only borrowed and is not deleted here. Null is allowed and makes
    // SwitchHalftoneOld use the halftoner's own registry.
    pLineProcessor = processor;
    return this;
}

// Also frees the black and reduction tables, which CloseJob leaves to the routine's exit phase; a
// job that never reached that phase loses them here.
void CHalftoneBase::ReleaseBlocks() {
    pRandomTable.reset();
    pErrorRows.reset();
    ReleaseTableSet(inkCurveBlock, pInkCurves);
    ReleaseTableSet(dotLutLightBlock, pDotLutsLight);
    ReleaseTableSet(dotLut2Block, pDotLuts2);
    ReleaseTableSet(dotLutBlock, pDotLuts);
    ReleaseTableSet(blackLutBlock, pBlackLuts);
    ReleaseTableSet(tilLutBlock, pTILLuts);
    thresholdMatrixBlock.reset();
    pThresholdMatrix = nullptr;
}

void CHalftoneBase::ReleaseDebugOut() {
    // closeImage is reached through the interface obtained from the library, so the images must be
    // closed before the library is unloaded below. Clearing every handle and pointer makes a
    // second call do nothing.
    if (pDbgInterface && pDbgInterface->closeImage) {
        if (hOutputImage) pDbgInterface->closeImage(hOutputImage);
        if (hInputImage) pDbgInterface->closeImage(hInputImage);
    }
    hOutputImage = nullptr;
    hInputImage = nullptr;
    pOutputImageDesc.reset();
    pInputImageDesc.reset();
    pDbgInterface = nullptr;
    pfnGetDbgInterface = nullptr;
    if (hDbgOut) FreeLibrary(hDbgOut);
    hDbgOut = nullptr;
}

void CHalftoneBase::InitDebugOut(CVodraPrn* prn) {
    if (!prn || (!prn->bWriteInputTiff && !prn->bWriteOutputTiff)) return;

    hDbgOut = LoadCompanionLibrary(prn->applicationFolder, kDbgOutLibraryName);
    // A missing library or entry point is no error: the descriptions are still built, but
    // pDbgInterface stays null and the page phases then skip debug output.
    if (hDbgOut) {
        pfnGetDbgInterface = reinterpret_cast<GetDbgInterfaceFn>(GetProcAddress(hDbgOut, kDbgOutEntryName));
        if (pfnGetDbgInterface) pDbgInterface = pfnGetDbgInterface();
    }

    // The descriptions keep raw pointers into these two strings, so the strings are members and
    // must not change while a description is in use.
    dbgFolder = prn->installFolder;
    dbgOutputPath = prn->outputFilePath;
    auto describe = [&](DbgImageDesc& d) {
        // Clears the fields that are not assigned afterwards, so the library sees zeros there.
        std::memset(&d, 0, sizeof d);
        d.lines = prn->printHeight;
        d.resolutionX = static_cast<float>(prn->printerResX);
        d.resolutionY = static_cast<float>(prn->printerResY);
        d.pageNumber = prn->pageNumber;
        d.folder = dbgFolder.c_str();
        d.outputFilePath = dbgOutputPath.c_str();
    };
    if (prn->bWriteInputTiff) {
        pInputImageDesc = std::make_unique<DbgImageDesc>();
        DbgImageDesc& d = *pInputImageDesc;
        describe(d);
        // The input image is measured in source pixels, while sourceWidth keeps the full print
        // width. With a print width of 2880 and factor 2 they are 1440 and 2880.
        d.width = InputPixels(*prn);
        d.sourceWidth = prn->printWidth;
        d.separated = prn->bWriteInputTiffSep ? 1 : 0;
        d.planesCode = kDebugPlanesCode;
        d.sampleFormat = kDebugContoneFormat;
        d.bitsPerSample = 8;
        d.colorCode = InputColorCode(prn->channelsPerPixel, prn->spotColorCount);
    }
    // Built even when only the input image was requested; planesCode is then 0 and OpenPage opens
    // no output image from it.
    pOutputImageDesc = std::make_unique<DbgImageDesc>();
    DbgImageDesc& d = *pOutputImageDesc;
    describe(d);
    d.width = prn->printWidth;
    d.separated = prn->bWriteOutputTiffSep ? 1 : 0;
    d.planesCode = prn->bWriteOutputTiff ? kDebugPlanesCode : 0;
}

CHalftone::CHalftone(CVodraPrn* prn) : CHalftoneBase(prn) {}

CHalftone::~CHalftone() = default;

// ---------------------------------------------------------------- phase protocol

int CHalftone::RefuseShortLine(CVodraPrn* prn) {
    // Every family reaches its routine through here: a routine that reads more bytes a pixel than
    // the host's line holds would read past the line on every pixel.
    const HalftoneRegistryRow* row = FindHalftoneRow(halftoneMode, *prn);
    // A mode without a registry row counts as 0 bytes and passes this check; the open phase that
    // follows has to deal with it.
    const int reads = row ? RoutineInputBytes(*row) : 0;
    // A positive component count takes precedence over the channel count. With no component count,
    // 3 channels and a routine reading 4 bytes, the job is refused; with 4 components the same job
    // passes.
    const int line = prn->outputComponents > 0 ? prn->outputComponents : prn->channelsPerPixel;
    if (reads == 0 || line >= reads) return HALF_OK;
    const std::string message = "Output/Prn/Printer/OutputColorMode " + std::to_string(prn->colorMode) +
                                " cannot be printed from a raster of Output/Prn/Printer/InputColorMode " +
                                std::to_string(prn->channelsPerPixel) + " (Process/Components " +
                                std::to_string(line) + " bytes a pixel): the halftone routine " +
                                row->routineName + " reads " + std::to_string(reads) +
                                " bytes a pixel; the job was not opened";
    if (prn->logger) prn->logger->Log(0, "CHalftone::OpenJob: %s", message.c_str());
    if (prn->ticket) ticket_reading::AddJobError(*prn, message);
    return HALF_ERR_NO_MODE;
}

int CHalftone::SwitchHalftoneOld(CVodraPrn* prn, int phase) {
    // Without a processor the phase goes to the halftoner's own registry, so a null pointer is
    // never called.
    if (!pLineProcessor) return SwitchHalftone(prn, phase);
    return pLineProcessor->SwitchHalftone(prn, phase);
}

void CHalftone::EnableConvertToGrayscale() {}

int CHalftone::writeSerialized(SerialMap&) {
    return 0;
}

int CHalftone::readSerialized(SerialMap&) {
    return 0;
}

int CHalftone::OpenJob(CVodraPrn* prn) {
    // The checks come first, so a refused job has neither changed ink limits nor built tables.
    if (!prn) return HALF_ERR_NO_DRIVER;
    if (halftoneMode == ModeNumber(HalftoneMode::NotSet)) {
        // The back-end found no halftone mode for the job's settings: say which settings.
        if (prn->logger)
            prn->logger->Log(
                0, "CHalftone::OpenJob: no halftone mode for model %d at %d x %d dpi, colour mode %d",
                prn->modelID, prn->printerResX, prn->printerResY, prn->colorMode);
        if (prn->ticket)
            ticket_reading::AddJobError(
                *prn, "No halftone mode for printer model " + std::to_string(prn->modelID) + " at " +
                          std::to_string(prn->printerResX) + " x " + std::to_string(prn->printerResY) +
                          " dpi in colour mode " + std::to_string(prn->colorMode) +
                          "; the job was not opened");
        return HALF_ERR_NO_MODE;
    }
    if (const int refused = RefuseShortLine(prn); refused != HALF_OK) return refused;

    // The two modes whose linearization can limit the light inks.
    const bool lightInkModes = halftoneMode == ModeNumber(HalftoneMode::EpsonPro10600VDS_CMYKcm) ||
                               halftoneMode == ModeNumber(HalftoneMode::EpsonProxx600VDS_CMYKcmk);
    // A non-zero flag set by the back-end beforehand is kept; only 0 is replaced by the choice
    // made here.
    if (linearizationFlag == 0) linearizationFlag = lightInkModes && prn->metaPatch != 1 ? 1 : 0;

    // The limits are rewritten in the job driver itself, before BuildLuts and the routine's open
    // phase, so both receive the scaled values. Another OpenJob on the same driver starts from the
    // limits it finds there.
    if (ScalesInkLimits(prn->modelID)) {
        for (const InkLimitScaling& row : kInkLimitScaling) {
            if (ModeNumber(row.mode) != halftoneMode || row.resX != prn->printerResX ||
                row.resY != prn->printerResY || (row.model != 0 && row.model != prn->modelID))
                continue;
            // Adding 0.5 before the cut to int rounds to nearest: model 133 at 1440 x 1440 in mode
            // EpsonVDS_CMYKcmkk turns a cyan limit of 75 into 37.5 + 0.5 = 38. At 720 x 720 the
            // magenta factor is 0, so that limit stays as it was.
            for (int c = 0; c < 4; ++c)
                if (row.factor[c] != 0)
                    prn->inkLimits[c] = static_cast<int>(prn->inkLimits[c] * row.factor[c] + 0.5);
            break;
        }
        if (prn->logger) {
            prn->logger->Log(3000, "CHalftone::OpenJob: Inklimits:");
            prn->logger->Log(3000, "\tCyan:    %d%%", prn->inkLimits[0]);
            prn->logger->Log(3000, "\tMagenta: %d%%", prn->inkLimits[1]);
            prn->logger->Log(3000, "\tYellow:  %d%%", prn->inkLimits[2]);
            prn->logger->Log(3000, "\tBlack:   %d%%", prn->inkLimits[3]);
        }
    }

    // A library code of 0 built no tables: the job would print blank pages, so it fails too.
    if (BuildLuts(prn) < 1) return HALF_ERR_NO_LUTS;

    // Runs last, so the routine's set-up finds the tables already built.
    return SwitchHalftoneOld(prn, HALF_OPENJOB);
}

int CHalftone::OpenPage(CVodraPrn* prn) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    // Line count and serpentine direction restart here, so a page does not depend on how many
    // lines the previous one had.
    pageLine = 0;
    lineDirection = 0;
    if (pDbgInterface) {
        if (pOutputImageDesc) pOutputImageDesc->pageNumber = prn->pageNumber;
        if (pInputImageDesc) pInputImageDesc->pageNumber = prn->pageNumber;
        // A page that was never closed keeps no image open behind the new one.
        if (pDbgInterface->closeImage) {
            if (hOutputImage) pDbgInterface->closeImage(hOutputImage);
            if (hInputImage) pDbgInterface->closeImage(hInputImage);
        }
        // Cleared even when the library has no openImage, so a non-null handle in Process means an
        // image opened for this page.
        hOutputImage = hInputImage = nullptr;
        if (pDbgInterface->openImage) {
            if (prn->bWriteOutputTiff && pOutputImageDesc)
                hOutputImage = pDbgInterface->openImage(pOutputImageDesc.get());
            if (prn->bWriteInputTiff && pInputImageDesc)
                hInputImage = pDbgInterface->openImage(pInputImageDesc.get());
        }
    }
    return SwitchHalftoneOld(prn, HALF_OPENPAGE);
}

int CHalftone::Process(CVodraPrn* prn) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    try {
        // The table maps three bytes per pixel: lines of fewer channels are left alone.
        if (prn->bCalibration && prn->channelsPerPixel >= 3)
            prn->ApplyPrinterCalibration(InputPixels(*prn), prn->lineData, prn->channelsPerPixel,
                                         prn->pCalibrationTable);
        // Written after the calibration step and before the routine runs, so the debug image holds
        // the line as the routine receives it.
        if (hInputImage && pDbgInterface && pDbgInterface->writeLine && prn->lineData)
            pDbgInterface->writeLine(hInputImage, prn->lineData);
        // The halftoner's own processor is its registry: the line goes straight to the page's routine.
        if (pLineProcessor == static_cast<ILinearizeAndHalftoneAndEncodeOneRasterLine*>(this))
            return CHalftone::SwitchHalftone(prn, HALF_PROCESS);
        // Reached with a foreign processor or with none; the latter ends up in the halftoner's own
        // registry.
        return SwitchHalftoneOld(prn, HALF_PROCESS);
    } catch (...) {
        return HALF_ERR_EXCEPTION;
    }
}

int CHalftone::HeldLines() const {
    // A negative count from a family is reported as 0, so the caller can use it directly as a
    // number of lines to fetch.
    return familyState ? std::max(0, familyState->HeldLines()) : 0;
}

int CHalftone::ReleaseHeldLine(CVodraPrn* prn) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    if (!familyState) return HALF_OK;
    try {
        // The family answers 1, 0 or a failure below 0. The caller gets only HALF_OK or the
        // failure, so it cannot tell from the result whether a line was finished.
        const int result = familyState->ReleaseHeldLine(*this, prn);
        // Only a line the routine finished goes to the debug output image, as on one thread.
        if (result > 0) Finish(prn);
        return result < 0 ? result : HALF_OK;
    } catch (...) {
        return HALF_ERR_EXCEPTION;
    }
}

int CHalftone::ClosePage(CVodraPrn* prn) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    // The debug images close before the routine's exit phase. Held lines must therefore be
    // released before this call, or they would miss the output image.
    if (pDbgInterface) {
        if (pDbgInterface->closeImage) {
            if (hOutputImage) pDbgInterface->closeImage(hOutputImage);
            if (hInputImage) pDbgInterface->closeImage(hInputImage);
        }
        hOutputImage = nullptr;
        hInputImage = nullptr;
    }
    return SwitchHalftoneOld(prn, HALF_CLOSEPAGE);
}

int CHalftone::CloseJob(CVodraPrn* prn) {
    if (!prn) return HALF_ERR_NO_DRIVER;
    // Freed before the exit phase runs, so a routine's exit code must not rely on the random table
    // or the error rows.
    pRandomTable.reset();
    pErrorRows.reset();
    ReleaseDebugOut();

    int result;
    try {
        // A halftoner that never had a mode never opened its job: closing it is no second fault.
        const bool ownRegistry =
            !pLineProcessor ||
            pLineProcessor == static_cast<ILinearizeAndHalftoneAndEncodeOneRasterLine*>(this);
        // Applies only to the halftoner's own registry; a foreign processor gets its close phase
        // even when no mode was set.
        if (ownRegistry && halftoneMode == ModeNumber(HalftoneMode::NotSet)) {
            if (prn->logger)
                prn->logger->Log(0, "CHalftone invalid halftone mode (%d): the job was not opened",
                                 halftoneMode);
            result = HALF_ERR_BAD_MODE;
        } else {
            result = SwitchHalftoneOld(prn, HALF_CLOSEJOB);
        }
    } catch (...) {
        // The planes and tables below are freed all the same.
        result = HALF_ERR_EXCEPTION;
    }
    // Comes after the exit phase, which may still need the family's storage, and before the planes
    // and tables that storage may be working on are freed.
    familyState.reset();

    prn->ReleasePlanes();

    // The black and reduction tables are not freed here: the routine's exit phase does that, and
    // the destructor takes whatever remains.
    ReleaseTableSet(inkCurveBlock, pInkCurves);
    ReleaseTableSet(dotLutLightBlock, pDotLutsLight);
    ReleaseTableSet(dotLut2Block, pDotLuts2);
    ReleaseTableSet(dotLutBlock, pDotLuts);
    thresholdMatrixBlock.reset();
    pThresholdMatrix = nullptr;
    // The close phase's result is returned only now, so a failure does not cut the clean-up short.
    return result;
}

int CHalftone::NoRoutineForResolution(CVodraPrn* prn, int phase) {
    // Only the open phase fails. A close after the refused open still returns HALF_OK, so the
    // fault is reported once.
    if (phase != HALF_OPENJOB) return HALF_OK;
    if (prn && prn->logger) prn->logger->Log(0, "CHalftone invalid halftone mode (%d)", halftoneMode);
    return HALF_ERR_BAD_MODE;
}
