// The layer files' line coder: a record of the fuzzer's bytes decoded by a coder of the fuzzer's
// width and type, and a line of its bytes coded and decoded again, which must give the line back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backend/surecolor/layer_line_coder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeIntegralInRange(-1, 600);
    const int type = in.ConsumeIntegralInRange(0, 6);
    const int lineBytes = in.ConsumeIntegralInRange(-1, 3000);
    const bool roundTrip = in.ConsumeBool();
    const std::vector<uint8_t> rest = in.ConsumeRemainingBytes<uint8_t>();

    CCompressCMYK coder(width, type, lineBytes, 1);
    const size_t n = static_cast<size_t>(coder.LineBytes());
    if (!roundTrip) {
        coder.Decode(rest.data(), static_cast<int>(rest.size()));
        return 0;
    }
    // The line: the fuzzer's bytes, repeated to the coder's length.
    // (One byte more: an empty line is still a line, not a null pointer.)
    std::vector<uint8_t> line(n + 1);
    for (size_t i = 0; i < n && !rest.empty(); ++i) line[i] = rest[i % rest.size()];
    const int length = coder.Encode(line.data());
    if (length < 1 || static_cast<size_t>(length) > 2 * n + 1) abort();
    const std::vector<uint8_t> record(coder.LineBuffer(), coder.LineBuffer() + length);
    CCompressCMYK decoder(width, type, lineBytes, 1);
    if (decoder.Decode(record.data(), length) != 1) abort();
    if (n && std::memcmp(decoder.LineBuffer(), line.data(), n) != 0) abort();
    return 0;
}
