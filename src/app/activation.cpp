#include "activation.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#ifdef TAVRON_XDG_ACTIVATION
#include <qpa/qplatformwindow_p.h>
#endif

namespace activation {

#ifdef TAVRON_XDG_ACTIVATION
namespace {
using WaylandApplication = QNativeInterface::QWaylandApplication;
using WaylandWindow = QNativeInterface::Private::QWaylandWindow;

// The serial the compositor gave the last press of a button (a mouse
// button's or a key's), kept in a property of the button from the first call
// on: the token is asked for the press that began this click, whatever came
// after it. Qt's own activation asks with the seat's last serial, the
// release's, which mutter refuses.
const char *const pressSerialProperty = "_tavron_press_serial";

uint pressSerial(QObject *sender)
{
    auto *button = qobject_cast<QAbstractButton *>(sender);
    if (button == nullptr)
        return 0;
    const QVariant serial = button->property(pressSerialProperty);
    if (!serial.isValid()) {
        button->setProperty(pressSerialProperty, 0u);
        QObject::connect(button, &QAbstractButton::pressed, button, [button] {
            if (auto *app = qGuiApp->nativeInterface<WaylandApplication>())
                button->setProperty(pressSerialProperty, app->lastInputSerial());
        });
    }
    return serial.toUInt();
}

// Asks the compositor for a token for the press on the button's window, and
// activates the window with it; false when Qt's Wayland platform is not in use.
bool activateWithToken(QWidget *window, QObject *button, const std::function<void()> &remap)
{
    auto *app = qGuiApp->nativeInterface<WaylandApplication>();
    auto *buttonWidget = qobject_cast<QWidget *>(button);
    QWindow *pressed = buttonWidget ? buttonWidget->window()->windowHandle() : nullptr;
    auto *asking = pressed ? pressed->nativeInterface<WaylandWindow>() : nullptr;
    if (app == nullptr || asking == nullptr)
        return false;
    uint serial = pressSerial(button);
    if (serial == 0)
        serial = app->lastInputSerial();
    QPointer<QWidget> target(window);
    QObject::connect(
        asking, &WaylandWindow::xdgActivationTokenCreated, window,
        [target, remap](const QString &token) {
            if (target.isNull())
                return;
            // An empty token: the compositor has no xdg-activation.
            if (token.isEmpty()) {
                remap();
                target->show();
            } else {
                // Qt's Wayland platform activates with the token it finds
                // there, once, and clears it.
                qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
            }
            target->raise();
            target->activateWindow();
        },
        Qt::SingleShotConnection);
    asking->requestXdgActivationToken(serial);
    return true;
}
} // namespace
#endif

bool tokensBuiltIn()
{
#ifdef TAVRON_XDG_ACTIVATION
    return true;
#else
    return false;
#endif
}

void showInFront(QWidget *window, QObject *button, const std::function<void()> &remap)
{
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
#ifdef TAVRON_XDG_ACTIVATION
    // Follows the presses from the first call on.
    pressSerial(button);
    if (wayland && window->isVisible() && activateWithToken(window, button, remap))
        return;
#else
    (void)button;
#endif
    // A Wayland client is never told that it was minimized, and without a
    // token the compositor refuses to raise it: a shown window is mapped
    // afresh there.
    if (wayland && window->isVisible())
        remap();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace activation
