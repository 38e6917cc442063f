// SPDX-License-Identifier: GPL-3.0-or-later
#include "Routing.h"

#include "store/ChooseVolume.h"
#include "text/Cp1251Bytes.h"
#include "text/Normalization.h"
#include "text/Utf8.h"

#include <string>

namespace routing {

std::string_view volumeOf(std::string_view line, bool raw) {
    std::string bytes;
    if (raw) {
        bytes = line;
    } else {
        const std::u16string spelt = normalization::asSpelt(utf8::toUtf16Replacing(line));
        bytes.reserve(spelt.size());
        for (std::size_t i = 0; i < spelt.size(); ++i) {
            const char16_t c = spelt[i];
            // A surrogate pair is one character outside the code page, and so one '?'.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < spelt.size() && spelt[i + 1] >= 0xDC00 &&
                spelt[i + 1] <= 0xDFFF)
                ++i;
            bytes.push_back(static_cast<char>(cp1251::fromUnicode(c)));
        }
    }
    cp1251::lowercaseInPlace(bytes);
    // A text may come to no bytes at all (a byte order mark alone): no volume.
    if (bytes.empty())
        return "-";
    const std::optional<std::string_view> volume = ChooseVolume(bytes);
    return volume ? *volume : std::string_view("-");
}

} // namespace routing
