/*
 * Expands run-length coded raster data to exactly the size its caller asks for and reports how
 * many input bytes that took, so that the caller can find the byte after the data.
 */
#include "prndecode/prndecode.h"

#include <cstdio>

namespace prndecode {

// Appends to `out` without clearing it; after an error the runs expanded so far stay there and
// `consumed` is the offset where decoding stopped. A decodedSize of 0 succeeds without reading a
// byte.
RleResult DecodeRle(const uint8_t* in, size_t available, size_t decodedSize, std::vector<uint8_t>& out) {
    RleResult r;
    size_t pos = 0;
    size_t produced = 0;
    char text[160];
    while (produced < decodedSize) {
        if (pos >= available) {
            std::snprintf(text, sizeof text, "run-length data ends after %zu of %zu bytes", produced,
                          decodedSize);
            r.error = text;
            r.consumed = pos;
            return r;
        }
        const uint8_t c = in[pos];
        if (c == 128) {
            std::snprintf(text, sizeof text, "control byte 128 at data offset %zu", pos);
            r.error = text;
            r.consumed = pos;
            return r;
        }
        const bool literal = c < 128;
        // Control byte 2 announces 2 + 1 = 3 literal bytes; 254 repeats the next byte 257 - 254 =
        // 3 times.
        const size_t n = literal ? static_cast<size_t>(c) + 1 : 257u - c;
        // Tested before anything is appended, so `out` never gains more than decodedSize bytes.
        if (produced + n > decodedSize) {
            std::snprintf(text, sizeof text,
                          "%s run of %zu at data offset %zu crosses the end of the block (%zu of %zu bytes)",
                          literal ? "literal" : "repeat", n, pos, produced, decodedSize);
            r.error = text;
            r.consumed = pos;
            return r;
        }
        const size_t need = literal ? n : 1;
        if (pos + 1 + need > available) {
            std::snprintf(text, sizeof text, "run-length data ends inside a run at data offset %zu", pos);
            r.error = text;
            r.consumed = pos;
            return r;
        }
        if (literal) {
            out.insert(out.end(), in + pos + 1, in + pos + 1 + n);
        } else {
            out.insert(out.end(), n, in[pos + 1]);
        }
        pos += 1 + need;
        produced += n;
    }
    r.ok = true;
    r.consumed = pos;
    return r;
}

}  // namespace prndecode
