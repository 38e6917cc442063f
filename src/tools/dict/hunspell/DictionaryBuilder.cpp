// SPDX-License-Identifier: GPL-3.0-or-later
#include "DictionaryBuilder.h"

#include "AffixFile.h"
#include "HunspellDictionary.h"
#include "Placement.h"
#include "StoreWriter.h"
#include "Utf8.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace dict {
namespace {

// Makes an entry text for each stem and writes the entries volume by volume. The constructor pairs
// the stems whose spellings differ by ё against е and sorts the pairs, which appendEntry and write
// then search by stem number. Placement decides which stems go to which volume; those it cannot
// route are listed in the summary instead of being written. Stems are known by their index in the
// dictionary's list, and the dictionary and affix file are held by reference, so both must outlive
// the builder.
std::u32string withoutYo(std::u32string s) {
    bool changed = false;
    for (char32_t& c : s) {
        if (c == U'ё') {
            c = U'е';
            changed = true;
        } else if (c == U'Ё') {
            c = U'Е';
            changed = true;
        }
    }
    // An empty result means that there was no ё to replace: "ёлка" gives "елка", but "елка" gives
    // an empty text.
    return changed ? s : std::u32string();
}

} // namespace

int BuildSummary::totalHeadwords() const {
    return std::accumulate(headwords.begin(), headwords.end(), 0);
}

DictionaryBuilder::DictionaryBuilder(const HunspellDictionary& dictionary, const AffixFile& affixes)
    : dictionary_(dictionary), forms_(affixes) {
    const std::vector<Stem>& stems = dictionary.stems();
    // The keys are views of the words in the dictionary, which stays unchanged while the map is in
    // use.
    std::unordered_map<std::u32string_view, uint32_t> byWord;
    byWord.reserve(stems.size());
    for (size_t i = 0; i < stems.size(); ++i)
        byWord.emplace(stems[i].word, static_cast<uint32_t>(i));
    for (size_t i = 0; i < stems.size(); ++i) {
        // Just the spelling with ё looks for its partner, so a pair is found once and entered both
        // ways: stems 5 "ёлка" and 9 "елка" give (5, 9) and (9, 5).
        const std::u32string plain = withoutYo(stems[i].word);
        if (plain.empty())
            continue;
        if (const auto it = byWord.find(plain); it != byWord.end()) {
            twins_.emplace_back(static_cast<uint32_t>(i), it->second);
            twins_.emplace_back(it->second, static_cast<uint32_t>(i));
        }
    }
    // The binary searches in appendEntry and write depend on this order.
    std::sort(twins_.begin(), twins_.end());
}

// Adds to out and to forms without resetting them, so write can keep one running total over all
// entries.
void DictionaryBuilder::appendEntry(size_t stem, std::string& out, long long& forms) const {
    const Stem& s = dictionary_.stems()[stem];
    utf8::append(s.word, out);
    const std::vector<WordForms::Group> groups = forms_.grouped(s.word, s.flags);
    if (!groups.empty()) {
        out.push_back('\n');
        for (size_t g = 0; g < groups.size(); ++g) {
            if (g > 0)
                out.append("; ");
            const std::vector<std::u32string>& list = groups[g].forms;
            for (size_t i = 0; i < list.size(); ++i) {
                if (i > 0)
                    out.append(", ");
                utf8::append(list[i], out);
            }
            forms += static_cast<long long>(list.size());
        }
    }
    const auto first = static_cast<uint32_t>(stem);
    // No pair with this stem sorts before (stem, 0), so the search lands on its first twin, or on
    // a later stem's pair when it has none.
    auto it = std::lower_bound(twins_.begin(), twins_.end(), std::make_pair(first, uint32_t(0)));
    if (it != twins_.end() && it->first == first) {
        out.append("\nср. ");
        // A plain spelling can have several twins, when words with ё in different places become
        // the same word with е.
        for (bool more = false; it != twins_.end() && it->first == first; ++it, more = true) {
            if (more)
                out.append(", ");
            utf8::append(dictionary_.stems()[it->second].word, out);
        }
    }
}

std::string DictionaryBuilder::entryText(size_t stem) const {
    std::string out;
    long long forms = 0;
    appendEntry(stem, out, forms);
    return out;
}

BuildSummary DictionaryBuilder::write(StoreWriter& writer,
                                      const std::function<void(size_t)>& volumeWritten) const {
    BuildSummary summary;
    const std::vector<Stem>& stems = dictionary_.stems();
    std::vector<uint32_t> unrouted;
    placement::Volumes volumes = placement::place(
        uint32_t(stems.size()), [&](uint32_t i) { return utf8::toQString(stems[i].word); },
        unrouted);
    // Kept in item order, as the summary has always listed them.
    std::sort(unrouted.begin(), unrouted.end());
    for (const uint32_t i : unrouted)
        summary.unreachable.push_back(utf8::toQString(stems[i].word));

    std::string headword;
    std::string entry;
    for (size_t v = 0; v < volumes.size(); ++v) {
        writer.beginVolume(placement::volumeName(v));
        for (const uint32_t stem : volumes[v]) {
            headword.clear();
            utf8::append(stems[stem].word, headword);
            // The buffers are reused from stem to stem and appended to, so without clearing, an
            // entry would also hold the ones before it.
            entry.clear();
            appendEntry(stem, entry, summary.forms);
            // The comparison looks at the stem alone, so the 0 plays no part, and an entry with
            // several twins counts once.
            if (std::binary_search(twins_.begin(), twins_.end(), std::make_pair(stem, 0u),
                                   [](const auto& a, const auto& b) { return a.first < b.first; }))
                ++summary.crossReferences;
            writer.insertUtf8(headword, entry);
        }
        summary.headwords[v] = static_cast<int>(volumes[v].size());
        // Emptied after its size has gone into the summary; the other way round the count would be
        // 0.
        volumes[v] = {};
        // The default argument is an empty std::function, and calling that would throw.
        if (volumeWritten)
            volumeWritten(v);
    }
    return summary;
}

} // namespace dict
