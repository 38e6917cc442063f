// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace stress {

// The attribution and licence of the stress data, which must travel with every copy of a
// dictionary that carries its marks, and the licence of such a dictionary as a whole. `commit`
// is the commit of the Giella sources that the table was derived from.
QString notice(const QString& commit);

// The licence of a dictionary made from OpenCorpora with the stress data, as its own words:
// the CC BY-SA 3.0 of OpenCorpora allows an adaptation under CC BY-SA 4.0, which allows one
// under the GNU GPL version 3 (and no other version), the licence of the stress data.
inline constexpr const char* kCombinedLicence = "GPL-3.0-only";

} // namespace stress
