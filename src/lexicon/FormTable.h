// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/FormIndexFormat.h"
#include "lexicon/IndexBytes.h"
#include "lexicon/SearchBudget.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexicon {

// Texts kept for views into them: each stays where it was put while the arena lives, moved or
// not. A form's readings view the index's bytes where those lie in memory; what the readings
// build (a lemma) or fetch lies here, a block of a few hundred bytes holding all of a form's.
class TextArena {
public:
    explicit TextArena(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : blocks_(memory) {}
    TextArena(TextArena&& other) noexcept
        : blocks_(std::move(other.blocks_)), free_(other.free_),
          left_(std::exchange(other.left_, 0)) {}
    // Not assigned: blocks must go back to the resource they came from.
    TextArena& operator=(TextArena&&) = delete;
    ~TextArena();
    std::string_view keep(std::string_view text);

private:
    // Blocks of the resource, each of kBlock bytes or one text; their bytes stay where they are
    // when the list grows or moves.
    static constexpr std::size_t kBlock = 512;
    std::pmr::vector<std::pair<char*, std::size_t>> blocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
};

// One reading of a word form as the form index stores it. The texts are views into the index's
// bytes or into the arena of the FormReadings that holds the reading.
struct RawReading {
    std::string_view lemma;    // the lexeme's lemma, lowercased, in Windows-1251
    std::string_view spelling; // where `spelt`: the lexeme's headword, in UTF-8
    std::string_view labels;   // the form's grammatical labels in Russian, in UTF-8
    std::uint32_t paradigm = 0;
    std::uint16_t label = 0; // the id of `labels`
    // Whether the headword is spelt otherwise than the lemma (a capital): most are the lemma.
    bool spelt = false;

    // The headword of the lexeme, spelt as in the volumes, in UTF-8.
    std::string headword() const;
    void appendHeadword(std::string& utf8) const;
    // Whether two readings have the same headword, compared without building it. The readings
    // of one lexeme view the same texts, which tells most at once.
    bool sameHeadword(const RawReading& other) const {
        if (spelt == other.spelt &&
            (spelt ? sameView(spelling, other.spelling) : sameView(lemma, other.lemma)))
            return true;
        return sameHeadwordText(other);
    }

private:
    static bool sameView(std::string_view a, std::string_view b) {
        return a.data() == b.data() && a.size() == b.size();
    }
    bool sameHeadwordText(const RawReading& other) const;
};

// The readings of one form, with the texts they view that are not the index's own bytes. Their
// memory comes from a resource the caller may give: the resolver's, a buffer on its stack.
class FormReadings {
public:
    explicit FormReadings(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : readings_(memory), texts_(memory) {}
    using const_iterator = std::pmr::vector<RawReading>::const_iterator;
    const_iterator begin() const { return readings_.begin(); }
    const_iterator end() const { return readings_.end(); }
    std::size_t size() const { return readings_.size(); }
    bool empty() const { return readings_.empty(); }
    const RawReading& operator[](std::size_t i) const { return readings_[i]; }
    // Keeps a text as long as the readings, for a view beside theirs.
    std::string_view keep(std::string_view text) { return texts_.keep(text); }

private:
    friend class FormTable;
    std::pmr::vector<RawReading> readings_;
    TextArena texts_;
};

// The form index of a dictionary file (lexicon/FormIndexFormat.h), read where its bytes lie:
// the DAWG of every lowercased form, the sets of (paradigm, form) pairs its values name, the
// paradigms from which a form's headword is rebuilt, and the figures of how likely a reading
// is. Without Qt, so that every surface that asks what a word is shares it.
class FormTable {
public:
    // An index that holds no form.
    FormTable();
    // The index in `bytes`. The layout is read and its tables located; throws
    // stored_blob::Damaged when they do not fit. check() reads the rest.
    explicit FormTable(std::shared_ptr<const IndexBytes> bytes);

    // Reads every table whole: every id a reading follows points inside its table, every
    // transition of the DAWG stays inside it. Throws stored_blob::Damaged otherwise.
    void check() const;

