// Which plug-in files each contone model needs. Names are case-sensitive as the vendor ships
// them ("E_kha61S.plugin" and "E_dha61S.plugin" are in lower case).

#include "backend/contone/contone_plugin_files.h"

namespace {

using R = ContoneOptionRule;

// The strings are literals with static storage, so a copied set stays valid for the whole run.
// CEpsonLib joins each name with the plug-in folder and reports the ones it does not find there.
struct Files {
    // CWrenDLL loads this one; the paths of the other two are passed to the loaded plug-in through
    // tagOPTION.
    const char* main;
    const char* ha;
    const char* umw;
};

// kCSE and kCRE spell the second name "E_KHA61S.plugin". Where the file system tells upper from
// lower case these are two different files, so the spellings must not be evened out. The same
// holds for "E_dha61S.plugin" in kSP3800RGB against "E_DHA61S.plugin" in kCSERGB and kCRERGB.
constexpr Files kSP3800CT = {"E_DHMM56.plugin", "E_kha61S.plugin", "E_DUMWT5_SP3800.plugin"};
constexpr Files kX900CT = {"E_KHM357_EHE.plugin", "E_KHA780.plugin", "E_DUMW07.plugin"};
constexpr Files kWT7900 = {"E_KHMA00_E0E.plugin", "E_KHAA00_E0E.plugin", "E_KUMWA0_E0E.plugin"};
// This set and kCRE differ in the main plug-in alone, and so do their RGB counterparts. The other
// two files serve both families.
constexpr Files kCSE = {"E_DHMM56_CSE.plugin", "E_KHA61S.plugin", "E_DUMWM3.plugin"};
constexpr Files kCRE = {"E_DHMM56_CRE.plugin", "E_KHA61S.plugin", "E_DUMWM3.plugin"};
constexpr Files kSP11880CT = {"E_KHM356.plugin", "E_KHA720.plugin", "E_DUMW06.plugin"};
constexpr Files kSP3800RGB = {"E_DHMM56_BTE_RGB.plugin", "E_dha61S.plugin", "E_DUMWT5.plugin"};
constexpr Files kCSERGB = {"E_DHMM56_CSE_RGB.plugin", "E_DHA61S.plugin", "E_DUMWM3RGB.plugin"};
constexpr Files kCRERGB = {"E_DHMM56_CRE_RGB.plugin", "E_DHA61S.plugin", "E_DUMWM3RGB.plugin"};
// Shares its third file with kX900CT, so a folder without E_DUMW07.plugin stops both the CT and
// the RGB models. The two 11880 sets share E_DUMW06.plugin in the same way.
constexpr Files kX900RGB = {"E_DHM357_EHE_RGB.plugin", "E_DHA780.plugin", "E_DUMW07.plugin"};
constexpr Files kSP11880RGB = {"E_DHM356_RGB.plugin", "E_DHA720.plugin", "E_DUMW06.plugin"};
constexpr Files kPH2880 = {"E_DHMM59_CXE_RGB.plugin", "E_DHA770.plugin", "E_DIRCD4.plugin"};
constexpr Files kSP3880CT = {"E_DHMM56_FNE.plugin", "E_KHA61S_FNE.plugin", "E_DUMWT5_FNE.plugin"};
constexpr Files kSP3880RGB = {"E_DHMM56_FNE_RGB.plugin", "E_DHA61S_FNE_RGB.plugin",
                              "E_DUMWT5_FNE_RGB.plugin"};
// Unlike the x900 sets, this one has no file in common with its RGB counterpart, so either can be
// installed without the other.
constexpr Files kX700CT = {"E_DHMM57_FTE.plugin", "E_KHA7A0_FTE.plugin", "E_DUMW08_FTE.plugin"};
constexpr Files kX700RGB = {"E_DHMM57_FTE_RGB.plugin", "E_DHA7A0_FTE_RGB.plugin", "E_DUMW08_FTE_RGB.plugin"};
constexpr Files kR3000 = {"E_DHMM79_GHE_RGB.plugin", "E_DHB7D0_GHE_RGB.plugin", "E_DIRCG5_GHE_RGB.plugin"};
constexpr Files kX890CT = {"E_KHM357_GRE.plugin", "E_KHA780_GRE.plugin", "E_DUMW07_GRE.plugin"};
constexpr Files kX890RGB = {"E_DHM357_GRE_RGB.plugin", "E_DHA780_GRE_RGB.plugin", "E_DUMW07_GRE_RGB.plugin"};
constexpr Files kSP4900CT = {"E_KHMM57_G1E.plugin", "E_KHA780_G1E.plugin", "E_DUMW07_G1E.plugin"};
constexpr Files kSP4900RGB = {"E_DHMM57_G1E_RGB.plugin", "E_DHA780_G1E_RGB.plugin",
                              "E_DUMW07_G1E_RGB.plugin"};
constexpr Files kSCTCT = {"E_KHM3A9_JOE.plugin", "E_KHC7B0_JOE.plugin", "E_JUMW0A_JOE.plugin"};
constexpr Files kSCTRGB = {"E_JHM3A9_JOE_RGB.plugin", "E_JHC7B0_JOE_RGB.plugin", "E_JUMW0A_JOE_RGB.plugin"};

// Ties a model to its set and to the flags that steer the wrapper; several models may name the
// same set.
struct Row {
    int model;
    Files files;
    // Decides whether the option value is the row's own or follows from the job's ink set. Model
    // 164 has kInk59, so ink set 59 gives 1 and any other ink set gives 0.
    R rule;
    // Read under kFixed alone; the ink rules ignore it, and their rows hold 0. Model 136 hands the
    // plug-in 1, models 168 to 170 hand it 4.
    int value;
    // Makes the wrapper consider the page-split spool function, but RoutesPageSplit still decides
    // by model and resolution. Model 149 has the flag and yet keeps the plain function, because it
    // is neither an 11880 model nor one that sends the driver job record.
    bool pageSplit;
    // Set for model 149 alone; it selects which band entry point CWrenDLL binds.
    bool bandOut2;
};

// The search takes the first row that matches, so each model number appears once and the order of
// the rows has no effect. A new model also has to be considered in the wrapper's own model lists,
// such as TakesTallBands, because band height is not part of the row.
constexpr Row kRows[] = {
    {.model = 136, .files = kSP3800CT, .rule = R::kFixed, .value = 1, .pageSplit = false, .bandOut2 = false},
    {.model = 144, .files = kX900CT, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 145, .files = kX900CT, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 149, .files = kWT7900, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = true},
    {.model = 164, .files = kCSE, .rule = R::kInk59, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 165, .files = kCRE, .rule = R::kInk59, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 166, .files = kCRE, .rule = R::kInk59, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 167, .files = kSP11880CT, .rule = R::kInk241, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 168, .files = kCSE, .rule = R::kFixed, .value = 4, .pageSplit = false, .bandOut2 = false},
    {.model = 169, .files = kCRE, .rule = R::kFixed, .value = 4, .pageSplit = false, .bandOut2 = false},
    {.model = 170, .files = kCRE, .rule = R::kFixed, .value = 4, .pageSplit = false, .bandOut2 = false},
    {.model = 183, .files = kSP3800RGB, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 184, .files = kCSERGB, .rule = R::kInk59, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 185, .files = kCRERGB, .rule = R::kInk59, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 186, .files = kCRERGB, .rule = R::kInk59, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 187, .files = kX900RGB, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 188, .files = kX900RGB, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 189, .files = kSP11880RGB, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 190, .files = kPH2880, .rule = R::kInk59, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 192, .files = kSP3880CT, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 193, .files = kSP3880RGB, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 194, .files = kX700CT, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 195, .files = kX700CT, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 196, .files = kX700RGB, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 197, .files = kX700RGB, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 200, .files = kR3000, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 3200, .files = kX890CT, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 3203, .files = kX890CT, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 3202, .files = kX890RGB, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 3205, .files = kX890RGB, .rule = R::kFixed, .value = 0, .pageSplit = true, .bandOut2 = false},
    {.model = 3206, .files = kSP4900CT, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 3208,
     .files = kSP4900RGB,
     .rule = R::kFixed,
     .value = 0,
     .pageSplit = false,
     .bandOut2 = false},
    {.model = 3222, .files = kSCTCT, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 3223, .files = kSCTCT, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 3224, .files = kSCTCT, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 3225, .files = kSCTRGB, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 3226, .files = kSCTRGB, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
    {.model = 3227, .files = kSCTRGB, .rule = R::kFixed, .value = 0, .pageSplit = false, .bandOut2 = false},
};

}  // namespace

// Walks the table and flattens the matching row into a ContonePluginFileSet. Model 3224, for
// example, gives the three kSCTCT names with option value 0 and both flags off.
std::optional<ContonePluginFileSet> FindContonePluginFileSet(int modelId) {
    for (const Row& row : kRows)
        if (row.model == modelId)
            return ContonePluginFileSet{row.model, row.files.main, row.files.ha,  row.files.umw,
                                        row.rule,  row.value,      row.pageSplit, row.bandOut2};
    // CEpsonLib takes the empty result as "no names": its three file paths then stay at the
    // plug-in folder itself, the option value stays 0 and both flags stay off.
    return std::nullopt;
}
