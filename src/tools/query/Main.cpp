// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-query. A look-up of words that begin headwords is answered without Qt (QuickLookup.h);
// everything else by the full tool, which on POSIX systems is a loadable part of its own, so
// that a short run does not pay for loading Qt before it knows it needs it.
#include "FullTool.h"

#ifndef _WIN32
#include "QuickLookup.h"
#include "store/ProgramFolder.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <dlfcn.h>
#endif

namespace {

#ifndef _WIN32
int runFullTool(int argc, char** argv, const std::string& programDirectory) {
    // Where the build puts it beside the program, in the build tree as when installed.
    const std::string path = programDirectory + "/" TARVEL_QUERY_FULL_TOOL;
    void* part = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!part) {
        std::fprintf(stderr, "tarvel-query: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return 2;
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(::dlsym(part, "tarvel_query_full"));
    if (!entry) {
        std::fprintf(stderr, "tarvel-query: %s has no entry: %s\n", path.c_str(), ::dlerror());
        return 2;
    }
    // The part stays loaded to the end: Qt's own clean-up runs at exit.
    return entry(argc, argv);
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    return query::fullTool(argc, argv);
#else
    if (argc >= 2 && std::strcmp(argv[1], "lookup") == 0)
        if (const std::optional<quick::Environment> env = quick::Environment::current())
            if (const auto answer = quick::lookup({argv + 2, argv + argc}, *env))
                if (const auto status = quick::deliver(*answer))
                    return *status;
    const std::optional<std::string> folder = program_folder::directory();
    if (!folder) {
        std::fprintf(stderr, "tarvel-query: cannot tell the program's folder\n");
        return 2;
    }
    return runFullTool(argc, argv, *folder);
#endif
}
