#include "backend/surecolor/temp_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "abi/plugin_abi.h"
#include "foundation/logger.h"
#include "halftone/core/halftone.h"
#include "job/vodra_prn.h"

namespace {

constexpr int kCodedMark = 1;
constexpr int kPlanarHalftoneMode = 117;
constexpr const char* kTicketMessage = "The layers of the page cannot be stored in the temporary folder.";

const char* const kLayerNames[CTempFile::kLayerCount] = {"CMYKS", "CMYK", "White", "Metallic"};
const char* const kFileNames[CTempFile::kLayerCount] = {"CMYKS.qzr", "CMYK.qzr", "White.qzr", "Metallic.qzr"};

// Every byte zero, compared a word at a time.
bool AllZero(const unsigned char* bytes, size_t length) {
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= length; i += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word) return false;
    }
    for (; i < length; ++i)
        if (bytes[i]) return false;
    return true;
}

// What one playback hands from block to block.
struct PlaybackContext {
    CCompressCMYK* decoder;
    unsigned long lineBytes;
    LayerPlaybackFn callback;
    void* callbackContext;
    const unsigned char* zeroLine;
    int expected;  // lines stored
    int delivered = 0;
    int undecodable = 0;
    int surplus = 0;  // blocks past the lines stored
};

}  // namespace

int CTempFile::LayerPlaneBytes(const CVodraPrn& prn) {
    long long bytes = 0;
    if (prn.halftone && prn.halftone->halftoneMode == kPlanarHalftoneMode)
        bytes = std::max(prn.planeLineBytes, 0);
    else
        bytes = (static_cast<long long>(std::max(prn.printWidth, 0)) + 7) / 8 * 8;
    // Six planes of a line must stay countable in an int.
    return static_cast<int>(std::min<long long>(bytes, INT32_MAX / 16));
}

const char* CTempFile::LayerFileName(Layer layer) {
    return layer >= 0 && layer < kLayerCount ? kFileNames[layer] : "";
}

std::string CTempFile::LayerPath(Layer layer) const {
    if (layer < 0 || layer >= kLayerCount || !m_layers[layer].file) return std::string();
    return m_folder + "/" + kFileNames[layer];
}

void CTempFile::Fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    va_end(args);
    if (m_prn) {
        m_prn->Log(0, "%s", LogText(text).c_str());  // the paths are the ticket's folders
        if (!m_failed) m_prn->SetErrorMessage(kTicketMessage);
    }
    m_failed = true;
}

CTempFile::CTempFile(CVodraPrn* prn, int /*lineBytes*/, bool keepCMYKS, bool keepCMYK, bool keepWhite,
                     bool keepMetallic, bool spotIsMetallic)
    : m_prn(prn), m_spotIsMetallic(spotIsMetallic) {
    const int w = prn ? LayerPlaneBytes(*prn) : 0;
    Setup({keepCMYKS, keepCMYK, keepWhite, keepMetallic}, false, 4 * w, w);
}

CTempFile::CTempFile(CVodraPrn* prn, RecordBytes records, bool keepCMYKS, bool keepCMYK, bool keepWhite,
                     bool keepMetallic, bool spotIsMetallic)
    : m_prn(prn), m_spotIsMetallic(spotIsMetallic) {
    Setup({keepCMYKS, keepCMYK, keepWhite, keepMetallic}, true, records.colour, records.plane);
}

