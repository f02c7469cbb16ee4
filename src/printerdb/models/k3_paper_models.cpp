// The models that take their papers and trays from the fixed K3 paper sets: the Stylus Pro
// 4000, 4800 and 4400 halftone models, the contone and RGB models of the 4800, R2880, R3000 and
// 11880, and the GS6000. Each starts from a cleared record.
#include "printerdb/models/model_builder.h"

namespace {

// ---- Stylus Pro 4000, 4800 and 4400 halftone models ----

void Pro4000Media(ModelBuilder& b) {
    // The codes are not list positions: 31 stands between 1 and 2, and 19 comes before 16. Moving
    // an entry must not change its code.
    b.Media("User defined", 0)
        .Media("Photo Quality Ink Jet Paper", 1)
        .Media("Single weight Matte Paper", 31)
        .Media("Archival Matte Paper", 2)
        .Media("Enhanced Matte Paper", 12)
        .Media("Premium Glossy Photo Paper", 13)
        .Media("Premium Semigloss Photo Paper", 14)
        .Media("Premium Luster Photo Paper", 15)
        .Media("Premium Luster Photo Paper (250)", 19)
        .Media("Premium Glossy Photo Paper (250)", 16)
        .Media("Premium Semigloss Photo Paper (250)", 17)
        .Media("Premium Semimatte Photo Paper (250)", 18)
        .Media("Proofing Paper Semimatte", 24)
        .Media("Watercolor Paper - Radiant White", 7)
        .Media("Smooth Fine Art Paper", 20)
        .Media("Textured Fine Art Paper", 21)
        .Media("Velvet Fine Art Paper", 10)
        .Media("Plain Paper", 27)
        .Media("Tracing Paper", 29);
    // RavEdiz goes out for every OEM number except 5 and 11, always as the last entry. The 10600
    // and 7600 models repeat this test, so a new exception has to be made there as well.
    if (!b.OemIs({5, 11})) b.Media("RavEdiz", 4099);
}

// Adds options only and does not store the record; Pro4000Rest does that once this returns.
void Pro4000Options(ModelBuilder& b) {
    // Each choice pairs a code with its own value: "-1" is code 201 with 25, "-4" is code 204 with
    // 3. The GS6000 uses code 200 for "Standard" too, but with 0 instead of 51, so the two lists
    // cannot be merged.
    b.Option("Paper suction", 9, 0,
             {{200, "Standard", 51}, {201, "-1", 25}, {202, "-2", 15}, {203, "-3", 5}, {204, "-4", 3}})
        .Option("Cutting method", 10, 0,
                {{110, "Standard", 0}, {111, "Thin Paper", 1}, {112, "Very Thin Paper", 2}})
        .PrintDirection()
        .Borderless()
        .AutoCut(true)
        .Option("Print vertical line", 5, 0, {{28, "Off", 0}, {27, "On", 1}})
        .Option("Paper feed adjustment", 11, 0);
}

// What the three have in common after their resolutions and colour modes.
void Pro4000Rest(ModelBuilder& b) {
    // The qualities carry 1 and 2 while the resolutions list 0 and 1: both go out as they are.
    b.Quality("Normal", 1).Quality("Super", 2).K3Papers();
    // The default is picked per model after the same plug-in call: 4 here, 3 for the GS6000.
    b.PlugInHalftones(true).DefaultHalftone(4);
    Pro4000Media(b);
    Pro4000Options(b);
    // Store ends the record, so the caller must have set names, resolutions, colour modes and inks
    // before it calls Pro4000Rest. A setting added after that call would come too late for the
    // stored record.
    b.Store();
}

// Sets what is special to this model, then hands over to Pro4000Rest, which also stores it. The
// 4800 and 4400 follow the same pattern.
void Pro4000(ModelBuilder& b) {
    b.Fresh(131).Epson().Names("EPSON Stylus Pro 4000 (PX-6000)", "SP4000HT").WidthClass(2);
    b.Resolution(2880, 1440, {0, -1}).NormalSuperResolutions().DefaultResolution(720, 720);
    // ValidInks is the union of the inks named by the modes: 49 and 81 belong to both, 66 to CMYK
    // alone. A new ink in a mode needs a place here too.
    b.ColorMode("CMYKcmk", 7, 7, {49, 81, -1}).ColorMode("CMYK", 4, 4, {66, 49, 81}).ValidInks({49, 81, 66});
    Pro4000Rest(b);
}

void Pro4800(ModelBuilder& b) {
    b.Fresh(133).Epson().Names("EPSON Stylus Pro 4800 (PX-6500)", "SP4800HT").WidthClass(2);
    b.Resolution(2880, 1440, {0, -1})
        .Resolution(1440, 1440, {0, -1})
        .NormalSuperResolutions()
        .DefaultResolution(1440, 720);
    // Both modes take the same two inks, so the union is just 49 and 81; ink 66 of the 4000 is not
    // offered.
    b.ColorMode("CMYKcmkk", 7, 7, {49, 81, -1}).ColorMode("CMYK", 4, 4, {49, 81}).ValidInks({49, 81});
    Pro4000Rest(b);
}

void Pro4400(ModelBuilder& b) {
    b.Fresh(132).Epson().Names("EPSON Stylus Pro 4400 (PX-6200S)", "SP4400HT").WidthClass(2);
    b.NormalSuperResolutions().DefaultResolution(720, 720);
    // A single mode, with ink 67 in place of the 49 and 81 of the other two models.
    b.ColorMode("CMYK", 4, 4, {66, 67}).ValidInks({66, 67});
    Pro4000Rest(b);
}

// ---- contone and RGB models of the 4800, R2880, R3000 and 11880 ----

void ContoneStart(ModelBuilder& b, int id, const char* name, const char* shortName, int widthClass) {
    // Opens the record but leaves it unstored; each caller adds its own parts and ends with Store.
    // The 11880 does these steps itself because its names depend on the OEM.
    b.Fresh(id).Epson().Names(name, shortName).WidthClass(widthClass).ExportMediaModes();
}

// Papers, media and the printer's own halftoning, the same for the four.
void ContoneCommon(ModelBuilder& b) {
    // Every caller adds a 720 x 720 resolution before this runs, so the default names an entry
    // that exists.
    b.DefaultResolution(720, 720).K3Papers().ContoneMedia();
    // The code 7 given to the halftone is the one chosen as default; change both together.
    b.Halftone("Printer Halftone", 7, 100).DefaultHalftone(7);
}

void Pro4800Contone(ModelBuilder& b) {
    ContoneStart(b, 137, "EPSON Stylus Pro 4800 (PX-6500) CT", "SP4800CT", 2);
    // The lists hold quality codes, with -1 filling up to seven places, one for each quality
    // below. 360 x 360 offers 0, 1 and 2, and 720 x 720 offers 4, 6, 7 and 8. Codes 3 and 5 are
    // not used, so a code is not a position: "1440 x 720 dpi/Normal" is the fifth quality but has
    // code 6.
    b.Resolution(360, 360, {0, 1, 2, -1, -1, -1, -1}).Resolution(720, 720, {4, 6, 7, 8, -1, -1, -1});
    b.Quality("360 x 360 dpi/Normal", 0)
        .Quality("360 x 720 dpi/Normal", 1)
        .Quality("720 x 360 dpi/Normal", 2)
        .Quality("720 x 720 dpi/Normal", 4)
        .Quality("1440 x 720 dpi/Normal", 6)
        .Quality("1440 x 720 dpi/Super", 7)
        .Quality("2880 x 1440 dpi/Super", 8);
    ContoneCommon(b);
    b.ColorMode("CMYK", 4, 4, {55, -1}).ValidInks({55});
    b.PrintDirection().Borderless().AutoCut(true).Store();
}

void RgbModes(ModelBuilder& b) {
    // The two modes differ in the second argument, 37 against 41, and share 37 as the third.
    b.ColorMode("RGB Device", 37, 37, {58, 59})
        .ColorMode("RGB Colorimetric", 41, 37, {58, 59})
        .ValidInks({58, 59});
}

void RgbResolutions(ModelBuilder& b) {
    // Quality 1 is listed twice: 360 x 360 offers 0 and 1, 720 x 720 offers 1 to 4. Both RGB
    // models use these lists, so each must define exactly the codes 0 to 4.
    b.Resolution(360, 360, {0, 1, -1, -1, -1}).Resolution(720, 720, {1, 2, 3, 4, -1});
}

void PhotoR2880Rgb(ModelBuilder& b) {
    // The display name ends in a blank; hosts match it as it is.
    ContoneStart(b, 190, "EPSON Stylus Photo R2880 (PX-5600) RGB ", "Ph2880RGB", 2);
    RgbResolutions(b);
    b.Quality("360 x 360 dpi/Normal", 0)
        .Quality("720 x 720 dpi/Normal", 1)
        .Quality("1440 x 720 dpi/Normal", 2)
        .Quality("1440 x 1440 dpi/Super", 3)
        .Quality("5760 x 1440 dpi/Super", 4);
    ContoneCommon(b);
    RgbModes(b);
    b.PrintDirection().Borderless().Option("Fixed print mode", 59, 0);
    b.SkipLinSteps(true, true, true).Store();
}

void PhotoR3000Rgb(ModelBuilder& b) {
    ContoneStart(b, 200, "EPSON Stylus Photo R3000 (PX-5V) RGB ", "PhR3000RGB", 2);
    RgbResolutions(b);
    // Same codes as the R2880 under other labels; RgbResolutions relies on the codes, not on the
    // text.
    b.Quality("360 x 360 dpi/Draft", 0)
        .Quality("720 x 720 dpi/Fine", 1)
        .Quality("1440 x 720 dpi/SuperFine", 2)
        .Quality("1440 x 1440 dpi/SuperPhoto", 3)
        .Quality("5760 x 1440 dpi/SuperPhoto", 4);
    ContoneCommon(b);
    RgbModes(b);
    // The colour density setting is the one option the R2880 does not have.
    b.PrintDirection().Borderless().ColorDensity(-80, 50, 1, 1).Option("Fixed print mode", 59, 0);
    b.SkipLinSteps(true, true, true).Store();
}

void Pro11880Contone(ModelBuilder& b) {
    b.Fresh(167).WidthClass(4).ExportMediaModes();
    // The OEM decides maker and names only; everything after this is common. OEM 5 gets a longer
    // display name but keeps the short name SP11880CT.
    if (b.Oem() == 7)
        b.Xerox().Names("Xerox 11880 CT", "Xerox11880CT");
    else if (b.Oem() == 5)
        b.Epson().Names("EPSON Stylus Pro 11880 (PX-20000) Contone", "SP11880CT");
    else
        b.Epson().Names("EPSON Stylus Pro 11880 (PX-20000) CT", "SP11880CT");
    // Nine places, one for each quality code from 0 to 8: 360 x 360 takes 0 to 3 and 720 x 720
    // takes 4 to 8.
    b.Resolution(360, 360, {0, 1, 2, 3, -1, -1, -1, -1, -1})
        .Resolution(720, 720, {4, 5, 6, 7, 8, -1, -1, -1, -1});
    b.NineQualities();
    ContoneCommon(b);
    b.ColorMode("CMYK", 4, 4, {58}).ValidInks({58});
    b.ContoneOptions(true).Option("Paper feed adjustment", 11, 0).Option("Fixed print mode", 59, 0).Store();
}

}  // namespace

