// The choice of Qt's window-system platform from the session's variables.
#include <QTest>

#include "app/platform.h"

// Runs preferredPlatform() over a table of session values, handed in as arguments, so the test's
// own environment plays no part. Qt Test calls choice_data() first, then choice() once for each
// row. The rows expect "xcb;wayland" for a wayland session with a display and no platform asked
// for, and an empty answer otherwise.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
};

void TestPlatform::choice_data()
{
    QTest::addColumn<QByteArray>("qpa"); // "<unset>" for an unset variable
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<bool>("argument");
    QTest::addColumn<QByteArray>("expected");

    // Keeps unset apart from empty: choice() turns this marker into a null pointer, while
    // QByteArray("") arrives as a pointer to an empty string.
    const QByteArray unset = "<unset>";
    QTest::newRow("wayland session with Xwayland") << unset << QByteArray("wayland") << QByteArray(":0") << false
                                                   << QByteArray("xcb;wayland");
    QTest::newRow("empty QT_QPA_PLATFORM counts as unset")
        << QByteArray("") << QByteArray("wayland") << QByteArray(":0") << false << QByteArray("xcb;wayland");
    QTest::newRow("the user's wayland wins") << QByteArray("wayland") << QByteArray("wayland") << QByteArray(":0")
                                             << false << QByteArray();
    QTest::newRow("the user's offscreen wins") << QByteArray("offscreen") << QByteArray("wayland")
                                               << QByteArray(":0") << false << QByteArray();
    // Differs from the first row in the flag alone, so the flag by itself must empty the answer.
    QTest::newRow("-platform wins") << unset << QByteArray("wayland") << QByteArray(":0") << true << QByteArray();
    QTest::newRow("no Xwayland") << unset << QByteArray("wayland") << unset << false << QByteArray();
    QTest::newRow("empty DISPLAY") << unset << QByteArray("wayland") << QByteArray("") << false << QByteArray();
    QTest::newRow("X11 session") << unset << QByteArray("x11") << QByteArray(":0") << false << QByteArray();
    QTest::newRow("no session type") << unset << unset << QByteArray(":0") << false << QByteArray();
    QTest::newRow("tty session") << unset << QByteArray("tty") << unset << false << QByteArray();
}

void TestPlatform::choice()
{
    QFETCH(QByteArray, qpa);
    QFETCH(QByteArray, session);
    QFETCH(QByteArray, display);
    QFETCH(bool, argument);
    QFETCH(QByteArray, expected);
    // The pointer leads into the fetched array's own buffer, so that array must outlive the call.
    auto c = [](const QByteArray &v) { return v == "<unset>" ? nullptr : v.constData(); };
    // A null QByteArray equals an empty one, so QByteArray() in a row matches an empty string
    // returned.
    QCOMPARE(QByteArray::fromStdString(preferredPlatform(c(qpa), c(session), c(display), argument)), expected);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
