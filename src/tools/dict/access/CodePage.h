// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <string_view>

// A single-byte Windows code page, the encoding of the text in a Jet 3 (Access 97) file.
class CodePage {
public:
    // The code page with this Windows number. Throws std::runtime_error naming the number when
    // it is not a single-byte code page that this program can decode.
    static CodePage byNumber(int number);
    static bool isSupported(int number);

    int number() const { return number_; }

    // Every byte has a character: one that the code page leaves undefined becomes the control
    // character of the same value, as on Windows, so nothing is lost or replaced.
    QString decode(std::string_view bytes) const;

private:
    CodePage(int number, const std::array<char16_t, 128>& upperHalf)
        : number_(number), upperHalf_(upperHalf) {}

    int number_;
    std::array<char16_t, 128> upperHalf_; // bytes 0x80..0xFF; 0x00..0x7F are ASCII in all
};
