// Per-setting facts of the Stylus Pro x880/x450 and x700 printer classes, read through one query
// each: their media codes, their ink-type commands and the resolutions their unit commands can
// state.
#pragma once

#include <cstdint>
#include <span>

// ---- x880 / x450 ----

// The "SN" B0 media code of a media type ID, by paper source.
struct X880MediaRow {
    int mediaTypeID;
    uint8_t sheet;  // any source but roll 1
    uint8_t roll;   // roll 1
};
std::span<const X880MediaRow> X880MediaRows();
// The code of a media type ID on roll 1 (`roll`) or a sheet; false for an ID the table does not list.
bool X880MediaCodeOf(int mediaTypeID, bool roll, int* code);

// The IK byte of an ink type and its log line; null for an ink type that is not sent.
struct RemoteInkRow {
    int inkType;
    uint8_t code;
    const char* label;
};
const RemoteInkRow* X880InkTypeOf(int inkType);

// ---- x700 ----

// The "MI" media code of a media type ID.
struct X700MediaRow {
    int mediaTypeID;
    uint8_t code;
};
std::span<const X700MediaRow> X700MediaRows();
// false for an ID the table does not list.
bool X700MediaCodeOf(int mediaTypeID, int* code);

const RemoteInkRow* X700InkTypeOf(int inkType);

// ---- resolutions ----

// Whether the class's ESC ( U, ESC ( D and page commands can state a job at x by y dpi: every unit a
// whole divisor of its base and the page's lengths in the page unit. The x880 counts in 1/1440
// inch (1/2880 at 2880 dpi across) with the vertical unit as its page unit; the x700 counts in
// 1/1440 inch with the finer of its two units as page unit, so its vertical resolution may not be
// below the horizontal one (its page lengths are vertical dots).
bool X880StatesResolution(int xdpi, int ydpi);
bool X700StatesResolution(int xdpi, int ydpi);
