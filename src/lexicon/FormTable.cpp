// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/FormTable.h"

#include "text/Cp1251Bytes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lexicon {

using stored_blob::Damaged;
using namespace index_layout;

namespace {

// Reads the stored form index in place and answers three questions: what readings a lowercased
// Windows-1251 key has, how its lexeme's headword is spelt, and how frequent words and readings
// are. The constructor locates the sections and throws Damaged when they do not fit together;
// check() then reads the tables through. readings() takes a key with its DAWG value, follows the
// value to (paradigm, form) pairs, and rebuilds each lemma by swapping affixes. Texts it builds go
// into the result's arena, and so do fetched ones when the bytes are not in memory. The frequency
// functions walk a second DAWG, which may be absent, and then give 0 or nothing.
constexpr const char* kDamagedSets = "its form index has damaged sets";
constexpr const char* kDamagedParadigms = "its form index has damaged paradigms";
constexpr const char* kDamagedHeadwords = "its form index has damaged headwords";
constexpr const char* kDamagedFigures = "its form index has damaged figures";

// An index without forms: a DAWG of 256 units that lead nowhere, so that a walk needs no case
// of its own.
std::shared_ptr<const IndexBytes> emptyIndex() {
    // Built once, on first use, and shared by each default-constructed table. The bytes go through
    // the same constructor as a real index, so the eleven sections must stay in the order of
    // form_index::Section. Every length put here is a multiple of four, so no padding is written.
    static const std::shared_ptr<const IndexBytes> bytes = [] {
        std::string b(form_index::kMagic);
        const auto put = [&b](std::uint32_t w) {
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
        };
        put(0);
        // dawg: 256 units, the root pointing at itself with no label.
        put(4 + 256 * 4);
        put(256);
        // dawgdic finds a child at index ^ offset ^ label and accepts it only if that unit bears
        // the label. With a zero here, byte 0 would lead from the root back to the root; with 1 it
        // fails, as do bytes 1 to 255, whose units bear label 0.
        put(1); // the root's own label, which no transition has
        b.append(255 * 4, '\0');
        // guide: 256 units without children.
        put(4 + 256 * 2);
        put(256);
        b.append(256 * 2, '\0');
        // sets, paradigms: no entries; pools: none.
        for (int i = 0; i < 2; ++i) {
            // Eight bytes: a count of 0 and the single start offset that a table of n + 1 offsets
            // still has when n is 0.
            put(8);
            put(0);
            put(0);
        }
        for (int i = 0; i < 2; ++i) {
            put(8);
            put(0);
            put(0);
        }
        put(8);
        put(0);
        put(0);
        // The paradigms of the respelt lemmas have a count but no offsets, so this section is four
        // bytes, not eight.
        put(4);
        put(0);
        put(8);
        put(0);
        put(0);
        put(0); // figures
        put(0); // classes
        return std::make_shared<const OwnedBytes>(std::move(b));
    }();
    return bytes;
}

} // namespace

// Blocks are given back with the size and the alignment of 1 they were allocated with, as a memory
// resource requires.
TextArena::~TextArena() {
    for (const auto& [at, size] : blocks_)
        blocks_.get_allocator().resource()->deallocate(at, size, 1);
}

// Copies the text to the end of the current block. A text that does not fit starts a new block,
// and what was left of the old one stays unused: with 20 bytes left, a text of 30 opens a block of
// 512, and one of 600 gets a block of exactly 600. Earlier views stay valid because blocks are not
// reallocated.
std::string_view TextArena::keep(std::string_view text) {
    if (text.empty())
        return {};
    if (text.size() > left_) {
        const std::size_t size = std::max(kBlock, text.size());
        blocks_.emplace_back(
            static_cast<char*>(blocks_.get_allocator().resource()->allocate(size, 1)), size);
        free_ = blocks_.back().first;
        left_ = size;
    }
    char* at = free_;
    std::memcpy(at, text.data(), text.size());
    free_ += text.size();
    left_ -= text.size();
    return {at, text.size()};
}

std::string RawReading::headword() const {
    if (spelt)
        return std::string(spelling);
    return cp1251::toUtf8(lemma);
}

void RawReading::appendHeadword(std::string& utf8) const {
    if (spelt)
        utf8.append(spelling);
    else
        cp1251::appendUtf8(utf8, lemma);
}

