// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lexicon/FormIndexFormat.h"
#include "lexicon/IndexBytes.h"
#include "lexicon/SearchBudget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexicon {

// One reading of a word form as the form index stores it.
struct RawReading {
    std::string lemma;    // the lexeme's lemma, lowercased, in Windows-1251
    std::string headword; // the headword of the lexeme, spelt as in the volumes, in UTF-8
    std::string labels;   // the form's grammatical labels in Russian, in UTF-8
    std::uint32_t paradigm = 0;
    std::uint16_t label = 0; // the id of `labels`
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
    std::vector<RawReading> readings(std::string_view key, int value, SearchBudget& budget) const;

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
    // The class of a paradigm's lemma.
    form_index::WordClass lemmaClass(std::uint32_t paradigm) const;

private:
    struct Paradigm {
        std::uint64_t first = 0; // byte offset of its first item
        std::uint32_t forms = 0;
    };
    Paradigm paradigm(std::uint32_t p) const;
    std::uint16_t item(const Paradigm& p, std::uint32_t i) const;
    std::string headword(std::string_view lemma, std::uint32_t paradigm) const;
    static std::uint64_t spellingHash(std::string_view lemma, std::uint32_t paradigm);
    bool maySpellOtherwise(std::string_view lemma, std::uint32_t paradigm) const;

    std::shared_ptr<const IndexBytes> bytes_;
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
