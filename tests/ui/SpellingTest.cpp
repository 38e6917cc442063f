// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "lexicon/Suggester.h"
#include "model/Suggestions.h"
#include "lookup/VolumeCache.h"
#include "ui/Announcement.h"
#include "ui/Application.h"
#include "ui/EntryMemo.h"
#include "ui/MissTint.h"
#include "ui/SearchEdit.h"
#include "ui/SpellingAssistant.h"
#include "ui/SuggestionPopup.h"
#include "ui/Unit1.h"
#include "ui/WordGrid.h"

#include "SpellingFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cstdio>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Sends a press and release per character, with the character itself as the event's text, because
// QTest::keyClicks goes through Latin-1 and would lose Cyrillic. The key code is the upper-case
// code point: "с" (U+0441) goes out as key U+0421. The widget handles the letters one by one, so
// "сабак" passes through "с", "са", "саб" and "саба" first.
void type(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

// What assistive technology is told, as Qt's accessibility events: the event, its object and that
// object's name then, the states it says have changed, and when (ms since the list began).
struct Heard {
    QAccessible::Event type;
    QObject* object;
    QString name;
    QAccessible::State changed;
    qint64 at;
};
QList<Heard> heard;
QElapsedTimer heardClock;

void hear(QAccessibleEvent* event) {
    Heard h{event->type(), event->object(), {}, {}, heardClock.elapsed()};
    if (QAccessibleInterface* i = event->accessibleInterface())
        h.name = i->text(QAccessible::Name);
    if (event->type() == QAccessible::StateChanged)
        h.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    heard.append(h);
}

// The announcements said so far: the names the announcement had as it showed. Qt tells
// assistive technology of each showing (ObjectShow), where its accessibility is active: over
// AT-SPI under Xvfb (ui_accessibility_events), not on the offscreen platform, where the showings
// themselves are counted.
class ShowSpy : public QObject {
public:
    explicit ShowSpy(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }
    QStringList shown;
    QList<qint64> at;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            shown << static_cast<QWidget*>(watched)->accessibleName();
            at << heardClock.elapsed();
        }
        return QObject::eventFilter(watched, event);
    }
};

QStringList said(const QObject* announcement) {
    QStringList out;
    for (const Heard& h : heard)
        if (h.type == QAccessible::ObjectShow && h.object == announcement)
            out << h.name;
    return out;
}

QString currentHeadword(const TForm1& form) {
    const lookup::Record* r = form.ADOTable1->currentRecord();
    return r ? r->headword : QStringLiteral("<none>");
}

} // namespace

class SpellingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void theMissSignalFollowsTheText();
    void aMissIsJudgedOverTheWholeDictionary_data();
    void aMissIsJudgedOverTheWholeDictionary();
    void theTintIsReadableInLightAndDarkSchemes_data();
    void theTintIsReadableInLightAndDarkSchemes();
    void thePopupOpensOnAMissWithoutTakingTheFocusOrMovingTheList();
    void theEntryOfAFoundTextStaysInSight_data();
    void theEntryOfAFoundTextStaysInSight();
    void thePopupFollowsTheWindow();
    void theLineUnderTheMouseIsHighlighted();
    void keysChooseASuggestion_data();
    void keysChooseASuggestion();
    void aClickEntersASuggestion();
    void aFoundTextOffersItsFormAndYoSpelling();
    void aTextThatBeginsAHeadwordIsOfferedWordsOnceTypingPauses();
    void aPastedStressedWordIsTheWordItself_data();
    void aPastedStressedWordIsTheWordItself();
    void staleAnswersAreDropped();
    void theIndexesComeOutOfTheVolumeCachesMemory();
    void aDamagedIndexIsAnsweredAround_data();
    void aDamagedIndexIsAnsweredAround();
    void aFileReplacedWhileTheWindowRunsIsReadAnew();
    void aReaderHearsWhatTheTextCameToOnceTypingPauses_data();
    void aReaderHearsWhatTheTextCameToOnceTypingPauses();
    void aReaderHearsTheSwitchOfTyping();
    void theBoxTellsThePopupOpeningAndClosing();
    void thePopupFollowsTheSystemFont();

