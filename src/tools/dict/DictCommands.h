// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <vector>

namespace dict {

// Shares the usage text of the whole program and the type that pairs a subcommand's name with its
// function; runImport() prints this text to standard error after its own message when parsing
// fails.
inline constexpr const char* kUsage =
    "usage: tarvel-dict build [--force] [--notice FILE] [--stress TABLE] [--frequency DIR]\n"
    "                         [--capitals DIC] DICTS OUT.sqlite\n"
    "                                                build a dictionary from the OpenCorpora\n"
    "                                                data of the npm package az (its dicts/),\n"
    "                                                with the stress marks of TABLE\n"
    "       tarvel-dict build [--force] [--notice FILE] [DIC AFF] OUT.sqlite\n"
    "                                                build a dictionary from hunspell data\n"
    "       tarvel-dict import [--force] FILE.mdb OUT.sqlite [--codepage N]\n"
    "                                                copy the volumes of an Access file\n";

struct Command {
    // Not owned: the characters must outlive the entry, as a string literal does.
    const char* name;
    // `args` starts after the subcommand's name, since runImport() counts every non-option as an
    // operand and accepts exactly two. This type also picks the one-argument overload of
    // runBuild().
    int (*run)(const QStringList& args); // exit status
};

// The commands this build has.
std::vector<Command> commands();

} // namespace dict
