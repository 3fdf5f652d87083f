// A group box that leaves its title out of a repaint that does not reach it.
// The edit boxes inside are not opaque, so every keystroke repaints the box
// under them; the title is then clipped away in full, yet laying it out is
// most of the work of the box's paint.
#pragma once

#include <QGroupBox>

class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};
