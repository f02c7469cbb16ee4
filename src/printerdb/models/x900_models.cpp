// The Stylus Pro WT7900 and the Stylus Pro x900 and x890 models: halftone, contone and RGB. Only
// the first model of each line is a full build; its sister models of other widths reuse its record
// and change their identity, papers and media only, so they inherit every OEM-dependent choice.
#include "printerdb/models/model_builder.h"

namespace {

void EpsonPort(ModelBuilder& b) {
    b.Port(6, 2, 1, 1, "EpsonPort", 6);
}

// Maker and names; the Xerox form only under OEM 7 and only where a model has one.
void Identity(ModelBuilder& b, const char* xeroxName, const char* xeroxShort, const char* name,
              const char* shortName) {
    if (b.Oem() == 7 && xeroxName != nullptr)
        b.Xerox().Names(xeroxName, xeroxShort);
    else
        b.Epson().Names(name, shortName);
}

const char* ByAltNames(const ModelBuilder& b, const char* alt, const char* plain) {
    return b.AltNames() ? alt : plain;
}

// The seven qualities of the contone models, whose names give the printed resolution.
void ContoneQualities(ModelBuilder& b) {
    b.Quality("720 x 360 dpi/Normal", 0)
        .Quality("720 x 720 dpi/Normal", 1)
        .Quality("720 x 720 dpi/Super", 2)
        .Quality("720 x 1440 dpi/Normal", 3)
        .Quality("720 x 1440 dpi/Super", 4)
        .Quality("1440 x 1440 dpi/Super", 5)
        .Quality("2880 x 1440 dpi/Super", 6);
}

// The four options every x900 model starts with.
void X900BaseOptions(ModelBuilder& b) {
    b.PrintDirection().Borderless().AutoCut(true).DryTime(0, 60, 1, 1);
}

// Status to Measure device, the same run in every x900 model.
void X900StatusOptions(ModelBuilder& b) {
    b.OptionWithEmptyValue("Status", 51, 0)
        .Option("Fixed print mode", 59, 0)
        .OptionWithEmptyValue("Supplies", 52, 0);
    if (b.Oem() != 11) b.Option("Automatic calibration", 63, 0);
    b.Option("Label printing", 64, 0).Option("Measure device", 65, 0);
}

// "Paper suction" as the x890 and contone models list it last.
void SuctionLast(ModelBuilder& b, const char* firstName) {
    b.Option("Paper suction", 9, 0,
             {{200, firstName, 100}, {201, "-1", 84}, {202, "-2", 66}, {203, "-3", 50}, {204, "-4", 34}});
}

// ---- Stylus Pro WT7900 ----

void Wt7900Options(ModelBuilder& b, bool contone) {
    b.PrintDirection().AutoCut(true).DryTime(0, 60, 1, 1);
    b.OptionWithEmptyValue("Status", 51, 0)
        .Option("Fixed print mode", 59, 0)
        .OptionWithEmptyValue("Supplies", 52, 0);
    if (b.Oem() != 11) b.Option("Automatic calibration", 63, 0);
    b.Option("Measure device", 65, 0).Option("Control strip with white", 96, 0);
    auto opacity = [&b] {
        b.RangeOption("Opacity Simulation", 95, 0, 95, "Opacity Simulation", 0, 200, 10, 1);
    };
    if (!contone) opacity();
    b.Option("Print mode", 54, 0,
             {{419, "Spot color WHITE_INK", 0},
              {420, "Inked image", 1},
              {421, "Bounding box", 2},
              {422, "Off", 3}})
        .Option("Printing order", 55, 0, {{423, "Color on white", 0}, {424, "White on color", 1}})
        .Option("White ink coverage", 56, 4,
                {{429, "+40%", 40},
                 {428, "+30%", 30},
                 {427, "+20%", 20},
                 {426, "+10%", 10},
                 {425, "Standard", 0},
                 {431, "-5%", -5},
                 {432, "-10%", -10},
                 {433, "-15%", -15},
                 {434, "-20%", -20},
                 {435, "-25%", -25}})
        .RangeOption("Tinted White", 91, 0, 91, "Tinted White", 0, 200, 10, 1);
    if (contone) opacity();
    if (contone)
        b.Option(
            "Paper suction", 9, 0,
            {{200, "Standard", 100}, {201, "-1", 84}, {202, "-2", 66}, {203, "-3", 50}, {204, "-4", 34}});
    else
        b.Option("Paper suction", 9, 0,
                 {{200, "Standard", 0}, {201, "-1", 43}, {202, "-2", 34}, {203, "-3", 26}, {204, "-4", 18}});
}

void Wt7900Common(ModelBuilder& b) {
    b.Epson().WidthClass(3).ExportMediaModes().K3Papers().ContoneMedia().ValidInks({244}).SpotColorInks(
        {"WHITE_INK"});
    EpsonPort(b);
}

void Wt7900Halftone(ModelBuilder& b) {
    b.Fresh(150);
    Wt7900Common(b);
    const char* name = b.Oem() == 12 ? ByAltNames(b, "EPSON PX-W8000 HT", "EPSON Stylus Pro WT7900 HT")
                                     : "EPSON Stylus Pro WT7900/WT7910 (PX-W8000) HT";
    b.Names(name, "SPWT7900HT");
    b.Resolution(720, 720, {0, 1}).Resolution(720, 1440, {0, -1}).Resolution(1440, 1440, {1, -1});
    b.DefaultResolution(720, 1440).Quality("Normal", 0).Quality("Super", 1);
    if (b.Oem() != 11) b.ColorMode("CMYKcm", 6, 6, {244}, {3});
    b.ColorMode("CMYKOGcm", 30, 30, {244}, {3});
    const bool screening = !b.OemIs({5, 11, 12});
    if (screening) b.ColorMode("CMYK", 4, 4, {244}, {6, -1, -1});
    b.Halftone("Error diffusion (SE1)", 3, 300);
    if (screening) b.Halftone("Screening", 6, 100);
    b.DefaultHalftone(3);
    Wt7900Options(b, false);
    b.Store();
}

void Wt7900Contone(ModelBuilder& b) {
    b.Fresh(149);
    Wt7900Common(b);
    const char* name = b.Oem() == 5    ? "EPSON Stylus Pro WT7900/WT7910 (PX-W8000) Contone"
                       : b.Oem() == 12 ? ByAltNames(b, "EPSON PX-W8000", "EPSON Stylus Pro WT7900")
                                       : "EPSON Stylus Pro WT7900/WT7910 (PX-W8000) CT";
    b.Names(name, "SPWT7900CT");
    b.Resolution(360, 360, {1, 4, -1, -1, -1, -1, -1})
        .Resolution(720, 720, {1, 4, 5, -1, -1, -1, -1})
        .Resolution(1440, 1440, {5, -1, -1, -1, -1, -1, -1})
        .DefaultResolution(720, 720);
    ContoneQualities(b);
    b.ColorMode("CMYK", 4, 4, {244});
    b.Halftone("Epson AccuPhoto HDR", 7, 100).DefaultHalftone(7);
    Wt7900Options(b, true);
    b.Store();
}

// ---- x900 and x890 halftone models ----

void HalftoneResolutions(ModelBuilder& b) {
    b.Resolution(2880, 1440, {1, -1})
        .Resolution(1440, 1440, {1, -1})
        .Resolution(720, 1440, {0, 1})
        .Resolution(720, 720, {0, 1})
        .DefaultResolution(720, 1440)
        .Quality("Normal", 0)
        .Quality("Super", 1);
}

// A sister model: new identity, its own papers and media, the port record again.
void ReuseFor(ModelBuilder& b, int id, int widthClass, const char* xeroxName, const char* xeroxShort,
              const char* name, const char* shortName) {
    b.Reuse(id).WidthClass(widthClass);
    Identity(b, xeroxName, xeroxShort, name, shortName);
    b.K3Papers().ContoneMedia();
    EpsonPort(b);
    b.Store();
}

void Pro7900Halftone(ModelBuilder& b) {
    b.Fresh(146).WidthClass(3);
    const char* name = b.Oem() == 12   ? ByAltNames(b, "EPSON PX-H8000 HT", "EPSON Stylus Pro 7900 HT")
                       : b.Oem() == 19 ? "EPSON Stylus Pro 7900 CTP"
                                       : "EPSON Stylus Pro 7900/7910 (PX-H8000) HT";
    Identity(b, "Xerox 7900 HT", "Xerox7900HT", name, "SP7900HT");
    b.ExportMediaModes();
    HalftoneResolutions(b);
    b.K3Papers().ContoneMedia();
    const bool screening = !b.OemIs({5, 11, 12});
    if (b.Oem() != 11) b.ColorMode("CMYKcmkk", 18, 18, {242, 243}, {3, -1});
    b.ColorMode("CMYKOGcmkk", 31, 31, {242, 243}, {3, -1});
    if (screening) b.ColorMode("CMYK", 4, 4, {242, 243}, {6, -1, -1});
    b.ValidInks({242, 243});
    b.Halftone("Error diffusion (SE1)", 3, 300).Halftone("Stochastic screening (SE2)", 4, 300);
    if (screening) b.Halftone("Screening", 6, 100);
    b.DefaultHalftone(3);
    X900BaseOptions(b);
    b.Option("Paper suction", 9, b.Oem() == 19 ? 4 : 0,
             {{200, "Use printer settings", 0},
              {201, "100%", 100},
              {202, "84%", 84},
              {203, "66%", 66},
              {204, "50%", 50},
              {205, "34%", 34}});
    X900StatusOptions(b);
    b.MeasurementSettings().ProcessNoise(b.Oem() == 5 ? 5 : -1);
    EpsonPort(b);
    b.Store();
}

void Pro7890Halftone(ModelBuilder& b) {
    b.Fresh(3201).WidthClass(3).ExportMediaModes();
    const char* name = b.Oem() == 12 ? ByAltNames(b, "EPSON PX-H7000 HT", "EPSON Stylus Pro 7890 HT")
                                     : "EPSON Stylus Pro 7890/7908 HT";
    Identity(b, "Xerox 7890 HT", "Xerox7890HT", name, "SP7890HT");
    HalftoneResolutions(b);
    b.K3Papers().ContoneMedia();
    const bool screening = !b.OemIs({11, 12});
    b.ColorMode("CMYKcmkk", 18, 18, {58, 59}, {3, -1});
    if (screening) b.ColorMode("CMYK", 4, 4, {58, 59}, {6, -1, -1});
    b.ValidInks({58, 59});
    b.Halftone("Error diffusion (SE1)", 3, 300);
    if (screening) b.Halftone("Screening", 6, 100);
    b.DefaultHalftone(3);
    X900BaseOptions(b);
    X900StatusOptions(b);
    SuctionLast(b, "Use printer settings");
    EpsonPort(b);
    b.Store();
}

// ---- contone models ----

void ContoneBuild(ModelBuilder& b, int id, int widthClass, const char* xeroxName, const char* xeroxShort,
                  const char* name, const char* shortName, std::initializer_list<int> inks,
                  const char* halftone, const char* suctionFirst) {
    b.Fresh(id).WidthClass(widthClass);
    Identity(b, xeroxName, xeroxShort, name, shortName);
    b.ExportMediaModes();
    b.Resolution(360, 360, {0, 1, 2, 3, 4, 6, -1})
        .Resolution(720, 720, {1, 2, 3, 4, 5, 6, -1})
        .Resolution(1440, 1440, {5, -1, -1, -1, -1, -1, -1})
        .DefaultResolution(720, 720);
    ContoneQualities(b);
    b.K3Papers().ContoneMedia();
    b.ColorMode("CMYK", 4, 4, std::vector<int>(inks)).ValidInks(inks);
    b.Halftone(halftone, 7, 100).DefaultHalftone(7);
    X900BaseOptions(b);
    X900StatusOptions(b);
    SuctionLast(b, suctionFirst);
    b.MeasurementSettings().ProcessNoise(b.Oem() == 5 ? 5 : -1);
    EpsonPort(b);
    b.Store();
}

// ---- RGB models ----

void RgbBuild(ModelBuilder& b, int id, const char* xeroxName, const char* xeroxShort, const char* name,
              const char* shortName, std::initializer_list<int> inks, const char* halftone) {
    b.Fresh(id).WidthClass(3);
    Identity(b, xeroxName, xeroxShort, name, shortName);
    b.ExportMediaModes();
    b.Resolution(360, 360, {0, 1, 2, 3, 4, 5, 6, 8, -1})
        .Resolution(720, 720, {3, 4, 5, 6, 8, -1, -1, -1, -1})
        .Resolution(1440, 1440, {7, -1, -1, -1, -1, -1, -1, -1, -1})
        .DefaultResolution(720, 720);
    b.Quality("360 x 360 dpi/Normal", 8).Quality("360 x 720 dpi/Normal", 7);
    ContoneQualities(b);
    b.K3Papers().ContoneMedia();
    b.ColorMode("RGB Device", 37, 37, std::vector<int>(inks))
        .ColorMode("RGB Colorimetric", 41, 37, std::vector<int>(inks))
        .ValidInks(inks);
    b.Halftone(halftone, 7, 100).DefaultHalftone(7);
    X900BaseOptions(b);
    b.ColorDensity(-80, 50, 1, 1);
    X900StatusOptions(b);
    SuctionLast(b, "Use printer settings");
    b.MeasurementSettings().SkipLinSteps(true, true, true);
    EpsonPort(b);
    b.Store();
}

}  // namespace

