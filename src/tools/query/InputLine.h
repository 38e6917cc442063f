// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

// The lines of standard input that `tarvel-query lookup -` reads as words and `route` as texts,
// within a bound: a line far longer than any word (a file that is no word list, a stream
// without line breaks) is never held whole. `lookup` passes it over with a message quoting its
// start; `route`, which reads no more than a text's first characters, routes its head. The
// quick look-up and the full tool read by the same rule.
namespace input_line {

// The most bytes of a line read as a word, its line break not counted: sixty-four times the
// longest headword a dictionary holds (store_sql::kMaxHeadwordBytes), so that no spelling of
// one, with marks or decomposed letters, comes near it.
inline constexpr std::size_t kMaxBytes = 64 * 1024;

// The start of a line passed over that its message quotes: a few dozen bytes, cut where a
// character begins.
std::string_view startOf(std::string_view line);
// The head of a line over kMaxBytes that is kept: at most kMaxBytes, cut where a character
// begins.
std::string_view headOf(std::string_view line);

// The message for a line of `bytes` bytes passed over, `start` its first bytes (startOf()), in
// the user's language, without the program's name.
std::string passedOver(std::string_view start, std::uint64_t bytes);

// The next line of `in` without its line break: Line, End at the end of the input, or TooLong
// for a line over kMaxBytes, read to its end, `line` then holding its head (headOf()) and
// `bytes` its length.
enum class Read { Line, TooLong, End };
Read next(std::istream& in, std::string& line, std::uint64_t& bytes);

} // namespace input_line
