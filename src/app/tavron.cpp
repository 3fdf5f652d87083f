// The program's entry: names the application, creates the main window and the
// hidden bifurcation window, and runs until the main window closes.
#include <QApplication>
#include <QEvent>
#include <QImageReader>

#include "Bifurc.h"
#include "Main.h"
#include "accessibleroles.h"
#include "application.h"
#include "background.h"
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
    // From here until it finishes, nothing may change the environment, which
    // fontconfig reads.
    auto fonts = background::readFontConfiguration();
    // The pictures are exact at their logical pixels. On X11 a whole
    // device-pixel factor keeps every one-pixel line even; 150 % goes up to
    // 2, since the pixel-sized window would otherwise stay at 100 % for a
    // user who asked for larger. On Wayland the compositor would bring a
    // whole factor to the display's own scale, blending or dropping pixels of
    // every line and letter: there the window is drawn at the exact scale,
    // each logical pixel a whole number of device pixels of its own colour.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(waylandFirst(argc, argv)
                                                             ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
                                                             : Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // Qt would make up for the rounding by a logical DPI other than 96, which
    // resizes the style's check marks and frames but not the window's pixel
    // layout, and at 125 % pushes captions out of their boxes.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    fonts.wait();
    keepMaximizedOnMapping(app, QGuiApplication::platformName());
    setupApplication(app);
    installAccessibleRoles();
    // Work the windows need only when they are shown: the icon's pictures,
    // and Qt's image plugins, which Fusion's first group box would load when
    // it reads its frame's picture by file name. Both futures are kept: one
    // dropped at once would wait for its thread there.
    auto iconImages = background::run(windowIconImages);
    auto imagePlugins = background::run(QImageReader::supportedImageFormats);

    TMainForm mainForm;
    MainForm = &mainForm;
    TBifurcForm bifurcForm;
    BifurcForm = &bifurcForm;
    mainForm.followDiagram(&bifurcForm);

    // Closing the main window ends the program, also while the other is open.
    QuitOnClose quitter;
    mainForm.installEventFilter(&quitter);

    // The native window before the icon: a window made with the icon set
    // hands all its sizes to the X server twice (once from the platform's
    // window, once from the widget's), and once when the icon comes after.
    // It is still set before the window is shown.
    mainForm.winId();
    setWindowIcon(iconImages.get());
    mainForm.showMaximized();
    const int rc = app.exec();
    MainForm = nullptr;
    BifurcForm = nullptr;
    return rc;
}
