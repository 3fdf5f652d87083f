#include "Bifurc.h"

#include "activation.h"
#include "application.h"
#include "core/numtext.h"
#include "core/sweep.h"
#include "designsize.h"
#include "nativeground.h"
#include "plot/diagram.h"
#include "textbuffers.h"
#include "widgets/editbox.h"
#include "widgets/paintbox.h"
#include "widgets/spinbutton.h"

#include <QEvent>
#include <QWindow>
#include <QFontMetricsF>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>

#include <algorithm>
#include <limits>

TBifurcForm *BifurcForm = nullptr;

namespace {
EditText text(const QLineEdit *e) { return EditText(e); }
QString qs(const std::string &s) { return QString::fromStdString(s); }
// A count typed beyond 16 bits keeps its low 16 bits, as the main window's
// counts do.
std::int16_t count(const QLineEdit *e) { return static_cast<std::int16_t>(numtext::toInt(text(e))); }
// The blanks between the two signs widened (or narrowed) so that the signs
// reach the label's edges, leaving the A between them its room.
void spreadSigns(QLabel *l)
{
    QFont f = l->font();
    const QString t = l->text();
    const qreal spare = l->width() - QFontMetricsF(f).horizontalAdvance(t) - 0.5;
    f.setWordSpacing(spare / t.count(QLatin1Char(' ')));
    l->setFont(f);
}

// The window's font runs a little wide for the two-line captions: letters are
// set closer, by up to a tenth, until the wrapped text fits its label's height.
void fitWrapped(QLabel *l)
{
    QFont f = l->font();
    for (int spacing = 100; spacing >= 90; --spacing) {
        f.setLetterSpacing(QFont::PercentageSpacing, spacing);
        l->setFont(f);
        if (l->heightForWidth(l->width()) <= l->height())
            return;
    }
}
} // namespace

TBifurcForm::TBifurcForm(QWidget *parent) : QWidget(parent)
{
    // The window's font before its controls: each is made with it.
    setFont(windowFont());
    ui.setupUi(this);
    setUpFonts();
    setUpDiagramBox();
    connectControls();
    setUpKeys();
    // The box has its size before the window is first shown.
    layOutAtDesignSize(this, QRect(2, 23, 632, 426));
    FormCreate(this);
}

void TBifurcForm::setUpFonts()
{
    QFont big = windowFont();
    big.setPixelSize(13);
    big.setBold(true);
    ui.ALabel->setFont(big);
    ui.Label13->setFont(big);
    spreadSigns(ui.Label13);
    for (QLabel *l : {ui.Label2, ui.Label4})
        fitWrapped(l);
    ui.CoordsLabel->adjustSize();
}

void TBifurcForm::setUpDiagramBox()
{
    PaintBox *box = ui.BifurcD;
    // A box of a new size is black until the sweep that the new size queues
    // draws on it, as a cleared box is.
    box->setNewImageColor(plot::kSweepGround);
    box->onPaint = [this] {
        // A window not on the screen yet (just opened or restored) sweeps
        // once it is: it shows its ground and settings first.
        if (awaitExpose())
            return;
        showGround();
        sweepReports_.run([this] { BifurcDPaint(ui.BifurcD); });
    };
    box->onMouseMove = [this](Qt::KeyboardModifiers s, int x, int y) { BifurcDMouseMove(ui.BifurcD, s, x, y); };
    box->onDblClick = [this] { BifurcDDblClick(ui.BifurcD); };
    box->installEventFilter(this);
}

void TBifurcForm::connectControls()
{
    // The user's own request reports a bad text even if a repaint already did.
    connect(ui.Button1, &QAbstractButton::clicked, this, [this] {
        sweepReports_.forget();
        sweepReports_.run([this] { Button1Click(ui.Button1); });
    });
    connect(ui.Clear, &QAbstractButton::clicked, this,
            [this] { errors::guarded([this] { ClearClick(ui.Clear); }, this); });
    // A radio button's click is its becoming selected, by mouse or keyboard.
    // Each pair is in a button group of its own (Bifurc.ui): Qt's automatic
    // exclusivity would tie the mode buttons to the direction buttons, which
    // lie inside Panel1 too.
    for (QRadioButton *r : {ui.WithNaslRadio, ui.WithOutNaslRadio})
        connect(r, &QAbstractButton::toggled, this, [this, r](bool on) {
            if (on)
                errors::guarded([this, r] { WithNaslRadioClick(r); }, this);
        });
    for (SpinButton *s : {ui.SpinButton1, ui.SpinButton2, ui.SpinButton3, ui.SpinButton4}) {
        s->onUpClick = [this, s] { SpinButtonXYUpClick(s); };
        s->onDownClick = [this, s] { SpinButtonXYDownClick(s); };
    }
}