// Reached when the views differ, which does not mean the texts do: two paradigms can hold equal
// text at different addresses. Two readings of the same sort compare in their own encoding; a
// mixed pair has to be compared across encodings.
bool RawReading::sameHeadwordText(const RawReading& other) const {
    if (spelt == other.spelt)
        return spelt ? spelling == other.spelling : lemma == other.lemma;
    // Windows-1251 has one UTF-8 spelling: the lemma against the other's spelling, as UTF-8.
    return spelt ? cp1251::spellsAs(other.lemma, spelling)
                 : cp1251::spellsAs(lemma, other.spelling);
}

std::string withoutYo(std::string_view key) {
    std::string s(key);
    std::replace(s.begin(), s.end(), '\xB8', '\xE5');
    return s;
}

// Goes through the ordinary constructor, so the look-ups need no null checks for an empty table.
FormTable::FormTable() : FormTable(emptyIndex()) {}

FormTable::FormTable(std::shared_ptr<const IndexBytes> bytes) : bytes_(std::move(bytes)) {
    const IndexBytes& b = *bytes_;
    inMemory_ = b.inMemory();
    // The size is tested first so that a blob under four bytes is not read past its end. Whatever
    // is not the newer magic is read as the older format, and readLayout() is given that magic to
    // expect.
    const bool withFigures = b.size() >= 4 && b.text(0, 4) == form_index::kMagic;
    const Layout layout =
        readLayout(b, withFigures ? form_index::kMagic : form_index::kMagicWithoutFigures,
                   form_index::kSections, "its form index has an unknown format");
    const std::size_t expected = withFigures ? std::size_t(form_index::kSections)
                                             : std::size_t(form_index::kSectionsWithoutFigures);
    // The count must match the magic exactly: section() indexes the vector unchecked, and Figures
    // and Classes exist only with eleven sections.
    if (layout.sections.size() != expected)
        throw Damaged{"its form index has an unknown format"};
    const auto section = [&](form_index::Section s) { return layout.sections[std::size_t(s)]; };
    forms_ = layout.count;
    dawgSection_ = section(form_index::Dawg);
    guideSection_ = section(form_index::Guide);

    dawg_ = Dawg::of(b, section(form_index::Dawg), section(form_index::Guide),
                     "its form index has a damaged DAWG", "its form index has a damaged guide");
    if (!dawg_.hasGuide())
        throw Damaged{"its form index has a damaged guide"};

    // readOffsets() sets this to the number of words the count and offsets take, so the payload
    // begins there. Two sets with starts 0, 1, 3 take four words, and three pairs follow.
    std::uint64_t used = 0;
    const Words sets = Words::of(b, section(form_index::Sets), kDamagedSets);
    setStart_ = readOffsets(sets, used, kDamagedSets);
    setPairs_ = sets.from(used);
    // The last start is the number of pairs in use, so the section must hold at least that many.
    if (setPairs_.size() < setStart_.offsets.at(setStart_.offsets.size() - 1, kDamagedSets))
        throw Damaged{kDamagedSets};

    const Section paradigms = section(form_index::Paradigms);
    // The offsets are 32-bit words but the items after them are 16-bit, so the section's length
    // need not be a multiple of four. The division rounds down, and items are read by byte offset
    // instead of through these words.
    const Words paradigmWords(&b, paradigms.at, paradigms.size / 4);
    paradigmStart_ = readOffsets(paradigmWords, used, kDamagedParadigms);
    paradigmItemsAt_ = paradigms.at + used * 4;
    paradigmItems_ = paradigmStart_.offsets.at(paradigmStart_.offsets.size() - 1);
    // Compared in bytes: four for each word of offsets, two for each item.
    if (used * 4 + 2 * paradigmItems_ > paradigms.size)
        throw Damaged{kDamagedParadigms};

    affixes_ = Pool::of(b, section(form_index::Affixes), "its form index has damaged endings");
    labels_ = Pool::of(b, section(form_index::Labels), "its form index has damaged labels");
    spellKeys_ = Pool::of(b, section(form_index::SpellKeys), kDamagedHeadwords);
    const Words paras = Words::of(b, section(form_index::SpellParas), kDamagedHeadwords);
    // The first word is the count and must equal the number of words after it.
    if (paras.empty() || paras.at(0) != paras.size() - 1)
        throw Damaged{kDamagedHeadwords};
    spellParas_ = paras.from(1);
    spellings_ = Pool::of(b, section(form_index::Spellings), kDamagedHeadwords);
    // The three tables are parallel: spelling() finds a position in the keys and uses it unchecked
    // against the size of the others.
    if (spellKeys_.size() != spellParas_.size() || spellings_.size() != spellParas_.size())
        throw Damaged{kDamagedHeadwords};
    // Filling the filter reads every key, so it is done only for bytes in memory. Otherwise the
    // pointer stays null and maySpellOtherwise() lets every lexeme through to the search.
    if (inMemory_ && spellKeys_.size() > 0) {
        // 16 to 32 bits a key, a power of two of words: one in a few hundred lemmas passes
        // without being there.
        std::size_t words = 1;
        // Stops at the first power of two with at most four keys a word: 1000 keys give 256 words,
        // about 16 bits a key. The power of two lets a mask choose the word.
        while (words * 4 < spellKeys_.size())
            words *= 2;
        auto filter = std::make_shared<std::vector<std::uint64_t>>(words, 0);
        std::string scratch;
        for (std::uint64_t i = 0; i < spellKeys_.size(); ++i) {
            // Bits 0 to 5 and 6 to 11 of the hash choose the two bits, and the bits from 12 up
            // choose the word. maySpellOtherwise() must split the hash the same way, or respelt
            // lexemes would be missed.
            const std::uint64_t h =
                spellingHash(spellKeys_.view(i, scratch), spellParas_.at(i, kDamagedHeadwords));
            (*filter)[(h >> 12) & (words - 1)] |= (1ull << (h & 63)) | (1ull << ((h >> 6) & 63));
        }
        spellFilter_ = std::move(filter);
    }

    if (withFigures) {
        // An empty section leaves figures_ without units, which is what hasFigures() tests.
        if (section(form_index::Figures).size > 0)
            figures_ =
                Dawg::of(b, section(form_index::Figures), {}, kDamagedFigures, kDamagedFigures);
        classes_ = section(form_index::Classes);
    }
}

