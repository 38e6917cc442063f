// SPDX-License-Identifier: GPL-3.0-or-later
#include "StressTable.h"

#include "InputError.h"
#include "InputFile.h"
#include "text/Utf8.h"

#include <QRegularExpression>

#include <lzma.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace stress {

namespace {

// The table is some 25 MB of text; anything that unpacks to far more is not it.
constexpr size_t kMaxText = size_t(1) << 30;

// Compares the six magic bytes of the xz format. The literal is split because a 7 right after the
// hex escape would be read as part of it, and the length is given because the last byte is a NUL,
// where a plain C string would end.
bool startsXz(const QByteArray& bytes) {
    return bytes.startsWith(QByteArray("\xFD"
                                       "7zXZ\0",
                                       6));
}

QByteArray unpacked(const QString& path, const QByteArray& packed) {
    lzma_stream s = LZMA_STREAM_INIT;
    // The decoder gets no memory limit; what bounds the work is the size check on the text below.
    // LZMA_CONCATENATED reads several xz streams in a row as one text, and it needs the
    // LZMA_FINISH passed to lzma_code() to ever report the end.
    if (lzma_stream_decoder(&s, std::numeric_limits<uint64_t>::max(), LZMA_CONCATENATED) != LZMA_OK)
        throw dict::InputError(path, 0, QStringLiteral("cannot start the xz decoder"));
    s.next_in = reinterpret_cast<const uint8_t*>(packed.constData());
    s.avail_in = size_t(packed.size());
    QByteArray text;
    std::vector<uint8_t> buffer(size_t(1) << 20);
    lzma_ret rc = LZMA_OK;
    // All input is handed over at once, so each turn only empties the 1 MiB buffer. A file cut
    // short ends the loop too: the decoder, unable to go on, returns an error in place of LZMA_OK.
    while (rc == LZMA_OK) {
        s.next_out = buffer.data();
        s.avail_out = buffer.size();
        rc = lzma_code(&s, LZMA_FINISH);
        // Appended before rc is looked at, since the call that reports the end may also deliver
        // the last bytes.
        text.append(reinterpret_cast<const char*>(buffer.data()),
                    qsizetype(buffer.size() - s.avail_out));
        // Checked after each buffer, so the text passes the bound by at most 1 MiB before this
        // stops it. lzma_stream has no destructor, hence lzma_end() before the throw.
        if (size_t(text.size()) > kMaxText) {
            lzma_end(&s);
            throw dict::InputError(path, 0, QStringLiteral("unpacks to more than 1 GiB"));
        }
    }
    lzma_end(&s);
    if (rc != LZMA_STREAM_END)
        throw dict::InputError(path, 0,
                               QStringLiteral("is not a whole xz file (xz error %1)").arg(int(rc)));
    return text;
}

bool isVowel16(char16_t c) {
    return isVowel(QChar(c));
}

// ё is named apart because U+0451 lies outside the run а to я. Capitals are refused, so the stored
// forms are in small letters, as the lower-cased look-up in spellings() needs.
bool isLetter16(char16_t c) {
    return (c >= u'а' && c <= u'я') || c == u'ё' || c == u'-';
}

} // namespace

bool isVowel(QChar c) {
    static const QString vowels = QStringLiteral("аеёиоуыэюяАЕЁИОУЫЭЮЯ");
    return c.unicode() >= 0x0401 && c.unicode() <= 0x0451 && vowels.contains(c);
}

int vowelCount(const QString& text) {
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return isVowel(c); }));
}

// n goes up only on vowels, because && skips the increment for other letters. For "берега", vowel
// 1 gives "бе́рега" and 3 gives "берега́"; 0, or a number above the vowel count, returns the text
// as it is.
QString marked(const QString& text, int vowel) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isVowel(text[i]) && ++n == vowel)
            return text.left(i + 1) + QChar(kMark) + text.mid(i + 1);
    return text;
}

