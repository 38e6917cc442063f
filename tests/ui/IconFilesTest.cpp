// SPDX-License-Identifier: GPL-3.0-or-later
// The images made from the two drawings: the PNG sizes the desktop and the windows use, and
// the seven images of each Windows icon file with their colour depths.
#include "ui/Desktop.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

const int kSizes[] = {16, 32, 48, 64, 128, 256};

struct IcoImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool operator<(const IcoImage& o) const {
        return std::tie(width, height, bitsPerPixel) < std::tie(o.width, o.height, o.bitsPerPixel);
    }
    bool operator==(const IcoImage& o) const {
        return std::tie(width, height, bitsPerPixel) == std::tie(o.width, o.height, o.bitsPerPixel);
    }
};

// Reads the directory of an .ico file and, for each image, the header of the bitmap it
// points to (the directory's own colour fields are only hints that readers do not trust).
std::vector<IcoImage> readIcoDirectory(const QByteArray& data) {
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    std::vector<IcoImage> images;
    if (data.size() < 6 || u16(0) != 0 || u16(2) != 1)
        return images;
    const int count = u16(4);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * i;
        if (entry + 16 > data.size())
            return {};
        const quint32 offset = u32(entry + 12);
        if (offset + 40 > quint32(data.size()) || u32(offset) != 40)
            return {};
        const int width = int(u32(offset + 4));
        // The bitmap's height counts the colour image and the transparency mask below it.
        const int height = int(u32(offset + 8)) / 2;
        const int directoryWidth = quint8(data[entry]) == 0 ? 256 : quint8(data[entry]);
        if (directoryWidth != width)
            return {};
        images.push_back({width, height, u16(offset + 14)});
    }
    return images;
}

bool isFrameBlue(QRgb c) {
    return qBlue(c) > 100 && qRed(c) < 100 && qGreen(c) < 120;
}
bool isWhite(QRgb c) {
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

} // namespace

class IconFilesTest : public QObject {
    Q_OBJECT

private slots:
    void windowsIconHoldsTheSevenImages_data();
    void windowsIconHoldsTheSevenImages();
    void pngsOfEverySizeShowTheMotif_data();
    void pngsOfEverySizeShowTheMotif();
    void theTwoIconsAreDifferentDrawings();
    void applicationIdentifiesItself();
};

void IconFilesTest::windowsIconHoldsTheSevenImages_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("application") << QStringLiteral(TARVEL_ICON_DIR "/tarvel.ico");
    QTest::newRow("main window") << QStringLiteral(TARVEL_ICON_DIR "/tarvel-window.ico");
}

void IconFilesTest::windowsIconHoldsTheSevenImages() {
    QFETCH(QString, file);
    QFile ico(file);
    QVERIFY2(ico.open(QIODevice::ReadOnly), qPrintable(file));
    std::vector<IcoImage> images = readIcoDirectory(ico.readAll());

    std::vector<IcoImage> expected = {
        {32, 32, 4},  {16, 16, 4},               // 16 colours
        {48, 48, 8},  {32, 32, 8},  {16, 16, 8}, // 256 colours
        {32, 32, 32}, {16, 16, 32},              // 32-bit colour with alpha
    };
    std::sort(images.begin(), images.end());
    std::sort(expected.begin(), expected.end());
    QVERIFY2(images == expected, "the .ico does not hold the seven images with their depths");
}

void IconFilesTest::pngsOfEverySizeShowTheMotif_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    for (const char* name : {"tarvel", "tarvel-window"})
        for (int size : kSizes)
            QTest::addRow("%s %d", name, size) << QString::fromLatin1(name) << size;
}

void IconFilesTest::pngsOfEverySizeShowTheMotif() {
    QFETCH(QString, name);
    QFETCH(int, size);
    // The copy compiled into the program and the one installed for the desktop are one file.
    const QString path = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
    QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(QImage(QStringLiteral(TARVEL_ICON_DIR "/%1-%2.png").arg(name).arg(size)), image);

    // A blue frame round a white square, with a blue letter in the middle.
    const int unit = size / 16;
    QVERIFY(isFrameBlue(image.pixel(0, 0)));
    QVERIFY(isFrameBlue(image.pixel(size - 1, size / 2)));
    QVERIFY(isWhite(image.pixel(unit + unit / 2, unit + unit / 2)));
    QVERIFY(isFrameBlue(image.pixel(size / 2, size / 2)));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 255);
}

void IconFilesTest::theTwoIconsAreDifferentDrawings() {
    for (int size : kSizes) {
        const QImage application = desktop::applicationIcon().pixmap(size).toImage();
        const QImage window = desktop::mainWindowIcon().pixmap(size).toImage();
        QCOMPARE(application.size(), QSize(size, size));
        QCOMPARE(window.size(), QSize(size, size));
        QVERIFY(application != window);
    }
}

void IconFilesTest::applicationIdentifiesItself() {
    desktop::identifyApplication();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.example.Tarvel"));
    QCOMPARE(desktop::applicationId(), QStringLiteral("org.example.Tarvel"));
    QCOMPARE(QGuiApplication::windowIcon().pixmap(48).toImage(),
             desktop::applicationIcon().pixmap(48).toImage());
}

QTEST_MAIN(IconFilesTest)
#include "IconFilesTest.moc"