void CTempFile::Setup(const std::array<bool, kLayerCount>& keep, bool explicitRecords, int colourBytes,
                      int planeBytes) {
    // Without a job driver there is nothing to store the page for.
    if (!m_prn) {
        m_failed = true;
        return;
    }
    const int types[kLayerCount] = {5, 4, 1, 1};
    m_pageLines = m_prn->printHeight;
    m_jobNumber = m_prn->jobHandle;
    if (explicitRecords) {
        // A record of no bytes would store nothing at all: refuse the sizes before any file exists.
        const bool colourNeeded = keep[kCMYKS] || keep[kCMYK];
        const bool planeNeeded = keep[kCMYKS] || keep[kWhite] || keep[kMetallic];
        // Six planes of a line must stay countable in an int.
        const bool tooLarge = colourBytes > INT32_MAX / 16 || planeBytes > INT32_MAX / 16;
        if ((colourNeeded && colourBytes <= 0) || (planeNeeded && planeBytes <= 0) || tooLarge) {
            for (int i = 0; i < kLayerCount; ++i) m_layers[i].keep = keep[i];
            Fail("CTempFile::CTempFile: layer records of %d colour bytes and %d plane bytes cannot be stored",
                 colourBytes, planeBytes);
            return;
        }
        colourBytes = std::max(colourBytes, 0);
        planeBytes = std::max(planeBytes, 0);
    }
    m_planeBytes = planeBytes;
    m_colourBytes = colourBytes;
    const int recordMax = colourBytes + planeBytes;
    const int lineBytes[kLayerCount] = {recordMax, colourBytes, planeBytes, planeBytes};
    for (int i = 0; i < kLayerCount; ++i) {
        m_layers[i].keep = keep[i];
        m_layers[i].lineBytes = lineBytes[i];
        // The contone line interleaves C, M, Y and K per pixel; explicit records are taken as
        // they come, one run of bytes each.
        m_layers[i].type = explicitRecords ? 1 : types[i];
        m_layers[i].coderWidth = explicitRecords ? lineBytes[i] : planeBytes;
    }
    if (!(keep[kCMYKS] || keep[kCMYK] || keep[kWhite] || keep[kMetallic])) return;

    try {
        m_zeroLine = std::make_unique<unsigned char[]>(static_cast<size_t>(recordMax));
        if (keep[kCMYKS] && m_spotIsMetallic)
            m_mergeBuffer = std::make_unique<unsigned char[]>(static_cast<size_t>(recordMax));
    } catch (const std::bad_alloc&) {
        Fail("CTempFile::CTempFile: no memory for lines of %d bytes", recordMax);
        return;
    }
    if (!CreateFolder()) return;
    for (int i = 0; i < kLayerCount; ++i)
        if (keep[i] && !CreateLayer(static_cast<Layer>(i))) return;
}

bool CTempFile::CreateFolder() {
    std::string base = m_prn->tempFolder;
    std::replace(base.begin(), base.end(), '\\', '/');
    // An empty folder would put the files into the file system's root.
    if (base.empty()) {
        Fail("CTempFile::CTempFile: no temporary folder (\"System/Folders/Temp\") for the layer files");
        return false;
    }
    if (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string pattern = base + "/Job_" + std::to_string(m_jobNumber) + "_XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (!::mkdtemp(path.data())) {
        Fail("CTempFile::CTempFile: cannot create a folder for the layer files in %s: %s", base.c_str(),
             std::strerror(errno));
        return false;
    }
    m_folder = path.data();
    return true;
}

bool CTempFile::CreateLayer(Layer layer) {
    LayerFile& l = m_layers[layer];
    const std::string path = m_folder + "/" + kFileNames[layer];
    SPOOL_FILE_TEMP* file = nullptr;
    errno = 0;
    const int rc = CreateSpoolfileTemp(file, path.c_str(), true);
    const int error = errno;
    l.file.reset(file);
    if (rc != kSpoolOk) {
        l.file.reset();
        Fail("CTempFile::CTempFile: cannot create the layer file %s (%d): %s", path.c_str(), rc,
             error ? std::strerror(error) : "no detail");
        return false;
    }
    try {
        l.coder = std::make_unique<CCompressCMYK>(l.coderWidth, l.type, l.lineBytes, kCodedMark);
    } catch (const std::exception&) {
        l.file.reset();
        Fail("CTempFile::CTempFile: no memory for the %s line coder", kLayerNames[layer]);
        return false;
    }
    return true;
}

CTempFile::~CTempFile() {
    for (LayerFile& l : m_layers) {
        l.coder.reset();
        l.file.reset();  // closes and removes the file
    }
    if (!m_folder.empty()) ::rmdir(m_folder.c_str());
}

bool CTempFile::WriteLayer(Layer layer, const unsigned char* line) {
    LayerFile& l = m_layers[layer];
    if (!l.keep || !m_writing) return true;
    if (!l.file || !l.coder) return false;  // its creation failed and was reported
    if (!line) line = m_zeroLine.get();
    if (AllZero(line, static_cast<size_t>(l.lineBytes))) ++l.emptyLines;
    const int length = l.coder->Encode(line);
    const int rc = l.file->Write(SPLTAG_DATA, l.coder->LineBuffer(), static_cast<unsigned long>(length));
    // Counted also when lost, so that the playback keeps the layer's line count.
    const int lineNumber = l.lines++;
    if (rc != kSpoolOk) {
        if (!l.writeFailureLogged)
            Fail("CTempFile::Write%s: cannot write line %d to the layer file %s (%d)", kLayerNames[layer],
                 lineNumber, LayerPath(layer).c_str(), rc);
        l.writeFailureLogged = true;
        m_failed = true;
        return false;
    }
    return true;
}