// Both sides of a lemma comparison must pass through here: parse() folds the lemmas of the table,
// spellings() the caller's. Lower-casing comes first, so that Ё becomes е as well.
QString comparableLemma(const QString& lemma) {
    QString out;
    out.reserve(lemma.size());
    for (const QChar c : lemma.toLower()) {
        // The homonym numbers ¹ ² ³ and ⁰ ⁴ ... ⁹ of the Giella lexicons.
        if (c == u'¹' || c == u'²' || c == u'³' || (c.unicode() >= 0x2070 && c.unicode() <= 0x2079))
            continue;
        out += c == u'ё' ? QChar(u'е') : c;
    }
    return out;
}

QByteArray unpackedText(const QString& path, const QByteArray& bytes) {
    return startsXz(bytes) ? unpacked(path, bytes) : bytes;
}

StressTable StressTable::read(const QString& path) {
    return parse(path, dict::readInput(path));
}

// Reads front-coded lines: each gives how many UTF-16 units, marks included, it shares with the
// spelling before, then the rest. After "бе́рега", the line "2 TAB рега́" makes "берега́". Lines
// that are equal without their marks gather in a group, which flush() stores when the next form
// begins. One bad line fails the whole table.
StressTable StressTable::parse(const QString& path, const QByteArray& bytes) {
    using dict::InputError;
    dict::InputFile file(path, startsXz(bytes) ? unpacked(path, bytes) : bytes);
    StressTable t;
    // With this leading 0, form i spans starts_[i] to starts_[i + 1], the last one included, so
    // starts_ is always one longer than vowel_.
    t.starts_.push_back(0);

    // The lines of one written form, kept until the next form begins.
    struct Line {
        uint8_t vowel;
        bool analysed;
        uint32_t firstReading;
        std::u16string spelling;
    };
    std::vector<Line> group;
    std::u16string groupKey;
    int groupLine = 0;
    const auto flush = [&] {
        if (group.empty())
            return;
        const bool single = group.size() == 1 && !group.front().analysed;
        const bool homograph =
            group.size() > 1 &&
            std::all_of(group.begin(), group.end(), [](const Line& l) { return l.analysed; });
        if (!single && !homograph)
            throw InputError(path, groupLine,
                             QStringLiteral("a form must have one spelling without readings, or "
                                            "two or more with their readings"));
        // A 0 in vowel_ sends spellings() to the homographs, so a lone spelling stressed on ё,
        // which also has vowel 0, can't be stored.
        if (single && group.front().vowel == 0)
            throw InputError(path, groupLine, QStringLiteral("a form of one spelling has no mark"));
        // The index of the form about to be added; keys_, starts_ and vowel_ must grow together
        // for it to stay valid.
        const uint32_t key = uint32_t(t.vowel_.size());
        t.keys_ += groupKey;
        t.starts_.push_back(uint32_t(t.keys_.size()));
        if (single) {
            t.vowel_.push_back(group.front().vowel);
        } else {
            t.vowel_.push_back(0);
            const uint32_t first = uint32_t(t.spellings_.size());
            // The readings of a spelling end where those of the next begin, and the last one's at
            // the end of readings_. With first readings 10 and 12 and 15 readings in all, the
            // ranges are 10 to 12 and 12 to 15. This holds only because flush() runs before any
            // reading of the next form is added.
            for (size_t i = 0; i < group.size(); ++i)
                t.spellings_.push_back({group[i].vowel, group[i].firstReading,
                                        i + 1 < group.size() ? group[i + 1].firstReading
                                                             : uint32_t(t.readings_.size())});
            // Forms arrive in rising order, so homographs_ is sorted by key without a sort, as the
            // binary search in spellings() requires.
            t.homographs_.push_back({key, first, uint32_t(t.spellings_.size())});
        }
        group.clear();
    };

    std::u16string previous;
    std::string_view line;
    while (file.next(line)) {
        if (line.starts_with('#')) {
            static const QRegularExpression named(QStringLiteral("\\bcommit ([0-9a-f]{40})\\b"));
            // A comment that names no commit leaves this empty, so later ones are tried; the first
            // commit found stays.
            if (t.commit_.isEmpty())
                t.commit_ =
                    named.match(QString::fromUtf8(line.data(), qsizetype(line.size()))).captured(1);
            continue;
        }
        const auto fail = [&](const QString& why) {
            throw InputError(path, file.lineNumber(), why);
        };
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0)
            fail(QStringLiteral("expected SHARED TAB SPELLING [TAB READINGS]"));
        size_t shared = 0;
        const auto [end, ec] = std::from_chars(line.data(), line.data() + tab, shared);
        // The number must fill the field up to the tab: "3x" is refused, as are a minus sign and a
        // value too big for size_t.
        if (ec != std::errc() || end != line.data() + tab)
            fail(QStringLiteral("the shared length is not a number"));
        if (shared > previous.size())
            fail(QStringLiteral("the shared length %1 is longer than the spelling before (%2)")
                     .arg(shared)
                     .arg(previous.size()));
        const size_t tab2 = line.find('\t', tab + 1);
        const std::string_view rest =
            line.substr(tab + 1, tab2 == line.npos ? line.npos : tab2 - tab - 1);
        const std::optional<std::u32string> chars = utf8::decode(rest);
        if (!chars)
            fail(QStringLiteral("not valid UTF-8"));
        std::u16string spelling = previous.substr(0, shared);
        for (const char32_t c : *chars) {
            // The range test comes before the cast, which would otherwise drop the high bits and
            // could turn a far code point into a letter.
            if (c > 0xFFFF || !(isLetter16(char16_t(c)) || c == kMark))
                fail(QStringLiteral("U+%1 is not a letter of a Russian word form")
                         .arg(uint32_t(c), 4, 16, QLatin1Char('0'))
                         .toUpper());
            spelling.push_back(char16_t(c));
        }
        // The written form and which of its vowels the mark follows.
        std::u16string key;
        int vowels = 0;
        uint8_t stressed = 0;
        // Splits the spelling into its bare key and the number of the stressed vowel, which is the
        // count of vowels when the mark is met: 1 for "бе́рега", 3 for "берега́", both with the
        // key "берега".
        for (const char16_t c : spelling) {
            if (c == kMark) {
                if (key.empty() || !isVowel16(key.back()) || key.back() == u'ё' || stressed != 0)
                    fail(QStringLiteral("a mark must follow a vowel other than ё, once a form"));
                // Capped so that the cast can't wrap, 256 becoming 0, which means no mark. A form
                // with that many vowels is refused after the loop.
                stressed = uint8_t(std::min(vowels, 255));
                continue;
            }
            key.push_back(c);
            vowels += isVowel16(c) ? 1 : 0;
        }
        if (vowels < 2 || vowels > 255)
            fail(QStringLiteral("a form of the table has two vowels or more"));
        if (stressed == 0 && key.find(u'ё') == key.npos)
            fail(QStringLiteral("a spelling without a mark must have ё"));

        if (key != groupKey || group.empty()) {
            // find() bisects the keys, so they must rise strictly; this also stops a form from
            // coming back in a second group.
            if (!group.empty() && key <= groupKey)
                fail(QStringLiteral("the forms are not in order"));
            flush();
            groupKey = key;
            groupLine = file.lineNumber();
        } else if (spelling <= group.back().spelling) {
            fail(QStringLiteral("the spellings of a form are not in order"));
        }
        // The start of the readings is noted before any of this line's are added, and flush()
        // relies on that.
        Line l{stressed, tab2 != line.npos, uint32_t(t.readings_.size()), spelling};
        if (l.analysed) {
            std::string_view analyses = line.substr(tab2 + 1);
            // Readings are parted by single spaces. Two in a row leave an empty piece without a
            // plus sign, which is refused; one trailing space does no harm.
            while (!analyses.empty()) {
                const size_t space = analyses.find(' ');
                const std::string_view a = analyses.substr(0, space);
                analyses.remove_prefix(space == analyses.npos ? analyses.size() : space + 1);
                const size_t plus = a.find('+');
                if (plus == 0 || plus == a.npos)
                    fail(QStringLiteral("a reading must be LEMMA+TAGS"));
                t.readings_.push_back({FormTags::fromGiella(a), comparableLemma(QString::fromUtf8(
                                                                    a.data(), qsizetype(plus)))});
            }
            if (t.readings_.size() == l.firstReading)
                fail(QStringLiteral("no reading after the tab"));
        }
        group.push_back(std::move(l));
        previous = std::move(spelling);
    }
    // No further form follows the last group to store it, so it is stored here.
    flush();
    return t;
}

