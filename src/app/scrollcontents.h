// The client area of the main window's scroll box.
#pragma once

#include "application.h"

#include <QFont>
#include <QWidget>

// The form makes the scroll box's client area without a parent and hands it
// to the box only after its controls are made. Made with the window's font
// of its own, its controls are made and laid out in that font at once; when
// the box takes it, the font it inherits is the same, and nothing is laid
// out again.
class ScrollBoxContents : public QWidget {
public:
    explicit ScrollBoxContents(QWidget *parent = nullptr) : QWidget(parent) { setFont(windowFont()); }
};
