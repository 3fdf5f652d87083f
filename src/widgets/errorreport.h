// The program's error report: a modal box with the stop icon, captioned with
// the application title, showing a conversion failure's message and a full stop.
#pragma once

#include <QString>
#include <functional>
#include <utility>

#include "core/numtext.h"

class QWidget;

namespace errors {

// Shows the report for a message (without its full stop) over the window of
// owner, the widget whose handler failed, which stays in front once the box is
// answered; without an owner, over the active window. Never opens a second box
// while one is open: a report met meanwhile is dropped.
void report(const QString &message, QWidget *owner = nullptr);

// True while a report box is open.
bool isOpen();

// Tests replace the modal box by a recorder; nullptr restores the box.
using Hook = std::function<void(const QString &caption, const QString &text)>;
void setHook(Hook hook);

// Runs an event handler to its end or to its first failure; a conversion
// failure is reported, and no exception ever reaches Qt's frames.
template <typename F>
bool guarded(F &&f, QWidget *owner = nullptr) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const numtext::ConvertError &e) {
        report(QString::fromStdString(e.what()), owner);
    } catch (const std::exception &e) {
        report(QString::fromStdString(e.what()), owner);
    } catch (...) {
        report(QStringLiteral("Unexpected error"), owner);
    }
    return false;
}

// For drawings that repaints repeat: a bad text is reported once, not at every
// repaint, until a run succeeds or the message (and so the text) changes.
class ReportOnce {
public:
    // The widget whose window the reports belong to.
    explicit ReportOnce(QWidget *owner = nullptr) : owner_(owner) {}

    template <typename F>
    bool run(F &&f) noexcept
    {
        try {
            std::forward<F>(f)();
            last_.clear();
            return true;
        } catch (const numtext::ConvertError &e) {
            const QString msg = QString::fromStdString(e.what());
            if (msg != last_) {
                last_ = msg;
                report(msg, owner_);
            }
        } catch (const std::exception &e) {
            report(QString::fromStdString(e.what()), owner_);
        } catch (...) {
            report(QStringLiteral("Unexpected error"), owner_);
        }
        return false;
    }
    // As run, but a success leaves the memory alone: for drawings that may
    // succeed without reading the text at all, which then call forget()
    // once they have read it.
    template <typename F>
    bool runKeeping(F &&f) noexcept
    {
        const QString last = last_;
        forgotten_ = false;
        const bool ok = run(std::forward<F>(f));
        if (ok && !forgotten_)
            last_ = last;
        return ok;
    }
    // A user's own request (a button), or a drawing that has just read its
    // texts well, reports a repeated text again.
    void forget()
    {
        last_.clear();
        forgotten_ = true;
    }

private:
    QWidget *owner_ = nullptr;
    QString last_;
    bool forgotten_ = false;
};

} // namespace errors
