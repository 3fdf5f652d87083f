#include "Bifurc.h"

#include "Main.h"

#include <QShowEvent>

TBifurcForm *BifurcForm = nullptr;

TBifurcForm::TBifurcForm(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    FormCreate(this);
}

void TBifurcForm::FormCreate(QObject *)
{
    MinPar = 0;
    MaxPar = 0;
}

void TBifurcForm::FormShow(QObject *) {}

void TBifurcForm::FormHide(QObject *)
{
    if (MainForm) {
        MainForm->AutoLamerey = true;
        // Hiding uncovers the main window, which then draws itself again.
        MainForm->ui.Mapping->requestRepaint();
        MainForm->ui.TimeReal->requestRepaint();
    }
}

void TBifurcForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only becoming visible counts as showing; a restore from the task bar
    // is a repaint.
    if (!event->spontaneous())
        errors::guarded([&] { FormShow(this); });
}

void TBifurcForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        errors::guarded([&] { FormHide(this); });
}
