// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace dict {

// The attribution and licence of the OpenCorpora data, which must travel with every copy.
inline constexpr std::string_view kOpenCorporaNotice =
    R"(Word forms and grammatical tags: the morphological dictionary of OpenCorpora (http://opencorpora.org), version 0.92, revision 394551, by the OpenCorpora project and its contributors, as compiled in the npm package az 0.2.3 (MIT licence, by Denis Olshin).
Словарь OpenCorpora распространяется на условиях лицензии Creative Commons «Attribution-ShareAlike» 3.0.
The OpenCorpora dictionary is licensed under the Creative Commons Attribution-ShareAlike 3.0 licence (CC BY-SA 3.0): https://creativecommons.org/licenses/by-sa/3.0/
)";

} // namespace dict
