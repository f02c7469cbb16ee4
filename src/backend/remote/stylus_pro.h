// Remote-mode printer classes: the printers whose halftoning the module does itself and which
// take ESC/P2 raster commands framed by remote-mode commands. One printer object serves one job.
//
// CSTYLUSPRO is the root class and serves the Stylus Pro 3800 and 3880 (models 135 and 191). It
// writes the job header (SPLTAG_OPEN_JOB), creates the halftoner and chooses its mode, hands the
// host the cancel block at job open (SPLTAG_CANCEL), opens each page with an empty
// SPLTAG_OPEN_PAGE block, sends every plane of every line as one ESC i command in its own
// SPLTAG_DATA write, ends each page with a form feed (SPLTAG_CLOSE_PAGE) and the job with the
// close-job block (SPLTAG_CLOSE_JOB). The family classes derive from it and replace virtual
// operations; the virtual operations keep their slot order (destructor, Print, OpenPage, ...,
// WriteCancelCode) so that a family's replacements line up with the root's.
//
// The object lives in the job driver's pIntern from OpenJobStylusPro to the close-job hook, which
// destroys it. It never owns the job driver or the halftoner (the driver owns the halftoner).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/remote/remote_bytes.h"
#include "backend/remote/remote_tables.h"

class CVodraPrn;

// The registry's open-job function of the remote-mode models: -1 for a null driver or a model
// whose class is not built, else the result of the object's OpenJob (0 success).
int OpenJobStylusPro(CVodraPrn* prn);

// The hooks of every remote-mode class.
int OpenPageStylusPro(CVodraPrn* prn);   // installs the print and close-page hooks; slot 3
int PrintStylusPro(CVodraPrn* prn);      // slot 2
int ClosePageStylusPro(CVodraPrn* prn);  // 0C with SPLTAG_CLOSE_PAGE; 0
int CloseJobStylusPro(CVodraPrn* prn);   // slot 4, then destroys the object; 0

// The printer object of the job driver (null when none is installed).
class CSTYLUSPRO;
CSTYLUSPRO* StylusProOf(CVodraPrn* prn);

// The units of a class's ESC ( U: page, vertical and horizontal unit as divisors of `base`
// (units per inch). The page lengths and widths a class sends are counted in the page unit.
struct RemoteUnits {
    int page = 0, ver = 0, hor = 0, base = 0;
};

class CSTYLUSPRO {
public:
    explicit CSTYLUSPRO(CVodraPrn* prn);
    CSTYLUSPRO(const CSTYLUSPRO&) = delete;
    CSTYLUSPRO& operator=(const CSTYLUSPRO&) = delete;

    // ---- virtual operations, in slot order ----
    virtual ~CSTYLUSPRO();  // slots 0 and 1
    // One output line: 0, or -1 when a plane cannot be sent.
    virtual int Print();
    // Empty SPLTAG_OPEN_PAGE block; the write callback's result.
    virtual int OpenPage();
    // Close-job block with SPLTAG_CLOSE_JOB; 0.
    virtual int CloseJob();
    // Job header, halftoner, cancel block: 0, or the negative code of InitHalftone.
    virtual int OpenJob();
    // Halftoner, plane count, bits per dot and halftone mode, then the halftoner's job open: 0 or -1.
    virtual int InitHalftone();
    virtual ByteString SetMediaID();                        // MI; stores mediaCode
    virtual ByteString SetPlatenGap();                      // SN 01
    virtual ByteString SetPaperPath();                      // PP
    virtual ByteString SetBorderless();                     // US
    virtual ByteString SetInkType();                        // IK
    virtual ByteString SetHorStartPos();                    // FP
    virtual ByteString SetExpandedMicroWeaveMode();         // ESC ( i
    virtual ByteString SetUnits();                          // ESC ( U
    virtual ByteString DotControl();                        // ESC ( e
    virtual ByteString SetPageFormat();                     // ESC ( c
    virtual ByteString SetPageSize();                       // ESC ( S
    virtual ByteString SetRasterResolution();               // ESC ( D
    virtual ByteString SetPaperFeedAdjust();                // SN B0, SN 0A, SN 04 (or one SN 04)
    virtual ByteString SetPaperSuction();                   // SN 05
    virtual ByteString SetPaperFeedAdjustOffset(double f);  // SN 82
    // The cancel block with SPLTAG_CANCEL.
    virtual void WriteCancelCode();
    // The units the class's SetUnits declares for the job's resolution (0 divisors where the
    // resolution is not one the units can state).
    virtual RemoteUnits Units() const;
    // The top margin in lines that the class's SetPageFormat declares, where every page's
    // first line starts.
    virtual long long PageTopDots() const;

