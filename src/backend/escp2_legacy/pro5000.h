// Stylus Pro 5000 back-end (model 106): host-side microweave over the RINGBUFFER ring.
//
// The ring keeps the last 256 halftoned lines of every colour; passes of 60 to 64 nozzle rows,
// 1/180 inch apart, are cut out of it and sent as ESC . blocks with one run-length-compressed
// row per write. Five weave routines (vertical 360 or 720 dpi, horizontal 720 or 1440 dpi,
// standard or super quality) each run a start-up at the top of the page, a steady pass and a
// flush at the end of the page.
#pragma once

class CVodraPrn;

// Job: block, halftoner, hooks and cancel block. 0; -1 no driver or block; -2 set-up failed.
int OpenJobPro5000(CVodraPrn* prn);
// Halftoner and its mode: 0; -1 no driver, no block, or the halftoner's job open failed.
int InitHalftonePro5000(CVodraPrn* prn);
// Open-page hook: page buffers, header, weave routine. 0; -1, -3, -4, -5, -6, -7.
int OpenPagePro5000(CVodraPrn* prn);
// Builds and sends the page header (SPLTAG_OPEN_PAGE). 0; -1 without block.
int InitPro5000Header(CVodraPrn* prn);
// Print hook: one halftoned line into the ring, then the weave; with bFlushPage the page flush.
int ESCP2_Pro5000_PrintMW(CVodraPrn* prn);
// Close-page hook: flush and page end. 0, 2 when the flush failed.
int ClosePagePro5000(CVodraPrn* prn);
// Close-job hook: frees the block, writes the empty SPLTAG_CLOSE_JOB. 0.
int CloseJobPro5000(CVodraPrn* prn);
// The 24-byte cancel and page-end block; -1 for a null buffer.
int ESCP2_RemoteEndPro5000(void* buffer);

// Weave routines (pfnWeave): 0; 1 no pass buffer; 2 a pass could not be written; a ring code.
int ESCP2_Pro5000_PrintCMYKcm720x360(CVodraPrn* prn);
int ESCP2_Pro5000_PrintCMYKcm720(CVodraPrn* prn);
int ESCP2_Pro5000_PrintCMYKcm1440(CVodraPrn* prn);
int ESCP2_Pro5000_PrintCMYKcm720Super(CVodraPrn* prn);
int ESCP2_Pro5000_PrintCMYK1440mwSuper(CVodraPrn* prn);
// Their flush routines.
int ESCP2_Pro5000_PrintCMYKcm720x360Last(CVodraPrn* prn);
int ESCP2_Pro5000_PrintCMYKcm720Last(CVodraPrn* prn);
int ESCP2_Pro5000_PrintCMYKcm1440Last(CVodraPrn* prn);
int ESCP2_Pro5000_PrintCMYKcm720LastSuper(CVodraPrn* prn);
int ESCP2_Pro5000_PrintCMYK1440mwLastSuper(CVodraPrn* prn);
// Short page at 1440 x 720 standard (fewer lines than the start-up needs).
int ESCP2_Pro5000_PrintCMYK1440mwSmall(CVodraPrn* prn);

// Pass writers: ESC . header, then each of `rows` rows of `rowBytes` as its own compressed block.
// 1 when written, 0 when not.
int ESCP2_Pro5000_PrintMicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows);
int ESCP2_Pro5000_PrintSuper720MicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows);
int ESCP2_Pro5000_PrintSuperMicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows);
