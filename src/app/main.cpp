// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of Тарвель: the application, its title, the main window, the message loop.
#include "import/CachedImporter.h"
#include "ui/Application.h"
#include "ui/Desktop.h"
#include "ui/ImportProgress.h"
#include "ui/Translations.h"
#include "ui/Unit1.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Russian for a Russian locale, Qt's own menus and buttons included; English otherwise.
    ui::translations::install();
    try {
        ui::application::setTitle(QStringLiteral("Тарвель"));
        // The desktop file name must be known before the window is created; the icons follow
        // the first frame.
        QGuiApplication::setDesktopFileName(desktop::applicationId());
        // A user's own Access dictionary is imported into a cached copy when it is first
        // opened, which happens while the window is built.
        static ui::ImportProgress importProgress;
        access_import::installAccessImporter(&importProgress);
        const auto form = std::make_unique<TForm1>();
        desktop::afterFirstPaint(form.get(), [] { desktop::identifyApplication(); });
        form->show();
        QApplication::exec();
    } catch (...) {
        // A failure of the start-up itself: one error box, and no window.
        ui::application::HandleException(std::current_exception());
    }
    return 0;
}
