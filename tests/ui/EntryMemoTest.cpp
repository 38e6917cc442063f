// SPDX-License-Identifier: GPL-3.0-or-later
// The entry text of a long entry: shown in pieces that the text edit lays out one at a time,
// yet read, selected and copied as the one text the record holds.
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "ui/DataSource.h"
#include "ui/EntryMemo.h"

#include "SqliteFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

namespace {

// One line of `length` characters made of `word` again and again.
QString line(const QString& word, qsizetype length) {
    QString text;
    text.reserve(length + word.size());
    while (text.size() < length)
        text += word;
    text.truncate(length);
    return text;
}

// The memo over a one-volume dictionary whose one record has the entry text `entry`, shown.
struct MemoOver {
    explicit MemoOver(const QString& entry) {
        db.volume("a", {"абажур"});
        db.exec("UPDATE a SET baza = '" + entry.toStdString() + "'");
        table.setConnectionString(lookup::connectionStringForFile(db.path()));
        table.setActive(true);
        source.setDataSet(&table);
        memo.setDataSource(&source);
        memo.resize(241, 57);
        memo.show();
    }
    SqliteFixture db;
    lookup::DictionaryTable table;
    ui::DataSource source;
    ui::EntryMemo memo;
};

} // namespace

class EntryMemoTest : public QObject {
    Q_OBJECT
private slots:
    void aLongEntryIsShownInPiecesAndCopiedWhole_data();
    void aLongEntryIsShownInPiecesAndCopiedWhole();
    void aSelectionAcrossPiecesCopiesWhatItCovers();
};

void EntryMemoTest::aLongEntryIsShownInPiecesAndCopiedWhole_data() {
    QTest::addColumn<QString>("entry");
    const qsizetype n = ui::EntryMemo::kPieceLength;
    QTest::newRow("short") << QStringLiteral("абажур …");
    QTest::newRow("one piece exactly") << line(QStringLiteral("ы"), n);
    QTest::newRow("one past a piece") << line(QStringLiteral("ы"), n + 1);
    // A megabyte in one line: with blanks, and as one word without a place to wrap.
    QTest::newRow("words of a megabyte") << line(QStringLiteral("слово "), 512 * 1024);
    QTest::newRow("one word of a megabyte") << line(QStringLiteral("ы"), 512 * 1024);
    // A piece never ends between the halves of a character outside the BMP.
    QTest::newRow("surrogate pairs") << line(QStringLiteral("ы\U0001F600"), 5 * n + 2);
    QTest::newRow("lines long and short, Windows line ends")
        << line(QStringLiteral("кот "), 3 * n) + QStringLiteral("\r\nдом\r\n\r\n") +
               line(QStringLiteral("лес"), 2 * n + 7);
}

void EntryMemoTest::aLongEntryIsShownInPiecesAndCopiedWhole() {
    QFETCH(QString, entry);
    MemoOver shown(entry);
    ui::EntryMemo& memo = shown.memo;
    QVERIFY(QTest::qWaitForWindowExposed(&memo));

    QString expected = entry;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(memo.text(), expected);
    // No paragraph is longer than a piece, and none ends inside a character.
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next()) {
        QVERIFY2(b.length() - 1 <= ui::EntryMemo::kPieceLength,
                 qPrintable(QString::number(b.length())));
        QVERIFY(b.text().isEmpty() || !b.text().back().isHighSurrogate());
    }
    // Select all and copy: the text as the record holds it, without the breaks between pieces.
    memo.setFocus();
    QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected);
}

void EntryMemoTest::aSelectionAcrossPiecesCopiesWhatItCovers() {
    const qsizetype n = ui::EntryMemo::kPieceLength;
    QString entry;
    for (int i = 0; i < 3 * n; ++i)
        entry += QChar(u'а' + i % 32);
    MemoOver shown(entry);
    ui::EntryMemo& memo = shown.memo;
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    memo.setFocus();
    // From ten characters before the first break to ten past the second, by the keyboard.
    QTest::keyClick(&memo, Qt::Key_Home, Qt::ControlModifier);
    for (qsizetype i = 0; i < n - 10; ++i)
        QTest::keyClick(&memo, Qt::Key_Right);
    // Across a break the cursor takes one step more: the break is a position of its own.
    for (qsizetype i = 0; i < n + 20 + 2; ++i)
        QTest::keyClick(&memo, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), entry.mid(n - 10, n + 20));
}

QTEST_MAIN(EntryMemoTest)
#include "EntryMemoTest.moc"