private:
    // Records Qt's accessibility events from now on (heard); false where they were to be heard
    // (TARVEL_ACCESSIBILITY_EVENTS set) and Qt's accessibility is not active.
    bool listen();
    bool open();
    bool open(const QString& file);
    ui::SpellingAssistant& spelling() { return *form_->Spelling; }
    ui::SuggestionPopup& popup() { return *spelling().popup(); }
    // Types `text` into the box and waits until the popup shows the lines for it.
    bool typeAndWait(const QString& text);

    // Declared before form_, so it is destroyed after it and the database outlives the window
    // reading it.
    std::unique_ptr<SpellingFixture> db_;
    std::unique_ptr<TForm1> form_;
};

void SpellingTest::initTestCase() {
    db_ = std::make_unique<SpellingFixture>();
    // An error reported while a slot runs fails that slot with the caption and text in the log.
    // QFAIL returns only from the lambda, so the slot itself runs on.
    ui::application::setErrorReporter([](const QString& caption, const QString& text) {
        QFAIL(qPrintable(caption + QStringLiteral(": ") + text));
    });
}

void SpellingTest::cleanup() {
    form_.reset();
    QAccessible::installUpdateHandler(nullptr);
    heard.clear();
}

bool SpellingTest::listen() {
    heard.clear();
    heardClock.start();
    QAccessible::installUpdateHandler(hear);
    return QAccessible::isActive() || !qEnvironmentVariableIsSet("TARVEL_ACCESSIBILITY_EVENTS");
}

bool SpellingTest::open() {
    return open(db_->path());
}

bool SpellingTest::open(const QString& file) {
    form_ = std::make_unique<TForm1>(lookup::connectionStringForFile(file));
    form_->show();
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
}

bool SpellingTest::typeAndWait(const QString& text) {
    // The spy has to exist before the first key, or a signal sent during typing would go unseen.
    QSignalSpy shown(&spelling(), &ui::SpellingAssistant::suggestionsShown);
    type(form_->EFam, text);
    // wait() reports only signals that arrive during the wait. One that came while the keys were
    // being sent is already in the spy, and the second test accepts it.
    return shown.wait(5000) || !shown.isEmpty();
}

void SpellingTest::theMissSignalFollowsTheText() {
    QVERIFY(open());
    ui::SearchEdit& box = *form_->EFam;
    const QColor plain = box.palette().color(QPalette::Base);
    const QString plainDescription = box.accessibleDescription();

    type(&box, QStringLiteral("сабак"));
    QTRY_VERIFY(spelling().missShown());
    QCOMPARE(box.accessibleDescription(), ui::SpellingAssistant::missDescription());
    QVERIFY(box.palette().color(QPalette::Base) != plain);
    // The flow itself is unchanged: the list stays on the last headword found ("саб...").
    QCOMPARE(currentHeadword(*form_), QStringLiteral("сабля"));

    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("саб"));
    QTRY_VERIFY(!spelling().missShown());
    QCOMPARE(box.palette().color(QPalette::Base), plain);
    QCOMPARE(box.accessibleDescription(), plainDescription);

    type(&box, QStringLiteral("ак"));
    QTRY_VERIFY(spelling().missShown());
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(box.text(), QString());
    QVERIFY(!spelling().missShown());
    QCOMPARE(box.palette().color(QPalette::Base), plain);
}

// Every step types its letters one by one and waits for the answer of the last; "\n" is Enter.
// Expected after it: the miss, the list's current headword and the popup's lines.
struct Step {
    QString typed;
    bool miss;
    QString current;
    QStringList lines;
};
Q_DECLARE_METATYPE(QList<Step>)

void SpellingTest::aMissIsJudgedOverTheWholeDictionary_data() {
    QTest::addColumn<QList<Step>>("steps");
    // The first letters of the next word begin headwords of other volumes than the open one:
    // no miss, and no popup for them ("п" is a form of плата only as an abbreviation).
    QTest::newRow("книга, Enter, п, пр, при") << QList<Step>{{"книга", false, "книга", {}},
                                                             {"\n", false, "книга", {}},
                                                             {"п", false, "книга", {}},
                                                             {"р", false, "книга", {}},
                                                             {"и", false, "при", {}}};
    // "с" keeps the open volume "a" (here without words), which has no word of it; the whole
    // dictionary has.
    QTest::newRow("с from a fresh start") << QList<Step>{{"с", false, "<none>", {}}};
    // A whole word form whose headword the list does not show: the popup says it.
    QTest::newRow("мне") << QList<Step>{
        {"мне", false, "Мневники", {QStringLiteral("мне → я, мест., дат. ед.")}}};
    QTest::newRow("a miss after a find")
        << QList<Step>{{"книга", false, "книга", {}}, {"х", true, "книга", {}}};
}

