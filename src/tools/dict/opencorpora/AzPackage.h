// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ParadigmTable.h"
#include "WordsDawg.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

// The OpenCorpora dictionary as the npm package `az` compiles it (folder dicts/, format 2.4 of
// its compiler): every word form of every lexeme, each with its paradigm and form number.
// Text is Windows-1251 bytes, lowercased, as the package keeps it.
class AzPackage {
public:
    // Reads meta.json, suffixes.json, gramtab-opencorpora-int.json, paradigms.array and
    // words.dawg from `folder`. Throws InputError naming the file and what is wrong with it.
    static AzPackage read(const QString& folder);

    // "OpenCorpora 0.92, revision 394551".
    const QString& version() const { return version_; }
    int sourceLexemes() const { return lexemes_; }
    const std::vector<std::string>& endings() const { return endings_; }
    const std::vector<std::string>& prefixes() const { return prefixes_; }
    // The tags of the gramtab: "NOUN,inan,femn sing,gent".
    const QStringList& tags() const { return tags_; }
    const ParadigmTable& paradigms() const { return paradigms_; }
    const WordsDawg& words() const { return words_; }
    // Every form of words.dawg as WordsDawg::forEach gives it, its paradigm and number those of
    // paradigms(): the ordinals, which the data keeps in their cardinal's paradigm (первый
    // under один, пятый under пять), have paradigms of their own, each its own lexeme.
    void forEachWord(const std::function<void(std::string_view form, uint16_t paradigm,
                                              uint16_t number)>& visit) const;
    // Number of keys of words.dawg as meta.json gives it.
    size_t wordCount() const { return wordCount_; }
    const QString& wordsFile() const { return wordsFile_; }

private:
    QString version_;
    int lexemes_ = 0;
    std::vector<std::string> endings_;
    std::vector<std::string> prefixes_;
    QStringList tags_;
    ParadigmTable paradigms_;
    // Where each form of the data's paradigms went: paradigm and number in paradigms_, the
    // forms of paradigm p from formStart_[p] on.
    std::vector<uint32_t> formStart_;
    std::vector<std::pair<uint16_t, uint16_t>> moved_;
    void splitOrdinals();
    WordsDawg words_;
    size_t wordCount_ = 0;
    QString wordsFile_;
};

} // namespace dict
