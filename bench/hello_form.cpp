// A second floor of the start-up benchmark: the main window's controls as
// the form lays them out, in the window's font and style, with nothing of the
// program's own: no handlers, no plot, no icon, no second window. What it
// costs over the one-line-edit hello is what Qt spends on the controls
// themselves; what the program costs over it is the program's.
#include <QApplication>

#include "application.h"
#include "ui_Main.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setupApplication(app);
    QWidget window;
    window.setFont(windowFont());
    Ui_TMainForm ui;
    ui.setupUi(&window);
    window.showMaximized();
    return app.exec();
}
