// The per-model media table classes. Each is CEpsonMediaTable of its kind: InitMediaTypes fills it
// from its class row's recipe for the table's model, and the lookups that the row replaces answer by
// mode alone; every other lookup is the base rule.
#pragma once

#include <memory>
#include <string_view>

#include "backend/contone/media/media_type2.h"

template <MediaTableKind Kind>
class CEpsonMediaTable : public CEpsonMediaType2 {
public:
    using CEpsonMediaType2::CEpsonMediaType2;

    // Called once, right after construction.
    void InitMediaTypes() { ApplyRecipe(SelectMediaRecipe(Row(), ModelID())); }

    int GetBitsPerColor(int model, int media, int mode) const override {
        const auto& rule = Row().lookups.bitsPerColor;
        return rule ? (*rule)(mode) : CEpsonMediaType2::GetBitsPerColor(model, media, mode);
    }
    int uiMicroWeave(int model, int media, int mode) const override {
        const auto& rule = Row().lookups.microWeave;
        return rule ? (*rule)(mode) : CEpsonMediaType2::uiMicroWeave(model, media, mode);
    }
    int GetPrnResX(int model, int media, int mode) const override {
        const auto& rule = Row().lookups.prnResX;
        return rule ? (*rule)(mode) : CEpsonMediaType2::GetPrnResX(model, media, mode);
    }
    int GetPrnResY(int model, int media, int mode) const override {
        const auto& rule = Row().lookups.prnResY;
        return rule ? (*rule)(mode) : CEpsonMediaType2::GetPrnResY(model, media, mode);
    }
    int GetHalftoneMode(int model, int media, int mode, int option) const override {
        const auto& rule = Row().lookups.halftoneMode;
        return rule ? (*rule)(mode) : CEpsonMediaType2::GetHalftoneMode(model, media, mode, option);
    }

    static const MediaTableClassRow& Row() { return MediaTableClassRowOf(Kind); }
};

using CEpsonMediaSP3800CT = CEpsonMediaTable<MediaTableKind::kSP3800CT>;
using CEpsonMediaSPx900CT = CEpsonMediaTable<MediaTableKind::kSPx900CT>;
using CEpsonMediaSPx890CT = CEpsonMediaTable<MediaTableKind::kSPx890CT>;
using CEpsonMediaSPx900HT = CEpsonMediaTable<MediaTableKind::kSPx900HT>;
using CEpsonMediaSPWT7900 = CEpsonMediaTable<MediaTableKind::kSPWT7900>;
using CEpsonMediaSPWT7900HT = CEpsonMediaTable<MediaTableKind::kSPWT7900HT>;
using CEpsonMediaSP4880CT = CEpsonMediaTable<MediaTableKind::kSP4880CT>;
using CEpsonMediaSP7880_9880CT = CEpsonMediaTable<MediaTableKind::kSP7880_9880CT>;
using CEpsonMediaSP11880CT = CEpsonMediaTable<MediaTableKind::kSP11880CT>;
using CEpsonMediaSP4450CT = CEpsonMediaTable<MediaTableKind::kSP4450CT>;
using CEpsonMediaSP7450_9450CT = CEpsonMediaTable<MediaTableKind::kSP7450_9450CT>;
using CEpsonMediaPH2880CT = CEpsonMediaTable<MediaTableKind::kPH2880CT>;
using CEpsonMediaPHR3000CT = CEpsonMediaTable<MediaTableKind::kPHR3000CT>;
using CEpsonMediaSP3880HT = CEpsonMediaTable<MediaTableKind::kSP3880HT>;
using CEpsonMediaSP3880CT = CEpsonMediaTable<MediaTableKind::kSP3880CT>;
using CEpsonMediaSP3880RGB = CEpsonMediaTable<MediaTableKind::kSP3880RGB>;
using CEpsonMediaSPx700CT = CEpsonMediaTable<MediaTableKind::kSPx700CT>;
using CEpsonMediaSPx700HT = CEpsonMediaTable<MediaTableKind::kSPx700HT>;
using CEpsonMediaSP4900HT = CEpsonMediaTable<MediaTableKind::kSP4900HT>;
using CEpsonMediaTSeries = CEpsonMediaTable<MediaTableKind::kTSeries>;

// A table of the given class for the model, filled by its InitMediaTypes.
std::unique_ptr<CEpsonMediaType2> CreateMediaTable(MediaTableKind kind, std::string_view pluginFolder,
                                                   int modelID, std::string_view printerName);
// The table a job or the capability export builds for the model; null when the model has none.
std::unique_ptr<CEpsonMediaType2> CreateMediaTableFor(MediaTableUser user, std::string_view pluginFolder,
                                                      int modelID, std::string_view printerName);
