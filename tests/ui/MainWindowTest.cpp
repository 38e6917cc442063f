// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/VolumeCache.h"
#include "ui/Application.h"
#include "ui/EntryMemo.h"
#include "ui/SearchEdit.h"
#include "ui/ThemeColours.h"
#include "ui/Unit2.h"
#include "ui/Unit1.h"
#include "ui/WordGrid.h"

#include "SqliteFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

// Used as the application title in initTestCase and expected as the caption of the recorded
// reports. The form's own title carries a version as well, so it is compared with a literal
// instead.
const QString kTitle = QStringLiteral("Тарвель");

// The headwords of volume "a" of the fixture, in the list's order.
const QStringList kVolumeA = {
    QStringLiteral("абажур"),  QStringLiteral("аббат"),   QStringLiteral("абзац"),
    QStringLiteral("абонент"), QStringLiteral("абрикос"), QStringLiteral("август"),
    QStringLiteral("авиация"), QStringLiteral("автобус"), QStringLiteral("автор"),
    QStringLiteral("агент"),   QStringLiteral("ад"),      QStringLiteral("адрес"),
    QStringLiteral("азбука"),  QStringLiteral("айва"),    QStringLiteral("академия"),
    QStringLiteral("аккорд"),  QStringLiteral("акт"),     QStringLiteral("актёр"),
    QStringLiteral("акула"),   QStringLiteral("алмаз")};

// The headwords the list shows on screen, top to bottom.
QStringList shownRows(const TForm1& form) {
    // Works from pixels, not from the model: it asks the grid which row lies at the middle of each
    // visible slot, so a list that has not scrolled yet gives the old headwords.
    const ui::WordGrid& grid = *form.DBGridEh1;
    const int height = grid.verticalHeader()->defaultSectionSize();
    QStringList rows;
    for (int i = 0; i < grid.visibleRowCount(); ++i) {
        // The middle of slot i. With rows 20 pixels high the probes fall at 10, 30, 50 and so on,
        // away from the borders between rows. This counts on rows having the default height.
        const int row = grid.rowAt(i * height + height / 2);
        // rowAt gives -1 below the last record, so a volume of three words yields three headwords
        // and not seven.
        if (row < 0)
            break;
        rows << grid.model()->index(row, 0).data().toString();
    }
    return rows;
}

// Gives a readable placeholder when the table has no current record, so that a comparison fails
// with a message and no null pointer is read.
QString currentHeadword(const TForm1& form) {
    const lookup::Record* r = form.ADOTable1->currentRecord();
    return r ? r->headword : QStringLiteral("<none>");
}

// The seven headwords expected on screen when record `top` is the first one shown. The last full
// window starts at 13, since 13 + 7 = 20; a higher start would give a shorter list.
QStringList window(int top) {
    return kVolumeA.mid(top, 7);
}

// Types the text key by key, as a keyboard whose layout gives these characters would.
// (QTest::keyClicks takes Latin-1 only.)
void type(QWidget* widget, const QString& text) {
    // Qt numbers letter keys by their capital, so the key code comes from the upper-case character
    // while the event's text keeps the case as typed: "а" is sent as the key of "А" with the text
    // "а".
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

} // namespace

// Drives the real main window with synthetic keys, clicks and wheel turns and reads the outcome
// from its public widgets. A test calls open() or builds form_ itself; failures that the program
// would show in a box are collected in reports_ instead, so a test can check how many there were
// and what they said.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test; init and cleanup run around each test and
    // around each row of a data-driven one.
    void initTestCase();
    void init();
    void cleanup();

    void startUpShowsVolumeAWithTheFocusInTheSearchBox();
    void currentCellColourFollowsTheFocus();
    void typingMovesTheListAndTheMemo_data();
    void typingMovesTheListAndTheMemo();
    void aMissChangesNothing();
    void enterAndClickEmptyTheBoxAndKeepTheRecord();
    void keysInTheList_data();
    void keysInTheList();
    void wheelAndScrollBarMoveTheRecord();
    void tabKeepsToTheBoxAndTheListAndShiftTabReachesTheMemo();
    void theMemoTakesTheFocusByClickAndEscReturnsToTheBox();
    void f1OpensTheAboutWindow();
    void theWindowKeepsAFewVolumes_data();
    void theWindowKeepsAFewVolumes();
    void latinKeysArriveAsCyrillic();
    void aMissingVolumeIsReportedOnEveryChange();
    void aMissingDatabaseIsReportedBeforeTheWindowShows();
    void centralHandlerShowsEveryFailure_data();
    void centralHandlerShowsEveryFailure();
    void theErrorBoxIsAModalStopBoxWithOk();
    void questionButtonOpensAboutWindowsAndClosingOneReturnsToTheBox();

