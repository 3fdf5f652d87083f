// The main window: the map plot with its cobweb, the time series, the basins
// strip and the settings column.
#pragma once

#include <QWidget>
#include <cstdint>
#include <limits>

#include "canvas/canvas.h"
#include "core/classify.h"
#include "core/mapmodel.h"
#include "textbuffers.h"
#include "widgets/errorreport.h"

#include "ui_Main.h"

class EditBox;
class TBifurcForm;

// The colour of every period, 0 for chaos; 71 entries for the program's run.
extern Color PeriodColors[core::kMaxPeriod + 1];

class TMainForm : public QWidget {
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    Ui::TMainForm ui;

    // State of the window, in this order.
    double MinX = 0;
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;
    double *DragEdgeX = nullptr; // &MinX or &MaxX during a drag
    double *DragEdgeY = nullptr; // &MinY or &MaxY during a drag
    std::int16_t DragLastX = 0;
    std::int16_t DragLastY = 0;
    std::int16_t TransientSteps = 0;
    bool Dragging = false;
    bool AutoRedraw = false;
    bool AutoBasins = false;
    EditBox *StepEdit = nullptr;
    std::int16_t Period = 0;
    double A = 0;
    double X0 = 0;
    bool AutoLamerey = false;

    // Start-up and layout.
    void FormCreate(QObject *sender);
    void ScrollBox1Resize(QObject *sender);

    // The map and the transforms of the plot.
    double F(double x) const { return core::logistic(A, x); }
    int ScreenX(double x) const { return viewport().screenX(x); }
    int ScreenY(double y) const { return viewport().screenY(y); }
    double WorldX(int column) const { return viewport().worldX(column); }
    double WorldY(int row) const { return viewport().worldY(row); }
    core::Viewport viewport() const;

    // Reading the edits and the redraw triggers.
    bool ReadParams();
    void ParamChange(QObject *sender);
    void ReDrawButClick(QObject *sender);
    void MappingPaint(QObject *sender);
    void AutoReDrawChckClick(QObject *sender);
    void ClearOldBoxClick(QObject *sender);

    // The plot.
    void DrawAxes();
    void RedrawMapping();

    // The orbit.
    void ClassifyOrbit(double x);
    void DrawLamerey(double x);
    void ClearTimeReal();
    void MappingClick(QObject *sender);
    void SpeedButton1Click(QObject *sender);
    void TimeRealClick(QObject *sender);
    void TimeRealPaint(QObject *sender);
    void MissCheckBoxClick(QObject *sender);
    void RunFromPointRadioClick(QObject *sender);

    // The basins strip; its last column's verdict goes to ModeLabel unless
    // the caller shows another at once.
    void DrawBasins(bool showVerdict = true);
    void DrawBassButtonClick(QObject *sender);
    void AutoDrawBassCheckClick(QObject *sender);

    // The mouse on the plot.
    void MappingMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MappingMouseMove(QObject *sender, Qt::KeyboardModifiers shift, int x, int y);
    void MappingMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MakeProportionalClick(QObject *sender);

    // Stepping the fields and editing the step.
    void ParamKeyPress(QObject *sender, QChar &key);
    void ParamKeyDown(QObject *sender, int &key);
    void UpDown5Click(EditBox *sender, int direction);
    void SpinButton1UpClick(QObject *sender);
    void SpinButton1DownClick(QObject *sender);
    void SpinButtonXYUpClick(QObject *sender);
    void SpinButtonXYDownClick(QObject *sender);
    void PopupMenu1Popup(QObject *sender);
    void N1Click(QObject *sender);

    // The bifurcation window: opened on the plot's rows, and what it hands
    // back (its signals aPicked and closed).
    void BifButtonClick(QObject *sender);
    void SetParamTexts();
    void DiagramAPicked(double a, double x0);
    void DiagramClosed();
    // Takes what the diagram window hands back: its signals to the two above.
    void followDiagram(TBifurcForm *diagram);

    PopupMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The constructor's steps.
    void setUpFontsAndStyles();
    void setUpStepMenu();
    void connectEdits();
    void connectButtons();
    void connectBoxes(); // the plot, the time series, the scroll box

    // No automatic redraw while the program itself writes edit boxes; on
    // leaving, AutoRedraw is `after`.
    class AutoRedrawOff {
    public:
        AutoRedrawOff(bool &autoRedraw, bool after) : flag_(autoRedraw), after_(after) { flag_ = false; }
        ~AutoRedrawOff() { flag_ = after_; }
        AutoRedrawOff(const AutoRedrawOff &) = delete;
        AutoRedrawOff &operator=(const AutoRedrawOff &) = delete;

    private:
        bool &flag_;
        const bool after_;
    };

    // Writes the upper bound's text a lower bound not below it asks for and
    // reads the edits again; false where no such text exists.
    bool raiseUpperBound(double lower, EditBox *upper);
    void stepWhole(QObject *sender, int delta);
    // Both boxes' repaints draw the orbit and so meet the same bad count: one
    // memory for both, so that a resize shows its report once.
    errors::ReportOnce paintReports_{this};
    // The two captions rewritten at every redraw and every mouse move.
    LabelText label8Text_;
    long long label8Count_ = std::numeric_limits<long long>::min(); // none shown yet
    LabelText coordsText_;
};

extern TMainForm *MainForm;
