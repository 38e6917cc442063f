// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/Resolver.h"
#include "store/KeyIndex.h"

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

// The headwords of one volume in the word list's order, as the window's list shows them.
class VolumeRows {
public:
    int size() const { return static_cast<int>(rows_.size()); }
    // The headword of a row (UTF-8 as stored); nothing for a null one.
    const std::optional<std::string>& headword(int row) const {
        return rows_[static_cast<std::size_t>(row)].headword;
    }
    // The first row whose headword begins with `text`, ignoring case, as the window's look-up
    // finds it; -1 when there is none.
    int firstBeginning(std::u16string_view text) const;

private:
    friend class Dictionary;
    std::vector<store::KeyIndex::Listed> rows_;
    int firstNonNull_ = 0;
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

    // Every headword of `volume` in the list's order, read through its key index. Throws
    // Unsupported as entry() does.
    VolumeRows rows(std::string_view volume);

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
