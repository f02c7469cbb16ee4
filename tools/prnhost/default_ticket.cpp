/*
 * Holds the built-in job ticket as text in the line format of a ticket file, with scope, key, type
 * and value on each entry and # before comments. Some entries belong together: 1440 pixels at 720
 * dpi make 2 inches, and InputColorMode and Components both say 4 channels. Changing one of such a
 * pair alone alters the printed size or the layout of the pixel lines.
 */
#include <string>

#include "ticket_file.h"

namespace prnhost {

namespace {

// The job the host runs when no ticket file is given: the built-in test page
// on a Stylus Pro 4000, CMYK at 720 dpi, on A4 from the tray.
constexpr const char* kDefaultTicket = R"(# prnhost built-in ticket: the default job.
# Print it with "prnhost --print-default-ticket" and edit a copy to make your own.

system  Debug/Level                          int     1

job     Output/Prn/Printer/Model             int     131
job     Output/Prn/Printer/ModelName         string  "Stylus Pro 4000"
job     Output/Prn/Printer/OutputColorMode   int     4        # CMYK
job     Output/Prn/Printer/OutputColorModeName string "CMYK"
job     Output/Prn/Printer/InputColorMode    int     4        # channels per input pixel
job     Output/Prn/Printer/ResolutionX       double  720
job     Output/Prn/Printer/ResolutionY       double  720
job     Output/Input/RipResolutionX          double  720
job     Output/Input/RipResolutionY          double  720
job     Process/Components                   int     4

# The raster: the built-in test page is drawn at this size.
job     Process/OutWidthPixel                int     1440     # 2 inches at 720 dpi
job     Process/OutHeightPixel               int     1440

# A4 from tray 1 with 3 mm margins.
job     Output/Prn/Media/Size/Width          double  210
job     Output/Prn/Media/Size/Height         double  297
job     Output/Prn/Media/Margin/Left         double  3
job     Output/Prn/Media/Margin/Right        double  3
job     Output/Prn/Media/Margin/Top          double  3
job     Output/Prn/Media/Margin/Bottom       double  3
job     Output/Prn/Specific/MediaSource      int     1
job     Output/Prn/Specific/InkType          int     49       # CMYcm, photo black, light black

# Linearization and halftoning.
# ${KLN}: the stand-in linearization fixtures beside the module's stand-in libraries.
job     Output/Prn/Linearization/ZRUPath     string  "${KLN}/layout-4.kln"
job     Output/Prn/Linearization/TotalInk    int     300
job     Output/Prn/ZRU/HalftoneMode          int     3

job     Input/Title                          string  "prnhost test page"
)";

}  // namespace

// The text still contains the variable ${KLN}, so a caller must apply it with scopes that define
// that name, as SetHostFolders does before RunJob applies the ticket. Each call builds a new
// string from the constant.
std::string DefaultTicketText() {
    return kDefaultTicket;
}

}  // namespace prnhost
