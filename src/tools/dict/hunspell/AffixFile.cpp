// SPDX-License-Identifier: GPL-3.0-or-later
#include "AffixFile.h"

#include "InputError.h"
#include "InputFile.h"
#include "StoreWriter.h"
#include "Utf8.h"

#include <QCoreApplication>

#include <optional>

namespace dict {
namespace {

// Reads the text of a hunspell affix file into suffix classes that are looked up by their one-byte
// flag. Each line is checked as UTF-8, split at blanks and handled by its first field: a class
// header sets how many rules must follow, and those rules are decoded and added to that class
// until the count is used up. A fault leaves as an InputError, so a caller that gets an AffixFile
// back knows that the announced rules were all there and that UTF-8 was declared. The fields are
// views into the line, while the strip and add texts of a rule are decoded copies.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Quotes a piece of the file in a message. The length is passed along because a view into a line
// has no terminating zero.
QString text(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Directives that change which words exist in ways a suffix expansion cannot follow.
bool refused(std::string_view directive) {
    // Matched whole and by exact case. A directive that is neither here nor SFX or SET is passed
    // over by parse without a message.
    static constexpr std::string_view kRefused[] = {"PFX",
                                                    "AF",
                                                    "FLAG",
                                                    "NEEDAFFIX",
                                                    "PSEUDOROOT",
                                                    "CIRCUMFIX",
                                                    "FULLSTRIP",
                                                    "IGNORE",
                                                    "ICONV",
                                                    "OCONV",
                                                    "COMPLEXPREFIXES",
                                                    "FORBIDDENWORD",
                                                    "SUBSTANDARD",
                                                    "ONLYINCOMPOUND"};
    for (const std::string_view r : kRefused)
        if (directive == r)
            return true;
    return false;
}

// "0" stands for nothing in the strip and add fields.
std::u32string affixText(std::string_view field) {
    // Just the field "0" as a whole is special. The empty text it gives lets a rule with strip "0"
    // keep the whole stem and append its add text.
    if (field == "0")
        return {};
    // The field was cut at blanks and tabs, which are never part of a longer UTF-8 sequence, so a
    // piece of a valid line is valid too and the result can be dereferenced.
    return *utf8::decode(field); // the whole line was checked already
}

std::optional<int> count(std::string_view field) {
    // Six digits give at most 999999, so the sum below cannot overflow an int. Length is what
    // counts: "0000012" is refused although its value is small.
    if (field.empty() || field.size() > 6)
        return std::nullopt;
    int n = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // "12" gives 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

size_t AffixFile::ruleCount() const {
    size_t n = 0;
    for (const SuffixClass& c : classes_)
        n += c.rules.size();
    return n;
}

AffixFile AffixFile::read(const QString& path) {
    InputFile file = InputFile::read(path);
    return parse(file);
}

AffixFile AffixFile::parse(InputFile& file) {
    AffixFile affixes;
    bool utf8Declared = false;
    SuffixClass* open = nullptr; // the class whose announced rules are still to come
    int remaining = 0;
    // Kept for the check after the loop, which would otherwise have to name the last line read
    // instead of the header whose rules are lacking.
    int headerLine = 0;

    // This throws on each call, and the code after a check relies on it: the count and the
    // condition are dereferenced without a second test.
    auto fail = [&](const QString& message) -> void {
        throw InputError(file.path(), file.lineNumber(), message);
    };

    std::string_view line;
    while (file.next(line)) {
        // Done ahead of the comment test below, so a bad byte inside a comment stops the reading
        // as well.
        if (!utf8::decode(line))
            fail(QStringLiteral("not valid UTF-8"));
        const std::vector<std::string_view> f = fields(line);
        // Blank lines and comments may also stand between the rules of a class; they do not use up
        // its count.
        if (f.empty() || f[0].starts_with('#'))
            continue;
        const std::string_view directive = f[0];

        // Comes before the other directives are looked at, so while rules are due even a SET line
        // is a fault. After a header with count 3 and one rule, remaining is 2, and that is the
        // number the message gives.
        if (remaining > 0) {
            if (directive != "SFX")
                fail(QStringLiteral("class %1 announces %2 more rules, but this line is none")
                         .arg(QLatin1Char(char(open->flag)))
                         .arg(remaining));
            // Further fields after the condition are allowed and not looked at.
            if (f.size() < 5)
                fail(QStringLiteral("a suffix rule needs a flag, strip, add and condition"));
            if (f[1].size() != 1 || static_cast<unsigned char>(f[1][0]) != open->flag)
                fail(QStringLiteral("a rule of class %1 in the middle of class %2")
                         .arg(text(f[1]), QString(QLatin1Char(char(open->flag)))));
            // Looked for in the raw field, since a slash would otherwise be decoded as a letter of
            // the ending.
            if (f[3].find('/') != std::string_view::npos)
                fail(QStringLiteral("suffixes with flags of their own (\"%1\") are not supported")
                         .arg(text(f[3])));
            // A word form is its word with this added: it must stay within a headword's limit.
            if (f[3].size() > StoreWriter::kMaxHeadwordBytes)
                fail(QCoreApplication::translate("tarvel-dict",
                                                 "the suffix takes %1 bytes, more than the %2 "
                                                 "that a word form may have")
                         .arg(f[3].size())
                         .arg(StoreWriter::kMaxHeadwordBytes));
            SuffixRule rule;
            rule.strip = affixText(f[2]);
            rule.add = affixText(f[3]);
            QString error;
            std::optional<SuffixCondition> condition =
                SuffixCondition::parse(*utf8::decode(f[4]), error);
            if (!condition)
                fail(error);
            rule.condition = std::move(*condition);
            rule.line = file.lineNumber();
            open->rules.push_back(std::move(rule));
            --remaining;
            continue;
        }

        if (directive == "SFX") {
            // A rule too many ends up here: with a count of 2 and three rules, the third arrives
            // when remaining is 0 and fails because it has five fields, not four.
            if (f.size() != 4)
                fail(QStringLiteral("a suffix rule outside the count its class announced, or a "
                                    "class header that is not \"SFX flag Y|N count\""));
            if (f[1].size() != 1) {
                // Flags are read as single bytes; a letter such as "Б" is one character, but
                // two bytes in UTF-8.
                if (utf8::decode(f[1])->size() == 1)
                    fail(QStringLiteral("the flag \"%1\" is not an ASCII character: only "
                                        "one-byte flags can be read")
                             .arg(text(f[1])));
                fail(QStringLiteral("the flag \"%1\" is not one character").arg(text(f[1])));
            }
            // The letter is checked but not stored, so Y and N classes are read alike.
            if (f[2] != "Y" && f[2] != "N")
                fail(QStringLiteral("\"%1\" where Y or N is expected").arg(text(f[2])));
            // A count of 0 is valid: the class then exists without rules from this header, and
            // suffixClass finds it rather than giving nullptr.
            const std::optional<int> n = count(f[3]);
            if (!n)
                fail(QStringLiteral("\"%1\" is not a number of rules").arg(text(f[3])));
            const auto flag = static_cast<unsigned char>(f[1][0]);
            // A second header with the same flag finds the index already set, and its rules are
            // added to the class that is there.
            if (affixes.index_[flag] < 0) {
                affixes.index_[flag] = static_cast<int>(affixes.classes_.size());
                affixes.classes_.push_back(SuffixClass{flag, {}});
            }
            // Taken after the push_back, which may move the classes in memory. No class is added
            // while rules are due, so the pointer holds for as long as it is used.
            open = &affixes.classes_[static_cast<size_t>(affixes.index_[flag])];
            remaining = *n;
            headerLine = file.lineNumber();
        } else if (directive == "SET") {
            // compare gives 0 for equal texts, so the test is true on a mismatch; "utf-8" in small
            // letters passes.
            if (f.size() < 2 || QString::fromLatin1(f[1].data(), qsizetype(f[1].size()))
                                    .compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive))
                fail(QStringLiteral("only UTF-8 data can be read (SET UTF-8)"));
            utf8Declared = true;
        } else if (refused(directive)) {
            fail(QStringLiteral("\"%1\" is not supported: only suffix classes can be expanded")
                     .arg(text(directive)));
        }
    }
    // The file ended inside a class. open is set here, because remaining rises above 0 just after
    // a header has set it.
    if (remaining > 0)
        throw InputError(file.path(), headerLine,
                         QStringLiteral("class %1 announces %2 more rules than the file holds")
                             .arg(QLatin1Char(char(open->flag)))
                             .arg(remaining));
    if (!utf8Declared)
        throw InputError(file.path(), 0,
                         QStringLiteral("no \"SET UTF-8\" line: only UTF-8 data can be read"));
    return affixes;
}

} // namespace dict