    // ---- fixed commands and commands of their arguments (no job needed) ----
    static ByteString Initialize();           // ESC @
    static ByteString UniversalExitData();    // 16,384 bytes 0x11
    static ByteString ExitPacketMode();       // 00 00 00 1B 01 "@EJL 1284.4" LF "@EJL     " LF
    static ByteString StartRemoteMode();      // ESC ( R 08 00 00 "REMOTE1"
    static ByteString TerminateRemoteMode();  // ESC 00 00 00
    static ByteString LoadDefaultValue();     // LD
    static ByteString EndJob();               // JE
    static ByteString SetColorMode();         // ESC ( K 02 00 00 02
    static ByteString SetGraphicMode();       // ESC ( G 01 00 01
    static ByteString UnitsCommand(const RemoteUnits& u);  // ESC ( U page ver hor base
    static ByteString SetDuplexMode();        // SN 07 00
    static ByteString AdjustTopMargin();      // SN 08 00
    static ByteString SetBlankSkipMode();     // AC 41
    static ByteString ResetBlankSkipMode();   // AC 40
    static ByteString SetPrintDirection(int d);
    static ByteString SetUsageInkCount(int n);
    static ByteString SetPaperThickness(int t);
    static ByteString SetVerticalLinePrintMode(bool on);
    static ByteString StartJob(const std::string& name);        // JS, name cut to 126 bytes
    static ByteString SetUserName(const std::string& name);     // JU, name cut to 62 bytes
    static ByteString SetJobHostName(const std::string& name);  // JH, 32-byte field
    static ByteString SetOSInformation(const std::string& text);
    static ByteString SetExtraMediaInfo(std::string text);
    static ByteString SetDriverInformation(const std::string& version);

    // ---- commands of the job's settings ----
    ByteString SetDryTime(int seconds);  // DR 01 s, DR 40
    ByteString SetPageLength();          // ESC ( C
    ByteString SetTopBottomMarginCut();  // SN 84
    ByteString SetAutoCut();             // AC, or nothing off roll paper
    ByteString SetCuttingMethod();       // SN 80, SN 81

    // Runs of the job headers that several models send alike: the job's opening in remote mode
    // (exit data, packet-mode exit, two resets, remote mode, JS, JU, JH, driver and OS
    // information), and remote mode ended with the raster set-up that follows it.
    ByteString JobStartCommands();
    ByteString RasterSetupCommands();

    // The blocks of WriteCancelCode and CloseJob.
    static ByteString CancelBlock();
    static ByteString CloseJobBlock();

    // ---- raster transfer ----
    // ESC ( v v (four bytes) appended to outBuf.
    void SetRelVerPosEx(unsigned long v);
    // ESC ( $ h rounded up to a multiple of 8 (four bytes) appended to outBuf.
    void SetAbsHorPosEx(unsigned long h);
    // Sends outBuf and one plane line as ESC i in one SPLTAG_DATA write: 1; 0 (nothing sent) when
    // bitsPerDot is not 1 or 2.
    int TransferRasterImage(int colour, unsigned char* data, int length);

    // Sends bytes with tag through the job driver's write callback; its result (-1 without one).
    int Write(uint32_t tag, const ByteString& bytes) const;

    // A job whose halftoner did not open: the ticket's error message says so unless a more
    // precise one was set already.
    void NoteOpenFailure(int code) const;

    // ---- members ----
    CVodraPrn* prn;  // not owned
    bool firstLine = true;
    // Set by the open-page hook: the page's first line moves down by the top offset from the
    // page's top, as the job's first line does.
    bool pageFirstLine = false;
    int32_t verAdvance = 0;
    uint32_t horStartPos = 0;
    int32_t lineCount = 0;
    ByteString outBuf;
    int32_t bitsPerDot = 0;
    int32_t reserved[6] = {};
    // Media code of the last SetMediaID; 0 (plain paper) until a listed media type sets it.
    int32_t mediaCode = 0;
    int32_t planeColor[kMaxStylusProPlanes] = {};
    ByteString extraStr1;
    ByteString extraStr2;
    std::vector<uint8_t> rleBuf;  // empty until the first raster transfer

protected:
    // Dots of a length in tenths of a millimetre at the job's y resolution.
    int TenthsToDots(double tenths) const;
    // One output line as Print sends it; without positionAtZero a plane at horizontal start 0
    // gets no ESC ( $ (the carriage return of the line before has brought the head there).
    int SendLine(bool positionAtZero);
    // Lengths of `dots` job-resolution dots down (Y) or across (X) in the declared page unit:
    // rounded up where the length must hold what lies inside it (page ends, widths), to the
    // nearest where it places an edge (a top margin). Without a page unit (a pair the units
    // cannot state, which the class refuses) lines stay as they are and dots go in base units.
    long long YDotsToPageUnits(long long dots, bool roundUp = true) const;
    long long XDotsToPageUnits(long long dots, bool roundUp = true) const;
    // A refusal of the job: `logLine` at level 0 and `message` as the ticket's error message
    // (both name the ticket key and its value); -1.
    int Refuse(const std::string& logLine, const std::string& message) const;
    // The refusal of a resolution pair that the class's units or halftone modes do not serve.
    int RefuseResolution(const char* where) const;
    // The refusal of a halftone method that gives the job no halftone mode.
    int RefuseMethod(const char* where) const;
    // The horizontal dot just right of the image as Print places it (its start on the 8-dot grid):
    // the least page width that keeps all of the image's ink.
    long long ImageRightEnd() const;
    // The line just below the image as Print places it, from the sheet's top edge (the top
    // margin that SetPageFormat declares, the top offset, the image): the least page length or
    // bottom margin that keeps all of its ink.
    long long ImageBottomEnd() const;
};
