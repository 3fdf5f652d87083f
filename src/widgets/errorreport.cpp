#include "widgets/errorreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace errors {

namespace {
Hook g_hook;
bool g_open = false;
} // namespace

void setHook(Hook hook) { g_hook = std::move(hook); }

bool isOpen() { return g_open; }

void report(const QString &message, QWidget *owner)
{
    if (g_open)
        return;
    const QString caption = QCoreApplication::applicationName();
    const QString text = message + QLatin1Char('.');
    // The failing handler's window, not whichever one is active: a window
    // being restored or raised is not active yet when its drawing fails.
    QPointer<QWidget> parent = owner ? owner->window() : QApplication::activeWindow();
    g_open = true;
    if (g_hook) {
        g_hook(caption, text);
    } else {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
        box.exec();
        // Answered, the box leaves its window in front, as it found it.
        if (parent && parent->isVisible() && !(parent->windowState() & Qt::WindowMinimized)) {
            parent->raise();
            parent->activateWindow();
        }
    }
    g_open = false;
}

} // namespace errors
