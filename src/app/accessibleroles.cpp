/*
 * Chooses accessibility interfaces by class name, through a factory that Qt queries with an
 * object's class and then its base classes until one answers.
 */
#include "accessibleroles.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace {
QAccessibleInterface *roleFor(const QString &className, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    if (className == QLatin1String("TMainForm") || className == QLatin1String("TBifurcForm"))
        return new QAccessibleWidget(w, QAccessible::Window);
    if (className == QLatin1String("PaintBox"))
        return new QAccessibleWidget(w, QAccessible::Chart);
    // Only plain frames: labels and scroll areas derive from QFrame and keep
    // Qt's own interfaces.
    if (className == QLatin1String("QFrame")) {
        // The name comes from the object's own class chain, so this downcast holds.
        const QFrame::Shape shape = static_cast<QFrame *>(w)->frameShape();
        const bool line = shape == QFrame::HLine || shape == QFrame::VLine;
        return new QAccessibleWidget(w, line ? QAccessible::Separator : QAccessible::Pane);
    }
    // Null passes the name on to Qt's own factory, which answers for "QLabel" before its base
    // "QFrame" is tried.
    return nullptr;
}
} // namespace

void installAccessibleRoles() { QAccessible::installFactory(roleFor); }
