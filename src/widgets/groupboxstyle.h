// The group boxes' part of the windows' style: Fusion, with the answers a
// group box's paint asks for kept instead of worked out again at every
// keystroke (GroupBox, beside it, leaves out the title itself).
#pragma once

#include <QFont>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionGroupBox>

#include <array>
#include <cstddef>
#include <vector>

class GroupBoxStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // The parts of a group box are measured from its bold title, laid out
    // anew at every call, and a paint asks for three of them: the box under
    // an edit box is painted at every keystroke. The answer depends on the
    // option and the widget's font alone, so the last few are kept.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override;

    // Fusion draws a group box's frame from a picture it loads by file name
    // at every paint, which also asks the file's time and so the time zone.
    // Here the picture is loaded once and drawn the same way, for each shape
    // of frame (size and top margin) only after one drawing of both kinds has
    // given the same pixels; a shape where they differ stays Fusion's.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;

private:
    struct Frame {
        QSize size;
        int top = 0;
        bool ours = false;
        bool same(const Frame &o) const { return size == o.size && top == o.top; }
    };
    mutable std::vector<Frame> frames_;
    mutable QPixmap framePicture_;

    // Fusion's top margin: none above an untitled box that cannot be
    // checked, else the title's height or the indicator's and three more.
    int frameTop(const QStyleOption *option, const QWidget *widget) const;
    void drawFrame(QPainter *painter, const QRect &rect, int top) const;
    bool sameAsFusion(PrimitiveElement element, const QStyleOption *option, const QWidget *widget, int top) const;

    struct GroupBoxPart {
        bool used = false;
        SubControl sub = SC_None;
        const QWidget *widget = nullptr;
        QFont font;
        QStyleOptionGroupBox option;
        QRect rect;

        bool matches(SubControl s, const QStyleOptionGroupBox &o, const QWidget *w, const QFont &f) const;
    };
    mutable std::array<GroupBoxPart, 16> parts_;
    mutable std::size_t next_ = 0;
};
