// A paint box: a widget showing a Canvas that handlers draw on at any time.
// Its paint handler runs, outside paintEvent, whenever the box's picture must
// be made anew: when it is first shown, gets a new size, is restored or is
// asked to repaint. paintEvent itself only copies the canvas to the screen.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "canvas/canvas.h"
#include "widgets/screencopy.h"

class PaintBox : public QWidget {
    Q_OBJECT

public:
    explicit PaintBox(QWidget *parent = nullptr);

    // The canvas at the box's current size. Whatever is drawn on it reaches
    // the screen at the next paint: once the handler that drew has returned,
    // the box asks Qt to repaint the part of it the drawing changed.
    Canvas &canvas();
    // The colour of the box between a change of its size and the paint
    // handler's drawing (white unless set).
    void setNewImageColor(Color c) { canvas_->setNewImageColor(c); }

    // As if the box had been uncovered: its paint handler runs soon, once.
    void requestRepaint();
    // Runs a pending paint handler now (tests, and code that must see the
    // picture complete before it goes on).
    void flushRepaint();
    bool repaintPending() const { return pending_; }
    // The pointer's position in the mouse event being handled (16-bit).
    QPoint mousePos() const { return mouse_; }

    // Tests: every paint box made from now on draws on a canvas that `make`
    // makes (none: a plain Canvas).
    static void setCanvasMaker(std::function<std::unique_ptr<Canvas>()> make);

    std::function<void()> onPaint;
    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> onMouseDown;
    std::function<void(Qt::KeyboardModifiers, int x, int y)> onMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> onMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void runPaintHandler();
    // The canvas at the box's size; a new image is owed in full.
    void fitCanvas();
    void postChanges();
    void setMousePos(QMouseEvent *event);
    void endLostPresses(QMouseEvent *event, Qt::MouseButtons stillHeld);
    std::unique_ptr<Canvas> canvas_;
    bool pending_ = false;
    bool changesPosted_ = false;
    QPoint mouse_;
    bool leftPressed_ = false;
    // Buttons pressed on the box whose release it has not had yet.
    Qt::MouseButtons held_;
    QObject *watchedWindow_ = nullptr;
    ScreenCopy copy_;
};
