// Per-class facts of the x900 and 4900 classes: the media codes of media type IDs and the
// resolutions the classes print.
#pragma once

// The printer's media code of a media type ID on the x900 (false) or the 4900 (true); false for
// an ID the class's table does not list.
bool X900MediaCodeOf(bool sp4900, int mediaTypeID, int* code);

// Whether the classes print at x by y dpi.
bool X900ResolutionSupported(int x, int y);
