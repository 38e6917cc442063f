// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <gtest/gtest.h>

// The sweeps over a whole data set (every headword typed, every form checked) take minutes in
// the normal build and many more under the sanitizers, where they find nothing that the
// normal build's run of them does not: what they check is the data, not memory. The sanitizer
// build skips them, unless TARVEL_FULL_DATA_SWEEPS=1 asks for them there too.
namespace full_data {

#ifdef TARVEL_SANITIZED_BUILD
inline bool skipped() {
    return qgetenv("TARVEL_FULL_DATA_SWEEPS") != "1";
}
#else
inline bool skipped() {
    return false;
}
#endif

} // namespace full_data

#define SKIP_FULL_DATA_SWEEP_UNDER_SANITIZERS()                                                    \
    if (full_data::skipped())                                                                      \
    GTEST_SKIP() << "a sweep over the whole data: run by the normal build, skipped under the "     \
                    "sanitizers (TARVEL_FULL_DATA_SWEEPS=1 runs it here too)"