void BuildWt7900Models(ModelBuilder& b) {
    Wt7900Halftone(b);
    Wt7900Contone(b);
}

void BuildX900HalftoneModels(ModelBuilder& b) {
    const int oem = b.Oem();
    Pro7900Halftone(b);
    ReuseFor(b, 147, 4, "Xerox 9900 HT", "Xerox9900HT",
             oem == 12 ? ByAltNames(b, "EPSON PX-H10000 HT", "EPSON Stylus Pro 9900 HT")
                       : "EPSON Stylus Pro 9900/9910 (PX-H10000) HT",
             "SP9900HT");
    // The 4900 has no Xerox form: it goes out as EPSON even right after a Xerox 9900.
    ReuseFor(b, 3207, 2, nullptr, nullptr,
             oem == 12 ? "EPSON Stylus Pro 4900 HT" : "EPSON Stylus Pro 4900/4910 (PX-H6000) HT", "SP4900HT");
    Pro7890Halftone(b);
    ReuseFor(b, 3204, 4, "Xerox 9890 HT", "Xerox9890HT",
             oem == 12 ? ByAltNames(b, "EPSON PX-H9000 HT", "EPSON Stylus Pro 9890 HT")
                       : "EPSON Stylus Pro 9890/9908 (PX-H9000) HT",
             "SP9890HT");
}

