// SPDX-License-Identifier: GPL-3.0-or-later
// Text composed without Qt is Qt's composed text, code unit for code unit: the window composed
// what was typed with Qt, and the programs without Qt must look up the very same text.
#include "text/Normalization.h"

#include "text/Utf8.h"

#include <QChar>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <random>
#include <sstream>
#include <vector>

namespace {

std::u16string utf16(std::u32string_view chars) {
    std::u16string out;
    for (const char32_t c : chars)
        utf8::appendUtf16(out, c);
    return out;
}

// Built from the code units as they stand: QString::fromUtf16() would take a leading U+FEFF or
// U+FFFE for a byte order mark and drop it.
std::u16string qtComposed(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()))
        .normalized(QString::NormalizationForm_C)
        .toStdU16String();
}

std::string hex(std::u16string_view text) {
    std::ostringstream out;
    out << std::hex << std::uppercase << std::setfill('0');
    for (const char16_t unit : text)
        out << ' ' << std::setw(4) << unsigned(unit);
    return out.str();
}

// Counts the texts whose composed form differs from Qt's, reporting the first few in full.
class AgainstQt {
public:
    void check(std::u16string_view text) {
        const std::u16string ours = normalization::nfc(text);
        const std::u16string qt = qtComposed(text);
        if (ours != qt && ++differences_ <= 10)
            ADD_FAILURE() << "text" << hex(text) << ": ours" << hex(ours) << ", Qt's" << hex(qt);
    }
    ~AgainstQt() { EXPECT_EQ(differences_, 0); }

private:
    int differences_ = 0;
};

// The marks that follow each character: the combining diacritics, the Cyrillic ones, and every
// character that Qt's own mappings name second in a pair (Hangul vowels and final consonants,
// the vowel signs of Indic scripts, marks beyond the BMP), so that every composition is tried.
const std::vector<char32_t>& marks() {
    static const std::vector<char32_t> all = [] {
        std::vector<char32_t> out;
        for (char32_t c = 0x0300; c <= 0x036F; ++c)
            out.push_back(c);
        for (char32_t c = 0x0483; c <= 0x0489; ++c)
            out.push_back(c);
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (QChar::isSurrogate(c) || QChar::decompositionTag(c) != QChar::Canonical)
                continue;
            const QList<uint> parts = QChar::decomposition(c).toUcs4();
            if (parts.size() == 2)
                out.push_back(parts[1]);
        }
        for (const char32_t c : {0x05B0, 0x0F71, 0x0F72, 0x0F74, 0x1DC0, 0x20D0, 0x302A, 0x3099,
                                 0x309A, 0xFE20, 0x1D165, 0x1D16E, 0x1E000})
            out.push_back(c);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return all;
}

// One plane of code points per test, so that the planes run side by side.
class NormalizationOfEveryCharacter : public testing::TestWithParam<char32_t> {};
class NormalizationOfEveryCharacterBefore : public testing::TestWithParam<char32_t> {};

TEST_P(NormalizationOfEveryCharacter, AloneAsQt) {
    AgainstQt qt;
    const char32_t first = GetParam() << 16;
    for (char32_t c = first; c < first + 0x10000; ++c)
        qt.check(QChar::isSurrogate(c) ? std::u16string(1, char16_t(c)) : utf16({&c, 1}));
}

TEST_P(NormalizationOfEveryCharacterBefore, EachMarkAsQt) {
    AgainstQt qt;
    const char32_t first = GetParam() << 16;
    for (char32_t c = first; c < first + 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        for (const char32_t mark : marks()) {
            const char32_t pair[] = {c, mark};
            qt.check(utf16({pair, 2}));
        }
    }
}

