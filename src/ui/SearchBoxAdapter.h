// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lookup/SearchFlow.h"

class QLineEdit;

namespace ui {

// The search flow's view of the window's search box.
class SearchBoxAdapter : public lookup::SearchBox {
public:
    explicit SearchBoxAdapter(QLineEdit& edit) : edit_(edit) {}

    QString text() const override;
    // QLineEdit reports the change of its text before clear() returns, as the flow expects.
    void clear() override;

private:
    QLineEdit& edit_;
};

} // namespace ui
