// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessibility.h"

#include "ui/WordGrid.h"
#include "ui/WordGridAccessible.h"

#include <QAccessibleWidget>

namespace ui::accessibility {
namespace {

// Qt asks with an object's class name, and the casts rely on that name alone, so these strings
// must match the classes exactly.
QAccessibleInterface* create(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm1"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("ui::WordGrid"))
        return new WordGridAccessible(static_cast<WordGrid*>(object));
    // Null leaves the object to Qt's other factories and defaults.
    return nullptr;
}

} // namespace

void installFactory() {
    // The static is initialised on the first call only, so later calls do not register the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(create);
        return true;
    }();
    (void)installed;
}

} // namespace ui::accessibility
