#include "widgets/paintbox.h"

#include "widgets/errorreport.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {
// Mouse positions are 16-bit in the handlers.
int clamp16(qreal v) { return static_cast<int>(std::clamp<qreal>(std::floor(v), -32768, 32767)); }
// Posted to the box to run its paint handler after the current event.
const QEvent::Type kRunPaint = static_cast<QEvent::Type>(QEvent::registerEventType());
// Posted to the box when drawing starts: the changed part of the canvas goes
// to Qt's repaint once the drawing is over. It comes before Qt's own repaint
// request, which is posted at a lower priority, so a frame is painted once.
const QEvent::Type kTakeChanges = static_cast<QEvent::Type>(QEvent::registerEventType());

std::function<std::unique_ptr<Canvas>()> &canvasMaker()
{
    static std::function<std::unique_ptr<Canvas>()> make;
    return make;
}
} // namespace

void PaintBox::setCanvasMaker(std::function<std::unique_ptr<Canvas>()> make) { canvasMaker() = std::move(make); }

PaintBox::PaintBox(QWidget *parent)
    : QWidget(parent), canvas_(canvasMaker() ? canvasMaker()() : std::make_unique<Canvas>())
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Canvas &PaintBox::canvas()
{
    fitCanvas();
    postChanges();
    return *canvas_;
}

void PaintBox::fitCanvas()
{
    if (canvas_->resize(width(), height()))
        copy_.newCanvas(canvas_->width(), canvas_->height());
}

void PaintBox::postChanges()
{
    if (changesPosted_)
        return;
    changesPosted_ = true;
    QCoreApplication::postEvent(this, new QEvent(kTakeChanges));
}

void PaintBox::requestRepaint()
{
    if (pending_)
        return;
    pending_ = true;
    QCoreApplication::postEvent(this, new QEvent(kRunPaint));
}

void PaintBox::flushRepaint()
{
    if (pending_)
        runPaintHandler();
}

void PaintBox::runPaintHandler()
{
    pending_ = false;
    if (!isVisible())
        return;
    if (onPaint)
        errors::guarded(onPaint);
}

bool PaintBox::event(QEvent *event)
{
    if (event->type() == kRunPaint) {
        if (pending_)
            runPaintHandler();
        return true;
    }
    if (event->type() == kTakeChanges) {
        changesPosted_ = false;
        const Canvas::Changes changes = canvas_->takeChanges();
        if (!changes.region.isEmpty()) {
            copy_.owe(changes);
            update(changes.region);
        }
        return true;
    }
    return QWidget::event(event);
}

namespace {

// The image being painted, when it is a plain one placed by a whole-pixel
// offset (the window's backing store, unscaled): the canvas's opaque
// 0xffRRGGBB pixels are the same in the RGB32 and ARGB32 layouts, so rows go
// straight into it. Through the painter, a region of several rectangles would
// send every pixel through the clipping spans, handed out to worker threads
// at that. Null when the target is anything else.
QImage *plainTarget(QPainter &p, const QImage &from, QPoint &offset)
{
    QPaintEngine *engine = p.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || p.opacity() != 1.0 ||
        p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    auto *to = static_cast<QImage *>(device);
    const QImage::Format f = to->format();
    if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) ||
        to->devicePixelRatio() != 1.0 || from.format() != QImage::Format_RGB32)
        return nullptr;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return nullptr;
    offset = QPoint(int(t.dx()), int(t.dy()));
    return to;
}

void copyRows(QImage &to, QPoint offset, const QImage &from, const QRegion &region)
{
    uchar *bits = to.bits();
    const qsizetype stride = to.bytesPerLine();
    for (const QRect &r : region) {
        const QRect source = r & from.rect();
        const QRect target = source.translated(offset) & to.rect();
        if (target.isEmpty())
            continue;
        const QPoint s = target.topLeft() - offset;
        const std::size_t bytes = std::size_t(target.width()) * sizeof(QRgb);
        for (int y = 0; y < target.height(); ++y)
            std::memcpy(bits + (target.top() + y) * stride + target.left() * qsizetype(sizeof(QRgb)),
                        from.constScanLine(s.y() + y) + s.x() * qsizetype(sizeof(QRgb)), bytes);
    }
}

// True when another widget of the window may paint over the box: a child of
// its own, or one stacked above it or above one of its parents.
bool othersOver(const QWidget *box)
{
    for (const QObject *o : box->children())
        if (o->isWidgetType() && static_cast<const QWidget *>(o)->isVisible())
            return true;
    const QWidget *window = box->window();
    const QRect area(box->mapTo(window, QPoint(0, 0)), box->size());
    for (const QWidget *w = box; w != window; w = w->parentWidget()) {
        const QObjectList &siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(w)) + 1; i < siblings.size(); ++i) {
            if (!siblings.at(i)->isWidgetType())
                continue;
            const auto *s = static_cast<const QWidget *>(siblings.at(i));
            if (s->isVisible() && !s->isWindow() && QRect(s->mapTo(window, QPoint(0, 0)), s->size()).intersects(area))
                return true;
        }
    }
    return false;
}

} // namespace

