// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-query. A look-up of words, their suggestions, the routing of texts, the replay of the
// search box and the check of a text are answered without Qt (QuickLookup.h, QuickType.h,
// check/CheckProgram.h); everything else by the full tool, which on POSIX systems is a loadable
// part of its own, so that a short run does not pay for loading Qt before it knows it needs it.
#include "FullTool.h"

#ifndef _WIN32
#include "QuickLookup.h"
#include "QuickType.h"
#include "check/CheckProgram.h"
#include "store/ProgramFolder.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <dlfcn.h>
#endif

namespace {

#ifndef _WIN32
// The loadable part that holds the full tool, from beside the program (the same relative
// folder in the build tree as installed); null, having said why, when it cannot be loaded.
void* fullTool(const std::string& programDirectory, const char* entry) {
    const std::string path = programDirectory + "/" TARVEL_QUERY_FULL_TOOL;
    void* part = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!part) {
        std::fprintf(stderr, "tarvel-query: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return nullptr;
    }
    // The part stays loaded to the end: Qt's own clean-up runs at exit.
    void* found = ::dlsym(part, entry);
    if (!found)
        std::fprintf(stderr, "tarvel-query: %s has no entry: %s\n", path.c_str(), ::dlerror());
    return found;
}

std::optional<std::string> programFolder() {
    std::optional<std::string> folder = program_folder::directory();
    if (!folder)
        std::fprintf(stderr, "tarvel-query: cannot tell the program's folder\n");
    return folder;
}

int runFullTool(int argc, char** argv) {
    const std::optional<std::string> folder = programFolder();
    if (!folder)
        return 2;
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(fullTool(*folder, "tarvel_query_full"));
    return entry ? entry(argc, argv) : 2;
}

// The run of `lookup` goes on in the full tool from where the quick look-up stands.
int resumeInFullTool(int argc, char** argv, const quick::Standing& at) {
    const std::optional<std::string> folder = programFolder();
    if (!folder)
        return 2;
    using Entry = int (*)(int, char**, const tarvel_query_standing*);
    const auto entry = reinterpret_cast<Entry>(fullTool(*folder, "tarvel_query_resume"));
    if (!entry)
        return 2;
    const tarvel_query_standing standing{at.operand,        at.inInput ? 1 : 0, at.pending.data(),
                                         at.pending.size(), at.first ? 1 : 0,   at.status,
                                         at.volume.c_str()};
    return entry(argc, argv, &standing);
}
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    return query::fullTool(argc, argv);
#else
    if (argc >= 2 && std::strcmp(argv[1], "lookup") == 0)
        if (const std::optional<quick::Environment> env = quick::Environment::current())
            if (const std::optional<int> status = quick::lookup(
                    {argv + 2, argv + argc}, *env, quick::Io::standard(),
                    [&](const quick::Standing& at) { return resumeInFullTool(argc, argv, at); }))
                return *status;
    if (argc >= 2 && std::strcmp(argv[1], "route") == 0)
        if (const std::optional<int> status =
                quick::route({argv + 2, argv + argc}, quick::Io::standard()))
            return *status;
    if (argc >= 2 && std::strcmp(argv[1], "suggest") == 0)
        if (const std::optional<quick::Environment> env = quick::Environment::current())
            if (const std::optional<int> status =
                    quick::suggest({argv + 2, argv + argc}, *env, quick::Io::standard()))
                return *status;
    if (argc >= 2 && std::strcmp(argv[1], "type") == 0)
        if (const std::optional<quick::Environment> env = quick::Environment::current())
            if (const std::optional<int> status =
                    quick::type({argv + 2, argv + argc}, *env, quick::Io::standard()))
                return *status;
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0)
        if (const std::optional<int> status = check::runOnStandardStreams({argv + 2, argv + argc}))
            return *status;
    return runFullTool(argc, argv);
#endif
}
