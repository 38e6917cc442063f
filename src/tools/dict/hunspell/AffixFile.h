// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SuffixCondition.h"

#include <QString>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

class InputFile;

// "SFX <flag> <strip> <add> <condition>": a stem that ends as the condition asks and in
// `strip` gives a form with `strip` replaced by `add`.
struct SuffixRule {
    std::u32string strip;
    std::u32string add;
    SuffixCondition condition;
    int line = 0; // where it stands in the affix file

    // As hunspell decides it: something of the stem must be left after stripping.
    bool appliesTo(std::u32string_view stem) const {
        return stem.size() > strip.size() && stem.ends_with(strip) && condition.matchesEnd(stem);
    }
    // Appends the form this rule makes of `stem` (which it applies to) to `out`.
    void apply(std::u32string_view stem, std::u32string& out) const {
        out.append(stem.substr(0, stem.size() - strip.size()));
        out.append(add);
    }
};

// The rules that one flag of the dictionary's stems stands for.
struct SuffixClass {
    unsigned char flag = 0;
    std::vector<SuffixRule> rules;
};

// A hunspell affix file (.aff) that describes its word forms by suffix classes only. Flags are
// single bytes (hunspell's default flag type). Directives that would change which forms
// exist and that this reader cannot follow (prefixes, flag aliases, other flag types,
// "NEEDAFFIX", "FORBIDDENWORD", ...) are refused rather than silently ignored; directives
// about suggestions and compounding do not change the forms of a stem and are skipped.
class AffixFile {
public:
    // Throws InputError naming the file and line of the first fault.
    static AffixFile read(const QString& path);
    static AffixFile parse(InputFile& file);

    // The class of a flag, or nullptr when the file defines none for it.
    const SuffixClass* suffixClass(unsigned char flag) const {
        const int i = index_[flag];
        return i < 0 ? nullptr : &classes_[static_cast<size_t>(i)];
    }
    // In the order the file first names them.
    const std::vector<SuffixClass>& classes() const { return classes_; }
    size_t ruleCount() const;

private:
    AffixFile() { index_.fill(-1); }

    std::vector<SuffixClass> classes_;
    std::array<int, 256> index_;
};

} // namespace dict