void SpellingTest::aMissIsJudgedOverTheWholeDictionary() {
    QFETCH(QList<Step>, steps);
    QVERIFY(open());
    ui::SearchEdit& box = *form_->EFam;
    const QString plainDescription = box.accessibleDescription();
    for (const Step& step : steps) {
        if (step.typed == QLatin1String("\n")) {
            QTest::keyClick(&box, Qt::Key_Return);
        } else {
            QVERIFY2(typeAndWait(step.typed), qPrintable(step.typed));
        }
        QTRY_COMPARE(spelling().missShown(), step.miss);
        QCOMPARE(box.accessibleDescription(),
                 step.miss ? ui::SpellingAssistant::missDescription() : plainDescription);
        QCOMPARE(currentHeadword(*form_), step.current);
        QStringList lines;
        if (popup().isVisible())
            for (int i = 0; i < popup().count(); ++i)
                lines << popup().item(i)->text();
        QCOMPARE(lines, step.lines);
    }
}

void SpellingTest::theTintIsReadableInLightAndDarkSchemes_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("base");
    // The base is lighter than the text in the first three rows and darker in the last three.
    QTest::newRow("navy on white (the form)") << QColor(0, 0, 128) << QColor(Qt::white);
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("grey on light grey") << QColor(60, 60, 60) << QColor(235, 235, 235);
    QTest::newRow("white on dark grey") << QColor(Qt::white) << QColor(30, 30, 30);
    QTest::newRow("light grey on black") << QColor(200, 200, 200) << QColor(Qt::black);
    QTest::newRow("light blue on dark blue") << QColor(170, 190, 255) << QColor(20, 24, 48);
}

void SpellingTest::theTintIsReadableInLightAndDarkSchemes() {
    QFETCH(QColor, text);
    QFETCH(QColor, base);
    const QColor tint = miss_tint::tint(text, base);
    QVERIFY2(miss_tint::contrast(tint, text) >= miss_tint::kMinContrast,
             qPrintable(QStringLiteral("%1 on %2: %3")
                            .arg(text.name(), tint.name())
                            .arg(miss_tint::contrast(tint, text))));
    QVERIFY(tint != base);
    // Red, so that it reads as a warning in either scheme.
    QVERIFY(tint.red() > tint.green() && tint.red() > tint.blue());

    // The box applies it to its own colours.
    QVERIFY(open());
    QPalette palette = form_->EFam->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, base);
    form_->EFam->setPalette(palette);
    type(form_->EFam, QStringLiteral("сабак"));
    QTRY_VERIFY(spelling().missShown());
    QCOMPARE(form_->EFam->palette().color(QPalette::Base), tint);
    QCOMPARE(form_->EFam->palette().color(QPalette::Text), text);
}

void SpellingTest::thePopupOpensOnAMissWithoutTakingTheFocusOrMovingTheList() {
    QVERIFY(open());
    QVERIFY(!popup().isVisible());
    QTRY_VERIFY(form_->EFam->hasFocus());
    const QRect gridGeometry = form_->DBGridEh1->geometry();
    QVERIFY(typeAndWait(QStringLiteral("сабака")));
    QVERIFY(popup().isVisible());
    QCOMPARE(popup().count(), 1);
    QCOMPARE(popup().item(0)->text(), QStringLiteral("собака"));
    QCOMPARE(popup().chosen(), -1);
    QVERIFY(form_->EFam->hasFocus());
    QCOMPARE(QApplication::focusWidget(), form_->EFam);
    QCOMPARE(form_->DBGridEh1->geometry(), gridGeometry);
    // A window of its own beside the main window, its first line level with the box.
    QVERIFY(popup().isWindow());
    QVERIFY(!popup().geometry().intersects(form_->frameGeometry()));
    QCOMPARE(popup().geometry().top(), form_->EFam->mapToGlobal(QPoint(0, 0)).y());
    QCOMPARE(currentHeadword(*form_), QStringLiteral("сабля"));
}

