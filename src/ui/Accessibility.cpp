// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Accessibility.h"

#include "ui/Announcement.h"
#include "ui/SearchEdit.h"
#include "ui/SearchEditAccessible.h"
#include "ui/WordGrid.h"
#include "ui/WordGridAccessible.h"

#include <QAccessibleWidget>

namespace ui::accessibility {
namespace {

// Gives Qt accessible interfaces for chosen widgets, matched by class name. Qt asks with the
// object's own class first and then with its base classes, so a subclass can still match here;
// null leaves the choice to Qt.
QAccessibleInterface* create(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm1"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("ui::WordGrid"))
        return new WordGridAccessible(static_cast<WordGrid*>(object));
    if (className == QLatin1String("ui::SearchEdit"))
        return new SearchEditAccessible(static_cast<SearchEdit*>(object));
    if (className == QLatin1String("ui::Announcement"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    // The bar is a bare QWidget, so the class name alone cannot tell it from other widgets that
    // reach this test.
    if (className == QLatin1String("QWidget") && Announcement::isBar(object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    return nullptr;
}

} // namespace

void installFactory() {
    // A local static is initialised on the first call only, so later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(create);
        return true;
    }();
    (void)installed;
}

} // namespace ui::accessibility
