// SPDX-License-Identifier: GPL-3.0-or-later
#include "HunspellDictionary.h"

#include "InputError.h"
#include "InputFile.h"
#include "StoreWriter.h"
#include "Utf8.h"

#include <QCoreApplication>

#include <unordered_map>

namespace dict {
namespace {

// Reads the text of a hunspell word list into stems, each a decoded word with its flag bytes. The
// first line must be a number, but the number is not compared with the words that follow. Each
// later line is cut at its first blank, split at its last unescaped slash and unescaped; its word
// is then checked for length and decoded. A map from word to position in the list merges repeated
// words, so the list keeps the order in which words first appear. A fault ends the reading with an
// InputError.
bool isNumber(std::string_view s) {
    if (s.empty())
        return false;
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

HunspellDictionary HunspellDictionary::read(const QString& path) {
    InputFile file = InputFile::read(path);
    return parse(file);
}

HunspellDictionary HunspellDictionary::parse(InputFile& file) {
    HunspellDictionary dictionary;
    auto fail = [&](const QString& message) -> void {
        throw InputError(file.path(), file.lineNumber(), message);
    };

    std::string_view line;
    if (!file.next(line))
        throw InputError(file.path(), 0, QStringLiteral("the file is empty"));
    if (!isNumber(trimmed(line)))
        fail(QStringLiteral("the first line must be the number of words"));

    std::unordered_map<std::u32string, size_t> seen;
    std::string word;
    while (file.next(line)) {
        if (!utf8::decode(line))
            fail(QStringLiteral("not valid UTF-8"));
        // Without a blank this is npos, and substr then takes the whole line.
        const size_t end = line.find_first_of(" \t");
        const std::string_view entry = line.substr(0, end);
        if (entry.empty()) {
            if (trimmed(line).empty())
                continue; // a blank line
            fail(QStringLiteral("a line that starts with a blank has no word"));
        }
        // The flags follow the last "/" that is not escaped as "\/".
        size_t slash = std::string_view::npos;
        // Goes backwards, with the decrement inside the test so that the unsigned index stops
        // after 0. In "км\/ч/A" the last slash is the separator, which leaves "км\/ч" as the word
        // and "A" as the flags. Looking at bytes is enough, as UTF-8 never uses those of "/" or
        // "\" inside a longer character.
        for (size_t i = entry.size(); i-- > 0;)
            if (entry[i] == '/' && (i == 0 || entry[i - 1] != '\\')) {
                slash = i;
                break;
            }
        const std::string_view raw = entry.substr(0, slash);
        word.clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            // Drops the backslash alone; the slash is added on the next turn, so "км\/ч" becomes
            // "км/ч". A backslash before another character stays.
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == '/')
                continue;
            word.push_back(raw[i]);
        }
        if (word.empty())
            fail(QStringLiteral("a line with flags but no word"));
        // Checked before anything is made of the word: the indexes are built letter by letter.
        if (word.size() > StoreWriter::kMaxHeadwordBytes)
            fail(QCoreApplication::translate("tarvel-dict",
                                             "the word takes %1 bytes, more than the %2 that a "
                                             "headword may have")
                     .arg(word.size())
                     .arg(StoreWriter::kMaxHeadwordBytes));
        std::u32string text = *utf8::decode(word);
        const std::string_view flags =
            slash == std::string_view::npos ? std::string_view() : entry.substr(slash + 1);

        // The map copies the key, so text is still whole when it is moved into the stem. The size
        // taken here is the index that the new stem is about to get.
        const auto [it, inserted] = seen.try_emplace(text, dictionary.stems_.size());
        if (inserted) {
            dictionary.stems_.push_back(Stem{std::move(text), std::string(flags)});
        } else {
            // Lines with "AB" and then "BC" for one word leave "ABC": new flags go to the end, and
            // known ones are not repeated.
            std::string& known = dictionary.stems_[it->second].flags;
            for (const char f : flags)
                if (known.find(f) == std::string::npos)
                    known.push_back(f);
        }
    }
    return dictionary;
}

} // namespace dict
