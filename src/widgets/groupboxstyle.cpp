/*
 * Answers group box geometry and frame painting from two small caches, passing every other request
 * to the base style. A geometry query is looked up by sub-control, widget, font and option fields,
 * and is measured by the base only on a miss. A frame is looked up by size and top margin; its
 * first painting runs a pixel comparison whose verdict picks between the stored picture and the
 * base's drawing from then on.
 */
#include "widgets/groupboxstyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <qdrawutil.h>

#include <algorithm>

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                    const QWidget *widget) const
{
    const auto *box = qstyleoption_cast<const QStyleOptionGroupBox *>(option);
    if (control != CC_GroupBox || !box)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QFont font = widget ? widget->font() : QApplication::font();
    for (const GroupBoxPart &p : parts_)
        if (p.matches(sub, *box, widget, font))
            return p.rect;
    // The slots are reused in a ring: after slot 15 comes slot 0, so a miss overwrites the oldest
    // answer.
    GroupBoxPart &p = parts_[next_];
    next_ = (next_ + 1) % parts_.size();
    p = {true, sub, widget, font, *box, QProxyStyle::subControlRect(control, option, sub, widget)};
    return p.rect;
}

void GroupBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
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
        // At 32 shapes the oldest goes. Erasing and appending invalidate iterators, so known is
        // set again afterwards.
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

int GroupBoxStyle::frameTop(const QStyleOption *option, const QWidget *widget) const
{
    constexpr int kGroupBoxTopMargin = 3;
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    if (box && !box->isCheckable() && box->title().isEmpty())
        return kGroupBoxTopMargin;
    // With an indicator of 14 and a font height of 17, the margin is 17 + 3 = 20.
    return std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
           kGroupBoxTopMargin;
}

void GroupBoxStyle::drawFrame(QPainter *painter, const QRect &rect, int top) const
{
    // Loaded on first use; a failed load leaves the picture null, so the next call tries again.
    if (framePicture_.isNull())
        framePicture_.load(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    qDrawBorderPixmap(painter, rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), framePicture_);
}

bool GroupBoxStyle::sameAsFusion(PrimitiveElement element, const QStyleOption *option, const QWidget *widget,
                                 int top) const
{
    // Two images without pixels would compare equal, so an empty frame is left to the base.
    if (option->rect.isEmpty())
        return false;
    QImage theirs(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
    theirs.fill(Qt::transparent);
    QImage ours = theirs;
    // The option as it came, moved to the picture's corner.
    auto draw = [&](auto at) {
        // The option is a copy, so the caller's rectangle stays put.
        at.rect.moveTo(0, 0);
        {
            QPainter p(&theirs);
            // The qualified call goes past this class's override, which would otherwise come back
            // here without end.
            QProxyStyle::drawPrimitive(element, &at, &p, widget);
        }
        QPainter p(&ours);
        drawFrame(&p, at.rect, top);
    };
    // Copying as the frame type keeps the fields that a plain QStyleOption copy would slice off.
    if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option))
        draw(*frame);
    else
        draw(*option);
    return ours == theirs;
}

bool GroupBoxStyle::GroupBoxPart::matches(SubControl s, const QStyleOptionGroupBox &o, const QWidget *w,
                                          const QFont &f) const
{
    // The widget pointer is only compared, never followed.
    return used && sub == s && widget == w && option.rect == o.rect && option.direction == o.direction &&
           option.state == o.state && option.subControls == o.subControls && option.features == o.features &&
           option.textAlignment == o.textAlignment && option.lineWidth == o.lineWidth &&
           option.midLineWidth == o.midLineWidth && option.text == o.text && option.fontMetrics == o.fontMetrics &&
           font == f;
}
