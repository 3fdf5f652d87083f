// The choice of Qt's window-system platform from the session's variables,
// and a window shown maximized that the window manager maps without it.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/activation.h"
#include "app/platform.h"

// Tests the choice of the Qt platform and the keeping of the maximized state, with a table of rows
// for each test body. The choice test hands preferredPlatform plain values, while the next two
// call ::waylandFirst and choosePlatform, which work on the process's own variables. Those two
// bodies therefore save the variables, set them, call, put them back and only then compare, since
// a failed comparison leaves the function at once. The last test shows a real widget under the
// running QApplication, with MapsAs playing the window manager.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void waylandFirst_data();
    void waylandFirst();
    void argument_data();
    void argument();
    void maximizedOnMapping_data();
    void maximizedOnMapping();
};

// Gives the same eleven rows for both values of tokens, 22 in all. An empty expected value stands
// for no preference: preferredPlatform returns an empty string.
void TestPlatform::choice_data()
{
    QTest::addColumn<QByteArray>("qpa"); // "<unset>" for an unset variable
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("argument");
    QTest::addColumn<bool>("tokens"); // the build activates with a token on Wayland
    QTest::addColumn<QByteArray>("expected");

    const QByteArray unset = "<unset>";
    const QByteArray wayland = "wayland";
    const QByteArray x0 = ":0";
    for (const bool tokens : {false, true}) {
        const char *build = tokens ? ", tokens" : ", no tokens";
        const QByteArray first = tokens ? "wayland;xcb" : "xcb;wayland";
        // The suffix keeps the names of the two passes apart, as in "no Xwayland, tokens". The
        // reference returned is the row that the << chain then fills.
        auto row = [build](const char *name) -> QTestData & { return QTest::newRow(QByteArray(name).append(build).constData()); };
        // A list is expected only here and in the next row: a Wayland session, a display, no
        // platform from the user and no argument. The other rows break at least one of these
        // conditions.
        row("wayland session with Xwayland") << unset << wayland << x0 << false << tokens << first;
        row("empty QT_QPA_PLATFORM counts as unset") << QByteArray("") << wayland << x0 << false << tokens << first;
        row("the user's wayland wins") << wayland << wayland << x0 << false << tokens << QByteArray();
        row("the user's xcb wins") << QByteArray("xcb") << wayland << x0 << false << tokens << QByteArray();
        row("the user's offscreen wins") << QByteArray("offscreen") << wayland << x0 << false << tokens
                                         << QByteArray();
        row("-platform wins") << unset << wayland << x0 << true << tokens << QByteArray();
        row("no Xwayland") << unset << wayland << unset << false << tokens << QByteArray();
        row("empty DISPLAY") << unset << wayland << QByteArray("") << false << tokens << QByteArray();
        row("X11 session") << unset << QByteArray("x11") << x0 << false << tokens << QByteArray();
        row("no session type") << unset << unset << x0 << false << tokens << QByteArray();
        row("tty session") << unset << QByteArray("tty") << unset << false << tokens << QByteArray();
    }
}

void TestPlatform::choice()
{
    QFETCH(QByteArray, qpa);
    QFETCH(QByteArray, session);
    QFETCH(QByteArray, display);
    QFETCH(bool, argument);
    QFETCH(bool, tokens);
    QFETCH(QByteArray, expected);
    // Turns the marker into a null pointer, so that an unset variable differs from one set to "".
    // The pointer leads into the fetched value, which lives to the end of the test.
    auto c = [](const QByteArray &v) { return v == "<unset>" ? nullptr : v.constData(); };
    // A null and an empty QByteArray compare equal, so an expected QByteArray() matches an empty
    // result.
    QCOMPARE(QByteArray::fromStdString(preferredPlatform(c(qpa), c(session), c(display), argument, tokens)),
             expected);
}

// In a Wayland session with Xwayland, a -platform or --platform of the
// command line leaves the platform to Qt; any other argument does not.
void TestPlatform::waylandFirst_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<QByteArray>("qpa");
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<bool>("expected");
    QTest::newRow("the session's own") << QByteArrayList{} << QByteArray() << QByteArray("wayland") << true;
    QTest::newRow("an X11 session") << QByteArrayList{} << QByteArray() << QByteArray("x11") << false;
    // The first name in the variable decides: the same session gives true here and false with xcb
    // in front.
    QTest::newRow("the program's order") << QByteArrayList{} << QByteArray("wayland;xcb") << QByteArray("wayland")
                                         << true;
    QTest::newRow("X11 first") << QByteArrayList{} << QByteArray("xcb;wayland") << QByteArray("wayland") << false;
    // The command line beats the variable: xcb given here outweighs wayland in both the variable
    // and the session.
    QTest::newRow("-platform wins") << QByteArrayList{"-platform", "xcb"} << QByteArray("wayland") << QByteArray("wayland")
                                    << false;
    // Both spellings count as the same option, and the later one decides even against an X11
    // session.
    QTest::newRow("the last --platform wins") << QByteArrayList{"--platform", "xcb", "-platform", "wayland"}
                                              << QByteArray() << QByteArray("x11") << true;
    // An option without its value is passed over, so the variable's wayland answers.
    QTest::newRow("-platform with no name") << QByteArrayList{"-platform"} << QByteArray("wayland")
                                            << QByteArray("x11") << true;
}
void TestPlatform::waylandFirst()
{
    QFETCH(QByteArrayList, args);
    QFETCH(QByteArray, qpa);
    QFETCH(QByteArray, session);
    QFETCH(bool, expected);
    const QByteArray savedQpa = qgetenv("QT_QPA_PLATFORM"), savedSession = qgetenv("XDG_SESSION_TYPE");
    qputenv("QT_QPA_PLATFORM", qpa);
    qputenv("XDG_SESSION_TYPE", session);
    QByteArrayList words{"tavron"};
    words += args;
    std::vector<char *> argv;
    // The loop takes references, so the pointers lead into the strings held by words. That list
    // must stay unchanged and alive until the call is over.
    for (QByteArray &w : words)
        argv.push_back(w.data());
    // The :: is needed: inside this class the bare name finds the test slot, which takes no
    // arguments.
    const bool got = ::waylandFirst(int(argv.size()), argv.data());
    // Restored ahead of the comparison, or a failing row would pass its values on to the tests
    // after it.
    qputenv("QT_QPA_PLATFORM", savedQpa);
    qputenv("XDG_SESSION_TYPE", savedSession);
    QCOMPARE(got, expected);
}
void TestPlatform::argument_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<QByteArray>("expected"); // QT_QPA_PLATFORM afterwards
    QTest::newRow("-platform") << QByteArrayList{"-platform", "wayland"} << QByteArray();
    QTest::newRow("--platform, after another") << QByteArrayList{"-style", "fusion", "--platform", "wayland"}
                                               << QByteArray();
    // No platform named: the program's own order, Wayland first where its
    // build brings windows back with activation tokens.
    const QByteArray own = activation::tokensBuiltIn() ? "wayland;xcb" : "xcb;wayland";
    // This word begins with "-platform", so a comparison of the beginning alone would take it for
    // the option.
    QTest::newRow("a longer word") << QByteArrayList{"-platformtheme", "gtk3"} << own;
    QTest::newRow("no argument but the program's name") << QByteArrayList{} << own;
}