// The ids stored in one table are compared with the sizes of the tables they point into, so the
// pools and offsets are checked before the paradigms, and the paradigms before the pairs that name
// them.
void FormTable::check() const {
    dawg_.check();
    figures_.check();
    setStart_.check(setPairs_.size(), kDamagedSets);
    paradigmStart_.check(paradigmItems_, kDamagedParadigms);
    affixes_.check();
    labels_.check();
    spellKeys_.check();
    spellings_.check();
    const std::uint64_t paradigmCount = paradigmStart_.count();
    // A pair keeps its paradigm in the upper 16 bits, so ids end at 65535.
    if (paradigmCount > 0x10000)
        throw Damaged{kDamagedParadigms};
    for (std::uint32_t p = 0; p < paradigmCount; ++p) {
        const Paradigm par = paradigm(p);
        // The first form is the lemma, from which readings() takes the ending and prefix to
        // rebuild a headword; a paradigm without forms has neither.
        if (par.forms == 0)
            throw Damaged{kDamagedParadigms};
        // For k forms, items 0 to k - 1 are endings, k to 2k - 1 labels and 2k to 3k - 1 prefixes.
        // Endings and prefixes share the affix pool.
        for (std::uint32_t i = 0; i < par.forms; ++i)
            if (item(par, i) >= affixes_.size() || item(par, par.forms + i) >= labels_.size() ||
                item(par, 2 * par.forms + i) >= affixes_.size())
                throw Damaged{kDamagedParadigms};
    }
    const std::uint64_t pairs = setStart_.offsets.at(setStart_.offsets.size() - 1);
    for (std::uint64_t i = 0; i < pairs; ++i) {
        const std::uint32_t pair = setPairs_.at(i, kDamagedSets);
        if ((pair >> 16) >= paradigmCount || (pair & 0xFFFF) >= paradigm(pair >> 16).forms)
            throw Damaged{kDamagedSets};
    }
    // Either no classes at all or one byte a paradigm. The byte values are not tested here;
    // lemmaClass() reads those out of range as Unknown.
    if (classes_.size != 0 && classes_.size != paradigmCount)
        throw Damaged{kDamagedFigures};
}

