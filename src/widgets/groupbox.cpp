#include "widgets/groupbox.h"

#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

void GroupBox::paintEvent(QPaintEvent *event)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The style draws the title into this rectangle only, which already has
    // a pixel to spare around the text's box; one more covers any glyph that
    // reaches past it. The edit box under the title starts two rows below.
    constexpr int kSlack = 1;
    const QRect title = style()
                            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this)
                            .adjusted(-kSlack, -kSlack, kSlack, kSlack);
    if (!event->region().intersects(title))
        option.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
