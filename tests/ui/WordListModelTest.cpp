// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "ui/WordListModel.h"

#include "SqliteFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using ui::WordListModel;

// The model is attached to a table and must keep up with it as the table opens, switches volume,
// fails to switch or is taken away. Rows are read back through the ordinary model interface.
class WordListModelTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheTableThroughOpeningsAndSwitches();
    void showsHeadwordsAndTheKindOfTheEntryText();
};

void WordListModelTest::followsTheTableThroughOpeningsAndSwitches() {
    SqliteFixture db;
    db.volume("a", {"ад", "абажур", "азбука"});
    db.volume("b", {"бобр"});
    lookup::DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(db.path()));

    WordListModel model;
    // Checks the model's consistency at each of its signals and reports a breach as a failure of
    // the running slot.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    model.setTable(&table);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), int(WordListModel::ColumnCount));
    // With no rows index(0, 0) is invalid, so this asks about the root again. Further down the
    // same index is valid and must have no columns beneath it.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);

    table.setActive(true);
    QCOMPARE(model.rowCount(), 3);
    // "абажур" was inserted second, so the rows come in sorted order.
    QCOMPARE(model.index(0, WordListModel::Headword).data().toString(), QStringLiteral("абажур"));
    QCOMPARE(model.columnCount(model.index(0, 0)), 0);

    // A look-up moves the current record but changes no data.
    const int before = resets.count();
    QVERIFY(table.Locate(QStringLiteral("ogl"), QStringLiteral("аз"),
                         lookup::CaseInsensitive | lookup::PartialKey));
    // A reset would make a view drop its selection and scroll position on each look-up.
    QCOMPARE(resets.count(), before);

    table.SwitchVolume(QStringLiteral("b"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, WordListModel::Headword).data().toString(), QStringLiteral("бобр"));

    QVERIFY_THROWS_EXCEPTION(lookup::Error, table.SwitchVolume(QStringLiteral("zz")));
    // After a failed switch the rows of "b" must not stay on show.
    QCOMPARE(model.rowCount(), 0);

    // Fills the model again, so that detaching the table has rows to remove.
    table.SwitchVolume(QStringLiteral("a"));
    model.setTable(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void WordListModelTest::showsHeadwordsAndTheKindOfTheEntryText() {
    SqliteFixture db;
    // Inserted out of order, with a null headword, a null text and an empty text.
    db.exec({"CREATE TABLE a(ogl TEXT, baza TEXT)",
             "INSERT INTO a VALUES('арбуз', 'ягода'), ('астра', NULL), (NULL, 'без слова'),"
             " ('аист', '')"});
    lookup::DictionaryTable table;
    table.setConnectionString(lookup::connectionStringForFile(db.path()));
    table.setActive(true);
    WordListModel model;
    model.setTable(&table);

    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.index(row, WordListModel::Headword).data().toString() + u'|' +
                    model.index(row, WordListModel::EntryText).data().toString();
    // A null headword comes first and shows empty; an empty entry text is present, a null one
    // is not.
    QCOMPARE(rows, QStringList({QStringLiteral("|(MEMO)"), QStringLiteral("аист|(MEMO)"),
                                QStringLiteral("арбуз|(MEMO)"), QStringLiteral("астра|(Memo)")}));

    // Row 1 is "аист". The flags and setData() must both refuse, since a caller may skip the
    // flags.
    const QModelIndex cell = model.index(1, WordListModel::Headword);
    QVERIFY(!(model.flags(cell) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(cell, QStringLiteral("x")));
}

// No widget is used, so a plain core application is enough and no display is needed.
QTEST_GUILESS_MAIN(WordListModelTest)
#include "WordListModelTest.moc"
