// Job-open checks of the back-ends that hand contone lines to a vendor library (the contone
// plug-in families and the HTM2 SureColor models): a raster or a setting from which no print can
// come is refused before anything reaches the host or the library. Each refusal names the key or
// the value, is logged at level 0 under the open-job entry's name and joins the ticket's error
// messages.
#pragma once

#include <string>

class CVodraPrn;

// The open-job entries' answer for a refused job.
inline constexpr int kContoneJobRefused = -5;

// Logs the message at level 0, adds it to the ticket's error messages; kContoneJobRefused.
int RefuseContoneJob(CVodraPrn& prn, const std::string& message);

// The contone line routine of the job reads `components` bytes a pixel from the host's line:
// the line must hold exactly that many, and no fewer than the input colour mode's channels (the
// calibration and the input dump read those). 0, or the refusal.
int CheckContoneRaster(CVodraPrn& prn, const char* name, int components);

// Lowest and highest job resolution the contone back-ends print, either way.
inline constexpr int kContoneLowestDpi = 360;
inline constexpr int kContoneHighestDpi = 2880;
// The job's resolutions ("Output/Prn/Printer/ResolutionX" and "ResolutionY") must both be from
// kContoneLowestDpi to kContoneHighestDpi; a missing, non-numeric or NaN key reads as 0. 0, or
// the refusal.
int CheckContoneResolution(CVodraPrn& prn, const char* name);

// The most pixels a media side, a margin or an image position may span at the highest
// resolution, so that the print structure's sums of them stay inside an int.
inline constexpr int kContoneMostPixels = 1 << 28;
// The media size and margins ("Output/Prn/Media/Size/...", "Output/Prn/Media/Margin/...") and the
// image position: the media no larger than kContoneMostPixels a side at kContoneHighestDpi, no
// margin beyond the media (on the roll, whose length the job sets, beyond that bound), the image
// position inside kContoneMostPixels. 0, or the refusal naming the key and the value.
int CheckContoneGeometry(CVodraPrn& prn, const char* name);

// The close-job hooks' answer when the plug-in's DestroyJob failed.
inline constexpr int kContoneCloseJobFailed = -6;
// Logs the failed DestroyJob (its result) at level 0 and adds it to the ticket's error messages;
// kContoneCloseJobFailed.
int ContoneDestroyJobFailed(CVodraPrn& prn, const char* name, int result);

// The white colour byte of a percentage (0 to 100 % over 0 to 255); a value outside is held to
// the range, NaN counts as 0.
unsigned char ContoneWhiteByte(double percent);
