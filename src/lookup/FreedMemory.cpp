// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/FreedMemory.h"

// Any header of the C library tells which one it is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lookup::freed_memory {

void giveBack() {
#if defined(__GLIBC__)
    // Every arena: volumes read ahead or on the suggestions' thread live in arenas of their own.
    malloc_trim(0);
#endif
}

void useOneHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace lookup::freed_memory
