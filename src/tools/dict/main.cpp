// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-dict: makes dictionary stores: `build` from hunspell data, `import` from an Access file.
#include "DictCommands.h"

#include <QCoreApplication>
#include <QStringList>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::cerr << dict::kUsage;
        return 2;
    }
    const QString command = args.takeFirst();
    try {
        for (const dict::Command& c : dict::commands())
            if (command == QLatin1String(c.name))
                return c.run(args);
    } catch (const std::exception& e) {
        std::cerr << "tarvel-dict: " << e.what() << '\n';
        return 2;
    }
    std::cerr << "tarvel-dict: unknown command " << command.toStdString() << '\n' << dict::kUsage;
    return 2;
}
