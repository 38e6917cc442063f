// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dict {

class AffixFile;

// What a suffix class makes of a word, in the order an entry lists them: the declension of a
// noun, the full and the short forms of an adjective, its comparative and adverb, and for a
// verb the present (or simple future), the past, the imperative and the gerund.
enum class FormKind {
    Declension,
    Adjective,
    ShortForm,
    Comparative,
    Adverb,
    Present,
    Past,
    Imperative,
    Gerund,
    Other,
};

// The kind of the forms that a class of the Russian hunspell data (ru_RU.aff) makes, by its
// flag; `flags` are all the flags of the word, since "E" declines a noun but makes the
// comparative of an adjective ("A"). A flag that data does not use is Other.
FormKind kindOfFlag(unsigned char flag, std::string_view flags);

// The word forms that the suffix classes of an affix file make of a word.
class WordForms {
public:
    explicit WordForms(const AffixFile& affixes) : affixes_(affixes) {}

    // Appends every form the classes of `flags` make of `word`, in flag and rule order, repeats
    // kept: each is a word that hunspell accepts with the same files. Flags without a class
    // add nothing.
    void expand(std::u32string_view word, std::string_view flags,
                std::vector<std::u32string>& out) const;

    struct Group {
        FormKind kind;
        std::vector<std::u32string> forms;
    };
    // The forms as an entry lists them: each once (under the first kind that makes it), not the
    // word itself, and of a form that the rules spell both with е and with ё only the ё one.
    // Groups follow FormKind's order and leave out empty kinds; a group is in alphabetical
    // order with ё right after е.
    std::vector<Group> grouped(std::u32string_view word, std::string_view flags) const;

private:
    const AffixFile& affixes_;
};

} // namespace dict
