// The oldest models of the table: the Stylus Color 1520/3000, the Stylus Pro 5000/5500, the
// 10000/10600, the 7000/9000/7500/9500 and 7600/9600 with their Agfa and Xerox names, and the
// Stylus Photo 2100/2200 and R2400. They carry their own papers and trays; aliases and the wider
// sister models reuse the record stored before them.
#include "printerdb/models/model_builder.h"

namespace {

// Margins in 1/100 mm.
constexpr PaperMargins kRoll{300, 300, 300, 300};
// Three margins are 3 mm and the last is 14 mm. Sheets use this, rolls the even 3 mm of kRoll.
constexpr PaperMargins kSheet{300, 300, 300, 1400};
// Negative margins reach 3 mm beyond the paper edge. Each Papers call that uses them also passes
// true as its last argument; keep the two together.
constexpr PaperMargins kOverspray{-300, -300, -300, -300};

// The sheet sizes from A1 down that the 7000 to 9600 take.
constexpr int kA1ToA4[] = {253, 254, 256, 257, 258, 259, 260, 261, 262, 263, 264};
// The 44-inch sheet sizes above A1.
constexpr int k44InchSheets[] = {281, 175, 177, 178, 182, 25};

// For models without SE2. The default halftone must then be 3 or 6; those that default to 4 need
// HalftonesSe1Se2Screening.
void HalftonesSe1Screening(ModelBuilder& b) {
    b.Halftone("Error diffusion (SE1)", 3, 100).Halftone("Screening", 6, 100);
}

void HalftonesSe1Se2Screening(ModelBuilder& b) {
    b.Halftone("Error diffusion (SE1)", 3, 100)
        .Halftone("Stochastic screening (SE2)", 4, 100)
        .Halftone("Screening", 6, 100);
}

void PrintVerticalLine(ModelBuilder& b) {
    // The codes run against the values: Off is 28 with value 0, On is 27 with value 1.
    b.Option("Print vertical line", 5, 0, {{28, "Off", 0}, {27, "On", 1}});
}

// ---- Stylus Color 1520 and 3000, Stylus Pro 5000 and 5500 ----

void StylusColorStart(ModelBuilder& b, int id, const char* name, const char* shortName) {
    // Opens the record with the three resolutions the four models share. The caller still has to
    // set the default resolution, and 360 x 360 where the model has it, and must finish with
    // StylusColorEnd.
    b.Fresh(id).Epson().Names(name, shortName).WidthClass(2);
    // {0, 1} offers both qualities, {0, -1} just the first; -1 fills the empty place.
    b.Resolution(1440, 720, {0, 1}).Resolution(720, 720, {0, 1}).Resolution(720, 360, {0, -1});
}

void StylusColorEnd(ModelBuilder& b, int inkID) {
    // These models accept one ink each, whatever the colour mode: 0 for the first three, 1 for the
    // 5500.
    b.ValidInks({inkID});
    HalftonesSe1Screening(b);
    // Store comes last, so papers, trays, dot sizes and colour modes must all be in place before
    // StylusColorEnd is called.
    b.DefaultHalftone(3).PrintDirection().Store();
}

void Pro5000Papers(ModelBuilder& b) {
    // The list names all four trays defined below, including 0 for "Automatic", so every paper can
    // be fed from each of them.
    const std::vector<int> trays{1, 2, 13, 0};
    // Paper 256 stands apart because its first two margins are 5 mm instead of 3 mm.
    b.Papers({256}, trays, {500, 500, 300, 1400}).Papers({257, 259, 260, 261, 262, 263, 264}, trays, kSheet);
    b.Tray("Automatic", 0, 257, false, false)
        .Tray("Upper Tray", 1, 257, false, false)
        .Tray("Lower Tray", 2, 257, false, false)
        .Tray("Single Sheet", 13, 257, false, false)
        .DefaultTray(1);
}

void StylusColor1520(ModelBuilder& b) {
    StylusColorStart(b, 104, "EPSON Stylus COLOR 1520 (MJ-6000C)", "SC1520");
    b.Resolution(360, 360, {0, -1}).DefaultResolution(720, 720);
    b.Quality("Normal", 1).Quality("Super", 2);
    // Continuous papers go to trays 9 and 12, the roll and the tractor; cut sheets go to 1 and 13.
    // The lists are filled to four places, one for each tray of the model.
    const std::vector<int> roll{9, 12, -1, -1}, sheet{1, 13, -1, -1};
    b.Papers({42, 43, 38, 57, 156, 268, 170, 173, 272, 181}, roll, {500, 500, 300, 1400})
        .Papers({255, 256, 257, 259, 260, 261, 262, 263, 264}, sheet, kSheet);
    b.Tray("Paper Tray", 1, 257, false, false)
        .Tray("Single Sheet", 13, 257, false, false)
        .Tray("Roll", 9, 255, true, false)
        .Tray("Tractor", 12, 255, true, false)
        .DefaultTray(1);
    b.ColorMode("CMYK", 4, 4);
    StylusColorEnd(b, 0);
}

void StylusColor3000(ModelBuilder& b) {
    StylusColorStart(b, 105, "EPSON Stylus COLOR 3000 (MJ-8000C)", "SC3000");
    b.Resolution(360, 360, {0, -1}).DefaultResolution(720, 720);
    b.Quality("Normal", 1).Quality("Super", 2);
    const std::vector<int> roll{9, 12, -1, -1}, sheet{1, 13, -1, -1};
    // The two differ in the second margin alone: 5 mm in the first, 3 mm in the other.
    constexpr PaperMargins wide{500, 500, 300, 1400}, narrowRight{500, 300, 300, 1400};
    // Paper 40 has a second margin of its own, 10.87 mm. The rows alternate between margin sets so
    // that the papers are added in this order; joining rows with equal margins would change it.
    b.Papers({40}, roll, {500, 1087, 300, 1400})
        .Papers({41}, roll, wide)
        .Papers({42, 43, 38, 57}, roll, narrowRight)
        .Papers({156}, roll, wide)
        .Papers({268, 170, 173}, roll, narrowRight)
        .Papers({273}, roll, wide)
        .Papers({272, 181}, roll, narrowRight);
    // Here 254, 256 and 258 have the wider 5 mm margins, while 257 and those from 259 on use the
    // usual sheet margins.
    b.Papers({254, 256}, sheet, wide)
        .Papers({257}, sheet, kSheet)
        .Papers({258}, sheet, wide)
        .Papers({259, 260, 261, 262, 263, 264}, sheet, kSheet);
    b.Tray("Paper Tray", 1, 257, false, false)
        .Tray("Single Sheet", 13, 257, false, false)
        .Tray("Roll", 9, 254, true, false)
        .Tray("Tractor", 12, 254, true, false)
        .DefaultTray(1);
    b.ColorMode("CMYK", 4, 4);
    StylusColorEnd(b, 0);
}

void StylusPro5000(ModelBuilder& b) {
    StylusColorStart(b, 106, "EPSON Stylus Pro 5000 (PM-5000)", "SP5000");
    b.Resolution(360, 360, {0, -1}).DefaultResolution(720, 720);
    b.Quality("Normal", 1).Quality("Super", 2);
    Pro5000Papers(b);
    // The codes belong to this model: "Standard" is 2 and "Fine" 1 here, but 3 and 2 on the 5500.
    // Look up a dot size by code only together with its model.
    b.DotSize("Auto", 0, false).DotSize("Standard", 2, false).DotSize("Fine", 1, false);
    b.DotSize("Superfine", 4, false);
    b.ColorMode("CMYK", 4, 4).ColorMode("CMYKcm", 6, 6);
    StylusColorEnd(b, 0);
}

void StylusPro5500(ModelBuilder& b) {
    StylusColorStart(b, 107, "EPSON Stylus Pro 5500 (MC-5000)", "SP5500");
    // This model adds no 360 x 360, and its default is the 1440 x 720 that StylusColorStart has
    // added.
    b.DefaultResolution(1440, 720);
    b.Quality("Normal", 1).Quality("Super", 2);
    Pro5000Papers(b);
    b.DotSize("Standard", 3, false).DotSize("Fine", 2, false).DotSize("Superfine", 1, false);
    b.DotSize("Variable", 16, true);
    b.ColorMode("CMYK", 4, 4).ColorMode("CMYKcm", 6, 6);
    StylusColorEnd(b, 1);
}

// ---- Stylus Pro 10000 and 10600 ----

void Pro10000Block(ModelBuilder& b, int id, bool ultraChrome) {
    // The id picks the names, and ultraChrome picks inks, modes, halftone and media, so the two
    // must agree: 155 and 156 go with false, 159 with true. Any other id would match none of the
    // tests below and get no maker or names.
    b.Fresh(id).WidthClass(4);
    if (id == 155) b.Epson().Names("EPSON Stylus Pro 10000/10600 Photo Dye (PM-10000C)", "SP10000");
    if (id == 156) b.Epson().Names("EPSON Stylus Pro 10000/10600 ColorFast (MC-10000)", "SP10000CF");
    if (id == 159) {
        if (b.Oem() == 7)
            b.Xerox().Names("Xerox 10600", "Xerox10600");
        else
            b.Epson().Names("EPSON Stylus Pro 10600 UltraChrome (PX-10000)", "SP10600");
    }
    // Decides whether the two upper resolutions offer a second quality. With ultraChrome false the
    // lists become {0, 1}, with true {0, -1}.
    const int fine = ultraChrome ? -1 : 1;
    b.Resolution(1440, 720, {0, fine})
        .Resolution(720, 720, {0, fine})
        .Resolution(720, 360, {0, -1})
        .Resolution(360, 360, {0, -1})
        .DefaultResolution(720, 720);
    b.Quality("Normal", 1).Quality("Super", 2);
    // Rolls feed from tray 9 and sheets from 13. The smaller sheets are written out because
    // kA1ToA4 also holds 253, 254 and 258, which this model does not list.
    b.Papers({18, 20, 21, 22, 24}, {9, -1}, kRoll)
        .Papers(k44InchSheets, {13, -1}, kSheet)
        .Papers({256, 257, 259, 260, 261, 262, 263, 264}, {13, -1}, kSheet);
    b.Tray("Roll", 9, 18, true, false).Tray("Single Sheet", 13, 25, false, false).DefaultTray(9);
    // The closing true marks the two variable sizes; the fixed ones pass false.
    b.DotSize("Standard", 3, false)
        .DotSize("Fine", 2, false)
        .DotSize("Superfine", 1, false)
        .DotSize("Variable Fine", 16, true)
        .DotSize("Variable Normal", 17, true);
    if (ultraChrome) {
        // Two modes share the value 4: the doubled matte black and the photo/matte kit.
        b.ColorMode("CMYKcm", 6, 6, {33, 65, -1})
            .ColorMode("2xCMYK", 4, 4, {66, -1, -1})
            .ColorMode("CMYK", 4, 4, {33, 65, -1})
            .ValidInks({33, 65, 66});
    } else {
        // Both dye and ColorFast models come through here, and the id tells the inks apart: 155
        // gives 0, 156 gives 1.
        b.ColorMode("CMYK", 4, 4).ColorMode("CMYKcm", 6, 6).ValidInks({id == 155 ? 0 : 1});
    }
    HalftonesSe1Se2Screening(b);
    // Both possible defaults, 3 and 4, are among the three halftones just added.
    b.DefaultHalftone(ultraChrome ? 4 : 3);
    if (ultraChrome) {
        b.Media("User defined", 0);
        if (!b.OemIs({5, 11})) b.Media("RavEdiz", 4099);
    }
    b.PrintDirection().AutoCut(true);
    PrintVerticalLine(b);
    b.Option("Paper feed adjustment", 11, 0).Store();
}

// ---- Stylus Pro 7000, 9000, 7500 and 9500 ----

void Pro7000Block(ModelBuilder& b, int id, const char* name, const char* shortName, bool superfine,
                  int inkID) {
    // Builds the 24-inch 7000 and 7500, and stores them so that the 44-inch models can start from
    // the result.
    b.Fresh(id).Epson().Names(name, shortName).WidthClass(3);
    // Unlike the other models here, the lists use the same codes as the qualities, 0 to 2. 1440 x
    // 720 leaves out 0, so "Fast" is not offered there.
    b.Resolution(1440, 720, {1, 2, -1})
        .Resolution(720, 720, {0, 1, 2})
        .Resolution(720, 360, {0, 1, 2})
        .Resolution(360, 360, {0, 1, 2})
        .DefaultResolution(720, 720);
    b.Quality("Fast", 0).Quality("Normal", 1).Quality("Super", 2);
    // The 7000 takes nine roll papers, the 7500 just 22. The test is on the id, so another model
    // built here would get the short list.
    if (id == 152)
        b.Papers({22, 37, 280, 279, 40, 41, 49, 272, 38}, {9, -1}, kRoll);
    else
        b.Papers({22}, {9, -1}, kRoll);
    b.Papers(kA1ToA4, {13, -1}, kSheet);
    b.Tray("Roll", 9, 22, true, false).Tray("Single Sheet", 13, 253, false, false).DefaultTray(9);
    b.DotSize("Auto", 0, false).DotSize("Standard", 3, false).DotSize("Fine", 2, false);
    // The 9000 inherits this size from the 7000; the 9500 goes without it, as the 7500 does.
    if (superfine) b.DotSize("Superfine", 1, false);
    b.ColorMode("CMYK", 4, 4).ColorMode("CMYKcm", 6, 6).ValidInks({inkID});
    HalftonesSe1Screening(b);
    b.DefaultHalftone(3).PrintDirection().AutoCut(true);
    PrintVerticalLine(b);
    b.Store();
}

// The 44-inch sister of a 24-inch model: the record stored before it with its own papers and trays.
void Pro9000Papers(ModelBuilder& b, std::initializer_list<int> rollPapers) {
    // The reused record still holds the papers and trays of the smaller model. Without this they
    // would stay in the list next to the new ones. Resolutions, qualities, dot sizes, modes and
    // options are kept.
    b.DropPapersAndTrays();
    b.Papers(rollPapers, {9, -1}, kRoll)
        .Papers(k44InchSheets, {13, -1}, kSheet)
        .Papers(kA1ToA4, {13, -1}, kSheet);
    // The trays now name 18 and 25, the larger papers, where the 24-inch models have 22 and 253.
    b.Tray("Roll", 9, 18, true, false).Tray("Single Sheet", 13, 25, false, false).DefaultTray(9);
}

// ---- Stylus Pro 7600 and 9600 ----

void Pro7600(ModelBuilder& b) {
    b.Fresh(158);
    if (b.Oem() == 7)
        b.Xerox().Names("Xerox 7600", "Xerox7600");
    else
        b.Epson().Names("EPSON Stylus Pro 7600 (PX-7000)", "SP7600");
    b.WidthClass(3);
    b.Resolution(2880, 1440, {0, -1}).NormalSuperResolutions().DefaultResolution(720, 720);
    b.Quality("Normal", 1).Quality("Super", 2);
    // Papers that can also be printed borderless are listed twice, once with normal margins and
    // once with overspray. Roll paper 37 and sheet 289 have no second row.
    b.Papers({22, 37, 280, 279, 40, 41, 49, 272, 38}, {9, -1}, kRoll)
        .Papers({22, 280, 279, 40, 41, 49, 272, 38}, {9, -1}, kOverspray, true)
        .Papers({289}, {13, -1}, kSheet)
        .Papers(kA1ToA4, {13, -1}, kSheet)
        .Papers(kA1ToA4, {13, -1}, kOverspray, true);
    // The last flag is true for both trays because each has overspray papers; the 7000 and 9000,
    // which have none, pass false.
    b.Tray("Roll", 9, 22, true, true).Tray("Single Sheet", 13, 253, false, true).DefaultTray(9);
    // Two modes share the value 6: the doubled matte black and the dye kit.
    b.ColorMode("CMYKcmk", 7, 7, {49, 81, -1, -1})
        .ColorMode("CMYKcm (2xMatte)", 6, 6, {66, -1, -1, -1})
        .ColorMode("CMYK", 4, 4, {49, 81, -1, -1})
        .ColorMode("CMYKcm", 6, 6, {128, -1, -1, -1})
        .ValidInks({49, 81, 66, 128});
    HalftonesSe1Se2Screening(b);
    b.DefaultHalftone(4);
    b.Media("User defined", 0);
    if (!b.OemIs({5, 11})) b.Media("RavEdiz", 4099);
    // The same suction and cutting choices as in Pro4000Options, kept as a separate copy, so a
    // change to one does not reach the other.
    b.Option("Paper suction", 9, 0,
             {{200, "Standard", 51}, {201, "-1", 25}, {202, "-2", 15}, {203, "-3", 5}, {204, "-4", 3}})
        .Option("Cutting method", 10, 0,
                {{110, "Standard", 0}, {111, "Thin Paper", 1}, {112, "Very Thin Paper", 2}})
        .PrintDirection()
        .AutoCut(true)
        .Borderless();
    PrintVerticalLine(b);
    // The record must be stored here, because the aliases and the 9600 are made from it.
    b.Option("Paper feed adjustment", 11, 0).Store();
}

void Pro9600(ModelBuilder& b) {
    // The record stored just before is the Agfa alias 1156, so both branches below have to set the
    // maker as well as the names, or the 9600 would go out under Agfa.
    b.Reuse(157);
    if (b.Oem() == 7)
        b.Xerox().Names("Xerox 9600", "Xerox9600");
    else
        b.Epson().Names("EPSON Stylus Pro 9600 (PX-9000)", "SP9600");
    // Papers and trays of the 7600 go before the longer lists are added; inks, halftones, media
    // and options stay as the 7600 set them.
    b.WidthClass(4).DropPapersAndTrays();
    // In the overspray rows the rolls 20 and 37 are missing, and of the 44-inch sheets only 25 has
    // one. Sheet 288 has normal margins only.
    b.Papers({18, 20, 21, 278, 22, 37, 280, 279, 40, 41, 49, 272, 38}, {9, -1}, kRoll)
        .Papers({18, 21, 278, 22, 280, 279, 40, 41, 49, 272, 38}, {9, -1}, kOverspray, true)
        .Papers({288}, {13, -1}, kSheet)
        .Papers(k44InchSheets, {13, -1}, kSheet)
        .Papers(kA1ToA4, {13, -1}, kSheet)
        .Papers({25}, {13, -1}, kOverspray, true)
        .Papers(kA1ToA4, {13, -1}, kOverspray, true);
    b.Tray("Roll", 9, 18, true, true).Tray("Single Sheet", 13, 25, false, true).DefaultTray(9);
    b.Store();
}

// ---- Stylus Photo 2100/2200 and R2400 ----

void PhotoPapersAndTrays(ModelBuilder& b, bool manualTrayBorderless) {
    // Both models get the same four rows, overspray for tray 13 included. They differ just in the
    // flag of the manual tray, true for the 2100 and false for the R2400.
    b.Papers({268, 38}, {9, -1, -1}, kRoll)
        .Papers({268, 38}, {9, -1, -1}, kOverspray, true)
        .Papers({285, 256, 269, 259, 260, 261, 262, 263, 264, 265, 266}, {1, 13, -1}, kSheet)
        .Papers({256, 269, 259, 260, 261, 262, 263, 264, 265, 266}, {1, 13, -1}, kOverspray, true);
    b.Tray("Cut Sheet", 1, 269, false, true)
        .Tray("Roll", 9, 268, true, true)
        .Tray("Manual Tray", 13, 269, false, manualTrayBorderless)
        .DefaultTray(1);
}

void Photo2100(ModelBuilder& b) {
    b.Fresh(129).Epson().Names("EPSON Stylus Photo 2100/2200 (PM-4000PX)", "SP2100").WidthClass(2);
    b.Resolution(1440, 720, {0, -1}).Resolution(720, 720, {0, -1}).DefaultResolution(720, 720);
    b.Quality("Normal", 1);
    PhotoPapersAndTrays(b, true);
    // The modes name no inks of their own; ValidInks alone gives 49 and 81.
    b.ColorMode("CMYKcmk", 7, 7).ColorMode("CMYK", 4, 4).ValidInks({49, 81});
    HalftonesSe1Se2Screening(b);
    b.DefaultHalftone(4).PrintDirection().Borderless();
    // Cutting has three choices here, with "Double Cut" as value 2, so the model uses its own
    // option and does not call AutoCut.
    b.Option("Cutting", 3, 0, {{21, "Autocut on", 1}, {22, "Autocut off", 0}, {115, "Double Cut", 2}})
        .Option("Fixed print mode", 59, 0);
    b.PortType(12, 4).Store();
}

void PhotoR2400(ModelBuilder& b) {
    b.Fresh(134).Epson().Names("EPSON Stylus Photo R2400 (PX-5500)", "SP2400").WidthClass(2);
    // One quality is all this model has, so the lists hold a single 0 without a filler.
    b.Resolution(1440, 1440, {0}).Resolution(1440, 720, {0}).DefaultResolution(1440, 720);
    b.Quality("Normal", 1);
    PhotoPapersAndTrays(b, false);
    b.ColorMode("CMYKcmkk", 7, 7).ColorMode("CMYK", 4, 4).ValidInks({49, 81});
    // Written out because this model has no "Screening", which both halftone helpers would add.
    b.Halftone("Error diffusion (SE1)", 3, 100).Halftone("Stochastic screening (SE2)", 4, 100);
    b.DefaultHalftone(4);
    // "User defined" is 255 here, as 0 belongs to "Plain Paper". Code that takes 0 for user
    // defined, as it is on the 7600, would pick the wrong paper.
    b.Media("User defined", 255)
        .Media("Plain Paper", 0)
        .Media("Photo Quality Ink Jet Paper", 3)
        .Media("Matte Paper - Heavyweight", 5)
        .Media("Premium Glossy Photo Paper", 11)
        .Media("Premium Semigloss Photo Paper", 12)
        .Media("Premium Luster Photo Paper", 13)
        .Media("Enhanced Matte Paper", 15)
        .Media("Double-Sided Matte Paper", 22)
        .Media("Watercolor Paper - Radiant White", 16)
        .Media("Velvet Fine Art Paper", 25)
        .Media("UltraSmooth Fine Art Paper", 39)
        .Media("EPSON Proofing Semimatte", 26);
    b.PrintDirection().Borderless().Store();
}

}  // namespace

