// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Desktop.h"
#include "ui/Unit2.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Stands in for the main window: a search box with text in it and two other controls that can
// hold the focus, like the word list and the "?" button.
class MainWindowStandIn : public QWidget {
public:
    // The default member initialisers below have already created the three controls when this body
    // runs, so it only names, fills and places them. Adding them to the layout makes them children
    // of this window, which then deletes them.
    MainWindowStandIn() {
        auto* layout = new QVBoxLayout(this);
        // The three object names are lookup keys: closingReturnsTheFocusToTheSearchBox finds its
        // starting control by them and uses the result without a null check, so a name changed
        // here must change in its data rows too.
        searchBox->setObjectName(QStringLiteral("EFam"));
        searchBox->setText(QStringLiteral("Дом"));
        searchBox->setCursorPosition(1);
        list->setObjectName(QStringLiteral("DBGridEh1"));
        list->addItems({QStringLiteral("дом"), QStringLiteral("дома")});
        button->setObjectName(QStringLiteral("Button1"));
        layout->addWidget(searchBox);
        layout->addWidget(list);
        layout->addWidget(button);
    }
    // What "?" does in the real main window.
    TForm2* openAbout() {
        return about::open(this, [this] { about::giveFocus(searchBox); });
    }
    QLineEdit* searchBox = new QLineEdit;
    QListWidget* list = new QListWidget;
    QPushButton* button = new QPushButton(QStringLiteral("?"));
};

// Finds a label by object name at any depth below the window. A missing one ends the whole test
// program through qFatal, because QVERIFY returns without a value and cannot be used here; callers
// may therefore use the result unchecked.
QLabel* label(QWidget* window, const char* name) {
    auto* found = window->findChild<QLabel*>(QString::fromLatin1(name));
    if (!found)
        qFatal("the About window has no control %s", name);
    return found;
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a matching _data slot supplies
// rows. A test usually calls showMain(), then openAbout(), waits until the About window is active
// or exposed, and only then checks it.
class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() by name around every test function and every data row, so
    // no row sees windows or recorded addresses from another.
    void init();
    void cleanup();

    void showsTheFormDescription();
    void controlsSitWhereTheFormPutsThem_data();
    void controlsSitWhereTheFormPutsThem();
    void everyOpeningGivesANewWindow();
    void closingReturnsTheFocusToTheSearchBox_data();
    void closingReturnsTheFocusToTheSearchBox();
    void linkHandsOverExactlyItsText_data();
    void linkHandsOverExactlyItsText();
    void linksKeepASpaceAfterTheirCaptions_data();
    void linksKeepASpaceAfterTheirCaptions();
    void screenReadersMeetADialogNamedByItsCaption();
    void noControlTakesTheFocus();
    void screenReadersCanFollowTheLinks_data();
    void screenReadersCanFollowTheLinks();
    void keysDoNothing_data();
    void keysDoNothing();

private:
    // Kept out of the private slots, since Qt Test would otherwise run it as a test of its own.
    void showMain();

    std::unique_ptr<MainWindowStandIn> main_;
    // The addresses handed to the link opener, in order, one entry per call; a link opened twice
    // therefore shows up as two entries.
    QStringList opened_;
};

void AboutWindowTest::init() {
    opened_.clear();
    // The opener records the address instead of passing it to the desktop. The lambda captures
    // this test object, so cleanup() replaces it after each test.
    desktop::setLinkOpener([this](const QString& address) { opened_ << address; });
    main_ = std::make_unique<MainWindowStandIn>();
}

void AboutWindowTest::cleanup() {
    main_.reset();
    Form2 = nullptr;
    desktop::setLinkOpener({});
}

// QTest::qWaitForWindowActive counts a window as active while the window that owns it is, so
// the tests wait for QApplication::activeWindow() itself.
void AboutWindowTest::showMain() {
    main_->show();
    main_->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), main_.get());
    // The application's focus widget belongs to the active window, so the focus is set and awaited
    // only after the activation above has arrived.
    main_->searchBox->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), main_->searchBox);
}

