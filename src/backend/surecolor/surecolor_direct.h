// The SureColor solvent printers whose halftoning the module does itself (SC-S30600 and
// SC-S50600 in their direct models): the back-end writes the whole printer stream on its own —
// the 1284.4 / EJL exit, remote-mode settings, ESC/P2 page set-up and one ESC i transfer per plane
// and line — in tagged blocks through the job driver's write callback.
//
// CSureColor is the root of the two job flows. It is not a CSTYLUSPRO: it calls that class's
// static command builders directly. Every command writer returns the bytes of one command (a few
// return two or three) for the job flows to concatenate into their blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/remote/remote_bytes.h"

class CVodraPrn;

// Fixed underlying types: the values come from the ticket and may lie outside the names.
enum eDRYER : int { DRYER_DEFAULT = 0, DRYER_OFF = 1, DRYER_ON = 2 };
enum eFEEDAFTERPRINT : int {
    FEEDAFTERPRINT_DEFAULT = 0,
    FEEDAFTERPRINT_OFF = 1,
    FEEDAFTERPRINT_ON = 2,
    FEEDAFTERPRINT_BACKFEED = 3
};
enum eSPEEDCONTROL : int { SPEEDCONTROL_DEFAULT = 0, SPEEDCONTROL_STANDARD = 1, SPEEDCONTROL_LOW = 2 };
enum eROLLTENSIONCHECK : int { ROLLTENSIONCHECK_DEFAULT = 0 };  // the ticket may give 1 to 3 as well

// Function bytes of the three heaters' "SN" settings.
constexpr int kSnPreHeater = 0x90;
constexpr int kSnPlatenHeater = 0x91;
constexpr int kSnAfterHeater = 0x92;

constexpr int kSureColorMaxPlanes = 16;

class CSureColor {
public:
    explicit CSureColor(CVodraPrn* prn);
    CSureColor(const CSureColor&) = delete;
    CSureColor& operator=(const CSureColor&) = delete;
    // Virtual: the close-job hook destroys the job flow's object through this class, and the
    // subclasses own members (layer files, PMR blocks) that must be released with it.
    virtual ~CSureColor();

    // ---- job flow, replaced by the model's class ----
    virtual int OpenJob() = 0;
    virtual int CloseJob() = 0;
    virtual int OpenPage() = 0;
    virtual int ClosePage() = 0;
    virtual int InitHalftone() = 0;
    // One output line (null: the halftoner's current output line): 0 or -1.
    virtual int Print(const unsigned char* line) = 0;
    // ESC ( i 03 00 01 M 00 with M from resolution and print quality.
    virtual ByteString SetExpandedMicroWeaveMode();

    // ---- remote-mode "SN" settings: "SN" 03 00 00 F V ----
    ByteString SetPlatenGap();
    ByteString SetPaperFeedAdjust();
    ByteString SetPaperSuction();
    ByteString AdjustTopMargin(int n);
    ByteString SetPaperFeedAdjustOffset(double unused);
    ByteString SetRollPaperTension(int n);
    ByteString SetHeater(double t, int function);
    ByteString SetHeater(double pre, double platen, double after);
    ByteString SetDryer(eDRYER d);
    ByteString SetCarriageMovement(int c);
    ByteString SetFeedAfterPrint(eFEEDAFTERPRINT f);
    ByteString SetMaxSpeedControl(eSPEEDCONTROL s);
    ByteString SetRollPaperTensionCheck(eROLLTENSIONCHECK r);

    // ---- other remote-mode commands ----
    ByteString SetDryTime(int seconds);
    // The job's dry time in seconds, its minutes held to what the command's 16 bits can carry
    // (a value out of range is logged).
    int DryTimeSeconds() const;
    ByteString SetInkType();
    ByteString SetBannerMode(bool on);
    ByteString SetPaperSave(bool on);
    ByteString SetPaperPath();
    ByteString SetLayerPrint(int t);
    ByteString SetPMR(const unsigned char* data, int n);

