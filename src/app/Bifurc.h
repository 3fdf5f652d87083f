// The bifurcation window: the attractor of the logistic map against A, swept
// over a range, with the hand-over of A back to the main window.
#pragma once

#include <QWidget>
#include <cstdint>

#include "canvas/canvas.h"
#include "textbuffers.h"
#include "widgets/errorreport.h"

#include "ui_Bifurc.h"

class TBifurcForm : public QWidget {
    Q_OBJECT

public:
    explicit TBifurcForm(QWidget *parent = nullptr);

    Ui::TBifurcForm ui;

    // The main window's one way in: the diagram over the main plot's rows
    // minY .. maxY, from x = 0,3, with the window brought up as the user left
    // it. `opener` is the button that asked (it may be null): its press lets
    // a Wayland compositor bring a shown window back in front.
    void openFor(double minY, double maxY, QObject *opener);

    double CursorPar = 0;
    double StartX = 0;
    double CurX = 0;
    double DiagMaxY = 0;
    double DiagMinY = 0;
    std::int16_t NUst = 0;
    std::int16_t Kvo = 0;
    std::int16_t Propusk = 0;
    std::int16_t EveryProp = 0;
    Color PlotColor = 0;
    Color ReverseColor = 0;
    double MinPar = 0;
    double MaxPar = 0;
    double CurPar = 0;
    bool LastRightToLeft = false;

    void setVisible(bool visible) override;

    void FormCreate(QObject *sender);
    void FormShow(QObject *sender);
    void FormHide(QObject *sender);

    void BifurcDPaint(QObject *sender);
    void Button1Click(QObject *sender);
    void BifurcDMouseMove(QObject *sender, Qt::KeyboardModifiers shift, int x, int y);
    void BifurcDDblClick(QObject *sender);
    void WithNaslRadioClick(QObject *sender);
    void ClearClick(QObject *sender);
    void SpinButtonXYDownClick(QObject *sender);
    void SpinButtonXYUpClick(QObject *sender);

    // The sweep.
    void DrawDiagram();
    double DiagramF(double x) const;
    // A row of BifurcD; beyond 16 bits it is clamped to a row off the box.
    int ValueToRow(double x) const;
    double ColumnToParam(int x) const;

    // Maps the shown window afresh, without its show and hide handlers: on
    // Wayland the one way to bring back a window the user minimized.
    void remap();

signals:
    // A double click on the diagram hands back its A and start point.
    void aPicked(double a, double x0);
    // The window was closed, by the user or by the hand-over.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The constructor's steps.
    void setUpFonts();
    void setUpDiagramBox();
    void connectControls();
    void setUpKeys();

    void stepCount(QObject *sender, int delta);
    bool remapping_ = false;
    bool opened_ = false;
    // The box got a new size, was shown or its window changed state, and has
    // not been painted since: the screen may not show its ground yet.
    bool groundOwed_ = false;
    // Its paint handler waits for the window to be exposed.
    bool sweepAwaitsExpose_ = false;
    bool awaitExpose();
    void showGround();
    // Every sweep reports through this one, so that a bad text a repaint
    // meets again is not reported again.
    errors::ReportOnce sweepReports_{this};
    // The read-out of A under the pointer, rewritten at every mouse move.
    LabelText coordsText_;
};

extern TBifurcForm *BifurcForm;
