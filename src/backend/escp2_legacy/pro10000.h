// Stylus Pro 10000/10600 back-end (models 155, 156 and 159; the alias 1604 reaches 159).
//
// The printers weave themselves: the page header selects the weave mode, and every halftoned
// line goes out at once through the single-line transfer (single_line.h). CMYK or CMYKcm, with
// one-bit or variable dots. Model 159 differs in its ink types, one halftone mode and the
// screening of grey separations. The family works on the common legacy block (legacy_frame.h).
#pragma once

class CVodraPrn;

// Open job: block, halftoner, hooks, cancel block. -1 without driver or memory; the set-up's
// code when the halftoner cannot be set up (logged); else 0.
int OpenJobPro10xxx(CVodraPrn* prn);
// Frees the block and writes the empty close-job block; 0.
int CloseJobPro10xxx(CVodraPrn* prn);
// The 24-byte page end and cancel sequence: FF, reset, remote mode with "LD", leave remote
// mode. 24, or -1 for a null buffer.
int Pro10000PageEnd(void* buffer);
// Plane count and halftone mode: 0; -1 (no driver or block, or the halftoner's job open
// failed); -2 a setting without a mode.
int InitHalftonePro10000(CVodraPrn* prn);
// Page buffers, header, hooks: 0; -1 no driver; -2 no printable width; -3 a buffer; -5 the
// header failed; -7 a resolution other than 360, 720 or 1440 dpi across or down (nothing sent).
int OpenPagePro10xxx(CVodraPrn* prn);
// Builds the page header and sends it with SPLTAG_OPEN_PAGE: 0; -1 without driver or block,
// or when the host refused it.
int InitPro10000Header(CVodraPrn* prn);
// Writes the remote-mode packet at the block's pCommandBuffer and returns its length (54 to 83
// bytes); -1 without a command buffer of at least 83 bytes.
int ESCP2_RemotePro10000(CVodraPrn* prn);
// Print hook: 0; -1 without driver; -5 when the line transfer fails.
int ESCP2_Pro10000_PrintMW(CVodraPrn* prn);
// Page end (SPLTAG_CLOSE_PAGE) and page buffers freed; 0.
int ClosePagePro10000(CVodraPrn* prn);
