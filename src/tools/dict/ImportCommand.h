// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace dict {

// tarvel-dict import FILE.mdb OUT.sqlite [--codepage N]: copies the volumes of an Access file
// into a new store, printing progress and a summary. Returns 0 when done, 2 on a usage error or
// a failure, which it tells in one line on standard error beginning "tarvel-dict: ".
int runImport(const QStringList& args);

} // namespace dict
