// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the main window as a user sees it, for screenshots: under a light or a dark palette,
// with a word typed and the search box's context menu open, so that colours, translations and
// Qt's own menus can be looked at. Run by take-screenshots.sh under Xvfb.
//
//   tarvel-screenshot-window light|dark [WORD]
//   tarvel-screenshot-window light|dark WORD --popup    its suggestions, not the menu
//   tarvel-screenshot-window light|dark WORD --chosen   its suggestions, the first chosen
//   tarvel-screenshot-window light|dark --latin    the empty box typing Latin ("Latin")
//   tarvel-screenshot-window light|dark --missing    the error box of a missing dictionary
#include "cli/Translations.h"
#include "ui/Application.h"
#include "ui/SearchEdit.h"
#include "ui/SpellingAssistant.h"
#include "ui/SuggestionPopup.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <memory>

namespace {

QPalette darkPalette() {
    QPalette p(QColor(0x353535));
    p.setColor(QPalette::Window, QColor(0x353535));
    p.setColor(QPalette::WindowText, QColor(0xeeeeec));
    p.setColor(QPalette::Base, QColor(0x2d2d2d));
    p.setColor(QPalette::AlternateBase, QColor(0x2d2d2d));
    p.setColor(QPalette::Text, QColor(0xeeeeec));
    p.setColor(QPalette::Button, QColor(0x383838));
    p.setColor(QPalette::ButtonText, QColor(0xeeeeec));
    p.setColor(QPalette::Highlight, QColor(0x15539e));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Dark, QColor(0x282828));
    return p;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList args = QApplication::arguments();
    if (args.value(1) == QLatin1String("dark"))
        QApplication::setPalette(darkPalette());
    else
        QApplication::setPalette(QApplication::style()->standardPalette());
    cli::translations::install();

    if (args.value(2) == QLatin1String("--missing")) {
        ui::application::setTitle(QStringLiteral("Тарвель"));
        TForm1 missing(QStringLiteral("Extended Properties=\"DBQ=nowhere.mdb\""));
        return 0;
    }
    TForm1 form;
    form.move(16, 16);
    form.show();
    if (args.value(2) == QLatin1String("--latin")) {
        form.EFam->setLatinTyping(true);
        return QApplication::exec();
    }
    const QString word = args.value(2, QStringLiteral("абр"));
    // With --popup the suggestions of the word show beside the window instead of the menu;
    // with --chosen the first of them is chosen, as Down chooses it.
    const bool chosen = args.value(3) == QLatin1String("--chosen");
    const bool popup = chosen || args.value(3) == QLatin1String("--popup");
    if (chosen)
        QObject::connect(form.Spelling, &ui::SpellingAssistant::suggestionsShown, &form,
                         [&form](int count) {
                             if (count > 0 && form.Spelling->popup()->chosen() < 0)
                                 form.Spelling->popup()->moveChoice(1);
                         });
    QTimer::singleShot(300, &form, [&form, word, popup] {
        form.EFam->setText(word);
        if (popup)
            return;
        auto* menu = form.EFam->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(form.geometry().topRight() + QPoint(16, 0));
    });
    return QApplication::exec();
}
