// The per-job halftoner. A back-end creates it, sets the halftone mode and the bits per dot,
// and calls OpenJob; the job driver owns it from then on and drives OpenPage, Process (once
// per output line), ClosePage and CloseJob. Every halftone routine is a member of the form
// (job driver, phase) -> int, chosen by the halftone mode through the registry
// (halftone_registry.h). The registry is asked at every phase but the line phase, so the choice
// is made once per page and each line goes straight to the chosen routine.
//
// Ownership: every table set is one block held by a TableBlock field (inkCurveBlock, dotLutBlock
// and so on); the pointer arrays of the set (pInkCurves, pDotLuts, ...) only borrow from it, and
// ReleaseTableSet frees a set and clears its pointers. The job driver owns its output planes
// (CVodraPrnBase::AllocatePlanes); CloseJob releases them.
//
// Routine families keep private working storage in `familyState` (see CHalftoneFamilyState)
// rather than adding fields here.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "abi/dbgout_abi.h"
#include "halftone/core/droplet_nodes.h"  // TableBlock
#include "halftone/core/halftone_mode.h"
#include "halftone/core/spline.h"  // tagPOINT
#include "halftone/screening/planar/ihalf_ptr.h"

class CVodraPrn;
struct HalftoneRegistryRow;
struct tsSpotDataEx;  // halftone/screening/screening.h

namespace _vtlcnt {
struct _vtl_tag;
}

// Phase codes handed to every routine.
enum : int {
    HALF_PROCESS = 1,    // one raster line into the job driver's output planes
    HALF_OPENJOB = 2,    // init job: planes and tables
    HALF_OPENPAGE = 3,   // init page
    HALF_CLOSEJOB = 4,   // exit job: free what the routine allocated
    HALF_CLOSEPAGE = 5,  // exit page
};

// Results of the halftoner's operations and of every routine.
enum : int {
    HALF_OK = 0,
    HALF_NO_LINE = 2001,       // phase 1: nothing ready, the print hook is skipped
    HALF_LINE_READY = 2002,    // phase 1: a line is ready (threaded routines), as 0
    HALF_LINE_PENDING = 2003,  // phase 1: a line is ready and another one is pending
    HALF_ERR_NO_DRIVER = -1,
    HALF_ERR_NO_MODE = -2,
    HALF_ERR_NO_LUTS = -3,
    HALF_ERR_BAD_MODE = -5,
    HALF_ERR_EXCEPTION = -99,
};

class IHalftone {
public:
    virtual ~IHalftone() = default;
};

class ILinearizeAndHalftoneAndEncodeOneRasterLine {
public:
    virtual ~ILinearizeAndHalftoneAndEncodeOneRasterLine() = default;
    virtual int SwitchHalftone(CVodraPrn* prn, int phase) = 0;
};

class IVTLObject {
public:
    using SerialMap = std::multimap<std::string, _vtlcnt::_vtl_tag*>;
    virtual ~IVTLObject() = default;
    virtual int writeSerialized(SerialMap& map) = 0;
    virtual int readSerialized(SerialMap& map) = 0;
};

class CHalftone;

// Base of a routine family's private working storage; held in CHalftone::familyState and
// destroyed with the halftoner (or earlier by the family at its exit job).
class CHalftoneFamilyState {
public:
    virtual ~CHalftoneFamilyState() = default;

    // A family whose threads run lines behind the job driver answers "no line ready" for the first
    // lines of a page and so still holds the page's last lines when the input ends: how many, and
    // the oldest of them handed to the job driver's output planes (1 when it finished the line into
    // them, 0 when it left them as they are, or a failure below 0).
    virtual int HeldLines() const { return 0; }
    virtual int ReleaseHeldLine(CHalftone& h, CVodraPrn* prn) {
        (void)h;
        (void)prn;
        return 0;
    }
};

struct CFreeDeleter {
    void operator()(void* p) const noexcept;
};

