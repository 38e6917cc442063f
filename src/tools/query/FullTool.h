// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a run of `tarvel-query lookup` that the quick look-up began stands (quick::Standing), in
// types that cross between the program and the loadable part, which share no C++ library.
struct tarvel_query_standing {
    unsigned long operand;
    int in_input;
    const char* pending;
    unsigned long pending_size;
    int first;
    int status;
    const char* volume;
};

namespace query {

// tarvel-query with every command, on Qt: what main() runs when the quick look-up
// (QuickLookup.h) leaves the answer to it.
int fullTool(int argc, char** argv, const tarvel_query_standing* standing = nullptr);

} // namespace query

// The entries of the loadable part that holds the full tool, as the program looks them up: a
// run from its start, and a run of `lookup` going on from where the quick look-up stands.
extern "C" int tarvel_query_full(int argc, char** argv);
extern "C" int tarvel_query_resume(int argc, char** argv, const tarvel_query_standing* standing);