private:
    // Builds the window over the fixture (or `connection`) and waits until it is active.
    bool open(const QString& connection = QString());

    // Declared before form_, so it is destroyed after it and the database outlives the window that
    // reads it.
    SqliteFixture db_;
    std::unique_ptr<TForm1> form_;
    // Filled by the reporter installed in initTestCase, including failures raised while the form
    // is being constructed.
    QList<QStringList> reports_; // caption, text
};

void MainWindowTest::initTestCase() {
    // The same twenty words in the same order as kVolumeA. The tests compare the list on screen
    // with that constant, so the two must change together.
    std::initializer_list<std::string> a = {"абажур", "аббат",   "абзац",   "абонент", "абрикос",
                                            "август", "авиация", "автобус", "автор",   "агент",
                                            "ад",     "адрес",   "азбука",  "айва",    "академия",
                                            "аккорд", "акт",     "актёр",   "акула",   "алмаз"};
    db_.volume("a", a);
    db_.volume("a1", {"анкета", "арбуз"});
    db_.volume("ya", {"я", "яблоко", "ягода"});
    // The About window's tooltip is built from these two rows: the test of the "?" button expects
    // the changes first, then a blank line, then the notice.
    db_.exec("CREATE TABLE about(key TEXT, value TEXT);"
             "INSERT INTO about VALUES('notice', 'Copyright: someone'), ('changes', 'Converted.')");
    ui::application::setTitle(kTitle);
    // Stands in for the modal error box, which would wait for a click and stop the run. It stays
    // installed for the whole run, except while theErrorBoxIsAModalStopBoxWithOk swaps it out.
    ui::application::setErrorReporter([this](const QString& caption, const QString& text) {
        reports_ << QStringList{caption, text};
    });
}

void MainWindowTest::init() {
    // Emptied before the form exists, so reports from its constructor count towards the test that
    // builds it.
    reports_.clear();
}

void MainWindowTest::cleanup() {
    // Destroying the form must also reset the global Form1. Checking it here covers the tests that
    // build their own form as well as those that call open().
    form_.reset();
    QCOMPARE(Form1, nullptr);
}

// Returns false when the form has not registered itself in Form1 or does not become active in
// time. Callers wrap it in QVERIFY, so they stop before touching a window that is not ready.
bool MainWindowTest::open(const QString& connection) {
    form_ = std::make_unique<TForm1>(
        connection.isEmpty() ? lookup::connectionStringForFile(db_.path()) : connection);
    if (Form1 != form_.get())
        return false;
    form_->show();
    // A widget has the focus only inside the active window, so the hasFocus checks in the tests
    // depend on this activation and on the wait below.
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
}

void MainWindowTest::startUpShowsVolumeAWithTheFocusInTheSearchBox() {
    QVERIFY(open());
    QVERIFY(reports_.isEmpty());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Тарвель 1.00"));
    // Equal minimum and maximum sizes leave the user nothing to resize.
    QCOMPARE(form_->minimumSize(), QSize(259, 299));
    QCOMPARE(form_->maximumSize(), QSize(259, 299));
    QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form_->Label4->text(), QStringLiteral("ТАРВЕЛЬ"));
    QCOMPARE(form_->Label1->text(), QStringLiteral("Поиск:"));
    QCOMPARE(form_->Button1->text(), QStringLiteral("?"));
    // Arial, or its metric-compatible stand-in, at the pixel sizes of the form.
    QCOMPARE(form_->EFam->font().pixelSize(), 12);
    QCOMPARE(form_->Label4->font().pixelSize(), 11);
    QCOMPARE(form_->Button1->font().pixelSize(), 16);
    // QFontInfo tells which face was really found on this machine; the font itself would only
    // repeat the name that was asked for.
    const QString face = QFontInfo(form_->DBGridEh1->font()).family();
    QVERIFY2(face == QLatin1String("Arial") || face == QLatin1String("Liberation Sans"),
             qPrintable(face));

    QCOMPARE(form_->EFam->text(), QString());
    // Focus arrives through the event loop, so it is polled for and not checked once.
    QTRY_VERIFY(form_->EFam->hasFocus());
    QCOMPARE(form_->ADOTable1->TableName(), QStringLiteral("a"));
    // window() and the paging tests count on exactly this number of rows.
    QCOMPARE(form_->DBGridEh1->visibleRowCount(), 7);
    QCOMPARE(shownRows(*form_), window(0));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("абажур"));
    QCOMPARE(form_->DBMemo1->toPlainText(), QStringLiteral("абажур …"));
    // The headword column is wider than the list, so the entry-text column starts off screen.
    QVERIFY(form_->DBGridEh1->columnViewportPosition(1) >= form_->DBGridEh1->viewport()->width());
    // The window's own icon arrives right after its first frame.
    QTRY_VERIFY(!form_->windowIcon().isNull());
    QVERIFY(form_->windowIcon().availableSizes().contains(QSize(32, 32)));
}

