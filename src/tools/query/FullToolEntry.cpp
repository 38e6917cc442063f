// SPDX-License-Identifier: GPL-3.0-or-later
#include "FullTool.h"

#include <cstdio>
#include <exception>

extern "C" __attribute__((visibility("default"))) int tarvel_query_full(int argc, char** argv) {
    // Nothing may unwind into the program that loaded this.
    try {
        return query::fullTool(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvel-query: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tarvel-query: an unexpected failure\n");
    }
    return 2;
}
