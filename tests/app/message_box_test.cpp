// SPDX-License-Identifier: MIT
// Message boxes: the style bits' buttons and icon, the answers, and the real box.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include "app/controls/message_box.h"
#include "job/user_side.h"

namespace verbalix::detail {
namespace {

using Button = QMessageBox::StandardButton;

// The last hex digit of the style picks the buttons and the one before it the icon: 0x43 is 3 for
// Yes, No and Cancel plus 0x40 for the information icon. In each row the first button is the
// default.
TEST(MessageBoxLook, StyleBitsChooseButtonsAndIcon) {
    const struct {
        unsigned style;
        QMessageBox::StandardButtons buttons;
        Button first;
        QMessageBox::Icon icon;
    } cases[] = {
        {0x30, Button::Ok, Button::Ok, QMessageBox::Warning},                // failure messages
        {0x04, Button::Yes | Button::No, Button::Yes, QMessageBox::NoIcon},  // completion
        {0x10, Button::Ok, Button::Ok, QMessageBox::Critical},               // start-up
        {0x21, Button::Ok | Button::Cancel, Button::Ok, QMessageBox::Question},
        {0x43, Button::Yes | Button::No | Button::Cancel, Button::Yes, QMessageBox::Information},
        {0x05, Button::Retry | Button::Cancel, Button::Retry, QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        const MessageBoxLook look = messageBoxLook(c.style);
        // The style is printed in decimal on failure, so 0x30 appears as 48, the same number as in
        // the job log.
        EXPECT_EQ(look.buttons, c.buttons) << c.style;
        EXPECT_EQ(look.defaultButton, c.first) << c.style;
        EXPECT_EQ(look.icon, c.icon) << c.style;
    }
}

// "\r\n" counts as one break, but in "\n\r" the carriage return stands alone after the line feed
// and gives a second one. The last row shows that the input bytes are read as UTF-8.
TEST(MessageBoxText, CarriageReturnIsALineBreak) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {" Translation is in the file /t/OLDSTYLE.TMP\rDo you wish to to view the translation?",
         " Translation is in the file /t/OLDSTYLE.TMP\nDo you wish to to view the translation?"},
        {"a\r\nb", "a\nb"},
        {"a\n\rb", "a\n\nb"},
        {"caf\xc3\xa9", "caf\u00e9"},
    };
    for (const auto& c : cases) EXPECT_EQ(messageBoxText(c.in), QString::fromUtf8(c.out));
}

// File names may contain markup characters, so the tags must appear literally in the text. The box
// is built here but never shown.
TEST(MessageBox, IsModalToItsOwnerAndShowsPlainText) {
    QWidget owner;
    const auto box = makeMessageBox(&owner, "/tmp/<b>x</b>\rnext", "Done!", kMbYesNo);
    EXPECT_EQ(box->parentWidget(), &owner);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->windowTitle(), "Done!");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), "/tmp/<b>x</b>\nnext");
    // Without an owner there is no window to block, so the box blocks the whole application.
    EXPECT_EQ(
        makeMessageBox(nullptr, "BWCC.DLL not found.", "Hello!", kMbIconStop)->windowModality(),
        Qt::ApplicationModal);
}

// The real box, answered by a click or a key while it waits.
TEST(MessageBox, ReturnsTheButtonPressed) {
    const struct {
        unsigned style;
        Button press;  // NoButton: Escape
        MessageBoxAnswer answer;
    } cases[] = {
        {kMbYesNo, Button::Yes, MessageBoxAnswer::yes},
        {kMbYesNo, Button::No, MessageBoxAnswer::no},
        // Escape is No: never a Yes by accident.
        {kMbYesNo, Button::NoButton, MessageBoxAnswer::no},
        {kMbOk | kMbIconExclamation, Button::Ok, MessageBoxAnswer::ok},
        {kMbOk | kMbIconExclamation, Button::NoButton, MessageBoxAnswer::ok},
    };
    for (const auto& c : cases) {
        // Queued before the call below because showMessageBox blocks until answered; the timer
        // fires inside the box's own event loop, where the box is the active modal widget.
        QTimer::singleShot(0, [press = c.press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (press == Button::NoButton) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                box->button(press)->click();
            }
        });
        // Escape gives No where there are Yes and No buttons, and Ok where Ok is the only button.
        EXPECT_EQ(showMessageBox(nullptr, "text", "caption", c.style), c.answer) << c.style;
    }
}

}  // namespace
}  // namespace verbalix::detail
