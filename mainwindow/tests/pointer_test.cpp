// The mouse on the waveform, the position bars and spins, the trace tabs and
// the manual result tabs, driven by synthetic input on synthetic traces, and
// one session as a user would run it on a sample trace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "model/rounding.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/panel3d.h"
#include "platform/widgets/spin_button.h"
#include "platform/strings.h"
#include "testsupport/synthetic_trace.h"

namespace {

using mainwindow::MainForm;

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}
void Press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Send(w, QEvent::MouseButtonPress, at, b, b, m);
}
void Move(QWidget* w, QPoint at, Qt::MouseButtons b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Send(w, QEvent::MouseMove, at, Qt::NoButton, b, m);
}
void Release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Send(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton, m);
}
void Click(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    Press(w, at, b);
    Release(w, at, b);
}

class PointerTest : public testing_mainwindow::MainFormFixture {
protected:
    void Started() override {
        OnPopupMenu = [this](QMenu* m) { popups.push_back(m); };
    }
    void LoadSlot(int slot, std::int32_t points = 12000) {
        testsupport::SynthSpec spec;
        spec.pointCount = points;
        spec.events = {{2.0, 0.5, 0.0}, {4.0, 0.3, -40.0}, {6.0, 0.4, 0.0}};
        AddSearchedTrace(slot, spec);
        form->SSTabWave_State(slot, 1);
    }
    void Show(int slot) {
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
        ws.SelState.MeasStateNo = static_cast<std::int16_t>(slot);
        model::LoadCurrentTrace(ws, slot);
        form->SSTabWave_State(slot, 0);
        form->WaveDisplay();
    }
    std::int16_t& Mode() { return ws.CurMeasState().Mode; }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }
    // The position under picture column x.
    std::int32_t PosAt(int x) {
        const view::ScaleStateBlock& s = form->Parts().Trace->View.Scales.ScaleState;
        return model::RoundToInt32(x * s.DotDist * view::kDisplayPointsAcross / form->Parts().Trace->Wave->width() +
                                   s.DispLeft);
    }
    // The six markers at picture columns, in the order X1, X2, "*", V, X3, X4.
    void PlaceMarkers(int x1, int x2, int star, int v, int x3, int x4) {
        std::int32_t* m = Cur().Markers;
        m[1] = PosAt(x1), m[2] = PosAt(x2), m[0] = PosAt(star), m[5] = PosAt(v), m[3] = PosAt(x3), m[4] = PosAt(x4);
        form->Meas().DispMarkerPosition();
    }

    std::vector<QMenu*> popups;
};

TEST_F(PointerTest, MarkerPickTakesTheHighestLineWithinTwoPixels) {
    LoadSlot(0);
    Show(0);
    form->Meas().Menu_SpliceReturnLoss();
    ASSERT_EQ(Mode(), model::StepMarker);
    ASSERT_EQ(form->Parts().Trace->Wave->cursor().shape(), Qt::CrossCursor);
    st.CursorMode = 1;  // every marker line shown
    PlaceMarkers(100, 102, 150, 200, 250, 300);
    const int y = form->Parts().Trace->Wave->height() - 2;
    const std::array<QFrame*, 6>& lines = form->Parts().Trace->MarkerLine;
    const int x1 = lines[1]->x(), x2 = lines[2]->x(), x3 = lines[3]->x();
    ASSERT_EQ(x2 - x1, 2);
    struct {
        int clickX, picked;
    } cases[] = {
        {x1 + 1, 2},  // between two lines 2 px apart: the higher index
        {x3 + 2, 3},  // 2 px away picks
        {x3 + 3, 0},  // 3 px away picks none
        {x3 - 3, 0},
    };
    for (const auto& c : cases) {
        Cur().CurMarker = 0;
        form->Meas().DispMarkerPosition();
        // The right button picks as well, without starting a drag.
        Press(form->Parts().Trace->Wave, QPoint(c.clickX, y), Qt::RightButton);
        EXPECT_EQ(Cur().CurMarker, c.picked) << c.clickX;
        EXPECT_EQ(form->Parts().State.BusyFlag(0), 0);
    }
    // With Shift held nothing happens, not even the readout.
    Cur().CurMarker = 0;
    form->Meas().DispMarkerPosition();
    form->Parts().Trace->NowPos->setText(QStringLiteral("before"));
    Press(form->Parts().Trace->Wave, QPoint(x1 + 1, y), Qt::LeftButton, Qt::ShiftModifier);
    Move(form->Parts().Trace->Wave, QPoint(150, y), Qt::LeftButton, Qt::ShiftModifier);
    Release(form->Parts().Trace->Wave, QPoint(150, y), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Cur().CurMarker, 0);
    EXPECT_EQ(form->Parts().State.BusyFlag(0), 0);
    EXPECT_EQ(form->Parts().Trace->NowPos->text(), QStringLiteral("before"));
}

