// The SureColor roll printers: the SC-R70600 resin printer (8 and 6 colours), the SC-S30600,
// SC-S50600 and SC-S70600 solvent printers ("CT" records for the vendor's halftoning, "HT" for our
// own), the SC-F6000 and SC-F7000 dye-sublimation printers, and the SC-T3000, T5000 and T7000 in
// their HT, CT and RGB forms. None of them depends on the OEM ID or on the alternative names;
// whether a model is offered is the printer list's business.
//
// Every SC-S, SC-R and SC-F model appends its options, dialog pages, dot sizes and heaters in its
// own order, and the host shows them in that order, so each model's build is a list of steps.
#include <span>
#include <vector>

#include "printerdb/models/model_builder.h"
#include "printerdb/surecolor_dialogs.h"

namespace {

// ---- SC-S, SC-R and SC-F ----

enum class Step {
    MultiStrike,   // dot sizes
    Paper,         // the fixed K3 paper and tray set of the model
    Media,         // the model's media table
    Ink,           // the one colour mode and its ink
    Halftone,      // the one halftone mode and its default
    PrintDir,      // option "Print direction"
    DryTime,       // option "Dry time" 0 to 60 s
    AutoCut,       // option "Cutting" without the horizontal line
    FeedAdjust,    // option "Paper feed adjustment"
    ResinHeaters,  // the resin printer's own heater ranges
    Heaters,       // the solvent printers' heaters
    White,         // the white-ink options, then the spot colour WHITE_INK
    Metallic,      // the spot colour METALLIC_INK and the two metallic options
    Suction,
    Carriage,
    Feed,
    Tension,
    Speed,
    Jam,
    BottomMargin,
    TopMargin,
    Blower,
    FixedMode,  // option "Fixed print mode"
};

struct ResolutionRow {
    int x;
    int y;
    std::span<const int> qualityIndices;  // stored as given, -1 entries included
};

struct QualityRow {
    const char* name;
    int index;
};

struct SureColorModel {
    int id;
    const char* name;
    const char* shortName;
    bool exportMediaModes;
    std::span<const ResolutionRow> resolutions;
    std::span<const QualityRow> qualities;
    int inkID;
    const char* halftoneName;
    int halftoneValue;
    std::span<const Step> steps;  // after identity, resolutions and qualities
};

// clang-format off
constexpr int kQ6[] = {0, 1, 2, 3, 4, 5};
constexpr int kQ5[] = {0, 1, 2, 3, 4};
constexpr int kQ4[] = {0, 1, 2, 3};
constexpr int kQ5Shifted[] = {1, 2, 3, 4, -1};

constexpr int kS30Q360x720[] = {0, -1, -1, -1, -1, -1, -1, -1};
constexpr int kS30Q720x720[] = {1, 2, 3, -1, -1, -1, -1, -1};
constexpr int kS30Q720x1440[] = {4, 5, -1, -1, -1, -1, -1, -1};
constexpr int kS30Q1440x1440[] = {6, 7, -1, -1, -1, -1, -1, -1};

constexpr int kS50Q360x720[] = {0, -1, -1, -1, -1, -1};
constexpr int kS50Q720x720[] = {1, 2, -1, -1, -1, -1};
constexpr int kS50Q720x1440[] = {3, 4, -1, -1, -1, -1};
constexpr int kS50Q1440x1440[] = {5, -1, -1, -1, -1, -1};

constexpr int kFQ720x720[] = {1, 2, 3, -1, -1, -1};
constexpr int kFQ720x1440[] = {4, 5, -1, -1, -1, -1};

constexpr ResolutionRow kResR8[] = {{360, 360, kQ6}, {720, 720, kQ6}};
constexpr ResolutionRow kResR6[] = {{360, 360, kQ5}, {720, 720, kQ5}};
constexpr ResolutionRow kResS30S50CT[] = {{360, 360, kQ4}, {720, 720, kQ4}};
constexpr ResolutionRow kResS30HT[] = {{360, 720, kS30Q360x720}, {720, 720, kS30Q720x720},
                                       {720, 1440, kS30Q720x1440}, {1440, 1440, kS30Q1440x1440}};
constexpr ResolutionRow kResS50HT[] = {{360, 720, kS50Q360x720}, {720, 720, kS50Q720x720},
                                       {720, 1440, kS50Q720x1440}, {1440, 1440, kS50Q1440x1440}};
constexpr ResolutionRow kResS70[] = {{360, 360, kQ5}, {720, 720, kQ5Shifted}};
constexpr ResolutionRow kResF[] = {{360, 720, kS50Q360x720}, {720, 720, kFQ720x720}, {720, 1440, kFQ720x1440}};

constexpr QualityRow kQualR8[] = {
    {"8 Pass/720x720 dpi (Speed)", 0}, {"8 Pass/720x720 dpi (Production)", 1}, {"10 Pass/720x1440 dpi", 2},
    {"12 Pass/720x1440 dpi", 3},       {"16 Pass/720x1440 dpi", 4},            {"18 Pass/1440x1440 dpi", 5}};
// The blanks line the resolutions up in the host's menu; they are part of the names.
constexpr QualityRow kQualS30CT[] = {
    {"High Speed   (720x720 dpi)", 240}, {"Production   (720x720 dpi)", 243},
    {"Production   (720x1440 dpi)", 241}, {"High Quality (720x1440 dpi)", 244}};
constexpr QualityRow kQualS30HT[] = {{"1 Pass", 1}, {"2 Pass", 2}, {"3 Pass", 3},   {"4 Pass", 4},
                                     {"6 Pass", 6}, {"8 Pass", 8}, {"10 Pass", 10}, {"12 Pass", 12}};
constexpr QualityRow kQualS50HT[] = {{"1 Pass", 1}, {"2 Pass", 2}, {"4 Pass", 4}, {"6 Pass/White 18 Pass", 6},
                                     {"8 Pass/White 36 Pass", 8}, {"16 Pass/White 48 Pass", 16}};
constexpr QualityRow kQualS50CT[] = {{"Speed", 0}, {"Production2", 1}, {"Production1", 2}, {"Quality", 3}};
constexpr QualityRow kQualS70[] = {{"Draft", 0}, {"Speed", 1}, {"Production", 2}, {"Quality", 3},
                                   {"High Quality", 4}};
constexpr QualityRow kQualF[] = {{"1 Pass", 1}, {"2 Pass", 2}, {"3 Pass", 3}, {"4 Pass", 4},
                                 {"6 Pass", 6}, {"8 Pass", 8}};

using enum Step;
constexpr Step kStepsR8[] = {MultiStrike, Paper, Media, Ink, Halftone, PrintDir, DryTime, AutoCut, FeedAdjust,
                             ResinHeaters, White, Suction, Carriage, Feed, Tension, Speed, Jam, BottomMargin,
                             FixedMode};
constexpr Step kStepsR6[] = {Paper, Media, Ink, Halftone, PrintDir, DryTime, AutoCut, FeedAdjust, ResinHeaters,
                             MultiStrike, Suction, Carriage, Feed, Tension, Speed, Jam, BottomMargin, FixedMode};
constexpr Step kStepsS30CT[] = {MultiStrike, Paper, Media, Ink, Halftone, PrintDir, DryTime, FeedAdjust,
                                Heaters, Suction, Feed, Carriage, Blower};
constexpr Step kStepsS30HT[] = {Paper, Ink, Halftone, PrintDir, DryTime, FeedAdjust, Heaters, Carriage, Blower,
                                MultiStrike, Suction, Feed, Tension, Speed, TopMargin, FixedMode};
constexpr Step kStepsS50HT[] = {Paper, Ink, Halftone, PrintDir, DryTime, FeedAdjust, Heaters, White, Carriage,
                                Blower, MultiStrike, Suction, Feed, Tension, Speed, TopMargin};
constexpr Step kStepsS50CT[] = {MultiStrike, Paper, Media, Ink, Halftone, PrintDir, DryTime, FeedAdjust,
                                Heaters, White, FixedMode, Suction, Carriage, Feed, Blower};
constexpr Step kStepsS70[] = {MultiStrike, Paper, Media, Ink, Halftone, PrintDir, DryTime, FeedAdjust,
                              Heaters, White, Metallic, Suction, Carriage, Feed, Blower, FixedMode};
constexpr Step kStepsF6000[] = {Paper, Ink, Halftone, PrintDir, DryTime, FeedAdjust, Suction, Tension};
constexpr Step kStepsF7000[] = {MultiStrike, Paper, Ink, Halftone, PrintDir, DryTime, FeedAdjust, Suction,
                                Carriage, Feed, Tension};

constexpr const char* kAccuPhotoHdr = "Epson AccuPhoto HDR";
constexpr const char* kSE1 = "Error diffusion (SE1)";
constexpr int kInkGS2 = 245, kInkGSX = 246, kInkDS = 247, kInkResin = 248;

// In build order. The SC-F6000 keeps the short name "SC_F5000".
constexpr SureColorModel kSureColorModels[] = {
    {3230, "EPSON SC-R706xx CT (8 color)", "SC_R70600CT 8c", true,  kResR8,    kQualR8,                        kInkResin, kAccuPhotoHdr, 7, kStepsR8},
    {3231, "EPSON SC-R706xx CT (6 color)", "SC_R70600CT 6c", true,  kResR6,    std::span(kQualR8).first(5),   kInkResin, kAccuPhotoHdr, 7, kStepsR6},
    {3210, "EPSON SC-S306X0 CT",           "SC_S30600CT",    true,  kResS30S50CT,   kQualS30CT,                     kInkGS2,   kAccuPhotoHdr, 7, kStepsS30CT},
    {3209, "EPSON SC-S306X0 HT",           "SC_S30600",      false, kResS30HT, kQualS30HT,                     kInkGS2,   kSE1,          3, kStepsS30HT},
    {3212, "EPSON SC-S506X0 HT",           "SC_S50600",      false, kResS50HT, kQualS50HT,                     kInkGS2,   kSE1,          3, kStepsS50HT},
    {3213, "EPSON SC-S506X0 CT",           "SC_S50600CT",    true,  kResS30S50CT,   kQualS50CT,                     kInkGS2,   kAccuPhotoHdr, 7, kStepsS50CT},
    {3217, "EPSON SC-S706X0 CT",           "SC_S70600CT",    true,  kResS70,   kQualS70,                       kInkGSX,   kAccuPhotoHdr, 7, kStepsS70},
    {3228, "EPSON SC-F6000 HT",            "SC_F5000",       true,  kResF,     kQualF,                         kInkDS,    kSE1,          3, kStepsF6000},
    {3229, "EPSON SC-F7000 HT",            "SC_F7000",       true,  kResF,     kQualF,                         kInkDS,    kSE1,          3, kStepsF7000},
};

// The resin printer's own heater ranges, rows of the dialogs' heater shape.
constexpr HeaterRow kResinHeaters[] = {
    {"Pre Heater",    19, 35, 50,  1, 40},
    {"Platen Heater", 51, 40, 55,  1, 40},
    {"After Heater",  67, 60, 120, 1, 90},
};
// clang-format on

constexpr int kOptionFeedAdjust = 11;
constexpr int kOptionFixedMode = 59;
constexpr int kOptionMetallicMode = 102;
constexpr int kOptionMetallicOrder = 657;

void AddMetallic(ModelBuilder& b) {
    CVodraPrinter::addSpotColorInk(b.Record(), "METALLIC_INK");
    b.Option("Print mode metallic", kOptionMetallicMode, 0,
             {{422, "Off", 3},
              {419, "Spot color METALLIC_INK", 0},
              {420, "Inked image", 1},
              {421, "Bounding box", 2}});
    // The mirrored orders share the indices of their plain forms; only the values tell them apart.
    b.Option("Printing order metallic", kOptionMetallicOrder, 0,
             {{423, "Color on metallic", 0},
              {424, "Metallic on color", 1},
              {423, "Color on metallic (mirrored)", 4},
              {424, "Metallic on color (mirrored)", 3}});
}

void RunStep(ModelBuilder& b, const SureColorModel& m, Step step) {
    PrinterType& r = b.Record();
    switch (step) {
        case MultiStrike:
            SetupEpsonSCMultiStrike(r);
            break;
        case Paper:
            b.K3Papers();
            break;
        case Media:
            b.ContoneMedia();
            break;
        case Ink:
            b.ColorMode("CMYK", 4, 4, {m.inkID}).ValidInks({m.inkID});
            break;
        case Halftone:
            b.Halftone(m.halftoneName, m.halftoneValue, 100).DefaultHalftone(m.halftoneValue);
            break;
        case PrintDir:
            b.PrintDirection();
            break;
        case DryTime:
            b.DryTime(0, 60, 1, 1);
            break;
        case AutoCut:
            b.AutoCut(false);
            break;
        case FeedAdjust:
            b.Option("Paper feed adjustment", kOptionFeedAdjust, 0);
            break;
        case ResinHeaters:
            for (const HeaterRow& h : kResinHeaters)
                b.Heater(h.name, h.type, h.celsiusMin, h.celsiusMax, h.celsiusStep, h.celsiusDefault);
            break;
        case Heaters:
            SetupEpsonSCHeater(r);
            break;
        case White:
            SetupEpsonSCWhite(r);
            b.SpotColorInks({"WHITE_INK"});
            break;
        case Metallic:
            AddMetallic(b);
            break;
        case Suction:
            SetupEpsonSCSuction(r);
            break;
        case Carriage:
            SetupEpsonSCCarriageMovement(r);
            break;
        case Feed:
            SetupEpsonSCFeedAfterPrint(r);
            break;
        case Tension:
            SetupEpsonSCTension(r);
            break;
        case Speed:
            SetupEpsonSCFeedSpeed(r);
            break;
        case Jam:
            SetupEpsonSCMediaJamDetection(r);
            break;
        case BottomMargin:
            SetupEpsonSCBottomMargin(r);
            break;
        case TopMargin:
            SetupEpsonSCTopMargin(r);
            break;
        case Blower:
            SetupEpsonSCBlower(r);
            break;
        case FixedMode:
            b.Option("Fixed print mode", kOptionFixedMode, 0);
            break;
    }
}

void BuildSureColor(ModelBuilder& b, const SureColorModel& m) {
    b.Fresh(m.id).Epson().Names(m.name, m.shortName).WidthClass(4);
    if (m.exportMediaModes) b.ExportMediaModes();
    for (const ResolutionRow& res : m.resolutions)
        b.ResolutionDots(res.x, res.y, std::vector<int>(res.qualityIndices.begin(), res.qualityIndices.end()),
                         {});
    b.DefaultResolution(720, 720);
    for (const QualityRow& q : m.qualities) b.Quality(q.name, q.index);
    for (Step step : m.steps) RunStep(b, m, step);
    b.Store();
}

// ---- SC-T ----

struct SctModel {
    int id;
    const char* name;
    const char* shortName;
    int prnType;  // 3 for the 24" SC-T3000, 4 for the 44" T5000 and T7000
    bool rgb;
};

// clang-format off
constexpr SctModel kSctModels[] = {
    {3219, "EPSON SC-T3000 HT",  "SC_T3000",    3, false},
    {3220, "EPSON SC-T5000 HT",  "SC_T5000",    4, false},
    {3221, "EPSON SC-T7000 HT",  "SC_T7000",    4, false},
    {3222, "EPSON SC-T3000 CT",  "SC_T3000CT",  3, false},
    {3223, "EPSON SC-T5000 CT",  "SC_T5000CT",  4, false},
    {3224, "EPSON SC-T7000 CT",  "SC_T7000CT",  4, false},
    {3225, "EPSON SC-T3000 RGB", "SC_T3000RGB", 3, true},
    {3226, "EPSON SC-T5000 RGB", "SC_T5000RGB", 4, true},
    {3227, "EPSON SC-T7000 RGB", "SC_T7000RGB", 4, true},
};
// clang-format on

constexpr int kInkPhotoBlack = 33, kInkMatteBlack = 65;

}  // namespace

void CVodraPrinter::InitEpsonSureColor() {
    ModelBuilder b(*this);
    for (const SureColorModel& m : kSureColorModels) BuildSureColor(b, m);
}

void CVodraPrinter::InitEpsonT_Series(int modelID) {
    const SctModel* m = nullptr;
    for (const SctModel& row : kSctModels)
        if (row.id == modelID) m = &row;
    if (m == nullptr) return;

    ModelBuilder b(*this);
    b.Fresh(m->id).Epson().Names(m->name, m->shortName).WidthClass(m->prnType).ExportMediaModes();
    b.FiveQualities720();
    b.K3Papers().ContoneMedia();
    if (m->rgb)
        b.ColorMode("RGB", 37, 37, {kInkPhotoBlack, kInkMatteBlack});
    else
        b.ColorMode("CMYK", 4, 4, {kInkPhotoBlack, kInkMatteBlack});
    b.ValidInks({kInkPhotoBlack, kInkMatteBlack});
    b.Halftone("Epson AccuPhoto", 7, 100).DefaultHalftone(7);
    b.ContoneOptions(true).Option("Fixed print mode", 59, 0);
    b.Store();
}