void SpellingTest::theEntryOfAFoundTextStaysInSight_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("centred on the screen") << "centre";
    QTest::newRow("at the screen's right edge") << "right";
    QTest::newRow("at the screen's left edge") << "left";
}

void SpellingTest::theEntryOfAFoundTextStaysInSight() {
    // "точно" begins the headword "точность" and is a form of "точный": the list moves to
    // "точность", whose entry must stay readable beside the popup that offers "точный".
    QFETCH(QString, where);
    form_ = std::make_unique<TForm1>(lookup::connectionStringForFile(db_->path()));
    const QRect screen = form_->screen()->availableGeometry();
    const QSize frame = form_->frameGeometry().size();
    if (where == QLatin1String("right"))
        form_->move(screen.right() - frame.width() + 1, screen.top() + 40);
    else if (where == QLatin1String("left"))
        form_->move(screen.left(), screen.top() + 40);
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QVERIFY(typeAndWait(QStringLiteral("точно")));
    QVERIFY(!spelling().missShown());
    QCOMPARE(currentHeadword(*form_), QStringLiteral("точность"));
    QVERIFY(popup().isVisible());
    QCOMPARE(popup().item(0)->text(), QStringLiteral("точно → точный, кр. прил. ср. ед."));
    const QRect shown = popup().frameGeometry();
    auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    QVERIFY(!shown.intersects(global(form_->DBMemo1)));
    QVERIFY(!shown.intersects(global(form_->DBGridEh1)));
    QVERIFY(screen.contains(shown));
    QVERIFY(form_->DBMemo1->toPlainText().startsWith(QStringLiteral("точность")));
}

void SpellingTest::thePopupFollowsTheWindow() {
    QVERIFY(open());
    QVERIFY(typeAndWait(QStringLiteral("сабака")));
    const QPoint offset = popup().pos() - form_->pos();
    form_->move(form_->pos() + QPoint(-30, 20));
    QTRY_COMPARE(popup().pos() - form_->pos(), offset);
    // Away with the window, back with it, the lines unchanged.
    form_->showMinimized();
    QTRY_VERIFY(!popup().isVisible());
    form_->showNormal();
    QTRY_VERIFY(popup().isVisible());
    QCOMPARE(popup().item(0)->text(), QStringLiteral("собака"));
}

void SpellingTest::theLineUnderTheMouseIsHighlighted() {
    QVERIFY(open());
    QVERIFY(typeAndWait(QStringLiteral("сабака")));
    const QRect line = popup().visualItemRect(popup().item(0));
    auto shade = [this, &line] {
        // The background beside the text, at the line's right end.
        return popup().viewport()->grab().toImage().pixelColor(line.right() - 2, line.center().y());
    };
    const QColor plain = shade();
    QTest::mouseMove(popup().viewport(), line.center());
    QTRY_COMPARE(popup().hovered(), 0);
    QVERIFY(shade() != plain);
    // Hovering chooses nothing: Enter still empties the box as always.
    QCOMPARE(popup().chosen(), -1);
    QTest::mouseMove(popup().viewport(), QPoint(line.center().x(), line.bottom() + 4));
    QTRY_COMPARE(popup().hovered(), -1);
    QCOMPARE(shade(), plain);
}

void SpellingTest::keysChooseASuggestion_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("popupOpen");
    QTest::addColumn<bool>("miss");

    using K = QList<int>;
    QTest::newRow("Down, Enter") << "сабака" << K{Qt::Key_Down, Qt::Key_Return} << "собака"
                                 << "собака" << false << false;
    QTest::newRow("a form") << "точно" << K{Qt::Key_Down, Qt::Key_Enter} << "точный"
                            << "точный" << false << false;
    QTest::newRow("Down past the end stays on the last")
        << "сабака" << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << "собака"
        << "собака" << false << false;
    // Up from the first line leaves the list: Enter then empties the box as always.
    QTest::newRow("Down, Up, Enter")
        << "сабака" << K{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << ""
        << "сабля" << false << false;
    QTest::newRow("Enter without a choice") << "сабака" << K{Qt::Key_Return} << ""
                                            << "сабля" << false << false;
    QTest::newRow("Esc") << "сабака" << K{Qt::Key_Escape} << "сабака"
                         << "сабля" << false << true;
    QTest::newRow("Esc, then Enter") << "сабака" << K{Qt::Key_Escape, Qt::Key_Return} << ""
                                     << "сабля" << false << false;
}