// A zeroed block of `bytes` bytes (at least one) for the byte tables below; null when the memory
// is not there.
std::unique_ptr<uint8_t[], CFreeDeleter> AllocateZeroedBytes(size_t bytes);

class CHalftoneBase : public IHalftone, public ILinearizeAndHalftoneAndEncodeOneRasterLine {
public:
    static constexpr int kLutCount = 26;
    static constexpr int kLutSize = 256;

    explicit CHalftoneBase(CVodraPrn* prn);
    ~CHalftoneBase() override;
    CHalftoneBase(const CHalftoneBase&) = delete;
    CHalftoneBase& operator=(const CHalftoneBase&) = delete;

    // Stores the per-line processor that SwitchHalftoneOld forwards to.
    virtual CHalftoneBase* SetILinearizeAndHalftoneAndEncodeOneRasterLine(
        ILinearizeAndHalftoneAndEncodeOneRasterLine* processor);

    // Loads the debug-output library and prepares the debug image descriptions when the
    // private settings ask for debug images.
    void InitDebugOut(CVodraPrn* prn);

    // ================= fields =================

    // Total-ink reduction constants of the CMYK conversions.
    int tilMinSum = 4095;
    int tilDivNoBlack = 4928;
    int tilDivBlack = 3776;    // a colour family is missing
    int tilDivAllInks = 4096;  // all present
    int tilScaleCMY = 4928;
    int tilScaleBlack = 1632;

    // Flag handed to the linearization library with the table request: light-ink limiting for
    // modes 35/36, and the eight-ink flag that the remote-mode back-ends set.
    int linearizationFlag = 0;
    pthread_mutex_t mutex;  // created with the object; the core never locks it

    GetDbgInterfaceFn pfnGetDbgInterface = nullptr;
    uint16_t lutBank[kLutCount][kLutSize] = {};  // linearization tables, 0..4095

    // Total-ink limit of the first-generation routines on the 0..16380 scale; 16380 or more
    // means none.
    int totalInkLimit = 16380;
    uint16_t* pInkCurves[16] = {};  // per-ink curves, in inkCurveBlock
    int halftoneMode = -1;          // registry key (a HalftoneMode number); -1 = not set
    int bCLCJob = 0;
    int bitsPerDot = 1;
    uint8_t bGrayScreening = 0;
    int screeningDotLevels = 0;
    int screeningLayout = 0;  // mode 51 output: 0 chunky, 1 planar, 2 byte planar
    uint8_t bOneBitGray = 0;
    int bRandomSeedFromTime = 0;
    int inkLimitTIL = 16380;  // later routines' limit, 16380 = none
    // Lines processed in the current page (0 at page open); the SE2 screens count their
    // lines here.
    int pageLine = 0;
    void* hDbgOut = nullptr;
    DbgOutInterface* pDbgInterface = nullptr;
    void* hOutputImage = nullptr;
    void* hInputImage = nullptr;
    std::unique_ptr<DbgImageDesc> pOutputImageDesc;
    std::unique_ptr<DbgImageDesc> pInputImageDesc;
    // Serpentine direction of error diffusion (non-zero: right to left); 0 at page open.
    int lineDirection = 0;
    int bLut16 = 0;
    ILinearizeAndHalftoneAndEncodeOneRasterLine* pLineProcessor;

    // Ink limiting and pre-linearization.
    int tilLimitNoBlack = 0;
    int tilLimitFullBlack = 0;
    uint32_t cachedPixel = 0;  // 0: no pixel cached (a zero pixel is never cached)
    int cachedInks[8] = {};
    std::vector<std::vector<uint16_t>> planes16;
    // Byte-sum limit factors (c/m/y factor, black factor) by the sum of four channel bytes, read by
    // PreLinTILCMYK16 and filled by the planar halftoner at its init job. Per halftoner, so that two
    // planar jobs with different limits do not share one table.
    int LimitFactors2[1021][2] = {};

