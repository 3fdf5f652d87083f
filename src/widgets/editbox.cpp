#include "widgets/editbox.h"

#include "widgets/errorreport.h"

#include <QKeyEvent>

EditBox::EditBox(QWidget *parent) : QLineEdit(parent)
{
    // textEdited covers typing, pasting, cutting and undo by the user; code
    // writes go through setText below.
    connect(this, &QLineEdit::textEdited, this, [this] { runChange(); });
}

void EditBox::setText(const QString &text)
{
    if (text == QLineEdit::text())
        return;
    QLineEdit::setText(text);
    if (onChange)
        onChange();
}

void EditBox::runChange()
{
    if (onChange)
        errors::guarded(onChange);
}

namespace {
int virtualKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return 46;
    default:
        if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
            return qtKey;
        return qtKey & 0xFFFF;
    }
}
} // namespace

void EditBox::keyPressEvent(QKeyEvent *event)
{
    if (onKeyDown) {
        int key = virtualKey(event->key());
        errors::guarded([&] { onKeyDown(key); });
    }
    // Editing shortcuts (copy, paste, undo, select all) are commands, not typed
    // characters: only plain keystrokes that produce a character are filtered.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString text = event->text();
    if (onKeyPress && !command && text.size() == 1 && text[0] != QChar(0x7F)) {
        QChar ch = text[0];
        if (event->key() == Qt::Key_Backspace)
            ch = QChar(8);
        onKeyPress(ch);
        if (ch.isNull()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