TEST_F(PointerTest, MarkerDragMasksResultsUntilTheButtonIsReleasedOutside) {
    LoadSlot(0);
    Show(0);
    form->Meas().Menu_SpliceReturnLoss();
    Cur().CurMarker = 0;
    PlaceMarkers(100, 140, 180, 240, 280, 320);
    const std::int32_t before = Cur().Markers[0];
    const int y = form->Parts().Trace->Wave->height() - 2;
    const int x = form->Parts().Trace->MarkerLine[0]->x();
    Press(form->Parts().Trace->Wave, QPoint(x, y));
    EXPECT_EQ(form->Parts().State.BusyFlag(0), -1);
    Move(form->Parts().Trace->Wave, QPoint(x + 20, y));
    EXPECT_NE(Cur().Markers[0], before);
    EXPECT_EQ(form->Mouse().MeasurementPending(), true) << "the results wait for the pointer to rest";
    const std::int32_t moved = Cur().Markers[0];
    Release(form->Parts().Trace->Wave, QPoint(form->Parts().Trace->Wave->width() + 40, y));
    EXPECT_EQ(form->Mouse().MeasurementPending(), false) << "released outside, the measurement still ran";
    EXPECT_EQ(Cur().Markers[0], moved);
}

TEST_F(PointerTest, ZeroCursorDragIsClampedAndPointStepRounded) {
    LoadSlot(0);
    Show(0);
    Cur().ZeroOffset = 1234;
    form->Menus().Menu_HorizontalOffset();
    ASSERT_EQ(Mode(), model::StepHorizontalOffset);
    EXPECT_EQ(form->Meas().SavedZeroOffset, 1234);
    form->Parts().Trace->Wave->setCursor(Qt::CrossCursor);
    const int y = form->Parts().Trace->Wave->height() / 2;
    const int w = form->Parts().Trace->Wave->width();
    Press(form->Parts().Trace->Wave, QPoint(w / 3, y));
    ASSERT_EQ(form->Parts().State.BusyFlag(0), -1);
    Move(form->Parts().Trace->Wave, QPoint(w / 3 + 7, y));
    const std::int32_t step = Cur().PointStep;
    ASSERT_GT(step, 0);
    EXPECT_EQ(Cur().ZeroOffset % step, 0);
    // Past the right edge the pointer counts as the last column, and never
    // beyond the acquisition range.
    Move(form->Parts().Trace->Wave, QPoint(w + 500, y));
    EXPECT_LE(Cur().ZeroOffset, Cur().AcqRange);
    EXPECT_EQ(Cur().ZeroOffset % step, 0);
    const std::int32_t kept = Cur().ZeroOffset;
    Release(form->Parts().Trace->Wave, QPoint(w + 500, y));  // outside: stays where the move put it
    EXPECT_EQ(Cur().ZeroOffset, kept);
    // Return brings the zero offset back.
    form->Meas().Menu_Return();
    EXPECT_EQ(Cur().ZeroOffset, 1234);
}

