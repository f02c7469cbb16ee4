// Stylus Photo R2400 back-end (model 134): eight inks, two bits per dot, host-side microweave for
// a 180-nozzle head. The page's halftoned lines are held in a CRingBuffer; each pass is sent for
// every colour as an ESC ( $ dot phase and one ESC i block of 180 rows, after one ESC ( v feed.
#pragma once

#include <cstdint>

#include "foundation/std_str.h"

class CVodraPrn;

int OpenJobPhoto2400(CVodraPrn* prn);
int InitHalftonePhoto2400(CVodraPrn* prn);
int OpenPagePhoto2400(CVodraPrn* prn);
int InitPhoto2400Header(CVodraPrn* prn);
// Replaces `out` with the remote-mode packet (time stamp in UTC from the system clock).
void ESCP2_RemotePhoto2400(CVodraPrn* prn, CStdStr<char>& out);
// Logs the media type and appends its MI command (none for the user-defined type 255).
void SetMediaID(CVodraPrn* prn, CStdStr<char>& out);
// Logs the media path and appends the PP and EX commands.
void SetMediaPath(CVodraPrn* prn, CStdStr<char>& out);
int Photo2400_PrintMW(CVodraPrn* prn);
int Photo2400_Print1440x720(CVodraPrn* prn);
int Photo2400_Print1440(CVodraPrn* prn);
int Photo2400_Print1440x720Last(CVodraPrn* prn);
int Photo2400_Print1440Last(CVodraPrn* prn);
// One raster block of rowCount rows of rowLength bytes. 1 written, 0 not; -1 no block, no plane
// line length or bits per dot not 1 or 2; -2 unknown colour code.
int Photo2400_PrintMicroWeave(CVodraPrn* prn, uint8_t colour, uint8_t* rows, int rowLength, int rowCount);
int ClosePagePhoto2400(CVodraPrn* prn);
int CloseJobPhoto2400(CVodraPrn* prn);
// The 29-byte remote-end block (cancel and page end); -1 for a null buffer.
int ESCP2_Photo2400RemoteEnd(uint8_t* buffer);
