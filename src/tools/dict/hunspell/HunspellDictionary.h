// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace dict {

class InputFile;

// A word of the dictionary file with the flags of the suffix classes that apply to it.
struct Stem {
    std::u32string word;
    std::string flags; // one byte a flag, in the order the file gives them
};

// A hunspell dictionary file (.dic): a first line with the number of words, then one word a
// line, "word" or "word/FLAGS". Anything after a tab or blank (hunspell's morphological
// fields) plays no part. A word listed twice is one stem with the flags of both lines.
class HunspellDictionary {
public:
    // Throws InputError naming the file and line of the first fault: a first line that is no
    // number, a line that is not valid UTF-8, an empty word.
    static HunspellDictionary read(const QString& path);
    static HunspellDictionary parse(InputFile& file);

    // In the order of the file.
    const std::vector<Stem>& stems() const { return stems_; }

private:
    std::vector<Stem> stems_;
};

} // namespace dict