TEST_F(PointerTest, RightClickPositionQuestionMovesTheZeroCursorOnlyOnOk) {
    LoadSlot(0);
    Show(0);
    form->Menus().Menu_HorizontalOffset();
    form->Parts().Trace->Wave->setCursor(Qt::CrossCursor);
    OnPopupMenu = [this](QMenu*) { ws.SelState.DlgReturnVal = model::DlgPopupPosition; };
    const QPoint at(form->Parts().Trace->Wave->width() / 2, 10);
    const std::int32_t before = Cur().ZeroOffset;
    {
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgCancel);
        Release(form->Parts().Trace->Wave, at, Qt::RightButton);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_TRUE(boxes.Shown()[0].Text.startsWith(platform::LoadResString(ws.LangOffset + 8012)));
        EXPECT_EQ(Cur().ZeroOffset, before);
        EXPECT_EQ(ws.SelState.DlgReturnVal, model::DlgCancelled);
    }
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgOK);
    Release(form->Parts().Trace->Wave, at, Qt::RightButton);
    EXPECT_NE(Cur().ZeroOffset, before);
}

TEST_F(PointerTest, SpinsStepAndStopAtTheirLimits) {
    LoadSlot(0);
    Show(0);
    const view::ScaleStateBlock& s = form->Parts().Trace->View.Scales.ScaleState;
    form->Parts().Trace->ScaleShift->CmdHin->click();
    form->Parts().Trace->ScaleShift->CmdHin->click();
    ASSERT_LT(s.MinDistStart, s.MaxDistStart);
    Cur().ViewStart = s.MinDistStart;
    form->Parts().Trace->ScaleShift->HSpin->DownButton()->click();  // at the start: only a beep
    EXPECT_EQ(Cur().ViewStart, s.MinDistStart);
    const double shift = s.SnapDist / s.DotDist == 4.0 ? 3 * s.SnapDist : 10 * s.DotDist;
    form->Parts().Trace->ScaleShift->HSpin->UpButton()->click();
    EXPECT_EQ(Cur().ViewStart, std::min<std::int32_t>(s.MinDistStart + model::RoundToInt32(shift), s.MaxDistStart));
    Cur().ViewStart = s.MaxDistStart - 1;
    form->Parts().Trace->ScaleShift->HSpin->UpButton()->click();
    EXPECT_EQ(Cur().ViewStart, s.MaxDistStart);
    form->Parts().Trace->ScaleShift->HSpin->UpButton()->click();
    EXPECT_EQ(Cur().ViewStart, s.MaxDistStart);

    std::int32_t& offset = ws.MeasState[0].VOffset;
    ASSERT_GT(s.LevelSnap, 0.0);
    for (std::int32_t start : {64990, -64990}) {
        offset = start;
        const platform::SpinButton* spin = form->Parts().Trace->ScaleShift->VSpinOff;
        QToolButton* arrow = start > 0 ? spin->UpButton() : spin->DownButton();
        for (int k = 0; k < 20; ++k) arrow->click();
        EXPECT_EQ(offset, start > 0 ? 65000 : -65000);
    }
}

TEST_F(PointerTest, MarkerSpinsStepCoarseAndFineWithinTheData) {
    LoadSlot(0);
    Show(0);
    form->Meas().Menu_SpliceReturnLoss();
    Cur().CurMarker = 0;
    const double snap = form->Parts().Trace->View.Scales.ScaleState.SnapDist;
    const std::int32_t base = Cur().Markers[0];
    form->Parts().MarkerMoves->MarkerMove[1]->UpButton()->click();  // coarse forward
    EXPECT_NEAR(Cur().Markers[0], base + 5 * snap, snap);
    form->Parts().MarkerMoves->MarkerMove[2]->DownButton()->click();  // fine back
    EXPECT_NEAR(Cur().Markers[0], base + 4 * snap, snap);
    // In the horizontal-offset state the arrows move the zero cursor, never
    // before the data's start.
    form->Menus().Menu_HorizontalOffset();
    Cur().ZeroOffset = Cur().StartPos;
    form->Parts().MarkerMoves->MarkerMove[0]->DownButton()->click();
    EXPECT_EQ(Cur().ZeroOffset, Cur().StartPos);
}

