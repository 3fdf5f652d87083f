// A spin button: an up half and a down half that act when pressed and, held
// down, repeat first after 400 ms and then every 100 ms; linked to the edit box
// it steps (its focus control) and carrying a context menu.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "widgets/popupmenu.h"

class EditBox;
class QToolButton;

class SpinButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString focusControlName READ focusControlName WRITE setFocusControlName)
    Q_PROPERTY(QString valueName READ valueName WRITE setValueName)

public:
    explicit SpinButton(QWidget *parent = nullptr);

    QString focusControlName() const { return focusName_; }
    void setFocusControlName(const QString &name);
    // The edit box this button steps, found by name in its window.
    EditBox *focusControl() const;

    void setPopupMenu(PopupMenu *menu) { menu_ = menu; }
    PopupMenu *popupMenu() const { return menu_; }

    // What a screen reader calls the value this button steps ("A"): the
    // halves are then "A: больше" and "A: меньше".
    QString valueName() const { return valueName_; }
    void setValueName(const QString &name);

    QToolButton *upHalf() const { return up_; }
    QToolButton *downHalf() const { return down_; }

    std::function<void()> onUpClick;
    std::function<void()> onDownClick;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    // Focused, the button marks one half; Up and Down press the halves.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void act(QToolButton *half, const std::function<void()> &handler);
    void markHalf(QToolButton *half);
    void releaseKey();
    QToolButton *up_;
    QToolButton *down_;
    QToolButton *marked_; // the half that carries the focus mark
    QString focusName_;
    QString valueName_;
    mutable QPointer<EditBox> focus_;
    QPointer<PopupMenu> menu_;
};