void SpellingTest::keysChooseASuggestion() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(QString, box);
    QFETCH(QString, current);
    QFETCH(bool, popupOpen);
    QFETCH(bool, miss);
    QVERIFY(open());
    QVERIFY(typeAndWait(typed));
    QVERIFY(popup().isVisible());
    for (const int key : keys)
        QTest::keyClick(form_->EFam, Qt::Key(key));
    QCOMPARE(form_->EFam->text(), box);
    QCOMPARE(currentHeadword(*form_), current);
    QTRY_COMPARE(spelling().missShown(), miss);
    QCOMPARE(popup().isVisible(), popupOpen);
    QVERIFY(form_->EFam->hasFocus());
}

void SpellingTest::aClickEntersASuggestion() {
    QVERIFY(open());
    QVERIFY(typeAndWait(QStringLiteral("точно")));
    QCOMPARE(popup().item(0)->text(), QStringLiteral("точно → точный, кр. прил. ср. ед."));
    const QRect line = popup().visualItemRect(popup().item(0));
    QTest::mouseClick(popup().viewport(), Qt::LeftButton, {}, line.center());
    QCOMPARE(form_->EFam->text(), QStringLiteral("точный"));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("точный"));
    QVERIFY(!popup().isVisible());
    QVERIFY(form_->EFam->hasFocus());
}

void SpellingTest::aFoundTextOffersItsFormAndYoSpelling() {
    QVERIFY(open());
    QVERIFY(typeAndWait(QStringLiteral("еж")));
    // "еж" begins "ежевика", so it counts as found, yet the popup still offers the spelling with
    // ё.
    QVERIFY(!spelling().missShown());
    QCOMPARE(currentHeadword(*form_), QStringLiteral("ежевика"));
    QCOMPARE(popup().count(), 1);
    QCOMPARE(popup().item(0)->text(), QStringLiteral("еж → ёж"));
    QTest::keyClick(form_->EFam, Qt::Key_Down);
    QTest::keyClick(form_->EFam, Qt::Key_Return);
    QCOMPARE(form_->EFam->text(), QStringLiteral("ёж"));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("ёж"));

    // No line is chosen now, so Enter empties the box; otherwise "точно" would be appended to
    // "ёж".
    QTest::keyClick(form_->EFam, Qt::Key_Return);
    QVERIFY(typeAndWait(QStringLiteral("точно")));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("точность"));
    QCOMPARE(popup().item(0)->text(), QStringLiteral("точно → точный, кр. прил. ср. ед."));
}

