// SPDX-License-Identifier: GPL-3.0-or-later
// The key's fold without Qt is Qt's fold: the window always made its keys, and files of this
// program stored them, with Qt's tables, and a program without Qt must find the same rows.
#include "text/Collation.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(CaseTable, AgreesWithQtForEveryCodeUnit) {
    int differences = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto unit = static_cast<char16_t>(c);
        const char16_t qtFold =
            QChar::isSurrogate(c) ? unit : static_cast<char16_t>(QChar::toCaseFolded(c));
        const bool qtLower = QChar::isSurrogate(c) || QChar::toLower(c) == c;
        if (collation::fold(unit) != qtFold || collation::isOwnSmallLetter(unit) != qtLower) {
            if (++differences <= 10)
                ADD_FAILURE() << "U+" << std::hex << unsigned(c) << ": fold "
                              << unsigned(collation::fold(unit)) << " against Qt's "
                              << unsigned(qtFold);
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(CaseTable, KeysOrderAsTheListDoes) {
    const auto u = [](const char* utf8) { return QString::fromUtf8(utf8).toStdU16String(); };
    // ё right after е, capitals folded, the small letter first among equal keys.
    EXPECT_LT(collation::key(u("ель")), collation::key(u("ёж")));
    EXPECT_LT(collation::key(u("ёж")), collation::key(u("жук")));
    EXPECT_EQ(collation::key(u("ΣΊΣΥΦΟΣ")), collation::key(u("σίσυφοσ")));
    EXPECT_LT(collation::compareExact(u("любовь"), u("Любовь")), 0);
    EXPECT_GT(collation::compareExact(u("Æther"), u("æther")), 0);
    EXPECT_EQ(collation::compareExact(u("дом"), u("дом")), 0);

    std::string key;
    ASSERT_TRUE(collation::storedKeyOfUtf8("Ёлка 𝔸", key));
    EXPECT_EQ(key, collation::storedKey(u("Ёлка 𝔸")));
    EXPECT_FALSE(collation::storedKeyOfUtf8("\xC3\x28", key));
}

} // namespace
