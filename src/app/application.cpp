#include "application.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>
#include <QTranslator>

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

const char *const applicationId = "io.github.tavron.Tavron";

namespace {

// Qt's Russian translation (qtbase_ru) from Qt's translations folder; when it
// is not there, Qt's texts stay English.
void loadQtTranslation(QApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    app.installTranslator(translator);
}

} // namespace

void setupApplication(QApplication &app)
{
    // Not the display name: X11 would append it to every window caption.
    QCoreApplication::setApplicationName(QStringLiteral("Таврон"));

    // One name by which a desktop matches the windows to the desktop entry:
    // the Wayland app id is the desktop file name; on X11 the instance half
    // of WM_CLASS, which the entry's StartupWMClass names, is RESOURCE_NAME,
    // read when the first window is created (a value the user set wins). The
    // class half stays the application name.
    const QString id = QString::fromLatin1(applicationId);
    QGuiApplication::setDesktopFileName(id);
    if (!qEnvironmentVariableIsSet("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", applicationId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(id)));

    // The windows speak Russian whatever the locale, and so must Qt's own
    // texts in them: dialog buttons, the edit boxes' context menu.
    loadQtTranslation(app);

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
