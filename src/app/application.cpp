#include "application.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <QToolTip>
#include <QTranslator>

#include <array>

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

    // The parts of a group box are measured from its bold title, laid out
    // anew at every call, and a paint asks for three of them: the box under
    // an edit box is painted at every keystroke. The answer depends on the
    // option and the widget's font alone, so the last few are kept.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
        if (control != CC_GroupBox || !box)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QFont font = widget ? widget->font() : QApplication::font();
        for (const GroupBoxPart &p : parts_)
            if (p.matches(sub, *box, widget, font))
                return p.rect;
        GroupBoxPart &p = parts_[next_];
        next_ = (next_ + 1) % parts_.size();
        p = {true, sub, widget, font, *box, QProxyStyle::subControlRect(control, option, sub, widget)};
        return p.rect;
    }

private:
    struct GroupBoxPart {
        bool used = false;
        SubControl sub = SC_None;
        const QWidget *widget = nullptr;
        QFont font;
        QStyleOptionGroupBox option;
        QRect rect;

        bool matches(SubControl s, const QStyleOptionGroupBox &o, const QWidget *w, const QFont &f) const
        {
            return used && sub == s && widget == w && option.rect == o.rect && option.direction == o.direction &&
                   option.state == o.state && option.subControls == o.subControls && option.features == o.features &&
                   option.textAlignment == o.textAlignment && option.lineWidth == o.lineWidth &&
                   option.midLineWidth == o.midLineWidth && option.text == o.text &&
                   option.fontMetrics == o.fontMetrics && font == f;
        }
    };
    mutable std::array<GroupBoxPart, 16> parts_;
    mutable std::size_t next_ = 0;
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
