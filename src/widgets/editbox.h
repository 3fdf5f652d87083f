// An edit box with a Tag and a change handler that runs synchronously both when
// the user edits the text and when code sets it, and not at all when the text
// stays the same.
#pragma once

#include <QLineEdit>
#include <functional>

class EditBox : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    explicit EditBox(QWidget *parent = nullptr);

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Hides QLineEdit::setText so that code writes run the change handler too.
    void setText(const QString &text);

    // Runs inside our own frames; exceptions are caught by the guard at the Qt
    // boundary, never let through Qt.
    std::function<void()> onChange;
    // A typed character; setting it to 0 swallows it.
    std::function<void(QChar &key)> onKeyPress;
    // A key's virtual key code (Up 38, Down 40), before the edit handles the key.
    std::function<void(int &key)> onKeyDown;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void runChange();
    int tag_ = 0;
    // The text the change handler last saw: a user edit that leaves the text
    // as it was (a selection retyped as itself) is no change.
    QString shown_;
};