void PaintBox::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    fitCanvas();
    const QRegion &asked = event->region();
    QPoint offset;
    QImage *to = plainTarget(p, canvas_->image(), offset);
    auto copyAll = [&](const QRegion &region) {
        if (to) {
            copyRows(*to, offset, canvas_->image(), region);
            return;
        }
        // Anything else (a grab into a pixmap, a scaled screen): rectangle
        // by rectangle, each under its own clip.
        for (const QRect &r : region) {
            p.setClipRect(r);
            p.drawImage(r.topLeft(), canvas_->image(), r);
        }
    };
    // A grab or a render elsewhere takes all it asks for, and leaves what the
    // window's backing store is owed as it was.
    QBackingStore *store = backingStore();
    if (!store || !p.paintEngine() || p.paintEngine()->paintDevice() != store->paintDevice()) {
        copyAll(asked);
        return;
    }
    copyAll(copy_.paint(*canvas_, to, offset, asked, othersOver(this)));
}

void PaintBox::resizeEvent(QResizeEvent *)
{
    fitCanvas();
    requestRepaint();
}

void PaintBox::showEvent(QShowEvent *)
{
    // While hidden, whatever lies below may have been painted where the box is.
    copy_.lostSync();
    // Restoring a minimized window repaints it, and one of a new size has a
    // new backing store: watch the window for both.
    if (watchedWindow_ != window()) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    requestRepaint();
}

bool PaintBox::eventFilter(QObject *watched, QEvent *event)
{
    // A window of a new size gets a new backing store, whose pixels are not
    // those the box left in the old one.
    if (watched == watchedWindow_ && event->type() == QEvent::Resize)
        copy_.lostSync();
    if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) {
        auto *e = static_cast<QWindowStateChangeEvent *>(event);
        if ((e->oldState() & Qt::WindowMinimized) && !(window()->windowState() & Qt::WindowMinimized))
            requestRepaint();
    }
    return false;
}

void PaintBox::setMousePos(QMouseEvent *event)
{
    mouse_ = QPoint(clamp16(event->position().x()), clamp16(event->position().y()));
}

// A release can be lost: a modal box opened by a handler, or another window,
// takes it. The next event that shows the button up ends that press, so that
// a drag does not go on over a plot whose button is no longer held.
void PaintBox::endLostPresses(QMouseEvent *event, Qt::MouseButtons stillHeld)
{
    const Qt::MouseButtons lost = held_ & ~stillHeld;
    if (!lost)
        return;
    held_ &= ~lost;
    if (lost & Qt::LeftButton)
        leftPressed_ = false; // a release the box never had is no click
    for (unsigned bit = 1; bit <= Qt::MaxMouseButton; bit <<= 1) {
        const auto b = static_cast<Qt::MouseButton>(bit);
        if ((lost & b) && onMouseUp)
            errors::guarded([&] { onMouseUp(b, event->modifiers(), mouse_.x(), mouse_.y()); });
    }
}

void PaintBox::mousePressEvent(QMouseEvent *event)
{
    setMousePos(event);
    endLostPresses(event, event->buttons());
    held_ |= event->button();
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    if (onMouseDown)
        errors::guarded([&] { onMouseDown(event->button(), event->modifiers(), mouse_.x(), mouse_.y()); });
}

void PaintBox::mouseMoveEvent(QMouseEvent *event)
{
    setMousePos(event);
    endLostPresses(event, event->buttons());
    if (onMouseMove)
        errors::guarded([&] { onMouseMove(event->modifiers(), mouse_.x(), mouse_.y()); });
}

void PaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    setMousePos(event);
    endLostPresses(event, event->buttons() | event->button());
    held_ &= ~event->button();
    const int x = mouse_.x(), y = mouse_.y();
    // A click is a left press and release on the box; it comes before the
    // release's own handler.
    if (event->button() == Qt::LeftButton) {
        const bool click = leftPressed_ && rect().contains(x, y);
        leftPressed_ = false;
        if (click && onClick)
            errors::guarded(onClick);
    }
    if (onMouseUp)
        errors::guarded([&] { onMouseUp(event->button(), event->modifiers(), x, y); });
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    setMousePos(event);
    endLostPresses(event, event->buttons());
    held_ |= event->button();
    // The second press of a double click: the double click, then the press;
    // its release is no click.
    leftPressed_ = false;
    if (event->button() == Qt::LeftButton && onDblClick)
        errors::guarded(onDblClick);
    if (onMouseDown)
        errors::guarded([&] { onMouseDown(event->button(), event->modifiers(), mouse_.x(), mouse_.y()); });
}
