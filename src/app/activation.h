// Bringing a window back in front, a minimized one included, when the user
// asks for it with a button.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace activation {

// Whether this build can ask a Wayland compositor to activate a window for
// the user's press (an xdg-activation token made from the press's serial):
// it needs Qt 6.5 or later and Qt's platform interface at build time.
bool tokensBuiltIn();

// Shows the window, in front and active, for a click on `button` (the
// clicked() signal's sender; it may be null). On Qt's Wayland platform a
// window already shown, minimized or behind others, comes back through an
// activation token made from the serial of the button's press (or of the key
// that pressed it): a compositor grants activation for a press, not for the
// release that clicked() follows. Where no token can be had (no such build,
// a compositor without xdg-activation), `remap` is run instead, before the
// window is shown: it maps the window afresh. The first call starts following
// the button's presses; a window shown for the first time needs no token.
void showInFront(QWidget *window, QObject *button, const std::function<void()> &remap);

} // namespace activation
