// SPDX-License-Identifier: MIT
// The faces of the two convert buttons: no text (the label beside each says what it
// does), a picture drawn as vectors so it stays sharp at any pixel density, in filled
// colours with dark outlines that read on light and dark button faces alike.
#pragma once

#include <QPushButton>

namespace verbalix {

enum class ConvertFace {
    oldFashioned,  // a quill over a parchment scroll
    modern,        // a speech bubble with a heart
};

class ConvertButton : public QPushButton {
public:
    ConvertButton(ConvertFace face, QWidget* parent);

    ConvertFace face() const { return face_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ConvertFace face_;
};

}  // namespace verbalix
