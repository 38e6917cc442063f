// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

// Every program speaks the user's language where it has a translation: its own texts are
// English in the source, with a Russian translation compiled in; Qt's own texts (the context
// menus of the text fields, the buttons of message boxes) come from Qt's translations
// installed on the system. The locale is the one LC_ALL, LC_MESSAGES and LANG name, read by
// Qt itself: no locale needs to be generated on the system for it.
namespace cli::translations {

// Whether the program has its own translation for `locale`. A tool that runs without an
// application object asks this first, since translators need one.
bool available(const QLocale& locale = QLocale());

// Installs the translators for `locale` into the application, which must exist: the
// program's own and Qt's base translation. Nothing is installed for a locale without a
// translation (English stays). Returns whether the program's own translation was found.
bool install(const QLocale& locale = QLocale());

// The program's own translation of `source` (a text of the context `context`, marked for the
// translators with QT_TRANSLATE_NOOP) for `locale`, without an application object: for what a
// program says before it has one. `source` itself where there is no translation.
QString translated(const char* context, const char* source, const QLocale& locale = QLocale());

} // namespace cli::translations
