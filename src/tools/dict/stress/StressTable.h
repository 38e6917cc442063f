// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FormTags.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stress {

// The combining acute accent that marks the stressed vowel: "бе́рега".
inline constexpr char16_t kMark = 0x0301;

// Whether `c` is one of the ten Russian vowels, small or capital.
bool isVowel(QChar c);
// The number of vowels of `text`.
int vowelCount(const QString& text);
// `text` with the stress mark after its `vowel`-th vowel (counted from 1).
QString marked(const QString& text, int vowel);

// The stress table of data/stress/ (see SOURCE.md there): for each written form of the Giella
// morphology of Russian, its stressed vowel, or, where its readings disagree (бе́рега, берега́),
// each stressed spelling with the readings that give it. What the table does not hold, the data
// knows no stress for; nothing here guesses one.
class StressTable {
public:
    // A table that knows no word.
    StressTable() = default;
    // The table in `path`, compressed with xz or not (told by its first bytes). Throws
    // dict::InputError naming the file, and the line where it lies, for anything out of order.
    static StressTable read(const QString& path);
    // The same over bytes already in memory, reported under the name `path`.
    static StressTable parse(const QString& path, const QByteArray& bytes);

    // The written forms the table knows.
    size_t size() const { return vowel_.size(); }
    // The commit of the Giella sources the table was derived from, as its first comment line
    // names it ("... commit b0f338d..."); empty when no comment names one.
    const QString& commit() const { return commit_; }

    // `text` (a word form of the dictionary, capitals kept) with its stress: one spelling, or
    // more where the readings of its tags (and of its lemma, where the tags leave more than
    // one) give more than one stress; `text` itself, unmarked, where the table knows no stress
    // for it, the readings that fit the tags disagree or none fits, or the word has fewer than
    // two vowels. A stress on ё takes no mark.
    QStringList spellings(const QString& text, const FormTags& tags, const QString& lemma) const;

private:
    struct Reading {
        FormTags tags;
        QString lemma; // small letters, е for ё, no homonym number
    };
    struct Spelling {
        uint8_t vowel; // 0: the stress is on ё, unmarked
        uint32_t firstReading;
        uint32_t endReading;
    };
    struct Homograph {
        uint32_t key;
        uint32_t firstSpelling;
        uint32_t endSpelling;
    };

    // The index of the written form `key` (small letters), or -1.
    qsizetype find(std::u16string_view key) const;

    QString commit_;
    std::u16string keys_;               // the written forms, one after another, in code point order
    std::vector<uint32_t> starts_;      // where each begins in keys_, and the end of the last
    std::vector<uint8_t> vowel_;        // the stressed vowel of each; 0 for a homograph
    std::vector<Homograph> homographs_; // by key
    std::vector<Spelling> spellings_;
    std::vector<Reading> readings_;
};

// The bytes of a table file: unpacked when they are xz's, else as they are. Throws
// dict::InputError naming `path` for a broken xz file.
QByteArray unpackedText(const QString& path, const QByteArray& bytes);

// The lemma as the table compares lemmas: small letters, е for ё, no homonym number ("замок¹").
QString comparableLemma(const QString& lemma);

} // namespace stress