TEST_F(PointerTest, TraceTabsShareTheViewOfEqualRangesAndOfferTheFilePopup) {
    LoadSlot(0);
    LoadSlot(1);
    LoadSlot(2, 40000);
    Show(0);
    ASSERT_EQ(ws.WaveRec(0).AcqRange, ws.WaveRec(1).AcqRange);
    form->Parts().Trace->ScaleShift->CmdHin->click();
    const std::int32_t hscale = Cur().HScale;
    const std::int32_t other = ws.WaveRec(2).HScale;
    ASSERT_NE(hscale, other);
    Click(form->Parts().SSTabWave[1], QPoint(5, 5));
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    EXPECT_EQ(form->Parts().State.TabState(1), 0);
    EXPECT_EQ(form->Parts().State.TabState(0), 1);
    EXPECT_EQ(Cur().HScale, hscale) << "the same range keeps the view";
    EXPECT_EQ(ws.WaveRec(2).HScale, other) << "another range keeps its own";
    // The selected tab and an empty tab do nothing.
    Click(form->Parts().SSTabWave[1], QPoint(5, 5));
    Click(form->Parts().SSTabWave[5], QPoint(5, 5));
    EXPECT_EQ(ws.SelState.CurWave[0], 1);

    // The right button opens the file popup for that tab.
    Press(form->Parts().SSTabWave[1], QPoint(5, 5), Qt::RightButton);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], form->Parts().MenuItems.MenuFilePopup);
    EXPECT_FALSE(form->Parts().MenuItems.MenuFilePopupItem[2]->isEnabled()) << "the current trace cannot be disabled";
    form->Menus().RunMenuRoutine(QStringLiteral("DisableTab"));
    EXPECT_EQ(form->Parts().State.TabState(1), 2) << "the popup acts on the tab it was opened on";
    Press(form->Parts().SSTabWave[5], QPoint(5, 5), Qt::RightButton);
    EXPECT_FALSE(form->Parts().MenuItems.MenuFilePopupItem[1]->isVisible());
    EXPECT_FALSE(form->Parts().MenuItems.MenuFilePopupItem[2]->isVisible());
    form->SSTabWave_State(2, 2);
    Press(form->Parts().SSTabWave[2], QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(form->Parts().MenuItems.MenuFilePopupItem[2]->isEnabled());
    EXPECT_EQ(form->Parts().MenuItems.MenuFilePopupItem[2]->text(), platform::LoadResString(ws.LangOffset + 1100));
}