void BuildX900ContoneModels(ModelBuilder& b) {
    const int oem = b.Oem();
    const bool proofing = oem == 12 || oem == 21;
    ContoneBuild(b, 144, 3, "Xerox 7900 CT", "Xerox7900CT",
                 oem == 12 || oem == 19 ? ByAltNames(b, "EPSON PX-H8000", "EPSON Stylus Pro 7900")
                 : oem == 5             ? "EPSON Stylus Pro 7900/7910 (PX-H8000) Contone"
                                        : "EPSON Stylus Pro 7900/7910 (PX-H8000) CT",
                 "SP7900CT", {242, 243}, "Epson AccuPhoto HDR", "Use printer settings");
    // The Xerox short name follows the pattern of the others instead of repeating the 7900's.
    ReuseFor(b, 145, 4, "Xerox 9900 CT", "Xerox9900CT",
             oem == 5    ? "EPSON Stylus Pro 9900/9910 (PX-H10000) Contone"
             : oem == 12 ? ByAltNames(b, "EPSON PX-H10000", "EPSON Stylus Pro 9900")
                         : "EPSON Stylus Pro 9900/9910 (PX-H10000) CT",
             "SP9900CT");
    ContoneBuild(b, 3200, 3, "Xerox 7890 CT", "Xerox7890CT",
                 proofing   ? ByAltNames(b, "EPSON PX-H7000", "EPSON Stylus Pro 7890 Proofing")
                 : oem == 5 ? "EPSON Stylus Pro 7890/7908 (PX-H7000) Contone"
                            : "EPSON Stylus Pro 7890/7908 CT",
                 "SP7890CT", {58, 59}, "Epson AccuPhoto", "Use printer settings");
    // The short name follows the pattern of the others instead of repeating the 7890's; the OEM 5
    // name carries the model number 9908 like every other form of it.
    ReuseFor(b, 3203, 4, "Xerox 9890 CT", "Xerox9890CT",
             proofing   ? ByAltNames(b, "EPSON PX-H9000", "EPSON Stylus Pro 9890 Proofing")
             : oem == 5 ? "EPSON Stylus Pro 9890/9809 (PX-H9000) Contone"
                        : "EPSON Stylus Pro 9890/9908 (PX-H9000) CT",
             "SP9890CT");
    ContoneBuild(b, 3206, 2, nullptr, nullptr,
                 proofing   ? "EPSON Stylus Pro 4900 Proofing"
                 : oem == 5 ? "EPSON Stylus Pro 4900/4910 (PX-H6000) Contone"
                            : "EPSON Stylus Pro 4900/4910 (PX-H6000) CT",
                 "SP4900CT", {242, 243}, "Epson AccuPhoto HDR", "Standard");
}