// "точн" begins точность, which the list shows, and is no word: while it may still be being
// typed the popup stays closed; once typing pauses it offers what the text may mean as a whole
// word. A key typed before the pause starts it over, and a menu open over the box holds it off.
void SpellingTest::aTextThatBeginsAHeadwordIsOfferedWordsOnceTypingPauses() {
    QVERIFY(open());
    QSignalSpy shown(&spelling(), &ui::SpellingAssistant::suggestionsShown);
    type(form_->EFam, QStringLiteral("точ"));
    QTest::qWait(ui::SpellingAssistant::kPauseMs / 3);
    type(form_->EFam, QStringLiteral("н"));
    QTRY_VERIFY(!shown.isEmpty());
    QCOMPARE(currentHeadword(*form_), QStringLiteral("точность"));
    QVERIFY(!spelling().missShown());
    // The answers to the keystrokes offer nothing.
    for (const QList<QVariant>& s : shown)
        QCOMPARE(s.at(0).toInt(), 0);
    QCOMPARE(popup().count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(popup().count() > 0, true, 5000);
    QCOMPARE(popup().item(0)->text(), QStringLiteral("точно → точный"));
    QVERIFY(!spelling().missShown());

    // A menu opened before the pause keeps the popup closed for as long as it is open.
    type(form_->EFam, QStringLiteral("о"));
    QTest::keyClick(form_->EFam, Qt::Key_Backspace);
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    menu.popup(form_->EFam->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
    QTest::qWait(ui::SpellingAssistant::kPauseMs * 2);
    QCOMPARE(popup().count(), 0);
    menu.close();
    QTRY_COMPARE_WITH_TIMEOUT(popup().count() > 0, true, 5000);
    QCOMPARE(popup().item(0)->text(), QStringLiteral("точно → точный"));

    // A text that is found stays without them, pause or not.
    QTest::keyClick(form_->EFam, Qt::Key_Return);
    shown.clear();
    type(form_->EFam, QStringLiteral("собака"));
    QTRY_VERIFY(!shown.isEmpty());
    QTest::qWait(ui::SpellingAssistant::kPauseMs * 2);
    QCOMPARE(popup().count(), 0);
}

void SpellingTest::aPastedStressedWordIsTheWordItself_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("miss");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("a headword") << QString::fromUtf16(u"соба\u0301ка") << "собака" << false
                                << QString();
    // A form whose headword the list already shows: no miss, and nothing to say.
    QTest::newRow("a form") << QString::fromUtf16(u"пи\u0301шущего") << "писать" << false
                            << QString();
    // Nothing begins with it: the list stays on its volume's first headword.
    QTest::newRow("a slip") << QString::fromUtf16(u"саба\u0301ка") << "с" << true << "собака";
}

// A word copied from an entry carries its stress mark: pasted into the box, it stays there as
// it is and finds, misses and suggests as the word without the mark.
void SpellingTest::aPastedStressedWordIsTheWordItself() {
    QFETCH(QString, pasted);
    QFETCH(QString, current);
    QFETCH(bool, miss);
    QFETCH(QString, firstLine);
    QVERIFY(open());
    QApplication::clipboard()->setText(pasted);
    QSignalSpy shown(&spelling(), &ui::SpellingAssistant::suggestionsShown);
    QTest::keyClick(form_->EFam, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form_->EFam->text(), pasted);
    QCOMPARE(currentHeadword(*form_), current);
    // The miss is judged beside the flow, and shown with the suggestions.
    if (!firstLine.isEmpty()) {
        QVERIFY(shown.wait(5000) || !shown.isEmpty());
        QCOMPARE(popup().item(0)->text(), firstLine);
    }
    QTRY_COMPARE(spelling().missShown(), miss);
}

void SpellingTest::staleAnswersAreDropped() {
    QVERIFY(open());
    QSignalSpy shown(&spelling(), &ui::SpellingAssistant::suggestionsShown);
    // The answers for "пишущего" (a form) are computed and queued, but not yet delivered, when
    // the text changes: they must not be shown for "пишущегох" (a miss near that form).
    type(form_->EFam, QStringLiteral("пишущего"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    type(form_->EFam, QStringLiteral("х"));
    QTRY_VERIFY(!shown.isEmpty());
    QTest::qWait(200);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(spelling().lines().size(), std::size_t(1));
    QCOMPARE(spelling().lines()[0].kind, lexicon::Suggestion::Kind::Near);
    QCOMPARE(popup().item(0)->text(), QStringLiteral("пишущего → писать"));
}

void SpellingTest::theIndexesComeOutOfTheVolumeCachesMemory() {
    QVERIFY(open());
    lookup::VolumeCache& cache = form_->ADOTable1->volumeCache();
    const int64_t budget = cache.limit();
    const int64_t indexes = model::loadSuggester(db_->path()).memoryBytes();
    QVERIFY(indexes > 0);
    QVERIFY(typeAndWait(QStringLiteral("сабака")));
    QCOMPARE(cache.limit(), budget - indexes);
    // Loaded again (another dictionary, say), they are taken from the same budget, not twice.
    spelling().setSuggester([file = db_->path()] { return model::loadSuggester(file); });
    form_->EFam->clear();
    QVERIFY(typeAndWait(QStringLiteral("пишущего")));
    QCOMPARE(cache.limit(), budget - indexes);
}

// A copy of the fixture's dictionary in `dir`, changed by `sql`.
QString changedCopy(const QString& from, const QString& dir, const char* name,
                    const std::vector<std::string>& sql) {
    const QString path = dir + u'/' + QLatin1String(name);
    QFile::remove(path);
    if (!QFile::copy(from, path))
        return {};
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    for (const std::string& statement : sql)
        if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return {};
        }
    sqlite3_close(db);
    return path;
}

// A damaged word index tints no word the dictionary has: a damaged headword index is built
// anew from the volumes, so a miss is still a miss; without the forms of a damaged form index
// no text is called one, since it may be a form.
void SpellingTest::aDamagedIndexIsAnsweredAround_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<bool>("aMissIsTold");
    QTest::newRow("headword index") << QStringLiteral("headword_index") << true;
    QTest::newRow("form index") << QStringLiteral("form_index") << false;
}

void SpellingTest::aDamagedIndexIsAnsweredAround() {
    QFETCH(QString, index);
    QFETCH(bool, aMissIsTold);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = changedCopy(db_->path(), dir.path(), "damaged.sqlite",
                                     {"UPDATE " + index.toStdString() + " SET data = x'54464931'"});
    QVERIFY(!file.isEmpty());
    QVERIFY(open(file));
    ui::SearchEdit& box = *form_->EFam;
    for (const char* word : {"книга", "корова", "сабля"}) {
        box.clear();
        type(&box, QString::fromUtf8(word));
        QTest::qWait(200);
        QTRY_VERIFY2(!spelling().missShown(), word);
        QCOMPARE(currentHeadword(*form_), QString::fromUtf8(word));
    }
    box.clear();
    type(&box, QStringLiteral("хх"));
    if (aMissIsTold) {
        QTRY_VERIFY(spelling().missShown());
    } else {
        QTest::qWait(300);
        QVERIFY(!spelling().missShown());
    }
}

// Another dictionary renamed over the file between two words: a word of the new file's is judged
// by its indexes, as the list reads its volumes, and is no miss.
void SpellingTest::aFileReplacedWhileTheWindowRunsIsReadAnew() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = changedCopy(db_->path(), dir.path(), "spelling.sqlite", {});
    QVERIFY(!file.isEmpty());
    QVERIFY(open(file));
    ui::SearchEdit& box = *form_->EFam;
    type(&box, QStringLiteral("книга"));
    QTRY_COMPARE(currentHeadword(*form_), QStringLiteral("книга"));
    QTest::qWait(200);
    QVERIFY(!spelling().missShown());

    const QString next = changedCopy(
        db_->path(), dir.path(), "next.sqlite",
        {"INSERT INTO k1(ogl, baza) VALUES('кнопка', 'кнопка …')", "DROP TABLE headword_index"});
    QVERIFY(!next.isEmpty());
    QVERIFY(::rename(QFile::encodeName(next).constData(), QFile::encodeName(file).constData()) ==
            0);
    // The list keeps the volume it has open (read once at its opening); the next switch, to
    // "s" and back to "k1", reads the new file's.
    for (const char* word : {"сабля", "кнопка"}) {
        QTest::keyClick(&box, Qt::Key_Return);
        type(&box, QString::fromUtf8(word));
        QTRY_COMPARE(currentHeadword(*form_), QString::fromUtf8(word));
    }
    QTest::qWait(300);
    QVERIFY(!spelling().missShown());
}

