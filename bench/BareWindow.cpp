// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of the start-up and memory benchmarks: a bare Qt Widgets window of the main
// window's size, started the same way as the program. With --text it shows one line of
// Cyrillic text, which is what loading the font system costs.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool text = QApplication::arguments().contains(QStringLiteral("--text"));
    QLabel window(text ? QStringLiteral("Тарвель") : QString());
    window.resize(259, 299);
    window.show();
    return QApplication::exec();
}
