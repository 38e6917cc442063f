// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SearchFlow.h"

#include "SqliteFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using lookup::DictionaryTable;
namespace flow = lookup::search_flow;

namespace {

// A search box that raises its change event on every change, as the window's does.
class FakeBox : public lookup::SearchBox {
public:
    explicit FakeBox(DictionaryTable& t) : table(t) {}
    QString text() const override { return text_; }
    void clear() override { set(QString()); }
    void set(const QString& t) {
        text_ = t;
        ++changes;
        try {
            flow::EFamChange(*this, table);
        } catch (const lookup::Error& e) {
            errors << e.message();
        }
    }
    DictionaryTable& table;
    QString text_;
    int changes = 0;
    QStringList errors;
};

class FlowTest : public testing::Test {
protected:
    void SetUp() override {
        db.volume("a", {"абажур", "абрикос", "ад"});
        db.volume("a1", {"анкета", "арбуз"});
        db.volume("ya", {"я", "яблоко"});
        db.volume("p7", {"победа", "под"});
        db.volume("p1", {"поле"});
        table.setConnectionString(lookup::connectionStringForFile(db.path()));
        table.setActive(true);
    }
    QString current() const {
        return table.currentRecord() ? table.currentRecord()->headword : QStringLiteral("<none>");
    }
    // Types the word letter by letter.
    void type(const QString& word) {
        for (qsizetype i = 1; i <= word.size(); ++i)
            box.set(box.text() + word.at(i - 1));
    }
    SqliteFixture db;
    DictionaryTable table;
    FakeBox box{table};
};

TEST_F(FlowTest, SwitchesOnlyWhenTheVolumeChanges) {
    QSignalSpy opened(&table, &DictionaryTable::recordsChanged);
    type(QStringLiteral("абр"));
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(current(), QStringLiteral("абрикос"));
    box.set(QStringLiteral("ар"));
    EXPECT_EQ(table.TableName(), QStringLiteral("a1"));
    EXPECT_EQ(opened.count(), 2); // closed, then opened
    EXPECT_EQ(current(), QStringLiteral("арбуз"));
    box.set(QStringLiteral("ан"));
    EXPECT_EQ(opened.count(), 2);
    EXPECT_EQ(current(), QStringLiteral("анкета"));
    EXPECT_TRUE(box.errors.isEmpty());
}

// "е" followed by a combining diaeresis is "ё", as the dictionary spells it: the route and the
// look-up both take the composed text, and composed text goes through as it is.
TEST_F(FlowTest, LooksUpTheTextComposed) {
    const QString volume = flow::route(QStringLiteral("ёж")).volume;
    ASSERT_FALSE(volume.isEmpty());
    db.volume(volume.toStdString(), {"ёж", "ёлка"});
    const struct {
        const char16_t* typed;
        const char* found;
    } cases[] = {
        {u"е\u0308ж", "ёж"},
        {u"Е\u0308Л", "ёлка"},
        {u"ёл", "ёлка"},
        {u"ab", "ёлка"}, // nothing begins with it: the position stays
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        box.set(typed);
        EXPECT_EQ(current(), QString::fromUtf8(c.found)) << typed.toStdString();
    }
    EXPECT_TRUE(box.errors.isEmpty());
    EXPECT_EQ(flow::composed(QString::fromUtf16(u"е\u0308")), QStringLiteral("ё"));
    for (const QString& plain : {QStringLiteral("ёж"), QStringLiteral("Abc-'"), QString()})
        EXPECT_EQ(flow::composed(plain), plain);
}

// A word copied from an entry carries stress marks ("абрико́с": U+0301 after the vowel); the
// headwords do not. The route, the look-up and all that reads the composed text take it
// without them, while an acute that is no Russian stress mark stays.
TEST_F(FlowTest, StressMarksAreNoPartOfTheText) {
    const struct {
        const char16_t* text;
        const char16_t* composed;
    } cases[] = {
        {u"абрико́с", u"абрикос"}, {u"А́Д", u"АД"},
        {u"я́блоко", u"яблоко"},   {u"ё́ж", u"ёж"}, // a decomposed ё with a mark
        {u"до́́м", u"дом"},                         // doubled
        {u"café", u"café"},                       // a Latin letter composes with it
        {u"д́ом", u"д́ом"},                         // after a consonant it is no stress mark
        {u"́ад", u"́ад"},                           // nor with nothing before it
        {u"ад̀", u"ад̀"},                           // a grave accent is another mark
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(flow::composed(text), QString::fromUtf16(c.composed)) << text.toStdString();
    }
    for (const char16_t* typed : {u"абрико́с", u"по́ле", u"я́бл"}) {
        const QString stressed = QString::fromUtf16(typed);
        const QString plain = flow::composed(stressed);
        box.set(QStringLiteral("а")); // from the same volume each time
        box.set(stressed);
        const QString found = current();
        const QString volume = table.TableName();
        box.set(QStringLiteral("а"));
        box.set(plain);
        EXPECT_EQ(found, current()) << plain.toStdString();
        EXPECT_EQ(volume, table.TableName()) << plain.toStdString();
        EXPECT_TRUE(found.startsWith(plain)) << found.toStdString();
    }
    EXPECT_TRUE(box.errors.isEmpty());
}

TEST_F(FlowTest, NoSwitchKeepsTheOpenVolume) {
    type(QStringLiteral("яб"));
    EXPECT_EQ(table.TableName(), QStringLiteral("ya"));
    // "а" alone names no volume: the look-up runs in "ya" and finds nothing there.
    box.set(QStringLiteral("а"));
    EXPECT_EQ(table.TableName(), QStringLiteral("ya"));
    EXPECT_EQ(current(), QStringLiteral("яблоко"));
    box.set(QStringLiteral("аб"));
    EXPECT_EQ(table.TableName(), QStringLiteral("a"));
    EXPECT_EQ(current(), QStringLiteral("абажур"));
    // Capitals route like small letters; a Latin or space text searches the open volume.
    box.set(QStringLiteral("ЯБЛ"));
    EXPECT_EQ(current(), QStringLiteral("яблоко"));
    box.set(QStringLiteral(" "));
    box.set(QStringLiteral("q"));
    EXPECT_EQ(table.TableName(), QStringLiteral("ya"));
    EXPECT_EQ(current(), QStringLiteral("яблоко"));
    EXPECT_TRUE(box.errors.isEmpty());
}

TEST_F(FlowTest, EmptyTextEnterAndClickLeaveTheTableWhereItIs) {
    type(QStringLiteral("ад"));
    box.set(QStringLiteral("а")); // deleting a letter looks the shorter text up again
    EXPECT_EQ(current(), QStringLiteral("абажур"));
    box.set(QStringLiteral("ад"));
    box.set(QString());
    EXPECT_EQ(current(), QStringLiteral("ад"));
    for (int key : {flow::kEnterKey, int('A'), 0x10}) {
        box.set(QStringLiteral("абр"));
        const int changes = box.changes;
        flow::EFamKeyDown(box, key);
        EXPECT_EQ(box.text().isEmpty(), key == flow::kEnterKey);
        EXPECT_EQ(box.changes, changes + (key == flow::kEnterKey ? 1 : 0));
        EXPECT_EQ(current(), QStringLiteral("абрикос"));
    }
    table.moveTo(0);
    flow::DBGridEh1CellClick(box);
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_EQ(current(), QStringLiteral("абажур"));
    EXPECT_TRUE(box.errors.isEmpty());
}

TEST_F(FlowTest, HyphenAndPoRouting) {
    box.set(QStringLiteral("по-д"));
    EXPECT_EQ(table.TableName(), QStringLiteral("p7"));
    box.set(QStringLiteral("пол"));
    EXPECT_EQ(table.TableName(), QStringLiteral("p1"));
    EXPECT_EQ(current(), QStringLiteral("поле"));
}

TEST_F(FlowTest, FailedVolumeThenRecovery) {
    // "о" volumes are missing from this dictionary.
    box.set(QStringLiteral("от"));
    box.set(QStringLiteral("отв"));
    box.set(QStringLiteral("а"));  // no switch while closed: the closed table again
    box.set(QStringLiteral("аб")); // another volume: opens it and ends the failure
    const QString missing =
        QStringLiteral("ADOTable1: Volume \"o2\" is not in the dictionary ") + db.path();
    const QString closed =
        QStringLiteral("ADOTable1: Cannot perform this operation on a closed dataset");
    EXPECT_EQ(box.errors, (QStringList{missing, closed, closed}));
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(current(), QStringLiteral("абажур"));
}

} // namespace