// Checks the painted pixels: the current cell has one background while the list lacks the focus
// and another once it has it, and the row below keeps the plain base colour in both cases.
void MainWindowTest::currentCellColourFollowsTheFocus() {
    QVERIFY(open());
    ui::WordGrid& grid = *form_->DBGridEh1;
    const int height = grid.verticalHeader()->defaultSectionSize();
    // A point in the first and the second row, right of any text.
    const QPoint first(grid.viewport()->width() - 3, height / 2);
    // Same column of pixels, one full row lower: with rows 20 pixels high, 10 for the first and 30
    // for the second.
    const QPoint second(first.x(), height + height / 2);
    // grab() paints the viewport anew on each call, so the colour belongs to the state at that
    // moment.
    auto colourAt = [&](QPoint p) { return grid.viewport()->grab().toImage().pixel(p); };
    const QPalette& palette = grid.palette();

    // The button-shadow and highlight colours of the theme, made readable (ThemeColours).
    QCOMPARE(colourAt(first), ui::theme_colours::currentCell(palette, false).background.rgb());
    QCOMPARE(colourAt(second), palette.color(QPalette::Base).rgb());
    grid.setFocus();
    QTRY_VERIFY(grid.hasFocus());
    QCOMPARE(colourAt(first), ui::theme_colours::currentCell(palette, true).background.rgb());
    QCOMPARE(colourAt(second), palette.color(QPalette::Base).rgb());
}

void MainWindowTest::typingMovesTheListAndTheMemo_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("volume");

    // The found record is placed in the middle of the seven rows, three from the top: "азбука" is
    // record 12, so the list starts at 12 - 3 = 9.
    QTest::newRow("middle of a volume") << "азб"
                                        << "азбука" << window(9) << "a";
    QTest::newRow("capitals") << "АЗБ"
                              << "азбука" << window(9) << "a";
    // "абрикос" is record 4, so the list starts at 1. It was already on screen with the list at 0,
    // so the row shows that a search centres the record even when it is visible.
    QTest::newRow("near the start") << "абр"
                                    << "абрикос" << window(1) << "a";
    // Record 0 cannot be centred, so the list stays at its start.
    QTest::newRow("first record") << "аба"
                                  << "абажур" << window(0) << "a";
    // "акула" is record 18. Centring would start at 15, but the last full window starts at 13 and
    // the list stops there.
    QTest::newRow("near the end") << "акул"
                                  << "акула" << window(13) << "a";
    // This word lies in another volume, so the table must switch from "a" to "ya"; its three
    // records fit on screen together.
    QTest::newRow("other volume") << "ябл"
                                  << "яблоко" << QStringList{"я", "яблоко", "ягода"} << "ya";
}

void MainWindowTest::typingMovesTheListAndTheMemo() {
    QFETCH(QString, typed);
    QFETCH(QString, current);
    QFETCH(QStringList, shown);
    QFETCH(QString, volume);
    QVERIFY(open());
    type(form_->EFam, typed);
    QCOMPARE(form_->EFam->text(), typed);
    QCOMPARE(form_->ADOTable1->TableName(), volume);
    QCOMPARE(currentHeadword(*form_), current);
    // Polled, which allows the list to settle after the key events have returned.
    QTRY_COMPARE(shownRows(*form_), shown);
    QCOMPARE(form_->DBMemo1->toPlainText(), current + QStringLiteral(" …"));
    QVERIFY(reports_.isEmpty());
}

void MainWindowTest::aMissChangesNothing() {
    QVERIFY(open());
    type(form_->EFam, QStringLiteral("азб"));
    QTRY_COMPARE(shownRows(*form_), window(9));
    // No headword starts with "азбх". The box keeps the letter, while the record, the rows and the
    // memo stay with the last match.
    type(form_->EFam, QStringLiteral("х"));
    QCOMPARE(form_->EFam->text(), QStringLiteral("азбх"));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("азбука"));
    QCOMPARE(shownRows(*form_), window(9));
    QCOMPARE(form_->DBMemo1->toPlainText(), QStringLiteral("азбука …"));
    // Deleting back to nothing leaves everything where it was.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(form_->EFam, Qt::Key_Backspace);
    QCOMPARE(form_->EFam->text(), QString());
    // The four backspaces go through "азб" and "аз", which still find "азбука", and then "а",
    // which finds the first record. Emptying the box after that moves nothing.
    QCOMPARE(currentHeadword(*form_), QStringLiteral("абажур"));
    QVERIFY(reports_.isEmpty());
}

