/*
 * Turns a printer-model ID into the function that opens a job on its back-end. The ID first goes
 * through the alias table; the result is looked up in a mutex-guarded map of run-time overrides
 * and, if absent there, in the constant family table. The tables never change and are read without
 * a lock, so the override map is the only shared mutable state.
 */
#include "plugin/model_registry.h"

#include <map>
#include <mutex>

#include "backend/contone/pro3800.h"
#include "backend/contone/sct_series.h"
#include "backend/contone/stylus_pro_contone.h"
#include "backend/escp2_legacy/color3000.h"
#include "backend/escp2_legacy/photo2100.h"
#include "backend/escp2_legacy/pro10000.h"
#include "backend/escp2_legacy/pro4000.h"
#include "backend/escp2_legacy/pro5000.h"
#include "backend/escp2_legacy/pro5500.h"
#include "backend/escp2_legacy/pro7600.h"
#include "backend/escp2_legacy/pro9000.h"
#include "backend/escp2_legacy/r2400.h"
#include "backend/remote/stylus_pro.h"
#include "backend/surecolor/htm2/htm2.h"
#include "backend/surecolor/surecolor_s30600.h"

namespace {

// ---- model IDs per family ----
constexpr ModelIdRange kC3000[] = {{104, 105}};
constexpr ModelIdRange kPro5000[] = {{106, 106}};
constexpr ModelIdRange kPro5500[] = {{107, 107}};
constexpr ModelIdRange kPhoto2100[] = {{129, 130}};
// One family may own several separate ranges; the gap from 134 to 159 here belongs to other rows.
constexpr ModelIdRange kPro4000[] = {{131, 133}, {160, 163}};
constexpr ModelIdRange kPhoto2400[] = {{134, 134}};
constexpr ModelIdRange kPro9xxx[] = {{151, 154}};
constexpr ModelIdRange kPro10xxx[] = {{155, 156}, {159, 159}};
constexpr ModelIdRange kPro7696[] = {{157, 158}};
// The remote-mode models: the 3800 and 3880 print through the root class, every other model
// through its family's class.
constexpr ModelIdRange kStylusPro[] = {{135, 135}, {191, 191}, {141, 143},   {180, 182},   {198, 199},
                                       {146, 148}, {150, 150}, {3201, 3201}, {3204, 3204}, {3207, 3207}};
// These ranges interleave with kStylusPro: 135 is there and 136 here, 191 there and 192 here.
// Widening a range across such a gap would make two rows claim one ID.
constexpr ModelIdRange kPro3800[] = {{136, 139}, {164, 170}, {183, 186}, {189, 190}, {192, 197}, {200, 200}};
constexpr ModelIdRange kProContone[] = {{144, 145},   {149, 149},   {187, 188},  {3200, 3200},
                                        {3202, 3203}, {3205, 3206}, {3208, 3208}};
constexpr ModelIdRange kSCTSeries[] = {{3222, 3227}};
constexpr ModelIdRange kSureColor[] = {{3209, 3209}, {3212, 3212}};
constexpr ModelIdRange kHTM2[] = {{3210, 3210}, {3213, 3213}, {3217, 3217}, {3230, 3231}};

// A family's back-end fills in its function here when it is built.
constexpr ModelFamilyRow kFamilies[] = {
    {"OpenJobC3000", "legacy ESC/P2", &OpenJobC3000, kC3000},
    {"OpenJobPro5000", "legacy ESC/P2", &OpenJobPro5000, kPro5000},
    {"OpenJobPro5500", "legacy ESC/P2", &OpenJobPro5500, kPro5500},
    {"OpenJobPhoto2100", "legacy ESC/P2", &OpenJobPhoto2100, kPhoto2100},
    {"OpenJobPro4000", "legacy ESC/P2", &OpenJobPro4000, kPro4000},
    {"OpenJobPhoto2400", "legacy ESC/P2", &OpenJobPhoto2400, kPhoto2400},
    {"OpenJobPro9xxx", "legacy ESC/P2", &OpenJobPro9xxx, kPro9xxx},
    {"OpenJobPro10xxx", "legacy ESC/P2", &OpenJobPro10xxx, kPro10xxx},
    {"OpenJobPro7696", "legacy ESC/P2", &OpenJobPro7696, kPro7696},
    {"OpenJobStylusPro", "remote-mode printer classes", &OpenJobStylusPro, kStylusPro},
    {"Pro3800OpenJob", "vendor contone", &Pro3800OpenJob, kPro3800},
    {"OpenJobProContone", "vendor contone", &OpenJobProContone, kProContone},
    {"SCTSeriesOpenJob", "vendor contone", &SCTSeriesOpenJob, kSCTSeries},
    {"OpenJobSureColor", "SureColor direct halftone", &OpenJobSureColor, kSureColor},
    {"OpenJobHTM2", "SureColor vendor halftone library", &OpenJobHTM2, kHTM2},
};

// No base is itself an alias, so a single pass resolves an ID fully and resolving twice changes
// nothing. Keep it so: ResolveModelAlias does not follow chains.
constexpr ModelAlias kAliases[] = {
    {1152, 152}, {1604, 159}, {1156, 158}, {1600, 158}, {1157, 157}, {1601, 157},
};

struct Overrides {
    std::mutex mutex;
    // Keyed by base model ID, never by alias, and never holds a null function.
    std::map<int, OpenJobFn> byModel;
};

// A function-local static is built on first use, under the language's thread-safe initialisation,
// so callers do not depend on the start-up order of other source files.
Overrides& TheOverrides() {
    static Overrides overrides;
    return overrides;
}

}  // namespace

std::span<const ModelFamilyRow> ModelFamilies() {
    return kFamilies;
}

std::span<const ModelAlias> ModelAliases() {
    return kAliases;
}

int ResolveModelAlias(int modelID) {
    for (const ModelAlias& a : kAliases)
        if (a.alias == modelID) return a.base;
    return modelID;
}

// The first matching row wins, so the ranges must stay disjoint. For 1600 the alias gives 158,
// which falls in 157 to 158 and returns the OpenJobPro7696 row.
const ModelFamilyRow* FindModelFamily(int modelID) {
    const int id = ResolveModelAlias(modelID);
    for (const ModelFamilyRow& row : kFamilies)
        for (const ModelIdRange& r : row.ids)
            if (id >= r.first && id <= r.last) return &row;
    return nullptr;
}

OpenJobFn LookupOpenJob(int modelID) {
    const int id = ResolveModelAlias(modelID);
    {
        // The lock covers only the map search and is released at the end of this block, before the
        // constant table is scanned.
        Overrides& o = TheOverrides();
        std::lock_guard<std::mutex> lock(o.mutex);
        auto it = o.byModel.find(id);
        if (it != o.byModel.end()) return it->second;
    }
    const ModelFamilyRow* row = FindModelFamily(id);
    return row ? row->openJob : nullptr;
}

// A null fn for an ID without an override changes nothing and returns null. The returned function
// is the earlier override only; a family row's function is not reported.
OpenJobFn SetModelOpenJob(int modelID, OpenJobFn fn) {
    Overrides& o = TheOverrides();
    std::lock_guard<std::mutex> lock(o.mutex);
    OpenJobFn previous = nullptr;
    auto it = o.byModel.find(ResolveModelAlias(modelID));
    if (it != o.byModel.end()) {
        previous = it->second;
        if (fn)
            it->second = fn;
        else
            o.byModel.erase(it);
    } else if (fn) {
        o.byModel.emplace(ResolveModelAlias(modelID), fn);
    }
    return previous;
}
