/*
 * Forces a form's layouts to apply without a showing.
 */
#include "designsize.h"

#include <QLayout>
#include <QWidget>

void layOutAtDesignSize(QWidget *form, const QRect &design)
{
    form->move(design.topLeft());
    form->resize(design.size());
    // The form itself must have a layout.
    form->layout()->activate();
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->layout())
            w->layout()->activate();
}
