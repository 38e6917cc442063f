// SPDX-License-Identifier: GPL-3.0-or-later
#include "StressNotice.h"

namespace stress {

// Builds the attribution text for the stress data, with the given commit put in place of %1. arg()
// replaces the lowest-numbered marker wherever it occurs, so an edit of the wording must keep %1
// and add no other percent sign followed by a digit.
QString notice(const QString& commit) {
    return QStringLiteral(
               "Stress marks: derived from the morphology of Russian of the Giella project "
               "(https://github.com/giellalt/lang-rus, commit %1), by Robert Reynolds and "
               "Francis Tyers, licensed under the GNU General Public License version 3 "
               "(GPL-3.0): https://www.gnu.org/licenses/gpl-3.0.html\n"
               "Словарь в целом распространяется на условиях GNU General Public License "
               "версии 3 (GPL-3.0-only).\n"
               "The dictionary as a whole is distributed under the GNU General Public License "
               "version 3 only (GPL-3.0-only): it adapts the OpenCorpora dictionary, whose "
               "licence, CC BY-SA 3.0, allows an adaptation under CC BY-SA 4.0, which allows "
               "one under the GPL version 3, the licence of the stress data.\n")
        .arg(commit);
}

} // namespace stress
