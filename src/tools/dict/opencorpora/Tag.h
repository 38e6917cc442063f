// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <bitset>
#include <string_view>

namespace dict {

// An OpenCorpora tag ("NOUN,inan,femn sing,gent"): the grammemes of the lexeme before the space,
// those of the form after it. Grammemes this program does not know are kept apart by name only.
class Tag {
public:
    static constexpr size_t kMaxGrammemes = 128;

    Tag() = default;
    explicit Tag(const QString& text);

    // The part of speech (the first grammeme), e.g. "NOUN".
    const QString& pos() const { return pos_; }
    // Whether the tag has the grammeme, e.g. "sing"; anywhere in the tag, or only in its form
    // part (after the space).
    bool has(std::string_view grammeme) const;
    bool formHas(std::string_view grammeme) const;

    // The number of a known grammeme, or -1.
    static int id(std::string_view grammeme);

private:
    QString pos_;
    std::bitset<kMaxGrammemes> all_;
    std::bitset<kMaxGrammemes> form_;
};

} // namespace dict