void AboutWindowTest::showsTheFormDescription() {
    showMain();
    TForm2* about = main_->openAbout();
    QTRY_COMPARE(QApplication::activeWindow(), about);

    QCOMPARE(about->windowTitle(), QStringLiteral("ver. 1.00"));
    QCOMPARE(about->size(), QSize(166, 101));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(about->minimumSize(), about->maximumSize());
    const Qt::WindowFlags flags = about->windowFlags();
    QVERIFY(flags.testFlag(Qt::Dialog));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!about->isModal());

    const QRect screen = about->screen()->availableGeometry();
    // The Manhattan length adds the horizontal and vertical distances, which leaves room for
    // rounding: one pixel off in both directions gives 2 and passes, two and one give 3 and fail.
    QVERIFY2((about->geometry().center() - screen.center()).manhattanLength() <= 2,
             "the About window is not centred on the screen");

    QCOMPARE(label(about, "StaticText1")->text(), QStringLiteral("Freeware"));
    QCOMPARE(label(about, "Label3")->text(), QStringLiteral("WWW:"));
    QCOMPARE(label(about, "Label4")->text(), QStringLiteral("E-mail:"));
    QVERIFY(!label(about, "Label2")->text().isEmpty());

    // The application icon at 32 x 32 from the top left corner of its 33 x 33 place.
    QLabel* image = label(about, "Image1");
    QCOMPARE(image->pixmap().size(), QSize(32, 32));
    QVERIFY(!image->hasScaledContents());
    QCOMPARE(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // Both images are brought to the same format so that only colours are compared; RGB32 leaves
    // the alpha channel out.
    QCOMPARE(image->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             desktop::applicationIcon().pixmap(32).toImage().convertToFormat(QImage::Format_RGB32));

    // Everything a screen reader meets has a name, and the links say where they lead.
    for (QWidget* control : about->findChildren<QWidget*>())
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    // The accessible name may say more than the label shows, but must contain the visible address.
    QVERIFY(label(about, "Label1")->accessibleName().contains(label(about, "Label1")->text()));
    QVERIFY(label(about, "Label5")->accessibleName().contains(label(about, "Label5")->text()));
}

// Positions are in pixels from the top left corner of the window's client area. The isLink column
// selects between two sets of expectations for place, underline, colour and cursor.
void AboutWindowTest::controlsSitWhereTheFormPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("isLink");

    QTest::newRow("notice") << "Label2" << QPoint(62, 14) << false;
    QTest::newRow("Freeware") << "StaticText1" << QPoint(77, 30) << false;
    QTest::newRow("WWW:") << "Label3" << QPoint(14, 58) << false;
    QTest::newRow("web link") << "Label1" << QPoint(54, 58) << true;
    QTest::newRow("E-mail:") << "Label4" << QPoint(24, 76) << false;
    QTest::newRow("mail link") << "Label5" << QPoint(59, 76) << true;
}

void AboutWindowTest::controlsSitWhereTheFormPutsThem() {
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(bool, isLink);

    showMain();
    TForm2* about = main_->openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QLabel* control = label(about, qPrintable(name));

    // A link keeps a space after its caption: it moves right by what the font in use takes
    // more than the form's (linksKeepASpaceAfterTheirCaptions), and never left.
    if (isLink) {
        QCOMPARE(control->y(), position.y());
        // With the form's x of 54 the web link may sit at 54 to 58, and the mail link, with 59, at
        // 59 to 63.
        QVERIFY2(control->x() >= position.x() && control->x() <= position.x() + 4,
                 qPrintable(QString::number(control->x())));
    } else {
        QCOMPARE(control->pos(), position);
    }
    // Labels take the size of their captions, and every caption fits into the window whole.
    QVERIFY2(control->geometry().right() < about->width(), qPrintable(control->text()));
    // The label must be at least as wide as its text in the font in use, otherwise the caption
    // would be cut off inside a label that itself fits the window.
    QVERIFY(control->width() >= control->fontMetrics().horizontalAdvance(control->text()));

    QCOMPARE(control->font().pixelSize(), 11);
    // QFontInfo reports the font that was really matched, not the one requested, so this fails
    // where Liberation Sans is not available.
    QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("Liberation Sans"));
    QVERIFY(!control->font().bold());
    QCOMPARE(control->font().underline(), isLink);
    const QColor text = control->palette().color(QPalette::WindowText);
    if (isLink) {
        QCOMPARE(text, QColor(0, 0, 128));
        QCOMPARE(control->cursor().shape(), Qt::PointingHandCursor);
    } else {
        QCOMPARE(text, about->palette().color(QPalette::WindowText));
    }
}