void BuildX900RgbModels(ModelBuilder& b) {
    const int oem = b.Oem();
    const bool photo = oem == 12 || oem == 21;
    RgbBuild(b, 187, "Xerox 7900 RGB", "Xerox7900RGB",
             oem == 12 ? ByAltNames(b, "EPSON PX-H8000 RGB", "EPSON Stylus Pro 7900 RGB")
                       : "EPSON Stylus Pro 7900/7910 (PX-H8000) RGB",
             "SP7900RGB", {242, 243}, "Epson AccuPhoto HDR");
    ReuseFor(b, 188, 4, "Xerox 9900 RGB", "Xerox9900RGB",
             oem == 12 ? ByAltNames(b, "EPSON PX-H10000 RGB", "EPSON Stylus Pro 9900 RGB")
                       : "EPSON Stylus Pro 9900/9910 (PX-H10000) RGB",
             "SP9900RGB");
    ReuseFor(b, 3208, 2, nullptr, nullptr,
             oem == 12   ? ByAltNames(b, "EPSON PX-H6000 RGB", "EPSON Stylus Pro 4900 Photo")
             : oem == 21 ? "EPSON Stylus Pro 4900 Photo"
                         : "EPSON Stylus Pro 4900/4910 (PX-H6000) RGB",
             "SP4900RGB");
    RgbBuild(b, 3202, "Xerox 7890 RGB", "Xerox7890RGB",
             photo ? ByAltNames(b, "EPSON PX-H7000 RGB", "EPSON Stylus Pro 7890 Photo")
                   : "EPSON Stylus Pro 7890/7908 RGB",
             "SP7890RGB", {58, 59}, "Epson AccuPhoto");
    ReuseFor(b, 3205, 4, "Xerox 9890 RGB", "Xerox9890RGB",
             photo ? ByAltNames(b, "EPSON PX-H9000 RGB", "EPSON Stylus Pro 9890 Photo")
                   : "EPSON Stylus Pro 9890/9908 (PX-H9000) RGB",
             "SP9890RGB");
}
