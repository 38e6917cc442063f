// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Messages.h"

#include "text/Utf8.h"

#include <atomic>

namespace messages {
namespace {

// Fetches the engine's messages and puts together the text that is shown. translate() gives the
// pattern and arg() fills it, while quotedText() and quotedPath() prepare outside text to be
// passed as arguments. The pointer here is the only shared state.
std::atomic<Translator> installed{nullptr};

} // namespace

void setTranslator(Translator translator) {
    installed.store(translator, std::memory_order_release);
}

std::string translate(const char* context, const char* source) {
    // Loaded once, so that the null test and the call see the same pointer.
    if (const Translator t = installed.load(std::memory_order_acquire)) {
        std::string translated = t(context, source);
        if (!translated.empty())
            return translated;
    }
    return source;
}

std::string arg(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // Without an argument only the '%' is copied below, and the digit follows on the next
            // turn. A marker has one digit: "%10" is %1 and then "0".
            if (n < args.size()) {
                out += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string quotedText(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through, which keeps UTF-8 sequences whole. ESC (0x1B) becomes
        // \x1B.
        if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

std::string quotedPath(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Only a guess from the lead byte, which valid() confirms. Latin-1 "é" (0xE9) before "t"
        // guesses 3 and fails, so that byte alone is escaped and reading resumes at "t".
        const std::size_t length = b < 0x80             ? 1
                                   : (b & 0xE0) == 0xC0 ? 2
                                   : (b & 0xF0) == 0xE0 ? 3
                                                        : 4;
        const std::string_view character = bytes.substr(i, length);
        if (character.size() == length && utf8::valid(character)) {
            out += quotedText(character);
            i += length;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
            ++i;
        }
    }
    return out;
}

} // namespace messages
