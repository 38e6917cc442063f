// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/Speller.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace check {

// The texts of the command that users read, in their language: %1, %2 stand for the file and
// the line or the reason.
struct CommandTexts {
    std::string cannotRead = "cannot read %1: %2";
    std::string invalidUtf8 = "%1:%2: the text is not valid UTF-8";
    std::string noDictionary = "cannot open the dictionary: %1";
};

// `tarvel-query check [--json] [--list] [FILE...]`: every word of the files (standard input
// for none or "-", named "<stdin>") that the dictionary does not know, one a line, as
// "FILE:LINE:COLUMN: WORD: s1, s2, s3"; with --json one object a word, with --list the word
// alone. A file that cannot be read, or is not UTF-8, is told on `err` and nothing of it is
// reported; the other files are checked all the same. Exit status: 0 no word reported, 1 some,
// 2 bad arguments or a failure. `open` gives the dictionary, or throws std::exception saying
// why it cannot. The words of a long text are looked up on as many as `threads` threads.
// `leftToExit`: the dictionary and the answers are not given back at the end, for a program
// that ends straight after, whose ending gives them back at once.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const std::function<std::unique_ptr<Speller>()>& open,
        const CommandTexts& texts = {}, unsigned threads = 1, bool leftToExit = false);

// The threads a command's check of a long text takes: a few, as the machine has them.
unsigned checkThreads();

// The usage line.
inline constexpr const char* kUsage = "tarvel-query check [--json] [--list] [FILE...]";

} // namespace check