void MainWindowTest::enterAndClickEmptyTheBoxAndKeepTheRecord() {
    QVERIFY(open());
    ui::SearchEdit& box = *form_->EFam;
    type(&box, QStringLiteral("азб"));
    QTest::keyClick(&box, Qt::Key_Return);
    // Since Enter empties the box, the next word typed starts a new search and is not added to
    // "азб".
    QCOMPARE(box.text(), QString());
    QCOMPARE(currentHeadword(*form_), QStringLiteral("азбука"));
    QCOMPARE(shownRows(*form_), window(9));
    QCOMPARE(form_->DBMemo1->toPlainText(), QStringLiteral("азбука …"));

    // Any Enter, whatever modifiers are held.
    type(&box, QStringLiteral("ад"));
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(box.text(), QString());
    type(&box, QStringLiteral("ак"));
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier);
    QCOMPARE(box.text(), QString());
    // "академия" is record 14, the first that starts with "ак", so the centred list starts at 11.
    QCOMPARE(currentHeadword(*form_), QStringLiteral("академия"));
    QTRY_COMPARE(shownRows(*form_), window(11));

    // A click on the first row: that record becomes current, the box empties, the list takes
    // the focus.
    type(&box, QStringLiteral("ака"));
    // The word typed just before gives the click something to clear; it finds "академия" again and
    // leaves the list at 11.
    ui::WordGrid& grid = *form_->DBGridEh1;
    const int height = grid.verticalHeader()->defaultSectionSize();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(20, height / 2));
    QCOMPARE(box.text(), QString());
    // With the list starting at 11, its first row is record 11, "адрес". The click makes it
    // current without scrolling or centring, unlike a search.
    QCOMPARE(currentHeadword(*form_), QStringLiteral("адрес"));
    QCOMPARE(form_->DBMemo1->toPlainText(), QStringLiteral("адрес …"));
    QCOMPARE(shownRows(*form_), window(11));
    QTRY_VERIFY(grid.hasFocus());
    QVERIFY(reports_.isEmpty());
}

void MainWindowTest::keysInTheList_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("column");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    // Each starts on "азбука", row 12, with rows 9 to 15 shown.
    QTest::newRow("Down") << int(Qt::Key_Down) << none << "айва" << 9 << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << none << "адрес" << 9 << 0;
    // A page is the seven visible rows: from 12, Page Down reaches 19, the last record, with the
    // list at 13, and Page Up reaches 5, which becomes the top row.
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << "алмаз" << 13 << 0;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << "август" << 5 << 0;
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << "абажур" << 0 << 0;
    QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << "алмаз" << 13 << 0;
    // With Ctrl, Up and Page Up go to the first row on screen and Down and Page Down to the last
    // one, records 9 and 15 here, so the list does not scroll.
    QTest::newRow("Ctrl+Up") << int(Qt::Key_Up) << ctrl << "агент" << 9 << 0;
    QTest::newRow("Ctrl+Page Up") << int(Qt::Key_PageUp) << ctrl << "агент" << 9 << 0;
    QTest::newRow("Ctrl+Down") << int(Qt::Key_Down) << ctrl << "аккорд" << 9 << 0;
    QTest::newRow("Ctrl+Page Down") << int(Qt::Key_PageDown) << ctrl << "аккорд" << 9 << 0;
    // The list has two columns, so Right and End both land on column 1 and the record stays the
    // same.
    QTest::newRow("Right") << int(Qt::Key_Right) << none << "азбука" << 9 << 1;
    QTest::newRow("End") << int(Qt::Key_End) << none << "азбука" << 9 << 1;
    // This row and the three after it are keys that must do nothing in the list: no edit, no
    // deletion and no change of record.
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "азбука" << 9 << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << none << "азбука" << 9 << 0;
    QTest::newRow("F2") << int(Qt::Key_F2) << none << "азбука" << 9 << 0;
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << ctrl << "азбука" << 9 << 0;
}

void MainWindowTest::keysInTheList() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, current);
    QFETCH(int, top);
    QFETCH(int, column);
    QVERIFY(open());
    type(form_->EFam, QStringLiteral("азб"));
    // Enter leaves "азбука" current and the box empty, so the check of the box further down shows
    // that no key pressed in the list reaches it.
    QTest::keyClick(form_->EFam, Qt::Key_Return);
    ui::WordGrid& grid = *form_->DBGridEh1;
    grid.setFocus();
    QTRY_VERIFY(grid.hasFocus());

    QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(currentHeadword(*form_), current);
    QCOMPARE(grid.currentColumn(), column);
    QTRY_COMPARE(shownRows(*form_), window(top));
    QCOMPARE(form_->DBMemo1->toPlainText(), current + QStringLiteral(" …"));
    QCOMPARE(form_->EFam->text(), QString());
    // The entry-text column, when current, is brought into view at the left edge; Left
    // brings the headwords back.
    QCOMPARE(grid.columnViewportPosition(column), 0);
    // Only the Right and End rows get here. They also check that the second column shows a fixed
    // "(MEMO)" mark in place of the entry text, and that Left returns.
    if (column == 1) {
        QCOMPARE(grid.model()->index(grid.rowAt(1), 1).data().toString(), QStringLiteral("(MEMO)"));
        QTest::keyClick(&grid, Qt::Key_Left);
        QCOMPARE(grid.currentColumn(), 0);
        QCOMPARE(grid.columnViewportPosition(0), 0);
    }
}

