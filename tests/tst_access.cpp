// What a screen reader finds in both windows: every control it can reach has a
// name and a description of its own, and the halves of a spin button are named
// after the value they change.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "accessibleroles.h"
#include "support.h"
#include "widgets/editbox.h"
#include "widgets/spinbutton.h"

namespace {

// A node of the accessibility tree that a user operates: anything that takes
// the keyboard focus, any button (the spin-button halves take no focus) and
// the plots.
bool isControl(QAccessibleInterface *node)
{
    QObject *o = node->object();
    if (node->state().focusable)
        return true;
    return qobject_cast<QAbstractButton *>(o) || qobject_cast<PaintBox *>(o);
}

void walk(QAccessibleInterface *node, const std::function<void(QAccessibleInterface *)> &visit)
{
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface *child = node->child(i))
            walk(child, visit);
}

QString describe(QAccessibleInterface *node)
{
    QObject *o = node->object();
    return (o ? o->objectName() + " (" + o->metaObject()->className() + ")" : QStringLiteral("?"));
}

} // namespace

class TstAccess : public QObject {
    Q_OBJECT
    support::Windows w;

    QWidget *window(const QString &which) { return which == "main" ? static_cast<QWidget *>(w.main) : w.bifurc; }

private slots:
    void initTestCase()
    {
        support::recordReports();
        installAccessibleRoles();
        w.create();
        w.main->show();
        w.bifurc->show();
        support::settle();
    }
    void cleanupTestCase() { w.destroy(); }

    void windows_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("main") << "main";
        QTest::newRow("bifurcation") << "bifurc";
    }

    // Walks the window's tree: no control without a name or a description,
    // no two controls with the same name.
    void windows()
    {
        QFETCH(QString, which);
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window(which));
        QVERIFY(root);
        QMap<QString, QString> seen; // name -> control
        QStringList faults;
        int controls = 0;
        walk(root, [&](QAccessibleInterface *node) {
            if (node == root || !isControl(node))
                return;
            ++controls;
            const QString name = node->text(QAccessible::Name);
            const QString what = describe(node);
            if (name.trimmed().isEmpty())
                faults << what + ": no name";
            else if (seen.contains(name))
                faults << what + ": same name as " + seen[name] + ", \"" + name + "\"";
            else
                seen[name] = what;
            if (node->text(QAccessible::Description).trimmed().isEmpty())
                faults << what + " \"" + name + "\": no description";
        });
        QVERIFY(controls > 10);
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
    }

    // A screen reader finds the window by its role: the form is the only
    // window in its tree (no panel passes for one), and the plots are charts.
    void roles_data() { windows_data(); }
    void roles()
    {
        QFETCH(QString, which);
        QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window(which));
        QCOMPARE(root->role(), QAccessible::Window);
        QCOMPARE(root->text(QAccessible::Name), window(which)->windowTitle());
        QStringList faults;
        int charts = 0;
        walk(root, [&](QAccessibleInterface *node) {
            if (node == root)
                return;
            if (node->role() == QAccessible::Window || node->role() == QAccessible::Border)
                faults << describe(node) + ": looks like a window";
            if (qobject_cast<PaintBox *>(node->object())) {
                ++charts;
                if (node->role() != QAccessible::Chart)
                    faults << describe(node) + ": not a chart";
            }
        });
        QCOMPARE(charts, which == "main" ? 2 : 1);
        QVERIFY2(faults.isEmpty(), qPrintable("\n" + faults.join('\n')));
    }

    // Each half says which value it makes larger or smaller: the edit box the
    // button steps, so a button named after its neighbour is caught.
    void spinHalves_data() { windows_data(); }
    void spinHalves()
    {
        QFETCH(QString, which);
        const auto buttons = window(which)->findChildren<SpinButton *>();
        QVERIFY(!buttons.isEmpty());
        for (SpinButton *b : buttons) {
            EditBox *e = b->focusControl();
            QVERIFY(e);
            const QString value = QAccessible::queryAccessibleInterface(e)->text(QAccessible::Name);
            QCOMPARE(QAccessible::queryAccessibleInterface(b->upHalf())->text(QAccessible::Name), value + ": больше");
            QCOMPARE(QAccessible::queryAccessibleInterface(b->downHalf())->text(QAccessible::Name), value + ": меньше");
        }
    }
};

QTEST_MAIN(TstAccess)
#include "tst_access.moc"
