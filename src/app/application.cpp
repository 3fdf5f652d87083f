#include "application.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>

namespace {

int g_hintDelay = 700;

class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return g_hintDelay;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

QFont windowFont()
{
    QFont f;
    // Liberation Sans is narrow enough for the captions; DejaVu Sans is the
    // fallback every Debian desktop has.
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(11);
    return f;
}

void setupApplication(QApplication &app)
{
    // Not the display name: X11 would append it to every window caption.
    QCoreApplication::setApplicationName(QStringLiteral("Таврон"));
    app.setStyle(new HintStyle(QStringLiteral("Fusion")));
}

void setHintSettings(Color background, int delayMs)
{
    QPalette pal = QToolTip::palette();
    pal.setColor(QPalette::ToolTipBase, QColor(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(pal);
    g_hintDelay = delayMs;
}