// Each of the three starts with Fresh and stores itself, so none takes settings from the one
// before.
void BuildPro4000To4400Models(ModelBuilder& b) {
    Pro4000(b);
    Pro4800(b);
    Pro4400(b);
}

void BuildContoneAndRgbModels(ModelBuilder& b) {
    Pro4800Contone(b);
    PhotoR2880Rgb(b);
    PhotoR3000Rgb(b);
    Pro11880Contone(b);
}

void BuildGs6000Model(ModelBuilder& b) {
    b.Fresh(148).Epson().Names("EPSON Stylus Pro GS6000", "GS6000HT").WidthClass(4);
    // Every quality at every resolution; the dot sizes differ per resolution.
    const std::vector<int> qualities{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // The last list counts from 0 to 2, while the dot sizes below carry 6, 7 and 8; do not put
    // those codes in here.
    b.ResolutionDots(720, 360, qualities, {2, -1, -1})
        .ResolutionDots(540, 720, qualities, {0, 1, -1})
        .ResolutionDots(720, 720, qualities, {0, 1, -1})
        .ResolutionDots(1440, 720, qualities, {1, -1, -1})
        .ResolutionDots(1440, 1440, qualities, {2, -1, -1})
        .DefaultResolution(720, 720);
    // The codes must stay the same twelve, 0 to 11, as in the qualities list above, since every
    // resolution refers to all of them.
    b.Quality("Low A", 0)
        .Quality("Low B", 1)
        .Quality("Medium A", 2)
        .Quality("Medium B", 3)
        .Quality("Medium C", 4)
        .Quality("Medium D", 5)
        .Quality("High A", 6)
        .Quality("High B", 7)
        .Quality("High C", 8)
        .Quality("High D", 9)
        .Quality("Extra High A", 10)
        .Quality("Extra High B", 11);
    b.DotSize("Variable Normal", 6, false).DotSize("Variable Fine", 7, false).DotSize("Fixed", 8, false);
    b.K3Papers();
    b.Media("Normal", 1)
        .Media("2 Layers", 2)
        .Media("3 Layers", 3)
        .Media("4 Layers", 4)
        .Media("5 Layers", 5)
        .Media("6 Layers", 6)
        .Media("7 Layers", 7)
        .Media("8 Layers", 8)
        .Media("9 Layers", 9);
    b.ColorMode("CMYKOGcm", 30, 30, {240}, {3, 4, -1}).ColorMode("CMYK", 4, 4, {240}, {6, -1, -1});
    // Drops whatever inks the record holds by now, so it has to stay ahead of the ValidInks call
    // that names 240.
    b.Record().inkIDs.clear();
    b.ValidInks({240});
    b.PlugInHalftones(true).DefaultHalftone(3);
    b.PrintDirection()
        .DryTime(0, 60, 1, 1)
        .Option("Paper feed adjustment", 11, 0)
        .Option("Paper suction", 9, 0, {{200, "Standard", 0}, {201, "Low", 1}, {202, "High", 2}});
    // The heaters share 30.0, 50.0 and 1.0 and differ in code and last figure, which falls from
    // 47.0 through 42.0 to 40.0.
    b.Heater("Pre Heater", 19, 30.0, 50.0, 1.0, 47.0)
        .Heater("Platen Heater", 51, 30.0, 50.0, 1.0, 42.0)
        .Heater("After Heater", 67, 30.0, 50.0, 1.0, 40.0);
    b.Store();
}
