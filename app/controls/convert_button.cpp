// SPDX-License-Identifier: MIT
#include "app/controls/convert_button.h"

#include <algorithm>

#include <QDropEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

namespace verbalix::detail {

namespace {

// Both faces are drawn on a 32 x 20 grid, the buttons' shape in dialog units.
constexpr qreal kGridWidth = 32;
constexpr qreal kGridHeight = 20;

// Coordinates are grid units: paintEvent has already moved and scaled the painter, so the pen
// widths grow with the button too. The pen and brush set here stay behind until paintEvent
// restores the painter.
void drawScroll(QPainter& p) {
    const QColor parchment(0xf1, 0xdf, 0xb0);
    const QColor ink(0x5a, 0x3a, 0x16);
    p.setPen(QPen(ink, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(parchment);
    QPainterPath sheet;
    sheet.moveTo(7, 5);
    sheet.cubicTo(12, 4, 18, 6, 24, 5);
    sheet.lineTo(24, 16);
    sheet.cubicTo(18, 17, 12, 15, 7, 16);
    sheet.closeSubpath();
    p.drawPath(sheet);
    // The rolled ends.
    p.drawEllipse(QRectF(5, 4, 3.2, 13));
    p.drawEllipse(QRectF(22.8, 4, 3.2, 13));
    // Lines of writing.
    p.setPen(QPen(ink, 0.8, Qt::SolidLine, Qt::RoundCap));
    // The lines at 8 and 10.5 run to x = 20; the one at 13 stops at 16, short of the quill's tip
    // at (17, 14).
    for (qreal y : {8.0, 10.5, 13.0}) p.drawLine(QPointF(10, y), QPointF(y < 12 ? 20 : 16, y));
    // The quill, its nib on the last line.
    const QColor feather(0xb0, 0x22, 0x22);
    QPainterPath quill;
    quill.moveTo(17, 14);
    quill.cubicTo(20, 9, 24, 4, 29, 1.5);
    quill.cubicTo(28, 6, 24, 10, 17, 14);
    p.setPen(QPen(QColor(0x40, 0x10, 0x10), 0.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(feather);
    p.drawPath(quill);
    p.drawLine(QPointF(17, 14), QPointF(26, 4.5));
}

void drawBubble(QPainter& p) {
    const QColor fill(0x2f, 0x7d, 0xd1);
    const QColor edge(0x10, 0x32, 0x62);
    p.setPen(QPen(edge, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(6, 2.5, 20, 12), 4, 4);
    QPainterPath tail;
    tail.moveTo(10, 13);
    tail.lineTo(8.5, 18);
    tail.lineTo(15, 13.5);
    tail.closeSubpath();
    // United into one path, so that a single outline runs round both; drawn apart, the top of the
    // tail would show as a line inside the bubble.
    p.drawPath(bubble.united(tail));
    // A heart: the gentlest thing a sentence can say.
    QPainterPath heart;
    // Starts at the lower tip, climbs the left side to the notch at (16, 6.6) and comes back down
    // the right as its mirror image about x = 16.
    heart.moveTo(16, 12);
    heart.cubicTo(11, 9, 11.5, 5, 14, 5);
    heart.cubicTo(15, 5, 15.7, 5.6, 16, 6.6);
    heart.cubicTo(16.3, 5.6, 17, 5, 18, 5);
    heart.cubicTo(20.5, 5, 21, 9, 16, 12);
    p.setPen(QPen(QColor(0x80, 0x10, 0x30), 0.6));
    p.setBrush(QColor(0xff, 0xf4, 0xf6));
    p.drawPath(heart);
}

}  // namespace

ConvertButton::ConvertButton(ConvertFace face, QWidget* parent)
    : QPushButton(parent), face_(face) {}

void ConvertButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style still draws the bevel and the button's states; without text in the option, the
    // face stays free for the picture.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The smaller ratio keeps the whole grid inside the face: 64 x 50 pixels give min(2, 2.5) = 2,
    // so a picture of 64 x 40.
    const qreal scale = std::min(face.width() / kGridWidth, face.height() / kGridHeight);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // QRect::center() names a whole pixel, and the added half leads to that pixel's middle: a face
    // 65 wide starting at 0 has its centre at 32, its true middle at 32.5.
    painter.translate(face.center().x() + 0.5 - kGridWidth * scale / 2,
                      face.center().y() + 0.5 - kGridHeight * scale / 2);
    // Comes before scale(), so the pressed picture moves by one pixel and not by one grid unit.
    if (isDown()) painter.translate(1, 1);
    painter.scale(scale, scale);
    if (!isEnabled()) painter.setOpacity(0.45);
    if (face_ == ConvertFace::oldFashioned) {
        drawScroll(painter);
    } else {
        drawBubble(painter);
    }
    // Drops the shift, scale and opacity; the drop highlight below is laid out in widget pixels
    // and must not inherit them.
    painter.restore();

    if (litForDrop_) {
        // The selection colour over the face and a thick edge in it: "drop here".
        painter.setRenderHint(QPainter::Antialiasing);
        QColor wash = palette().color(QPalette::Highlight);
        wash.setAlpha(100);
        // The inset of 1.5 is half the pen's width of 3, which keeps the whole stroke inside the
        // widget.
        const QRectF edge = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
        painter.setBrush(wash);
        painter.drawRoundedRect(edge, 3, 3);
    }
}

void ConvertButton::setDropHandler(std::function<void(const DropContents&)> handler) {
    dropHandler_ = std::move(handler);
    // With an empty handler the widget stops accepting drops, so Qt sends it no drags at all.
    setAcceptDrops(static_cast<bool>(dropHandler_));
}

void ConvertButton::setLit(bool lit) {
    if (lit == litForDrop_) return;
    litForDrop_ = lit;
    update();
}

namespace {

// Takes the drag as a copy, or not at all when the source cannot copy.
bool takeAsCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction)) return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

void ConvertButton::dragEnterEvent(QDragEnterEvent* event) {
    const DropContents contents = readDrop(*event->mimeData());
    // takeAsCopy() stands last because it accepts the event: it may run only once the other tests
    // have passed.
    if (!dropHandler_ || !isEnabled() || (contents.files.isEmpty() && contents.refusal.isEmpty()) ||
        !takeAsCopy(event)) {
        event->ignore();
        return;
    }
    // A drag that will be refused gets this far as well; taken() is false for it, so the face
    // stays unlit.
    setLit(contents.taken());
}

void ConvertButton::dragMoveEvent(QDragMoveEvent* event) {
    // Moves arrive only after the drag was accepted on entry, so the contents need no second
    // reading; just the copy action has to be set again.
    if (!takeAsCopy(event)) event->ignore();
}

void ConvertButton::dragLeaveEvent(QDragLeaveEvent*) { setLit(false); }

void ConvertButton::dropEvent(QDropEvent* event) {
    // No leave event follows a drop, so the light goes out here, ahead of the early return.
    setLit(false);
    if (!dropHandler_ || !takeAsCopy(event)) {
        event->ignore();
        return;
    }
    // The jobs run after the drop has ended: the file manager waits for its answer, and a
    // job's boxes would keep it waiting.
    QTimer::singleShot(0, this, [handler = dropHandler_, contents = readDrop(*event->mimeData())] {
        handler(contents);
    });
}

}  // namespace verbalix::detail
