#include "Main.h"

#include "Bifurc.h"
#include "application.h"
#include "core/extended.h"
#include "core/numtext.h"
#include "designsize.h"
#include "plot/plots.h"
#include "textbuffers.h"
#include "widgets/editbox.h"
#include "widgets/paintbox.h"
#include "widgets/spinbutton.h"

#include <QApplication>
#include <QEvent>
#include <QInputDialog>
#include <QShortcut>

#include <array>
#include <chrono>
#include <cmath>
#include <limits>

Color PeriodColors[core::kMaxPeriod + 1] = {};
TMainForm *MainForm = nullptr;

namespace {

EditText text(const QLineEdit *e) { return EditText(e); }
QString qs(const std::string &s) { return QString::fromStdString(s); }

} // namespace

TMainForm::TMainForm(QWidget *parent) : QWidget(parent)
{
    // The window's font before its controls: each is made with it, instead
    // of being made with Qt's default and laid out again for this one.
    setFont(windowFont());
    ui.setupUi(this);
    setUpFontsAndStyles();
    setUpStepMenu();
    connectEdits();
    connectButtons();
    connectBoxes();
    // Creation runs at the design size, before the window is maximized, so
    // that the start-up scaling sees the plot at 440 x 333 on any screen.
    layOutAtDesignSize(this, QRect(144, 103, 640, 433));
    ui.ScrollBox1Contents->resize(ui.ScrollBox1->viewport()->size());
    FormCreate(this);
}

void TMainForm::setUpFontsAndStyles()
{
    QFont base = windowFont();
    base.setBold(false); // stated, so that it holds inside the bold group box
    // Children of the bold group box keep the regular window font, but for
    // the captions that are bold of their own.
    for (QWidget *w : ui.GroupBox1->findChildren<QWidget *>())
        w->setFont(base);
    QFont big = base;
    big.setPixelSize(13);
    big.setBold(true);
    for (QLabel *l : {ui.Label1, ui.Label5, ui.Label6})
        l->setFont(big);
    QFont bold = base;
    bold.setBold(true);
    ui.ModeLabel->setFont(bold);
    ui.SpeedButton1->setFont(bold);
    ui.GroupBox1->setFont(bold);
    ui.ModeLabel->adjustSize();
    // A speed button takes no focus; the captions of check boxes and radio
    // buttons sit close to their boxes, as in the classic dialog look.
    ui.SpeedButton1->setFocusPolicy(Qt::NoFocus);
    // The style sheet on these controls alone: on the window, it would have
    // every control of it polished by the style sheet's style at start.
    const QString spacing = QStringLiteral("spacing: 3px;");
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b))
            b->setStyleSheet(spacing);
}

void TMainForm::setUpStepMenu()
{
    PopupMenu1 = new PopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("&Изменить шаг..."));
    N1->setObjectName(QStringLiteral("N1"));
    PopupMenu1->onPopup = [this] { PopupMenu1Popup(PopupMenu1); };
    connect(N1, &QAction::triggered, this, [this] { errors::guarded([this] { N1Click(N1); }, this); });
}

void TMainForm::connectEdits()
{
    // Edit boxes: the five that redraw on a change, the key filter, the A keys.
    for (EditBox *e : {ui.ParamA, ui.EditMinX, ui.EditMaxX, ui.EditMinY, ui.EditMaxY})
        e->onChange = [this, e] { ParamChange(e); };
    for (EditBox *e : {ui.ParamA, ui.EditX0, ui.EditMinX, ui.EditMaxX, ui.EditMinY, ui.EditMaxY})
        e->onKeyPress = [this, e](QChar &key) { ParamKeyPress(e, key); };
    ui.ParamA->onKeyDown = [this](int &key) { ParamKeyDown(ui.ParamA, key); };

    // Spin buttons.
    for (SpinButton *s : findChildren<SpinButton *>())
        s->setPopupMenu(PopupMenu1);
    ui.SpinButton1->onUpClick = [this] { SpinButton1UpClick(ui.SpinButton1); };
    ui.SpinButton1->onDownClick = [this] { SpinButton1DownClick(ui.SpinButton1); };
    for (SpinButton *s :
         {ui.SpinButton5, ui.SpinButton6, ui.SpinButton7, ui.SpinButton8, ui.SpinButton9, ui.SpinButton10}) {
        s->onUpClick = [this, s] { SpinButtonXYUpClick(s); };
        s->onDownClick = [this, s] { SpinButtonXYDownClick(s); };
    }
}