// Once typing pauses and the answer is in, one announcement says what the text came to: a miss,
// else the headword the list shows, and the first line the popup offers; nothing before.
void SpellingTest::aReaderHearsWhatTheTextCameToOnceTypingPauses_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("a headword") << QStringLiteral("книга") << QStringLiteral("книга");
    QTest::newRow("the beginning of one") << QStringLiteral("книг") << QStringLiteral("книга");
    QTest::newRow("a form of another headword than the list's")
        << QStringLiteral("мне") << QStringLiteral("мне → я, мест., дат. ед.");
    QTest::newRow("a miss and what it may mean")
        << QStringLiteral("сабака")
        << ui::SpellingAssistant::missDescription() + QStringLiteral(", собака");
    QTest::newRow("a miss without suggestions")
        << QStringLiteral("щщщщщ") << ui::SpellingAssistant::missDescription();
    QTest::newRow("a beginning offered a whole word after the pause")
        << QStringLiteral("точн") << QStringLiteral("точно → точный");
}

void SpellingTest::aReaderHearsWhatTheTextCameToOnceTypingPauses() {
    QFETCH(QString, typed);
    QFETCH(QString, spoken);
    QVERIFY(open());
    QVERIFY(listen());
    ui::Announcement* announcement = spelling().announcement();
    ShowSpy spy(announcement);
    type(form_->EFam, typed);
    const qint64 lastKey = heardClock.elapsed();
    QTRY_COMPARE_WITH_TIMEOUT(spy.shown, QStringList{spoken}, 5000);
    QCOMPARE(announcement->text(), spoken);
    QVERIFY2(spy.at.first() - lastKey >= ui::SpellingAssistant::kPauseMs - 50,
             qPrintable(QString::number(spy.at.first() - lastKey)));
    // Said once: the pause that follows says nothing again.
    QTest::qWait(ui::SpellingAssistant::kPauseMs * 2);
    QCOMPARE(spy.shown, QStringList{spoken});
    if (QAccessible::isActive())
        QCOMPARE(said(announcement), QStringList{spoken});

    // A key before the pause ends starts it over; an emptied box says nothing.
    spy.shown.clear();
    type(form_->EFam, QStringLiteral("а"));
    QTest::qWait(ui::SpellingAssistant::kPauseMs / 3);
    QTest::keyClick(form_->EFam, Qt::Key_Backspace);
    QTRY_COMPARE_WITH_TIMEOUT(spy.shown, QStringList{spoken}, 5000);
    QTest::keyClick(form_->EFam, Qt::Key_Return);
    QTest::qWait(ui::SpellingAssistant::kPauseMs * 2);
    QCOMPARE(spy.shown, QStringList{spoken});
    QCOMPARE(announcement->text(), QString());
}

