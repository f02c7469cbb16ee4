#include "backend/escp2_legacy/rle.h"

unsigned long EncodeRLE(const uint8_t* in, uint8_t* out, unsigned long length) {
    if (length == 0) return 0;

    unsigned long o = 0;        // output position
    unsigned long control = 0;  // position of the current run's control byte
    unsigned count = 0;         // bytes in the current run
    bool literal = true;
    uint8_t last = 0;

    unsigned long i = 0;
    auto startRun = [&]() {  // a literal run of one at byte i
        control = o;
        out[o++] = 0x00;
        last = in[i];
        out[o++] = last;
        count = 1;
        literal = true;
        ++i;
    };

    startRun();
    while (i < length) {
        const uint8_t b = in[i];
        if (b == last) {
            if (literal && count == 1) {
                out[control] = 0xFF;  // the single byte becomes a repeat of two
                count = 2;
                literal = false;
                ++i;
            } else if (literal) {
                // The literal run gives up its last byte, which restarts as a run of its own; the same
                // input byte is then met again and turns that run into a repeat of two.
                --o;
                --out[control];
                --i;
                startRun();
            } else if (count < 128) {
                ++count;
                out[control] = static_cast<uint8_t>(1 - static_cast<int>(count));
                ++i;
            } else {
                startRun();
            }
        } else if (literal && count < 128) {
            out[o++] = b;
            ++count;
            out[control] = static_cast<uint8_t>(count - 1);
            last = b;
            ++i;
        } else {
            startRun();
        }
    }
    return o;
}
