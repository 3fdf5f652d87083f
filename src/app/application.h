// Application-wide settings: the title, the identity on the desktop, Qt's
// own texts, and the look of hints.
#pragma once

#include "canvas/canvas.h"

#include <QImage>

#include <vector>

class QApplication;

// The name the desktop knows the program by: its desktop entry, icon,
// AppStream component and window class.
extern const char *const applicationId;

// Names the program ("Таврон") and gives it its identity on the desktop,
// loads Qt's own Russian texts and installs the windows' style: Fusion with
// the group boxes' kept answers (widgets/groupboxstyle.h) and the hints'
// delay.
void setupApplication(QApplication &app);

// The window icon's pictures, one for each size, smallest first. Safe on any
// thread once the application exists.
std::vector<QImage> windowIconImages();
// Gives every window, made or to be made, the icon of these pictures.
void setWindowIcon(const std::vector<QImage> &images);

// The windows' font: a sans-serif face of 11 pixels with the metrics of the
// classic dialog font, so that every caption fits its control.
class QFont;
QFont windowFont();

// The hint window's ground colour (0x00BBGGRR) and the time the pointer must
// rest on a control before its hint shows.
void setHintSettings(Color background, int delayMs);