// Turns item numbers into a byte offset and a form count. Items 6 to 15 (end excluded) are nine,
// so three forms, the first item 12 bytes into the items.
FormTable::Paradigm FormTable::paradigm(std::uint32_t p) const {
    const auto [begin, end] = paradigmStart_.range(p, paradigmItems_, kDamagedParadigms);
    if ((end - begin) % 3 != 0)
        throw Damaged{kDamagedParadigms};
    return {paradigmItemsAt_ + 2 * std::uint64_t(begin), (end - begin) / 3};
}

// An FNV-1a pass seeded with the paradigm, so that one lemma in two paradigms gives two hashes.
// The shifts at the end carry high bits down, since the filter takes its positions from the low
// end.
std::uint64_t FormTable::spellingHash(std::string_view lemma, std::uint32_t paradigm) {
    std::uint64_t h = 0xCBF29CE484222325ull ^ paradigm;
    for (const char c : lemma)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

// False is certain: the lexeme is not among the respelt ones. True only means that the search must
// decide, since other keys may have set the same bits.
bool FormTable::maySpellOtherwise(std::string_view lemma, std::uint32_t paradigm) const {
    if (!spellFilter_)
        return true;
    const std::vector<std::uint64_t>& filter = *spellFilter_;
    const std::uint64_t h = spellingHash(lemma, paradigm);
    const std::uint64_t bits = (1ull << (h & 63)) | (1ull << ((h >> 6) & 63));
    return (filter[(h >> 12) & (filter.size() - 1)] & bits) == bits;
}

// A lower-bound search over keys ordered by bytes, then by paradigm. If one lemma is stored for
// paradigms 3 and 7 and 7 is sought, the middle entry 1 does not sort before it, so hi becomes 1;
// entry 0 does, so lo becomes 1, which matches. Both parts are compared again at the end, because
// the bound may be a neighbour or the end of the table.
std::optional<std::string_view> FormTable::spelling(std::string_view lemma, std::uint32_t paradigm,
                                                    TextArena& texts) const {
    if (!maySpellOtherwise(lemma, paradigm))
        return std::nullopt;
    std::string scratch;
    std::uint64_t lo = 0, hi = spellKeys_.size();
    while (lo < hi) {
        const std::uint64_t mid = (lo + hi) / 2;
        const std::string_view k = spellKeys_.view(mid, scratch);
        if (k < lemma || (k == lemma && spellParas_.at(mid, kDamagedHeadwords) < paradigm))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < spellKeys_.size() && spellKeys_.view(lo, scratch) == lemma &&
        spellParas_.at(lo, kDamagedHeadwords) == paradigm) {
        const std::string_view s = spellings_.view(lo, scratch);
        // Out of memory the view may lie in the local scratch string, which dies on return, so it
        // is copied to the arena.
        return inMemory_ ? s : texts.keep(s);
    }
    return std::nullopt;
}

FormReadings FormTable::readings(std::string_view key, int value, SearchBudget& budget,
                                 std::pmr::memory_resource* memory) const {
    FormReadings result(memory);
    std::pmr::vector<RawReading>& out = result.readings_;
    // Set v needs both start[v] and start[v + 1], so the last valid value is two below the number
    // of offsets. Any other value has no readings and is not an error.
    if (value < 0 || std::uint64_t(value) + 1 >= setStart_.offsets.size())
        return result;
    const auto [begin, end] = setStart_.range(std::uint64_t(value), setPairs_.size(), kDamagedSets);
    // One allocation for them all, not one a doubling.
    out.reserve(std::min<std::size_t>(end - begin, kMaxReadings));
    // A reading is its headword and its label (the id names the text): kept once each, in time
    // linear in the set; a few are compared directly, as nearly every form has, and past that a
    // table of their hashes takes over (64 bits: no two of a few hundred readings share one),
    // open-addressed in twice as many slots as readings are kept, allocated once.
    constexpr std::size_t kCompared = 16;
    // At most 256 readings are kept, so at least half of the slots stay empty and a probe ends at
    // one.
    constexpr std::size_t kSlots = 2 * kMaxReadings;
    std::pmr::vector<std::uint64_t> seen(memory); // 0: an empty slot
    // The hash of a headword, kept for the readings of its lexeme that follow, which view the
    // same texts.
    std::string utf8;
    RawReading hashed;
    std::uint64_t headwordHash = 0;
    bool haveHash = false;
    // The cached hash is matched by address and length, not by text. That is enough because
    // neither the arena nor bytes in memory move a text while the result is being built. The hash
    // is taken over the UTF-8 headword, so a lemma and a stored spelling that read the same hash
    // the same.
    const auto idOf = [&](const RawReading& r) {
        if (!haveHash || r.spelt != hashed.spelt || r.lemma.data() != hashed.lemma.data() ||
            r.lemma.size() != hashed.lemma.size() || r.spelling.data() != hashed.spelling.data() ||
            r.spelling.size() != hashed.spelling.size()) {
            utf8.clear();
            r.appendHeadword(utf8);
            hashed = r;
            headwordHash = std::hash<std::string_view>{}(utf8);
            haveHash = true;
        }
        const std::uint64_t id = headwordHash * 0x9E3779B97F4A7C15ull ^ r.label;
        // 0 marks an empty slot in `seen`, so an id that comes out as 0 is moved to 1.
        return id == 0 ? 1 : id;
    };
    // Linear probing from the top nine bits of the product, 0 to 511. Gives true when the id was
    // not there, and records it in the same step.
    const auto insert = [&](std::uint64_t id) {
        for (std::size_t at = (id * 0x9E3779B97F4A7C15ull) >> 55;; at = (at + 1) % kSlots) {
            if (seen[at] == id)
                return false;
            if (seen[at] == 0) {
                seen[at] = id;
                return true;
            }
        }
    };
    static_assert(kSlots == 512, "the slot of a hash is its top 9 bits");
    // Up to 16 kept readings are compared one by one. With 16 kept, the next call builds the table
    // and enters those 16 before asking about the new one. From then on a true answer has already
    // recorded the reading, so the caller must keep it.
    const auto isNew = [&](const RawReading& r) {
        if (out.size() < kCompared)
            return std::none_of(out.begin(), out.end(), [&](const RawReading& kept) {
                return kept.label == r.label && kept.sameHeadword(r);
            });
        if (seen.empty()) {
            seen.assign(kSlots, 0);
            for (const RawReading& kept : out)
                insert(idOf(kept));
        }
        return insert(idOf(r));
    };
    const std::uint64_t paradigmCount = paradigmStart_.count();
    std::string endingScratch, prefixScratch, scratch, lemma;
    // The lexeme of the reading before: the readings of one lexeme come together (an
    // indeclinable noun has a dozen), and its lemma and headword are found once.
    RawReading last;
    bool haveLast = false;
    // The pair before: a paradigm's forms come together, and many of them share an ending and
    // a prefix, whose lemma is the same.
    std::uint32_t lastParadigm = 0;
    Paradigm par;
    bool haveParadigm = false;
    std::uint16_t lastEnding = 0, lastPrefix = 0;
    bool sameLemma = false;
    // spend() comes last, so a step is taken only when there is a pair to read and room for a
    // reading. When the budget runs out, the readings found so far are returned.
    for (std::uint32_t i = begin; i < end && out.size() < kMaxReadings && budget.spend(); ++i) {
        const std::uint32_t pair = setPairs_.at(i, kDamagedSets);
        const std::uint32_t p = pair >> 16;
        const std::uint32_t f = pair & 0xFFFF;
        // Ids are tested here too, since a table can be read without check() having been run.
        if (p >= paradigmCount)
            throw Damaged{kDamagedSets};
        if (!haveParadigm || p != lastParadigm) {
            par = paradigm(p);
            lastParadigm = p;
            haveParadigm = true;
            // The same affix ids give another lemma in another paradigm, whose first form has its
            // own ending and prefix.
            sameLemma = false;
        }
        if (f >= par.forms)
            throw Damaged{kDamagedSets};
        const std::uint16_t endingId = item(par, f);
        const std::uint16_t prefixId = item(par, 2 * par.forms + f);
        if (!sameLemma || endingId != lastEnding || prefixId != lastPrefix) {
            sameLemma = false;
            const std::string_view ending = affixes_.view(endingId, endingScratch);
            const std::string_view prefix = affixes_.view(prefixId, prefixScratch);
            // The length test keeps prefix and ending from overlapping: "наи" both starts with
            // "наи" and ends with "и", but is shorter than the two together, and the stem's length
            // would wrap below zero.
            if (key.size() < prefix.size() + ending.size() || !key.starts_with(prefix) ||
                !key.ends_with(ending))
                continue; // not a key of this value: nothing to rebuild
            const std::string_view stem =
                key.substr(prefix.size(), key.size() - prefix.size() - ending.size());
            // The lemma is the first form's prefix, the stem, and the first form's ending. With
            // prefix "наи" and ending "ейшего", "наидобрейшего" has the stem "добр"; a first form
            // with no prefix and ending "ый" gives "добрый". The prefix is copied into `lemma`
            // before `scratch` is used again for the ending.
            lemma = affixes_.view(item(par, 2 * par.forms), scratch);
            lemma.append(stem);
            lemma.append(affixes_.view(item(par, 0), scratch));
            // The lemma is stored again only when its text changes. Two paradigms with one lemma
            // then share a view, which sameHeadword() and the cached hash recognise by address.
            // Clearing haveLast forces a new spelling look-up.
            if (!haveLast || last.lemma != lemma) {
                last.lemma = result.keep(lemma);
                haveLast = false;
            }
            // The spelling belongs to lemma and paradigm together, so a change of either looks it
            // up anew.
            if (!haveLast || last.paradigm != p) {
                last.paradigm = p;
                const std::optional<std::string_view> spelt =
                    spelling(last.lemma, p, result.texts_);
                last.spelt = spelt.has_value();
                last.spelling = spelt.value_or(std::string_view());
                haveLast = true;
            }
            lastEnding = endingId;
            lastPrefix = prefixId;
            sameLemma = true;
        }
        RawReading r = last;
        r.label = item(par, par.forms + f);
        // A duplicate is dropped before its label text is fetched. The first of equal readings
        // stays, with its paradigm.
        if (isNew(r)) {
            const std::string_view labels = labels_.view(r.label, scratch);
            r.labels = inMemory_ ? labels : result.keep(labels);
            out.push_back(r);
        }
    }
    return result;
}

// The figures store hundredths, so 1234 is 12.34 per million. A form without a figure gives 0, the
// same as an index without figures.
double FormTable::formFrequency(std::string_view key) const {
    if (!hasFigures())
        return 0;
    std::string k(1, form_index::kFormFrequency);
    k += withoutYo(key);
    const std::optional<int> v = figures_.find(k);
    return v ? *v / 100.0 : 0;
}

// Unknown is refused at once: the class is part of the key, as one lemma may have a figure for
// each class.
double FormTable::lemmaFrequency(std::string_view lemma, form_index::WordClass kind) const {
    if (!hasFigures() || kind == form_index::WordClass::Unknown)
        return 0;
    std::string k(1, form_index::kLemmaFrequency);
    k += withoutYo(lemma);
    k.push_back(form_index::kSeparator);
    k.push_back(static_cast<char>(kind));
    const std::optional<int> v = figures_.find(k);
    return v ? *v / 100.0 : 0;
}

// Unlike the frequency keys, this one keeps ё as it is. The separator must be followed too, so
// that a form which is only the beginning of a longer one is not taken as known.
std::optional<std::uint32_t> FormTable::corpusNode(std::string_view key) const {
    if (!hasFigures())
        return std::nullopt;
    std::uint32_t index = Dawg::kRoot;
    if (!figures_.follow(key, index) || !figures_.follow(form_index::kSeparator, index))
        return std::nullopt;
    return index;
}

// The label takes two odd bytes, so neither is zero: label 300 is 2 × 128 + 44 and becomes 5 and
// 89. The walk moves its own copy of the node, so one node serves many labels. A stored 250000 is
// a share of 0.25.
double FormTable::labelShare(std::uint32_t corpusNode, std::uint16_t label) const {
    std::string id;
    form_index::appendLabelId(id, label);
    std::uint32_t index = corpusNode;
    if (!figures_.follow(id, index) || !figures_.hasValue(index))
        return 0;
    return figures_.value(index) / 1e6;
}

std::optional<std::uint32_t> FormTable::figuresOf(std::string_view key,
                                                  std::span<LemmaFigure> lemmas) const {
    // Cleared first, so that each lemma left without a figure ends at 0 on every path.
    for (LemmaFigure& l : lemmas)
        l.ipm = 0;
    if (!hasFigures())
        return std::nullopt;
    // The keys one after another in `keys`, the form's first; a walk a key. A form has a few
    // lemmas: more, or longer, are read one by one.
    constexpr std::size_t kWalks = 16;
    constexpr std::size_t kBytes = 1024;
    struct Walk {
        std::size_t at = 0, end = 0;
        std::uint32_t index = Dawg::kRoot;
        bool on = true;
    };
    std::array<Walk, kWalks> walks;
    std::array<char, kBytes> keys;
    std::size_t used = 0, count = 0;
    // Joins the parts into one key with its own walk. Refuses, changing nothing, when the walks or
    // the bytes run out; the first walk is the form's, so 15 lemmas fit.
    const auto add = [&](std::string_view a, std::string_view b, std::string_view c) {
        if (count == kWalks || kBytes - used < a.size() + b.size() + c.size())
            return false;
        Walk& w = walks[count++];
        w.at = used;
        for (const std::string_view part : {a, b, c}) {
            // An empty part may have no bytes at all to copy from.
            if (part.empty())
                continue;
            std::memcpy(keys.data() + used, part.data(), part.size());
            used += part.size();
        }
        w.end = used;
        return true;
    };
    const char separator = form_index::kSeparator;
    bool together = add(key, std::string_view(&separator, 1), {});
    for (std::size_t i = 0; together && i < lemmas.size(); ++i) {
        // A lemma of unknown class gets no walk. The loop that reads the results skips by the same
        // test, which keeps walks and lemmas in step.
        if (lemmas[i].kind == form_index::WordClass::Unknown)
            continue;
        // Where the lemma will begin, past the one prefix byte; taken before add() moves `used`.
        const std::size_t at = used + 1;
        const char kind[2] = {form_index::kSeparator, static_cast<char>(lemmas[i].kind)};
        const char prefix = form_index::kLemmaFrequency;
        together = add(std::string_view(&prefix, 1), lemmas[i].lemma, std::string_view(kind, 2));
        // ё as е, as the figures of lemmas spell them.
        if (together)
            std::replace(keys.begin() + at, keys.begin() + at + lemmas[i].lemma.size(), '\xB8',
                         '\xE5');
    }
    // One key did not fit, so the partly filled walks are dropped and each lemma is looked up by
    // itself, with the same results.
    if (!together) {
        for (LemmaFigure& l : lemmas)
            l.ipm = lemmaFrequency(l.lemma, l.kind);
        return corpusNode(key);
    }
    // Each pass moves every unfinished walk by one byte. A walk ends when its key is used up or a
    // transition is missing, and the loop ends after a pass in which none moved.
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t i = 0; i < count; ++i) {
            Walk& w = walks[i];
            if (!w.on || w.at == w.end)
                continue;
            // The cast matters because Cyrillic bytes are above 127 and would be negative where
            // char is signed.
            w.on = figures_.follow(static_cast<unsigned char>(keys[w.at++]), w.index);
            moved = true;
        }
    }
    // Walk 0 is the form's, so the lemmas' walks begin at 1.
    std::size_t walk = 1;
    for (LemmaFigure& l : lemmas) {
        if (l.kind == form_index::WordClass::Unknown)
            continue;
        const Walk& w = walks[walk++];
        // A walk can reach the end of its key at a node that only leads on to longer keys, so the
        // value is tested for as well.
        if (w.on && figures_.hasValue(w.index))
            l.ipm = figures_.value(w.index) / 100.0;
    }
    return walks[0].on ? std::optional<std::uint32_t>(walks[0].index) : std::nullopt;
}

form_index::WordClass FormTable::lemmaClass(std::uint32_t paradigm) const {
    // Also covers an index without classes, whose section size is 0.
    if (paradigm >= classes_.size)
        return form_index::WordClass::Unknown;
    const unsigned char c = bytes_->byte(classes_.at + paradigm);
    return c <= static_cast<unsigned char>(form_index::WordClass::Other)
               ? static_cast<form_index::WordClass>(c)
               : form_index::WordClass::Unknown;
}

} // namespace lexicon
