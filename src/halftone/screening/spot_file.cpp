/*
 * Reads a spot file into a SpotFileImage: a header of 32-bit fields, an optional table after it,
 * and the matrix data of each separation. ReadSpotFile opens the path and passes the stream to
 * ReadSpotStream, which reads the header, measures the file, checks every separation against that
 * length and only then allocates and reads. The result grows in a local image and is moved out at
 * the very end, so a failure leaves the caller with an empty image, a message and an error code.
 */
#include "halftone/screening/spot_file.h"

#include <cstring>
#include <memory>
#include <new>

#include "foundation/file_access.h"

namespace {

bool ReadField(FILE* file, uint8_t (&bytes)[4]) {
    return std::fread(bytes, 1, 4, file) == 4;
}

// Assembles the value by shifts, so the host's byte order does not matter: the bytes 00 04 00 00
// give 1024. The copy keeps the bit pattern, so negative numbers survive and the range checks can
// refuse them.
int32_t LittleEndian(const uint8_t (&b)[4]) {
    const uint32_t u = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// The long parameters widen the callers' 32-bit values to what %ld expects. A format may use fewer
// than four of them, and text beyond 199 characters is cut.
std::string Describe(const char* format, long a, long b, long c, long d) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// Checks one separation's sizes and that its matrix bytes lie inside the file; fills `bytes`.
bool MatrixFits(const tsSpotRecord& r, int type, int s, long fileSize, long& bytes, std::string& message) {
    const bool square = type == kSpotTypeTwoSquare;
    if (r.sizeA <= 0 || r.sizeB <= 0 || r.sizeA > kSpotMaxSide || r.sizeB > kSpotMaxSide) {
        message = Describe("Invalid spot file: separation %ld has sizes %ld x %ld (1 to %ld allowed)", s,
                           r.sizeA, r.sizeB, kSpotMaxSide);
        return false;
    }
    const long a = r.sizeA, b = r.sizeB;
    // Type 10 stores two squares, A x A and B x B, the other type one A x B rectangle: A = 100 and
    // B = 50 need 12500 or 5000 bytes.
    bytes = square ? a * a + b * b : a * b;
    // The offset is tested first, so the subtraction cannot go negative, and no sum of offset and
    // size is formed that could overflow.
    if (r.offset < 0 || r.offset > fileSize || bytes > fileSize - r.offset) {
        message =
            Describe("Invalid spot file: separation %ld needs %ld bytes at offset %ld, the file has %ld", s,
                     bytes, r.offset, fileSize);
        return false;
    }
    return true;
}

}  // namespace

// Reads field by field from the current position, so padding in the struct plays no part. After a
// -1 the header may be partly filled.
int read_spotheader(tsSpotFileHeader* header, FILE* file) {
    if (!header || !file) return -1;
    uint8_t bytes[4];
    if (!ReadField(file, bytes)) return -1;
    std::memcpy(header->magic, bytes, 4);
    for (int32_t& word : header->reserved) {
        if (!ReadField(file, bytes)) return -1;
        word = LittleEndian(bytes);
    }
    for (tsSpotRecord& r : header->record)
        for (int32_t* field : {&r.offset, &r.sizeA, &r.sizeB, &r.reserved}) {
            if (!ReadField(file, bytes)) return -1;
            *field = LittleEndian(bytes);
        }
    return 0;
}

int ReadSpotStream(FILE* file, SpotFileImage& image, std::string& message) {
    image = SpotFileImage{};
    message.clear();
    tsSpotFileHeader header{};
    if (!file || read_spotheader(&header, file) != 0) {
        message = "Invalid spot file header";
        return kSpotErrHeader;
    }
    // Takes the length by seeking, so the stream must be seekable, then returns to the end of the
    // header, where the optional table would begin.
    if (std::fseek(file, 0, SEEK_END) != 0) {
        message = "Invalid spot file header: the file's length cannot be told";
        return kSpotErrHeader;
    }
    const long fileSize = std::ftell(file);
    if (fileSize < kSpotHeaderBytes || std::fseek(file, kSpotHeaderBytes, SEEK_SET) != 0) {
        message = "Invalid spot file header: the file's length cannot be told";
        return kSpotErrHeader;
    }

    SpotFileImage read;
    // No flag announces the table: it is taken to be there when the first matrix starts beyond the
    // end of the header.
    if (header.record[0].offset > kSpotHeaderBytes) {
        if (std::fread(read.extraTable.data(), 1, kSpotExtraTableBytes, file) != kSpotExtraTableBytes) {
            message = "Invalid spot file header: the 1024-byte table after it is cut short";
            return kSpotErrHeader;
        }
        read.hasExtraTable = true;
    }
    // Any other magic is read as the rectangular type, not refused.
    read.type = std::memcmp(header.magic, "SPT2", 4) == 0 ? kSpotTypeTwoSquare : kSpotTypeRect;

    // Every separation is checked before any memory is taken.
    long bytes[kSpotSeparations] = {};
    for (int s = 0; s < kSpotSeparations; ++s)
        if (!MatrixFits(header.record[s], read.type, s, fileSize, bytes[s], message)) return kSpotErrMatrix;

    try {
        for (int s = 0; s < kSpotSeparations; ++s) {
            const tsSpotRecord& r = header.record[s];
            SpotSeparation& sep = read.separation[s];
            sep.sizeA = r.sizeA;
            sep.sizeB = r.sizeB;
            const size_t first = read.type == kSpotTypeTwoSquare ? size_t(r.sizeA) * size_t(r.sizeA)
                                                                 : size_t(r.sizeA) * size_t(r.sizeB);
            const size_t second = read.type == kSpotTypeTwoSquare ? size_t(r.sizeB) * size_t(r.sizeB) : 0;
            sep.matrix1.assign(first, 0);
            sep.matrix2.assign(second, 0);
            // The second square follows the first without a gap, so one seek serves both reads.
            // For the rectangular type second is 0 and its read is skipped.
            if (std::fseek(file, r.offset, SEEK_SET) != 0 ||
                std::fread(sep.matrix1.data(), 1, first, file) != first ||
                (second && std::fread(sep.matrix2.data(), 1, second, file) != second)) {
                message = Describe(
                    "Invalid spot file: the matrix data of separation %ld is cut short (%ld bytes at %ld)", s,
                    bytes[s], r.offset, 0);
                return kSpotErrMatrix;
            }
        }
    } catch (const std::bad_alloc&) {
        message = "Spot file: out of memory for the matrices";
        return kSpotErrMemory;
    }
    image = std::move(read);
    // Success returns the spot type itself, so callers tell it from a failure by the value.
    return image.type;
}

int ReadSpotFile(const char* path, SpotFileImage& image, std::string& message) {
    image = SpotFileImage{};
    if (!path) {
        message = "Invalid pointer to spot file path";
        return kSpotErrNoPath;
    }
    // The name comes from the ticket or the current folder: a FIFO or a device must not hold
    // the job.
    file_access::FileStatus status;
    const file_access::UniqueFile file = file_access::OpenRegularFileStream(path, status);
    if (!file) {
        message = std::string("Can't open spot file (") + path + ")";
        // A missing file gets the short message; for other errors the reason is appended.
        if (status.error != file_access::FileError::kMissing) message += ": it " + status.reason;
        return kSpotErrOpen;
    }
    return ReadSpotStream(file.get(), image, message);
}
