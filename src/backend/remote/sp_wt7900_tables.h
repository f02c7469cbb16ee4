// Per-class facts of the Stylus Pro WT7900 class: its media codes and the resolutions it prints.
#pragma once

// The printer's media code of a media type ID; false for an ID the table does not list.
bool WT7900MediaCodeOf(int mediaTypeID, int* code);

// Whether the class prints at x by y dpi.
bool WT7900ResolutionSupported(int x, int y);
