// The program's entry: names the application, creates the main window and the
// hidden bifurcation window, and runs until the main window closes.
#include <QApplication>
#include <QEvent>

#include "Bifurc.h"
#include "Main.h"
#include "application.h"
#include "platform.h"

namespace {
class QuitOnClose : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            QCoreApplication::quit();
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

int main(int argc, char *argv[])
{
    choosePlatform(argc, argv);
    QApplication app(argc, argv);
    setupApplication(app);

    TMainForm mainForm;
    MainForm = &mainForm;
    TBifurcForm bifurcForm;
    BifurcForm = &bifurcForm;

    // Closing the main window ends the program, also while the other is open.
    QuitOnClose quitter;
    mainForm.installEventFilter(&quitter);

    mainForm.showMaximized();
    const int rc = app.exec();
    MainForm = nullptr;
    BifurcForm = nullptr;
    return rc;
}
