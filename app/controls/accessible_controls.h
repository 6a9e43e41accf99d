// SPDX-License-Identifier: MIT
// What assistive technology is told of the controls that Qt does not know: a shade frame
// is a group, and the picture is a picture (clicking it does nothing, so it is no button).
#pragma once

class QObject;
class QAccessibleInterface;
class QString;

namespace verbalix::detail {

// For QAccessible::installFactory.
QAccessibleInterface* accessibleControl(const QString& className, QObject* object);

}  // namespace verbalix::detail