    bool empty() const { return forms_ == 0; }
    std::uint32_t formCount() const { return forms_; }
    std::uint64_t byteSize() const { return bytes_ ? bytes_->size() : 0; }
    const index_layout::Dawg& dawg() const { return dawg_; }
    // Where the DAWG and its guide lie in the bytes, for readers that map them in memory.
    index_layout::Section dawgSection() const { return dawgSection_; }
    index_layout::Section guideSection() const { return guideSection_; }

    // The value of a lowercased Windows-1251 form, when it is a form of the index.
    std::optional<int> find(std::string_view key) const { return dawg_.find(key); }
    // The readings of the key `key` whose value is `value`, each once, at most kMaxReadings;
    // each (paradigm, form) pair read takes a step of `budget`.
    FormReadings
    readings(std::string_view key, int value, SearchBudget& budget,
             std::pmr::memory_resource* memory = std::pmr::get_default_resource()) const;

    static constexpr std::size_t kMaxReadings = 256;

    // The figures, where the index has them (an index without them gives 0 and nothing).
    bool hasFigures() const { return figures_.units() > 0; }
    // Instances per million words of the form and of the lemma of this class (ё read as е).
    double formFrequency(std::string_view key) const;
    double lemmaFrequency(std::string_view lemma, form_index::WordClass kind) const;
    // P(label | form) from the tagged corpus, when the corpus knows the form: the node of the
    // figures' DAWG under which its shares lie, from which labelShare() reads each label's.
    std::optional<std::uint32_t> corpusNode(std::string_view key) const;
    double labelShare(std::uint32_t corpusNode, std::uint16_t label) const;
    // The figures of a form's lines at once: the corpus node of `key` (corpusNode()) and the
    // frequency of each lemma (lemmaFrequency()), set in `ipm`. The walks through the figures
    // go a letter each in turn, so that their cache misses, a letter each, overlap.
    struct LemmaFigure {
        std::string_view lemma;
        form_index::WordClass kind = form_index::WordClass::Unknown;
        std::size_t line = 0; // the caller's: which of its lines the lemma is of
        double ipm = 0;
        bool operator==(const LemmaFigure&) const = default;
    };
    std::optional<std::uint32_t> figuresOf(std::string_view key,
                                           std::span<LemmaFigure> lemmas) const;
    // The class of a paradigm's lemma.
    form_index::WordClass lemmaClass(std::uint32_t paradigm) const;

private:
    struct Paradigm {
        std::uint64_t first = 0; // byte offset of its first item
        std::uint32_t forms = 0;
    };
    Paradigm paradigm(std::uint32_t p) const;
    std::uint16_t item(const Paradigm& p, std::uint32_t i) const {
        return bytes_->half(p.first + 2 * std::uint64_t(i));
    }
    // The headword of a lexeme spelt otherwise than its lemma, kept in `texts` where it is not
    // read in place; nothing for a lexeme spelt as its lemma.
    std::optional<std::string_view> spelling(std::string_view lemma, std::uint32_t paradigm,
                                             TextArena& texts) const;
    static std::uint64_t spellingHash(std::string_view lemma, std::uint32_t paradigm);
    bool maySpellOtherwise(std::string_view lemma, std::uint32_t paradigm) const;

    std::shared_ptr<const IndexBytes> bytes_;
    bool inMemory_ = false; // whether views into the bytes stay valid
    std::uint32_t forms_ = 0;
    index_layout::Dawg dawg_;
    index_layout::Section dawgSection_, guideSection_;
    index_layout::Offsets setStart_;
    index_layout::Words setPairs_;
    index_layout::Offsets paradigmStart_;
    std::uint64_t paradigmItemsAt_ = 0;
    std::uint64_t paradigmItems_ = 0;
    index_layout::Pool affixes_, labels_, spellKeys_, spellings_;
    index_layout::Words spellParas_;
    // Two bits a lexeme of spellKeys (a 64-bit word each chooses, then two of its bits) over
    // the whole table, when the bytes lie in memory: nearly every lexeme is spelt as its lemma,
    // and a clear bit tells so without the search through spellKeys, whose cache misses were a
    // fifth of a typed word's time. Shared by copies.
    std::shared_ptr<const std::vector<std::uint64_t>> spellFilter_;
    index_layout::Dawg figures_;
    index_layout::Section classes_;
};

// ё (0xB8) as е (0xE5): the spelling the frequency figures use.
std::string withoutYo(std::string_view key);

} // namespace lexicon
