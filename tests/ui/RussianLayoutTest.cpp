// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RussianLayout.h"

#include <QTest>

using ui::russian_layout::KeyPress;
using ui::russian_layout::translate;

class RussianLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void translatesKeys_data();
    void translatesKeys();
    void shortcutsAndKeypadPass();
};

void RussianLayoutTest::translatesKeys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("expected"); // null: the key passes unchanged

    const QString pass;
    // Without a physical key: by the character that the US layout puts on the key.
    QTest::newRow("q") << "q" << 0u << false << "й";
    QTest::newRow("Q") << "Q" << 0u << true << "Й";
    QTest::newRow("[ and {") << "{" << 0u << true << "Х";
    QTest::newRow("backquote") << "`" << 0u << false << "ё";
    QTest::newRow("tilde") << "~" << 0u << true << "Ё";
    QTest::newRow("quote") << "'" << 0u << false << "э";
    QTest::newRow("double quote") << "\"" << 0u << true << "Э";
    QTest::newRow("comma, full stop") << "," << 0u << false << "б";
    QTest::newRow(">") << ">" << 0u << true << "Ю";
    QTest::newRow("slash") << "/" << 0u << false << ".";
    QTest::newRow("question mark") << "?" << 0u << true << ",";
    QTest::newRow("Shift+2") << "@" << 0u << true << "\"";
    QTest::newRow("Shift+3") << "#" << 0u << true << "№";
    QTest::newRow("Shift+4") << "$" << 0u << true << ";";
    QTest::newRow("Shift+6") << "^" << 0u << true << ":";
    QTest::newRow("Shift+7") << "&" << 0u << true << "?";
    QTest::newRow("Shift+backslash") << "|" << 0u << true << "/";
    QTest::newRow("digit") << "5" << 0u << false << "5";
    QTest::newRow("space passes") << " " << 0u << false << pass;
    QTest::newRow("Cyrillic passes") << "ж" << 0u << false << pass;
    QTest::newRow("foreign letter passes") << "ü" << 0u << false << pass;
    QTest::newRow("no text") << "" << 0u << false << pass;
    QTest::newRow("composed text") << "ab" << 0u << false << pass;

    // With the physical key (XKB key codes): another Latin layout still gives ЙЦУКЕН.
    QTest::newRow("AZERTY a on the Q key") << "a" << 24u << false << "й";
    QTest::newRow("Caps Lock on a letter key") << "A" << 24u << false << "Й";
    QTest::newRow("QWERTZ z on the Y key") << "z" << 29u << false << "н";
    QTest::newRow("German ü on the [ key") << "ü" << 34u << false << "х";
    QTest::newRow("German Ü with Shift") << "Ü" << 34u << true << "Х";
    QTest::newRow("US ; key, Shift") << ":" << 47u << true << "Ж";
    QTest::newRow("AZERTY é on the 2 key") << "é" << 11u << false << "2";
    QTest::newRow("AZERTY Shift+2") << "2" << 11u << true << "\"";
    QTest::newRow("German - on the / key") << "-" << 61u << false << ".";
    QTest::newRow("US / key, Shift") << "?" << 61u << true << ",";
    QTest::newRow("space key passes") << " " << 65u << false << pass;
    QTest::newRow("Russian system layout passes") << "й" << 24u << false << pass;
}

void RussianLayoutTest::translatesKeys() {
    QFETCH(QString, text);
    QFETCH(uint, scanCode);
    QFETCH(bool, shift);
    QFETCH(QString, expected);
    KeyPress key;
    key.text = text;
    key.scanCode = scanCode;
    key.shift = shift;
    QCOMPARE(translate(key).value_or(QString()), expected);
}

void RussianLayoutTest::shortcutsAndKeypadPass() {
    KeyPress ctrlC;
    ctrlC.text = QStringLiteral("c");
    ctrlC.command = true;
    QVERIFY(!translate(ctrlC));
    KeyPress keypad;
    keypad.text = QStringLiteral("/");
    keypad.keypad = true;
    QVERIFY(!translate(keypad));
}

QTEST_APPLESS_MAIN(RussianLayoutTest)
#include "RussianLayoutTest.moc"
