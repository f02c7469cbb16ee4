// The family builders of the K3 generation: the halftone Stylus Pro 7400 to 9880, the contone
// x800, x880 and x450 models, the x880 RGB models, the Stylus Pro 3800 and 3880, and the x700
// line. Every model starts from a cleared record except the sister models that the 3800/3880 and
// x700 builders derive from the model stored just before them.
#include <algorithm>
#include <initializer_list>
#include <span>
#include <vector>

#include "printerdb/models/model_builder.h"

namespace {

// One model's names. A null name means the model has no such form.
struct NamedModel {
    // Find selects the row by this number, so it has to be unique within its table.
    int id;
    // Goes to WidthClass, whichever of the names is chosen.
    int prnType;
    const char* name;
    const char* shortName;
    // Both names of this form are set or both are null; Identity tests only the first.
    const char* xeroxName;  // under OEM 7, with the Xerox maker
    const char* xeroxShort;
    const char* contoneName;  // under OEM 5
    const char* oem12Name;
    const char* oem21Name;
};

// Xerox under OEM 7 when the model has that form; then the OEM 5, 12 and 21 display names; else
// the plain name. Only the Xerox form changes the maker and the short name.
void Identity(ModelBuilder& b, const NamedModel& m) {
    // Set ahead of the branch, because the OEM 7 form returns early and needs the width class too.
    b.WidthClass(m.prnType);
    // Model 142 has this form and takes it under OEM 7. Model 141 has none, so it falls through
    // and gets its plain name with the usual maker.
    if (b.Oem() == 7 && m.xeroxName != nullptr) {
        b.Xerox().Names(m.xeroxName, m.xeroxShort);
        return;
    }
    // Under OEM 12, model 165 takes its oem12Name but keeps the short name SP7880CT. Under OEM 21
    // it has no name of its own, so the plain one stays.
    const char* name = m.name;
    if (b.Oem() == 5 && m.contoneName != nullptr)
        name = m.contoneName;
    else if (b.Oem() == 12 && m.oem12Name != nullptr)
        name = m.oem12Name;
    else if (b.Oem() == 21 && m.oem21Name != nullptr)
        name = m.oem21Name;
    b.Epson().Names(name, m.shortName);
}

// Returns null for an ID outside the table. The public single-model builders test for that; the
// helpers that dereference the result at once are called only with IDs that have a row.
const NamedModel* Find(std::span<const NamedModel> table, int id) {
    const auto it =
        std::find_if(table.begin(), table.end(), [id](const NamedModel& m) { return m.id == id; });
    return it == table.end() ? nullptr : &*it;
}

// The same inks, one by one, into the record's valid inks.
void Inks(ModelBuilder& b, const std::vector<int>& inks) {
    // Appends without clearing, so a record continued from another model needs its inkIDs emptied
    // first.
    for (int ink : inks) b.Record().inkIDs.push_back(ink);
}

bool IsOneOf(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// ---- K3 halftone models ----

// clang-format off
constexpr NamedModel kK3Halftone[] = {
    {160, 4, "EPSON Stylus Pro 9400 (PX-9500S)", "SP9400", "Xerox 9400", "Xerox9400", nullptr, nullptr, nullptr},
    {161, 4, "EPSON Stylus Pro 9800 (PX-9500)", "SP9800", "Xerox 9800", "Xerox9800", nullptr, nullptr, nullptr},
    {162, 3, "EPSON Stylus Pro 7400 (PX-7500S)", "SP7400", "Xerox 7400", "Xerox7400", nullptr, nullptr, nullptr},
    {163, 3, "EPSON Stylus Pro 7800 (PX-7500)", "SP7800", "Xerox 7800", "Xerox7800", nullptr, nullptr, nullptr},
    {180, 2, "EPSON Stylus Pro 4450 (PX-6250S) HT", "SP4450HT", nullptr, nullptr, nullptr, nullptr, nullptr},
    {181, 3, "EPSON Stylus Pro 7450 (PX-7550S) HT", "SP7450HT", "Xerox 7450 HT", "Xerox7450HT", nullptr, nullptr, nullptr},
    {182, 4, "EPSON Stylus Pro 9450 (PX-9550S) HT", "SP9450HT", "Xerox 9450 HT", "Xerox9450HT", nullptr, nullptr, nullptr},
    {141, 2, "EPSON Stylus Pro 4880 (PX-6550) HT", "SP4880HT", nullptr, nullptr, nullptr, nullptr, nullptr},
    {142, 3, "EPSON Stylus Pro 7880 (PX-7550) HT", "SP7880HT", "Xerox 7880 HT", "Xerox7880HT", nullptr,
     "EPSON Stylus Pro 7880 HT", nullptr},
    {143, 4, "EPSON Stylus Pro 9880 (PX-9550) HT", "SP9880HT", "Xerox 9880 HT", "Xerox9880HT", nullptr,
     "EPSON Stylus Pro 9880 HT", nullptr},
};
// clang-format on

// ---- K3 contone models ----

// clang-format off
constexpr NamedModel kK3Contone[] = {
    {137, 2, "EPSON Stylus Pro 4800 (PX-6500) CT", "SP4800CT", nullptr, nullptr,
     "EPSON Stylus Pro 4800 (PX-6500) Contone", nullptr, nullptr},
    {138, 3, "EPSON Stylus Pro 7800 (PX-7500) CT", "SP7800CT", nullptr, nullptr,
     "EPSON Stylus Pro 7800 (PX-7500) Contone", nullptr, nullptr},
    {139, 4, "EPSON Stylus Pro 9800 (PX-9500) CT", "SP9800CT", nullptr, nullptr,
     "EPSON Stylus Pro 9800 (PX-9500) Contone", nullptr, nullptr},
    {164, 2, "EPSON Stylus Pro 4880 (PX-6550) CT", "SP4880CT", nullptr, nullptr,
     "EPSON Stylus Pro 4880 (PX-6550) Contone", nullptr, nullptr},
    {165, 3, "EPSON Stylus Pro 7880 (PX-7550) CT", "SP7880CT", "Xerox 7880 CT", "Xerox7880CT",
     "EPSON Stylus Pro 7880 (PX-7550) Contone", "EPSON Stylus Pro 7880", nullptr},
    {166, 4, "EPSON Stylus Pro 9880 (PX-9550) CT", "SP9880CT", "Xerox 9880 CT", "Xerox9880CT",
     "EPSON Stylus Pro 9880 (PX-9550) Contone", "EPSON Stylus Pro 9880", nullptr},
    {168, 2, "EPSON Stylus Pro 4450 (PX-6250S) CT", "SP4450CT", nullptr, nullptr,
     "EPSON Stylus Pro 4450 (PX-6250S) Contone", nullptr, nullptr},
    {169, 3, "EPSON Stylus Pro 7450 (PX-7550S) CT", "SP7450CT", "Xerox 7450 CT", "Xerox7450CT",
     "EPSON Stylus Pro 7450 (PX-7550S) Contone", nullptr, nullptr},
    {170, 4, "EPSON Stylus Pro 9450 (PX-9550S) CT", "SP9450CT", "Xerox 9450 CT", "Xerox9450CT",
     "EPSON Stylus Pro 9450 (PX-9550S) Contone", nullptr, nullptr},
};
// clang-format on

// ---- x880 RGB models ----

// clang-format off
constexpr NamedModel kX880Rgb[] = {
    {184, 2, "EPSON Stylus Pro 4880 (PX-6550) RGB", "SP4880RGB", nullptr, nullptr, nullptr, nullptr, nullptr},
    {185, 3, "EPSON Stylus Pro 7880 (PX-7550) RGB", "SP7880RGB", "Xerox 7880 RGB", "Xerox7880RGB", nullptr,
     "EPSON Stylus Pro 7880 RGB", nullptr},
    {186, 4, "EPSON Stylus Pro 9880 (PX-9550) RGB", "SP9880RGB", "Xerox 9880 RGB", "Xerox9880RGB", nullptr,
     "EPSON Stylus Pro 9880 RGB", nullptr},
    {189, 4, "EPSON Stylus Pro 11880 (PX-20000) RGB", "SP11880RGB", "Xerox 11880 RGB", "Xerox11880RGB",
     nullptr, nullptr, nullptr},
};
// clang-format on

// ---- Stylus Pro 3800 and 3880 ----

// clang-format off
constexpr NamedModel kPro38xx[] = {
    {135, 2, "EPSON Stylus Pro 3800 (PX-5800) HT", "SP3800HT", nullptr, nullptr, nullptr, nullptr, nullptr},
    {191, 2, "EPSON Stylus Pro 3880/3885/3890 (PX-5002) HT", "SP3880HT", nullptr, nullptr, nullptr, nullptr, nullptr},
    {136, 2, "EPSON Stylus Pro 3800 (PX-5800) CT", "SP3800CT", nullptr, nullptr,
     "EPSON Stylus Pro 3800 (PX-5800) Contone", nullptr, nullptr},
    {192, 2, "EPSON Stylus Pro 3880/3885/3890 (PX-5002) CT", "SP3880CT", nullptr, nullptr, nullptr, nullptr,
     "EPSON Stylus Pro 3880 Proofing"},
    {183, 2, "EPSON Stylus Pro 3800 (PX-5800) RGB", "SP3800RGB", nullptr, nullptr, nullptr, nullptr, nullptr},
    {193, 2, "EPSON Stylus Pro 3880/3885/3890 (PX-5002) RGB", "SP3880RGB", nullptr, nullptr, nullptr, nullptr,
     "EPSON Stylus Pro 3880 Photo"},
};
// clang-format on

void Pro38xxHalftone(ModelBuilder& b, int id) {
    b.Fresh(id);
    Identity(b, *Find(kPro38xx, id));
    if (id != 135) b.ExportMediaModes();
    // Model 135 alone gets this resolution. It goes ahead of the shared ones, which run from the
    // highest to the lowest.
    if (id == 135) b.Resolution(2880, 2880, {0});
    b.Resolution(2880, 1440, {0})
        .Resolution(1440, 1440, {0})
        .Resolution(1440, 720, {0})
        .Resolution(720, 720, {0})
        .Resolution(720, 360, {0})
        .Resolution(360, 360, {0})
        .DefaultResolution(1440, 720);
    b.Quality("Normal", 1).K3Papers();
    // Both colour modes and the record's valid inks use the same list: 49 and 81 for model 135, 58
    // and 59 for model 191.
    const std::vector<int> inks = id == 135 ? std::vector<int>{49, 81} : std::vector<int>{58, 59};
    b.ColorMode("CMYKcmkk", 18, 18, inks);
    b.ColorMode("CMYK", 4, 4, inks);
    Inks(b, inks);
    b.PlugInHalftones(false);
    b.DefaultHalftone(3).ContoneMedia();
    b.ContoneOptions(false);
    // Store comes last, once the record is complete; a later Reuse continues from the model stored
    // just before it.
    b.Option("Paper feed adjustment", 11, 0).Option("Fixed print mode", 59, 0).Store();
}

// The 3800 CT and the two RGB models.
void Pro38xxPrinterHalftone(ModelBuilder& b, int id) {
    b.Fresh(id);
    Identity(b, *Find(kPro38xx, id));
    b.ExportMediaModes();
    // Each list is filled with -1 up to nine entries. Two indices are real at 360 x 360 and three
    // at 720 x 720, yet both take nine places in the concatenated export.
    b.Resolution(360, 360, {0, 2, -1, -1, -1, -1, -1, -1, -1})
        .Resolution(720, 720, {4, 6, 8, -1, -1, -1, -1, -1, -1})
        .DefaultResolution(720, 720);
    b.NineQualities();
    b.K3Papers().ContoneMedia();
    // Only model 193 takes the ink pair; models 136 and 183 share the single ink 55.
    const std::vector<int> inks = id == 193 ? std::vector<int>{58, 59} : std::vector<int>{55};
    // Model 136 is the CT of the three and prints from CMYK; models 183 and 193 get RGB.
    if (id == 136)
        b.ColorMode("CMYK", 4, 4, inks);
    else
        b.ColorMode("RGB", 37, 37, inks);
    Inks(b, inks);
    b.Halftone("Printer Halftone", 7, id == 193 ? 300 : 200).DefaultHalftone(7);
    b.ContoneOptions(false);
    // The linearization steps are skipped for the two RGB models; model 136 keeps them, and so
    // does model 192, which continues its record.
    if (id != 136) b.SkipLinSteps(true, true, true);
    b.Option("Fixed print mode", 59, 0);
    if (id == 193) b.ColorDensity(-80, 50, 1, 1);
    b.Store();
}

// The 3880 CT continues the 3800 CT: its own names, papers, media and inks.
void Pro3880Contone(ModelBuilder& b) {
    // Continues the record stored last, which has to be that of model 136. Resolutions, qualities,
    // halftone and options are kept from it, so a change to those of model 136 also reaches model
    // 192.
    b.Reuse(192);
    const NamedModel& m = *Find(kPro38xx, 192);
    // Sets the names directly instead of through Identity, so the maker and width class stay those
    // of model 136. Both rows have prnType 2, which makes that fit.
    b.Names(b.Oem() == 21 ? m.oem21Name : m.name, m.shortName);
    b.K3Papers().ContoneMedia();
    // The record still holds the CMYK mode of model 136 with ink 55. Without the clear, the new
    // mode would join it instead of replacing it.
    b.Record().colorModes.clear();
    b.ColorMode("CMYK", 4, 4, {58, 59});
    // Inks appends, so without this the valid inks would be 55, 58 and 59.
    b.Record().inkIDs.clear();
    Inks(b, {58, 59});
    b.Store();
}

// ---- Stylus Pro x700 ----

// clang-format off
constexpr NamedModel kX700[] = {
    {194, 3, "EPSON Stylus Pro 7700/7710 (PX-F8000) CT", "SP7700CT", "Xerox 7700 CT", "Xerox7700CT", nullptr, nullptr, nullptr},
    {195, 4, "EPSON Stylus Pro 9700/9710 (PX-F10000) CT", "SP9700CT", "Xerox 9700 CT", "Xerox9700CT", nullptr, nullptr, nullptr},
    {196, 3, "EPSON Stylus Pro 7700/7710 (PX-F8000) RGB", "SP7700RGB", "Xerox 7700 RGB", "Xerox7700RGB", nullptr, nullptr, nullptr},
    {197, 4, "EPSON Stylus Pro 9700/9710 (PX-F10000) RGB", "SP9700RGB", "Xerox 9700 RGB", "Xerox9700RGB", nullptr, nullptr, nullptr},
    {198, 3, "EPSON Stylus Pro 7700/7710 (PX-F8000) HT", "SP7700HT", "Xerox 7700 HT", "Xerox7700HT", nullptr, nullptr, nullptr},
    {199, 4, "EPSON Stylus Pro 9700/9710 (PX-F10000) HT", "SP9700HT", "Xerox 9700 HT", "Xerox9700HT", nullptr, nullptr, nullptr},
};
// clang-format on

const std::vector<int> kX700Inks{33, 65};

// The 7700 CT and RGB.
void X700PrinterHalftone(ModelBuilder& b, int id) {
    b.Fresh(id);
    Identity(b, *Find(kX700, id));
    b.ExportMediaModes();
    b.FiveQualities720();
    b.K3Papers().ContoneMedia();
    // Model 194 gets one CMYK mode. Model 196 gets three RGB modes whose second number differs
    // (37, 41 and 40), while the third is 37 in all of them.
    if (id == 194) {
        b.ColorMode("CMYK", 4, 4, kX700Inks);
    } else {
        b.ColorMode("RGB Device", 37, 37, kX700Inks);
        b.ColorMode("RGB Colorimetric", 41, 37, kX700Inks);
        b.ColorMode("RGB Saturation", 40, 37, kX700Inks);
    }
    Inks(b, kX700Inks);
    b.Halftone("Epson AccuPhoto", 7, 100).DefaultHalftone(7);
    b.ContoneOptions(true);
    b.Option("Fixed print mode", 59, 0);
    // As with the other RGB models here, the linearization steps are skipped; the CT model 194
    // keeps them.
    if (id == 196) b.SkipLinSteps(true, true, true);
    b.Store();
}

void X700Halftone(ModelBuilder& b) {
    b.Fresh(198);
    Identity(b, *Find(kX700, 198));
    b.ExportMediaModes();
    // Two places per resolution, for the qualities 0 (Normal) and 1 (Super) set below. 1440 x 1440
    // allows only Super, 360 x 720 only Normal, and the two resolutions between them allow both.
    b.Resolution(1440, 1440, {1, -1})
        .Resolution(720, 1440, {0, 1})
        .Resolution(720, 720, {0, 1})
        .Resolution(360, 720, {0, -1})
        .DefaultResolution(720, 1440);
    b.Quality("Normal", 0).Quality("Super", 1).K3Papers();
    b.ColorMode("CMYK", 4, 4, kX700Inks);
    Inks(b, kX700Inks);
    b.PlugInHalftones(true);
    b.DefaultHalftone(3).ContoneMedia();
    // Cutting follows the dry time on this model.
    b.PrintDirection().Borderless().DryTime(0, 60, 1, 1).AutoCut(true);
    b.Option("Paper feed adjustment", 11, 0).Option("Fixed print mode", 59, 0).Store();
}

// A 9700 model continues the 7700 model just stored: names, width and papers, and the media
// except for the HT, which keeps the 7700 HT's.
void X700Wide(ModelBuilder& b, int id) {
    // The source record is whatever was stored last, so 195 has to follow 194, 197 has to follow
    // 196 and 199 has to follow 198.
    b.Reuse(id);
    // Replaces the names and raises the width class from 3 to 4. The papers are then set again,
    // since those in the record belong to the narrower model.
    Identity(b, *Find(kX700, id));
    b.K3Papers();
    if (id != 199) b.ContoneMedia();
    b.Store();
}

}  // namespace

// Returns before Fresh for an ID outside the table, so an unknown ID neither starts nor stores a
// record.
void BuildK3HalftoneModel(ModelBuilder& b, int modelID) {
    const NamedModel* m = Find(kK3Halftone, modelID);
    if (m == nullptr) return;
    const bool x880 = IsOneOf(modelID, {141, 142, 143});
    // True for 141, 142, 143, 161 and 163. Besides the extra resolution it selects the
    // eight-colour mode, so the two always go together.
    const bool res2880 = x880 || IsOneOf(modelID, {161, 163});
    b.Fresh(modelID);
    Identity(b, *m);
    if (res2880) b.Resolution(2880, 1440, {0, -1});
    b.Resolution(1440, 1440, {0, -1}).NormalSuperResolutions().DefaultResolution(1440, 720);
    b.Quality("Normal", 1).Quality("Super", 2).K3Papers();
    if (res2880) {
        const std::vector<int> inks = x880 ? std::vector<int>{58, 59} : std::vector<int>{49, 81};
        // Model 163 gets mode number 7 with inks 49 and 81; model 142 gets 18 with inks 58 and 59.
        // CMYK is added after it with the same inks.
        b.ColorMode("CMYKcmkk", x880 ? 18 : 7, x880 ? 18 : 7, inks);
        b.ColorMode("CMYK", 4, 4, inks);
        Inks(b, inks);
    } else {
        // The remaining models, 160, 162 and 180 to 182, have CMYK as their only colour mode.
        b.ColorMode("CMYK", 4, 4, {66, 67});
        Inks(b, {66, 67});
    }
    b.PlugInHalftones(true);
    // The default halftone is 3 for the x880 models and 4 for the rest, although PlugInHalftones
    // is called alike for all of them.
    b.DefaultHalftone(x880 ? 3 : 4).K3HalftoneMedia().K3Options().Store();
}

void BuildK3HalftoneModels(ModelBuilder& b) {
    // Each of these models starts from a cleared record, so the order affects only the sequence in
    // which they are stored, not what a record holds.
    for (int id : {162, 163, 160, 161, 180, 181, 182, 141, 142, 143}) BuildK3HalftoneModel(b, id);
}

// Builds one contone model on its own; as with the halftone models, an ID without a row changes
// nothing.
void BuildK3ContoneModel(ModelBuilder& b, int modelID) {
    const NamedModel* m = Find(kK3Contone, modelID);
    if (m == nullptr) return;
    b.Fresh(modelID);
    Identity(b, *m);
    b.ExportMediaModes();
    // Eight places per resolution here, against nine for the RGB models: three real indices at 360
    // x 360 and four at 720 x 720. The two lists have to keep equal lengths, because the export
    // joins them without a separator.
    b.Resolution(360, 360, {0, 1, 3, -1, -1, -1, -1, -1})
        .Resolution(720, 720, {3, 5, 6, 7, -1, -1, -1, -1})
        .DefaultResolution(720, 720);
    // No quality carries index 0, though the 360 x 360 list names it; both go out as they are.
    b.NineQualities(1);
    b.K3Papers().ContoneMedia();
    // The inks follow the generation: 58 and 59 for 164 to 166, ink 55 for 137 to 139, and ink 65
    // for what is left, which is 168 to 170.
    const std::vector<int> inks = IsOneOf(modelID, {164, 165, 166})   ? std::vector<int>{58, 59}
                                  : IsOneOf(modelID, {137, 138, 139}) ? std::vector<int>{55}
                                                                      : std::vector<int>{65};
    b.ColorMode("CMYK", 4, 4, inks);
    Inks(b, inks);
    b.Halftone("Printer Halftone", 7, 200).DefaultHalftone(7);
    b.ContoneOptions(true);
    b.Option("Fixed print mode", 59, 0).Store();
}

void BuildK3ContoneModels(ModelBuilder& b) {
    // Grouped by width class, 2, then 3, then 4, with the x450, x800 and x880 model in each group.
    // No model here continues another.
    for (int id : {168, 137, 164, 169, 138, 165, 170, 139, 166}) BuildK3ContoneModel(b, id);
}

void BuildX880RgbModel(ModelBuilder& b, int modelID) {
    const NamedModel* m = Find(kX880Rgb, modelID);
    if (m == nullptr) return;
    b.Fresh(modelID);
    Identity(b, *m);
    b.ExportMediaModes();
    // Unlike the contone models, these lists have nine places and use index 0, and NineQualities
    // is called without an argument.
    b.Resolution(360, 360, {0, 1, 2, 4, -1, -1, -1, -1, -1})
        .Resolution(720, 720, {4, 6, 7, 8, -1, -1, -1, -1, -1})
        .DefaultResolution(720, 720);
    b.NineQualities();
    b.K3Papers().ContoneMedia();
    // Model 189 takes ink 58 alone; the other three also offer 59.
    const std::vector<int> inks = modelID == 189 ? std::vector<int>{58} : std::vector<int>{58, 59};
    b.ColorMode("RGB", 37, 37, inks);
    Inks(b, inks);
    // The last number is 100 here, where the contone models pass 200.
    b.Halftone("Printer Halftone", 7, 100).DefaultHalftone(7);
    b.ContoneOptions(true);
    // All models of this group are RGB, so the linearization steps are skipped without a test of
    // the ID.
    b.Option("Fixed print mode", 59, 0).SkipLinSteps(true, true, true).Store();
}

void BuildX880RgbModels(ModelBuilder& b) {
    for (int id : {184, 185, 186, 189}) BuildX880RgbModel(b, id);
}

// Model 192 continues the record stored just before it, so nothing may be stored between the calls
// for 136 and 192. The other models start from a cleared record and could move.
void BuildPro3800And3880Models(ModelBuilder& b) {
    Pro38xxHalftone(b, 135);
    Pro38xxHalftone(b, 191);
    Pro38xxPrinterHalftone(b, 136);
    Pro3880Contone(b);
    Pro38xxPrinterHalftone(b, 183);
    Pro38xxPrinterHalftone(b, 193);
}

// The calls form pairs, each 7700 model followed at once by the 9700 model that continues it.
// Moving or inserting a call inside a pair would make the wide model inherit from the wrong
// record.
void BuildX700Models(ModelBuilder& b) {
    X700PrinterHalftone(b, 194);
    X700Wide(b, 195);
    X700PrinterHalftone(b, 196);
    X700Wide(b, 197);
    X700Halftone(b);
    X700Wide(b, 199);
}
