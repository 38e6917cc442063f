// SPDX-License-Identifier: GPL-3.0-or-later
// tarvel-dict: makes dictionary stores: `build` from hunspell data, `import` from an Access file.
#include "DictCommands.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

namespace {

// Output that cannot be written (a full disk, /dev/full) is a failure, never a success. A
// command that failed has told why already.
int closeOutput(int status) {
    errno = 0;
    const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout);
    if ((std::fclose(stdout) == 0 && !lost) || status != 0)
        return status;
    std::cerr << "tarvel-dict: cannot write the output";
    if (errno != 0)
        std::cerr << " (" << std::strerror(errno) << ')';
    std::cerr << '\n';
    return 2;
}

int run(const QString& command, const QStringList& args) {
    try {
        for (const dict::Command& c : dict::commands())
            if (command == QLatin1String(c.name))
                return c.run(args);
    } catch (const std::bad_alloc&) {
        std::cerr << "tarvel-dict: not enough memory to go on\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "tarvel-dict: " << e.what() << '\n';
        return 2;
    }
    std::cerr << "tarvel-dict: unknown command " << command.toStdString() << '\n' << dict::kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::cerr << dict::kUsage;
        return 2;
    }
    const QString command = args.takeFirst();
    return closeOutput(run(command, args));
}
