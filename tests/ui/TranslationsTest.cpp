// SPDX-License-Identifier: GPL-3.0-or-later
// The window speaks Russian under a Russian locale, Qt's own menus included, and English
// otherwise; the window's own words ("Поиск:", "Тарвель 1.00", ...) are the same in both.
#include "cli/Translations.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "ui/EntryMemo.h"
#include "ui/SearchEdit.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WordGrid.h"

#include "SqliteFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// Finds the translators as children of the application object, so one with another parent would
// stay installed. The list that findChildren returns is separate from the object tree, so deleting
// a child inside the loop doesn't upset the iteration.
void removeTranslations() {
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The text of a menu entry, without the shortcut that follows a tab.
QString actionText(QMenu* menu, const char* name) {
    // Entries are matched by object name because their text changes with the locale. An entry
    // reading "&Copy", a tab and "Ctrl+C" comes back as "&Copy", with the mnemonic mark kept.
    for (const QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(name))
            return a->text().section(u'\t', 0, 0);
    // A missing entry yields text such as "<no edit-copy>", so the caller's comparison fails and
    // shows which entry was sought.
    return QStringLiteral("<no %1>").arg(QLatin1String(name));
}

} // namespace

// Qt Test runs each test slot once for every row that its "_data" partner adds. A row installs the
// translations for its locale, then builds the objects whose texts it reads, and cleanup() takes
// the translators away again.
class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void textsFollowTheLocale_data();
    void textsFollowTheLocale();
    void missingDictionaryNamesTheFilesAndEachFolderOnItsLine_data();
    void missingDictionaryNamesTheFilesAndEachFolderOnItsLine();

private:
    // Filled once and then shared by the rows of textsFollowTheLocale, each of which opens its own
    // form on this path.
    SqliteFixture db_;
};

void TranslationsTest::initTestCase() {
    db_.volume("a", {"абажур", "аббат"});
}

// Runs after every row, failed ones included. The rows alternate between C and ru_RU, so a
// translator left behind would turn the next C row Russian.
void TranslationsTest::cleanup() {
    removeTranslations();
}

void TranslationsTest::textsFollowTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");

    // The texts are UTF-8 bytes and go through QString::fromUtf8 before they are compared.
    struct Row {
        const char* item;
        const char* english;
        const char* russian;
    };
    // The item string is both the row's label and the key that textsFollowTheLocale branches on,
    // partly by its beginning or ending. Rewording one here means changing the matching branch
    // there too.
    const Row rows[] = {
        // Qt's own texts, from Debian's Qt translations.
        {"search box menu: undo", "&Undo", "&Отменить действие"},
        {"entry text menu: copy", "&Copy", "&Копировать"},
        {"entry text menu: select all", "Select All", "Выделить всё"},
        // The program's own.
        {"Latin hint", "Latin", "Латиница"},
        {"LAT mark's name", "Latin typing", "Латинский ввод"},
        {"list's first column", "Word", "Слово"},
        {"? button's name", "About the program", "О программе"},
        {"entry text's description", "The entry text of the current headword",
         "Статья текущего слова"},
        {"About window's description", "About Тарвель", "О программе Тарвель"},
        {"About window's web link description", "Link: a click opens the page in the web browser",
         "Ссылка: щелчок открывает страницу в браузере"},
        {"dictionary message",
         "The dictionary \"x.sqlite\" is locked by another program; try again when it is done",
         "Словарь «x.sqlite» заблокирован другой программой; попробуйте снова, когда она "
         "закончит"},
        // The window's own words stay in every locale.
        {"caption", "Тарвель 1.00", "Тарвель 1.00"},
        {"title", "ТАРВЕЛЬ", "ТАРВЕЛЬ"},
        {"search label", "Поиск:", "Поиск:"},
        {"search box's name", "Поиск:", "Поиск:"},
        {"? button", "?", "?"},
        {"LAT mark", "LAT", "LAT"},
        {"entry text's name", "Статья", "Статья"},
        {"list's name", "Список слов", "Список слов"},
        {"About window's caption", "ver. 1.00", "ver. 1.00"},
        // A screen reader names the About window by its caption.
        {"About window's accessible name", "ver. 1.00", "ver. 1.00"},
        {"closed table", "ADOTable1: Cannot perform this operation on a closed dataset",
         "ADOTable1: Cannot perform this operation on a closed dataset"},
    };
    // Each entry becomes two rows, for example "C: caption" and "ru_RU: caption".
    for (const Row& r : rows) {
        QTest::addRow("C: %s", r.item) << "C" << r.item << QString::fromUtf8(r.english);
        QTest::addRow("ru_RU: %s", r.item) << "ru_RU" << r.item << QString::fromUtf8(r.russian);
    }
}

