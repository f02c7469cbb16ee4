// Stylus Pro 5500 (model 107): the printer weaves; each halftoned line goes out at once through
// the single-line transfer (single_line.h). The page header opens with an IEEE 1284.4 / EJL
// entry and a fixed-size remote-mode packet.
#pragma once

#include <cstdint>

class CVodraPrn;

inline constexpr int kPro5500RemoteBytes = 114;
inline constexpr int kPro5500RemoteEndBytes = 24;
// Command buffer of a page: the header and one raster block at a time.
inline constexpr int kPro5500CommandBytes = 131072;

int OpenJobPro5500(CVodraPrn* prn);
int CloseJobPro5500(CVodraPrn* prn);
// 0C, 1B 40, 1B 28 52 08 00 00 "REMOTE1", "LD" 00 00, 1B 00 00 00: 24, or -1 for a null buffer.
int ESCP2_RemoteEndPro5500(void* buffer);
// Halftoner and mode: 0; -1 without driver or block, or when the halftoner does not open.
int InitHalftonePro5500(CVodraPrn* prn);
int OpenPagePro5500(CVodraPrn* prn);
// Builds and writes the page header (SPLTAG_OPEN_PAGE); 0, also without block (nothing
// written); the write's failure.
int InitPro5500Header(CVodraPrn* prn);
// The 114-byte remote packet for the paper size code (2..10, else user defined) and the paper
// path (mediaSource 1, 2, 13, else any); -1 for a null buffer. prn only logs.
int ESCP2_RemotePro5500(void* buffer, int paperSize, int paperPath, CVodraPrn* prn);
int ESCP2_Pro5500_PrintMW(CVodraPrn* prn);
int ClosePagePro5500(CVodraPrn* prn);
