// SPDX-License-Identifier: MIT
#include "app/dialog_builder.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "app/controls/bitmap_button.h"
#include "app/controls/shade_frame.h"

namespace verbalix::detail {

namespace {

// Turns a dialog template into live Qt widgets. buildDialog sets up the window, measures the
// dialog's font for the base units, then has makeControl create a widget for each row, converts
// the row's rectangle to pixels and lets fitText adjust static text. Special push buttons,
// pictures and click handling come from the caller's hooks, each of which may be empty. The
// returned entries point into the template, which must therefore outlive them.
QString fromTemplate(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* makeControl(QDialog& dialog, const ControlTemplate& item, const DialogBuildHooks& hooks) {
    switch (item.kind) {
        case ControlKind::pushButton: {
            QPushButton* button =
                hooks.makePushButton ? hooks.makePushButton(item, &dialog) : nullptr;
            if (button == nullptr) button = new QPushButton(fromTemplate(item.text), &dialog);
            button->setDefault((item.style & kBsDefPushButton) != 0);
            if (hooks.command) {
                const int id = item.id;
                // The hook and the id are copied into the lambda, because a click comes long after
                // hooks and item were passed in. The dialog is the context, so the connection ends
                // with it.
                QObject::connect(button, &QPushButton::clicked, &dialog,
                                 [command = hooks.command, id] { command(id); });
            }
            return button;
        }
        case ControlKind::staticText: {
            auto* label = new QLabel(fromTemplate(item.text), &dialog);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case ControlKind::shadeFrame:
            return new ShadeFrame(&dialog);
        case ControlKind::bitmapButton: {
            const QIcon picture = hooks.bitmap ? hooks.bitmap(item.id + kBitmapIdOffset) : QIcon();
            auto* button = new BitmapButton(picture, &dialog);
            button->setAccessibleName(fromTemplate(item.text));
            return button;
        }
    }
    // buildDialog uses the result without a null test, so a new ControlKind needs its own case
    // above.
    return nullptr;
}

// Fonts differ in their proportions, and a text that fitted its box in the font the
// template was made for may not fit in this one. Rather than lose its end, the text is set
// a little smaller (down to 85 %), and only when that is not enough does its box grow, up
// to the dialog's edge.
void fitText(QWidget& label, std::string_view text, QRect& place, int dialogWidth) {
    const QString shown = fromTemplate(text);
    auto width = [&shown](const QFont& f) { return QFontMetrics(f).horizontalAdvance(shown) + 1; };
    QFont font = label.font();
    if (width(font) <= place.width()) return;
    const qreal full = font.pointSizeF();
    // pointSizeF() is -1 for a font sized in pixels; such a font keeps its size and only the box
    // grows.
    if (full > 0) {
        // Goes down in quarter points and stops at the first size that fits: from 12 pt it tries
        // 11.75, 11.5 and so on, to 10.25 at the lowest, since the limit is 10.2.
        for (qreal size = full - 0.25; size >= full * 0.85 && width(font) > place.width();
             size -= 0.25) {
            font.setPointSizeF(size);
        }
        label.setFont(font);
    }
    // A box 40 wide at x = 150 in a dialog 200 wide grows to 50 for a text of 70. The outer max
    // keeps a box from becoming narrower than its template says.
    place.setWidth(std::max(place.width(), std::min(width(font), dialogWidth - place.x())));
}

}  // namespace

DialogBaseUnits dialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 26 is half of 52 and makes the integer division round to nearest: 390 pixels give 416 /
    // 52 = 8 for a true average of 7.5.
    return {(letters + 26) / 52, metrics.height()};
}

int mulDiv(int a, int b, int c) {
    // Widened before multiplying, as the product of two ints may not fit an int.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Division truncates towards zero, so the half is added on the product's own side: 3 * 1 / 2
    // gives 2 and -3 * 1 / 2 gives -2. This holds for a positive c.
    const long long rounded = product >= 0 ? (product + half) / c : (product - half) / c;
    return static_cast<int>(rounded);
}

// With base units of 7 x 16, a width of 50 becomes 87.5, rounded to 88 pixels, and a height of 14
// becomes 28.
QRect dialogUnitsToPixels(const DialogRect& rect, DialogBaseUnits base) {
    return {mulDiv(rect.x, base.x, 4), mulDiv(rect.y, base.y, 8), mulDiv(rect.width, base.x, 4),
            mulDiv(rect.height, base.y, 8)};
}

std::vector<BuiltControl> buildDialog(QDialog& dialog, const DialogTemplate& dialogTemplate,
                                      const DialogBuildHooks& hooks) {
    dialog.setWindowTitle(fromTemplate(dialogTemplate.caption));
    dialog.setObjectName(fromTemplate(dialogTemplate.windowClass));
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (dialogTemplate.style & kWsSysMenu) flags |= Qt::WindowSystemMenuHint;
    if (dialogTemplate.style & kWsMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    // Changing the flags hides a window that is already showing, so the dialog is to be shown
    // after it is built.
    dialog.setWindowFlags(flags);

    // Measured once: the dialog's font has to be set before this call, and a later change of font
    // moves nothing.
    const DialogBaseUnits base = dialogBaseUnits(dialog.font());
    const QRect frame = dialogUnitsToPixels(dialogTemplate.rect, base);
    if (dialogTemplate.style & kWsThickFrame) {
        dialog.setMinimumSize(frame.size());
        dialog.resize(frame.size());
    } else {
        dialog.setFixedSize(frame.size());
    }
    dialog.setSizeGripEnabled(false);

    std::vector<BuiltControl> built;
    built.reserve(dialogTemplate.controls.size());
    QWidget* previousTabStop = nullptr;
    for (const ControlTemplate& item : dialogTemplate.controls) {
        QWidget* widget = makeControl(dialog, item, hooks);
        QRect place = dialogUnitsToPixels(item.rect, base);
        if (item.kind == ControlKind::staticText) fitText(*widget, item.text, place, frame.width());
        widget->setGeometry(place);
        // The template's bit overrides the focus policy a control chose in its constructor. Each
        // tab stop is linked to the one before it, so rows without the bit drop out of the chain.
        if (item.style & kWsTabStop) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        // An explicit hide also lasts when the dialog is shown later, which would otherwise show
        // its children.
        widget->setVisible((item.style & kWsVisible) != 0);
        built.push_back({&item, widget});
    }
    // Raise from the last to the first, so that the first control ends on top.
    for (auto it = built.rbegin(); it != built.rend(); ++it) it->widget->raise();
    return built;
}

}  // namespace verbalix::detail
