// What the window tests share: both windows created as the program creates
// them, error reports recorded instead of shown, and pixel access.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>

#include "common.h"
#include "events.h"

#include "Bifurc.h"
#include "Main.h"
#include "application.h"
#include "widgets/errorreport.h"
#include "widgets/paintbox.h"

namespace support {

// The error reports shown so far, as "caption|text".
inline QStringList &reports()
{
    static QStringList r;
    return r;
}

inline void recordReports()
{
    errors::setHook([](const QString &caption, const QString &text) { reports() << caption + "|" + text; });
}

// Creates the two windows in the program's order and connects them as the
// program's entry does. The main window keeps its design size (plot 440 x 333,
// time series 440 x 100) until a test resizes it.
struct Windows {
    TMainForm *main = nullptr;
    TBifurcForm *bifurc = nullptr;

    void create()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Таврон"));
        main = new TMainForm;
        MainForm = main;
        bifurc = new TBifurcForm;
        BifurcForm = bifurc;
        main->followDiagram(bifurc);
    }
    void destroy()
    {
        delete bifurc;
        delete main;
        BifurcForm = nullptr;
        MainForm = nullptr;
    }
};

inline Color pixel(PaintBox *box, int x, int y) { return box->canvas().pixel(x, y); }

} // namespace support
