// Private random source of the first-generation error diffusion.
//
// The random table of a job is drawn once at job open. It must be the same from job to job for a
// fixed seed and must not depend on any other job running in the process, so each halftoner draws
// from its own generator instead of the process-wide C library one. The sequence is the additive
// feedback generator of the GNU C library's srand/rand (degree 31), so a table drawn with seed 1
// is the one srand(1) and rand() % 9 give on Linux.
#pragma once

#include <cstddef>
#include <cstdint>

namespace se1 {

class Se1Random {
public:
    explicit Se1Random(uint32_t seed = 1) { Seed(seed); }

    void Seed(uint32_t seed);
    // Next value, 0 to 2^31 - 1.
    int32_t Next();

private:
    int32_t state_[31];
    int front_ = 3;
    int rear_ = 0;
};

// Fills count entries with Next() % 9, in index order.
void FillRandomTable(uint8_t* table, size_t count, uint32_t seed);

}  // namespace se1
