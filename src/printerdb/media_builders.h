// Where the media of a model record come from: the model's media and print-mode table (one of
// the contone tables, or a SureColor table filled from the vendor libraries) with the members
// of each table media that reach the record, or a fixed list. CVodraPrinter::SetMediaTypeEpsonK3
// and SetMediaTypeEpsonK3_Contone build the record's media from these rows.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "backend/contone/media/media_table_rows.h"
#include "backend/contone/media/media_type2.h"
#include "printerdb/printer_type.h"

// Constructs the table and fills it (InitMediaTypes).
using MediaTableBuilder = std::unique_ptr<CEpsonMediaType2> (*)(std::string_view pluginFolder, int modelID,
                                                                std::string_view printerName);

struct FixedMedia {
    int id;
    const char* name;
};

enum class LightInSolidCopy : std::uint8_t {
    kNone,       // the fresh values (-1), hasLightInSolid off
    kFromEntry,  // inks 0 to lightInks - 1 from the table's entry, the others -1
    kFixed,      // all four inks from fixedLightInSolid
};

struct MediaCopyRow {
    std::span<const int> models;
    const char* className;
    MediaTableBuilder build;
    int modeTables = 0;  // modeTables 0 to modeTables - 1, each from the quality list of its group
    bool inkTypes = false;
    LightInSolidCopy lightInSolid = LightInSolidCopy::kNone;
    int lightInks = 0;
    const LightInSolid* fixedLightInSolid = nullptr;
    std::span<const FixedMedia> after{};  // appended after the table's media
};

// SetMediaTypeEpsonK3: the tables of the K3 halftone models (name and ID only), and the fixed
// list of every other model, with the OEM-dependent media that follow it.
std::span<const MediaCopyRow> K3MediaRows();
std::span<const FixedMedia> K3FixedMedia();
inline constexpr FixedMedia kK3RavEdiz = {4099, "RavEdiz"};
inline constexpr FixedMedia kK3RavEdizMidDot = {4100, "RavEdiz mid dot"};
std::span<const int> K3MidDotModels();
std::span<const int> OemsWithoutRavEdiz();

// SetMediaTypeEpsonK3_Contone: the tables of the contone, later halftone and SureColor models,
// the fixed list of model 135, and the media that OEM 19 adds to the x900 halftone table.
std::span<const MediaCopyRow> ContoneMediaRows();
inline constexpr int kFixedMediaModel = 135;  // has no table but a fixed list
std::span<const FixedMedia> Model135Media();
std::span<const int> ZidEzeveModels();
inline constexpr int kOemZidEzeve = 19;
std::span<const FixedMedia> ZidEzeveMedia();

// The steps the builders share. AppendTableMedia appends one element per media of the table, in
// table order, copying what the row names into the working element first; the working element
// is left as the last media made it. AppendZidEzeveMedia appends the OEM 19 media after them;
// without a first table media to take from it appends nothing.
void AppendTableMedia(const MediaCopyRow& row, const CEpsonMediaType2& table, PrinterType& model,
                      MEDIATYPE& working);
void AppendZidEzeveMedia(const CEpsonMediaType2& table, PrinterType& model, MEDIATYPE& working);
