// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <iosfwd>

namespace dict {

inline constexpr const char* kDefaultDic = "/usr/share/hunspell/ru_RU.dic";
inline constexpr const char* kDefaultAff = "/usr/share/hunspell/ru_RU.aff";

// `tarvel-dict build [--notice FILE] [DIC AFF] OUT.sqlite`: a new store from a hunspell
// dictionary, by default Debian's Russian one. Progress and the summary go to `out`, faults
// to `err`. Returns 0 on success, 1 on bad input or a failed write (no file is left at OUT
// then, and an existing OUT stays as it was), 2 on bad arguments or progress that could not be
// written (nothing is replaced then either).
int runBuild(const QStringList& args, std::ostream& out, std::ostream& err);
int runBuild(const QStringList& args);

} // namespace dict
