// What the tests share besides the windows (support.h): the error box's texts
// as recorded, the program's colours, and the offscreen platform kept quiet.
#pragma once

#include <QString>
#include <QtGlobal>

#include "canvas/color.h"

namespace support {

// The record of the error box (see recordReports) for a text that is no real
// number, or no integer.
inline QString badReal(const QString &text)
{
    return QStringLiteral("Таврон|'") + text + QStringLiteral("' is not a valid floating point value.");
}
inline QString badInt(const QString &text)
{
    return QStringLiteral("Таврон|'") + text + QStringLiteral("' is not a valid integer value.");
}

// Colours as the canvases hold them, 0x00BBGGRR.
namespace colors {
inline constexpr Color kWhite = 0x00FFFFFF;
inline constexpr Color kBlack = 0x00000000;
inline constexpr Color kRed = 0x000000FF;       // chaos
inline constexpr Color kBlue = 0x00FF0000;      // the map's graph
inline constexpr Color kAxisGreen = 0x00008000; // the axes
inline constexpr Color kYellow = 0x0000FFFF;    // the sweep from the left
inline constexpr Color kGreen = 0x0000FF00;     // the sweep from the right
} // namespace colors

// The offscreen platform cannot raise or grab windows and says so every time:
// from now on those messages are dropped, and the rest go where they went.
inline QtMessageHandler &previousMessageHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}
inline void quietPlatform()
{
    previousMessageHandler() =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &ctx, const QString &msg) {
            if (msg.startsWith(QLatin1String("This plugin does not support")))
                return;
            if (QtMessageHandler previous = previousMessageHandler())
                previous(type, ctx, msg);
        });
}

} // namespace support
