// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Catalogue.h"

#include "catalogue/LocaleVariables.h"
#include "catalogue/Table.h"
#include "text/Messages.h"

#include <algorithm>
#include <tuple>

namespace catalogue {
namespace detail {

// Translates messages by binary search in a table sorted by context, then source;
// installForEnvironment() makes russian() the translator, which copies the view find() returns
// into a string.
std::string_view find(std::span<const Entry> table, std::string_view context,
                      std::string_view source) {
    const auto key = std::tie(context, source);
    const auto at =
        std::lower_bound(table.begin(), table.end(), key, [](const Entry& e, const auto& k) {
            return std::tie(e.context, e.source) < k;
        });
    // For a missing key the search stops at the next greater entry or at the end, so the end is
    // tested before the entry is compared.
    if (at == table.end() || at->context != context || at->source != source)
        return {};
    return at->translation;
}

} // namespace detail

std::string russian(const char* context, const char* source) {
    // Building a string_view from a null pointer is undefined, so null is answered before find().
    if (!context || !source)
        return {};
    return std::string(detail::find(detail::russianTable(), context, source));
}

bool installForEnvironment() {
    if (!asksForRussian(LocaleVariables::ofProcess()))
        return false;
    messages::setTranslator(russian);
    return true;
}

} // namespace catalogue