    // ---- ESC/P2 commands ----
    ByteString SetRasterResolution();
    ByteString SetUnits();
    ByteString SetPageSize();
    ByteString SetPageFormat();
    // The right end of the lines as sent, in printer dots: the left offset on the 8-dot grid and
    // every whole byte of a plane line, padding included.
    long long ImageRightEnd() const;
    // The line below the image's last one, in printer lines from the page top: top margin, top
    // offset and image height.
    long long ImageBottomEnd() const;
    // A resolution of `dpi` that the unit commands state exactly: ESC ( U as 2880 / dpi and
    // ESC ( D as 14400 / dpi, both whole one-byte divisors.
    static bool StatesResolution(int dpi);
    ByteString DotControl();
    ByteString SetMultipleLayering(int n);

    // ---- positioning and raster transfer ----
    // ESC ( $ with x rounded up to a multiple of 8, appended to m_strOut.
    void SetAbsHorPosEx(unsigned int x);
    // ESC ( v with y, appended to m_strOut.
    void SetRelVerPosEx(unsigned int y);
    // One ESC i transfer (run-length coded when strictly shorter) and CR, then all of m_strOut as
    // SPLTAG_DATA. False, with nothing sent, for a bits-per-dot other than 1 or 2 or a bad line.
    bool TransferRasterImage(int colour, const unsigned char* data, int length);

    // The 64-byte cancel block and the 28-byte close-job block.
    static ByteString CancelBlock();
    static ByteString CloseJobBlock();
    void WriteCancelCode();
    void WriteCloseJob(bool unused);

    // Sends bytes with tag through the job driver's write callback; its result (-1 without one).
    int Write(uint32_t tag, const ByteString& bytes) const;

    // ---- pieces both job flows send alike ----
    // The job's identification: job name, user, host, driver and system, appended to out.
    void JobSettings(ByteString& out);
    // The mechanism's "SN" settings from the platen gap to the speed control, appended to out.
    void MechanismSettings(ByteString& out);
    // The ESC/P2 set-up of a page or layer, from the reset to the raster resolution; with a
    // layering value it also sets the multi-strike layering.
    ByteString RasterSetup(std::optional<int> multipleLayering);
    // Planes first .. first + count - 1 of a line whose planes lie one after the other from
    // `planes`, each plane with its colour code from codes[i]: 0, or -1 (m_strOut dropped).
    int SendPlanes(const unsigned char* planes, int first, int count, const int* codes);
    // The end of the open job: the halftoner, then the close-job and cancel blocks. `flow`
    // names the job flow in the log. 0, or the halftoner's error.
    int FinishOpenJob(const char* flow);

    // The job's halftoner in the planar mode (117) for `planes` planes of the job driver: 0, or
    // -1 when it cannot open (also when the job's lines hold fewer channels than planes, which
    // the halftoner would read past).
    int InitPlanarHalftone(int planes);

    // The vertical move before the next line. Every page and every layer starts at the top of
    // the page, so the first line of each moves down by the image's top offset, every other line
    // by one line; the first line of the job also adds the image's left offset to m_nHorPos.
    unsigned int NextLineMove();
    // The next line is the first of a page or layer.
    void StartLayer() { m_bLayerStart = true; }

    // ---- members ----
    CVodraPrn* m_pPrn;                // not owned
    void* m_pLinInterface = nullptr;  // the planar halftoner's; never released here
    int m_LayerColorCodes[kSureColorMaxPlanes] = {2, 1, 4, 0, 63};
    int m_ColorCodes[kSureColorMaxPlanes] = {2, 1, 4, 0, 127};
    bool m_bFirstLine = true;
    bool m_bLayerStart = true;  // the next line is the first of its page or layer
    int m_nBitsPerDot = 2;
    int m_nHorPos = 0;
    ByteString m_strOut;
    std::vector<uint8_t> m_pRLEBuffer;  // empty until the first transfer
};
