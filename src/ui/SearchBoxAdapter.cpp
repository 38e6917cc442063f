// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SearchBoxAdapter.h"

#include <QLineEdit>

namespace ui {

// Reads the edit afresh at each call, so no copy can go stale.
QString SearchBoxAdapter::text() const {
    return edit_.text();
}

void SearchBoxAdapter::clear() {
    edit_.clear();
}

} // namespace ui