void TBifurcForm::setUpKeys()
{
    // Default and cancel buttons: outside a dialog Qt has neither, so the
    // window takes Enter and Esc itself. Enter on a focused button presses
    // that button, as it would in a dialog.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), this);
        enter->setContext(Qt::WindowShortcut);
        connect(enter, &QShortcut::activated, this, [this] {
            auto *focused = qobject_cast<QPushButton *>(focusWidget());
            (focused ? focused : ui.Button1)->click();
        });
    }
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, ui.Clear, &QAbstractButton::click);
}

void TBifurcForm::openFor(double minY, double maxY, QObject *opener)
{
    StartX = 0.3;
    DiagMinY = minY;
    DiagMaxY = maxY;
    if (MinPar == 0 && MaxPar == 0) {
        MinPar = 2;
        MaxPar = 4.2;
    }

    // The window keeps the state the user left it in (it starts maximized),
    // and a minimized one comes back.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    activation::showInFront(this, opener, [this] { remap(); });
}

void TBifurcForm::setVisible(bool visible)
{
    // Opened maximized; later openings keep whatever state the user left.
    // The state is set at the first opening, not at start: on a hidden
    // window it would make its native window then, and draw its icon, all
    // before the main window's first frame.
    if (visible && !opened_) {
        opened_ = true;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // A window hidden while maximized keeps the maximized geometry, and the
    // window manager takes what it is shown with as the size to restore to:
    // shown again, restoring would give the whole screen. Hand it the normal
    // geometry, then maximize again.
    if (visible && !isVisible() && (windowState() & Qt::WindowMaximized)) {
        const QRect normal = normalGeometry();
        const Qt::WindowStates state = windowState();
        setWindowState(state & ~Qt::WindowMaximized);
        if (normal.isValid())
            setGeometry(normal);
        setWindowState(state);
    }
    QWidget::setVisible(visible);
}

void TBifurcForm::FormCreate(QObject *)
{
    MinPar = 0;
    MaxPar = 0;
}

void TBifurcForm::FormShow(QObject *)
{
    ui.MinParEdit->setText(qs(numtext::fixed(MinPar, 5, 3)));
    ui.MaxParEdit->setText(qs(numtext::fixed(MaxPar, 5, 3)));
    // The opaque Label13 lies over it.
    ui.ALabel->raise();
    LastRightToLeft = false;
    DrawDiagram();
}

void TBifurcForm::FormHide(QObject *) { emit closed(); }

bool TBifurcForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.BifurcD) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            groundOwed_ = true;
        else if (event->type() == QEvent::Paint)
            groundOwed_ = false;
    } else if (event->type() == QEvent::Expose && sweepAwaitsExpose_ && watched == windowHandle() &&
               windowHandle()->isExposed()) {
        // Qt paints the exposed window at once; the sweep comes after.
        sweepAwaitsExpose_ = false;
        ui.BifurcD->requestRepaint();
    }
    return QWidget::eventFilter(watched, event);
}

void TBifurcForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        groundOwed_ = true;
    QWidget::changeEvent(event);
}

bool TBifurcForm::awaitExpose()
{
    QWindow *w = windowHandle();
    if (!groundOwed_ || !isVisible() || !w || w->isExposed())
        return false;
    sweepAwaitsExpose_ = true;
    w->installEventFilter(this);
    return true;
}

void TBifurcForm::showGround()
{
    // Painted now, with the box as the new size left it (its ground) and the
    // settings column at its new place, unless Qt has painted since; and in
    // either case sent to the screen, where Qt would send it only once the
    // sweep that follows, which may take a second, is over.
    if (groundOwed_ && isVisible())
        repaint();
    flushToScreen();
}

void TBifurcForm::showEvent(QShowEvent *event)
{
    // The window system fills the window with the diagram's black, not
    // white, where the program has not painted yet.
    setNativeGround(this, plot::kSweepGround);
    QWidget::showEvent(event);
    // Only becoming visible counts as showing; a restore from the task bar
    // is a repaint. Opening the window is the user's request: a bad text is
    // reported again.
    if (!event->spontaneous() && !remapping_) {
        sweepReports_.forget();
        sweepReports_.run([&] { FormShow(this); });
    }
}

void TBifurcForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && !remapping_)
        errors::guarded([&] { FormHide(this); }, this);
}

void TBifurcForm::remap()
{
    remapping_ = true;
    hide();
    show();
    remapping_ = false;
}

// ---- Handlers ----

void TBifurcForm::BifurcDPaint(QObject *) { DrawDiagram(); }

