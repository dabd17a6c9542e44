// SPDX-License-Identifier: MIT
// The namespace the four-pixel loops are compiled into, one per instruction set: a file built
// for AVX2 defines ZANTOLO_QUAD_ISA as avx2 before it includes them, so that its copies of their
// inline functions and templates are names of their own and never stand in, at link time, for
// the SSE2 ones every other file uses. It also brings in that instruction set's intrinsics.
#pragma once

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#ifndef ZANTOLO_QUAD_ISA
#define ZANTOLO_QUAD_ISA sse2
#endif
