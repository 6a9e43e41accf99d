// SPDX-License-Identifier: MIT
// Builds a dialog window from a template: one widget per control in template order,
// placed by converting dialog units with the dialog font's metrics.
#pragma once

#include <QFont>
#include <QIcon>
#include <QRect>

#include <functional>
#include <vector>

#include "resources/dialog_template.h"

class QDialog;
class QPushButton;
class QWidget;

namespace verbalix::detail {

// Pixels per four horizontal and per eight vertical dialog units.
struct DialogBaseUnits {
    int x;  // average character width
    int y;  // character height
};

// The average width of the 52 letters, rounded, and the font's height.
DialogBaseUnits dialogBaseUnits(const QFont& font);
// a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c);
QRect dialogUnitsToPixels(const DialogRect& rect, DialogBaseUnits base);

struct BuiltControl {
    const ControlTemplate* item;
    QWidget* widget;
};

struct DialogBuildHooks {
    // Makes the push button of a template row; null: a plain QPushButton with its text.
    std::function<QPushButton*(const ControlTemplate&, QWidget* parent)> makePushButton;
    // The picture of a library button, looked up by bitmap id.
    std::function<QIcon(int bitmapId)> bitmap;
    // Called when a push button is clicked, with its id.
    std::function<void(int id)> command;
};

// Sets the dialog's caption, size and flags and creates its controls; the first control
// of the template lies on top, tab stops are visited in template order, and a push
// button with the default bit is the dialog's default button.
std::vector<BuiltControl> buildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                                      const DialogBuildHooks& hooks);

}  // namespace verbalix::detail