bool CTempFile::WriteCMYKS(const unsigned char* line) {
    if (line && m_spotIsMetallic && m_mergeBuffer && m_layers[kCMYKS].keep && m_writing) {
        // CMYK part, then the metallic plane that follows the white one.
        const size_t colour = static_cast<size_t>(m_colourBytes);
        const size_t w = static_cast<size_t>(m_planeBytes);
        std::memcpy(m_mergeBuffer.get(), line, colour);
        std::memcpy(m_mergeBuffer.get() + colour, line + colour + w, w);
        line = m_mergeBuffer.get();
    }
    return WriteLayer(kCMYKS, line);
}

bool CTempFile::WriteCMYK(const unsigned char* line) {
    return WriteLayer(kCMYK, line);
}
bool CTempFile::WriteWhite(const unsigned char* plane) {
    return WriteLayer(kWhite, plane);
}
bool CTempFile::WriteMetallic(const unsigned char* plane) {
    return WriteLayer(kMetallic, plane);
}

void CTempFile::CloseWrite() {
    for (LayerFile& l : m_layers) l.coder.reset();
    m_writing = false;
}

void CTempFile::SetCallBack(LayerPlaybackFn callback, void* context) {
    m_callback = callback;
    m_callbackContext = context;
}

unsigned CTempFile::CallBack(void* context, unsigned int /*tag*/, const void* data, unsigned long length) {
    auto* c = static_cast<PlaybackContext*>(context);
    if (c->delivered >= c->expected) {
        ++c->surplus;
        return 0;
    }
    const bool decoded =
        length <= static_cast<unsigned long>(INT32_MAX) &&
        c->decoder->Decode(static_cast<const unsigned char*>(data), static_cast<int>(length)) == 1;
    // A line that does not decode is replayed empty: the layer keeps its lines in register.
    const unsigned char* line = decoded ? c->decoder->LineBuffer() : c->zeroLine;
    if (!decoded) ++c->undecodable;
    ++c->delivered;
    if (c->callback) c->callback(c->callbackContext, line, c->lineBytes);
    return 0;
}

bool CTempFile::PlayBack(Layer layer) {
    LayerFile& l = m_layers[layer];
    if (!l.keep) return true;
    if (!l.file) return false;  // its creation failed and was reported
    std::unique_ptr<CCompressCMYK> decoder;
    try {
        decoder = std::make_unique<CCompressCMYK>(l.coderWidth, l.type, l.lineBytes, kCodedMark);
    } catch (const std::exception&) {
        Fail("CTempFile::PlayBack%s: no memory for the line decoder", kLayerNames[layer]);
        return false;
    }
    PlaybackContext context{decoder.get(),    static_cast<unsigned long>(l.lineBytes),
                            m_callback,       m_callbackContext,
                            m_zeroLine.get(), l.lines};
    PFN_WRITEPRNDATA_WRAPPER writer(&CTempFile::CallBack, &context);
    const int rc = l.file->Playback(&writer);

    bool ok = true;
    if (rc != kSpoolOk) {
        Fail("CTempFile::PlayBack%s: the layer file %s cannot be read back (%d) after %d of %d lines",
             kLayerNames[layer], LayerPath(layer).c_str(), rc, context.delivered, context.expected);
        ok = false;
    }
    if (context.undecodable > 0) {
        Fail("CTempFile::PlayBack%s: %d lines of the layer file %s cannot be decoded, printed empty",
             kLayerNames[layer], context.undecodable, LayerPath(layer).c_str());
        ok = false;
    }
    if (context.surplus > 0) {
        Fail("CTempFile::PlayBack%s: the layer file %s holds %d blocks more than the %d lines written",
             kLayerNames[layer], LayerPath(layer).c_str(), context.surplus, context.expected);
        ok = false;
    }
    // Lines lost to a damaged or short file are replayed empty.
    while (context.delivered < context.expected) {
        ++context.delivered;
        if (m_callback) m_callback(m_callbackContext, m_zeroLine.get(), context.lineBytes);
    }
    return ok;
}

bool CTempFile::PlayBackCMYKS() {
    return PlayBack(kCMYKS);
}
bool CTempFile::PlayBackCMYK() {
    return PlayBack(kCMYK);
}
bool CTempFile::PlayBackWhite() {
    return PlayBack(kWhite);
}
bool CTempFile::PlayBackMetallic() {
    return PlayBack(kMetallic);
}

bool CTempFile::bWhiteEmpty() const {
    return m_layers[kWhite].emptyLines == m_pageLines;
}
bool CTempFile::bMetallicEmpty() const {
    return m_layers[kMetallic].emptyLines == m_pageLines;
}
