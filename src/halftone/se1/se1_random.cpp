/*
 * Keeps 31 words of state in a ring with two moving positions; seeding fills and warms up the
 * ring, and each draw adds one word into another.
 */
#include "halftone/se1/se1_random.h"

namespace se1 {

void Se1Random::Seed(uint32_t seed) {
    // A zero seed would leave every state word at 0.
    if (seed == 0) seed = 1;
    int32_t word = static_cast<int32_t>(seed);
    state_[0] = word;
    for (int i = 1; i < 31; ++i) {
        // 16807 * word mod (2^31 - 1) without overflow (Schrage's method).
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        state_[i] = word;
    }
    front_ = 3;
    rear_ = 0;
    for (int i = 0; i < 310; ++i) Next();
}

int32_t Se1Random::Next() {
    // Unsigned addition wraps where a signed sum could overflow.
    const uint32_t val = static_cast<uint32_t>(state_[front_]) + static_cast<uint32_t>(state_[rear_]);
    state_[front_] = static_cast<int32_t>(val);
    if (++front_ == 31) front_ = 0;
    if (++rear_ == 31) rear_ = 0;
    return static_cast<int32_t>(val >> 1);
}

void FillRandomTable(uint8_t* table, size_t count, uint32_t seed) {
    Se1Random rng(seed);
    for (size_t i = 0; i < count; ++i) table[i] = static_cast<uint8_t>(rng.Next() % 9);
}

}  // namespace se1