// Fixes the surroundings to a Wayland session with a display, so that only the arguments vary. The
// running application picked its platform when it was created, so these changes do not move it.
void TestPlatform::argument()
{
    QFETCH(QByteArrayList, args);
    QFETCH(QByteArray, expected);
    const char *const names[] = {"QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "DISPLAY"};
    QByteArrayList saved;
    for (const char *n : names)
        saved << qgetenv(n);
    // Removed rather than emptied, so that a platform set for the test run itself does not pass
    // for the user's choice.
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("DISPLAY", ":0");
    QByteArrayList words{"-platform"}; // as argv[0], the program's name, it counts for nothing
    words += args;
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    choosePlatform(int(argv.size()), argv.data());
    // Read before the loop below writes the saved value over it.
    const QByteArray got = qgetenv("QT_QPA_PLATFORM");
    for (int i = 0; i < 3; ++i)
        qputenv(names[i], saved[i]);
    QCOMPARE(got, expected);
}

namespace {
// A window manager that maps a window in a state of its own choosing: the
// state is set as the window is shown, before its first exposure.
class MapsAs : public QObject {
public:
    explicit MapsAs(Qt::WindowStates state) : state_(state) {}

protected:
    // Runs before the widget handles its Show event, then lets the event go on to it. The cast
    // holds because the filter is installed on a QWidget only.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            static_cast<QWidget *>(watched)->setWindowState(state_);
        return QObject::eventFilter(watched, event);
    }

private:
    Qt::WindowStates state_;
};
} // namespace

// The platform is just the text given to keepMaximizedOnMapping, so the xcb rows do not need an
// X11 session. The Wayland row shows the dropped state staying dropped.
void TestPlatform::maximizedOnMapping_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("shownMaximized");
    QTest::addColumn<bool>("mappedPlain");   // the window manager drops the maximized state
    QTest::addColumn<bool>("userRestores"); // the user restores the window once it shows
    QTest::addColumn<bool>("expected");

    const QString x11 = QStringLiteral("xcb");
    QTest::newRow("X11, mapped without the state") << x11 << true << true << false << true;
    QTest::newRow("X11, mapped maximized") << x11 << true << false << false << true;
    QTest::newRow("X11, restored by the user once shown") << x11 << true << false << true << false;
    QTest::newRow("X11, shown plain") << x11 << false << false << false << false;
    QTest::newRow("Wayland, mapped without the state") << QStringLiteral("wayland") << true << true << false << false;
}

void TestPlatform::maximizedOnMapping()
{
    QFETCH(QString, platform);
    QFETCH(bool, shownMaximized);
    QFETCH(bool, mappedPlain);
    QFETCH(bool, userRestores);
    QFETCH(bool, expected);
    auto &app = *static_cast<QApplication *>(QCoreApplication::instance());
    // Owned here, so the filter is gone at the end of the row and does not act on the next one. It
    // is null for a platform other than xcb, as the next line checks.
    const std::unique_ptr<QObject> filter(keepMaximizedOnMapping(app, platform));
    QCOMPARE(filter != nullptr, platform == QLatin1String("xcb"));

    QWidget w;
    w.resize(300, 200);
    MapsAs windowManager(Qt::WindowNoState);
    if (mappedPlain)
        w.installEventFilter(&windowManager);
    if (shownMaximized)
        w.showMaximized();
    else
        w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The pretended window manager has its say at the mapping only; a later change of state is the
    // user's.
    w.removeEventFilter(&windowManager);
    if (userRestores)
        w.setWindowState(Qt::WindowNoState);
    // Polled, because the state may be put back by an event that comes after the exposure.
    QTRY_COMPARE(bool(w.windowState() & Qt::WindowMaximized), expected);
    // Nothing more comes later.
    QTest::qWait(50);
    // Rows that expect no change pass the poll at once, so a late return to maximized would show
    // only here.
    QCOMPARE(bool(w.windowState() & Qt::WindowMaximized), expected);
}

// Creates the QApplication that maximizedOnMapping casts to, then runs the slots.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
