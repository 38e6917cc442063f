// SPDX-License-Identifier: GPL-3.0-or-later
#include "FullTool.h"

#include <cstdio>
#include <exception>

namespace {

// Runs the full tool and turns any exception into a message on standard error and status 2, the
// status run() gives for a failure.
int guarded(int argc, char** argv, const tarvel_query_standing* standing) {
    // Nothing may unwind into the program that loaded this.
    try {
        return query::fullTool(argc, argv, standing);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvel-query: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tarvel-query: an unexpected failure\n");
    }
    return 2;
}

} // namespace

// C linkage and default visibility keep the plain name findable in the loaded library.
extern "C" __attribute__((visibility("default"))) int tarvel_query_full(int argc, char** argv) {
    // Null means no look-up is under way.
    return guarded(argc, argv, nullptr);
}

extern "C" __attribute__((visibility("default"))) int
tarvel_query_resume(int argc, char** argv, const tarvel_query_standing* standing) {
    return guarded(argc, argv, standing);
}
