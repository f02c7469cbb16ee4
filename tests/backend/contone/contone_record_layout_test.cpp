// The records the contone driver plug-ins are handed, field by field against the plug-in
// interface's 32-bit records: each field's byte offset there, its width and meaning. Our records
// keep that field order on this platform, with pointers at their natural width, so the offset
// each field must have here follows from its 32-bit one; a field out of order, of the wrong
// width, or a gap lost or added shows as a wrong offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "abi/contone_plugin_abi.h"

namespace {

// Recomputes each record's layout by arithmetic and compares it with what offsetof and sizeof
// report. A table row pairs a field's 32-bit offset and kind with its measured offset and size;
// the kind gives the width in both layouts and the alignment here. The checker walks the rows with
// one running end position per layout, so rows must stand in ascending offset order. No record is
// ever filled in, so the values quoted in the meaning texts are not tested.
enum class Kind { k16, k32, kPointer, kRect };  // kRect: four 32-bit values

// Rows are initialized by position from FIELD, so the member order here and in the macro must
// change together; swapping offset and size would still compile.
struct Field {
    const char* name;
    std::size_t offset32;  // in the plug-in interface's 32-bit record
    Kind kind;
    const char* meaning;
    // Measured from the real record, unlike offset32, which is written in the table.
    std::size_t offset;  // here
    std::size_t size;    // here
};

// Takes name, offset and size from the same member token, so a row cannot name one field and
// measure another. sizeof(record::member) needs no object.
#define FIELD(record, member, offset32, kind, meaning) \
    Field { #member, offset32, kind, meaning, offsetof(record, member), sizeof(record::member) }

// A pointer falls into the last case with k32, since it takes 4 bytes in the 32-bit record.
std::size_t Width32(Kind k) {
    return k == Kind::k16 ? 2 : k == Kind::kRect ? 16 : 4;
}

// Only pointers change width between the two layouts; with 8-byte pointers each one pushes what
// follows at least 4 bytes further.
std::size_t Width(Kind k) {
    return k == Kind::kPointer ? sizeof(void*) : Width32(k);
}

// A rectangle aligns like its 32-bit parts, not like its 16 bytes: the page rectangle of
// tagBANDDATAINFO stays at 4, where its width as alignment would move it to 16.
std::size_t Alignment(Kind k) {
    return k == Kind::kRect ? 4 : Width(k);
}

// Walks the 32-bit record's fields in order: the bytes between two of them (left zero there) keep
// their count here, and each field starts at its natural alignment unless the record is packed.
void CheckLayout(const char* record, const std::vector<Field>& fields, std::size_t size32, std::size_t size,
                 bool packed = false) {
    SCOPED_TRACE(record);
    // end32 and end are the first bytes after the previous field in each layout; align collects
    // the strictest alignment met, for rounding the total size.
    std::size_t end32 = 0, end = 0, align = 1;
    for (const Field& f : fields) {
        SCOPED_TRACE(testing::Message() << f.name << " (" << f.meaning << ")");
        // Also catches overlapping rows, and keeps the unsigned subtraction below from wrapping. A
        // failure leaves only this call; the test goes on with its next record.
        ASSERT_GE(f.offset32, end32) << "32-bit fields out of order";
        // Carries over the unlisted bytes before the field: whiteInfo at 156 follows trimInfo,
        // which ends at 128, so 28 bytes are added to the end here.
        std::size_t at = end + (f.offset32 - end32);
        const std::size_t width = Width(f.kind);
        if (!packed) {
            const std::size_t a = Alignment(f.kind);
            // Rounds up to a multiple of a. With 8-byte pointers, whiteInfo comes to 144 + 28 =
            // 172 and moves to 176.
            at = (at + a - 1) / a * a;
            align = std::max(align, a);
        }
        EXPECT_EQ(f.offset, at);
        // Compares the width only; a signed, unsigned or floating type of the same size passes
        // alike.
        EXPECT_EQ(f.size, width);
        end32 = f.offset32 + Width32(f.kind);
        // Advances from the computed position, not the measured one, so the first mismatch
        // reported is where the record departs from the table.
        end = at + width;
    }
    // The size must reach past the last field, or the tail computed next would wrap.
    ASSERT_GE(size32, end32);
    const std::size_t total = end + (size32 - end32);
    // The unlisted tail counts too, then the size is rounded so that array elements stay aligned.
    // tagJOBDATA_5 with 8-byte pointers: fields end at 124, the tail of 8 makes 132, rounded to
    // 136.
    EXPECT_EQ(size, packed ? total : (total + align - 1) / align * align);
}

TEST(ContoneRecordLayout, PrintStructure) {
    using R = tagPRTSTRUCT3_11;
    // With 8-byte pointers, offsets agree with the 32-bit ones up to cutCommand at 104;
    // borderlessExtension is the first to move, from 108 to 112, and the whole record grows from
    // 160 to 184.
    CheckLayout("tagPRTSTRUCT3_11",
                {
                    FIELD(R, version, 0, Kind::k16, "version, 10 in the base"),
                    FIELD(R, inputColor, 4, Kind::k32, "input colour: 4, RGB 7"),
                    FIELD(R, familyCode, 8, Kind::k32, "family code 9"),
                    FIELD(R, xResolution, 12, Kind::k32, "x resolution, dpi"),
                    FIELD(R, yResolution, 16, Kind::k32, "y resolution, dpi"),
                    FIELD(R, printerXResolution, 20, Kind::k32, "printer x resolution, dpi"),
                    FIELD(R, printerYResolution, 24, Kind::k32, "printer y resolution, dpi"),
                    FIELD(R, paperWidth, 28, Kind::k32, "paper width, pixels"),
                    FIELD(R, paperHeight, 32, Kind::k32, "paper height, pixels"),
                    FIELD(R, printAreaWidth, 36, Kind::k32, "print area width"),
                    FIELD(R, printAreaHeight, 40, Kind::k32, "print area height"),
                    FIELD(R, imageAreaWidth, 44, Kind::k32, "image area width"),
                    FIELD(R, imageAreaHeight, 48, Kind::k32, "image area height"),
                    FIELD(R, leftMargin, 52, Kind::k32, "left margin"),
                    FIELD(R, topMargin, 56, Kind::k32, "top margin"),
                    FIELD(R, mediaTypeId, 60, Kind::k32, "media type ID"),
                    FIELD(R, bitsPerColor, 64, Kind::k32, "bits per colour"),
                    FIELD(R, microWeave, 72, Kind::k32, "microweave word"),
                    FIELD(R, flags, 76, Kind::k32, "flag word"),
                    FIELD(R, paperSource, 84, Kind::k32, "paper-source code"),
                    FIELD(R, paperSizeId, 88, Kind::k32, "paper-size ID"),
                    FIELD(R, allOnes, 92, Kind::k16, "0xFFFF"),
                    FIELD(R, familyCode2, 100, Kind::k32, "family code again"),
                    FIELD(R, cutCommand, 104, Kind::kPointer, "cut command record"),
                    FIELD(R, borderlessExtension, 108, Kind::k32, "borderless extension"),
                    FIELD(R, mediaOption, 116, Kind::kPointer, "media option record"),
                    FIELD(R, jobData, 120, Kind::kPointer, "job data"),
                    FIELD(R, trimInfo, 124, Kind::kPointer, "trim record"),
                    FIELD(R, whiteInfo, 156, Kind::kPointer, "white record of the WT7900"),
                },
                160, sizeof(R));
}

TEST(ContoneRecordLayout, JobDataPageRecordAndSmallRecords) {
    using J = tagJOBDATA_5;
    // Pointers and 32-bit counts alternate, so with 8-byte pointers padding appears before most
    // pointers: options moves from 4 to 8, userName from 12 to 24.
    CheckLayout("tagJOBDATA_5",
                {
                    FIELD(J, version, 0, Kind::k16, "version 2"),
                    FIELD(J, options, 4, Kind::kPointer, "option bytes of the model classes"),
                    FIELD(J, optionCount, 8, Kind::k32, "their count"),
                    FIELD(J, userName, 12, Kind::kPointer, "user name characters"),
                    FIELD(J, userNameLength, 16, Kind::k32, "user name length"),
                    FIELD(J, jobName, 20, Kind::kPointer, "job name characters"),
                    FIELD(J, jobNameLength, 24, Kind::k32, "job name length"),
                    FIELD(J, platform, 28, Kind::kPointer, "platform text"),
                    FIELD(J, platformLength, 32, Kind::k32, "32"),
                    FIELD(J, vendor, 44, Kind::kPointer, "vendor text"),
                    FIELD(J, vendorLength, 48, Kind::k32, "40"),
                    FIELD(J, osVersion, 52, Kind::kPointer, "OS version text"),
                    FIELD(J, osVersionLength, 56, Kind::k32, "10"),
                    FIELD(J, mediaName, 60, Kind::kPointer, "WT7900 film text"),
                    FIELD(J, mediaNameLength, 64, Kind::k32, "its length"),
                },
                76, sizeof(J));
    using H = tagHTSTRUCT3;
    // No listed field is a pointer, so offsets and size must equal the 32-bit ones; the 36 bytes
    // after halftoneVersion are checked only through the total of 80.
    CheckLayout("tagHTSTRUCT3",
                {
                    FIELD(H, version, 0, Kind::k16, "3"),
                    FIELD(H, colorType, 4, Kind::k32, "colour type, 4"),
                    FIELD(H, halftoneMode, 12, Kind::k32, "halftone mode"),
                    FIELD(H, halftoneVersion, 40, Kind::k32, "halftone version, 180 or 220"),
                },
                80, sizeof(H));
    using O = tagOPTION;
    CheckLayout("tagOPTION",
                {
                    FIELD(O, haPath, 0, Kind::kPointer, "HA file path"),
                    FIELD(O, umwPath, 4, Kind::kPointer, "UMW file path"),
                    FIELD(O, optionValue, 8, Kind::k32, "option value"),
                    FIELD(O, spool, 12, Kind::kPointer, "spool callback"),
                    FIELD(O, spoolUser, 16, Kind::kPointer, "spool user data"),
                },
                20, sizeof(O));
    using M = tagMEDIAOPT;
    // The one record checked as packed: its fields end at 26 and the size must stay 26, where
    // rounding to the 4-byte alignment of Flags would give 28.
    CheckLayout("tagMEDIAOPT",
                {
                    FIELD(M, Version, 0, Kind::k16, "2 or 3"),
                    FIELD(M, Flags, 4, Kind::k32, "valid fields"),
                    FIELD(M, ColorDensity, 8, Kind::k32, "colour density"),
                    FIELD(M, MediaAdjust, 12, Kind::k16, "media adjustment"),
                    FIELD(M, VacuumPower, 18, Kind::k16, "vacuum power"),
                    FIELD(M, DryTime, 24, Kind::k16, "dry time, seconds"),
                },
                26, sizeof(M), true);
    using T = tagTRIMINFO;
    CheckLayout("tagTRIMINFO",
                {
                    FIELD(T, version, 0, Kind::k16, "1"),
                    FIELD(T, printAreaWidth, 4, Kind::k32, "print area width"),
                    FIELD(T, printAreaHeight, 8, Kind::k32, "print area height"),
                    FIELD(T, imageAreaWidth, 12, Kind::k32, "image area width"),
                    FIELD(T, imageAreaHeight, 16, Kind::k32, "image area height"),
                },
                28, sizeof(T));
    using C = tagCUTCOMMAND;
    CheckLayout("tagCUTCOMMAND",
                {
                    FIELD(C, version, 0, Kind::k16, "1"),
                    FIELD(C, command, 2, Kind::k16, "2"),
                    FIELD(C, value0, 4, Kind::k32, "0"),
                    FIELD(C, value1, 8, Kind::k32, "0"),
                },
                12, sizeof(C));
    using P = tagTPINFOSTRUCT;
    // Only the version is listed; the other 6 bytes are held by the size alone.
    CheckLayout("tagTPINFOSTRUCT", {FIELD(P, version, 0, Kind::k16, "1")}, 8, sizeof(P));
    using W = tagWHITEINFO;
    CheckLayout("tagWHITEINFO",
                {
                    FIELD(W, fixed0, 0, Kind::k32, "1"),
                    FIELD(W, fixed1, 4, Kind::k32, "1"),
                    FIELD(W, bandFormat, 8, Kind::k32, "white-band format, 12 or 14"),
                    FIELD(W, fixed3, 12, Kind::k32, "22"),
                    FIELD(W, underWhite, 16, Kind::k32, "under-white flag"),
                },
                20, sizeof(W));
    using B = tagBANDDATAINFO;
    CheckLayout("tagBANDDATAINFO",
                {
                    FIELD(B, version, 0, Kind::k32, "1"),
                    FIELD(B, page, 4, Kind::kRect, "page rectangle"),
                    FIELD(B, band, 20, Kind::kRect, "band rectangle"),
                    FIELD(B, bytesPerLine, 36, Kind::k32, "bytes per line"),
                    FIELD(B, bits, 40, Kind::kPointer, "band bytes"),
                },
                44, sizeof(B));
    using BM = tagBANDBMP;
    // With 8-byte pointers, bits moves from 4 to 8 and the size doubles to 16.
    CheckLayout("tagBANDBMP",
                {
                    FIELD(BM, bytesPerLine, 0, Kind::k32, "band stride"),
                    FIELD(BM, bits, 4, Kind::kPointer, "band buffer"),
                },
                8, sizeof(BM));
}

}  // namespace
