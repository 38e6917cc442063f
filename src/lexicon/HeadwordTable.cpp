// SPDX-License-Identifier: GPL-3.0-or-later
#include "lexicon/HeadwordTable.h"

#include "lexicon/HeadwordIndexFormat.h"

namespace lexicon {

using stored_blob::Damaged;
using namespace index_layout;

namespace {

constexpr const char* kDamagedGroups = "its headword index has damaged groups";

std::shared_ptr<const IndexBytes> emptyIndex() {
    // Built on first use and then shared by every table without headwords.
    static const std::shared_ptr<const IndexBytes> bytes = [] {
        std::string b(headword_index::kMagic);
        const auto put = [&b](std::uint32_t w) {
            // Low byte first, whatever the byte order of the machine.
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
        };
        put(0);
        put(4 + 256 * 4); // dawg: 256 units that lead nowhere
        put(256);
        put(1); // the root's own label, which no transition has
        b.append(255 * 4, '\0');
        // Two bytes for each of the 256 units; the constructor refuses a DAWG that has no guide.
        put(4 + 256 * 2); // guide
        put(256);
        b.append(256 * 2, '\0');
        // Eight bytes even for no groups: the count 0, then the one start that closes the list.
        put(8); // groups: none
        put(0);
        put(0);
        put(8); // words: none
        put(0);
        put(0);
        return std::make_shared<const OwnedBytes>(std::move(b));
    }();
    return bytes;
}

} // namespace

HeadwordTable::HeadwordTable() : HeadwordTable(emptyIndex()) {}

// `bytes` must not be null. Only the layout is tested here, so opening stays cheap; check() goes
// through the contents.
HeadwordTable::HeadwordTable(std::shared_ptr<const IndexBytes> bytes) : bytes_(std::move(bytes)) {
    const IndexBytes& b = *bytes_;
    const Layout layout =
        readLayout(b, headword_index::kMagic, 4, "its headword index has an unknown format");
    if (layout.sections.size() != 4)
        throw Damaged{"its headword index has an unknown format"};
    keys_ = layout.count;
    dawgSection_ = layout.sections[0];
    guideSection_ = layout.sections[1];
    dawg_ =
        Dawg::of(b, layout.sections[0], layout.sections[1], "its headword index has a damaged DAWG",
                 "its headword index has a damaged guide");
    if (!dawg_.hasGuide())
        throw Damaged{"its headword index has a damaged guide"};
    std::uint64_t used = 0;
    // `used` comes back as the number of words the offsets take up, so a section with more after
    // them is refused below.
    const Words groups = Words::of(b, layout.sections[2], kDamagedGroups);
    groupStart_ = readOffsets(groups, used, kDamagedGroups);
    words_ = Pool::of(b, layout.sections[3], "its headword index has damaged headwords");
    // The DAWG's values are groups: every group must be there, and every word of a group.
    if (used != groups.size() ||
        groupStart_.offsets.at(groupStart_.offsets.size() - 1) > words_.size())
        throw Damaged{kDamagedGroups};
}

void HeadwordTable::check() const {
    dawg_.check();
    // The constructor compared only the last start with the number of words; this covers the
    // starts before it.
    groupStart_.check(words_.size(), kDamagedGroups);
    words_.check();
}

std::vector<std::string> HeadwordTable::headwords(std::string_view key, int value) const {
    if (value == 0)
        return {std::string(key)};
    // n groups have n + 1 starts, so the values 1 to n pass. With starts 0, 2, 3, value 1 gives
    // words 0 and 1, value 2 gives word 2, and value 3 gives none.
    if (value < 0 || std::uint64_t(value) >= groupStart_.offsets.size())
        return {};
    const auto [begin, end] =
        groupStart_.range(std::uint64_t(value) - 1, words_.size(), kDamagedGroups);
    std::vector<std::string> words;
    for (std::uint32_t w = begin; w < end; ++w)
        words.push_back(words_.at(w));
    return words;
}

} // namespace lexicon
