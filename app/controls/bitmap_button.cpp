// SPDX-License-Identifier: MIT
#include "app/controls/bitmap_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace verbalix::detail {

// Draws a push-button bevel and then a picture scaled to fit inside it. The constructor only
// stores the icon and turns focus off. Painting works out the picture's place from the current
// rectangle and asks the icon for a pixmap of that size, so a resize needs no stored state.
BitmapButton::BitmapButton(const QIcon& picture, QWidget* parent)
    : QAbstractButton(parent), picture_(picture) {
    setFocusPolicy(Qt::NoFocus);
}

QSize BitmapButton::sizeHint() const { return picture_.actualSize(QSize(1024, 1024)); }

void BitmapButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    // The picture fills the face inside the bevel, its proportions kept; the icon picks
    // the rendering that suits the screen's pixel density.
    const int inset = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this) + 1;
    const QRect face = rect().adjusted(inset, inset, -inset, -inset);
    // This size supplies only the proportions: a 100 x 50 picture in a 40 x 40 face is scaled to
    // 40 x 20 and then centred.
    QSize size = picture_.actualSize(QSize(1024, 1024));
    size.scale(face.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(face.center());
    if (isDown()) target.translate(1, 1);
    const QPixmap pixmap = picture_.pixmap(target.size(), devicePixelRatioF(),
                                           isEnabled() ? QIcon::Normal : QIcon::Disabled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, pixmap);
}

}  // namespace verbalix::detail
