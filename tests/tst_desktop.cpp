// The program as a desktop sees it: one application id shared by the desktop
// entry, the AppStream component and the running program; the built-in window
// icon; and Qt's own texts in the windows in Russian, whatever the locale.
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

#include "background.h"
#include "support.h"
#include "widgets/spinbutton.h"

namespace {

QString dataFile(const QString &name) { return QStringLiteral(TAVRON_DATA_DIR "/") + name; }

// The keys of the [Desktop Entry] group, untranslated ones only.
QMap<QString, QString> desktopEntry(const QString &path)
{
    QMap<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

// The text of each element of the AppStream component's top level.
QMap<QString, QString> metainfoTexts(const QString &path)
{
    QMap<QString, QString> texts;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&f);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (depth == 2 && !texts.contains(xml.name().toString())) {
                const QString name = xml.name().toString();
                texts.insert(name, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return xml.hasError() ? QMap<QString, QString>{} : texts;
}

bool hasCyrillic(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    return false;
}

// A text as the user reads it: the accelerator mark and the shortcut after
// the tab dropped.
QString shown(QString text)
{
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text;
}

// The buttons of whatever modal dialog is open when the event loop next
// runs; the dialog is then closed.
void readModalButtons(QStringList *texts)
{
    QTimer::singleShot(0, [texts] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->isVisible())
                *texts << b->text();
        w->close();
    });
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
    support::Windows w;

private slots:
    void initTestCase()
    {
        setupApplication(*qApp);
        // On another thread, as the program decodes it.
        setWindowIcon(background::run(windowIconImages).get());
        w.create();
    }
    void cleanupTestCase() { w.destroy(); }

    // A desktop matches a window to its entry by the entry's file name (the
    // Wayland app id) or by StartupWMClass (the instance half of the X11
    // WM_CLASS), and finds the icon and the AppStream component by the same
    // name: renaming one of them breaks the match without a word.
    void oneNameEverywhere()
    {
        const QString id = QString::fromLatin1(applicationId);
        QCOMPARE(id, QStringLiteral("io.github.tavron.Tavron"));

        const auto entry = desktopEntry(dataFile(id + QStringLiteral(".desktop")));
        QVERIFY2(!entry.isEmpty(), "no desktop entry named after the id");
        QCOMPARE(entry.value(QStringLiteral("Icon")), id);
        QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), id);
        QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("tavron"));
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Таврон"));
        QVERIFY(QFile::exists(dataFile(id + QStringLiteral(".svg"))));

        const auto meta = metainfoTexts(dataFile(id + QStringLiteral(".metainfo.xml")));
        QVERIFY2(!meta.isEmpty(), "no readable AppStream file named after the id");
        QCOMPARE(meta.value(QStringLiteral("id")), id);
        QCOMPARE(meta.value(QStringLiteral("launchable")), id + QStringLiteral(".desktop"));
        QCOMPARE(meta.value(QStringLiteral("name")), QStringLiteral("Таврон"));

        QCOMPARE(QGuiApplication::desktopFileName(), id);
        QCOMPARE(qEnvironmentVariable("RESOURCE_NAME"), id);
        // The title of the error box stays the program's name.
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Таврон"));
    }

    // The icon is built in as PNGs of the sizes a desktop asks for, so no
    // image plugin is needed to draw it: both windows carry it.
    void windowIcon()
    {
        for (QWidget *win : {static_cast<QWidget *>(w.main), static_cast<QWidget *>(w.bifurc)}) {
            const QList<QSize> sizes = win->windowIcon().availableSizes();
            for (int n : {16, 32, 48, 256})
                QVERIFY2(sizes.contains(QSize(n, n)), qPrintable(QString::number(n)));
            const QImage img = win->windowIcon().pixmap(QSize(48, 48)).toImage();
            QVERIFY2(!img.isNull(), qPrintable(win->objectName()));
            QCOMPARE(img.size(), QSize(48, 48));
            // The white ground and the blue parabola of the picture.
            bool white = false, blue = false;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    white |= c == QColor(Qt::white);
                    blue |= c.alpha() == 255 && c.blue() > 200 && c.red() < 60 && c.green() < 60;
                }
            QVERIFY(white);
            QVERIFY(blue);
        }
    }

    // Every text of Qt's that the windows can show reads in Russian; "OK" is
    // what Qt's Russian translation itself writes.
    void qtTextsInRussian_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("step dialog") << "step dialog";
        QTest::newRow("error box") << "error box";
        QTest::newRow("edit box menu, main window") << "main edit";
        QTest::newRow("edit box menu, bifurcation window") << "bifurc edit";
        QTest::newRow("scroll bar menu, settings panel") << "scroll bar";
    }
    void qtTextsInRussian()
    {
        QFETCH(QString, where);
        QStringList texts;
        if (where == QLatin1String("step dialog")) {
            // A right click on a spin button, then its menu's one item.
            QToolButton *half = w.main->ui.SpinButton1->downHalf();
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), half->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(half, &e);
            w.main->PopupMenu1->close();
            readModalButtons(&texts);
            w.main->N1->trigger();
            QCOMPARE(texts.size(), 2);
        } else if (where == QLatin1String("error box")) {
            errors::setHook({});
            readModalButtons(&texts);
            errors::report(QStringLiteral("'x' is not a valid floating point value"));
            QCOMPARE(texts.size(), 1);
        } else if (where == QLatin1String("scroll bar")) {
            // The scroll bar builds its menu as it opens it: before Qt 6.10
            // it runs the menu in a loop of its own (read from a timer
            // there), later Qt leaves it open and returns.
            QScrollBar *bar = w.main->ui.ScrollBox1->verticalScrollBar();
            const auto readOpenMenu = [&texts] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                for (QAction *a : menu->actions())
                    if (!a->isSeparator())
                        texts << a->text();
                menu->close();
            };
            QObject timerScope;
            QTimer::singleShot(0, &timerScope, readOpenMenu);
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
            QCoreApplication::sendEvent(bar, &e);
            if (texts.isEmpty())
                readOpenMenu();
            QVERIFY(texts.size() >= 7);
        } else {
            QLineEdit *edit = where == QLatin1String("main edit") ? static_cast<QLineEdit *>(w.main->ui.ParamA)
                                                                   : static_cast<QLineEdit *>(w.bifurc->ui.KvoEdit);
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    texts << a->text();
            QVERIFY(texts.size() >= 7);
        }
        for (const QString &t : texts)
            QVERIFY2(hasCyrillic(shown(t)) || shown(t) == QLatin1String("OK"), qPrintable(t));
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
