/*
 * Sends requests over Qt's own xcb connection; without one, or in a build without xcb, both
 * functions do nothing.
 */
#include "nativeground.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdint>

#ifdef TAVRON_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {
#ifdef TAVRON_HAVE_XCB
xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif
} // namespace

void setNativeGround(QWidget *window, Color ground)
{
#ifdef TAVRON_HAVE_XCB
    xcb_connection_t *c = connection();
    // winId() would create the native window if there were none, so one not yet created is left
    // alone.
    if (!c || !window || !window->testAttribute(Qt::WA_WState_Created))
        return;
    // The window's visual is the screen's default true-colour one: red,
    // green and blue bytes from the top.
    const std::uint32_t pixel = (ground & 0xFF) << 16 | (ground & 0xFF00) | (ground >> 16 & 0xFF);
    // Ground 0x00112233 gives pixel 0x332211. The values must follow the order of the mask's bits,
    // lowest first: back pixel, then bit gravity.
    const std::uint32_t values[] = {pixel, XCB_GRAVITY_BIT_FORGET};
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(window->winId()),
                                 XCB_CW_BACK_PIXEL | XCB_CW_BIT_GRAVITY, values);
    xcb_flush(c);
#else
    (void)window;
    (void)ground;
#endif
}

void flushToScreen()
{
#ifdef TAVRON_HAVE_XCB
    if (xcb_connection_t *c = connection())
        xcb_flush(c);
#endif
}
