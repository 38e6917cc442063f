// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Cp1251Bytes.h"

#include <QString>

#include <string>
#include <string_view>

// Text in the Windows-1251 code page and back.
namespace cp1251 {

QString decode(std::string_view bytes);
std::string encode(const QString& text);

} // namespace cp1251
