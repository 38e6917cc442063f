// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePage.h"

#include "lookup/Cp1251.h"

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace {

// The iconv name of a Windows code page number, or nullptr. Only single-byte code pages whose
// lower half is ASCII: the double-byte Far East pages need a different decoder.
const char* iconvName(int number) {
    switch (number) {
    case 437: return "CP437";
    case 737: return "CP737";
    case 775: return "CP775";
    case 850: return "CP850";
    case 852: return "CP852";
    case 855: return "CP855";
    case 857: return "CP857";
    case 860: return "CP860";
    case 861: return "CP861";
    case 862: return "CP862";
    case 863: return "CP863";
    case 865: return "CP865";
    case 866: return "CP866";
    case 869: return "CP869";
    case 874: return "CP874";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1252: return "CP1252";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28591: return "ISO-8859-1";
    case 28592: return "ISO-8859-2";
    case 28593: return "ISO-8859-3";
    case 28594: return "ISO-8859-4";
    case 28595: return "ISO-8859-5";
    case 28596: return "ISO-8859-6";
    case 28597: return "ISO-8859-7";
    case 28598: return "ISO-8859-8";
    case 28599: return "ISO-8859-9";
    case 28603: return "ISO-8859-13";
    case 28605: return "ISO-8859-15";
    default: return nullptr;
    }
}

// Asks iconv for the character of each upper-half byte, one byte at a time.
std::array<char16_t, 128> tableFromIconv(const char* name, int number) {
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("code page " + std::to_string(number) +
                                 " is not available on this system");
    std::array<char16_t, 128> table{};
    for (int i = 0; i < 128; ++i) {
        char in = static_cast<char>(0x80 + i);
        unsigned char out[4] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // A byte the code page leaves undefined, or one that needs two UTF-16 units (none of
        // these pages has such a byte), keeps its own value.
        table[i] = rc == static_cast<size_t>(-1) || sizeof out - outLeft != 2
                       ? static_cast<char16_t>(0x80 + i)
                       : static_cast<char16_t>(out[0] | out[1] << 8);
    }
    iconv_close(cd);
    return table;
}

} // namespace

bool CodePage::isSupported(int number) {
    return iconvName(number) != nullptr;
}

CodePage CodePage::byNumber(int number) {
    const char* name = iconvName(number);
    if (!name)
        throw std::runtime_error("code page " + std::to_string(number) +
                                 " is not a single-byte code page this program can read");
    std::array<char16_t, 128> table{};
    if (number == 1251) {
        // The project's own Windows-1251 table, so that imported text matches what the search
        // box and the routing rule make of the same bytes.
        for (int i = 0; i < 128; ++i)
            table[i] = cp1251::toUnicode(static_cast<unsigned char>(0x80 + i));
    } else {
        table = tableFromIconv(name, number);
    }
    return CodePage(number, table);
}

QString CodePage::decode(std::string_view bytes) const {
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *p++ = b < 0x80 ? char16_t(b) : upperHalf_[b - 0x80];
    }
    return out;
}
