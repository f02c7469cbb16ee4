// Stylus Pro 4000/4800 family (models 131-133, 160-163): the printer weaves; each halftoned line
// goes out at once through the single-line transfer (single_line.h). Every page header begins
// with 16,384 filler bytes and a remote-mode packet with job and user names, media, feed,
// suction, borderless, cutting and ink settings.
#pragma once

#include <cstdint>

class CVodraPrn;
class CHalftone;

inline constexpr int kPro4000FillerBytes = 16384;
inline constexpr int kPro4000CommandBytes = 33024;
inline constexpr int kPro4000RemoteEndBytes = 35;

int OpenJobPro4000(CVodraPrn* prn);
// Halftoner set-up: 0; -1 without driver or block, or when the halftoner does not open; -3 for
// a resolution the model has no mode for.
int InitHalftonePro4000(CVodraPrn* prn);
// Halftone mode of models 133, 161 and 163 (may set the halftoner's screening fields and bits
// per dot); -3 for a resolution without mode.
int InitHalftonePro4800(CVodraPrn* prn, CHalftone* halftone);
// Open-page hook: page buffers, header. -1 without driver or block, -3 a page buffer, -7 a
// horizontal resolution without raster table row; else the header's result.
int OpenPagePro4000(CVodraPrn* prn);
int InitPro4000Header(CVodraPrn* prn);
// Appends the remote-mode packet at pCommandBuffer + commandLength; its length, -1 without
// command buffer (or one too small for it).
int ESCP2_RemotePro4000(CVodraPrn* prn);
int EpsonPro4xxxPrint(CVodraPrn* prn);
int ClosePagePro4000(CVodraPrn* prn);
int CloseJobPro4000(CVodraPrn* prn);
// 0C, 1B 40, remote mode with "IR" 02 00 00 00, "LD", "JE" 01 00 00, 1B 00 00 00: 35, or -1.
int ESCP2_RemoteEnd4000(void* buffer);

// The paper-feed byte sent for a feed factor (>= 0): 101 is neutral, 1 to 201 are accepted;
// anything outside (also a factor whose byte would wrap) gives 101.
int Pro4000FeedAdjustByte(double factor, bool* valid);
