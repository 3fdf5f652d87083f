// The floor of the start-up benchmark: the least a Qt Widgets program does
// to show a maximized window, built against the same Qt as the program. One
// window with one line edit, Qt's defaults for everything else.
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt hello"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit);
    layout->addStretch();
    window.showMaximized();
    return app.exec();
}
