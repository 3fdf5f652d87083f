#include "application.h"

#include "widgets/groupboxstyle.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPalette>
#include <QToolTip>
#include <QTranslator>

#include <algorithm>
#include <vector>

namespace {

int g_hintDelay = 700;

// The windows' style: the group boxes' (widgets/groupboxstyle.h), and the
// hints' delay.
class HintStyle : public GroupBoxStyle {
public:
    using GroupBoxStyle::GroupBoxStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return g_hintDelay;
        return GroupBoxStyle::styleHint(hint, option, widget, ret);
    }
};

} // namespace

QFont windowFont()
{
    // Liberation Sans is narrow enough for the captions; DejaVu Sans is the
    // face every Debian desktop has. One family, not a list: with a second
    // one Qt asks fontconfig for the fallbacks of every script and style at
    // once, a large part of the start (bench/README.md), while glyphs that
    // the face lacks are looked up either way.
    static const QString family = [] {
        const QString liberation = QStringLiteral("Liberation Sans");
        return QFontDatabase::hasFamily(liberation) ? liberation : QStringLiteral("DejaVu Sans");
    }();
    QFont f(family);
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
    // The windows speak Russian whatever the locale, and so must Qt's own
    // texts in them: dialog buttons, the edit boxes' context menu.
    loadQtTranslation(app);

    app.setStyle(new HintStyle(QStringLiteral("Fusion")));
}

std::vector<QImage> windowIconImages()
{
    // The built-in PNGs, one for each size, rendered from the SVG: drawing
    // them needs no image plugin on any Qt. Smallest first: on X11 Qt hands
    // the sizes to the window in this order and leaves out the rest at the
    // first that the icon property cannot take.
    const QString id = QString::fromLatin1(applicationId);
    const QDir icons(QStringLiteral(":/icons"));
    QStringList pngs = icons.entryList({id + QStringLiteral("-*.png")});
    std::sort(pngs.begin(), pngs.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::vector<QImage> images;
    for (const QString &png : pngs) {
        // Read as what they are: a reader left to detect the format loads
        // every image plugin to ask it first.
        QImageReader reader(icons.filePath(png), "png");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull())
            images.push_back(std::move(image));
    }
    return images;
}

void setWindowIcon(const std::vector<QImage> &images)
{
    QIcon icon;
    for (const QImage &image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    QApplication::setWindowIcon(icon);
}

void setHintSettings(Color background, int delayMs)
{
    QPalette pal = QToolTip::palette();
    pal.setColor(QPalette::ToolTipBase, QColor(background & 0xFF, (background >> 8) & 0xFF, (background >> 16) & 0xFF));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(pal);
    g_hintDelay = delayMs;
}
