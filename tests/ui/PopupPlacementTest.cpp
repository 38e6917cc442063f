// SPDX-License-Identifier: GPL-3.0-or-later
// Where the suggestion popup stands for windows anywhere on screens of any size.
#include "ui/PopupPlacement.h"

#include <QTest>

using ui::popup_placement::Placement;
using ui::popup_placement::Request;
using ui::popup_placement::Side;

// Lets QTest hold a Side in a data table: addColumn<Side> and QFETCH(Side, side) pass it through a
// QVariant, which needs the metatype.
Q_DECLARE_METATYPE(Side)

namespace {

// The main window's frame (259 x 299 and a title bar) with its top left corner at `at`.
Request request(QPoint at, QRect screen, QSize wanted = QSize(300, 130)) {
    Request r;
    // The offsets below are relative to this 261 x 324 frame, so moving `at` moves the first line
    // and the list with it.
    r.window = QRect(at, QSize(261, 324));
    r.firstLineTop = at.y() + 73;
    r.list = QRect(at + QPoint(9, 184), QSize(241, 130));
    r.screen = screen;
    r.wanted = wanted;
    r.minimumWidth = 160;
    r.gap = 2;
    return r;
}

} // namespace

// Each _data slot fills the table for the slot of the same name, which QTest then runs once per
// row.
class PopupPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void placesBesideTheWindowWhereThereIsRoom_data();
    void placesBesideTheWindowWhereThereIsRoom();
    void neverCoversTheWindowWhileARoomOutsideIsLeft_data();
    void neverCoversTheWindowWhileARoomOutsideIsLeft();
};

void PopupPlacementTest::placesBesideTheWindowWhereThereIsRoom_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<Side>("side");
    QTest::addColumn<QRect>("rect");

    const QRect wide(0, 0, 1920, 1080);
    // Right of the window: 830 + 261 + gap 2 = 1093; the top is the first line's, 378 + 73 = 451.
    QTest::newRow("centred: right, level with the box")
        << QPoint(830, 378) << wide << QSize(300, 130) << Side::Right << QRect(1093, 451, 300, 130);
    // The frame ends flush with the screen at 1920, so the popup goes left: 1659 - 2 - 300 = 1357.
    QTest::newRow("at the right edge: left")
        << QPoint(1659, 378) << wide << QSize(300, 130) << Side::Left << QRect(1357, 451, 300, 130);
    // The right has 800 - 463 = 337 and the left 200 - 2 = 198. Both are short of 400, and 337 is
    // still above the minimum of 160.
    QTest::newRow("neither side wide enough, more room right: right, narrowed")
        << QPoint(200, 100) << QRect(0, 0, 800, 600) << QSize(400, 130) << Side::Right
        << QRect(463, 173, 337, 130);
    QTest::newRow("more room left than right, both short: left, narrowed")
        << QPoint(300, 100) << QRect(0, 0, 800, 600) << QSize(400, 130) << Side::Left
        << QRect(0, 173, 298, 130);
    // Level with the box it would run from 1073 to 1203, so its top becomes 1080 - 130 = 950.
    QTest::newRow("near the bottom: moved up into the screen")
        << QPoint(830, 1000) << wide << QSize(300, 130) << Side::Right
        << QRect(1093, 950, 300, 130);
    QTest::newRow("a second screen to the right: on it")
        << QPoint(1930, 378) << QRect(1920, 0, 1280, 1024) << QSize(300, 130) << Side::Right
        << QRect(2193, 451, 300, 130);
    // Only 400 - 263 = 137 is left at the right, under the minimum of 160, so it goes below at 324
    // + 2 = 326.
    QTest::newRow("a narrow screen: below")
        << QPoint(0, 0) << QRect(0, 0, 400, 600) << QSize(300, 130) << Side::Below
        << QRect(0, 326, 300, 130);
    // Below, 270 + 324 + 2 = 596 leaves 4 of 600; above, the top is 270 - 2 - 130 = 138.
    QTest::newRow("a narrow screen, the window low: above")
        << QPoint(50, 270) << QRect(0, 0, 400, 600) << QSize(300, 130) << Side::Above
        << QRect(50, 138, 300, 130);
    // The right has 37 and below has 74, too little for either. The result is the list's own
    // rectangle, so the wanted width of 300 gives way to 241.
    QTest::newRow("no room anywhere: over the word list, never the entry text")
        << QPoint(0, 0) << QRect(0, 0, 300, 400) << QSize(300, 130) << Side::OverList
        << QRect(9, 184, 241, 130);
}

void PopupPlacementTest::placesBesideTheWindowWhereThereIsRoom() {
    QFETCH(QPoint, at);
    QFETCH(QRect, screen);
    QFETCH(QSize, wanted);
    QFETCH(Side, side);
    QFETCH(QRect, rect);
    const Placement p = ui::popup_placement::place(request(at, screen, wanted));
    QCOMPARE(p.side, side);
    QCOMPARE(p.rect, rect);
}

void PopupPlacementTest::neverCoversTheWindowWhileARoomOutsideIsLeft_data() {
    QTest::addColumn<QRect>("screen");
    QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080);
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768);
    QTest::newRow("800 x 600 with a panel on the left") << QRect(48, 0, 752, 600);
    // The tightest width: with the window at x = 185 there is 183 at the left and 192 at the
    // right, so the wanted 340 has to be narrowed.
    QTest::newRow("640 x 400") << QRect(0, 0, 640, 400);
}

void PopupPlacementTest::neverCoversTheWindowWhileARoomOutsideIsLeft() {
    // The window anywhere on the screen, on a grid of positions: the popup stays on the screen,
    // and off the window unless there is no room at all outside it.
    QFETCH(QRect, screen);
    const QSize window(261, 324);
    // QRect::right() is left + width - 1, hence the + 1: a window flush with the screen's edge
    // still counts as on it.
    for (int x = screen.left(); x + window.width() <= screen.right() + 1; x += 37) {
        for (int y = screen.top(); y + window.height() <= screen.bottom() + 1; y += 29) {
            const Request r = request(QPoint(x, y), screen, QSize(340, 130));
            const Placement p = ui::popup_placement::place(r);
            // A failed check ends the whole row, so the message has to name the grid position.
            const QString where = QStringLiteral("window at %1,%2").arg(x).arg(y);
            QVERIFY2(screen.contains(p.rect), qPrintable(where));
            if (p.side == Side::OverList)
                QVERIFY2(r.list.contains(p.rect), qPrintable(where));
            else
                QVERIFY2(!p.rect.intersects(r.window), qPrintable(where));
            QVERIFY2(p.rect.width() >= 160 || p.side == Side::OverList, qPrintable(where));
        }
    }
}

QTEST_MAIN(PopupPlacementTest)
#include "PopupPlacementTest.moc"
