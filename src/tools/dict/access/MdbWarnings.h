// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// libmdb prints a warning on standard error for every page and row of a damaged file that it
// cannot make sense of, which for one bad file can run to gigabytes. Its warnings pass through
// a budget instead: the first ones are shown, the rest only counted.
namespace mdb_warnings {

// The most bytes of libmdb's warnings shown in one process.
inline constexpr std::size_t kShownBytes = 16 * 1024;

// Puts the budget between libmdb and standard error, once per process; later calls do nothing.
void cap();

// How many bytes of warnings were left out so far.
std::size_t leftOut();

} // namespace mdb_warnings