    // Threshold matrix of the screening routines: matrixWidth x matrixHeight, row after row, in
    // thresholdMatrixBlock.
    uint16_t* pThresholdMatrix = nullptr;
    int matrixWidth = 0;
    int matrixHeight = 0;

    // Droplet-size tables, 4096 entries each, in the block named beside each set.
    uint16_t* pDotLuts[3] = {};       // small, medium, large (dotLutBlock)
    uint16_t* pDotLutsLight[3] = {};  // the same for the light inks (dotLutLightBlock)
    uint16_t* pDotLuts2[2] = {};      // smaller, bigger droplet of the two-size inks (dotLut2Block)
    uint16_t* pBlackLuts[2] = {};     // black, light black (blackLutBlock; the routine's exit job frees it)
    uint16_t* pTILLuts[3] = {};       // reduction divisors (tilLutBlock; the routine's exit job frees it)
    int16_t randomArray[4096 * 9] = {};  // per-level random modulation, level L at 9 L
    uint8_t levelFlags[4096] = {};       // per-level flags of the SE1 routines

    // First-generation error diffusion.
    std::unique_ptr<uint8_t[], CFreeDeleter> pRandomTable;  // 65536 values 0..8
    std::unique_ptr<uint8_t[], CFreeDeleter> pErrorRows;    // carved by each routine
    uint16_t randomIndex = 0;

    // Settings stored by back-ends before OpenJob.
    int screeningVariant = 0;  // remote-mode spot-file screening: 1, 2 or 3
    int halftoneVersion = 0;   // copy of the job driver's, where the back-end sets it
    bool bHighResolution = false;
    uint8_t bFirstLine = 0;
    int whiteMode = 0;
    int whiteOrder = 0;
    int whiteLevel = 0;
    double whiteOpacity = 0.0;
    int halftoneSetting2 = 0;  // copy of the job's second halftone setting

    // The blocks of the table sets above.
    TableBlock inkCurveBlock;
    TableBlock dotLutBlock;
    TableBlock dotLutLightBlock;
    TableBlock dotLut2Block;
    TableBlock blackLutBlock;
    TableBlock tilLutBlock;
    TableBlock thresholdMatrixBlock;

    // The planar halftoner of mode 117: created and configured by the back-end, released with
    // the halftoner at job close.
    IHalfPtr planarHalf;

    // Working storage of the routine family that serves the job.
    std::unique_ptr<CHalftoneFamilyState> familyState;

    // The family state of type T, created (replacing any other) on first use.
    template <class T>
    T& FamilyState() {
        T* state = dynamic_cast<T*>(familyState.get());
        if (!state) {
            auto fresh = std::make_unique<T>();
            state = fresh.get();
            familyState = std::move(fresh);
        }
        return *state;
    }

protected:
    // Strings the debug descriptions point to.
    std::string dbgFolder;
    std::string dbgOutputPath;

    // Releases the table blocks and the debug library; safe to call twice.
    void ReleaseBlocks();
    void ReleaseDebugOut();
};

class CHalftone : public CHalftoneBase, public IVTLObject {
public:
    explicit CHalftone(CVodraPrn* prn);
    ~CHalftone() override;

    // ---- phase protocol (halftone.cpp)
    int OpenJob(CVodraPrn* prn);
    int OpenPage(CVodraPrn* prn);
    int Process(CVodraPrn* prn);
    int ClosePage(CVodraPrn* prn);
    int CloseJob(CVodraPrn* prn);
    // Lines the routine's threads still hold, and the oldest of them into the output planes
    // (0, or a failure below 0); the job driver prints each before the page closes.
    int HeldLines() const;
    int ReleaseHeldLine(CVodraPrn* prn);

    // Final: Process bypasses both for the halftoner's own processor, which is only sound while no
    // derived class can change what they do.
    virtual int SwitchHalftoneOld(CVodraPrn* prn, int phase) final;
    // The registry: runs the routine of halftoneMode (halftone_registry.cpp). The line phase runs
    // the routine chosen at the last other phase; every other phase chooses anew.
    int SwitchHalftone(CVodraPrn* prn, int phase) final;
    virtual void EnableConvertToGrayscale();
    int writeSerialized(SerialMap& map) override;
    int readSerialized(SerialMap& map) override;

