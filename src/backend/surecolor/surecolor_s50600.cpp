// The SC-S50600 direct job flow: white not printed, printed in the colour's pass, or printed as a
// layer of its own with the second layer replayed from the page's layer files.
#include "backend/surecolor/surecolor_s50600.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>

#include "abi/plugin_abi.h"
#include "backend/remote/stylus_pro.h"
#include "backend/surecolor/temp_file.h"
#include "foundation/logger.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kTrace = 3000;
constexpr int kWhitePlane = 4;
constexpr int kPlanes = 5;
constexpr const char* kWhiteNotSupported = "Invalid print mode. White printing is not supported.";

// Text for the log alone; orders without a name, such as 2 or 4, give an empty string.
const char* WhiteOrderName(int order) {
    switch (order) {
        case 0:
            return "Color on white";
        case 1:
            return "White on color (mirrored)";
        case 3:
            return "White on color";
        case 7:
            return "Color on white (Multi Layer Print)";
        case 8:
            return "White on color (mirrored) (Multi Layer Print)";
        case 9:
            return "White on color (Multi Layer Print)";
        default:
            return "";
    }
}

}  // namespace

SC50600PMFile SC50600PMFileOf(SC50600PM block) {
    switch (block) {
        case SC50600PM::Surface:
            return {"SC50600_SurfacePM", 4971};
        case SC50600PM::Reverse:
            return {"SC50600_ReversePM", 4979};
        case SC50600PM::Normal:
        default:
            return {"SC50600_NormalPM", 11011};
    }
}

CSC_S506x0HT::CSC_S506x0HT(CVodraPrn* prn) : CSureColor(prn) {}

// Defined here and not in the header because CTempFile is only declared there, and unique_ptr
// needs the complete type to delete the layer files.
CSC_S506x0HT::~CSC_S506x0HT() = default;

// ---------------------------------------------------------------- print-mode resource blocks

SC50600PM CSC_S506x0HT::PMRBlock() const {
    // Surface and Reverse serve one-pass white; multi-layer white and jobs without white both use
    // Normal. The white flags and the layer mode must therefore be settled before this is asked,
    // as OpenJob does ahead of LoadPMR.
    if (m_bWhite && m_nLayerMode < 2) return m_bWhiteOnColor ? SC50600PM::Reverse : SC50600PM::Surface;
    return SC50600PM::Normal;
}

std::string CSC_S506x0HT::PMRPath(SC50600PM block) const {
    if (m_pPrn->pluginFolder.empty()) return {};
    // No separator is inserted, so the plug-in folder must already end in one. The replacement
    // below covers the folder part as well: "plugins\" gives
    // "plugins/SC_S50600/SC50600_NormalPM.bin".
    std::string path = m_pPrn->pluginFolder + "SC_S50600\\" + SC50600PMFileOf(block).name + ".bin";
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool CSC_S506x0HT::LoadPMR() {
    const SC50600PM block = PMRBlock();
    const SC50600PMFile file = SC50600PMFileOf(block);
    const std::string path = PMRPath(block);
    std::string problem;
    m_PMR.clear();
    if (path.empty()) {
        problem = "no plug-in folder";
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            problem = "cannot be opened";
        } else {
            // One byte more than the block: a longer file is not the printer's block either.
            m_PMR.resize(static_cast<size_t>(file.bytes) + 1);
            // A file of the right size ends one byte before the request is met, which sets the
            // stream's fail and end flags. That is the expected case, so the verdict rests on
            // bad() and the byte count and not on the stream's overall state.
            in.read(reinterpret_cast<char*>(m_PMR.data()), static_cast<std::streamsize>(m_PMR.size()));
            const std::streamsize got = in.gcount();
            if (in.bad()) {
                problem = "cannot be read";
            } else if (got != file.bytes) {
                // For the 4971-byte block, 4000 bytes read count as shorter and 4972 as longer.
                // The head comparison is reached only with the exact size, so its six bytes are
                // there.
                problem = got < file.bytes ? "is shorter than " : "is longer than ";
                problem += std::to_string(file.bytes) + " bytes";
            } else if (std::memcmp(m_PMR.data(), kSC50600PMHead, sizeof kSC50600PMHead) != 0) {
                problem = "does not begin like a print-mode resource block";
            }
            // Cuts off the spare byte, since OpenPage and NextLayer send m_PMR by its full size.
            m_PMR.resize(static_cast<size_t>(got > 0 ? got : 0));
        }
    }
    if (problem.empty()) {
        m_pPrn->Log(kTrace, "CSC_S506x0HT::LoadPMR: %s (%d bytes)", LogText(path).c_str(), file.bytes);
        return true;
    }
    // A block that was read but rejected must not stay behind for a page to send.
    m_PMR.clear();
    const std::string shown = path.empty() ? std::string(file.name) + ".bin" : path;
    m_pPrn->Log(0, "CSC_S506x0HT::OpenJob: the print-mode resource file %s %s", LogText(shown).c_str(),
                problem.c_str());
    m_pPrn->SetErrorMessage("The print-mode resource file " + shown + " " + problem + ".");
    return false;
}

