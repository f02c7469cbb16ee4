// The job driver's own steps behind the entry points: open the job (dispatch
// to the back-end of the printer model), open a page, carry every raster line
// through interleaving, scaling, vertical repetition, cropping, halftoning and
// the back-end's print hook, close the page and close the job.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "abi/plugin_abi.h"
#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "job/ticket_reading.h"
#include "job/vodra_prn.h"
#include "plugin/model_registry.h"

namespace {

// Writes one structural block (no data) and its trace line.
void WriteTag(CVodraPrn& prn, uint32_t tag) {
    if (prn.pfnWritePrnData) prn.pfnWritePrnData(prn.writePrnContext, SplTagArg(tag), nullptr, 0);
    prn.Log(3000, "WritePrnData::%s", SplTagName(tag));
}

// Components per pixel of the line handed to the scaler and the halftoner. A
// ticket without "Process/Components" leaves outputComponents 0; a scaler built
// on 0 would hand the halftoner a line far shorter than the one it reads.
int LineComponents(const CVodraPrn& prn) {
    return prn.outputComponents > 0 ? prn.outputComponents : prn.channelsPerPixel;
}

int HorizontalFactor(const CVodraPrn& prn) {
    return prn.horizontalFactor > 0 ? prn.horizontalFactor : 1;
}

int PercentOfPage(const CVodraPrn& prn) {
    // A page without lines has no progress to report.
    if (prn.imageLines <= 0) return 0;
    return static_cast<int>(prn.outputLineIndex * 100.0 / prn.imageLines + 0.5);
}

// Keeps the first page a back-end hook failed: the page flow goes on, the job ends failed.
void NotePageFailure(CVodraPrn& prn, int result) {
    if (prn.failedPage != 0) return;
    prn.failedPage = prn.pageNumber > 0 ? prn.pageNumber : 1;
    prn.failedPageResult = result;
}

// The lines a halftoner's threads still hold when the page's input has ended go to the print hook
// in their order before the back-end closes the page: 0, or the first failure (the lines after it
// are left to the halftoner, which drops them at its next page).
int PrintHeldLines(CVodraPrn& prn) {
    if (!prn.halftone) return 0;
    // Counted once: a halftoner that kept answering "held" would otherwise never let the page close.
    for (int left = prn.halftone->HeldLines(); left > 0; --left) {
        const int h = prn.halftone->ReleaseHeldLine(&prn);
        if (h < 0) {
            prn.Log(0, "CVodraPrn::ClosePage: Halftoning ErrorCode = %d", h);
            return h;
        }
        if (!prn.pfnPrint) {
            prn.Log(0, "CVodraPrn::WriteLine: invalid pointer to print function");
            return -3;
        }
        const int p = prn.pfnPrint(&prn);
        if (p != 0) return p;
    }
    return 0;
}

// A page the host left open when it opened the next one or closed the job: one thread printed each
// of its lines as it came, so the lines the halftoner's threads still hold are printed now, before
// anything else the job writes.
void PrintHeldLinesOfOpenPage(CVodraPrn& prn) {
    if (!prn.bPageOpen) return;
    const int held = PrintHeldLines(prn);
    if (held != 0) NotePageFailure(prn, held);
}

// The driver's write: every block but the raster of a page that did not open goes on to the host,
// whose answer is looked at. A block the host did not take (a full disk, a closed pipe) is missing
// from the printer file, so the first one is logged and kept: the job then ends failed (CloseJob).
int WriteToHost(void* driver, int tag, const void* data, int length) {
    auto* prn = static_cast<CVodraPrn*>(driver);
    // Raster of a page that did not open would reach the printer without its page header; the
    // page has already failed the job (OpenPage).
    if (static_cast<uint32_t>(tag) == SPLTAG_DATA && prn->bPageNotOpened) return 0;
    const int answer = prn->hostWritePrnData(prn->hostWritePrnContext, tag, data, length);
    if (answer != 0 && !prn->bBlockRefused.exchange(true)) {
        prn->refusedTag = static_cast<uint32_t>(tag);
        prn->refusedLength = length;
        prn->refusedAnswer = answer;
        prn->refusedPage = prn->pageNumber;
        prn->bRefusedInPage = prn->bPageOpen != 0;
        const char* name = SplTagName(static_cast<uint32_t>(tag));
        prn->Log(0, "CVodraPrn::WritePrnData: the host did not take a %s block of %d bytes (answer %d)",
                 name ? name : "(unknown tag)", length, answer);
    }
    return answer;
}

// What CloseJob tells the host of the first block it did not take.
std::string RefusedBlockText(const CVodraPrn& prn) {
    const char* name = SplTagName(prn.refusedTag);
    std::string where;
    if (prn.bRefusedInPage)
        where = "on page " + std::to_string(prn.refusedPage);
    else if (prn.refusedPage == 0)
        where = "at job open";
    else
        where = "outside a page (" + std::to_string(prn.refusedPage) + " page(s) opened)";
    return "The host did not take all of the printer data: a " + std::string(name ? name : "block") +
           " block of " + std::to_string(prn.refusedLength) + " bytes " + where + " was refused (answer " +
           std::to_string(prn.refusedAnswer) + "); the job failed";
}

unsigned RoundUp(unsigned value, unsigned multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

// Frees the planar band buffer however the band ends.
struct PlanarBufferGuard {
    CVodraPrn& prn;
    ~PlanarBufferGuard() {
        std::free(prn.pPlanarBuffer);
        prn.pPlanarBuffer = nullptr;
    }
};

}  // namespace

int CVodraPrn::OpenJob(WritePrnDataFn pfnWrite, void* writeContext) {
    if (!ticket) return -1;
    if (!bTicketRead) return -2;
    Log(3000, "CVodraPrn::OpenJob...");
    hostWritePrnData = pfnWrite;
    hostWritePrnContext = writeContext;
    pfnWritePrnData = pfnWrite ? &WriteToHost : nullptr;
    writePrnContext = pfnWrite ? this : writeContext;

    InitImagePos();
    GetOSVersion();
    GetDriverVersion();
    platformName = "Mac PC";

    const int idAsRead = modelID;
    Log(3000, "CVodraPrn::OpenJob: Printer Model %s(%d)", LogText(modelName).c_str(), idAsRead);
    const OpenJobFn openJob = LookupOpenJob(idAsRead);
    if (!openJob) {
        Log(0, "CVodraPrn::OpenJob: Unsupported Printer Model %s(%d)", LogText(modelName).c_str(), idAsRead);
        // The user needs the key to change and what to change it to.
        const std::string reason = "Output/Prn/Printer/Model " + std::to_string(idAsRead) +
                                   " is not a printer model this output module prints; choose one of the "
                                   "printer models it offers";
        Log(0, "CVodraPrn::OpenJob: %s", reason.c_str());
        ticket_reading::AddJobError(*this, "Unsupported printer model: " + reason);
        return -2;
    }
    modelID = ResolveModelAlias(idAsRead);

    const int result = openJob(this);
    if (!bNoOpenJobTag) WriteTag(*this, SPLTAG_OPEN_JOB);
    if (result == 0)
        Log(2000, "CVodraPrn::OpenJob: success");
    else
        Log(0, "CVodraPrn::OpenJob: failed");
    return result;
}

int CVodraPrn::OpenPage() {
    PrintHeldLinesOfOpenPage(*this);
    ++pageNumber;
    bPageNotOpened = false;
    if (!bNoPageLinkTag) WriteTag(*this, SPLTAG_PAGE_LINK);
    // A page the back-end did not open takes no lines, whatever the sign of its answer: its
    // header may be missing from the printer's stream, and raster without it is no page.
    int result = pfnOpenPage ? pfnOpenPage(this) : -2;
    if (result != 0) {
        if (!pfnOpenPage) Log(0, "CVodraPrn::OpenPage: invalid pointer to the OpenPage function");
        NotePageFailure(*this, result);
        bPageNotOpened = true;
        Log(0, "CVodraPrn::OpenPage: page %d did not open (%d); its lines are not printed", pageNumber,
            result);
        return -2;
    }

    if (halftone) {
        result = halftone->OpenPage(this);
        if (result < 0) NotePageFailure(*this, result);
        if (ticket) {
            int value = 0;
            if (ReadJobInt("Workflow/Onebit/GrayAsMonoBit", value) && value > 0)
                halftone->bOneBitGray = 1;
            else if (ReadJobInt("Input/FileType", value) && value == 11)
                halftone->bOneBitGray = 1;
        }
    }
    if (result == 0) Log(2000, "CVodraPrn::OpenPage: Success (Page %d)", pageNumber);

    outputLineIndex = 0;
    bPageOpen = 1;

    if (bScaling) {
        if (scaleInfo) {
            free_scale_info(scaleInfo.get());
            scaleInfo.reset();
        }
        auto info = std::make_unique<ScaleInfo>();
        std::memset(info.get(), 0, sizeof(ScaleInfo));
        const unsigned width =
            imageWidth > 0 ? static_cast<unsigned>(imageWidth / HorizontalFactor(*this)) : 0u;
        const int repeat = verticalRepeat > 0 ? verticalRepeat : 1;
        const unsigned lines = imageLines > 0 ? static_cast<unsigned>(imageLines / repeat) : 0u;
        const int init = init_scale_info(info.get(), 0, 1.0, paperFeedAdjust,
                                         static_cast<unsigned>(LineComponents(*this)), width, width, lines,
                                         &CVodraPrn::DoWriteLine20, nullptr, nullptr, nullptr, nullptr, this);
        if (init != kScaleOk) {
            Log(0, "CVodraPrn::OpenPage: line scaler not available (%d)", init);
            return -2;
        }
        scaleInfo = std::move(info);
    }
    return result;
}

int CVodraPrn::WriteLine(void* data) {
    if (!data) return -1;
    // Dropped: the host was answered -2 at the page's opening, which said why and fails the job; the
    // page flow goes on as for any page a back-end hook failed.
    if (bPageNotOpened) return 0;

    // One line, or the lines of one planar band, each at output size.
    auto passOn = [this](uint8_t* line, unsigned length) {
        if (scaleInfo) return write_scale_line(scaleInfo.get(), line, length);
        return DoWriteLine(line, length, this);
    };

    int result = 0;
    if (bPlanar == 1) {
        Log(3000, "CVodraPrn::WriteLine: page planar format");
        // The interleave reads exactly four planes of printWidth bytes per line:
        // a left crop or a horizontal factor would make the line path read
        // beyond what the host's band holds.
        if (channelsPerPixel != 4 || (bCropping && cropLeft > 0) || HorizontalFactor(*this) != 1) {
            Log(0,
                "CVodraPrn::WriteLine: planar input needs 4 channels, no left crop and no "
                "horizontal scaling (channels %d, crop left %d, factor %d)",
                channelsPerPixel, bCropping ? cropLeft : 0, horizontalFactor);
            return -2;
        }
        const int lines = inputNumOfLines;
        if (lines <= 0) return 0;
        const unsigned width = printWidth > 0 ? static_cast<unsigned>(printWidth) : 0u;
        const unsigned stride = 4u * RoundUp(width, 8);
        if (stride == 0) return 0;
        std::free(pPlanarBuffer);
        pPlanarBuffer = static_cast<uint8_t*>(std::calloc(static_cast<std::size_t>(stride) * lines, 1));
        if (!pPlanarBuffer) return -2;
        PlanarBufferGuard guard{*this};

        // The band holds plane 0 of all its lines, then plane 1, and so on.
        const auto* src = static_cast<const uint8_t*>(data);
        for (int c = 0; c < 4; ++c) {
            for (int j = 0; j < lines; ++j) {
                const uint8_t* planeLine = src + (static_cast<std::size_t>(c) * lines + j) * width;
                uint8_t* dst = pPlanarBuffer + static_cast<std::size_t>(j) * stride + c;
                for (unsigned k = 0; k < width; ++k) dst[4 * k] = planeLine[k];
            }
        }
        // Every line of the band is passed on; the band reports its first
        // failure, which a later line that went well must not hide.
        for (int j = 0; j < lines; ++j) {
            const int r = passOn(pPlanarBuffer + static_cast<std::size_t>(j) * stride, stride);
            if (result >= 0) result = r;
        }
    } else {
        const unsigned width = imageWidth > 0 ? static_cast<unsigned>(imageWidth) : 0u;
        const unsigned length = RoundUp(width * static_cast<unsigned>(LineComponents(*this)) /
                                            static_cast<unsigned>(HorizontalFactor(*this)),
                                        32);
        result = passOn(static_cast<uint8_t*>(data), length);
    }
    std::this_thread::yield();
    return result;
}

int CVodraPrn::DoWriteLine(uint8_t* line, unsigned /*length*/, void* driver) {
    auto* prn = static_cast<CVodraPrn*>(driver);
    if (!prn) return -1;
    prn->lineData = line;

    int p = 0;  // print result
    int h = 0;  // halftone result
    int i = 0;  // repetitions done
    for (;;) {
        if (i >= prn->verticalRepeat) {
            // A repeat count of 0 (or less) prints nothing for the line.
            if (h == HALF_LINE_PENDING && prn->verticalRepeat > 0)
                i = 0;
            else
                return p;
        }
        // A host cancels from another thread while a line is being repeated: the rest of the
        // line is not wanted.
        if (prn->bAborted) {
            prn->Log(3000, "CVodraPrn::WriteLine: job aborted; line stopped after %d of %d repetitions", i,
                     prn->verticalRepeat);
            return p;
        }
        ++prn->outputLineIndex;
        ++i;

        uint8_t* uncropped = nullptr;
        if (prn->bCropping) {
            const bool outside = prn->outputLineIndex <= prn->cropTop ||
                                 prn->outputLineIndex > prn->cropTop + prn->printableHeight;
            if (outside) {
                prn->percentDone = PercentOfPage(*prn);
                if (h != HALF_LINE_PENDING) continue;
            }
            // A pending line is carried out even outside the window; the
            // halftoner then sees the line cut at the same place as before.
            uncropped = prn->lineData;
            // The line holds its spot channels after each pixel's colour channels, so a pixel is
            // as wide as the components the line is stepped through by.
            prn->lineData += static_cast<std::ptrdiff_t>(LineComponents(*prn)) * prn->cropLeft;
        }

        if (prn->halftone) {
            h = prn->halftone->Process(prn);
            if (h < 0) {
                if (uncropped) prn->lineData = uncropped;
                prn->Log(0, "CVodraPrn::WriteLine: Halftoning ErrorCode = %d", h);
                // A line that was not halftoned did not reach the printer, whatever the host does next.
                NotePageFailure(*prn, h);
                return h;
            }
        }
        if (uncropped) prn->lineData = uncropped;

        // A failed repetition must not be hidden by the next one, whatever its sign.
        if (p != 0) return -2;
        if (h != HALF_NO_LINE) {
            if (!prn->pfnPrint) {
                prn->Log(0, "CVodraPrn::WriteLine: invalid pointer to print function");
                NotePageFailure(*prn, -3);
                return -3;
            }
            p = prn->pfnPrint(prn);
            if (p != 0) NotePageFailure(*prn, p);
        }
        ++prn->lineCounter;
        prn->percentDone = PercentOfPage(*prn);
    }
}

int CVodraPrn::DoWriteLine20(unsigned char* line, unsigned length, void* driver) {
    return DoWriteLine(line, length, driver);
}

int CVodraPrn::ClosePage() {
    int flush = 0;
    if (scaleInfo) {
        flush = flush_scale_info(scaleInfo.get());
        free_scale_info(scaleInfo.get());
        scaleInfo.reset();
    }
    const int held = PrintHeldLines(*this);
    int hook = -3;
    if (pfnClosePage)
        hook = pfnClosePage(this);
    else
        Log(0, "CVodraPrn::ClosePage: Invalid pointer to ClosePage function");
    const int half = halftone ? halftone->ClosePage(this) : -3;

    if (hook != 0 || half != 0 || flush < 0 || held != 0)
        Log(0, "CVodraPrn::ClosePage: error (ignored)");
    else
        Log(2000, "CVodraPrn::ClosePage: success");
    // The page answers 0 as the flow has it; a page that did not close is remembered for the job.
    if (hook != 0)
        NotePageFailure(*this, hook);
    else if (halftone && half < 0)
        NotePageFailure(*this, half);
    else if (flush < 0)
        NotePageFailure(*this, flush);
    else if (held != 0)
        NotePageFailure(*this, held);
    bPageOpen = 0;
    bPageNotOpened = false;
    return 0;
}

int CVodraPrn::CloseJob() {
    PrintHeldLinesOfOpenPage(*this);
    if (halftone) halftone->CloseJob(this);
    // What the job's close writes belongs to the job, not to a page that did not open.
    bPageNotOpened = false;
    int result = 0;
    if (pfnCloseJob)
        result = pfnCloseJob(this);
    else if (!bNoCloseJobTag)
        WriteTag(*this, SPLTAG_CLOSE_JOB);
    WriteTag(*this, SPLTAG_EOF);
    // Read once every block has been written: the last write above was the job's last.
    if (bBlockRefused) {
        const std::string message = RefusedBlockText(*this);
        Log(0, "CVodraPrn::CloseJob: %s", message.c_str());
        ticket_reading::AddJobError(*this, message);
        if (result == 0) result = kOutputNotTaken;
    }
    if (failedPage != 0) {
        const std::string message = "Page " + std::to_string(failedPage) +
                                    " did not reach the printer (error " + std::to_string(failedPageResult) +
                                    "); the job failed";
        Log(0, "CVodraPrn::CloseJob: %s", message.c_str());
        ticket_reading::AddJobError(*this, message);
        if (result == 0) result = kPageNotPrinted;
    }
    if (result == 0)
        Log(2000, "CVodraPrn::CloseJob: success");
    else
        Log(0, "CVodraPrn::CloseJob: failed (%d)", result);
    bJobOpen = 0;
    return result;
}
