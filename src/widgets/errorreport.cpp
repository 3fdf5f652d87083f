#include "widgets/errorreport.h"

#include <QApplication>
#include <QMessageBox>

namespace errors {

namespace {
Hook g_hook;
bool g_open = false;
} // namespace

void setHook(Hook hook) { g_hook = std::move(hook); }

bool isOpen() { return g_open; }

void report(const QString &message)
{
    if (g_open)
        return;
    const QString caption = QCoreApplication::applicationName();
    const QString text = message + QLatin1Char('.');
    g_open = true;
    if (g_hook) {
        g_hook(caption, text);
    } else {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    g_open = false;
}

} // namespace errors