// Order is free here: each model starts with Fresh and none reuses another.
void BuildStylusColorAndPro5000Models(ModelBuilder& b) {
    StylusColor1520(b);
    StylusColor3000(b);
    StylusPro5000(b);
    StylusPro5500(b);
}

// The 159 block has to come last of the three, because the alias 1604 copies the record stored
// right before it.
void BuildPro10000Models(ModelBuilder& b) {
    Pro10000Block(b, 155, false);
    Pro10000Block(b, 156, false);
    Pro10000Block(b, 159, true);
    // The Xerox 10600 is the 10600 as just built, under its own identity.
    b.Reuse(1604).Xerox().Names("Xerox 10600", "Xerox10600").WidthClass(4).Store();
}

void BuildPro7000To9500Models(ModelBuilder& b) {
    // Build order matters in this function: 1152 starts from the 7000, 151 from 1152, and 153 from
    // the 7500.
    Pro7000Block(b, 152, "EPSON Stylus Pro 7000 (PM-7000C)", "SP7000", true, 0);
    b.Reuse(1152).Agfa().Names("AgfaJet Sherpa 24", "AgfaJetS24").WidthClass(3).Store();
    // The record before this one is the Agfa alias, so the maker is set back to Epson here.
    b.Reuse(151).Epson().Names("EPSON Stylus Pro 9000 (PM-9000C)", "SP9000").WidthClass(4);
    Pro9000Papers(b, {18, 20, 21, 24, 22, 37, 280, 279, 40, 41, 49, 272, 38});
    b.Store();

    // Starts again from a cleared record, so nothing of the 9000 carries over to the 7500 and
    // 9500.
    Pro7000Block(b, 154, "EPSON Stylus Pro 7500 (MC-7000)", "SP7500", false, 1);
    // The 9500 keeps the manufacturer of the 7500.
    b.Reuse(153).Names("EPSON Stylus Pro 9500 (MC-9000)", "SP9500").WidthClass(4);
    Pro9000Papers(b, {18, 20, 21, 24, 22});
    b.Store();
}

