#include "widgets/spinbutton.h"

#include "widgets/editbox.h"
#include "widgets/errorreport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QToolButton>

namespace {
QToolButton *makeHalf(QWidget *parent, Qt::ArrowType arrow)
{
    auto *b = new QToolButton(parent);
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
}

void SpinButton::act(QToolButton *half, const std::function<void()> &handler)
{
    // A report box took the mouse away: stop repeating instead of stacking boxes.
    if (errors::isOpen() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        half->setDown(false);
        return;
    }
    if (handler && !errors::guarded(handler))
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

void PopupMenu::popupFor(QWidget *component, const QPoint &globalPos)
{
    component_ = component;
    if (onPopup)
        errors::guarded(onPopup);
    popup(globalPos);
}
