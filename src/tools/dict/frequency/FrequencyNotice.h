// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace dict {

// The source and licence of the frequency lists (data/frequency/SOURCE.md), which a dictionary
// built with their figures names beside the notice of its words.
inline constexpr std::string_view kFrequencyNotice =
    R"(Frequency figures: the frequency lists of modern Russian by Serge Sharoff (University of Leeds), lemmas.num and word-forms.num as the Giella project keeps them (giellalt/lang-rus), licensed under the GNU General Public License version 3 (https://www.gnu.org/licenses/gpl-3.0.html). Only figures are taken from them: how common a word is, which puts the commoner of the words spelt alike first and the likelier reading of a word form first.
)";

} // namespace dict
