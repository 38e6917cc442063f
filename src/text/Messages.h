// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The engine's own messages, in English in the code and translated through whatever the
// program that runs the engine installs: the window and the Qt tools hand them to Qt's
// translators, the terminal tools to their catalogue. A message names its context, as the
// translations file groups them.
namespace messages {

// Gives the translation of `source` (UTF-8) in `context`, or nothing to keep the English one.
using Translator = std::string (*)(const char* context, const char* source);

// Installs the translator of the process; null goes back to English. Set once, before the
// engine is used; the engine only reads it.
void setTranslator(Translator translator);

// `source` translated in `context`, else `source` itself. Named as the translations tool
// looks for it, which gathers these texts with the rest.
std::string translate(const char* context, const char* source);

// `pattern` with its place markers %1 ... %9 replaced by the arguments in turn, all at once, so
// that an argument holding "%2" stays as it is. A marker without an argument stays too.
std::string arg(std::string_view pattern, std::initializer_list<std::string_view> args);

// A text from outside (a word of the user's, a line of a file) as a message shows it: control
// characters (C0, DEL) written as \xHH, so that a word list cannot drive the terminal that
// reads the messages, and a backslash as \\ so that the two stay apart.
std::string quotedText(std::string_view utf8);

// A path in the file system's own bytes as a message shows it: as quotedText(), and each byte
// that is no part of a UTF-8 character (a folder named in Latin-1) as \xHH.
std::string quotedPath(std::string_view bytes);

} // namespace messages
