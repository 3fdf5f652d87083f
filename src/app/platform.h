// Which of Qt's window-system platforms the program asks for.
#pragma once

#include <string>

class QApplication;
class QObject;
class QString;

// In a Wayland session the program takes Qt's Wayland platform first when
// it can bring its own window back to the front there (waylandActivates: an
// activation token for the user's press, activation.h), and Qt's X11
// platform through Xwayland otherwise (DISPLAY set), where a window manager
// lets a program raise its own window, a minimized one included. The other
// stays the fallback. Natively the compositor draws the window at the
// desktop's scale; through Xwayland a fractional scale stretches it, blurred.
// Elsewhere, and whenever the user named a platform (QT_QPA_PLATFORM or
// -platform), Qt's own choice stands. Returns the value for QT_QPA_PLATFORM,
// or "" to leave it alone.
std::string preferredPlatform(const char *qpaPlatform, const char *sessionType, const char *display,
                              bool platformArgument, bool waylandActivates);

// Applies preferredPlatform to this process; runs before the application object.
void choosePlatform(int argc, char **argv);

// Whether Qt will take its Wayland platform first: the one named on the
// command line or in QT_QPA_PLATFORM (as choosePlatform leaves it), else the
// session's own.
bool waylandFirst(int argc, char **argv);

// On Qt's X11 platform, a window shown maximized that the window manager
// maps without that state asks for it once more, now that it is mapped.
// Mutter 48 through Xwayland drops the state a window carries when first
// mapped, whenever it draws the window's title bar; it honours a request
// made after the mapping. Runs once the application object exists, given the
// platform's name (QGuiApplication::platformName()); returns the event
// filter it installed, which the application owns, or null.
QObject *keepMaximizedOnMapping(QApplication &app, const QString &platform);
