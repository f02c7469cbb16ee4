// Stylus Photo 2100/2200 back-end (models 129 and 130): seven inks (or CMYK), two bits per dot,
// host-side microweave for a 96-nozzle head.
//
// The halftoned lines go into the RINGBUFFER ring (resY / 180 x 96 lines per colour); each pass
// is sent as one ESC i block per colour, rows cut to their used width, preceded by the paper
// feed and the horizontal dot phase (ESC ( $). 720 x 720 prints each line in two dot phases,
// 1440 x 720 and 2880 x 720 in four.
#pragma once

#include <cstdint>

class CVodraPrn;

int OpenJobPhoto2100(CVodraPrn* prn);
int InitHalftonePhoto2100(CVodraPrn* prn);
int OpenPagePhoto2100(CVodraPrn* prn);
int InitPhoto2100Header(CVodraPrn* prn);
// Writes the remote-mode packet at pCommandBuffer + commandLength; returns its length (73 or 97).
int ESCP2_RemotePhoto2100(CVodraPrn* prn);
int Photo2100_PrintMW(CVodraPrn* prn);
int Photo2100_Print720(CVodraPrn* prn);
int Photo2100_Print1440(CVodraPrn* prn);
int Photo2100_Print720Last(CVodraPrn* prn);
int Photo2100_Print1440Last(CVodraPrn* prn);
// One raster block: rowCount rows of rowLength bytes, cut to their used width plus at least one
// zero byte (an even row length), each starting at its first byte. 1; -1 no block, no line length or bits per
// dot not 1 or 2; -2 unknown colour code.
int Photo2100_PrintMicroWeave(CVodraPrn* prn, uint8_t colour, uint8_t* rows, int rowLength, int rowCount);
int ClosePagePhoto2100(CVodraPrn* prn);
int CloseJobPhoto2100(CVodraPrn* prn);
// The 29-byte remote-end block (cancel and page end); -1 for a null buffer.
int ESCP2_Photo2100RemoteEnd(uint8_t* buffer);