void AboutWindowTest::everyOpeningGivesANewWindow() {
    showMain();
    // A QPointer turns null when its window is deleted, which lets the checks below tell a hidden
    // window from a destroyed one.
    QPointer<TForm2> first = main_->openAbout();
    QCOMPARE(Form2, first.data());
    QTRY_COMPARE(QApplication::activeWindow(), first.data());
    QPointer<TForm2> second = main_->openAbout();
    QCOMPARE(Form2, second.data());
    QVERIFY(second != first);
    QTRY_COMPARE(QApplication::activeWindow(), second.data());
    QVERIFY(first->isVisible());
    // Each new window is offset from the one before, so that it does not hide it exactly.
    QPointer<TForm2> third = main_->openAbout();
    // If the first window is at (100, 100) and the second at (120, 120), the step is (20, 20) and
    // the third must be at (140, 140).
    const QPoint step = second->pos() - first->pos();
    QVERIFY2(step.x() > 0 && step.y() > 0, "the second About window hides the first");
    QCOMPARE(third->pos() - second->pos(), step);
    third->close();
    // The main window stays usable while both are open.
    QVERIFY(main_->isEnabled());

    // Closing either one, here the one below first, returns the focus to the search box and
    // only hides the window.
    for (const QPointer<TForm2>& about : {first, second}) {
        about->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), about.data());
        QVERIFY(about->close());
        // The QPointer is still set, so closing did not delete the window; the next check shows
        // that it was hidden.
        QVERIFY(about);
        QVERIFY(about->isHidden());
        // Once the focus is in the search box the main window is already the active one, so the
        // check after this needs no wait.
        QTRY_COMPARE(QApplication::focusWidget(), main_->searchBox);
        QCOMPARE(QApplication::activeWindow(), main_.get());
        QCOMPARE(main_->searchBox->text(), QStringLiteral("Дом"));
    }
    QVERIFY(first && second);
    QCOMPARE(main_->findChildren<TForm2*>().size(), 3);

    // A hidden window is never shown again: the next opening makes a fresh one, centred again
    // now that no other is open.
    QPointer<TForm2> fourth = main_->openAbout();
    QVERIFY(fourth != first && fourth != second && fourth != third);
    QVERIFY(first->isHidden() && second->isHidden());
    // The first window was also opened with no other visible, so the positions must match. Hidden
    // windows do not count towards the offset: the fourth does not continue the row of steps.
    QCOMPARE(fourth->pos(), first->pos());
    QCOMPARE(main_->findChildren<TForm2*>().size(), 4);
}

// Wherever the focus was before the opening, it must end in the search box, not return to the
// control that had it.
void AboutWindowTest::closingReturnsTheFocusToTheSearchBox_data() {
    QTest::addColumn<QString>("focusBefore");
    QTest::newRow("search box") << "EFam";
    QTest::newRow("word list") << "DBGridEh1";
    QTest::newRow("? button") << "Button1";
}

void AboutWindowTest::closingReturnsTheFocusToTheSearchBox() {
    QFETCH(QString, focusBefore);
    showMain();
    auto* before = main_->findChild<QWidget*>(focusBefore);
    before->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), before);

    TForm2* about = main_->openAbout();
    QTRY_COMPARE(QApplication::activeWindow(), about);
    // close() returns true only if the window accepted the closing.
    QVERIFY(about->close());

    QTRY_COMPARE(QApplication::focusWidget(), main_->searchBox);
    QCOMPARE(main_->searchBox->text(), QStringLiteral("Дом"));
    QVERIFY(main_->isVisible());
}

