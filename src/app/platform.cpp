#include "platform.h"

#include "activation.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <algorithm>
#include <vector>

#include <cstdlib>
#include <cstring>

namespace {
bool empty(const char *s) { return s == nullptr || *s == '\0'; }

// Follows each window shown maximized from its showing to its first
// exposure: by then the window manager has mapped it and said which state it
// gave it. The application owns it, so it outlives the windows.
class MaximizeOnMapping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && (w->windowState() & Qt::WindowMaximized))
                shown_.emplace_back(w);
        } else if (type == QEvent::Hide) {
            take([watched](QWidget *w) { return w == watched; });
        } else if (type == QEvent::Expose && !shown_.empty() && watched->isWindowType() &&
                   static_cast<QWindow *>(watched)->isExposed()) {
            if (QWidget *w = take([watched](QWidget *w) { return w->windowHandle() == watched; })) {
                // Minimized or full screen by then is the user's doing.
                const Qt::WindowStates state = w->windowState();
                if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
                    w->setWindowState(state | Qt::WindowMaximized);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Removes the window that matches (returned) and any window destroyed.
    template <typename Match>
    QWidget *take(Match match)
    {
        QWidget *found = nullptr;
        auto gone = [&](const QPointer<QWidget> &w) {
            if (w.isNull())
                return true;
            if (found || !match(w.data()))
                return false;
            found = w.data();
            return true;
        };
        shown_.erase(std::remove_if(shown_.begin(), shown_.end(), gone), shown_.end());
        return found;
    }
    std::vector<QPointer<QWidget>> shown_;
};
} // namespace

std::string preferredPlatform(const char *qpaPlatform, const char *sessionType, const char *display,
                              bool platformArgument, bool waylandActivates)
{
    if (platformArgument || !empty(qpaPlatform))
        return {};
    if (sessionType == nullptr || std::strcmp(sessionType, "wayland") != 0 || empty(display))
        return {};
    return waylandActivates ? "wayland;xcb" : "xcb;wayland";
}

namespace {
// The platform named on the command line, as Qt reads it ("-platform NAME"
// or "--platform NAME", the last one winning): nullptr where none is named,
// "" where the word comes last with no name after it.
const char *platformArgument(int argc, char **argv)
{
    const char *named = nullptr;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            named = i + 1 < argc ? argv[i + 1] : named != nullptr ? named : "";
    return named;
}
} // namespace

void choosePlatform(int argc, char **argv)
{
    const std::string p =
        preferredPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("XDG_SESSION_TYPE"), std::getenv("DISPLAY"),
                          platformArgument(argc, argv) != nullptr, activation::tokensBuiltIn());
    if (!p.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray(p.c_str()));
}

bool waylandFirst(int argc, char **argv)
{
    const char *argument = platformArgument(argc, argv);
    const QByteArray named = argument != nullptr && *argument != '\0' ? QByteArray(argument) : qgetenv("QT_QPA_PLATFORM");
    if (named.isEmpty())
        return qgetenv("XDG_SESSION_TYPE") == "wayland";
    return named.startsWith("wayland");
}

QObject *keepMaximizedOnMapping(QApplication &app, const QString &platform)
{
    if (platform != QLatin1String("xcb"))
        return nullptr;
    auto *filter = new MaximizeOnMapping(&app);
    app.installEventFilter(filter);
    return filter;
}
