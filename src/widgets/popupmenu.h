// A popup menu that records the control it was opened on and runs its popup
// handler before it shows.
#pragma once

#include <QMenu>
#include <QPointer>
#include <functional>

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;
    QWidget *popupComponent() const { return component_; }
    void popupFor(QWidget *component, const QPoint &globalPos);
    std::function<void()> onPopup;

private:
    QPointer<QWidget> component_;
};
