// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

// The program speaks the user's language where it has a translation: its own texts are
// English in the source, with a Russian translation compiled in; Qt's own texts (the context
// menus of the text fields, the buttons of message boxes) come from Qt's translations
// installed on the system.
namespace ui::translations {

// Installs the translators for `locale` into the application: the program's own and Qt's
// base translation. Nothing is installed for a locale without a translation (English stays).
// Returns whether the program's own translation was found.
bool install(const QLocale& locale = QLocale());

} // namespace ui::translations
