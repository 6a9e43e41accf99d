// SPDX-License-Identifier: MIT
// The grey recessed frame that groups controls. It only draws its edge: whatever lies
// inside shows through, and it never takes a click or the focus.
#pragma once

#include <QWidget>

namespace verbalix::detail {

class ShadeFrame : public QWidget {
    Q_OBJECT

public:
    explicit ShadeFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace verbalix::detail