// The expected value is the complete list of addresses after one click: one entry for a link, and
// an empty list where the click must open nothing.
void AboutWindowTest::linkHandsOverExactlyItsText_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QStringList>("handedOver");

    // The mail link hands over more than it shows: a mailto scheme before the visible address and
    // a percent-encoded subject after it.
    const QString mail = QStringLiteral(
        "mailto:tarvel@example.org?subject=%D0%A2%D0%B0%D1%80%D0%B2%D0%B5%D0%BB%D1%8C");
    QTest::newRow("web link") << "Label1" << Qt::LeftButton
                              << QStringList{QStringLiteral("https://example.org/")};
    QTest::newRow("mail link") << "Label5" << Qt::LeftButton << QStringList{mail};
    QTest::newRow("web link, right button") << "Label1" << Qt::RightButton << QStringList{};
    QTest::newRow("WWW: is no link") << "Label3" << Qt::LeftButton << QStringList{};
    QTest::newRow("E-mail: is no link") << "Label4" << Qt::LeftButton << QStringList{};
    QTest::newRow("notice") << "Label2" << Qt::LeftButton << QStringList{};
    QTest::newRow("icon") << "Image1" << Qt::LeftButton << QStringList{};
}

void AboutWindowTest::linkHandsOverExactlyItsText() {
    QFETCH(QString, control);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QStringList, handedOver);

    showMain();
    TForm2* about = main_->openAbout();
    QTRY_COMPARE(QApplication::activeWindow(), about);
    QLabel* clicked = label(about, qPrintable(control));
    // The click is delivered to the middle of the label before this call returns, so the recorded
    // addresses can be compared without waiting.
    QTest::mouseClick(clicked, button);

    QCOMPARE(opened_, handedOver);
    QVERIFY(about->isVisible());
    // The visible text is checked separately from the address handed over, because for the mail
    // link the two differ.
    if (control == QStringLiteral("Label1"))
        QCOMPARE(clicked->text(), QStringLiteral("https://example.org/"));
    if (control == QStringLiteral("Label5"))
        QCOMPARE(clicked->text(), QStringLiteral("tarvel@example.org"));
}

void AboutWindowTest::linksKeepASpaceAfterTheirCaptions_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("link");
    QTest::newRow("E-mail:") << "Label4"
                             << "Label5";
    QTest::newRow("WWW:") << "Label3"
                          << "Label1";
}

void AboutWindowTest::linksKeepASpaceAfterTheirCaptions() {
    QFETCH(QString, caption);
    QFETCH(QString, link);
    showMain();
    TForm2* about = main_->openAbout();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QLabel* before = label(about, qPrintable(caption));
    QLabel* address = label(about, qPrintable(link));
    // The caption with its space, in the font it is drawn in, ends before the address begins,
    // and the address still fits into the window.
    QVERIFY(address->geometry().right() < about->width());
    // The form leaves 40 pixels between the starts of "WWW:" and its link (14 to 54) and 35 for
    // "E-mail:" (24 to 59). If "WWW: " took 42 pixels, it would end at 56 and the link would have
    // to start at 56 or later. controlsSitWhereTheFormPutsThem limits that shift to 4 pixels.
    QVERIFY2(
        before->x() + before->fontMetrics().horizontalAdvance(before->text() + u' ') <=
            address->x(),
        qPrintable(QStringLiteral("%1 ends at %2, the link begins at %3")
                       .arg(before->text())
                       .arg(before->x() + before->fontMetrics().horizontalAdvance(before->text()))
                       .arg(address->x())));
}