// The mark and the placeholder show the switch; a reader hears it at once, without the focus
// moving.
void SpellingTest::aReaderHearsTheSwitchOfTyping() {
    QVERIFY(open());
    QVERIFY(listen());
    ui::Announcement* announcement = spelling().announcement();
    ShowSpy spy(announcement);
    const QStringList both{QStringLiteral("Latin typing"), QStringLiteral("Russian typing")};
    QTest::keyClick(form_->EFam, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(spy.shown, QStringList{both.first()});
    QTest::keyClick(form_->EFam, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(spy.shown, both);
    if (QAccessible::isActive())
        QCOMPARE(said(announcement), both);
    QVERIFY(form_->EFam->hasFocus());
    // The announcement is a notification in a status bar, which readers speak without its role.
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(const_cast<ui::Announcement*>(announcement));
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QVERIFY(iface->parent());
    QCOMPARE(iface->parent()->role(), QAccessible::StatusBar);
}

// The box reads as expanded while the popup shows, and says so as it opens and closes.
void SpellingTest::theBoxTellsThePopupOpeningAndClosing() {
    QVERIFY(open());
    QVERIFY(listen());
    ui::SearchEdit* box = form_->EFam;
    auto expandedChanges = [box] {
        int n = 0;
        for (const Heard& h : heard)
            n += h.type == QAccessible::StateChanged && h.object == box && h.changed.expanded &&
                 h.changed.collapsed;
        return n;
    };
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
    QVERIFY(typeAndWait(QStringLiteral("мне")));
    QTRY_VERIFY(popup().isVisible());
    // The events only where Qt's accessibility is active (under Xvfb), the states everywhere.
    const bool active = QAccessible::isActive();
    QCOMPARE(expandedChanges(), active ? 1 : 0);
    QVERIFY(iface->state().expanded);
    QVERIFY(!iface->state().collapsed);
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!popup().isVisible());
    QCOMPARE(expandedChanges(), active ? 2 : 0);
    QVERIFY(!iface->state().expanded);
    QVERIFY(iface->state().collapsed);
}

// A 16 pt desktop font enlarges the popup, a window of our own, and its room; the main window
// keeps the form's fonts.
void SpellingTest::thePopupFollowsTheSystemFont() {
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPointSize(16);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    QVERIFY(open());
    const QFont boxFont = form_->EFam->font();
    QVERIFY(typeAndWait(QStringLiteral("мне")));
    QCOMPARE(popup().font().pointSize(), 16);
    QCOMPARE(form_->EFam->font(), boxFont);
    QCOMPARE(boxFont.pixelSize(), 12); // the form's Arial, bold, 12 px
    QVERIFY2(popup().height() >= QFontMetrics(large).height(),
             qPrintable(QString::number(popup().height())));
}

QTEST_MAIN(SpellingTest)
#include "SpellingTest.moc"
