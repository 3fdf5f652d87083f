// Which of Qt's window-system platforms the program asks for.
#pragma once

#include <string>

class QApplication;
class QObject;
class QString;

// In a Wayland session where Xwayland is at hand (DISPLAY is set) the
// program prefers Qt's X11 platform, Wayland staying the fallback: there a
// compositor lets a program bring its own window to the front, a minimized
// one included, and draws the title bars itself. Elsewhere, and whenever the
// user named a platform (QT_QPA_PLATFORM or -platform), Qt's own choice
// stands. Returns the value for QT_QPA_PLATFORM, or "" to leave it alone.
std::string preferredPlatform(const char *qpaPlatform, const char *sessionType, const char *display,
                              bool platformArgument);

// Applies preferredPlatform to this process; runs before the application object.
void choosePlatform(int argc, char **argv);

// On Qt's X11 platform, a window shown maximized that the window manager
// maps without that state asks for it once more, now that it is mapped.
// Mutter 48 through Xwayland drops the state a window carries when first
// mapped, whenever it draws the window's title bar; it honours a request
// made after the mapping. Runs once the application object exists, given the
// platform's name (QGuiApplication::platformName()); returns the event
// filter it installed, which the application owns, or null.
QObject *keepMaximizedOnMapping(QApplication &app, const QString &platform);
