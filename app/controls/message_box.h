// SPDX-License-Identifier: MIT
// Message boxes with the old window-system style bits: the low four bits choose the
// buttons, the next four the icon, and the answer names the button pressed.
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>
#include <string_view>

#include "job/user_side.h"

namespace verbalix::detail {

struct MessageBoxLook {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;  // the first button, as without a DEFBUTTON bit
    QMessageBox::Icon icon;
};

MessageBoxLook messageBoxLook(unsigned style);
// The answer for a pressed button; a box closed without one (Escape or the
// window's close button on a box that has no escape) counts as its escape button.
MessageBoxAnswer messageBoxAnswer(QMessageBox::StandardButton button);
// Bytes as UTF-8; a carriage return, alone or before a line feed, becomes a line break.
QString messageBoxText(std::string_view text);

// A modal box, shown as plain text (a path with '<' in it stays a path). With no owner it
// is modal to the whole program, otherwise to the owner's window.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, std::string_view text,
                                            std::string_view caption, unsigned style);
// Shows the box, waits for the user and returns the answer.
MessageBoxAnswer showMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                                unsigned style);

}  // namespace verbalix::detail