void TMainForm::connectButtons()
{
    auto click = [this](QAbstractButton *b, void (TMainForm::*h)(QObject *)) {
        connect(b, &QAbstractButton::clicked, this, [this, b, h] { errors::guarded([&] { (this->*h)(b); }, this); });
    };
    click(ui.ReDrawBut, &TMainForm::ReDrawButClick);
    click(ui.AutoReDrawChck, &TMainForm::AutoReDrawChckClick);
    click(ui.ClearOldBox, &TMainForm::ClearOldBoxClick);
    click(ui.SpeedButton1, &TMainForm::SpeedButton1Click);
    click(ui.RunFromPointRadio, &TMainForm::RunFromPointRadioClick);
    click(ui.AutoDrawLamirayRadio, &TMainForm::RunFromPointRadioClick);
    click(ui.MissCheckBox, &TMainForm::MissCheckBoxClick);
    click(ui.DrawBassButton, &TMainForm::DrawBassButtonClick);
    click(ui.AutoDrawBassCheck, &TMainForm::AutoDrawBassCheckClick);
    click(ui.BifButton, &TMainForm::BifButtonClick);

    // Esc presses the redraw button wherever the focus is.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, ui.ReDrawBut, &QAbstractButton::animateClick);
}

void TMainForm::connectBoxes()
{
    // The plot and the time series.
    PaintBox *m = ui.Mapping;
    m->onPaint = [this] { paintReports_.runKeeping([this] { MappingPaint(ui.Mapping); }); };
    // During a drag the mouse belongs to the drag: a left press and release
    // then is no click on the plot, only the release that ends the drag.
    m->onClick = [this] {
        if (!Dragging)
            MappingClick(ui.Mapping);
    };
    m->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        MappingMouseDown(ui.Mapping, b, s, x, y);
    };
    m->onMouseMove = [this](Qt::KeyboardModifiers s, int x, int y) { MappingMouseMove(ui.Mapping, s, x, y); };
    m->onMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
        MappingMouseUp(ui.Mapping, b, s, x, y);
    };
    PaintBox *t = ui.TimeReal;
    t->onPaint = [this] { paintReports_.runKeeping([this] { TimeRealPaint(ui.TimeReal); }); };
    t->onClick = [this] { TimeRealClick(ui.TimeReal); };

    // The settings column follows its scroll box's size (eventFilter).
    ui.ScrollBox1->installEventFilter(this);
}

