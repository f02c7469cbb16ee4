// Per-class facts of the GS6000 class: the resolutions it prints.
#pragma once

// Whether the class prints at x by y dpi.
bool GS6000ResolutionSupported(int x, int y);
