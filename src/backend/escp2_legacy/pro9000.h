// Stylus Pro 7000/7500/9000/9500 back-end (models 151-154; the alias 1152 reaches 152).
//
// The printers weave themselves: the page header selects the weave mode and the dot size, and
// every halftoned line goes out at once through the single-line transfer (single_line.h).
// Models 153 and 154 differ in the ink kit of the remote packet, their default dot size and
// one weave override. The family works on the common legacy block (legacy_frame.h).
#pragma once

class CVodraPrn;

// Open job: block, AdjustMargins, halftoner, hooks, cancel block. -1 without driver or memory,
// -2 when the halftoner cannot be set up, else 0.
int OpenJobPro9xxx(CVodraPrn* prn);
// Frees the block and writes the empty close-job block; 0.
int CloseJobPro9xxx(CVodraPrn* prn);
// The 24-byte page end and cancel sequence: FF, reset, remote mode with "LD", leave remote
// mode. 24, or -1 for a null buffer.
int ESCP2_RemoteEndPro9000(void* buffer);
// Plane count and halftone mode: 0, or -1 (no driver, no block, the halftoner's job open
// failed).
int InitHalftonePro9xxx(CVodraPrn* prn);
// Page buffers, header, hooks: 0; -1 no driver or no printable width; -3 a buffer; -4 the
// header failed; -7 a resolution other than 360, 720 or 1440 dpi across or down (nothing sent).
int OpenPagePro9xxx(CVodraPrn* prn);
// Builds the page header and sends it with SPLTAG_OPEN_PAGE. 0 (also without block: nothing
// is written then); -1 when the host refused it.
int InitPro9xxxHeader(CVodraPrn* prn);
// Print hook: the current line through the single-line transfer. 0; -1 without driver; -5
// when the line could not be sent.
int ESCP2_Pro9xxx_PrintMW(CVodraPrn* prn);
// Page end (SPLTAG_CLOSE_PAGE) and page buffers freed; 0.
int ClosePagePro9xxx(CVodraPrn* prn);