void BuildPro7600And9600Models(ModelBuilder& b) {
    Pro7600(b);
    // With OEM 7 the 7600 already bears this maker and these names, and the alias then differs
    // from it by its id alone. With other OEMs it adds the Xerox names beside the Epson ones.
    b.Reuse(1600).Xerox().Names("Xerox 7600", "Xerox7600").WidthClass(3).Store();
    b.Reuse(1156).Agfa().Names("AgfaJet Sherpa 24m", "AgfaJetS24m").WidthClass(3).Store();
    // Pro9600 builds on the 7600 chain above, so it cannot be called on its own or moved ahead of
    // Pro7600.
    Pro9600(b);
    b.Reuse(1601).Xerox().Names("Xerox 9600", "Xerox9600").WidthClass(4).Store();
    // This follows the Xerox alias, from which it takes the papers and trays of the 9600, and
    // replaces maker and names.
    b.Reuse(1157).Agfa().Names("AgfaJet Sherpa 44m", "AgfaJetS44m").WidthClass(4).Store();
}

void BuildPhoto2100And2400Models(ModelBuilder& b) {
    Photo2100(b);
    PhotoR2400(b);
    // The last stored record is that of the R2400, so 130 takes its resolutions, papers and media
    // from there, not from the 2100. Swapping the two calls above would change what it gets. The
    // maker is already Epson and needs no call.
    b.Reuse(130).Names("EPSON PM-4000 PX", "PM4000PX").Store();
}
