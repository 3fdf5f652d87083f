// Events as the window system delivers them, and the wait for what they
// posted: shared by the tests of the widgets and of the windows.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace support {

// A mouse event as the window system delivers it to the widget under the
// pointer (or the one holding the implicit grab), with the buttons it reports.
inline void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The same with the left button: pressed, released or clicked twice; a move
// with no button held.
inline void sendMouse(QWidget *w, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    sendMouse(w, type, button, buttons, pos);
}

// Runs what showing, drawing or uncovering posted, the paint handlers and
// the repaints included.
inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace support
