// SPDX-License-Identifier: MIT
#include "app/controls/shade_frame.h"

#include <QPainter>
#include <QPalette>

namespace verbalix::detail {

ShadeFrame::ShadeFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ShadeFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A chiselled groove: dark above and left, light below and right, twice, so that it
    // reads as recessed in light and dark colour schemes alike.
    painter.setPen(QPen(pal.color(QPalette::Dark), 1));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(QPen(pal.color(QPalette::Light), 1));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(pal.color(QPalette::Light), 1));
    painter.drawLine(inner.topLeft(), inner.topRight());
    painter.drawLine(inner.topLeft(), inner.bottomLeft());
    painter.setPen(QPen(pal.color(QPalette::Dark), 1));
    painter.drawLine(inner.bottomLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomRight());
}

}  // namespace verbalix::detail
