// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputLine.h"

#include "text/Messages.h"

namespace input_line {

namespace {

constexpr std::size_t kQuotedBytes = 40;

// The first `most` bytes of `line`, back to the first byte of a character cut there (a UTF-8
// continuation byte is 10xxxxxx); bytes that are no UTF-8 are cut where they are.
std::string_view cut(std::string_view line, std::size_t most) {
    if (line.size() <= most)
        return line;
    std::size_t end = most;
    while (end > most - 3 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    return line.substr(0, end);
}

} // namespace

std::string_view startOf(std::string_view line) {
    return cut(line, kQuotedBytes);
}

std::string_view headOf(std::string_view line) {
    return cut(line, kMaxBytes);
}

std::string passedOver(std::string_view start, std::uint64_t bytes) {
    return messages::arg(messages::translate("tarvel-query",
                                             "a line of %1 bytes is passed over: no word is that "
                                             "long (\"%2…\")"),
                         {std::to_string(bytes), messages::quotedText(start)});
}

Read next(std::istream& in, std::string& line, std::uint64_t& bytes) {
    line.clear();
    bytes = 0;
    // As std::getline(): what is written to the stream tied to `in` (std::cout to std::cin) is
    // written out before a read that may wait.
    const std::istream::sentry ready(in, true);
    std::streambuf* source = in.rdbuf();
    if (!ready || !source) {
        in.setstate(std::ios::failbit);
        return Read::End;
    }
    bool any = false;
    for (;;) {
        const std::streambuf::int_type c = source->sbumpc();
        if (std::streambuf::traits_type::eq_int_type(c, std::streambuf::traits_type::eof())) {
            in.setstate(std::ios::eofbit);
            if (!any) {
                in.setstate(std::ios::failbit);
                return Read::End;
            }
            break;
        }
        any = true;
        const char ch = std::streambuf::traits_type::to_char_type(c);
        if (ch == '\n')
            break;
        ++bytes;
        if (line.size() < kMaxBytes + 1)
            line += ch;
    }
    if (bytes <= kMaxBytes)
        return Read::Line;
    line.resize(headOf(line).size());
    return Read::TooLong;
}

} // namespace input_line