// ---------------------------------------------------------------- job

int CSC_S506x0HT::InitHalftone() {
    return InitPlanarHalftone(kPlanes);
}

// Called only when white is on; otherwise m_nLayerMode keeps its initial -1, which the tests for 2
// or for more than 1 treat like a single pass.
void CSC_S506x0HT::GetWhiteLayerMode() {
    const int order = m_pPrn->whiteOrder;
    m_nLayerMode = order == 7 || order == 8 || order == 9 ? 2 : 1;
    m_pPrn->Log(kTrace, "White layer mode: %s", WhiteOrderName(order));
}

// Settles the white flags, then the layer mode, then the resource block that depends on both, and
// writes the first bytes only after all of them succeed. Returns 1 for a print quality that cannot
// carry white, -1 without the resource block, and otherwise the result of FinishOpenJob.
int CSC_S506x0HT::OpenJob() {
    CVodraPrn& d = *m_pPrn;
    d.Log(kTrace, "CSC_S506x0HT::OpenJob");
    const int order = d.whiteOrder;
    // Set from the order even when white is off; the code that reads this flag first checks for
    // white or for the two-layer mode.
    if (order == 1 || order == 3 || order == 8 || order == 9) m_bWhiteOnColor = true;
    // The unsigned cast folds two tests into one: 0, 1 and 2 mean white, while -1 turns into a
    // huge number and means none.
    m_bWhite = static_cast<unsigned int>(d.whiteMode) <= 2u;
    if (m_bWhite) {
        if (order == 1 || order == 8) m_bMirror = true;
        d.Log(kTrace, "\nWhite printing on");
        d.Log(kTrace, "     %s", m_bWhiteOnColor ? "White on color" : "Color on White");
        if (m_bMirror) d.Log(kTrace, "     mirror on");
        const int q = d.printQuality;
        if (q != 6 && q != 8 && q != 16) {
            d.SetErrorMessage(kWhiteNotSupported);
            d.Log(kTrace, "%s", kWhiteNotSupported);
            return 1;
        }
        GetWhiteLayerMode();
    }
    // Sizes 0 to 8 are kept as they are, with no subtraction as in the S30600 flow; 9 or a
    // negative value gives 0.
    m_nMultiLayer = static_cast<unsigned int>(d.dotSize) < 9u ? d.dotSize : 0;
    d.Log(kTrace, "Number of multi layer: %d", m_nMultiLayer);
    // Every page sends the block: without it nothing is sent at all.
    if (!LoadPMR()) return -1;

    ByteString block = CSTYLUSPRO::UniversalExitData();
    block += CSTYLUSPRO::ExitPacketMode();
    block += CSTYLUSPRO::Initialize();
    block += CSTYLUSPRO::StartRemoteMode();
    JobSettings(block);
    block += CSTYLUSPRO::TerminateRemoteMode();
    Write(SPLTAG_OPEN_JOB, block);
    d.Log(kTrace, "CSC_S506x0HT::WritePrnData: SPLTAG_OPEN_JOB");
    return FinishOpenJob("CSC_S506x0HT::OpenJob");
}

int CSC_S506x0HT::CloseJob() {
    m_pPrn->Log(kTrace, "CSC_S506x0HT::CloseJob");
    return 0;
}

// ---------------------------------------------------------------- page

void CSC_S506x0HT::PrinterMechanismSettings(ByteString& out) {
    MechanismSettings(out);
    out += SetPaperSave(false);
    out += SetDryTime(static_cast<int>(static_cast<long long>(m_pPrn->dryTime) * 60));
    if (m_bWhite) out += RemoteCommand("IK", {0x00, 0x61});  // white ink
}

// The ESC/P2 set-up of a layer; the first layer's also sets the multi-strike layering.
ByteString CSC_S506x0HT::LayerSetup(bool withLayering) {
    // An empty optional leaves the layering command out, whereas a layering of 0 is still a value
    // and is sent.
    return RasterSetup(withLayering ? std::optional<int>(m_nMultiLayer) : std::nullopt);
}

