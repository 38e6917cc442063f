// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the main window, and its highlighted current row with and without the focus,
// reads with a contrast of at least 4.5:1 under light and dark themes, and the current row
// without the focus stands 3:1 apart from the list, measured from the pixels of the rendered
// window.
#include "lookup/ConnectionSetting.h"
#include "ui/EntryMemo.h"
#include "ui/SearchEdit.h"
#include "ui/SuggestionPopup.h"
#include "ui/ThemeColours.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/WordGrid.h"

#include "SqliteFixture.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <memory>

namespace {

using ui::theme_colours::contrast;

QPalette makePalette(QColor window, QColor base, QColor text, QColor button, QColor highlight,
                     QColor highlightedText, QColor dark) {
    QPalette p(window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::Dark, dark);
    // As Qt's own palettes make it: the text at half its opacity.
    QColor placeholder = text;
    placeholder.setAlpha(128);
    p.setColor(QPalette::PlaceholderText, placeholder);
    return p;
}

// The themes: Qt's own light palette, a classic light one, a light one whose selection is
// pale with black letters on it and whose button shadow is almost white, and three dark desktop
// themes, one whose button-shadow colour is almost the list's background; the last is the
// "darker" colour scheme of Debian's qt6ct (/usr/share/qt6ct/colors/darker.conf), whose
// placeholder is white at half its opacity.
QPalette themePalette(const QString& name) {
    if (name == QLatin1String("Qt light"))
        return QApplication::style()->standardPalette();
    if (name == QLatin1String("classic light"))
        return makePalette(QColor(0xd4d0c8), Qt::white, Qt::black, QColor(0xd4d0c8),
                           QColor(0x0a246a), Qt::white, QColor(0x808080));
    if (name == QLatin1String("pale light"))
        return makePalette(QColor(0xf3f3f3), Qt::white, Qt::black, QColor(0xfbfbfb),
                           QColor(0xcce8ff), Qt::black, QColor(0xf0f0f0));
    if (name == QLatin1String("GTK dark"))
        return makePalette(QColor(0x353535), QColor(0x2d2d2d), QColor(0xeeeeec), QColor(0x383838),
                           QColor(0x15539e), Qt::white, QColor(0x282828));
    if (name == QLatin1String("qt6ct dark"))
        return makePalette(QColor(0x222020), QColor(0x3d3d3d), Qt::white, QColor(0x424245),
                           QColor(0x12608a), QColor(0xf9f9f9), QColor(0x302f2e));
    return makePalette(QColor(0x31363b), QColor(0x232629), QColor(0xeff0f1), QColor(0x31363b),
                       QColor(0x3daee9), QColor(0xeff0f1), QColor(0x1b1e20));
}

struct Measure {
    QRgb background;
    QRgb text;
};

// The background is the commonest colour of the image; the text is the colour, among those
// that cover two pixels at least (the core of the glyphs rather than a stray smoothed edge),
// that stands out most from it. The images are cut to the inside of frames and bevels.
Measure measure(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    Measure m{0, 0};
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            m.background = it.key();
        }
    double best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double c = contrast(QColor(it.key()), QColor(m.background));
        if (it.value() >= 2 && c > best) {
            best = c;
            m.text = it.key();
        }
    }
    return m;
}

QImage part(QWidget* widget, QRect rect) {
    return widget->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class ContrastTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void textsReadUnderTheTheme_data();
    void textsReadUnderTheTheme();

private:
    SqliteFixture db_;
    std::unique_ptr<TForm1> form_;
};

void ContrastTest::initTestCase() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    db_.volume("a", {"абажур", "аббат", "абзац", "абонент", "абрикос", "август", "авиация",
                     "автобус", "автор", "агент"});
}

void ContrastTest::cleanup() {
    form_.reset();
}

void ContrastTest::textsReadUnderTheTheme_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("part");
    const QStringList themes = {QStringLiteral("Qt light"),    QStringLiteral("classic light"),
                                QStringLiteral("pale light"),  QStringLiteral("GTK dark"),
                                QStringLiteral("Breeze dark"), QStringLiteral("qt6ct dark")};
    const QStringList parts = {QStringLiteral("title"),
                               QStringLiteral("search label"),
                               QStringLiteral("search box"),
                               QStringLiteral("? button"),
                               QStringLiteral("entry text"),
                               QStringLiteral("list row"),
                               QStringLiteral("current row"),
                               QStringLiteral("current row with focus"),
                               QStringLiteral("About window's link"),
                               QStringLiteral("popup's chosen line"),
                               QStringLiteral("popup's other line"),
                               QStringLiteral("Latin placeholder")};
    for (const QString& theme : themes)
        for (const QString& p : parts)
            QTest::addRow("%s: %s", qPrintable(theme), qPrintable(p)) << theme << p;
}

