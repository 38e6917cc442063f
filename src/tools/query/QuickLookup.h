// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/Locator.h"

#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <string_view>
#include <vector>

// `tarvel-query lookup` without Qt, for the common case: every word begins a headword found
// through the key index of a dictionary file this program wrote. Loading Qt Core alone takes
// longer than a whole look-up of a console dictionary, so a short run that needs nothing else
// is answered here, and everything else (a miss and its forms, standard input, an Access file,
// a file without keys, any failure or doubt) by the full tool, from the start and as if this
// had not run. What this answers is byte for byte what the full tool would print.
namespace quick {

// What the dictionary's search depends on in the process's surroundings.
struct Environment {
    store::Surroundings around;
    std::string currentDirectory;

    // This process's; nothing when its folder or the current one cannot be told.
    static std::optional<Environment> current();
};

// Where a run of `lookup` stands when the full tool must go on with it: the operand it is at,
// whether within standard input's words, what standard input held that was read and not yet
// answered, whether a record was printed, the status so far and the volume the flow stands in.
struct Standing {
    std::size_t operand = 0;
    bool inInput = false;
    std::string pending;
    bool first = true;
    int status = 0;
    std::string volume = "a";
};

// Where a run reads and writes: the process's standard streams, or a test's.
class Io {
public:
    virtual ~Io() = default;
    // False when the text could not be written (then or before).
    virtual bool out(std::string_view text) = 0;
    virtual void err(std::string_view text) = 0;
    // Standard input's next bytes: their number, 0 at its end, negative on a failure.
    virtual long read(char* buffer, std::size_t size) = 0;
    // Whether the next read may wait (a terminal, a pipe whose writer is slow).
    virtual bool mayWait() = 0;
    // Writes out what is held; false, with errno set where it tells why, when it cannot.
    virtual bool flush() = 0;

    // The process's standard streams, standard output through C's stdout, as the full tool
    // writes it: in the same pieces, interleaved alike with standard error.
    static Io& standard();
};

// Runs `tarvel-query lookup ARGS...`, writing its output as it goes, and gives its exit status;
// nothing, having read and written nothing, when the full tool must run it from the start.
// Where a later word needs the full tool, `handOver` runs it from where the run stands and
// gives its status.
std::optional<int> lookup(const std::vector<std::string>& args, const Environment& env, Io& io,
                          const std::function<int(const Standing&)>& handOver);

// Runs `tarvel-query route ARGS...` over standard input (routing::volumeOf() a line), writing as
// it goes, and gives its exit status; nothing, having read nothing, when the full tool must run
// it (help, a usage error).
std::optional<int> route(const std::vector<std::string>& args, Io& io);

// Runs `tarvel-query suggest ARGS...` as the full tool does, writing as it goes, and gives its
// exit status; nothing, having written nothing, when the full tool must run it.
std::optional<int> suggest(const std::vector<std::string>& args, const Environment& env, Io& io);

// What the quick commands share, each read as the full tool reads it. The dictionary file a
// run reads: the one named with --db, or the connection setting's "spelling.mdb" in the search
// folders; nothing where the full tool must judge (no such file, a name it would read as
// another).
std::optional<std::string> dictionaryFile(const std::optional<std::string>& db,
                                          const Environment& env);
// The text as the search box reads it (normalization::asSpelt()), UTF-8; nothing for text the
// full tool reads otherwise (ill-formed UTF-8, a NUL, a byte order mark).
std::optional<std::string> spelt(std::string_view utf8);
// The lowercased Windows-1251 bytes of spelt text that the routing rule reads.
std::string routed(std::string_view utf8);
// The exit status once the output is written out: output that could not be written is a
// failure, told on standard error as the full tool tells it.
int finish(Io& io, int status);

} // namespace quick