int CSC_S506x0HT::OpenPage() {
    CVodraPrn& d = *m_pPrn;
    // Releases the files of an earlier page that was never closed, and the next line clears that
    // page's failure so that it does not block this one.
    m_pTempFile.reset();
    m_bPageFailed = false;
    if (m_bWhite && m_nLayerMode > 1) {
        // The planar line is five plane lines one after the other: CMYK is the first four.
        const int w = d.planeLineBytes;
        try {
            // With 1000 bytes per plane line the records are 4000 bytes for CMYK and 1000 for
            // white. The two order flags are opposites, in step with Print, which stores CMYK when
            // white goes down first and white when the colour does.
            m_pTempFile = std::make_unique<CTempFile>(&d, CTempFile::RecordBytes{4 * w, w}, false,
                                                      !m_bWhiteOnColor, m_bWhiteOnColor, false, false);
        } catch (const std::bad_alloc&) {
            d.Log(0, "CSC_S506x0HT::OpenPage: no memory for the layer files");
            m_bPageFailed = true;
            return -1;
        }
        if (m_pTempFile->bFailed()) {
            // Already logged and in the ticket: the second layer could not be kept.
            d.Log(0, "CSC_S506x0HT::OpenPage: the page's second layer cannot be stored");
            m_pTempFile.reset();
            // Makes Print refuse the page's lines and ClosePage send nothing, should the caller
            // carry on after the error.
            m_bPageFailed = true;
            return -1;
        }
        // The callback's context is the address of this member, not the object itself, which is
        // why PlaybackCallBackHT dereferences twice. The member must stay set until the replay in
        // ClosePage is over.
        m_pSelf = this;
        m_pTempFile->SetCallBack(&CSC_S506x0HT::PlaybackCallBackHT, &m_pSelf);
    }
    ByteString block = CSTYLUSPRO::StartRemoteMode();
    PrinterMechanismSettings(block);
    block += SetPMR(m_PMR.data(), static_cast<int>(m_PMR.size()));
    // The layer command takes 1 for the first layer, 2 in NextLayer and 0 once ClosePage has
    // finished the second.
    if (m_nLayerMode > 1) block += SetLayerPrint(1);
    block += CSTYLUSPRO::TerminateRemoteMode();
    block += LayerSetup(true);
    StartLayer();
    Write(SPLTAG_OPEN_PAGE, block);
    d.Log(2000, "CSC_S506x0HT::OpenPage");
    return 0;
}

// Ends the first layer with a form feed and starts the second one on the same page. The resource
// block is sent again after the initialization, the mechanism settings are not; ClosePage adds the
// layer's ESC/P2 set-up behind it.
ByteString CSC_S506x0HT::NextLayer() {
    m_pPrn->Log(kTrace, "CSC_S506x0HT::NextLayer");
    ByteString out(1, '\x0C');
    out += CSTYLUSPRO::Initialize();
    out += CSTYLUSPRO::StartRemoteMode();
    out += SetPMR(m_PMR.data(), static_cast<int>(m_PMR.size()));
    out += SetLayerPrint(2);
    out += CSTYLUSPRO::TerminateRemoteMode();
    return out;
}

// On a two-layer page this is where the second layer is printed: its set-up goes out, the stored
// lines are replayed through Print, and only then is the page end written.
int CSC_S506x0HT::ClosePage() {
    CVodraPrn& d = *m_pPrn;
    if (m_bPageFailed) {
        // Nothing of the page went out: a page end would only feed an empty sheet.
        d.Log(0, "CSC_S506x0HT::ClosePage: the page did not open; nothing sent");
        return 0;
    }
    // Built first but written last, so that the replayed lines reach the printer before the form
    // feed.
    ByteString end(1, '\x0C');
    end += CSTYLUSPRO::Initialize();
    if (m_nLayerMode == 2) {
        Write(SPLTAG_DATA, NextLayer() + LayerSetup(false));
        d.Log(kTrace, "CSC_S506x0HT::ClosePage: print second layer");
        // Needed before the replay: the first stored line then moves down by the top offset again,
        // which keeps the second layer in register with the first.
        StartLayer();
        if (m_pTempFile) {
            // Writing ends before the playback starts. The playback hands each stored line to
            // PlaybackCallBackHT, and so to Print.
            m_pTempFile->CloseWrite();
            if (m_bWhiteOnColor)
                m_pTempFile->PlayBackWhite();
            else
                m_pTempFile->PlayBackCMYK();
        }
        end += CSTYLUSPRO::StartRemoteMode();
        end += SetLayerPrint(0);
        end += CSTYLUSPRO::TerminateRemoteMode();
    }
    Write(SPLTAG_CLOSE_PAGE, end);
    // Must follow the replay, which reads from these files.
    m_pTempFile.reset();
    d.Log(kTrace, "CSC_S506x0HT::ClosePage: SPLTAG_CLOSE_PAGE");
    return 0;
}

