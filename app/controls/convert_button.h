// SPDX-License-Identifier: MIT
// The faces of the two convert buttons: no text (the label beside each says what it
// does), a picture drawn as vectors so it stays sharp at any pixel density, in filled
// colours with dark outlines that read on light and dark button faces alike.
//
// A button with a drop handler takes files dropped onto it: while a drag of files it will
// take is over it, its face is lit. A drag of anything else is let in too, but not lit, so
// that its drop can be answered with the reason it is refused. A drop is always a copy:
// a file manager deletes the original of a moved file.
#pragma once

#include <QPushButton>

#include <functional>

#include "app/dropped_files.h"

namespace verbalix::detail {

enum class ConvertFace {
    oldFashioned,  // a quill over a parchment scroll
    modern,        // a speech bubble with a heart
};

class ConvertButton : public QPushButton {
public:
    ConvertButton(ConvertFace face, QWidget* parent);

    ConvertFace face() const { return face_; }

    // Called with what was dropped, after the drop has ended; null: drops are not taken.
    void setDropHandler(std::function<void(const DropContents&)> handler);
    // A drag of files that will be taken is over the button.
    bool litForDrop() const { return litForDrop_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setLit(bool lit);

    ConvertFace face_;
    std::function<void(const DropContents&)> dropHandler_;
    bool litForDrop_ = false;
};

}  // namespace verbalix::detail