void TranslationsTest::textsFollowTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, item);
    QFETCH(QString, expected);
    // install() must report true for ru_RU and false for C, where the English source texts serve
    // as they are. It comes before the form is built, so texts set during construction are already
    // translated.
    QCOMPARE(cli::translations::install(QLocale(locale)), locale != QLatin1String("C"));

    TForm1 form(lookup::connectionStringForFile(db_.path()));
    // Stays empty if a branch finds nothing to read, which fails the final comparison because no
    // expected text is empty.
    QString seen;
    if (item == QLatin1String("search box menu: undo")) {
        // The caller owns the menu that createStandardContextMenu() returns, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(form.EFam->createStandardContextMenu());
        // The line edit names none of its entries; Undo comes first.
        seen = menu->actions().front()->text().section(u'\t', 0, 0);
    } else if (item.startsWith(QLatin1String("entry text menu"))) {
        std::unique_ptr<QMenu> menu(form.DBMemo1->createStandardContextMenu());
        seen = actionText(menu.get(),
                          item.endsWith(QLatin1String("copy")) ? "edit-copy" : "select-all");
    } else if (item == QLatin1String("Latin hint")) {
        form.EFam->setLatinTyping(true);
        seen = form.EFam->placeholderText();
    } else if (item == QLatin1String("LAT mark's name") || item == QLatin1String("LAT mark")) {
        // Takes the first label found inside the search box, so adding another label there could
        // make this pick the wrong one.
        const QLabel* mark = form.EFam->findChild<QLabel*>();
        QVERIFY(mark);
        seen = item.endsWith(QLatin1String("name")) ? mark->accessibleName() : mark->text();
    } else if (item == QLatin1String("list's first column")) {
        seen = form.DBGridEh1->model()->headerData(0, Qt::Horizontal).toString();
    } else if (item == QLatin1String("? button's name")) {
        seen = form.Button1->accessibleName();
    } else if (item == QLatin1String("? button")) {
        seen = form.Button1->text();
    } else if (item == QLatin1String("entry text's description")) {
        seen = form.DBMemo1->accessibleDescription();
    } else if (item == QLatin1String("entry text's name")) {
        seen = form.DBMemo1->accessibleName();
    } else if (item == QLatin1String("list's name")) {
        seen = form.DBGridEh1->accessibleName();
    } else if (item.startsWith(QLatin1String("About window"))) {
        // Has the form as parent yet lives on the stack. It is destroyed at the end of this
        // branch, before the form, and so leaves the form's children before the form would delete
        // them.
        TForm2 about(&form);
        const QLabel* link = about.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(link);
        // Qt keeps ownership of the returned interface, so it isn't deleted here.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&about);
        QVERIFY(window);
        // The longer ending has to be tested first: "About window's web link description" also
        // ends in "description" and would otherwise read the window's own text.
        if (item.endsWith(QLatin1String("link description")))
            seen = link->accessibleDescription();
        else if (item.endsWith(QLatin1String("description")))
            seen = about.accessibleDescription();
        else if (item.endsWith(QLatin1String("name")))
            seen = window->text(QAccessible::Name);
        else
            seen = about.windowTitle();
    } else if (item == QLatin1String("dictionary message")) {
        // Looks the message up directly instead of locking a dictionary. Context and source text
        // must match the catalogue entry exactly, and the file name goes in only after the lookup,
        // since the entry is keyed with "%1".
        seen = QCoreApplication::translate("lookup", "The dictionary \"%1\" is locked by another "
                                                     "program; try again when it is done")
                   .arg(QStringLiteral("x.sqlite"));
    } else if (item == QLatin1String("closed table")) {
        // The table is closed first so that Locate() has to refuse. If it didn't throw, the text
        // would stay empty and the row would fail.
        form.ADOTable1->setActive(false);
        try {
            form.ADOTable1->Locate(QStringLiteral("ogl"), QStringLiteral("а"), {});
        } catch (const lookup::Error& e) {
            seen = e.message();
        }
    } else if (item == QLatin1String("caption")) {
        seen = form.windowTitle();
    } else if (item == QLatin1String("title")) {
        seen = form.Label4->text();
    } else if (item == QLatin1String("search label")) {
        seen = form.Label1->text();
    } else if (item == QLatin1String("search box's name")) {
        seen = form.EFam->accessibleName();
        // Besides the name, checks that the "Поиск:" label is tied to this box, so that the label
        // stands for it.
        QCOMPARE(form.Label1->buddy(), form.EFam);
    } else {
        // Ends the row at once, so an item with no branch is reported by name and not as a text
        // mismatch.
        QFAIL(qPrintable(QStringLiteral("no such item: ") + item));
    }
    QCOMPARE(seen, expected);
}

void TranslationsTest::missingDictionaryNamesTheFilesAndEachFolderOnItsLine_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("C") << "C"
                       << "The dictionary was not found. Looked for \"nowhere.mdb\" and "
                          "\"nowhere.sqlite\" in these folders:";
    QTest::newRow("ru_RU") << "ru_RU"
                           << "Словарь не найден. Файлы «nowhere.mdb» и «nowhere.sqlite» "
                              "искались в этих папках:";
}

void TranslationsTest::missingDictionaryNamesTheFilesAndEachFolderOnItsLine() {
    QFETCH(QString, locale);
    QFETCH(QString, firstLine);
    cli::translations::install(QLocale(locale));
    QString message;
    try {
        // Only the .mdb name is given, while the expected first line also names "nowhere.sqlite".
        // If nothing is thrown, the message stays empty, splits into a single line and fails the
        // size check.
        lookup::locateDatabase(lookup::ConnectionSetting::parse(
            QStringLiteral("Extended Properties=\"DBQ=nowhere.mdb\"")));
    } catch (const lookup::Error& e) {
        message = e.message();
    }
    const QStringList lines = message.split(u'\n');
    const QStringList folders = lookup::databaseSearchDirectories();
    // One opening line, one line per folder and one closing line whose wording isn't checked:
    // three folders make five lines. This check also keeps the indexing below within the list.
    QCOMPARE(lines.size(), folders.size() + 2);
    QCOMPARE(lines.front(), firstLine);
    // Folder i stands on line i + 1, in search order. Trimming leaves any indentation out of the
    // comparison.
    for (qsizetype i = 0; i < folders.size(); ++i)
        QCOMPARE(lines[i + 1].trimmed(), folders[i]);
}

// Supplies a main() with a QApplication, which the widgets and the installed translators need.
QTEST_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
