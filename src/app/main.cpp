// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of Тарвель: the application, its title, the main window, the message loop.
#include "DisplayCheck.h"
#include "FontConfigWarmUp.h"
#include "cli/StandardOptions.h"
#include "cli/Translations.h"
#include "import/CachedImporter.h"
#include "lookup/ConnectionSetting.h"
#include "lookup/DictionaryTable.h"
#include "lookup/FreedMemory.h"
#include "lookup/VolumeCache.h"
#include "ui/Application.h"
#include "ui/Desktop.h"
#include "ui/ImportProgress.h"
#include "ui/Unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

QString help() {
    return QCoreApplication::translate(
        "tarvel",
        "Usage: tarvel [OPTION...]\n"
        "Тарвель: the look-up window of the Russian spelling dictionary. Type a word, and the\n"
        "word list shows the first headword that begins with it and its entry text.\n"
        "\n"
        "Options:\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and the dictionary found, and exit\n"
        "Qt's own options, such as -platform NAME, are passed on to the window.\n"
        "\n"
        "The dictionary is spelling.mdb, or else spelling.sqlite, looked for beside the\n"
        "program, in ../share/tarvel relative to it, in ~/.local/share/tarvel and in the\n"
        "tarvel folder of each XDG_DATA_DIRS entry. The manual page tarvel(1) says more.\n");
}

// Answers --help and --version before the window's application object exists, which would
// need a display, and returns the exit status then. The translators need an application
// object of their own: one without a display serves, made only when there is something to
// answer in a translated language.
std::optional<int> answeredStandardOptions(int& argc, char* argv[]) {
    const QStringList arguments = cli::argumentList(argc, argv);
    const QString program = QStringLiteral("tarvel");
    std::ostringstream probe;
    if (!cli::answerStandardOptions(arguments, program, QString(), probe, probe))
        return std::nullopt;
    std::unique_ptr<QCoreApplication> core;
    if (cli::translations::available()) {
        core = std::make_unique<QCoreApplication>(argc, argv);
        cli::translations::install();
    }
    return cli::answerStandardOptions(arguments, program, help(), std::cout, std::cerr);
}

// What the window program says, in one line, where it has no display: the terminal tool does
// the same look-ups without one.
const char* const kNoDisplay =
    QT_TRANSLATE_NOOP("tarvel", "tarvel: there is no display to open the window on; "
                                "tarvel-query looks words up in a terminal (tarvel-query "
                                "lookup WORD)");

[[noreturn]] void noDisplay() {
    std::fprintf(stderr, "%s\n",
                 cli::translations::translated("tarvel", kNoDisplay).toLocal8Bit().constData());
    std::fflush(stderr);
    // Nothing is built yet that an ordinary exit would have to take down.
    std::_Exit(2);
}

// While the application object is made: where its platform plugin cannot start after all (a
// DISPLAY that names no running server), Qt's fatal message would abort the program. That ends
// with the one line of noDisplay() instead; the warnings that led to it go with it, and are
// passed on as they came when the application object was made.
class PlatformFailureGuard {
public:
    PlatformFailureGuard() : previous_(qInstallMessageHandler(&PlatformFailureGuard::handle)) {}
    ~PlatformFailureGuard() {
        qInstallMessageHandler(previous_);
        for (const auto& [type, text] : held())
            qt_message_output(type, QMessageLogContext(), text);
        held().clear();
    }
    PlatformFailureGuard(const PlatformFailureGuard&) = delete;
    PlatformFailureGuard& operator=(const PlatformFailureGuard&) = delete;

private:
    static std::vector<std::pair<QtMsgType, QString>>& held() {
        static std::vector<std::pair<QtMsgType, QString>> messages;
        return messages;
    }
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtFatalMsg)
            noDisplay();
        held().emplace_back(type, text);
    }

    QtMessageHandler previous_;
};

// Qt's GTK platform theme, where the desktop uses it, starts GTK inside the program, and GTK's
// own accessibility bridge would put the program on the accessibility bus a second time, as an
// application without windows beside Qt's. GTK reads NO_AT_BRIDGE when it starts, so it is set
// while the application object is made and then put back, so that programs started from here
// (a browser for a link) keep theirs.
class WithoutGtkAccessibilityBridge {
public:
    WithoutGtkAccessibilityBridge()
        : wasSet_(qEnvironmentVariableIsSet(kName)), value_(qgetenv(kName)) {
        qputenv(kName, "1");
    }
    ~WithoutGtkAccessibilityBridge() {
        if (wasSet_)
            qputenv(kName, value_);
        else
            qunsetenv(kName);
    }

private:
    static constexpr const char* kName = "NO_AT_BRIDGE";
    bool wasSet_;
    QByteArray value_;
};

std::unique_ptr<QApplication> makeApplication(int& argc, char* argv[]) {
    const WithoutGtkAccessibilityBridge noSecondBridge;
    const PlatformFailureGuard platformFailure;
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = answeredStandardOptions(argc, argv))
        return *status;
    if (!display_check::available(cli::argumentList(argc, argv),
                                  [](const char* name) { return qgetenv(name); }))
        noDisplay();
    FontConfigWarmUp fonts;
    const std::unique_ptr<QApplication> app = makeApplication(argc, argv);
    // Russian for a Russian locale, Qt's own menus and buttons included; English otherwise.
    cli::translations::install();
    // The window opens volume "a" while it is built: read on a second core meanwhile, most of
    // that reading comes off the start.
    std::unique_ptr<lookup::VolumeReadAhead> readAhead =
        lookup::DictionaryTable::readAhead(lookup::defaultConnectionString(), QStringLiteral("a"));
    try {
        ui::application::setTitle(QStringLiteral("Тарвель"));
        // The desktop file name must be known before the window is created; the icons follow
        // the first frame.
        QGuiApplication::setDesktopFileName(desktop::applicationId());
        // A user's own Access dictionary is imported into a cached copy when it is first
        // opened, which happens while the window is built.
        static ui::ImportProgress importProgress;
        access_import::installAccessImporter(&importProgress);
        // The window's fonts need the font configuration; what comes before does not.
        fonts.wait();
        const auto form = std::make_unique<TForm1>();
        readAhead.reset();
        // The volume read ahead and the font configuration allocated from heaps of their own
        // while the window was built, not waiting on its allocations; from here on, one heap.
        lookup::freed_memory::useOneHeap();
        desktop::afterFirstPaint(form.get(), [] { desktop::identifyApplication(); });
        form->show();
        QApplication::exec();
    } catch (...) {
        // A failure of the start-up itself: one error box, and no window.
        ui::application::HandleException(std::current_exception());
    }
    return 0;
}
