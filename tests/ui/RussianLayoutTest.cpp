// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RussianLayout.h"

#include <QTest>

using ui::russian_layout::KeyPress;
using ui::russian_layout::translate;

// Checks the translation of single key presses to the Russian ЙЦУКЕН layout, without a window or
// an application object. Each table row describes a key by its text, scan code and modifier state,
// and the test function fills a KeyPress from it and compares the result of translate(). An empty
// result means that the key passes unchanged. A scan code of 0 stands for an unknown physical key
// and makes the character decide; otherwise the position of the key decides, whatever Latin layout
// the user has.
class RussianLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void translatesKeys_data();
    void translatesKeys();
    void shortcutsAndKeypadPass();
    void capsLockAndDeadKeys_data();
    void capsLockAndDeadKeys();
};

void RussianLayoutTest::translatesKeys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("expected"); // null: the key passes unchanged

    // A null string compares equal to what value_or() gives for an untranslated key, so it serves
    // as the expected value of keys that pass.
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
    // Punctuation moves too: the US slash key gives a full stop in the Russian layout, and a comma
    // with Shift.
    QTest::newRow("slash") << "/" << 0u << false << ".";
    QTest::newRow("question mark") << "?" << 0u << true << ",";
    QTest::newRow("Shift+2") << "@" << 0u << true << "\"";
    QTest::newRow("Shift+3") << "#" << 0u << true << "№";
    QTest::newRow("Shift+4") << "$" << 0u << true << ";";
    QTest::newRow("Shift+6") << "^" << 0u << true << ":";
    QTest::newRow("Shift+7") << "&" << 0u << true << "?";
    QTest::newRow("Shift+backslash") << "|" << 0u << true << "/";
    // A digit is translated to itself and does not pass, unlike the space below, for which there
    // is no result.
    QTest::newRow("digit") << "5" << 0u << false << "5";
    QTest::newRow("space passes") << " " << 0u << false << pass;
    QTest::newRow("Cyrillic passes") << "ж" << 0u << false << pass;
    // Without a scan code, a letter that the US layout does not have cannot be traced to a key.
    // With code 34, further down, the same letter becomes х.
    QTest::newRow("foreign letter passes") << "ü" << 0u << false << pass;
    QTest::newRow("no text") << "" << 0u << false << pass;
    QTest::newRow("composed text") << "ab" << 0u << false << pass;

    // With the physical key (XKB key codes): another Latin layout still gives ЙЦУКЕН.
    QTest::newRow("AZERTY a on the Q key") << "a" << 24u << false << "й";
    // Shift is not set, so on a letter key the capital is taken from the text itself.
    QTest::newRow("Caps Lock on a letter key") << "A" << 24u << false << "Й";
    QTest::newRow("QWERTZ z on the Y key") << "z" << 29u << false << "н";
    QTest::newRow("German ü on the [ key") << "ü" << 34u << false << "х";
    QTest::newRow("German Ü with Shift") << "Ü" << 34u << true << "Х";
    QTest::newRow("US ; key, Shift") << ":" << 47u << true << "Ж";
    // On keys without a Russian letter, Shift chooses the character and the text does not: é
    // without Shift gives 2, while "2" with Shift, in the next row, gives the quotation mark.
    QTest::newRow("AZERTY é on the 2 key") << "é" << 11u << false << "2";
    QTest::newRow("AZERTY Shift+2") << "2" << 11u << true << "\"";
    QTest::newRow("German - on the / key") << "-" << 61u << false << ".";
    QTest::newRow("US / key, Shift") << "?" << 61u << true << ",";
    QTest::newRow("space key passes") << " " << 65u << false << pass;
    // Cyrillic text passes even with a known key, so a user whose system layout is already Russian
    // is not translated a second time.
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
    // Folds "no translation" into a null string, so one column can hold both outcomes.
    QCOMPARE(translate(key).value_or(QString()), expected);
}

// Tests the optional itself, not a folded string. Without the command flag "c" would become с and
// break copying; without the keypad flag the division key would type a full stop.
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

