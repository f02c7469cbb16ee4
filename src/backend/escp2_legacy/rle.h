// Run-length encoder of the ESC/P2 raster data (the PackBits form).
//
// A control byte n from 0 to 127 is followed by n + 1 literal bytes; a control byte c from 129 to
// 255 is followed by one byte repeated 257 - c times (2 to 128). 128 is never written. Decoding a
// block therefore needs only its decoded size.
//
// The encoder works in one forward pass without look-ahead: a repeat starts at the second equal
// byte, and a literal run gives up its last byte when that byte starts a repeat. It does not
// check the output size; EncodeRLEBound gives the worst case (a third more than the input plus
// two bytes, reached by single bytes between pairs: A BB C DD ...). Callers of the legacy
// families give twice the input length. It always compresses; whether the compressed or the raw
// form is sent is the caller's choice.
#pragma once

#include <cstdint>

// Compresses `length` bytes of `in` into `out`; returns the bytes written (0 for length 0).
unsigned long EncodeRLE(const uint8_t* in, uint8_t* out, unsigned long length);

// Largest output EncodeRLE can produce for `length` input bytes.
constexpr unsigned long EncodeRLEBound(unsigned long length) {
    return length + length / 3 + 2;
}
