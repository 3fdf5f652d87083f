#include "application.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QPainter>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>
#include <QToolTip>
#include <QTranslator>
#include <qdrawutil.h>

#include <algorithm>
#include <array>
#include <vector>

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

    // Fusion draws a group box's frame from a picture it loads by file name
    // at every paint, which also asks the file's time and so the time zone.
    // Here the picture is loaded once and drawn the same way, for each shape
    // of frame (size and top margin) only after one drawing of both kinds has
    // given the same pixels; a shape where they differ stays Fusion's.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameGroupBox || !option) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const Frame shape{option->rect.size(), frameTop(option, widget)};
        auto known = std::find_if(frames_.begin(), frames_.end(), [&](const Frame &f) { return f.same(shape); });
        if (known == frames_.end()) {
            Frame f = shape;
            f.ours = sameAsFusion(element, option, widget, shape.top);
            if (frames_.size() >= 32)
                frames_.erase(frames_.begin());
            frames_.push_back(f);
            known = frames_.end() - 1;
        }
        if (!known->ours) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        drawFrame(painter, option->rect, shape.top);
    }

private:
    struct Frame {
        QSize size;
        int top = 0;
        bool ours = false;
        bool same(const Frame &o) const { return size == o.size && top == o.top; }
    };
    mutable std::vector<Frame> frames_;
    mutable QPixmap framePicture_;

    // Fusion's top margin: none above an untitled box that cannot be
    // checked, else the title's height or the indicator's and three more.
    int frameTop(const QStyleOption *option, const QWidget *widget) const
    {
        constexpr int kGroupBoxTopMargin = 3;
        const auto *box = qobject_cast<const QGroupBox *>(widget);
        if (box && !box->isCheckable() && box->title().isEmpty())
            return kGroupBoxTopMargin;
        return std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
               kGroupBoxTopMargin;
    }

    void drawFrame(QPainter *painter, const QRect &rect, int top) const
    {
        if (framePicture_.isNull())
            framePicture_.load(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
        qDrawBorderPixmap(painter, rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), framePicture_);
    }

    bool sameAsFusion(PrimitiveElement element, const QStyleOption *option, const QWidget *widget, int top) const
    {
        if (option->rect.isEmpty())
            return false;
        QImage theirs(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
        theirs.fill(Qt::transparent);
        QImage ours = theirs;
        // The option as it came, moved to the picture's corner.
        auto draw = [&](auto at) {
            at.rect.moveTo(0, 0);
            {
                QPainter p(&theirs);
                QProxyStyle::drawPrimitive(element, &at, &p, widget);
            }
            QPainter p(&ours);
            drawFrame(&p, at.rect, top);
        };
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option))
            draw(*frame);
        else
            draw(*option);
        return ours == theirs;
    }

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
    // Liberation Sans is narrow enough for the captions; DejaVu Sans is the
    // face every Debian desktop has. One family, not a list: with a second
    // one Qt asks fontconfig for the fallbacks of every script and style at
    // once, which costs a tenth of the start, while glyphs that the face
    // lacks are looked up either way.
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
