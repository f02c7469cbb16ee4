/*
 * Answers two questions from constant tables by plain linear scans: which media code belongs to a
 * media type ID, and whether a resolution pair is served. It keeps no state, so calls may come in
 * any order. One flag picks the column of IDs to search, and the first row that lists the ID gives
 * the code.
 */
#include "backend/remote/sp_x900_tables.h"

namespace {

// One media code and the media type IDs that select it on each class (0 ends a list).
struct X900MediaRow {
    int code;
    // A full list has no closing 0, as in the row of code 144, so a longer one needs a larger
    // array.
    int x900[3];
    int sp4900[4];
};

// clang-format off
constexpr X900MediaRow kMediaRows[] = {
    {  0, {1},                {1}},
    { 11, {281},              {281}},
    { 12, {275},              {275}},
    { 13, {284},              {284}},
    { 15, {274, 306},         {274, 306, 365, 366}},
    { 16, {276, 369},         {276, 369}},
    { 25, {314, 368},         {314, 368}},
    { 29, {318},              {}},
    { 39, {350, 371},         {350, 371}},
    {128, {330},              {}},
    {130, {279},              {}},
    {131, {290, 370},         {290, 370}},
    {132, {262, 372},         {}},
    {133, {312, 367},         {}},
    {134, {288},              {}},
    {135, {310, 311},         {310, 330}},
    {137, {307},              {307}},
    {138, {308},              {308}},
    {139, {360},              {}},
    {140, {351, 363},         {363}},
    {141, {364},              {364}},
    {142, {373},              {373}},
    {143, {349},              {349}},
    {144, {377, 4096, 4097},  {351, 377}},
    {146, {334},              {334}},
    {147, {332},              {332}},
    {148, {374},              {374}},
    {150, {305},              {}},
};
// clang-format on

struct Resolution {
    int x, y;
};

// The printers' resolutions, and 360 x 360 and 1440 x 720, whose settings the class gives.
constexpr Resolution kResolutions[] = {
    {360, 360}, {720, 720}, {720, 1440}, {1440, 720}, {1440, 1440}, {2880, 1440},
};

template <int N>
bool Lists(const int (&ids)[N], int id) {
    // Unused places hold 0 and are passed over, so ID 0 matches no row.
    for (int v : ids)
        if (v != 0 && v == id) return true;
    return false;
}

}  // namespace

bool X900MediaCodeOf(bool sp4900, int mediaTypeID, int* code) {
    for (const X900MediaRow& row : kMediaRows) {
        // The column matters: ID 330 gives code 128 on the x900 but 135 on the 4900.
        if (sp4900 ? Lists(row.sp4900, mediaTypeID) : Lists(row.x900, mediaTypeID)) {
            // A null code pointer asks only whether the ID is listed; on a miss the caller's value
            // stays untouched.
            if (code) *code = row.code;
            return true;
        }
    }
    return false;
}

bool X900ResolutionSupported(int x, int y) {
    for (const Resolution& r : kResolutions)
        if (r.x == x && r.y == y) return true;
    return false;
}