    // ---- linearization tables (lin_proxy.cpp): fills lutBank through the library.
    int BuildLuts(CVodraPrn* prn);

    // ---- ink limiting and pre-linearization
    void InitTILCorrCMYK(CVodraPrn* prn);
    void InitTILCorrCMYKcm(CVodraPrn* prn);
    void InitTILCorrCMYKmk3E(CVodraPrn* prn);
    void PreLinTILCMYK(const unsigned char* pixel, int* inks, int maximum);
    void PreLinTILCMYKcm(const unsigned char* pixel, int* inks, int maximum);
    void PreLinTILCMYKcmWhite(const unsigned char* pixel, int* inks, int maximum);
    void PreLinTILCMYcmK3(const unsigned char* pixel, int* inks, int maximum);
    void PreLinTILCMYKOGcmWhite(const unsigned char* pixel, int* inks, int maximum);
    void PreLinTILCMYK3OGcm(const unsigned char* pixel, int* inks, int maximum);
    void TILCMYK3(const unsigned char* pixel, int* inks, int maximum);
    void TILCMYKOGcm(const unsigned char* pixel, int* inks, int maximum);
    void ConvertCMYK2CMYK(const unsigned char* pixel, int* levels);
    int ConvertCMYK2CMYKcmkk(unsigned char* pixel, int* inks);
    int R2400ConvertCMYK2CMYKcmkk(unsigned char* pixel, int* inks);
    int PreLinTILCMYK16(unsigned char* pixels, int count, int repeat);

    // ---- finished lines, threshold matrix, empty-data tests
    void Finish(CVodraPrn* prn);
    int InitRaster(CVodraPrn* prn);
    int FindEmptyLineSE(const unsigned char* line, int lineWidth, int** rows, int rowCount, int hFactor);
    int FindEmptyChannelCMYKcm(unsigned char* line, int count, unsigned char* list);
    int FindEmptyChannelCMYKcmk(unsigned char* line, int count, unsigned char* list);
    int FindEmptyChannel4_12VDS(const unsigned char* input, int paddedWidth, int** rows, unsigned char* order,
                                int hFactor);
    int FindEmptyChannel6_12VDS(const unsigned char* input, int paddedWidth, int** rows, unsigned char* order,
                                int hFactor);
    int FindEmptyChannelCMYKcmkkSE(unsigned char* line, int width, unsigned char* order, int** rows,
                                   int factor);

    // ---- droplet, black and curve builders
    void InitDotLut();
    void InitDotLutN();
    void InitDotLutN2x1();
    void InitDotLutg();
    void InitDotLut4800SE(int xdpi);
    void InitDotLutL();
    void InitDotLutL2x1();
    void InitDotLut2();
    void InitDotLut2x1();
    void InitDotLut1440x1440();
    void InitBlackLut();
    void InitDotLut2(const tagPOINT (*nodes)[10], const int* counts);
    // The caller's two pointers receive a new block, which the caller takes into a TableBlock.
    void InitDotLut2(const tagPOINT (*nodes)[10], const int* counts, unsigned short** out);
    void InitBlackLut(const tagPOINT (*nodes)[10], const int* counts);
    void InitTILLut(const tagPOINT (*nodes)[10], const int* counts);
    void InitLinCurveR2400(const tagPOINT (*nodes)[4]);
    void InitRandomArray();

    // ---- shared set-ups of the SE1 and SE2 routines
    int InitHalfSE(CVodraPrn* prn);
    int InitHalfSE2(CVodraPrn* prn);

