#include "widgets/spinbutton.h"

#include "widgets/editbox.h"
#include "widgets/errorreport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

namespace {
// A half that can carry its spin button's focus mark and show itself held
// down by a key, which pressed() alone does not show.
class SpinHalf : public QToolButton {
public:
    using QToolButton::QToolButton;
    bool marked = false;
    bool keyDown = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        if (keyDown) {
            opt.state |= QStyle::State_Sunken;
            opt.activeSubControls |= QStyle::SC_ToolButton;
        }
        p.drawComplexControl(QStyle::CC_ToolButton, opt);
        if (marked && parentWidget()->hasFocus()) {
            QStyleOptionFocusRect fr;
            fr.initFrom(this);
            fr.rect = rect().adjusted(2, 2, -2, -2);
            // The spin button takes the focus only from the keyboard.
            fr.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
            fr.backgroundColor = palette().color(QPalette::Button);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, fr);
        }
    }
};

SpinHalf *half(QToolButton *b) { return static_cast<SpinHalf *>(b); }

QToolButton *makeHalf(QWidget *parent, Qt::ArrowType arrow)
{
    auto *b = new SpinHalf(parent);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(400);
    b->setAutoRepeatInterval(100);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(7, 4));
    return b;
}
} // namespace

SpinButton::SpinButton(QWidget *parent) : QWidget(parent)
{
    up_ = makeHalf(this, Qt::UpArrow);
    down_ = makeHalf(this, Qt::DownArrow);
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    // An auto-repeating button emits pressed() at the press and at every
    // repetition; released() and clicked() also fire in between, so act on
    // pressed() alone.
    connect(up_, &QToolButton::pressed, this, [this] { act(up_, onUpClick); });
    connect(down_, &QToolButton::pressed, this, [this] { act(down_, onDownClick); });
    setFocusPolicy(Qt::TabFocus);
    marked_ = up_;
    half(up_)->marked = true;
}

void SpinButton::markHalf(QToolButton *h)
{
    if (h == marked_)
        return;
    half(marked_)->marked = false;
    marked_->update();
    marked_ = h;
    half(h)->marked = true;
    h->update();
}

void SpinButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Each press and each of the key's own repetitions is one click.
        QToolButton *h = event->key() == Qt::Key_Up ? up_ : down_;
        if (!event->isAutoRepeat())
            releaseKey();
        half(h)->keyDown = true;
        h->update();
        act(h, h == up_ ? onUpClick : onDownClick);
        event->accept();
        return;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Passed on, they would scroll the column the button sits in.
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void SpinButton::keyReleaseEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !event->isAutoRepeat())
        releaseKey();
    QWidget::keyReleaseEvent(event);
}

void SpinButton::releaseKey()
{
    for (QToolButton *h : {up_, down_})
        if (half(h)->keyDown) {
            half(h)->keyDown = false;
            h->update();
        }
}

void SpinButton::focusInEvent(QFocusEvent *event)
{
    marked_->update();
    QWidget::focusInEvent(event);
}

void SpinButton::focusOutEvent(QFocusEvent *event)
{
    releaseKey();
    marked_->update();
    QWidget::focusOutEvent(event);
}

void SpinButton::act(QToolButton *half, const std::function<void()> &handler)
{
    markHalf(half);
    // A report box took the mouse away: stop repeating instead of stacking boxes.
    if (errors::isOpen() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        half->setDown(false);
        return;
    }
    if (handler && !errors::guarded(handler, this))
        half->setDown(false);
}

void SpinButton::setFocusControlName(const QString &name)
{
    focusName_ = name;
    focus_.clear();
}

EditBox *SpinButton::focusControl() const
{
    if (!focus_ && !focusName_.isEmpty())
        focus_ = window()->findChild<EditBox *>(focusName_);
    return focus_;
}

void SpinButton::setValueName(const QString &name)
{
    valueName_ = name;
    setAccessibleName(name + QStringLiteral(": больше или меньше"));
    up_->setAccessibleName(name + QStringLiteral(": больше"));
    down_->setAccessibleName(name + QStringLiteral(": меньше"));
}

bool SpinButton::event(QEvent *event)
{
    // The halves share the button's description (its hint, or what the layout
    // says), known by the time the button is shown.
    if (event->type() == QEvent::Show) {
        const QString d = accessibleDescription().isEmpty() ? toolTip() : accessibleDescription();
        up_->setAccessibleDescription(d);
        down_->setAccessibleDescription(d);
    }
    return QWidget::event(event);
}

void SpinButton::resizeEvent(QResizeEvent *)
{
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

void SpinButton::changeEvent(QEvent *event)
{
    // A disabled button must not go on repeating a press it had.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        up_->setDown(false);
        down_->setDown(false);
    }
    QWidget::changeEvent(event);
}

void SpinButton::contextMenuEvent(QContextMenuEvent *event)
{
    if (menu_) {
        menu_->popupFor(this, event->globalPos());
        event->accept();
    }
}
