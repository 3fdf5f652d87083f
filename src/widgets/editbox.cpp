#include "widgets/editbox.h"

#include "widgets/errorreport.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

EditBox::EditBox(QWidget *parent) : QLineEdit(parent)
{
    // textEdited covers typing, pasting, cutting and undo by the user; code
    // writes go through setText below. textChanged follows textEdited and
    // every other change, and keeps the text last seen current.
    connect(this, &QLineEdit::textEdited, this, [this] { runChange(); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString &t) { shown_ = t; });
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
    // Qt reports an edit even when the text came out as it was.
    if (text() == shown_)
        return;
    shown_ = text();
    if (onChange)
        errors::guarded(onChange, this);
}

namespace {
// The platform's virtual key code of a Qt key; 0 for a key that has none
// here, so that no unknown key passes for an arrow.
int virtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}
} // namespace

void EditBox::keyPressEvent(QKeyEvent *event)
{
    if (onKeyDown) {
        int key = virtualKey(event->key());
        errors::guarded([&] { onKeyDown(key); }, this);
    }
    // Editing shortcuts (Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+A) are commands, not
    // typed characters. Alt is not among them: Qt would type the letter of an
    // Alt chord that no accelerator took, so it goes through the filter too.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const QString text = event->text();
    if (onKeyPress && !command && text.size() == 1 && text[0] != QChar(0x7F)) {
        QChar ch = text[0];
        if (event->key() == Qt::Key_Backspace)
            ch = QChar(8);
        errors::guarded([&] { onKeyPress(ch); }, this);
        if (ch.isNull()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
    // A one-line edit box does nothing with these keys, and they end here:
    // passed on, they would scroll the column the box sits in.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: event->accept(); break;
    default: break;
    }
}

bool EditBox::event(QEvent *event)
{
    // The keys that end here (above) are the box's own, not shortcuts: said
    // at once, Qt does not first match them against every standard binding.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->modifiers() == Qt::NoModifier ? key->key() : 0) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: event->accept(); return true;
        default: break;
        }
    }
    return QLineEdit::event(event);
}

void EditBox::inputMethodEvent(QInputMethodEvent *event)
{
    // Characters composed by an input method are typed characters as well.
    if (!onKeyPress || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString kept;
    for (QChar ch : event->commitString()) {
        errors::guarded([&] { onKeyPress(ch); }, this);
        if (!ch.isNull())
            kept += ch;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}
