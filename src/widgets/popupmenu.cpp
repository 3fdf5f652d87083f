/*
 * Stores the component first, so onPopup can read it.
 */
#include "widgets/popupmenu.h"

#include "widgets/errorreport.h"

void PopupMenu::popupFor(QWidget *component, const QPoint &globalPos)
{
    component_ = component;
    if (onPopup)
        errors::guarded(onPopup, component);
    // Reached whatever guarded() returned.
    popup(globalPos);
}
