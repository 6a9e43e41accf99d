// SPDX-License-Identifier: MIT
#include "app/controls/accessible_controls.h"

#include <QAccessibleWidget>

#include "app/controls/bitmap_button.h"
#include "app/controls/shade_frame.h"

namespace verbalix::detail {

// Compares the class name Qt passes with the meta-object names of two custom controls and wraps a
// match with its fixed role; null for other names lets Qt go on to its other factories.
QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    if (className == QLatin1String(ShadeFrame::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    if (className == QLatin1String(BitmapButton::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace verbalix::detail
