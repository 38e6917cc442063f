// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace query {

// tarvel-query with every command, on Qt: what main() runs when the quick look-up
// (QuickLookup.h) leaves the answer to it.
int fullTool(int argc, char** argv);

} // namespace query

// The entry of the loadable part that holds the full tool, as the program looks it up.
extern "C" int tarvel_query_full(int argc, char** argv);
