// Texts of edit boxes and labels on the paths that run at every keystroke and
// every mouse move, made without heap allocations: the number texts are read
// from a buffer on the stack, and a label rewritten again and again is written
// in place into a buffer it no longer holds.
#pragma once

#include <QLineEdit>
#include <QString>

#include <charconv>
#include <string>
#include <string_view>

// The text of an edit box as UTF-8 for the number readers. A number is a short
// ASCII text, copied here byte for byte; any other text (long, or with other
// characters, which no number has) goes through std::string.
class EditText {
public:
    explicit EditText(const QLineEdit *e)
    {
        // The edit's text is shared, not copied.
        const QString t = e->text();
        const qsizetype n = t.size();
        bool ascii = n <= kRoom;
        for (qsizetype i = 0; ascii && i < n; ++i) {
            const char16_t c = t[i].unicode();
            ascii = c < 0x80;
            buf_[i] = static_cast<char>(c);
        }
        if (ascii) {
            view_ = std::string_view(buf_, static_cast<std::size_t>(n));
        } else {
            long_ = t.toStdString();
            view_ = long_;
        }
    }
    // The view points into the object itself.
    EditText(const EditText &) = delete;
    EditText &operator=(const EditText &) = delete;

    operator std::string_view() const { return view_; }

private:
    // Far beyond the longest number anyone types (a double needs 25 characters).
    static constexpr qsizetype kRoom = 64;
    char buf_[kRoom];
    std::string long_;
    std::string_view view_;
};

// The text of one label, written in place. A label keeps a reference to the
// text it shows, so of two buffers used in turn the one it was given before is
// free again when the next text is written; writing it then needs no new
// memory. (Were both still held elsewhere, writing would merely copy first.)
class LabelText {
public:
    // The buffer to write the next text into, empty.
    QString &fresh()
    {
        turn_ ^= 1;
        if (!buf_[turn_].isDetached() && buf_[turn_ ^ 1].isDetached())
            turn_ ^= 1;
        QString &b = buf_[turn_];
        b.resize(0);
        // Only when short: QString::reserve reallocates also at a capacity
        // equal to the request.
        if (b.capacity() < kRoom)
            b.reserve(kRoom);
        return b;
    }
    // The text last written.
    const QString &current() const { return buf_[turn_]; }

    // Appends ASCII text (the number writers write nothing else).
    static void appendAscii(QString &s, std::string_view ascii)
    {
        s.append(QLatin1StringView(ascii.data(), static_cast<qsizetype>(ascii.size())));
    }
    static void appendNumber(QString &s, long long v)
    {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, v);
        appendAscii(s, std::string_view(digits, static_cast<std::size_t>(r.ptr - digits)));
    }

private:
    // Room for the longest caption written this way without growing.
    static constexpr qsizetype kRoom = 96;
    QString buf_[2];
    int turn_ = 0;
};
