// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/Resolver.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The dictionary engine's public face: one dictionary file of this program's making, opened
// for reading, and what it knows of words. No Qt: the window, the terminal tools and a module
// loaded into other programs all go through it.
namespace engine {

// A failure that reaches the user, its message translated (messages::translate).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file the engine does not read itself: an Access database (imported first), a dictionary of
// another program or an older one (no key index, or one that does not hold), a file changed
// through a write-ahead log, a locked one. The callers that can read such files in another way
// do; others report it.
class Unsupported : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A headword with its entry text (UTF-8 as stored; none for a null one).
struct Entry {
    std::string headword;
    std::optional<std::string> text;
};

class Dictionary {
public:
    // The dictionary file that a bare "spelling.mdb" names, looked for as every program looks
    // (store::findDatabase); nothing when there is none.
    static std::optional<std::string> locate();

    // Opens `path` (the file system's bytes) and checks what a reading of it needs: volume
    // "a" keyed and readable to its last row, the word indexes whole (remembered for the file
    // as it is, store/CheckedVolumes.h). Throws Unsupported or Error.
    static std::unique_ptr<Dictionary> open(const std::string& path);
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    const std::string& path() const;
    // Whether the file has a form index of its own (else its words are headwords only).
    bool hasForms() const;

    // What `word` (UTF-8) is: its headwords, or the headwords it is a form of.
    lexicon::Resolution resolve(std::string_view word) const;

    // The entry of the headword `headword` itself, the file's first of that spelling: in the
    // volume the routing gives it, else the table of the headwords no volume holds. Nothing
    // when neither holds it. Throws Unsupported when that volume cannot be searched by key.
    std::optional<Entry> entry(std::string_view headword);

    // The first headword of `volume`, in the list's order, that begins with `text`, ignoring
    // case, as the window's look-up finds it. Throws Unsupported as entry() does.
    std::optional<Entry> firstBeginning(std::string_view volume, std::u16string_view text);

    // The word list of `volume` as the window's list shows it, read through the key index
    // without reading the volume: the row (from 0) of the first headword that begins with
    // `text`, ignoring case, which the look-up makes current, nothing when there is none; the
    // headwords of the rows [from, from + count), fewer at the volume's end, nothing for a null
    // one. Both throw Unsupported as entry() does.
    std::optional<std::int64_t> rowBeginning(std::string_view volume, std::u16string_view text);
    std::vector<std::optional<std::string>> listRows(std::string_view volume, std::int64_t from,
                                                     int count);

    // Whether the file is still the one opened, unchanged.
    bool unchanged() const;

    // Ends the reading of the file that the look-ups keep open, so that a run waiting for input
    // holds no lock; the next look-up takes it again.
    void pause();

private:
    Dictionary();
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