void TBifurcForm::Button1Click(QObject *) { DrawDiagram(); }

void TBifurcForm::BifurcDMouseMove(QObject *, Qt::KeyboardModifiers, int x, int)
{
    CursorPar = ColumnToParam(x);
    QString &t = coordsText_.fresh();
    LabelText::appendAscii(t, numtext::fixed(CursorPar, 5, 2));
    ui.CoordsLabel->setText(t);
    ui.CoordsLabel->adjustSize();
}

void TBifurcForm::BifurcDDblClick(QObject *)
{
    emit aPicked(CursorPar, StartX);
    hide();
}

void TBifurcForm::WithNaslRadioClick(QObject *)
{
    const bool carry = ui.WithNaslRadio->isChecked();
    ui.GroupBox1->setEnabled(carry);
    for (QWidget *w : ui.GroupBox1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setEnabled(carry);
    // GroupBox2 itself stays enabled.
    const bool fresh = ui.WithOutNaslRadio->isChecked();
    for (QWidget *w : ui.GroupBox2->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setEnabled(fresh);
}

void TBifurcForm::ClearClick(QObject *)
{
    // The frame in the ground's black as well.
    Canvas &c = ui.BifurcD->canvas();
    c.setPenColor(plot::kSweepGround);
    c.setBrushColor(plot::kSweepGround);
    c.rectangle(0, 0, ui.BifurcD->width(), ui.BifurcD->height());
}

void TBifurcForm::stepCount(QObject *sender, int delta)
{
    EditBox *e = static_cast<SpinButton *>(sender)->focusControl();
    if (!e)
        return;
    const std::int32_t v = numtext::toInt(text(e));
    // No bound but the 32-bit range: a step past its end stops at the end.
    const std::int64_t r = std::clamp<std::int64_t>(std::int64_t{v} + delta, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    e->setText(qs(numtext::integer(r)));
}

void TBifurcForm::SpinButtonXYDownClick(QObject *sender) { stepCount(sender, -5); }
void TBifurcForm::SpinButtonXYUpClick(QObject *sender) { stepCount(sender, 5); }

// ---- The sweep ----

double TBifurcForm::DiagramF(double x) const { return core::sweepMap(CurPar, x); }

int TBifurcForm::ValueToRow(double x) const { return core::sweepRow(x, ui.BifurcD->height(), DiagMaxY, DiagMinY); }

double TBifurcForm::ColumnToParam(int x) const { return core::sweepParam(x, ui.BifurcD->width(), MinPar, MaxPar); }

void TBifurcForm::DrawDiagram()
{
    // Each text is read where its value is first needed: a bad one stops the
    // sweep there, keeping what was read before it.
    MinPar = numtext::toReal(text(ui.MinParEdit));
    MaxPar = numtext::toReal(text(ui.MaxParEdit));
    PlotColor = plot::kSweepYellow;
    ReverseColor = plot::kSweepGreen;
    CurPar = MinPar;
    Kvo = count(ui.KvoEdit);
    const int width = ui.BifurcD->width();
    // A box without columns needs no step, and gets no division by zero.
    const double Step = width > 0 ? core::sweepStep(MinPar, MaxPar, width) : 0.0;
    const plot::DiagramRows rows{ui.BifurcD->height(), DiagMaxY, DiagMinY};
    plot::SweepState s;

    if (ui.WithNaslRadio->isChecked()) {
        CurX = StartX;
        NUst = count(ui.NUstEdit);
        Propusk = count(ui.PropuskEdit);
        // The transient runs at MinPar whichever way the sweep goes.
        CurX = plot::iterate(CurPar, CurX, NUst);
        const bool rightToLeft = ui.RadioButton4->isChecked();
        const Color remembered = PlotColor;
        if (rightToLeft) {
            CurPar = MaxPar;
            PlotColor = ReverseColor;
            // Over a picture of the other direction this one is drawn on top.
            if (LastRightToLeft)
                ClearClick(this);
            LastRightToLeft = true;
        } else {
            if (!LastRightToLeft)
                ClearClick(this);
            LastRightToLeft = false;
        }
        s = {CurPar, CurX};
        plot::carryColumns(ui.BifurcD->canvas(), width, rows, rightToLeft, Step, Propusk, Kvo, PlotColor, s);
        PlotColor = remembered;
    } else {
        LastRightToLeft = false;
        ClearClick(this);
        EveryProp = count(ui.EveryPropEdit);
        s = {CurPar, CurX};
        plot::freshColumns(ui.BifurcD->canvas(), width, rows, Step, StartX, EveryProp, Kvo, PlotColor, s);
    }
    CurPar = s.par;
    CurX = s.x;
}