// Finds the first form not less than the key, then tests it for equality. The comparison is by
// UTF-16 unit, the same order that parse() enforces.
qsizetype StressTable::find(std::u16string_view key) const {
    qsizetype lo = 0;
    qsizetype hi = qsizetype(vowel_.size());
    const std::u16string_view keys(keys_);
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        const std::u16string_view k =
            keys.substr(starts_[size_t(mid)], starts_[size_t(mid) + 1] - starts_[size_t(mid)]);
        if (k < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < qsizetype(vowel_.size()) &&
        keys.substr(starts_[size_t(lo)], starts_[size_t(lo) + 1] - starts_[size_t(lo)]) == key)
        return lo;
    return -1;
}

// The lower-cased copy serves only the look-up; marks go into the text as given, so its capitals
// stay. A form with one stress is answered from vowel_, and a homograph by narrowing its spellings
// with the tags, then the lemma, then transitivity.
QStringList StressTable::spellings(const QString& text, const FormTags& tags,
                                   const QString& lemma) const {
    if (vowelCount(text) < 2)
        return {text};
    const QString lower = text.toLower();
    const qsizetype k = find(std::u16string_view(reinterpret_cast<const char16_t*>(lower.utf16()),
                                                 size_t(lower.size())));
    if (k < 0)
        return {text};
    if (vowel_[size_t(k)] != 0) {
        // The readings agree, but on the cases Giella lists; a second locative it does not
        // list would take the stress of the dative spelled the same.
        if (tags.secondLocative())
            return {text};
        return {marked(text, vowel_[size_t(k)])};
    }

    const auto h = std::lower_bound(homographs_.begin(), homographs_.end(), uint32_t(k),
                                    [](const Homograph& x, uint32_t key) { return x.key < key; });
    if (h == homographs_.end() || h->key != uint32_t(k))
        return {text};
    // The spellings with a reading that fits the tags. Where that leaves more than one: those
    // of them with a fitting reading of the same lemma, when there are any; then, for an
    // intransitive form, those with no transitive reading (the verb that is intransitive
    // only, пи́сать beside писа́ть), when there are any.
    struct Candidate {
        const Spelling* spelling;
        bool sameLemma;
        bool transitive;
    };
    std::vector<Candidate> fitting;
    QString ours;
    for (uint32_t s = h->firstSpelling; s < h->endSpelling; ++s) {
        const Spelling& sp = spellings_[s];
        Candidate c{&sp, false, false};
        bool fits = false;
        for (uint32_t r = sp.firstReading; r < sp.endReading; ++r) {
            if (!tags.fits(readings_[r].tags))
                continue;
            fits = true;
            // The caller's lemma is folded only once a reading fits, so a call where none does
            // skips that work.
            if (ours.isNull())
                ours = comparableLemma(lemma);
            c.sameLemma = c.sameLemma || readings_[r].lemma == ours;
            c.transitive = c.transitive || readings_[r].tags.transitive();
        }
        if (fits)
            fitting.push_back(c);
    }
    // Narrows only when more than one candidate is left and at least one passes, so it never
    // empties the list: if neither of two has the same lemma, both stay.
    const auto narrow = [&](auto keep) {
        if (fitting.size() > 1 && std::any_of(fitting.begin(), fitting.end(), keep))
            fitting.erase(std::remove_if(fitting.begin(), fitting.end(),
                                         [&](const Candidate& c) { return !keep(c); }),
                          fitting.end());
    };
    narrow([](const Candidate& c) { return c.sameLemma; });
    if (tags.intransitive())
        narrow([](const Candidate& c) { return !c.transitive; });
    if (fitting.empty())
        return {text};
    QStringList out;
    // Vowel 0 means the stress falls on ё, so the text goes out without a mark. Results keep the
    // order of the spellings in the table.
    for (const Candidate& c : fitting)
        out << (c.spelling->vowel == 0 ? text : marked(text, c.spelling->vowel));
    return out;
}

} // namespace stress
