// SPDX-License-Identifier: GPL-3.0-or-later
#include "Json.h"

#include <cstdio>

namespace json {

std::string string(std::string_view utf8) {
    std::string out;
    out.reserve(static_cast<size_t>(utf8.size()) + 2);
    out.push_back('"');
    for (const char ch : utf8) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // characters below, so UTF-8 letters would be escaped.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
    return out;
}

} // namespace json
