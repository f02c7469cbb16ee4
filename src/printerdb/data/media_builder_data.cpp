// Which table each model's media come from and which members of its media reach the record.
#include "backend/contone/media/media_tables.h"
#include "backend/surecolor/epmc/surecolor_media_tables.h"
#include "printerdb/media_builders.h"

namespace {

// Gives every table class the same function signature, so the rows below can each store their own
// instantiation in .build and a caller can create the right table without knowing its class. Table
// must derive from CEpsonMediaType2 and have a constructor taking these three arguments, otherwise
// the row does not compile.
template <class Table>
std::unique_ptr<CEpsonMediaType2> Build(std::string_view pluginFolder, int modelID,
                                        std::string_view printerName) {
    auto table = std::make_unique<Table>(pluginFolder, modelID, printerName);
    // Filling the table is a separate step after construction, so it is done here and the receiver
    // of the pointer must not need to do it. If it throws, the unique_ptr frees the half-built
    // table.
    table->InitMediaTypes();
    // The pointer converts to one to the base class on return, and ownership passes to the caller.
    return table;
}

using L = LightInSolidCopy;

// clang-format off
constexpr int k4880HT[] = {141};
// Both numbers share one row, so whatever is attached to that row, the RavEdiz entry included,
// applies to 142 and 143 alike.
constexpr int k7880HT[] = {142, 143};
constexpr int k4450HT[] = {180};
constexpr int k7450HT[] = {181, 182};
// RavEdiz is 4098 here but 4104 in kZidEzeve, so an id has to be read together with the list it
// came from.
constexpr FixedMedia k7880HTAfter[] = {{4098, "RavEdiz"}};

// These rows use the same table classes as the k4880CT, k7880CT, k4450CT and k7450CT rows of
// kContoneRows, only for other model numbers. Model 141 and model 164, for example, both build a
// CEpsonMediaSP4880CT, so a change in that class reaches both lists. Members left out of a row,
// such as .modeTables here, take their default.
const MediaCopyRow kK3Rows[] = {
    {.models = k4880HT, .className = "CEpsonMediaSP4880CT",      .build = Build<CEpsonMediaSP4880CT>},
    {.models = k7880HT, .className = "CEpsonMediaSP7880_9880CT", .build = Build<CEpsonMediaSP7880_9880CT>, .after = k7880HTAfter},
    {.models = k4450HT, .className = "CEpsonMediaSP4450CT",      .build = Build<CEpsonMediaSP4450CT>},
    {.models = k7450HT, .className = "CEpsonMediaSP7450_9450CT", .build = Build<CEpsonMediaSP7450_9450CT>},
};

// The order is deliberate data and does not follow the ids: 31 stands between 1 and 2, and 19
// before 16. Ids are unique within this list but mean something else in kModel135, where 1 is
// "Plain Paper"; here 1 is "Photo Quality Ink Jet Paper" and plain paper is 27.
constexpr FixedMedia kK3Fixed[] = {
    {0,  "User defined"},
    {1,  "Photo Quality Ink Jet Paper"},
    {31, "Single weight Matte Paper"},
    {2,  "Archival Matte Paper"},
    {12, "Enhanced Matte Paper"},
    {13, "Premium Glossy Photo Paper"},
    {14, "Premium Semigloss Photo Paper"},
    {15, "Premium Luster Photo Paper"},
    {19, "Premium Luster Photo Paper (250)"},
    {16, "Premium Glossy Photo Paper (250)"},
    {17, "Premium Semigloss Photo Paper (250)"},
    {18, "Premium Semimatte Photo Paper (250)"},
    {24, "Proofing Paper Semimatte"},
    {7,  "Watercolor Paper - Radiant White"},
    {20, "Smooth Fine Art Paper"},
    {21, "Textured Fine Art Paper"},
    {10, "Velvet Fine Art Paper"},
    {27, "Plain Paper"},
    {29, "Tracing Paper"},
};
// None of these models occurs in a row of kK3Rows or kContoneRows; they are reachable only through
// K3MidDotModels().
constexpr int kK3MidDot[] = {132, 160, 162};
// OEM numbers, not model numbers like the lists around them.
constexpr int kNoRavEdizOems[] = {5, 11};

// From here to kTSeries, each list feeds one row of kContoneRows. A model number stands in one
// list only, so the order of the rows does not decide which one matches; keep it that way when
// adding a number.
constexpr int k3800[] = {136, 183};
constexpr int kx900CT[] = {144, 145, 187, 188, 3206, 3208};
// Used twice: as the models of the CEpsonMediaSPx900HT row and as the result of ZidEzeveModels().
// A number added here joins both.
constexpr int kx900HT[] = {146, 147, 3201, 3204};
constexpr int kWT7900[] = {149};
// Kept apart from kWT7900 because its row names another table class and also copies light-in-solid
// values, for two inks.
constexpr int kWT7900HT[] = {150};
constexpr int k4880CT[] = {164, 184};
constexpr int k7880CT[] = {165, 166, 185, 186};
constexpr int k11880[] = {167, 189};
constexpr int k4450CT[] = {168};
constexpr int k7450CT[] = {169, 170};
constexpr int k2880[] = {190};
constexpr int k3880HT[] = {191};
// The three 3880 variants each have their own list because each has its own table class, and the
// HT one also differs in its number of mode tables.
constexpr int k3880CT[] = {192};
constexpr int k3880RGB[] = {193};
constexpr int kx700CT[] = {194, 195, 196, 197};
constexpr int kx700HT[] = {198, 199, 3219, 3220, 3221};
constexpr int kR3000[] = {200};
constexpr int kx890[] = {3200, 3202, 3203, 3205};
constexpr int k4900HT[] = {3207};
constexpr int kS30600[] = {3210};
constexpr int kS50600[] = {3213};
constexpr int kS70600[] = {3217};
constexpr int kTSeries[] = {3222, 3223, 3224, 3225, 3226, 3227};

// The row of k3880HT holds the address of this object, so it must keep static storage and cannot
// become a temporary inside the row.
constexpr LightInSolid k3880HTLight = {.maximum = {70, 70, 70, 70}, .defaultValue = {0, 0, 0, 0}, .minimum = {0, 0, 0, 0}};

// The class name is written twice in each row, as text and as the template argument of Build;
// nothing checks that they agree, so change both together. Light-in-solid values have two sources:
// kFromEntry goes with a count in .lightInks (4 for kx900HT and k4900HT, 2 for kWT7900HT), while
// kFixed goes with a pointer to k3880HTLight. Six mode tables do not imply either: kx700HT has six
// and sets no source.
const MediaCopyRow kContoneRows[] = {
    {.models = k3800,     .className = "CEpsonMediaSP3800CT",      .build = Build<CEpsonMediaSP3800CT>,      .modeTables = 4, .inkTypes = true},
    {.models = kx900CT,   .className = "CEpsonMediaSPx900CT",      .build = Build<CEpsonMediaSPx900CT>,      .modeTables = 5, .inkTypes = true},
    {.models = kx900HT,   .className = "CEpsonMediaSPx900HT",      .build = Build<CEpsonMediaSPx900HT>,      .modeTables = 6, .inkTypes = true, .lightInSolid = L::kFromEntry, .lightInks = 4},
    {.models = kWT7900,   .className = "CEpsonMediaSPWT7900",      .build = Build<CEpsonMediaSPWT7900>,      .modeTables = 5, .inkTypes = true},
    {.models = kWT7900HT, .className = "CEpsonMediaSPWT7900HT",    .build = Build<CEpsonMediaSPWT7900HT>,    .modeTables = 5, .inkTypes = true, .lightInSolid = L::kFromEntry, .lightInks = 2},
    {.models = k4880CT,   .className = "CEpsonMediaSP4880CT",      .build = Build<CEpsonMediaSP4880CT>,      .modeTables = 4, .inkTypes = true},
    {.models = k7880CT,   .className = "CEpsonMediaSP7880_9880CT", .build = Build<CEpsonMediaSP7880_9880CT>, .modeTables = 4, .inkTypes = true},
    {.models = k11880,    .className = "CEpsonMediaSP11880CT",     .build = Build<CEpsonMediaSP11880CT>,     .modeTables = 4, .inkTypes = false},
    {.models = k4450CT,   .className = "CEpsonMediaSP4450CT",      .build = Build<CEpsonMediaSP4450CT>,      .modeTables = 4, .inkTypes = false},
    {.models = k7450CT,   .className = "CEpsonMediaSP7450_9450CT", .build = Build<CEpsonMediaSP7450_9450CT>, .modeTables = 4, .inkTypes = false},
    {.models = k2880,     .className = "CEpsonMediaPH2880CT",      .build = Build<CEpsonMediaPH2880CT>,      .modeTables = 5, .inkTypes = true},
    {.models = k3880HT,   .className = "CEpsonMediaSP3880HT",      .build = Build<CEpsonMediaSP3880HT>,      .modeTables = 6, .inkTypes = true, .lightInSolid = L::kFixed, .fixedLightInSolid = &k3880HTLight},
    {.models = k3880CT,   .className = "CEpsonMediaSP3880CT",      .build = Build<CEpsonMediaSP3880CT>,      .modeTables = 4, .inkTypes = true},
    {.models = k3880RGB,  .className = "CEpsonMediaSP3880RGB",     .build = Build<CEpsonMediaSP3880RGB>,     .modeTables = 4, .inkTypes = true},
    {.models = kx700CT,   .className = "CEpsonMediaSPx700CT",      .build = Build<CEpsonMediaSPx700CT>,      .modeTables = 5, .inkTypes = true},
    {.models = kx700HT,   .className = "CEpsonMediaSPx700HT",      .build = Build<CEpsonMediaSPx700HT>,      .modeTables = 6, .inkTypes = true},
    {.models = kR3000,    .className = "CEpsonMediaPHR3000CT",     .build = Build<CEpsonMediaPHR3000CT>,     .modeTables = 5, .inkTypes = true},
    {.models = kx890,     .className = "CEpsonMediaSPx890CT",      .build = Build<CEpsonMediaSPx890CT>,      .modeTables = 5, .inkTypes = true},
    {.models = k4900HT,   .className = "CEpsonMediaSP4900HT",      .build = Build<CEpsonMediaSP4900HT>,      .modeTables = 6, .inkTypes = true, .lightInSolid = L::kFromEntry, .lightInks = 4},
    {.models = kS30600,   .className = "CEpsonMediaSC_S30600CT",   .build = Build<CEpsonMediaSC_S30600CT>,   .modeTables = 5, .inkTypes = true},
    {.models = kS50600,   .className = "CEpsonMediaSC_S50600CT",   .build = Build<CEpsonMediaSC_S50600CT>,   .modeTables = 5, .inkTypes = true},
    {.models = kS70600,   .className = "CEpsonMediaSC_S70600CT",   .build = Build<CEpsonMediaSC_S70600CT>,   .modeTables = 5, .inkTypes = true},
    {.models = kTSeries,  .className = "CEpsonMediaTSeries",       .build = Build<CEpsonMediaTSeries>,       .modeTables = 5, .inkTypes = true},
};

// A separate numbering from kK3Fixed, even for the same names: "Velvet Fine Art Paper" is 314 here
// and 10 there. Spelling varies too, as in "Singleweight Matte Paper" against "Single weight Matte
// Paper", so names do not serve as keys between the lists.
constexpr FixedMedia kModel135[] = {
    {331, "Proofing Paper Semimatte"},
    {284, "Premium Luster Photo Paper"},
    {281, "Premium Glossy Photo Paper"},
    {275, "Premium Semi Gloss Photo Paper"},
    {325, "Premium Gloss Photo Paper (J Model)"},
    {329, "Premium Semigloss Photo Paper (J Model)"},
    {352, "Ultra Premium Glossy Photo Paper"},
    {1,   "Plain Paper"},
    {318, "Photo Quality Ink Jet Paper"},
    {330, "Singleweight Matte Paper"},
    {314, "Velvet Fine Art Paper"},
    {350, "UltraSmooth Fine Art Paper"},
    {274, "Archival Matte Paper"},
    {306, "Enhanced Matte Paper"},
    {276, "Watercolor Paper - Radiant White"},
    {327, "Archival Matte Paper (J Model)"},
    {328, "Watercolor Paper-Radiant White (J Model)"},
};

// The ids are not contiguous: 4104 follows 4097, so an id cannot be computed from the position.
constexpr FixedMedia kZidEzeve[] = {
    {4096, "ZidEzeve 0.1 mm"},
    {4097, "ZidEzeve 0.3 mm"},
    {4104, "RavEdiz"},
};
// clang-format on

}  // namespace

// Like the accessors below, this returns a view of a static array: nothing is copied, the view
// stays valid for the whole run, and its length follows the array when entries are added.
std::span<const MediaCopyRow> K3MediaRows() {
    return kK3Rows;
}
std::span<const FixedMedia> K3FixedMedia() {
    return kK3Fixed;
}
std::span<const int> K3MidDotModels() {
    return kK3MidDot;
}
std::span<const int> OemsWithoutRavEdiz() {
    return kNoRavEdizOems;
}
std::span<const MediaCopyRow> ContoneMediaRows() {
    return kContoneRows;
}
std::span<const FixedMedia> Model135Media() {
    return kModel135;
}
// Shares the list of the CEpsonMediaSPx900HT row instead of repeating it, so the answer is 146,
// 147, 3201 and 3204.
std::span<const int> ZidEzeveModels() {
    return kx900HT;
}
std::span<const FixedMedia> ZidEzeveMedia() {
    return kZidEzeve;
}