    // ---- halftone routines: (job driver, phase) -> result
    // First-generation error diffusion and screening.
    int SuperEnhCMYKcmk2x1(CVodraPrn* prn, int phase);
    int SuperEnhCMYK2x1(CVodraPrn* prn, int phase);
    int SuperEnhCMYKcm2x1(CVodraPrn* prn, int phase);
    int SuperEnhCMYKcm1x1(CVodraPrn* prn, int phase);
    int SuperEnhCMYKcmkk2x1(CVodraPrn* prn, int phase);
    int SuperEnh2CMYK(CVodraPrn* prn, int phase);
    int SuperEnh2FixedCMYKcmkk(CVodraPrn* prn, int phase);
    int EpsonSuperEnh2Fixed(CVodraPrn* prn, int phase);
    int EpsonPro10600VDS_CMYKcm(CVodraPrn* prn, int phase);
    int EpsonVDS_CMYKcmkk(CVodraPrn* prn, int phase);
    int EpsonR2400_1440x1440_VDS_CMYKcmkk(CVodraPrn* prn, int phase);
    int EpsonProxx600VDS_CMYKcmk(CVodraPrn* prn, int phase);
    int SuperEnh2VDS_CMYKcmk(CVodraPrn* prn, int phase);
    int SuperEnh2VDS_CMYKcm(CVodraPrn* prn, int phase);
    int EpsonUltraChromeVDS_CMYK(CVodraPrn* prn, int phase);
    int SuperEnh2VDS_CMYKcmk2x1(CVodraPrn* prn, int phase);
    int EpsonVDS_CMYKcmkk3(CVodraPrn* prn, int phase);
    int SuperEnhVDSCMYKcmkk1x1L2(CVodraPrn* prn, int phase);
    int R2400SuperEnhVDSCMYKcmkk1x1(CVodraPrn* prn, int phase);
    int R2400SuperEnhVDSCMYKcmkk2x1(CVodraPrn* prn, int phase);
    int SuperEnhVDSCMYKcmk2x1(CVodraPrn* prn, int phase);
    int SuperEnhVDSCMYKcmk1x1(CVodraPrn* prn, int phase);
    int Pro4000_VDS_CMYK(CVodraPrn* prn, int phase);
    int SuperEnhVDSCMYKcm2x1(CVodraPrn* prn, int phase);
    int SuperEnhVDSCMYKcm1x1(CVodraPrn* prn, int phase);
    int SuperEnhVDSCMYKcmkk1x1(CVodraPrn* prn, int phase);
    int SuperEnhVDSCMYKcmkk2x1(CVodraPrn* prn, int phase);
    // K3, x880 and GS6000 ink sets.
    int EpsonSE1_CMYK(CVodraPrn* prn, int phase);
    int EpsonSE1_K3(CVodraPrn* prn, int phase);
    int EpsonSE1VDS_CMYK(CVodraPrn* prn, int phase);
    int EpsonSE1VDS_K3(CVodraPrn* prn, int phase);
    int EpsonSE2_x880K3(CVodraPrn* prn, int phase);
    int EpsonSE1_x880K3(CVodraPrn* prn, int phase);
    int EpsonSE2VDS_x880K3(CVodraPrn* prn, int phase);
    int EpsonSE1VDS_x880_CMYK(CVodraPrn* prn, int phase);
    int EpsonSE1VDS_x880K3(CVodraPrn* prn, int phase);
    int EpsonSE2VDS_CMYKOGcm(CVodraPrn* prn, int phase);
    int EpsonSE1VDS_CMYKOGcm(CVodraPrn* prn, int phase);
    // CMYcmK3, CMYK, white and orange/green ink sets.
    int EpsonSE1VDS_CMKcmK3(CVodraPrn* prn, int phase);
    int EpsonSE1_CMYcmK3(CVodraPrn* prn, int phase);
    int SE1_CMYK(CVodraPrn* prn, int phase);
    int SE1VDS_CMYK(CVodraPrn* prn, int phase);
    int SE2VDS_CMYK(CVodraPrn* prn, int phase);
    int SE2_CMYK(CVodraPrn* prn, int phase);
    int SE2VDS_CMYcmK3(CVodraPrn* prn, int phase);
    int SE2_CMYcmK3(CVodraPrn* prn, int phase);
    int EpsonSE1VDS_CMYKcmWhite(CVodraPrn* prn, int phase);
    int EpsonSE1VDS_CMYKcm(CVodraPrn* prn, int phase);
    int EpsonSE1VDS_CMYK3OGcm(CVodraPrn* prn, int phase);
    int EpsonSE1VDS_CMYKOGcmWhite(CVodraPrn* prn, int phase);
    // Spot-file screening and planar halftoning.
    int Screening(CVodraPrn* prn, int phase);
    // Spot-file screening (halftone/screening): loading, set-up, scaling, the type-2 routines.
    int ReadSpots(CVodraPrn* prn);
    int ReadNewSPT(CVodraPrn* prn);
    int read_spots(CVodraPrn* prn, const char* path, tsSpotDataEx* spotData);
    int InitScreeningChunky(CVodraPrn* prn);
    void ExitHalfScreen(CVodraPrn* prn);
    int ScreenScale(CVodraPrn* prn);
    int ScreenScaleLin(CVodraPrn* prn);
    int ScreenScaleGray(CVodraPrn* prn);
    int Type2_CMYK(CVodraPrn* prn, int phase);
    int Type2_CMYK_Gray(CVodraPrn* prn, int phase);
    int Type2_CMYK_VDS_Chunky(CVodraPrn* prn, int phase);
    int Type10_CMYK(CVodraPrn* prn, int phase);
    int Type10_CMYK_Gray(CVodraPrn* prn, int phase);
    int Type10_CMYK_RavEdiz(CVodraPrn* prn, int phase);
    int Type10_CMYK_Gray_RavEdiz(CVodraPrn* prn, int phase);
    int Type10_CMYK_VDS_Chunky(CVodraPrn* prn, int phase);
    int Type10_CMYK_Gray_VDS_Chunky(CVodraPrn* prn, int phase);
    int Type10_CMYK_VDS_ChunkyX880(CVodraPrn* prn, int phase);
    int Type10_CMYK_DirectPlate(CVodraPrn* prn, int phase);
    int Type10_CMYK_Gray_DirectPlate(CVodraPrn* prn, int phase);
    int ScreenType10(CVodraPrn* prn, int phase);
    int ScreenType10_VDS_L3(CVodraPrn* prn, int phase);
    // Second stage of film and plate output: one line of dot bytes (0..255) of one plane through
    // the threshold raster, separation numbers 0..5 choosing the raster row.
    int DirectPlateSE2(int count, unsigned char* values, unsigned char* plane, int separation);
    int PlanarHalf(CVodraPrn* prn, int phase);
    // Contone output.
    int Epson_RGBContone(CVodraPrn* prn, int phase);
    int Epson_CMYKContone(CVodraPrn* prn, int phase);
    int Epson_CMYKWContone(CVodraPrn* prn, int phase);
    int Epson_CMYKWMContone(CVodraPrn* prn, int phase);
    int Epson_CMYK_WhiteContone(CVodraPrn* prn, int phase);

    // Registry row for modes whose routine needs a resolution the job does not have: the job
    // must not open (phase 2 fails as an unknown mode); other phases do nothing.
    int NoRoutineForResolution(CVodraPrn* prn, int phase);

private:
    // The registry's choice for chosenMode and chosenFor (null: the mode has no row).
    const HalftoneRegistryRow* chosenRow = nullptr;
    const CVodraPrn* chosenFor = nullptr;
    int chosenMode = -1;
    bool routineChosen = false;

    void ChooseRoutine(const CVodraPrn& prn);
    // Refuses the job (log at level 0, ticket's error message) when the mode's routine reads more
    // bytes a pixel than the host's line holds.
    int RefuseShortLine(CVodraPrn* prn);
};
