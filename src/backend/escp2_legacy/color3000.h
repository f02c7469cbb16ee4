// Stylus Color 3000 back-end (models 104 and 105): CMYK, one bit per dot, host-side microweave.
//
// Each halftoned line goes into the RINGBUFFER ring (256 lines per colour); passes of up to 64
// nozzle rows are cut out of it and sent as ESC . blocks whose rows form one compressed stream,
// with the paper advanced between passes. The private block lives for one page: allocated by
// the open-page hook, freed by the close-page hook. There is no close-job hook.
#pragma once

class CVodraPrn;

// Job: halftoner, print / open-page / close-page hooks, cancel block. 0; -1; -2 set-up failed.
int OpenJobC3000(CVodraPrn* prn);
int InitHalftoneC3000(CVodraPrn* prn);
// Writes the cancel block (SPLTAG_CANCEL) or the page end for `tag` (remote end in banner
// mode, else an empty block). 0, or the write's failure.
int CreateExitCode3000(CVodraPrn* prn, unsigned tag);
// The 23-byte remote-end block; 0 for a null buffer.
int ESCP2_RemoteEndC3000(void* buffer);
int OpenPageC3000(CVodraPrn* prn);
int InitC3000Header(CVodraPrn* prn);
int ESCP2_C3000_PrintMW(CVodraPrn* prn);
int ClosePageC3000(CVodraPrn* prn);

// One colour of a pass: ESC . header, the rows as one compressed stream, CR. 1 sent, 0 not.
int ESCP2_C3000PrintMicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows);
int ESCP2_C3000PrintSuper720MicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows);
int ESCP2_C3000PrintSuperMicroWeave(CVodraPrn* prn, unsigned rowBytes, unsigned rows);

// Weave routines (pfnWeave): 0; -1 no pass buffer or a raster block not sent; a ring code.
int ESCP2_C3000PrintCMYK720mw(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK720x360mw(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK1440mw(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK720mwSuper(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK1440mwSuper(CVodraPrn* prn);
// Short pages (page end before the start-up could run).
int ESCP2_C3000PrintCMYK720mwSmall(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK720x360mwSmall(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK1440mwSmall(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK720mwSmallSuper(CVodraPrn* prn);
// Page ends after the start-up.
int ESCP2_C3000PrintCMYK720mwLast(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK720x360mwLast(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK1440mwLast(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK720mwLastSuper(CVodraPrn* prn);
int ESCP2_C3000PrintCMYK1440mwLastSuper(CVodraPrn* prn);
