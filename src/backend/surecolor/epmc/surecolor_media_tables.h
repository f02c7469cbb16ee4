// The media tables of the SureColor solvent printers for the capability database. Unlike the
// contone tables they hold no built-in media: InitMediaTypes fills them from the vendor's
// libraries at run time (the SC-S30600 from the HTM2 library's print-mode enumeration, the
// SC-S50600 and SC-S70600 from the print-mode library's media lists). Without the library a
// table holds no media; nothing is logged.
//
// Of a media's record only quality groups 0 and 1 (both the same list, one quality value per
// print mode, -1 for a mode the quality table does not know) and the ink-type list are filled.
#pragma once

#include "backend/contone/media/media_type2.h"

// Room the HTM2 library has for its print-mode folder, terminating zero included. A longer
// folder is not handed over: the table then offers no media rather than the media of
// another folder.
inline constexpr std::size_t kHTM2PrintModeFolderBytes = 260;

// SC-S30600 (model 3210): media by ascending media ID (media type, or the "Media.ini" ID of a
// custom print mode), qualities as HTM2 quality codes (240 to 244), no ink type.
class CEpsonMediaSC_S30600CT final : public CEpsonMediaType2 {
public:
    using CEpsonMediaType2::CEpsonMediaType2;
    // Called once, on a newly constructed table.
    void InitMediaTypes();
};

// SC-S50600 (model 3213): quality indexes of the S50 quality table, ink type 245 twice.
// Standard media first, a multi-pass variant beside its plain medium, then custom media by ID.
class CEpsonMediaSC_S50600CT final : public CEpsonMediaType2 {
public:
    using CEpsonMediaType2::CEpsonMediaType2;
    void InitMediaTypes();

    // Key order: a value in 100000 to 199999 counts as itself less 100000.
    static bool SortStandard(const int& a, const int& b);
    static bool SortCustom(const int& a, const int& b);
};

// SC-S70600 (model 3217): quality indexes of the S70 quality table, ink type 246 twice.
// Standard media (IDs below 10000000) by name, then custom media by name; names compare as
// unsigned bytes.
class CEpsonMediaSC_S70600CT final : public CEpsonMediaType2 {
public:
    using CEpsonMediaType2::CEpsonMediaType2;
    void InitMediaTypes();
};
