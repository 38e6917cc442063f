// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "lexicon/Suggester.h"
#include "lookup/VolumeCache.h"
#include "ui/Application.h"
#include "ui/MissTint.h"
#include "ui/SearchEdit.h"
#include "ui/SpellingAssistant.h"
#include "ui/SuggestionPopup.h"
#include "ui/Unit1.h"
#include "ui/WordGrid.h"

#include "SpellingFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

namespace {

void type(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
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
    void theTintIsReadableInLightAndDarkSchemes_data();
    void theTintIsReadableInLightAndDarkSchemes();
    void thePopupOpensOnAMissWithoutTakingTheFocusOrMovingTheList();
    void keysChooseASuggestion_data();
    void keysChooseASuggestion();
    void aClickEntersASuggestion();
    void aFoundTextOffersItsFormAndYoSpelling();
    void aPastedStressedWordIsTheWordItself_data();
    void aPastedStressedWordIsTheWordItself();
    void staleAnswersAreDropped();
    void theIndexesComeOutOfTheVolumeCachesMemory();

private:
    bool open();
    ui::SpellingAssistant& spelling() { return *form_->Spelling; }
    ui::SuggestionPopup& popup() { return *spelling().popup(); }
    // Types `text` into the box and waits until the popup shows the lines for it.
    bool typeAndWait(const QString& text);

    std::unique_ptr<SpellingFixture> db_;
    std::unique_ptr<TForm1> form_;
};

void SpellingTest::initTestCase() {
    db_ = std::make_unique<SpellingFixture>();
    ui::application::setErrorReporter([](const QString& caption, const QString& text) {
        QFAIL(qPrintable(caption + QStringLiteral(": ") + text));
    });
}

void SpellingTest::cleanup() {
    form_.reset();
}

bool SpellingTest::open() {
    form_ = std::make_unique<TForm1>(lookup::connectionStringForFile(db_->path()));
    form_->show();
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
}

bool SpellingTest::typeAndWait(const QString& text) {
    QSignalSpy shown(&spelling(), &ui::SpellingAssistant::suggestionsShown);
    type(form_->EFam, text);
    return shown.wait(5000) || !shown.isEmpty();
}

void SpellingTest::theMissSignalFollowsTheText() {
    QVERIFY(open());
    ui::SearchEdit& box = *form_->EFam;
    const QColor plain = box.palette().color(QPalette::Base);
    const QString plainDescription = box.accessibleDescription();

    type(&box, QStringLiteral("сабак"));
    QVERIFY(spelling().missShown());
    QCOMPARE(box.accessibleDescription(), QStringLiteral("нет в словаре"));
    QVERIFY(box.palette().color(QPalette::Base) != plain);
    // The flow itself is unchanged: the list stays on the last headword found ("саб...").
    QCOMPARE(currentHeadword(*form_), QStringLiteral("сабля"));

    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("саб"));
    QVERIFY(!spelling().missShown());
    QCOMPARE(box.palette().color(QPalette::Base), plain);
    QCOMPARE(box.accessibleDescription(), plainDescription);

    type(&box, QStringLiteral("ак"));
    QVERIFY(spelling().missShown());
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    QCOMPARE(box.text(), QString());
    QVERIFY(!spelling().missShown());
    QCOMPARE(box.palette().color(QPalette::Base), plain);
}

void SpellingTest::theTintIsReadableInLightAndDarkSchemes_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("base");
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
    QVERIFY(spelling().missShown());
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
    // Under the box, inside the window.
    QVERIFY(popup().geometry().top() > form_->EFam->geometry().bottom());
    QVERIFY(form_->rect().contains(popup().geometry()));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("сабля"));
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
    QTest::newRow("a form") << "пишущего" << K{Qt::Key_Down, Qt::Key_Enter} << "писать"
                            << "писать" << false << false;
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
    QCOMPARE(popup().isVisible(), popupOpen);
    QVERIFY(form_->EFam->hasFocus());
    QCOMPARE(spelling().missShown(), miss);
}

void SpellingTest::aClickEntersASuggestion() {
    QVERIFY(open());
    QVERIFY(typeAndWait(QStringLiteral("москвы")));
    QCOMPARE(popup().item(0)->text(), QStringLiteral("москвы → Москва, сущ., род. ед."));
    const QRect line = popup().visualItemRect(popup().item(0));
    QTest::mouseClick(popup().viewport(), Qt::LeftButton, {}, line.center());
    QCOMPARE(form_->EFam->text(), QStringLiteral("Москва"));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("Москва"));
    QVERIFY(!popup().isVisible());
    QVERIFY(form_->EFam->hasFocus());
}

void SpellingTest::aFoundTextOffersItsFormAndYoSpelling() {
    QVERIFY(open());
    QVERIFY(typeAndWait(QStringLiteral("еж")));
    QVERIFY(!spelling().missShown());
    QCOMPARE(currentHeadword(*form_), QStringLiteral("ежевика"));
    QCOMPARE(popup().count(), 1);
    QCOMPARE(popup().item(0)->text(), QStringLiteral("еж → ёж"));
    QTest::keyClick(form_->EFam, Qt::Key_Down);
    QTest::keyClick(form_->EFam, Qt::Key_Return);
    QCOMPARE(form_->EFam->text(), QStringLiteral("ёж"));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("ёж"));

    QTest::keyClick(form_->EFam, Qt::Key_Return);
    QVERIFY(typeAndWait(QStringLiteral("точно")));
    QCOMPARE(currentHeadword(*form_), QStringLiteral("точность"));
    QCOMPARE(popup().item(0)->text(), QStringLiteral("точно → точный, кр. прил. ср. ед."));
}

void SpellingTest::aPastedStressedWordIsTheWordItself_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("miss");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("a headword") << QString::fromUtf16(u"соба\u0301ка") << "собака" << false
                                << QString();
    QTest::newRow("a form") << QString::fromUtf16(u"пи\u0301шущего") << "писать" << true
                            << "пишущего → писать, прич. действ. наст., род. ед.";
    QTest::newRow("a slip") << QString::fromUtf16(u"саба\u0301ка") << "сабля" << true << "собака";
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
    QCOMPARE(spelling().missShown(), miss);
    if (firstLine.isEmpty())
        return;
    QVERIFY(shown.wait(5000) || !shown.isEmpty());
    QCOMPARE(popup().item(0)->text(), firstLine);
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
    const int64_t indexes = lexicon::Suggester::load(db_->path()).memoryBytes();
    QVERIFY(indexes > 0);
    QVERIFY(typeAndWait(QStringLiteral("сабака")));
    QCOMPARE(cache.limit(), budget - indexes);
    // Loaded again (another dictionary, say), they are taken from the same budget, not twice.
    spelling().setSuggester([file = db_->path()] { return lexicon::Suggester::load(file); });
    form_->EFam->clear();
    QVERIFY(typeAndWait(QStringLiteral("пишущего")));
    QCOMPARE(cache.limit(), budget - indexes);
}

QTEST_MAIN(SpellingTest)
#include "SpellingTest.moc"