// Where Qt begins to compose is seen after a composition beyond the BMP (see the case
// PassedOverAfterPairBeyondTheBmp): each character after a composed Kaithi letter, which Qt
// composes again only when its quick check stops before the character, and after a decomposed
// one, whose composition passes the character's first code unit over.
TEST_P(NormalizationOfEveryCharacter, AfterAPairBeyondTheBmpAsQt) {
    AgainstQt qt;
    const char32_t first = GetParam() << 16;
    for (char32_t c = first; c < first + 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        for (const std::u32string& around :
             {std::u32string(U"\U0001109A_\u0301"), std::u32string(U"\U00011099\U000110BA_\u0301"),
              std::u32string(U"\U0001109A_\u1161")}) {
            std::u32string text = around;
            text[text.find(U'_')] = c;
            qt.check(utf16(text));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planes, NormalizationOfEveryCharacter,
                         testing::Range(char32_t(0), char32_t(17)));
// Before the marks, the planes that hold characters other than private use: the rest hold none
// (see OtherPlanesHoldNothingToCompose), and Qt composes nothing there.
INSTANTIATE_TEST_SUITE_P(Planes, NormalizationOfEveryCharacterBefore,
                         testing::Values(char32_t(0), char32_t(1), char32_t(2), char32_t(3),
                                         char32_t(14)));

TEST(Normalization, OtherPlanesHoldNothingToCompose) {
    const auto other = [](char32_t c) { return c >= 0x40000 && (c < 0xE0000 || c >= 0xF0000); };
    int found = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const QChar::Category category = QChar::category(c);
        bool composes =
            other(c) &&
            ((category != QChar::Other_NotAssigned && category != QChar::Other_PrivateUse) ||
             QChar::combiningClass(c) != 0);
        // Nor is any of their characters part of another's mapping.
        for (const uint part : QChar::decomposition(c).toUcs4())
            composes = composes || other(c) || other(part);
        if (composes && ++found <= 10)
            ADD_FAILURE() << "U+" << std::hex << unsigned(c);
    }
    EXPECT_EQ(found, 0);
}

TEST(Normalization, HangulAsQt) {
    AgainstQt qt;
    for (char32_t l = 0x1100; l <= 0x1113; ++l)
        for (char32_t v = 0x1160; v <= 0x1176; ++v)
            for (char32_t t = 0x11A6; t <= 0x11C3; ++t) {
                const char32_t jamo[] = {l, v, t};
                qt.check(utf16({jamo, 2}));
                qt.check(utf16({jamo, 3}));
            }
    for (char32_t s = 0xAC00; s <= 0xD7A3; ++s)
        for (const char32_t next : {0x11A7, 0x11A8, 0x11C2, 0x11C3, 0x1161, 0x0301, 0xAC00}) {
            const char32_t text[] = {s, next};
            qt.check(utf16({text, 2}));
        }
    // A mark between the jamo blocks them; a syllable decomposes and composes back.
    for (const std::u32string& text :
         {std::u32string(U"\u1100\u0301\u1161"), std::u32string(U"\uAC00\u0301\u11A8"),
          std::u32string(U"\u1100\u1161\u11A8\u11A8"), std::u32string(U"\uD7A3\u0300"),
          std::u32string(U"\u1100\uAC00\u1161")})
        qt.check(utf16(text));
}

struct Case {
    const char* name;
    std::u32string text;
    std::u32string composed;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class Cases : public testing::TestWithParam<Case> {};

TEST_P(Cases, ComposeAsExpectedAndAsQt) {
    const std::u16string text = utf16(GetParam().text);
    EXPECT_EQ(hex(normalization::nfc(text)), hex(utf16(GetParam().composed)));
    EXPECT_EQ(hex(normalization::nfc(text)), hex(qtComposed(text)));
    EXPECT_EQ(normalization::nfc(utf8::fromUtf16(text)), utf8::fromUtf16(qtComposed(text)));
}

INSTANTIATE_TEST_SUITE_P(
    Normalization, Cases,
    testing::Values(
        // Russian with stress marks: the diaeresis makes ё and the acute stays after it; no
        // Russian vowel has an acute of its own, while г with it is the Macedonian ѓ.
        Case{"StressedYo", U"е\u0308\u0301ж", U"ё\u0301ж"},
        Case{"StressedCapitalYo", U"Е\u0308\u0301лка", U"Ё\u0301лка"},
        Case{"ShortI", U"и\u0306", U"й"}, Case{"ShortU", U"у\u0306", U"ў"},
        Case{"GjeFromGhe", U"г\u0301", U"ѓ"}, Case{"StressedA", U"ма\u0301ма", U"ма\u0301ма"},
        Case{"StressedYoComposed", U"ё\u0301", U"ё\u0301"},
        Case{"AcuteBeforeDiaeresis", U"е\u0301\u0308", U"е\u0301\u0308"},
        // Marks out of the order of their classes: the dot below (220) before the acute (230),
        // the cedilla (202) first; marks of one class keep their order.
        Case{"DotBelowAfterAcute", U"e\u0301\u0323", U"\u1EB9\u0301"},
        Case{"CedillaLast", U"c\u0301\u0327", U"\u1E09"},
        Case{"SameClassKeepsOrder", U"a\u0301\u0300", U"\u00E1\u0300"},
        Case{"SameClassOtherOrder", U"a\u0300\u0301", U"\u00E0\u0301"},
        Case{"ThreeClasses", U"a\u0301\u0316\u0334\u0323", U"\u00E1\u0334\u0316\u0323"},
        Case{"ComposedThenReordered", U"\u00E9\u0323", U"\u1EB9\u0301"},
        Case{"LeadingMarks", U"\u0301\u0323a", U"\u0323\u0301a"},
        // Exclusions and singletons: never composed again.
        Case{"Singleton", U"\u212B", U"\u00C5"}, Case{"Ohm", U"\u2126", U"\u03A9"},
        Case{"Excluded", U"\u0958", U"\u0915\u093C"},
        Case{"NonStarterDecomposition", U"\u0344", U"\u0308\u0301"},
        Case{"TibetanVowels", U"\u0F73", U"\u0F71\u0F72"},
        // A mark reaches its starter past marks of lower classes, not past one of its own.
        Case{"PastLowerClass", U"a\u0316\u0301", U"\u00E1\u0316"},
        Case{"TwoSteps", U"a\u0323\u0302", U"\u1EAD"},
        Case{"BlockedBySameClass", U"a\u0346\u0301", U"a\u0346\u0301"},
        Case{"SuccessiveAbove", U"o\u0308\u0304", U"\u022B"},
        // Beyond the BMP, a composition of two and a mapping of three levels.
        Case{"Kaithi", U"\U00011099\U000110BA", U"\U0001109A"},
        Case{"MusicalNote", U"\U0001D15F\U0001D16E", U"\U0001D158\U0001D165\U0001D16E"},
        Case{"CjkCompatibility", U"\U0002F800", U"\u4E3D"},
        // Qt's own: after a character beyond the BMP joins its starter, the code unit that
        // follows is passed over, here the L of a Hangul syllable.
        Case{"PassedOverAfterPairBeyondTheBmp", U"\U00011099\U000110BA\u1100\u1161",
             U"\U0001109A\u1100\u1161"},
        Case{"Plain", U"привет, world", U"привет, world"}, Case{"Empty", U"", U""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Normalization, UnpairedSurrogatesStay) {
    AgainstQt qt;
    for (const std::u16string& text :
         {std::u16string(u"\xD800"), std::u16string(u"\xDC00"), std::u16string(u"a\xD800\x0301"),
          std::u16string(u"e\x0301\xDC00\x0301"), std::u16string(u"\xDBFF\xD800\xDC00\x0301"),
          std::u16string(u"\xDC00\xD800"), std::u16string(u"e\xD800"),
          std::u16string(u"\x00E9\xDFFF\x0323"), std::u16string(u"\xD804\xDC9A\xDC00\x0301"),
          std::u16string(u"\xD804\xDC99\xD804\xDCBA\xDC00\x0301"),
          std::u16string(u"\xD804\xDC99\xD804\xDCBA\xD800\x0301")})
        qt.check(text);
    EXPECT_EQ(normalization::nfc(std::u16string_view(u"e\x0301\xD800")), u"\x00E9\xD800");
}

TEST(Normalization, RandomTextsAsQt) {
    // Drawn mostly from the characters that decompose, compose or carry a class, with Hangul,
    // surrogates and plain letters among them, so that most texts exercise the tables.
    std::vector<char32_t> pool = marks();
    for (char32_t c = 0; c <= 0x10FFFF; ++c)
        if (!QChar::isSurrogate(c) && QChar::decompositionTag(c) == QChar::Canonical &&
            (c & 3) == 0)
            pool.push_back(c);
    for (const char32_t c : {0x0061, 0x0065, 0x0435, 0x0438, 0x0433, 0x0020, 0x1100, 0x1161, 0x11A8,
                             0xAC00, 0xAC01, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x1F600})
        pool.push_back(c);

    std::mt19937 random(20270103);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    AgainstQt qt;
    int utf8Differences = 0;
    for (int n = 0; n < 5000; ++n) {
        std::u16string text;
        for (int i = length(random); i > 0; --i) {
            const char32_t c = pool[pick(random)];
            if (QChar::isSurrogate(c))
                text.push_back(char16_t(c));
            else
                utf8::appendUtf16(text, c);
        }
        qt.check(text);
        const std::optional<std::u16string> valid = utf8::toUtf16(utf8::fromUtf16(text));
        if (valid == text &&
            normalization::nfc(utf8::fromUtf16(text)) != utf8::fromUtf16(qtComposed(text)) &&
            ++utf8Differences <= 10)
            ADD_FAILURE() << "UTF-8 of" << hex(text);
    }
    EXPECT_EQ(utf8Differences, 0);
}

TEST(Normalization, QuickTextIsComposedAlready) {
    // Every pair of the code units the quick check passes is its own composed form.
    std::vector<char16_t> plain;
    for (char16_t c = 0; c < 0x0480; ++c)
        if (normalization::isComposedQuick({&c, 1}))
            plain.push_back(c);
    ASSERT_EQ(plain.size(), 0x0300u + 0x60u);
    int differences = 0;
    for (const char16_t a : plain)
        for (const char16_t b : plain) {
            const char16_t text[] = {a, b};
            if (qtComposed({text, 2}) != std::u16string_view(text, 2) && ++differences <= 10)
                ADD_FAILURE() << "text" << hex({text, 2});
        }
    EXPECT_EQ(differences, 0);
    EXPECT_FALSE(normalization::isComposedQuick(u"е\u0308"));
    EXPECT_FALSE(normalization::isComposedQuick(u"\u0460"));
    EXPECT_TRUE(normalization::isComposedQuick(u""));
}

TEST(Normalization, Utf8) {
    EXPECT_EQ(normalization::nfc(std::string_view("е\u0308\u0301жик")), "ё\u0301жик");
    EXPECT_EQ(normalization::nfc(std::string_view("\xF0\x91\x82\x99\xF0\x91\x82\xBA")),
              "\xF0\x91\x82\x9A");
    EXPECT_EQ(normalization::nfc(std::string_view("plain")), "plain");
    // Not UTF-8: nothing to compose, the bytes come back.
    EXPECT_EQ(normalization::nfc(std::string_view("e\xCC\x81\xC3\x28")), "e\xCC\x81\xC3\x28");
}

} // namespace
