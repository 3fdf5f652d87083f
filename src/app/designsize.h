// Both windows are made at their design size and laid out at once, before they
// are first shown: the handlers that run at creation see the boxes at their
// design sizes, on any screen.
#pragma once

#include <QRect>

class QWidget;

// Places the form at `design` and applies its layout and every nested one,
// parents first: a hidden child lays out its own children only when it is
// shown.
void layOutAtDesignSize(QWidget *form, const QRect &design);
