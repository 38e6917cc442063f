// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace cli {

// The version of the programs, the same for all of them ("1.0.0.0").
QString programVersion();

// What --version prints: "<program> <version>" on the first line, then the dictionary that the
// default connection setting finds, with the source and version its `about` table gives. Never
// throws: a dictionary that is missing or unreadable is said so on its line.
QString versionText(const QString& program);

} // namespace cli
