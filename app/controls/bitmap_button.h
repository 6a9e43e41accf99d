// SPDX-License-Identifier: MIT
// A button whose face is a picture. It takes no focus; what a click does is up to its
// owner (the main dialog's picture does nothing).
#pragma once

#include <QAbstractButton>
#include <QIcon>

namespace verbalix::detail {

class BitmapButton : public QAbstractButton {
    Q_OBJECT

public:
    BitmapButton(const QIcon& picture, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon picture_;
};

}  // namespace verbalix::detail