TEST_F(PointerTest, ResultTabCorrections) {
    LoadSlot(0);
    Show(0);
    QTabWidget* tabs = form->Parts().MarkerResults->TabManualResult;
    auto choose = [&](int tab) {
        tabs->blockSignals(true);
        tabs->setCurrentIndex(tab);
        tabs->blockSignals(false);
        form->Labels().TabManualResult_Click();
    };
    // In Editing Events the tab goes back to 0 and nothing runs.
    Mode() = model::StepEditEvents;
    form->Parts().MenuItems.MenuMeasItem[7]->setEnabled(true);
    form->Parts().MenuItems.MenuMeasItem[8]->setEnabled(true);
    choose(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Mode(), model::StepEditEvents);
    // A disabled measurement turns the tab to the other one.
    Mode() = model::StepEventTable;
    form->Parts().MenuItems.MenuMeasItem[8]->setEnabled(false);
    choose(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(Mode(), model::StepEventTable);
    // Both disabled: the tab stays as chosen, without switching back and forth.
    form->Parts().MenuItems.MenuMeasItem[7]->setEnabled(false);
    int changes = 0;
    QObject::connect(tabs, &QTabWidget::currentChanged, [&] { ++changes; });
    choose(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(changes, 0);
    // Otherwise the tab enters its measurement.
    form->Parts().MenuItems.MenuMeasItem[7]->setEnabled(true);
    choose(0);
    EXPECT_EQ(Mode(), model::StepMarker);
    EXPECT_EQ(Cur().MarkerMode, 1);
}

TEST_F(PointerTest, LabelsOpenTheirDialogByTheClickSetting) {
    LoadSlot(0);
    Show(0);
    int shown = 0;
    links->OnShowMeasDlg = [&] { ++shown; };
    st.IniData.ShortCutAction = 0;  // double click
    Click(form->Parts().Parameters->Iorlabel, QPoint(2, 2));
    EXPECT_EQ(shown, 0);
    Press(form->Parts().Parameters->Iorlabel, QPoint(2, 2));
    Release(form->Parts().Parameters->Iorlabel, QPoint(2, 2));
    Send(form->Parts().Parameters->Iorlabel, QEvent::MouseButtonDblClick, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    Release(form->Parts().Parameters->Iorlabel, QPoint(2, 2));
    EXPECT_EQ(shown, 1);
    st.IniData.ShortCutAction = -1;
    Click(form->Parts().Parameters->SmpTitleLabel[12], QPoint(2, 2));
    EXPECT_EQ(shown, 2);
    // The right button on a result label opens the measurement popup.
    popups.clear();
    Release(form->Parts().MarkerResults->SpliceResultData[0], QPoint(2, 2), Qt::RightButton);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], form->Parts().MenuItems.MenuPopup);
}

// A session as a user runs it: open a sample trace, drag the marker "*",
// zoom with the buttons, shift with the bar, switch tabs and close a trace
// through the tab popup.
TEST_F(PointerTest, UserSession) {
    const QString sample = QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data/otdrparser_example.sor");
    form->show();
    platform::MsgBoxScript boxes;
    ASSERT_EQ(form->FileOpen(sample, 0), 0);
    ASSERT_EQ(form->FileOpen(sample, 1), 0);
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    QApplication::processEvents();

    form->Parts().MenuItems.MenuMeasItem[7]->setEnabled(true);
    form->Parts().MenuItems.MenuMeasItem[7]->trigger();  // Splice & Return Loss
    ASSERT_EQ(Mode(), model::StepMarker);
    Cur().CurMarker = 0;
    PlaceMarkers(100, 140, 180, 240, 280, 320);  // as typed in the marker dialog
    const std::int32_t star = Cur().Markers[0];
    const int x = form->Parts().Trace->MarkerLine[0]->x();
    const int y = form->Parts().Trace->Wave->height() - 2;
    Press(form->Parts().Trace->Wave, QPoint(x, y));
    Move(form->Parts().Trace->Wave, QPoint(x + 20, y));
    Move(form->Parts().Trace->Wave, QPoint(x + 20, y));  // the pointer rests: results appear
    Release(form->Parts().Trace->Wave, QPoint(x + 20, y));
    EXPECT_GT(Cur().Markers[0], star);
    EXPECT_EQ(form->Mouse().MeasurementPending(), false);
    EXPECT_NE(form->Parts().Trace->NowPos->text(), QString());

    const std::int32_t hscale = Cur().HScale;
    form->Parts().Trace->ScaleShift->CmdHin->click();
    EXPECT_LT(Cur().HScale, hscale);
    const std::int32_t start = Cur().ViewStart;
    QWidget* thumb = form->Parts().Trace->HBarMove;
    Press(thumb, QPoint(2, 2));
    Move(thumb, QPoint(2 + 60, 2));
    Release(thumb, QPoint(2 + 60, 2));
    EXPECT_GT(Cur().ViewStart, start);

    Click(form->Parts().SSTabWave[1], QPoint(5, 5));
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    OnPopupMenu = [this](QMenu* m) {
        if (m == form->Parts().MenuItems.MenuFilePopup) form->Parts().MenuItems.MenuFilePopupItem[1]->trigger();
    };
    Press(form->Parts().SSTabWave[0], QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(ws.SelState.WaveCount, 1);
    EXPECT_EQ(ws.MeasState[0].Loaded, 0);
}

}  // namespace