void MainWindowTest::wheelAndScrollBarMoveTheRecord() {
    QVERIFY(open());
    type(form_->EFam, QStringLiteral("азб"));
    ui::WordGrid& grid = *form_->DBGridEh1;
    // Sends a wheel turn straight to the viewport. The delta is in eighths of a degree, so 120 is
    // one notch of a common mouse; a negative value moves down the list.
    auto wheel = [&](int delta) {
        const QPointF at(10, 10);
        QWheelEvent event(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
    };
    wheel(-120);
    QCOMPARE(currentHeadword(*form_), QStringLiteral("айва"));
    // Two notches up in one event move two records, from 13 back to 11.
    wheel(240);
    QCOMPARE(currentHeadword(*form_), QStringLiteral("адрес"));

    // The scroll bar is that of the records: its thumb stands at the current record.
    QScrollBar& bar = *grid.recordScrollBar();
    QVERIFY(bar.isVisible());
    // The bar counts records and not the first visible row: its range is 0 to 19 for twenty
    // records, and its value is the current record, 11 after the wheel turns.
    QCOMPARE(bar.maximum(), kVolumeA.size() - 1);
    QCOMPARE(bar.pageStep(), 7);
    QCOMPARE(bar.value(), 11);
    // triggerAction moves the slider as a user would, so the list gets the change as an action and
    // follows it.
    bar.triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(currentHeadword(*form_), QStringLiteral("алмаз"));
    QTRY_COMPARE(shownRows(*form_), window(13));
    // One page up from record 19 is 19 - 7 = 12, "азбука".
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(currentHeadword(*form_), QStringLiteral("азбука"));

    // A volume of three records needs no scroll bar.
    QTest::keyClick(form_->EFam, Qt::Key_Return);
    // The Enter before this emptied the box; otherwise the letter would be added to "азб" and the
    // volume would not change.
    type(form_->EFam, QStringLiteral("я"));
    QTRY_VERIFY(!bar.isVisible());
}

void MainWindowTest::tabKeepsToTheBoxAndTheListAndShiftTabReachesTheMemo() {
    QVERIFY(open());
    QTRY_VERIFY(form_->EFam->hasFocus());
    // Each step starts where the one before it ended, so the order matters. Tab goes between box
    // and list and leads from the memo to the box; Shift+Tab goes from the box to the memo, then
    // the list, then the box.
    const QList<std::pair<Qt::Key, QWidget*>> steps = {
        {Qt::Key_Tab, form_->DBGridEh1},   {Qt::Key_Tab, form_->EFam},
        {Qt::Key_Backtab, form_->DBMemo1}, {Qt::Key_Backtab, form_->DBGridEh1},
        {Qt::Key_Backtab, form_->EFam},    {Qt::Key_Backtab, form_->DBMemo1},
        {Qt::Key_Tab, form_->EFam},
    };
    for (const auto& [key, expected] : steps) {
        // The key goes to whatever has the focus now, as a real key press would, and not to a
        // widget named by the test.
        QTest::keyClick(QApplication::focusWidget(), key);
        QTRY_COMPARE(QApplication::focusWidget(), expected);
    }
}

void MainWindowTest::theMemoTakesTheFocusByClickAndEscReturnsToTheBox() {
    QVERIFY(open());
    // These Latin keys sit where "азб" is on a Russian keyboard; the box turns them into Cyrillic.
    QTest::keyClicks(form_->EFam, QStringLiteral("fp,"));
    QTRY_COMPARE(form_->DBMemo1->toPlainText(), QStringLiteral("азбука …"));
    QTest::mouseClick(form_->DBMemo1->viewport(), Qt::LeftButton);
    QTRY_VERIFY(form_->DBMemo1->hasFocus());
    // The keyboard selects and copies the entry text; typing changes nothing.
    QTest::keyClick(form_->DBMemo1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(form_->DBMemo1, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(form_->DBMemo1, QStringLiteral("x"));
    // In an editable field the "x" would have replaced the selection; here the selected text
    // survives it.
    QCOMPARE(form_->DBMemo1->textCursor().selectedText(), QStringLiteral("азбука …"));
    QTest::keyClick(form_->DBMemo1, Qt::Key_Escape);
    QTRY_VERIFY(form_->EFam->hasFocus());
    // Esc only moves the focus: unlike Enter, it leaves the text in the box.
    QCOMPARE(form_->EFam->text(), QStringLiteral("азб"));
}

void MainWindowTest::theWindowKeepsAFewVolumes_data() {
    QTest::addColumn<QByteArray>("setting"); // empty: unset
    QTest::addColumn<qint64>("mebibytes");
    QTest::newRow("unset: the window's own default") << QByteArray() << qint64(16);
    QTest::newRow("set: as set") << QByteArray("100") << qint64(100);
    QTest::newRow("none") << QByteArray("0") << qint64(0);
    QTest::newRow("not a number: the window's default") << QByteArray("lots") << qint64(16);
}

void MainWindowTest::theWindowKeepsAFewVolumes() {
    // The window shows one volume and keeps a few for going back; the tools keep more.
    QFETCH(QByteArray, setting);
    // The limit expected for the window. The table made on its own shares it when the setting is a
    // number, but falls back to 64 when it is unset or unreadable.
    QFETCH(qint64, mebibytes);
    // A null value means the variable was not set, so it is unset again afterwards and not left as
    // an empty string.
    const QByteArray saved = qgetenv("TARVEL_VOLUME_CACHE_MB");
    if (setting.isEmpty())
        qunsetenv("TARVEL_VOLUME_CACHE_MB");
    else
        qputenv("TARVEL_VOLUME_CACHE_MB", setting);
    // Built without open(), since the limit can be read from a window that is never shown. The
    // variable must already be set at this point.
    form_ = std::make_unique<TForm1>(lookup::connectionStringForFile(db_.path()));
    const qint64 tools = lookup::DictionaryTable().volumeCache().limit();
    // The environment is put back before the comparisons: a failing QCOMPARE returns at once and
    // would leave the changed setting to later tests.
    if (saved.isNull())
        qunsetenv("TARVEL_VOLUME_CACHE_MB");
    else
        qputenv("TARVEL_VOLUME_CACHE_MB", saved);
    QCOMPARE(form_->ADOTable1->volumeCache().limit(), mebibytes * 1024 * 1024);
    // A setting of 100 gives 100 * 1024 * 1024 = 104857600 bytes for both tables, and 0 gives 0
    // for both.
    QCOMPARE(tools, (setting.isEmpty() || setting == "lots" ? 64 : mebibytes) * 1024 * 1024);
}

void MainWindowTest::f1OpensTheAboutWindow() {
    QVERIFY(open());
    for (QWidget* from :
         {static_cast<QWidget*>(form_->EFam), static_cast<QWidget*>(form_->DBGridEh1)}) {
        from->setFocus();
        QTRY_VERIFY(from->hasFocus());
        // Cleared so that the wait below can succeed only through a window opened by this key
        // press, and not through the one closed in the previous pass.
        Form2 = nullptr;
        QTest::keyClick(from, Qt::Key_F1);
        QTRY_VERIFY(Form2 && Form2->isVisible());
        Form2->close();
        // The focus goes to the search box even when F1 was pressed in the list.
        QTRY_VERIFY(form_->EFam->hasFocus());
    }
}

void MainWindowTest::latinKeysArriveAsCyrillic() {
    QVERIFY(open());
    ui::SearchEdit& box = *form_->EFam;
    // Each pair holds the Latin keys and the Cyrillic letters at the same places on a Russian
    // keyboard: "," gives "б", ";" gives "ж" and "`" gives "ё". Shift is kept, so "F" gives "А".
    const QList<std::pair<QString, QString>> words = {
        {QStringLiteral("f,f;eh"), QStringLiteral("абажур")},
        {QStringLiteral("Fp,erf"), QStringLiteral("Азбука")},
        {QStringLiteral("z,kjrj"), QStringLiteral("яблоко")},
        {QStringLiteral("frn`h"), QStringLiteral("актёр")},
    };
    for (const auto& [keys, word] : words) {
        QTest::keyClicks(&box, keys);
        QCOMPARE(box.text(), word);
        // The search ignores case: "Азбука" in the box finds the headword "азбука".
        QCOMPARE(currentHeadword(*form_), word.toLower());
        QTest::keyClick(&box, Qt::Key_Return);
    }

    // Cyrillic keys and pasted text pass unchanged.
    type(&box, QStringLiteral("ягода"));
    QCOMPARE(box.text(), QStringLiteral("ягода"));
    box.clear();
    QApplication::clipboard()->setText(QStringLiteral("hello"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    // Only key presses are converted. Pasted Latin text comes from the clipboard and stays as it
    // is.
    QCOMPARE(box.text(), QStringLiteral("hello"));
    box.clear();

    // A layout whose ` is a dead key sends the key without text: it still types ё. While the
    // box types Russian, no input method stands between the keys and the box.
    QVERIFY(!box.testAttribute(Qt::WA_InputMethodEnabled));
    type(&box, QStringLiteral("fr"));
    // The event has no text, so the box can recognise it only by its key code. Together with "fr"
    // it makes "акё".
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_Dead_Grave, QString(), Qt::NoModifier);
    QCOMPARE(box.text(), QStringLiteral("акё"));
    box.clear();

    // Ctrl+L types Latin on purpose, and back; the LAT mark shows it whatever the box holds,
    // and the text stops short of the mark.
    const auto* mark = box.findChild<QLabel*>();
    QVERIFY(mark);
    QVERIFY(!mark->isVisible());
    QTest::keyClick(&box, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(box.latinTyping());
    QVERIFY(box.testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(box.placeholderText(), QStringLiteral("Latin"));
    QVERIFY(mark->isVisible());
    QCOMPARE(mark->text(), QStringLiteral("LAT"));
    // Both values are the last pixel inside their rectangles, so the mark ends two pixels before
    // the box's right edge.
    QCOMPARE(mark->geometry().right(), box.rect().right() - 2);
    QVERIFY(box.textMargins().right() >= mark->width());
    type(&box, QStringLiteral("abc"));
    QCOMPARE(box.text(), QStringLiteral("abc"));
    QVERIFY(mark->isVisible());
    box.clear();
    QTest::keyClick(&box, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!mark->isVisible());
    // The margin kept free for the mark goes away with it, and the text has the full width again.
    QCOMPARE(box.textMargins().right(), 0);
    type(&box, QStringLiteral("f"));
    QCOMPARE(box.text(), QStringLiteral("а"));
    // Words without a match, such as "hello" and "abc", are ordinary misses and are not reported.
    QCOMPARE(reports_, QList<QStringList>());
}

void MainWindowTest::aMissingVolumeIsReportedOnEveryChange() {
    QVERIFY(open());
    // "бо" routes to volume "b1", which the fixture lacks.
    type(form_->EFam, QStringLiteral("бо"));
    const QString missing =
        QStringLiteral("ADOTable1: Volume \"b1\" is not in the dictionary ") + db_.path() + u'.';
    // Two letters give one report: "б" alone reports nothing, and the failure comes with the
    // switch at "бо".
    QCOMPARE(reports_, QList<QStringList>({{kTitle, missing}}));
    // The table keeps the name of the volume that failed to open, while the list and the memo are
    // emptied and show nothing of the old volume.
    QCOMPARE(form_->ADOTable1->TableName(), QStringLiteral("b1"));
    QCOMPARE(form_->DBGridEh1->model()->rowCount(), 0);
    QCOMPARE(form_->DBMemo1->toPlainText(), QString());

    // "бор" belongs to the same volume as "бо", so it is not opened again; the lookup meets the
    // closed table and gives a different message.
    type(form_->EFam, QStringLiteral("р"));
    QCOMPARE(form_->EFam->text(), QStringLiteral("бор"));
    QCOMPARE(reports_.size(), 2);
    QCOMPARE(
        reports_.last(),
        QStringList({kTitle, "ADOTable1: Cannot perform this operation on a closed dataset."}));

    // "а" alone switches nothing and looks up on the closed table; "аз" routes to volume "a",
    // which opens and ends the failure.
    QTest::keyClick(form_->EFam, Qt::Key_Return);
    type(form_->EFam, QStringLiteral("азб"));
    // Two reports came before and "а" adds the third. "аз" opens volume "a" and "азб" finds its
    // word there, so neither adds one.
    QCOMPARE(reports_.size(), 3);
    QCOMPARE(reports_.last().last(),
             QStringLiteral("ADOTable1: Cannot perform this operation on a closed dataset."));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("азбука"));
    QTRY_COMPARE(shownRows(*form_), window(9));
}

void MainWindowTest::aMissingDatabaseIsReportedBeforeTheWindowShows() {
    const QString file = db_.dir() + QStringLiteral("/absent/spelling.sqlite");
    // open() would show the window at once; here the report must be seen to come from the
    // constructor, before show().
    form_ = std::make_unique<TForm1>(lookup::connectionStringForFile(file));
    QVERIFY(!form_->isVisible());
    QCOMPARE(reports_, QList<QStringList>({{kTitle, "ADOTable1: The dictionary file \"" + file +
                                                        "\" does not exist."}}));

    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // The window still appears, with a closed table and empty list and memo.
    QVERIFY(!form_->ADOTable1->Active());
    QCOMPARE(form_->ADOTable1->TableName(), QStringLiteral("a"));
    QCOMPARE(form_->DBGridEh1->model()->rowCount(), 0);
    QCOMPARE(form_->DBMemo1->toPlainText(), QString());

    // One letter is enough for a second report, because the lookup runs on the closed table.
    type(form_->EFam, QStringLiteral("а"));
    QCOMPARE(reports_.size(), 2);
    QCOMPARE(
        reports_.last(),
        QStringList({kTitle, "ADOTable1: Cannot perform this operation on a closed dataset."}));
}

void MainWindowTest::centralHandlerShowsEveryFailure_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // A full stop is added unless the text already ends in one or is empty. Other marks do not
    // count, so "Why?" becomes "Why?.".
    QTest::newRow("ends in a letter") << 0 << "ADOTable1: no"
                                      << "ADOTable1: no.";
    QTest::newRow("ends in ?") << 0 << "Why?"
                               << "Why?.";
    QTest::newRow("ends in a full stop") << 1 << "Done."
                                         << "Done.";
    QTest::newRow("empty") << 0 << ""
                           << "";
    // Something thrown that is not an exception has no message, so it is reported with an empty
    // text, but it is still reported.
    QTest::newRow("not an exception") << 2 << ""
                                      << "";
}

void MainWindowTest::centralHandlerShowsEveryFailure() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    std::exception_ptr failure;
    // The kind picks what is thrown: the program's own error type, a standard exception, or a
    // plain int that has no text to offer.
    switch (kind) {
    case 0: failure = std::make_exception_ptr(lookup::Error(message)); break;
    case 1: failure = std::make_exception_ptr(std::runtime_error(message.toStdString())); break;
    default: failure = std::make_exception_ptr(42); break;
    }
    ui::application::HandleException(failure);
    QCOMPARE(reports_, QList<QStringList>({{kTitle, shown}}));
}

void MainWindowTest::theErrorBoxIsAModalStopBoxWithOk() {
    // An empty reporter brings back the real message box. The call returns the recorder, which has
    // to be put back for the tests that follow.
    const ui::application::ErrorReporter recorder = ui::application::setErrorReporter({});
    // The starting values differ from the expected ones, so the comparisons fail if the timer
    // never sees the box.
    struct {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality = Qt::NonModal;
        Qt::TextFormat format = Qt::AutoText;
    } seen;
    // The box runs its own event loop; this looks at it from inside and presses OK.
    QTimer presser;
    connect(&presser, &QTimer::timeout, this, [&seen] {
        // Null until the box is on screen; the timer fires again every 10 milliseconds until it
        // finds one.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {box->windowTitle(),     box->text(),           box->icon(),
                box->standardButtons(), box->windowModality(), box->textFormat()};
        // Pressing OK ends the box, so its properties are copied before this.
        box->button(QMessageBox::Ok)->click();
    });
    presser.start(10);
    // Blocks until the timer presses OK. The tags in the text test that the box shows them
    // literally and does not make the word bold.
    ui::application::ShowException(QStringLiteral("ADOTable1: <b>not</b> markup"));
    // Restored before the comparisons, since a failing one leaves the function at once.
    ui::application::setErrorReporter(recorder);

    QCOMPARE(seen.title, kTitle);
    QCOMPARE(seen.text, QStringLiteral("ADOTable1: <b>not</b> markup."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.format, Qt::PlainText);
}

// "?" makes a new About window on every click; closing any of them hides it and puts the focus
// back into the search box with its text as it was, wherever the focus was before.
void MainWindowTest::questionButtonOpensAboutWindowsAndClosingOneReturnsToTheBox() {
    QVERIFY(open());
    type(form_->EFam, QStringLiteral("ад"));
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    // Form2 names only the newest About window, so the first one is kept here before the next
    // click replaces it.
    TForm2* first = Form2;
    QVERIFY(first && first->isVisible());
    form_->activateWindow();
    // Moves the focus away from the box, so its return after the close cannot be a leftover from
    // the typing.
    form_->DBGridEh1->setFocus();
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    TForm2* second = Form2;
    QVERIFY(second && second != first && second->isVisible());
    QCOMPARE(form_->findChildren<TForm2*>().size(), 2);
    // The dictionary's own notice travels with the window's notice.
    QCOMPARE(second->findChild<QLabel*>(QStringLiteral("Label2"))->toolTip(),
             QStringLiteral("Converted.\n\nCopyright: someone"));

    QVERIFY(first->close());
    QVERIFY(!first->isVisible());
    QTRY_VERIFY(form_->EFam->hasFocus());
    QCOMPARE(form_->EFam->text(), QStringLiteral("ад"));
    QVERIFY(second->isVisible());
    QVERIFY(second->close());
    QTRY_VERIFY(form_->EFam->hasFocus());
    // Both windows are still children of the form, so they are destroyed together with it in
    // cleanup.
    QCOMPARE(form_->findChildren<TForm2*>().size(), 2); // hidden, not destroyed
    QVERIFY(reports_.isEmpty());
}

// Makes the application object and runs the tests. The include after it is needed because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
