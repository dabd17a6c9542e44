// SPDX-License-Identifier: MIT
// Which build of the quad loops (triangle spans, lines, sprite rows) the software device runs:
// the AVX2 one where the processor has AVX2, the SSE2 one elsewhere or when the environment
// variable ZANTOLO_CPU is "sse2" (so that a machine with AVX2 can run, test and measure both).
// Chosen once per process, the first time it is asked; both builds draw the same pixels.
#pragma once

namespace soft::pipeline {

// Whether the loops run in their AVX2 build.
bool QuadsInAvx2();
// Turns the AVX2 build off, or back on where the processor has it and the environment allows
// it (tests compare both).
void SetQuadsInAvx2(bool on);

}  // namespace soft::pipeline