void AboutWindowTest::screenReadersMeetADialogNamedByItsCaption() {
    showMain();
    TForm2* about = main_->openAbout();
    QTRY_COMPARE(QApplication::activeWindow(), about);
    // Qt keeps and owns the accessible interface, so the test must not delete it.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(about);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Dialog);
    // The name is compared with the literal and then with the title, so it must be right and must
    // also agree with what the title bar shows.
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("ver. 1.00"));
    QCOMPARE(window->text(QAccessible::Name), about->windowTitle());
    QVERIFY(!window->text(QAccessible::Description).isEmpty());
    // Readers read a dialog's sentences and its description; the lines that are no sentence
    // are in the description, each once.
    const QString description = window->text(QAccessible::Description);
    // The window's own description has to come first, with the extra lines after it. Below, a
    // count of 0 means that a line is missing and 2 that it would be read twice.
    QVERIFY2(description.startsWith(about->accessibleDescription()), qPrintable(description));
    for (const QString& line :
         {QStringLiteral("Freeware"), QStringLiteral("WWW: https://example.org/"),
          QStringLiteral("E-mail: tarvel@example.org")})
        QCOMPARE(description.count(line), 1);
}

// The links are links to assistive technology, whose one action opens them as a click does,
// without any control taking the focus.
void AboutWindowTest::screenReadersCanFollowTheLinks_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("handedOver");
    QTest::newRow("web link") << "Label1" << QStringLiteral("https://example.org/");
    QTest::newRow("mail link")
        << "Label5"
        << QStringLiteral(
               "mailto:tarvel@example.org?subject=%D0%A2%D0%B0%D1%80%D0%B2%D0%B5%D0%BB%D1%8C");
}

void AboutWindowTest::screenReadersCanFollowTheLinks() {
    QFETCH(QString, control);
    QFETCH(QString, handedOver);
    showMain();
    TForm2* about = main_->openAbout();
    QTRY_COMPARE(QApplication::activeWindow(), about);
    QAccessibleInterface* link =
        QAccessible::queryAccessibleInterface(label(about, qPrintable(control)));
    QVERIFY(link);
    QCOMPARE(link->role(), QAccessible::Link);
    QVERIFY(!link->state().focusable);
    QVERIFY(link->text(QAccessible::Name).contains(label(about, qPrintable(control))->text()));
    QAccessibleActionInterface* actions = link->actionInterface();
    QVERIFY(actions);
    // Comparing the whole list also rules out further actions, such as one for setting the focus.
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // The action goes through the accessibility interface without a mouse event, yet must record
    // the same single address as a left click.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opened_, QStringList{handedOver});
    QVERIFY(about->isVisible());
    QWidget* focus = QApplication::focusWidget();
    // Either no widget has the focus or the window itself has it; a label holding it would fail.
    QVERIFY(focus == nullptr || focus == about);
    // The captions beside them stay labels.
    QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(label(about, "Label3"));
    QVERIFY(caption->role() != QAccessible::Link);
}

void AboutWindowTest::noControlTakesTheFocus() {
    showMain();
    TForm2* about = main_->openAbout();
    QTRY_COMPARE(QApplication::activeWindow(), about);

    for (QWidget* control : about->findChildren<QWidget*>()) {
        // The policy is checked on every descendant, the icon and captions included, since one
        // control that accepts the focus would give Tab somewhere to go.
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
        QVERIFY(!control->isAncestorOf(QApplication::focusWidget()) &&
                control != QApplication::focusWidget());
    }
    // Tab and Backtab try both directions, and the focus must still not land on a control.
    QTest::keyClick(about, Qt::Key_Tab);
    QTest::keyClick(about, Qt::Key_Backtab);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus == nullptr || focus == about);
}

// In an ordinary QDialog, Escape closes the window and Enter presses the default button; here each
// key must leave the window open and active.
void AboutWindowTest::keysDoNothing_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Esc") << Qt::Key_Escape;
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
    QTest::newRow("Space") << Qt::Key_Space;
}

void AboutWindowTest::keysDoNothing() {
    QFETCH(Qt::Key, key);
    showMain();
    TForm2* about = main_->openAbout();
    QTRY_COMPARE(QApplication::activeWindow(), about);
    QTest::keyClick(about, key);
    QTest::keyClick(about, key);

    QVERIFY(about->isVisible());
    QCOMPARE(QApplication::activeWindow(), about);
    // No link was opened, and the unchanged search text below shows that the key did not reach the
    // main window's box either.
    QVERIFY(opened_.isEmpty());
    QCOMPARE(main_->searchBox->text(), QStringLiteral("Дом"));
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
