// What the window system shows of a window before the program has painted
// it: at a first showing, where a resize uncovered it, when it is restored.
#pragma once

#include "canvas/canvas.h"

class QWidget;

// Has the X server fill the created top-level `window` with `ground`
// (0x00BBGGRR) wherever it shows no picture of it yet, and drop the old
// picture at every resize rather than keep it at the top left: until the
// program paints, the window shows its ground, not what lay under it or
// where its controls were. Nothing on other window systems.
void setNativeGround(QWidget *window, Color ground);

// Sends what the program has asked of the window system so far, so that a
// paint reaches the screen before a long computation.
void flushToScreen();
