// Layer files of one page printed in layers (white under or over the colour, metallic, or
// both). While the first layer prints, the lines the later layers need are coded line by line
// into up to four layer files (CMYK with a spot plane, CMYK, white, metallic); when the page
// closes each stored layer is replayed into a callback.
//
// A line of the job driver's halftoner holds, for a plane width of w bytes, the CMYK part
// (4w bytes, C, M, Y, K interleaved per pixel), then the white plane and then the metallic
// plane (w bytes each) where the colour mode has them.
//
// The files live in a folder of their own, made for this page in the job's temporary folder
// ("<temp>/Job_<job handle>_XXXXXX", owner-only, a name no other job can take), each created
// exclusively, and all of it is removed when the object is destroyed. A file that cannot be
// created, written or read back is logged at level 0, reported in the job ticket and makes
// bFailed() true; the page should then fail.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "backend/surecolor/layer_line_coder.h"
#include "backend/surecolor/layer_spool_file.h"

class CVodraPrn;

// Receives each replayed line: (context, line, length) -> result (not looked at).
using LayerPlaybackFn = int (*)(void* context, const void* line, unsigned long length);

class CTempFile {
public:
    enum Layer { kCMYKS = 0, kCMYK = 1, kWhite = 2, kMetallic = 3, kLayerCount = 4 };

    // The second argument is not used: the plane width comes from the job driver
    // (LayerPlaneBytes). Creates the files and coders of the layers asked for; with keepCMYKS
    // and spotIsMetallic the CMYKS record takes the metallic plane instead of the white one.
    CTempFile(CVodraPrn* prn, int lineBytes, bool keepCMYKS, bool keepCMYK, bool keepWhite, bool keepMetallic,
              bool spotIsMetallic);

    // Record sizes given by the caller, for lines in another layout than the contone one: the
    // planar halftoner's line is its planes one after the other, so its CMYK part is four plane
    // lines (colour = 4 x plane bytes) and each further plane is one plane line. Every record is
    // coded as one run of bytes. The CMYKS record is the colour part and the plane after it (or,
    // with spotIsMetallic, the second plane after it). A size of 0 or less for a layer asked for
    // fails the layer files at once (logged, in the ticket, bFailed()).
    struct RecordBytes {
        int colour = 0;  // the CMYK part
        int plane = 0;   // one further plane (white, metallic)
    };
    CTempFile(CVodraPrn* prn, RecordBytes records, bool keepCMYKS, bool keepCMYK, bool keepWhite,
              bool keepMetallic, bool spotIsMetallic);
    ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    // Store one line of a layer. WriteCMYKS and WriteCMYK take the start of the line,
    // WriteWhite and WriteMetallic the plane itself (w bytes). Each does nothing (true) when
    // its layer was not asked for or after CloseWrite; false when the line could not be
    // stored. A null line is stored as an empty line.
    bool WriteCMYKS(const unsigned char* line);
    bool WriteCMYK(const unsigned char* line);
    bool WriteWhite(const unsigned char* plane);
    bool WriteMetallic(const unsigned char* plane);
    // Ends writing: the coders are released and later writes do nothing.
    void CloseWrite();

    void SetCallBack(LayerPlaybackFn callback, void* context);
    // Replay every line stored in one layer into the callback (5w, 4w, w or w bytes per line),
    // as often as asked. A line that cannot be read back is replayed as an empty line, so the
    // layer keeps its line count; the result is then false (and bFailed() true). True and
    // nothing replayed when the layer was not asked for.
    bool PlayBackCMYKS();
    bool PlayBackCMYK();
    bool PlayBackWhite();
    bool PlayBackMetallic();

    // Every line of the page (the job driver's page height) had an all-zero white plane, or
    // metallic plane.
    bool bWhiteEmpty() const;
    bool bMetallicEmpty() const;
    // A layer file could not be created, written or read back (already logged).
    bool bFailed() const { return m_failed; }

    // The block writer of a layer's playback: decodes one record and hands the line on. 0.
    static unsigned CallBack(void* context, unsigned int tag, const void* data, unsigned long length);

    // Bytes of one plane of the halftoner's output line: for the planar halftoner (halftone
    // mode 117) its plane line length, else the contone line width (the page width rounded up
    // to a multiple of 8 pixels, one byte per pixel).
    static int LayerPlaneBytes(const CVodraPrn& prn);

    // The page's folder and the path of a layer's file; empty when there is none.
    const std::string& Folder() const { return m_folder; }
    std::string LayerPath(Layer layer) const;
    static const char* LayerFileName(Layer layer);

private:
    struct SpoolDeleter {
        void operator()(SPOOL_FILE_TEMP* file) const { DestroySpoolfileTemp(file); }
    };
    using SpoolPtr = std::unique_ptr<SPOOL_FILE_TEMP, SpoolDeleter>;

    struct LayerFile {
        bool keep = false;
        int type = 1;        // coder type
        int coderWidth = 0;  // the coder's width argument
        int lineBytes = 0;   // 5w, 4w, w, w
        SpoolPtr file;
        std::unique_ptr<CCompressCMYK> coder;
        int emptyLines = 0;
        int lines = 0;  // lines given to the layer while writing
        bool writeFailureLogged = false;
    };

    // Both constructors end here; without a job driver the layer files fail at once.
    void Setup(const std::array<bool, kLayerCount>& keep, bool explicitRecords, int colourBytes,
               int planeBytes);
    bool CreateFolder();
    bool CreateLayer(Layer layer);
    bool WriteLayer(Layer layer, const unsigned char* line);
    bool PlayBack(Layer layer);
    void Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CVodraPrn* m_prn;
    bool m_spotIsMetallic;
    int m_planeBytes = 0;
    int m_colourBytes = 0;  // the CMYK part of a line
    std::array<LayerFile, kLayerCount> m_layers;
    std::unique_ptr<unsigned char[]> m_mergeBuffer;  // a CMYKS record, only with spot is metallic
    std::unique_ptr<unsigned char[]> m_zeroLine;     // a CMYKS record of zero bytes
    LayerPlaybackFn m_callback = nullptr;
    void* m_callbackContext = nullptr;
    bool m_writing = true;
    int m_pageLines = 0;
    int m_jobNumber = 0;
    std::string m_folder;  // made by this object, removed with it
    bool m_failed = false;
};
