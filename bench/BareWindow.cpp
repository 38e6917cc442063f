// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of the start-up and memory benchmarks: a bare Qt Widgets window of the main
// window's size, started the same way as the program. With --text it shows one line of
// Cyrillic text, which is what loading the font system costs. With --box it holds an empty
// text box where the search box is: a text box lays out its text as it is built, so the font
// system is set up before such a window can paint at all.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool text = QApplication::arguments().contains(QStringLiteral("--text"));
    QLabel window(text ? QStringLiteral("Тарвель") : QString());
    window.resize(259, 299);
    if (QApplication::arguments().contains(QStringLiteral("--box")))
        (new QLineEdit(&window))->setGeometry(56, 48, 161, 23);
    window.show();
    return QApplication::exec();
}
