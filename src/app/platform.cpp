/*
 * Turns the command line and three environment variables into a value for QT_QPA_PLATFORM; the
 * decision depends on its arguments alone, and only choosePlatform touches the environment.
 */
#include "platform.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>

namespace {
bool empty(const char *s) { return s == nullptr || *s == '\0'; }
} // namespace

std::string preferredPlatform(const char *qpaPlatform, const char *sessionType, const char *display,
                              bool platformArgument)
{
    if (platformArgument || !empty(qpaPlatform))
        return {};
    // strcmp must not see a null pointer, so the unset case is tested first.
    if (sessionType == nullptr || std::strcmp(sessionType, "wayland") != 0 || empty(display))
        return {};
    // Qt tries the names from left to right.
    return "xcb;wayland";
}

void choosePlatform(int argc, char **argv)
{
    bool argument = false;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        // Qt reads "-platform" and "--platform".
        if (std::strcmp(a, "-platform") == 0 || std::strcmp(a, "--platform") == 0)
            argument = true;
    }
    // getenv returns null for an unset variable, which preferredPlatform accepts.
    const std::string p = preferredPlatform(std::getenv("QT_QPA_PLATFORM"), std::getenv("XDG_SESSION_TYPE"),
                                            std::getenv("DISPLAY"), argument);
    if (!p.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray(p.c_str()));
}