// ---------------------------------------------------------------- lines

ByteString CSC_S506x0HT::SetExpandedMicroWeaveMode() {
    const int h = m_pPrn->printerResX;
    const int v = m_pPrn->printerResY;
    const int q = m_pPrn->printQuality;
    // The first matching branch wins: 720 x 720 at quality 8 gives F0, not F1 or F3. Those two
    // need 720 across with another vertical resolution, for example 720 x 1440 at quality 8, which
    // gives F1 with white and F3 without.
    uint8_t m = 0xF0;
    if (h == 720 && v == 720)
        m = q == 4 ? 0xF5 : 0xF0;
    else if (h == 720 && q == 8)
        m = m_bWhite ? 0xF1 : 0xF3;
    m_pPrn->Log(kTrace, "CSureColor::SetExpandedMicroWeaveMode: %d", m);
    return ParenCommand('i', {0x01, m, 0x00});
}

// Returns 0 even when Print fails, so one bad line does not cut the layer short.
int CSC_S506x0HT::PlaybackCallBackHT(void* context, const void* line, unsigned long /*length*/) {
    auto* self = context ? *static_cast<CSC_S506x0HT**>(context) : nullptr;
    // A line that cannot be sent is logged by Print; the replay goes on.
    if (self) self->Print(static_cast<const unsigned char*>(line));
    return 0;
}

// Serves two callers: the print hook passes null for the halftoner's line, and the replay passes a
// stored record holding just the planes of the second layer.
int CSC_S506x0HT::Print(const unsigned char* line) {
    CVodraPrn& d = *m_pPrn;
    const bool replayed = line != nullptr;
    if (m_bPageFailed) return -1;  // its layers could not be kept: nothing of it is sent
    // A replayed line brings its own data, so the driver's plane pointer and count matter only for
    // fresh ones.
    if (d.planeLineBytes < 0 || (!replayed && (!d.pPlanes || d.planeCount < kPlanes))) {
        d.Log(0, "CSC_S506x0HT::Print: cannot send %d planes of %d bytes", d.planeCount, d.planeLineBytes);
        return -1;
    }
    // Comes after the checks, so a rejected line neither queues a move nor uses up the larger
    // first move of its layer.
    SetRelVerPosEx(NextLineMove());
    const unsigned char* planes = replayed ? line : d.pPlanes;
    // White lies behind the four colour planes: with 1000 bytes per plane it starts at byte 4000.
    // A replayed white record starts with white itself, so this pointer is not used for it.
    const unsigned char* white =
        planes + static_cast<size_t>(kWhitePlane) * static_cast<size_t>(d.planeLineBytes);
    int result = 0;
    if (replayed) {
        result = m_bWhiteOnColor ? SendPlanes(planes, kWhitePlane, 1, m_LayerColorCodes)
                                 : SendPlanes(planes, 0, 4, m_LayerColorCodes);
    } else if (!m_bWhite) {
        result = SendPlanes(planes, 0, 4, m_ColorCodes);
    } else if (m_nLayerMode < 2) {
        // One pass for all five planes, with white under code 127 from m_ColorCodes. The layered
        // branches use m_LayerColorCodes, where white has code 63.
        result = SendPlanes(planes, 0, kPlanes, m_ColorCodes);
    } else if (m_bWhiteOnColor) {
        // Storing and sending are tried independently: when the layer file cannot take the line,
        // the first layer still prints it, and the result reports the failure.
        if (m_pTempFile && !m_pTempFile->WriteWhite(white)) result = -1;
        if (SendPlanes(planes, 0, 4, m_LayerColorCodes) != 0) result = -1;
    } else {
        if (m_pTempFile && !m_pTempFile->WriteCMYK(planes)) result = -1;
        // The pointer already addresses the white data; index 4 is passed along so that its colour
        // code is found.
        if (SendPlanes(white, kWhitePlane, 1, m_LayerColorCodes) != 0) result = -1;
    }
    if (result != 0) d.Log(0, "CSC_S506x0HT::Print: the line cannot be sent or stored");
    return result;
}