TMainForm::~TMainForm() = default;

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.ScrollBox1 && event->type() == QEvent::Resize) {
        // The box lays out its client area and scroll bar while it handles
        // its own resize: let it do so first, so that the handler sees the
        // size the box has now, not the one before.
        static_cast<QObject *>(ui.ScrollBox1)->event(event);
        ScrollBox1Resize(ui.ScrollBox1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::FormCreate(QObject *)
{
    setHintSettings(0x00E1FFFF, 2000);
    {
        Canvas &c = ui.Mapping->canvas();
        c.rectangle(0, 0, ui.Mapping->width(), ui.Mapping->height());
    }
    ReadParams();
    RedrawMapping();
    AutoLamerey = false;
    AutoDrawBassCheckClick(this);
    TransientSteps = 500;
    AutoRedraw = ui.AutoReDrawChck->isChecked();
    AutoLamerey = ui.AutoDrawLamirayRadio->isChecked();
    const Color colors[9] = {0x000000FF, 0x0000FFFF, 0x00800000, 0x0000B000, 0x000070B0,
                             0x00FFFF00, 0x00000080, 0x00808000, 0x0000FF00};
    for (int i = 0; i < 9; ++i)
        PeriodColors[i] = colors[i];
    MakeProportionalClick(this);
}

void TMainForm::ScrollBox1Resize(QObject *)
{
    const auto clientHeight = static_cast<std::int16_t>(ui.ScrollBox1->viewport()->height());
    const auto panelHeight = static_cast<std::int16_t>(ui.Panel6->height());
    ui.Panel6->move(clientHeight < panelHeight ? 0 : 6, ui.Panel6->y());
}

core::Viewport TMainForm::viewport() const
{
    return core::Viewport{MinX, MaxX, MinY, MaxY, ui.Mapping->width(), ui.Mapping->height()};
}

// ---- Reading the edits and the redraw triggers ----

bool TMainForm::ReadParams()
{
    try {
        A = numtext::toReal(text(ui.ParamA));
        X0 = numtext::toReal(text(ui.EditX0));
        MinX = numtext::toReal(text(ui.EditMinX));
        MaxX = numtext::toReal(text(ui.EditMaxX));
        if (!(MinX < MaxX) && !raiseUpperBound(MinX, ui.EditMaxX))
            return false;
        MinY = numtext::toReal(text(ui.EditMinY));
        MaxY = numtext::toReal(text(ui.EditMaxY));
        if (!(MinY < MaxY) && !raiseUpperBound(MinY, ui.EditMaxY))
            return false;
    } catch (const numtext::ConvertError &) {
        return false;
    }
    return true;
}

bool TMainForm::raiseUpperBound(double lower, EditBox *upper)
{
    const std::string t = numtext::raisedBound(lower);
    if (t.empty())
        return false;
    upper->setText(qs(t));
    ReadParams();
    return true;
}

void TMainForm::ParamChange(QObject *sender)
{
    if (auto *e = qobject_cast<QLineEdit *>(sender); e && e->text().isEmpty())
        return;
    if (AutoRedraw && ReadParams())
        RedrawMapping();
}

void TMainForm::ReDrawButClick(QObject *)
{
    ReadParams();
    if (!ui.ClearOldBox->isChecked())
        DrawAxes();
    RedrawMapping();
}

void TMainForm::MappingPaint(QObject *)
{
    if (AutoRedraw)
        ReadParams();
    ParamChange(ui.EditMinX);
    RedrawMapping();
}

void TMainForm::AutoReDrawChckClick(QObject *)
{
    AutoRedraw = ui.AutoReDrawChck->isChecked();
    ParamChange(ui.AutoReDrawChck);
}

void TMainForm::ClearOldBoxClick(QObject *) {}

// ---- The plot ----

void TMainForm::DrawAxes() { plot::drawAxes(ui.Mapping->canvas(), viewport()); }

void TMainForm::RedrawMapping()
{
    const auto t0 = std::chrono::steady_clock::now();
    if (ui.ClearOldBox->isChecked())
        DrawAxes();
    plot::drawGraph(ui.Mapping->canvas(), viewport(), A);
    // With the orbit drawn as well, its verdict replaces the strip's at once:
    // the strip's is not shown first, nor told to a screen reader.
    if (AutoBasins && !Dragging)
        DrawBasins(!AutoLamerey);
    if (AutoLamerey) {
        ClassifyOrbit(X0);
        DrawLamerey(X0);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - t0;
    const auto hundredths = static_cast<long long>(std::nearbyint(elapsed.count() * 100.0));
    // The caption is written again only when the count changes; an equal
    // text given to the label again changes nothing and costs nothing.
    if (hundredths != label8Count_) {
        QString &t = label8Text_.fresh();
        t.append(u"Всё вместе ");
        LabelText::appendNumber(t, hundredths);
        t.append(u" сотых сек.");
        label8Count_ = hundredths;
    }
    ui.Label8->setText(label8Text_.current());
}

// ---- The orbit ----

namespace {
// The caption of every verdict classifyOrbit can give (0 to kMaxPeriod), made
// once: a redraw shows one at every keystroke.
const QString &verdict(int period)
{
    static const std::array<QString, core::kMaxPeriod + 1> captions = [] {
        std::array<QString, core::kMaxPeriod + 1> c;
        // "xаос" begins with a Latin x and "цикл периодa " ends with a Latin a.
        c[0] = QStringLiteral("x") + QStringLiteral("аос");
        for (int p = 1; p <= core::kMaxPeriod; ++p)
            c[p] = QStringLiteral("цикл период") + QStringLiteral("a ") + QString::number(p);
        return c;
    }();
    Q_ASSERT(period >= 0 && period <= core::kMaxPeriod);
    return captions[static_cast<std::size_t>(period)];
}

// A verdict in ModeLabel, sized to it. A redraw classifies twice (the strip's
// last column, then X0), mostly to the caption already shown: that one is
// neither set again nor measured again.
void showMode(QLabel *label, const QString &caption)
{
    if (label->text() == caption)
        return;
    label->setText(caption);
    label->adjustSize();
}
} // namespace

void TMainForm::ClassifyOrbit(double x)
{
    Period = static_cast<std::int16_t>(core::classifyOrbit(A, x, TransientSteps));
    showMode(ui.ModeLabel, verdict(Period));
}

void TMainForm::ClearTimeReal()
{
    Canvas &c = ui.TimeReal->canvas();
    c.setBrushColor(plot::kWhite);
    c.setPenColor(plot::kBlack);
    c.rectangle(0, 0, ui.TimeReal->width(), ui.TimeReal->height());
}

void TMainForm::DrawLamerey(double x)
{
    plot::OrbitDrawing d;
    d.x = x;
    d.steps = static_cast<std::uint16_t>(numtext::toInt(text(ui.NumberofIteratEdit)));
    ClearTimeReal();
    d.skipping = ui.MissCheckBox->isChecked();
    if (d.skipping) {
        d.skip = static_cast<std::uint16_t>(numtext::toInt(text(ui.LeaveEdit)));
        TransientSteps = static_cast<std::int16_t>(d.skip);
    }
    d.byLines = ui.ByLinesCheck->isChecked();
    paintReports_.forget();
    plot::drawOrbit(ui.Mapping->canvas(), ui.TimeReal->canvas(), viewport(), A, plot::periodColor(PeriodColors, Period),
                    d);
}

void TMainForm::MappingClick(QObject *)
{
    // The pointer where the click happened, in the plot's columns.
    const double x = WorldX(ui.Mapping->mousePos().x());
    if (0 < x && x < 1) {
        ui.EditX0->setText(qs(numtext::fixed(x, 5, 2)));
        ClassifyOrbit(x);
        DrawLamerey(x);
    } else {
        ui.ModeLabel->setText(QStringLiteral("Расходящийся"));
        ui.ModeLabel->adjustSize();
    }
}

void TMainForm::SpeedButton1Click(QObject *)
{
    ClassifyOrbit(numtext::toReal(text(ui.EditX0)));
    DrawLamerey(numtext::toReal(text(ui.EditX0)));
}

void TMainForm::TimeRealClick(QObject *)
{
    const int c = ui.TimeReal->mousePos().x();
    const std::int32_t n = numtext::toInt(text(ui.LeaveEdit));
    const std::int64_t v = ui.MissCheckBox->isChecked() ? std::int64_t{c} + n : c;
    ui.LeaveEdit->setText(qs(numtext::integer(static_cast<std::int16_t>(v))));
}

void TMainForm::TimeRealPaint(QObject *) { DrawLamerey(X0); }

void TMainForm::MissCheckBoxClick(QObject *)
{
    const bool on = ui.MissCheckBox->isChecked();
    ui.LeaveEdit->setEnabled(on);
    ui.SpinButton10->setEnabled(on);
    ui.Label9->setEnabled(on);
    // The window colour while skipping, the button face while not.
    QPalette pal = ui.LeaveEdit->palette();
    const QPalette app = QApplication::palette(ui.LeaveEdit);
    pal.setColor(QPalette::Base, on ? app.color(QPalette::Base) : app.color(QPalette::Button));
    ui.LeaveEdit->setPalette(pal);
}

void TMainForm::RunFromPointRadioClick(QObject *) { AutoLamerey = ui.AutoDrawLamirayRadio->isChecked(); }

// ---- The basins strip ----

void TMainForm::DrawBasins(bool showVerdict)
{
    const int last = plot::drawBasins(ui.Mapping->canvas(), viewport(), A, TransientSteps, PeriodColors);
    if (last >= 0) {
        Period = static_cast<std::int16_t>(last);
        if (showVerdict)
            showMode(ui.ModeLabel, verdict(Period));
    }
}

void TMainForm::DrawBassButtonClick(QObject *) { DrawBasins(); }

void TMainForm::AutoDrawBassCheckClick(QObject *) { AutoBasins = ui.AutoDrawBassCheck->isChecked(); }

// ---- The mouse on the plot ----

void TMainForm::MappingMouseDown(QObject *, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // During a drag the plot holds the mouse, and a further press does nothing.
    if (button == Qt::LeftButton || Dragging)
        return;
    const int w = ui.Mapping->width() / 2;
    DragEdgeX = x <= w ? &MinX : &MaxX;
    const int h = ui.Mapping->height() / 2;
    DragEdgeY = y <= h ? &MaxY : &MinY;
    DragLastX = static_cast<std::int16_t>(x);
    DragLastY = static_cast<std::int16_t>(y);
    Dragging = true;
}

void TMainForm::MappingMouseMove(QObject *, Qt::KeyboardModifiers, int x, int y)
{
    {
        QString &t = coordsText_.fresh();
        const QString tip = ui.CoordsLabel->toolTip();
        t.append(tip.constData(), tip.size());
        LabelText::appendAscii(t, numtext::fixed(WorldX(x), 5, 2));
        t.append(u" ; ");
        LabelText::appendAscii(t, numtext::fixed(WorldY(y), 5, 2));
        ui.CoordsLabel->setText(t);
    }
    if (!Dragging)
        return;
    // An edge stops where the edits could no longer show it: beyond the
    // double range, or where its 5-digit text would not read back.
    auto showable = [](double v) {
        double back;
        return std::isfinite(v) && numtext::tryToReal(numtext::fixed(v, 5, 2), back);
    };
    const double ey = *DragEdgeY;
    if (const double v = (ey - WorldY(y)) + WorldY(DragLastY); showable(v))
        *DragEdgeY = v;
    DragLastY = static_cast<std::int16_t>(y);
    const double ex = *DragEdgeX;
    if (const double v = (ex - WorldX(x)) + WorldX(DragLastX); showable(v))
        *DragEdgeX = v;
    DragLastX = static_cast<std::int16_t>(x);
    RedrawMapping();
}

void TMainForm::MappingMouseUp(QObject *, Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    Dragging = false;
    {
        const AutoRedrawOff off(AutoRedraw, AutoRedraw);
        ui.EditMinX->setText(qs(numtext::fixed(MinX, 5, 2)));
        ui.EditMaxX->setText(qs(numtext::fixed(MaxX, 5, 2)));
        ui.EditMinY->setText(qs(numtext::fixed(MinY, 5, 2)));
        ui.EditMaxY->setText(qs(numtext::fixed(MaxY, 5, 2)));
    }
    if (button == Qt::RightButton)
        MakeProportionalClick(this);
}

void TMainForm::MakeProportionalClick(QObject *)
{
    if (!ReadParams())
        return;
    const int w = ui.Mapping->width(), h = ui.Mapping->height();
    // A plot without area has no scale to match.
    if (w <= 0 || h <= 0)
        return;
    double y = MinY + (MaxX - MinX) * h / w;
    // Far bounds overflow the product though not the edge: the formula allows
    // the wider intermediate.
    if (!std::isfinite(y))
        y = (core::Extended(MinY) + (core::Extended(MaxX) - core::Extended(MinX)) * core::Extended(h) / core::Extended(w))
                .keptAsDouble();
    // An edge that no text can hold is not written.
    const std::string t = numtext::general(y, 5);
    double back;
    if (numtext::tryToReal(t, back))
        ui.EditMaxY->setText(qs(t));
}

// ---- Stepping the fields and editing the step ----

void TMainForm::ParamKeyPress(QObject *, QChar &key)
{
    const char16_t k = key.unicode();
    if (k == 8 || k == ',' || k == '-' || (k >= '0' && k <= '9'))
        return;
    key = QChar(0);
}

void TMainForm::ParamKeyDown(QObject *sender, int &key)
{
    if ((key == 38 || key == 40) && sender->objectName() == QLatin1String("ParamA"))
        UpDown5Click(static_cast<EditBox *>(sender), key / 2 - 19);
}

void TMainForm::UpDown5Click(EditBox *sender, int direction)
{
    const double v = numtext::toReal(text(ui.ParamA));
    const double s = sender->tag();
    const double v2 = v - (2 * direction - 1) * s / 10000;
    ui.ParamA->setText(qs(numtext::plain(v2)));
}

void TMainForm::SpinButton1UpClick(QObject *) { UpDown5Click(ui.ParamA, 0); }
void TMainForm::SpinButton1DownClick(QObject *) { UpDown5Click(ui.ParamA, 1); }

void TMainForm::stepWhole(QObject *sender, int delta)
{
    EditBox *e = static_cast<SpinButton *>(sender)->focusControl();
    if (!e)
        return;
    const double v = numtext::toReal(text(e));
    e->setText(qs(numtext::integer(numtext::roundToInt32(v + delta))));
}

void TMainForm::SpinButtonXYUpClick(QObject *sender) { stepWhole(sender, 1); }
void TMainForm::SpinButtonXYDownClick(QObject *sender) { stepWhole(sender, -1); }

void TMainForm::PopupMenu1Popup(QObject *sender)
{
    auto *menu = static_cast<PopupMenu *>(sender);
    if (auto *spin = qobject_cast<SpinButton *>(menu->popupComponent()))
        StepEdit = spin->focusControl();
}

void TMainForm::N1Click(QObject *)
{
    if (!StepEdit)
        return;
    const QString d = qs(numtext::fixed(StepEdit->tag() / 10000.0, 2, 4));
    bool ok = false;
    QString answer = QInputDialog::getText(this, QCoreApplication::applicationName(),
                                           QStringLiteral("Введите новый шаг"), QLineEdit::Normal, d, &ok);
    if (!ok)
        answer = d;
    const double x = numtext::toReal(answer.toStdString());
    StepEdit->setTag(numtext::roundToInt32(x * 10000));
}

// ---- The bifurcation window ----

void TMainForm::BifButtonClick(QObject *sender) { BifurcForm->openFor(MinY, MaxY, sender); }

void TMainForm::SetParamTexts()
{
    const AutoRedrawOff off(AutoRedraw, ui.AutoReDrawChck->isChecked());
    ui.ParamA->setText(qs(numtext::fixed(A, 5, 3)));
    ui.EditX0->setText(qs(numtext::fixed(X0, 5, 2)));
}

void TMainForm::DiagramAPicked(double a, double x0)
{
    A = a;
    X0 = x0;
    SetParamTexts();
    AutoLamerey = true;
}

void TMainForm::followDiagram(TBifurcForm *diagram)
{
    connect(diagram, &TBifurcForm::aPicked, this, &TMainForm::DiagramAPicked);
    connect(diagram, &TBifurcForm::closed, this, &TMainForm::DiagramClosed);
}

void TMainForm::DiagramClosed()
{
    AutoLamerey = true;
    // The diagram window's closing uncovers this one, which then draws
    // itself again.
    ui.Mapping->requestRepaint();
    ui.TimeReal->requestRepaint();
}
