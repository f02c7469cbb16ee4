// Stylus Pro 7600/9600 back-end (models 157 and 158; the aliases 1157 and 1601 reach 157, 1156
// and 1600 reach 158).
//
// The printers weave themselves; every halftoned line goes out at once through the single-line
// transfer (single_line.h). What is particular: the halftone-mode table over resolution, ink
// set and setting, with the linearization library's light-ink query (MetaPatch, legacy_frame.h)
// for one mode; and a page header that starts with filler bytes and an IEEE 1284.4 / EJL entry,
// followed by a remote-mode packet with job and user name, feed adjustment, suction,
// borderless, cutting, ink and paper-path settings. The family works on the common legacy
// block (legacy_frame.h).
#pragma once

class CVodraPrn;

// Filler bytes (0x11) at the start of every page header.
inline constexpr int kPro7696FillerBytes = 16384;
// Smallest command buffer of a page.
inline constexpr int kPro7696CommandBytes = 33024;

// Open job: block, halftoner, hooks, cancel block. -1 without driver or memory; the set-up's
// code when the halftoner cannot be set up (logged); else 0.
int OpenJobPro7696(CVodraPrn* prn);
// Frees the block and writes the empty close-job block; 0.
int CloseJobPro7696(CVodraPrn* prn);
// Plane count, bits per dot and halftone mode: 0, or -1 (no driver or block, or the
// halftoner's job open failed).
int InitHalftonePro7696(CVodraPrn* prn);
// Page buffers, header, hooks: 0; -1 no driver or block; -4 no printable width; -3 a buffer;
// -5 the header failed; -7 a horizontal resolution the raster commands have no pitch for.
int OpenPagePro7696(CVodraPrn* prn);
// Builds the page header in pCommandBuffer and sends it with SPLTAG_OPEN_PAGE: 0; -1 without
// driver; -2 without command buffer, or when the header does not fit or the host refused it.
int InitPro7696Header(CVodraPrn* prn);
// Appends the remote packet at pCommandBuffer + commandLength and returns its length; -1 when
// there is no command buffer or no room for the packet. Job and user name are sent with at
// most 126 and 62 characters.
int ESCP2_RemotePro7696(CVodraPrn* prn);
// Print hook: 0; 3 without driver; -5 when the line transfer fails.
int ESCP2_Pro7696_PrintMW(CVodraPrn* prn);
// Page end (the 29-byte end sequence, SPLTAG_CLOSE_PAGE) and page buffers freed; 0.
int ClosePagePro7696(CVodraPrn* prn);
// The 29-byte page end and cancel sequence (ESCP2_RemoteEnd7696) for the frame: -1 for null.
int Pro7696PageEnd(void* buffer);