void ContrastTest::textsReadUnderTheTheme() {
    QFETCH(QString, theme);
    QFETCH(QString, part);
    const QPalette palette = themePalette(theme);
    QApplication::setPalette(palette);
    form_ = std::make_unique<TForm1>(lookup::connectionStringForFile(db_.path()));
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // A word in the box moves the current row to the list's middle, away from the first row.
    form_->EFam->setText(QStringLiteral("абр"));
    ui::WordGrid& grid = *form_->DBGridEh1;
    const int current = grid.currentRow();
    QCOMPARE(current, 4);
    const QRect currentRect = grid.visualRect(grid.model()->index(current, 0));
    const QRect otherRect = grid.visualRect(grid.model()->index(current - 1, 0));

    QImage image;
    if (part == QLatin1String("title")) {
        image = ::part(form_->Label4, form_->Label4->rect());
    } else if (part == QLatin1String("search label")) {
        image = ::part(form_->Label1, form_->Label1->rect());
    } else if (part == QLatin1String("search box")) {
        // Without the blinking text cursor, which is not the text.
        form_->DBMemo1->setFocus();
        QTRY_VERIFY(!form_->EFam->hasFocus());
        image = ::part(form_->EFam, form_->EFam->rect().adjusted(3, 3, -3, -3));
    } else if (part == QLatin1String("? button")) {
        image = ::part(form_->Button1, form_->Button1->rect().adjusted(3, 4, -3, -4));
    } else if (part == QLatin1String("entry text")) {
        image = ::part(form_->DBMemo1->viewport(), form_->DBMemo1->viewport()->rect());
    } else if (part == QLatin1String("About window's link")) {
        TForm2 about(form_.get());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QLabel* link = about.findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(link);
        image = ::part(link, link->rect());
    } else if (part.startsWith(QLatin1String("popup's"))) {
        ui::SuggestionPopup popup(form_.get());
        popup.showLines({QStringLiteral("собака"), QStringLiteral("сабля")}, *form_->EFam);
        popup.moveChoice(1);
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QCOMPARE(popup.chosen(), 0);
        const int row = part == QLatin1String("popup's chosen line") ? 0 : 1;
        image = ::part(popup.viewport(), popup.visualItemRect(popup.item(row)));
    } else if (part == QLatin1String("Latin placeholder")) {
        form_->EFam->clear();
        form_->EFam->setLatinTyping(true);
        form_->DBMemo1->setFocus();
        QTRY_VERIFY(!form_->EFam->hasFocus());
        QCOMPARE(form_->EFam->placeholderText(), QStringLiteral("Latin"));
        // Left of the "LAT" mark, which is in the box's text colour.
        image =
            ::part(form_->EFam, QRect(3, 3, form_->EFam->width() / 2, form_->EFam->height() - 6));
    } else if (part == QLatin1String("list row")) {
        image = ::part(grid.viewport(), otherRect.intersected(grid.viewport()->rect()));
    } else {
        if (part == QLatin1String("current row with focus")) {
            grid.setFocus();
            QTRY_VERIFY(grid.hasFocus());
        }
        image = ::part(grid.viewport(), currentRect.intersected(grid.viewport()->rect()));
        // The current row stands apart from the rows around it; without the focus, where it
        // is all that shows the search box's find, as a control's state must (3:1).
        const QColor base = palette.color(QPalette::Base);
        const double apart =
            part == QLatin1String("current row") ? ui::theme_colours::kUnfocusedCellContrast : 1.5;
        QVERIFY2(contrast(QColor(measure(image).background), base) >= apart,
                 qPrintable(QStringLiteral("%1 against the list's %2")
                                .arg(QColor(measure(image).background).name(), base.name())));
    }
    QVERIFY(!image.isNull());
    const Measure m = measure(image);
    const double ratio = contrast(QColor(m.text), QColor(m.background));
    QVERIFY2(ratio >= ui::theme_colours::kMinimumContrast,
             qPrintable(QStringLiteral("%1 on %2: %3:1")
                            .arg(QColor(m.text).name(), QColor(m.background).name())
                            .arg(ratio, 0, 'f', 2)));
    // Where the theme is light, the form's own navy stays.
    if (!ui::theme_colours::isDark(palette) && part == QLatin1String("entry text"))
        QCOMPARE(QColor(m.text), QColor(0, 0, 128));
}

QTEST_MAIN(ContrastTest)
#include "ContrastTest.moc"
