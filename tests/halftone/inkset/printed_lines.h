// The lines an ink-set job prints, in order, as the job driver takes them: a line phase that
// answers "line ready" hands one out in the planes, "no line ready" none, and at the page's end
// the lines the channel threads still hold come out one by one.
#pragma once

#include <cstdint>
#include <vector>

#include "halftone/core/halftone.h"
#include "halftone/se1/se1_job_fixture.h"

namespace inksettest {

using Lines = std::vector<std::vector<uint8_t>>;

// One line through the routine; the planes it hands out, if any, go to `out`.
inline int Feed(se1test::Job& job, std::vector<uint8_t>& line, Lines& out) {
    const int r = job.Line(line);
    if (r == HALF_OK || r == HALF_LINE_READY) out.push_back(job.Planes());
    return r;
}

// The lines still held, into `out`: 0, or the first failure.
inline int Drain(se1test::Job& job, Lines& out) {
    for (int left = job.h->HeldLines(); left > 0; --left) {
        const int r = job.h->ReleaseHeldLine(job.prn.get());
        if (r < 0) return r;
        out.push_back(job.Planes());
    }
    return job.h->HeldLines();
}

}  // namespace inksettest
