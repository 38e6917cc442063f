// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Memory that the program has freed goes back to the system.
namespace lookup::freed_memory {

// Hands the pages that the allocator keeps free back to the system, so that the resident size
// falls when a volume is let go: the allocator would otherwise keep them for later allocations
// (a volume is thousands of small texts, freed all at once). Where the C library offers no such
// call, nothing happens.
void giveBack();

// Lets every thread allocate from one heap, where giveBack() finds what they freed. The
// allocator gives each thread that allocates a heap of its own, whose freed pages stay with
// that thread's heap; a program with a few short-lived threads (a volume read ahead, the
// suggestions) gains nothing from that and keeps more memory. The threads started before the
// call keep the heaps they took, and threads started after it take those heaps over when they
// are free.
void useOneHeap();

} // namespace lookup::freed_memory