void RussianLayoutTest::capsLockAndDeadKeys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<bool>("deadKey");
    QTest::addColumn<QString>("expected");

    // Caps Lock gives the capital of every letter of the Russian layout, also on the keys where
    // the US layout has no letter (х ъ ж э б ю ё); Shift with Caps Lock gives the small one.
    // The user's layout already applies Caps Lock to its own letters.
    struct Key {
        const char* name;
        const char* plain;   // what the US layout types on the key
        const char* shifted; // with Shift
        uint scanCode;
        const char* small;
        const char* capital;
    };
    // On these seven keys the US layout gives the same character with and without Caps Lock, so
    // the text cannot show the case and the capsLock flag has to.
    const Key keys[] = {
        {"х", "[", "{", 34, "х", "Х"}, {"ъ", "]", "}", 35, "ъ", "Ъ"},
        {"ж", ";", ":", 47, "ж", "Ж"}, {"э", "'", "\"", 48, "э", "Э"},
        {"б", ",", "<", 59, "б", "Б"}, {"ю", ".", ">", 60, "ю", "Ю"},
        {"ё", "`", "~", 49, "ё", "Ё"},
    };
    for (const Key& k : keys) {
        // Runs each key both ways, by character and by position, which must agree. Seven keys, two
        // ways and three modifier states make 42 rows.
        for (const uint scan : {0u, k.scanCode}) {
            const QString how = scan ? QStringLiteral("by key") : QStringLiteral("by character");
            QTest::addRow("%s Caps Lock, %s", k.name, qPrintable(how))
                << k.plain << scan << false << true << false << QString::fromUtf8(k.capital);
            // The two modifiers cancel out: "{" with Shift and Caps Lock gives х, while "{" with
            // Shift alone gives Х.
            QTest::addRow("%s Caps Lock and Shift, %s", k.name, qPrintable(how))
                << k.shifted << scan << true << true << false << QString::fromUtf8(k.small);
            QTest::addRow("%s Shift, %s", k.name, qPrintable(how))
                << k.shifted << scan << true << false << false << QString::fromUtf8(k.capital);
        }
    }
    // Here the text is already a capital because of Caps Lock. Applying the flag once more would
    // turn it back into й.
    QTest::newRow("letter key, Caps Lock: the layout gave Q")
        << "Q" << 24u << false << true << false << "Й";
    QTest::newRow("letter key, Caps Lock and Shift: q")
        << "q" << 24u << true << true << false << "й";
    QTest::newRow("letter key by character, Caps Lock")
        << "Q" << 0u << false << true << false << "Й";
    // Caps Lock affects letters only: key 13 gives 4, and with Shift a semicolon, just as without
    // it.
    QTest::newRow("digit key, Caps Lock stays a digit")
        << "4" << 13u << false << true << false << "4";
    QTest::newRow("Shift+4, Caps Lock changes nothing")
        << "$" << 13u << true << true << false << ";";
    QTest::newRow("slash key, Caps Lock: full stop") << "/" << 61u << false << true << false << ".";

    // A layout that makes ` a dead key gives no text for it: the key still types ё.
    QTest::newRow("dead grave by key") << "" << 49u << false << false << true << "ё";
    QTest::newRow("dead tilde by key, Shift") << "" << 49u << true << false << true << "Ё";
    QTest::newRow("dead grave by key, Caps Lock") << "" << 49u << false << true << true << "Ё";
    QTest::newRow("dead acute on the ' key") << "" << 48u << false << false << true << "э";
    // Dead keys are not limited to letters: the 6 key with Shift gives the Russian colon.
    QTest::newRow("dead circumflex on the 6 key") << "" << 15u << true << false << true << ":";
    QTest::newRow("dead grave by character") << "`" << 0u << false << false << true << "ё";
    QTest::newRow("dead tilde by character") << "~" << 0u << true << false << true << "Ё";
    QTest::newRow("dead diaeresis by character") << "\"" << 0u << true << false << true << "Э";
    // With neither text nor scan code there is nothing to identify the key by, so it passes even
    // though it is marked as dead.
    QTest::newRow("unknown dead key without a scan code passes")
        << "" << 0u << false << false << true << QString();
}

void RussianLayoutTest::capsLockAndDeadKeys() {
    QFETCH(QString, text);
    QFETCH(uint, scanCode);
    QFETCH(bool, shift);
    QFETCH(bool, capsLock);
    QFETCH(bool, deadKey);
    QFETCH(QString, expected);
    // Unlike translatesKeys(), sets the Caps Lock and dead key flags as well; the command and
    // keypad flags keep their defaults, since either would make the key pass.
    KeyPress key;
    key.text = text;
    key.scanCode = scanCode;
    key.shift = shift;
    key.capsLock = capsLock;
    key.deadKey = deadKey;
    QCOMPARE(translate(key).value_or(QString()), expected);
}

QTEST_APPLESS_MAIN(RussianLayoutTest)
#include "RussianLayoutTest.moc"
