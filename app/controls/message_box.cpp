// SPDX-License-Identifier: MIT
#include "app/controls/message_box.h"

#include <array>

#include "job/user_side.h"

namespace verbalix::detail {

namespace {

using Button = QMessageBox::StandardButton;

// By the button bits, MB_OK to MB_RETRYCANCEL.
struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    // Ends up as the box's default button, so it has to be one of the buttons in the same row.
    Button first;
};
// The position of a row is the value of the low four style bits, so the order is fixed: 4 gives
// Yes and No, with Yes first.
const std::array<ButtonSet, 6> kButtonSets{{
    {Button::Ok, Button::Ok},
    {Button::Ok | Button::Cancel, Button::Ok},
    {Button::Abort | Button::Retry | Button::Ignore, Button::Abort},
    {Button::Yes | Button::No | Button::Cancel, Button::Yes},
    {Button::Yes | Button::No, Button::Yes},
    {Button::Retry | Button::Cancel, Button::Retry},
}};

// By the icon bits: none, MB_ICONSTOP, MB_ICONQUESTION, MB_ICONEXCLAMATION,
// MB_ICONINFORMATION.
constexpr std::array<QMessageBox::Icon, 5> kIcons{QMessageBox::NoIcon, QMessageBox::Critical,
                                                  QMessageBox::Question, QMessageBox::Warning,
                                                  QMessageBox::Information};

struct Answer {
    Button button;
    MessageBoxAnswer answer;
};
// Has a row for every button that kButtonSets can show, so the fallback in messageBoxAnswer is
// left for a box that ended without one.
constexpr std::array<Answer, 7> kAnswers{{
    {Button::Ok, MessageBoxAnswer::ok},
    {Button::Cancel, MessageBoxAnswer::cancel},
    {Button::Abort, MessageBoxAnswer::abort},
    {Button::Retry, MessageBoxAnswer::retry},
    {Button::Ignore, MessageBoxAnswer::ignore},
    {Button::Yes, MessageBoxAnswer::yes},
    {Button::No, MessageBoxAnswer::no},
}};

}  // namespace

// Splits the low byte into two table indexes and ignores all higher bits. For 0x24 the button
// index is 4 and the icon index 2: a Yes/No box with the question icon and Yes as its default.
MessageBoxLook messageBoxLook(unsigned style) {
    const unsigned buttonBits = style & 0x0Fu;
    const unsigned iconBits = (style & 0xF0u) >> 4;
    // Unknown bits fall back to a plain OK box without an icon rather than no button.
    const ButtonSet& set =
        buttonBits < kButtonSets.size() ? kButtonSets[buttonBits] : kButtonSets[0];
    const QMessageBox::Icon icon =
        iconBits < kIcons.size() ? kIcons[iconBits] : QMessageBox::NoIcon;
    return {set.buttons, set.first, icon};
}

MessageBoxAnswer messageBoxAnswer(QMessageBox::StandardButton button) {
    for (const Answer& a : kAnswers) {
        if (a.button == button) return a.answer;
    }
    return MessageBoxAnswer::cancel;  // closed without any button
}

QString messageBoxText(std::string_view text) {
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Pairs go first: if single carriage returns were replaced before them, each pair would turn
    // into two line breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar('\r'), QChar('\n'));
    return result;
}

// Builds the box without showing it. Both the returned pointer and owner, as the Qt parent, would
// delete the box, so it has to be destroyed before owner is.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, std::string_view text,
                                            std::string_view caption, unsigned style) {
    const MessageBoxLook look = messageBoxLook(style);
    auto box = std::make_unique<QMessageBox>(owner);
    box->setTextFormat(Qt::PlainText);
    box->setText(messageBoxText(text));
    box->setWindowTitle(messageBoxText(caption));
    box->setIcon(look.icon);
    box->setStandardButtons(look.buttons);
    // Must follow setStandardButtons(): the default is looked up among the buttons the box already
    // has.
    box->setDefaultButton(look.defaultButton);
    box->setWindowModality(owner == nullptr ? Qt::ApplicationModal : Qt::WindowModal);
    return box;
}

MessageBoxAnswer showMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                                unsigned style) {
    std::unique_ptr<QMessageBox> box = makeMessageBox(owner, text, caption, style);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // No button ended the box. NoButton has no row in kAnswers, so the answer becomes cancel.
    if (clicked == nullptr) return messageBoxAnswer(Button::NoButton);
    return messageBoxAnswer(box->standardButton(clicked));
}

}  // namespace verbalix::detail
