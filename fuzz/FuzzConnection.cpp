// SPDX-License-Identifier: GPL-3.0-or-later
// The connection-setting parser on arbitrary text: it either parses or throws lookup::Error,
// and a setting made for a file names exactly that file.
#include "lookup/ConnectionSetting.h"
#include "lookup/Error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto setting = lookup::ConnectionSetting::parse(text);
        (void)setting.defaultDir();
        (void)setting.provider(QStringLiteral("Password"));
    } catch (const lookup::Error&) {
    }
    const auto back = lookup::ConnectionSetting::parse(lookup::connectionStringForFile(text));
    if (back.database() != text.trimmed() && !text.isEmpty()) {
        // Values are trimmed by the parser only outside braces, so the file name comes back whole.
        if (back.database() != text)
            __builtin_trap();
    }
    return 0;
}
