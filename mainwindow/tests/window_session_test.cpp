// The whole window on public traces as a user runs it: commands over the
// real dialogs, the scale frame and overlay, the pointer, the measurement,
// the display state and opening and saving, each through the window's own
// wiring of its topics.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <sys/resource.h>
#include <functional>
#include <map>
#include <set>
#include <csignal>
#include <QStandardItemModel>
#include <QCheckBox>
#include <memory>
#include <cstring>
#include <algorithm>
#include <QTemporaryDir>
#include <QStyle>
#include <QScrollBar>
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QGroupBox>
#include <QToolButton>
#include <QMenu>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/block_info_window.h"
#include "dialogs/modal_dialogs.h"
#include "dialogs/sampling_info_window.h"
#include "libs/analysis/analysis.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "mainwindow/main_form.h"
#include "testsupport/file_bytes.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracedialogs/open_dialog.h"
#include "libs/cdcalc/cdcalc.h"
#include "dispersion/core/fiber_end_rules.h"
#include "mainwindow/marker_move_panel.h"
#include "mainwindow/auto_result_panel.h"
#include "mainwindow/core/result_texts.h"
#include "libs/tracestore/tracestore.h"
#include "libs/analysis/combine.h"
#include "mainwindow/marker_result_panel.h"
#include "dialogs/select_event_type.h"
#include "model/trace_slots.h"
#include "model/text_fields.h"
#include "platform/widgets/panel3d.h"
#include "mainwindow/tests/measurement_samples.h"
#include "testsupport/synthetic_trace.h"
#include "platform/strings.h"
#include "model/rounding.h"
#include "mainwindow/parameter_panel.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "mainwindow/tests/mouse_input.h"
#include "mainwindow/tests/trace_file_scripts.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/spin_button.h"
#include "slots/slot_ops.h"
#include "testsupport/sample_files.h"
#include "view/core/markers.h"
#include "view/core/view_scale.h"
#include "view/wave_draw.h"
#include "testsupport/trace_view_probe.h"

// The main window's commands over the real analysis dialogs, on a public
// trace: the dialog is answered by script as a user would, then the command
// redraws what changed.
namespace dialog_commands {

namespace {

class DialogCommandsTest : public testing_mainwindow::MainFormFixture {
protected:
    void Started() override {
        real = testing_mainwindow::MakeAnalysisDialogs(*form, noFibers);
        links->OnDispDlg = [this] { return real->DispDlg(); };
        links->OnShowMeasDlg = [this] { return real->ShowMeasDlg(); };
        links->OnShowMarkerDlg = [this] { return real->ShowMarkerDlg(); };
        links->OnShiftDlg = [this] { return real->ShiftDlg(); };
        const QString sample = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");
        ASSERT_EQ(form->Opening().FileOpen(QDir(sample).canonicalPath(), 0), 0);
        form->Traces().WaveDisplay();
    }
    platform::FlexGrid& Table() { return *form->Context().Trace->EventGrids().EventTbl; }
    // Answers the next dialog: `user` gets it, then its OK button is pressed.
    void Answer(const std::function<void(QDialog&)>& user) {
        script.reset();  // the scripts stack: the old one goes first
        script = std::make_unique<dialogs::ModalDialogScript>([user](QDialog& d) {
            user(d);
            QPushButton* ok = d.findChild<QPushButton*>(QStringLiteral("CmdOk"));
            if (!ok) ok = d.findChild<QPushButton*>(QStringLiteral("CmdOK"));
            ASSERT_NE(ok, nullptr);
            ok->click();
        });
    }
    static void SetText(QDialog& d, const char* box, const char* text) {
        QLineEdit* e = d.findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(e, nullptr) << box;
        e->setText(QString::fromLatin1(text));
        e->setModified(true);  // as typed
    }

    std::shared_ptr<dialogs::AnalysisDialogs> real;
    std::unique_ptr<dialogs::ModalDialogScript> script;
    platform::MsgBoxScript boxes;
};

TEST_F(DialogCommandsTest, UnitChangeReformatsTheEventTableAndTheEventWindow) {
    ASSERT_GE(Table().Rows(), 5);
    EXPECT_EQ(Table().TextMatrix(0, 1), QStringLiteral("Position(km)"));
    EXPECT_NEAR(Table().TextMatrix(2, 1).toDouble(), 0.3953, 0.0001);
    int refreshed = -1;
    QObject::connect(form.get(), &mainwindow::MainForm::EventWinRefresh, [&](int k) { refreshed = k; });

    Answer([](QDialog& d) { d.findChild<QRadioButton*>(QStringLiteral("OptUnit(1)"))->click(); });
    form->DialogCmds().Menu_DispCondition();
    EXPECT_EQ(ws.Units.UnitText, QStringLiteral("m"));
    EXPECT_EQ(Table().TextMatrix(0, 1), QStringLiteral("Position(m)"));
    EXPECT_NEAR(Table().TextMatrix(2, 1).toDouble(), 395.3, 0.06);
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(view::Probe(*form->Context().Trace).NowPos()->text(), QStringLiteral("Out of Range"));
}

TEST_F(DialogCommandsTest, NewIndexMovesTheEventDistances) {
    const std::int32_t oldIor = ws.CurWaveRec().IOR;
    const double before = Table().TextMatrix(4, 1).toDouble();
    // The trace's stored return-loss threshold lies outside 20 to 60 dB: it
    // is shown as stored and kept while its box is untouched, so a new index
    // alone is accepted.
    Answer([](QDialog& d) { SetText(d, "IORText", "1.6"); });
    form->MeasCommands().Menu_MeasParameter();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ws.CurWaveRec().IOR, 1600000);
    EXPECT_EQ(ws.WaveRec(0).IOR, 1600000);
    EXPECT_NEAR(Table().TextMatrix(4, 1).toDouble(), before * oldIor / 1600000.0, 0.0002);
}

// A trace that stores a return-loss threshold above the dialog's range
// (65 dB): the box shows it so; OK untouched keeps it, and 60 typed is
// stored and searched with.
TEST_F(DialogCommandsTest, AReturnLossThresholdAboveTheRangeShowsAsStoredAndSixtyTypedIsStored) {
    const QString sample = testing_mainwindow::SamplePath("JamesHarrison__example1-resaved.sor");
    ASSERT_EQ(form->Opening().FileOpen(QDir(sample).canonicalPath(), 1), 0);
    ws.SelState.CurWave[0] = ws.SelState.MeasStateNo = 1;
    model::LoadCurrentTrace(ws, 1);
    form->Traces().WaveDisplay();
    ASSERT_EQ(ws.CurWaveRec().ReflThreshold, 65000);
    struct Case {
        const char* typed;  // nullptr: untouched
        std::int32_t stored;
    } cases[] = {{nullptr, 65000}, {"60", 60000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "untouched");
        Answer([&](QDialog& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("RlossText"))->text(), QStringLiteral("65"));
            if (c.typed) SetText(d, "RlossText", c.typed);
        });
        form->MeasCommands().Menu_MeasParameter();
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(ws.CurWaveRec().ReflThreshold, c.stored);
        EXPECT_EQ(analysis::ThresholdsInEffect(ws.CurWaveRec(), model::kSlotCur).Refl, c.stored);
        // A return loss the table shows as within the threshold is within
        // the one the dialog showed.
        for (int r = 1; r < Table().Rows(); ++r) {
            const QString rl = Table().TextMatrix(r, 4).trimmed();
            bool number = false;
            const double db = rl.toDouble(&number);
            if (number) {
                EXPECT_LE(db * 1000.0, c.stored) << r;
            }
        }
    }
}

// Thresholds a trace leaves unset (0) show as the search's defaults; OK with
// only a new index keeps them unset, and the search finds the events it
// found before: on two public traces and on a fibre with a 1.5 dB splice at
// 4 km and a reflection at 6 km (a fibre-end threshold stored at 1 dB would
// end the fibre at the splice).
TEST_F(DialogCommandsTest, UnsetThresholdsStayAsTheyWereAfterANewIndex) {
    testsupport::SynthSpec fibre;
    fibre.events = {{4.0, 1.5, 0.0}, {6.0, 0.3, -45.0}};
    struct Case {
        const char* sample;  // nullptr: the synthetic fibre
        int slot;
    } cases[] = {{"sid5432__demo_ab.sor", 1}, {"fabry44__F1_TT07_FO_004_1310_OE.sor", 2}, {nullptr, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample ? c.sample : "synthetic");
        if (c.sample) {
            ASSERT_EQ(form->Opening().FileOpen(QDir(testing_mainwindow::SamplePath(c.sample)).canonicalPath(), c.slot),
                      0);
        } else {
            AddSearchedTrace(c.slot, fibre);
            model::TraceRecord& r = ws.WaveRec(c.slot);
            r.SpliceThreshold = r.ReflThreshold = r.EndThreshold = 0;
            const std::int16_t n = static_cast<std::int16_t>(c.slot);
            analysis::a_SearchRecallIni({1, n});
            analysis::a_ReSearchExec(c.slot, {1, n});
        }
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(c.slot);
        ws.SelState.MeasStateNo = static_cast<std::int16_t>(c.slot);
        model::LoadCurrentTrace(ws, c.slot);
        form->Traces().WaveDisplay();
        const model::TraceRecord before = ws.CurWaveRec();
        ASSERT_TRUE(before.SpliceThreshold == 0 || before.ReflThreshold == 0 || before.EndThreshold == 0);
        ASSERT_GE(before.EventCount, 2);
        Answer([&](QDialog& d) {
            const std::pair<const char*, std::pair<std::int32_t, const char*>> unsetBoxes[] = {
                {"SlossText", {before.SpliceThreshold, "0.20"}},
                {"RlossText", {before.ReflThreshold, "55"}},
                {"FiberText", {before.EndThreshold, "3"}},
            };
            for (const auto& [box, unset] : unsetBoxes) {
                if (unset.first == 0) {
                    EXPECT_EQ(d.findChild<QLineEdit*>(QString::fromLatin1(box))->text(), QLatin1String(unset.second))
                        << box;
                }
            }
            SetText(d, "IORText", "1.6");
        });
        form->MeasCommands().Menu_MeasParameter();
        EXPECT_TRUE(boxes.Shown().empty());
        const model::TraceRecord& after = ws.CurWaveRec();
        EXPECT_EQ(after.IOR, 1600000);
        EXPECT_EQ(after.SpliceThreshold, before.SpliceThreshold);
        EXPECT_EQ(after.ReflThreshold, before.ReflThreshold);
        EXPECT_EQ(after.EndThreshold, before.EndThreshold);
        ASSERT_EQ(after.EventCount, before.EventCount);
        for (int i = 0; i < before.EventCount; ++i) {
            EXPECT_EQ(after.Events[i].Position[0], before.Events[i].Position[0]) << i;
            EXPECT_EQ(after.Events[i].EventType, before.Events[i].EventType) << i;
        }
    }
}

TEST_F(DialogCommandsTest, MarkerPositionAndShiftMoveTheMarkerAndTheView) {
    form->MeasCommands().Menu_SpliceReturnLoss();
    ws.CurWaveRec().CurMarker = 0;
    Answer([](QDialog& d) { SetText(d, "MarkText", "2.5"); });
    form->MeasCommands().Menu_MarkerPosition();
    EXPECT_NEAR(model::PosToDist(ws, 2, ws.CurWaveRec().Markers[0]), 2.5, 0.01);

    const view::ScaleStateBlock& s = form->Context().Trace->ScaleState();
    form->ViewButtons().CmdHin_Click();  // zoomed in, the view can be shifted
    ASSERT_NE(s.MinDistStart, s.MaxDistStart);
    Answer([](QDialog& d) { SetText(d, "HoriShift", "1"); });
    model::DlgResult shiftAnswer = model::DlgCancelled;
    links->OnShiftDlg = [&] { return shiftAnswer = real->ShiftDlg(); };
    form->TraceDialogCmds().Menu_Shift();
    EXPECT_EQ(shiftAnswer, model::DlgChanged);
    EXPECT_NEAR(model::PosToDist(ws, 2, ws.CurWaveRec().ViewStart), 1.0, 0.01);
    EXPECT_EQ(s.DispLeft, ws.CurWaveRec().ViewStart);
}

// A connector at the zero offset read from the launch cable's side: in Loss
// & Total Return Loss a user puts X1 before the zero offset with a drag, a
// step of the marker spin or the Marker Position dialog, and it stays where
// it was put, through the LSA/2PA switch too, and the loss is read from
// there; entering the measurement again places X1 from the zero offset on.
TEST_F(DialogCommandsTest, LossModeX1GoesBeforeTheZeroOffsetWhereTheUserPutsIt) {
    using testing_mainwindow::Move;
    using testing_mainwindow::Press;
    using testing_mainwindow::Release;
    model::TraceRecord& cur = ws.CurWaveRec();
    const std::int32_t zero = cur.ZeroOffset;
    int event = 0;  // the first event after the zero offset
    for (int e = cur.EventCount; e >= 1; --e)
        if (cur.Events[e - 1].Position[0] > zero) event = e;
    ASSERT_GT(event, 0);
    view::TraceView& trace = *form->Context().Trace;
    auto enter = [&] {
        ws.CurMeasState().Mode = model::StepEventTable;
        cur.MarkerMode = 0;
        cur.CurEvent = static_cast<std::int16_t>(event);
        form->MeasCommands().Menu_LossTORL();
        ASSERT_EQ(cur.MarkerMode, 2);
        ASSERT_GE(cur.Markers[1], zero) << "placed from the zero offset on";
        cur.CurMarker = 1;
    };
    const double snap = trace.SnapDistance();
    const std::int32_t before = view::SnapMarkerPosition(zero - 2.0 * snap, snap, cur.PointStep);
    ASSERT_GT(before, cur.StartPos + snap) << "a launch cable before the zero offset";
    // Each way leaves X1 somewhere before the zero offset, where it expects it.
    const std::pair<const char*, std::function<std::int32_t()>> moves[] = {
        {"drag",
         [&] {
             QWidget* wave = view::Probe(trace).Wave();
             const QFrame* line = view::Probe(trace).MarkerLine()[1];
             const int y = line->y() + line->height() / 2;
             const view::ScaleStateBlock& s = trace.ScaleState();
             const double perPixel = s.DotDist * view::kDisplayPointsAcross / wave->width();
             const int to = static_cast<int>(std::floor((before - s.DispLeft) / perPixel));
             cur.CurMarker = 0;
             Press(wave, QPoint(line->x(), y));
             EXPECT_EQ(cur.CurMarker, 1) << "picked";
             Move(wave, QPoint(to, y));
             Release(wave, QPoint(to, y));
             return view::SnapMarkerPosition(std::floor(to * perPixel + s.DispLeft), snap, cur.PointStep);
         }},
        {"spin step",
         [&] {
             std::int32_t expect = cur.Markers[1];
             for (int i = 0; i < 20 && cur.Markers[1] >= zero; ++i) {
                 expect = view::SnapMarkerPosition(cur.Markers[1] - snap, snap, cur.PointStep);
                 form->Bars().MarkerMoves()->MarkerMove[2]->DownButton()->click();
                 if (cur.Markers[1] != expect) break;
             }
             return expect;
         }},
        {"Marker Position",
         [&] {
             const QByteArray km = QByteArray::number(model::PosToDist(ws, 2, before), 'f', 6);
             Answer([km](QDialog& d) { SetText(d, "MarkText", km.constData()); });
             form->MeasCommands().Menu_MarkerPosition();
             return before;
         }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        enter();
        const std::int32_t star = cur.Markers[0];
        const std::int32_t expect = move();
        EXPECT_LT(expect, zero);
        EXPECT_EQ(cur.Markers[1], expect);
        EXPECT_EQ(cur.Markers[0], star);
        EXPECT_NE(cur.LossResult.Loss, model::kNoValue);
        form->MeasCommands().ToggleLsa2Pa();
        EXPECT_EQ(cur.Markers[1], expect) << "LSA/2PA";
        EXPECT_NE(cur.LossResult.Loss, model::kNoValue) << "LSA/2PA";
        form->MeasCommands().Menu_LossTORL();
        EXPECT_GE(cur.Markers[1], zero) << "entered again";
    }
}

}  // namespace

}  // namespace dialog_commands

// The title and header commands over the real dialogs on a public trace:
// the dialogs are answered by script as a user would, then the command shows
// what changed; edited texts survive saving as ".sor" and opening again.
namespace header_commands {

namespace {

class HeaderCommandsTest : public testing_mainwindow::MainFormFixture {
protected:
    void Started() override {
        real = testing_mainwindow::MakeAnalysisDialogs(*form, noFibers);
        links->OnGenPara = [this] { return real->GenPara(); };
        links->OnTitleDlg = [this] { return real->TitleDlg(); };
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(data));
        const QString sample = testing_mainwindow::SamplePath("JamesHarrison__example1-noyes-ofl280.sor");
        ASSERT_EQ(form->Opening().FileOpen(QDir(sample).canonicalPath(), 0), 0);
        form->Traces().WaveDisplay();
    }
    // Answers the next dialog: `user` gets it, then its OK button is pressed.
    void Answer(const std::function<void(QDialog&)>& user) {
        script.reset();
        script = std::make_unique<dialogs::ModalDialogScript>([user](QDialog& d) {
            user(d);
            QPushButton* ok = d.findChild<QPushButton*>(QStringLiteral("CmdOk"));
            if (!ok) ok = d.findChild<QPushButton*>(QStringLiteral("CmdOK"));
            ASSERT_NE(ok, nullptr);
            ok->click();
        });
    }
    static QLineEdit* Box(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QString::fromLatin1(name)); }

    std::shared_ptr<dialogs::AnalysisDialogs> real;
    std::unique_ptr<dialogs::ModalDialogScript> script;
    platform::MsgBoxScript boxes;
    QString data;
};

TEST_F(HeaderCommandsTest, TitleAndOperatorSurviveSavingAndOpeningAgain) {
    Answer([](QDialog& d) { Box(d, "TitleText")->setText(QStringLiteral("R&D span 7")); });
    form->TraceDialogCmds().Menu_Title();
    EXPECT_EQ(form->Panels().Parameters()->TitleLabel->text(), QStringLiteral("R&D span 7"));
    // The file's data flag "NC" is none of the four: the dialog says so and
    // OK stores "CC".
    Answer([](QDialog& d) { Box(d, "Param(0)")->setText(QStringLiteral("Ada Lovelace")); });
    form->DialogCmds().Menu_Header();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Error: Invalid Value.\rGeneral.Gdatflg...NC"));

    // Saved as ".sor" with the program's state, which keeps the title.
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        auto& s = dynamic_cast<tracedialogs::SaveFileDialog&>(d);
        s.CboType->setCurrentIndex(tracedialogs::SaveTypeSorState);
        s.Folder->setText(data);
        s.FileName[0]->setText(QStringLiteral("edited.sor"));
        s.CmdOK->click();
        return s.result();
    });
    form->Saving().Menu_Saveas();
    tracedialogs::SetDialogRunner({});
    ASSERT_TRUE(QFile::exists(data + QStringLiteral("edited.sor")));

    ASSERT_EQ(form->Opening().FileOpen(data + QStringLiteral("edited.sor"), 1), 0);
    const model::TraceRecord& back = ws.WaveRec(1);
    EXPECT_EQ(model::ByteToStr(back.Title, 33), QStringLiteral("R&D span 7"));
    EXPECT_EQ(model::ByteToStr(back.Operator, 60), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(QByteArray(back.DataFlag, 2), QByteArray("CC"));
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

}  // namespace

}  // namespace header_commands

// The main window's scale frame, zoom commands and waveform overlay: the
// labels and buttons follow the view, and a public sample trace shows its
// event symbols, markers and bar ticks where its positions lie.
namespace marker_overlay {

namespace {

using mainwindow::MainForm;

class MarkerOverlayTest : public testing_mainwindow::MainFormFixture {
protected:
    // A straight trace of 10 km (IOR 1.5) in slot 0, shown.
    void LoadLine() {
        model::TraceSlot& t = ws.Wave(0);
        model::TraceRecord& r = t.Rec;
        r.AcqRange = 1000000;
        r.IOR = 1500000;
        r.StartPos = 0;
        r.PointStep = 100;
        r.PointCount = 10001;
        r.EndPos = 1000000;
        r.SmpEnd = 1000000;
        r.HasWaveData = 1;
        r.DispOn = 1;
        r.VScale = 2500;
        r.Sampling.SegmentCount = 1;
        r.Sampling.Segments[0] = {100.0, 0, 10000, 0, 1000000};
        for (int i = 0; i < 10001; ++i) t.Data16[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(40000 - i);
        ws.Cur() = t;
        ws.SelState.WaveCount = 1;
        ws.MeasState[0].Loaded = -1;
        form->Traces().WaveDisplay();
    }

    QString Label(int i) const { return form->Context().Trace->ScaleFrame().ScaleLabel[i]->text(); }
};

TEST_F(MarkerOverlayTest, ScaleFrameLabels) {
    ws.Units.DistUnit = 1;  // m
    model::SetUnitFormat(ws);
    form->Context().Trace->MarkStale(view::Stale::ScaleLabels);
    form->Context().Trace->RedrawNow();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Label(i), QString()) << i;
    EXPECT_EQ(form->Context().Trace->ScaleFrame().UnitLabel[0]->text(), "m/div");
    EXPECT_EQ(form->Context().Trace->ScaleFrame().UnitLabel[2]->text(), "m");
    EXPECT_TRUE(view::Probe(*form->Context().Trace).HBar()->isHidden());
    EXPECT_TRUE(view::Probe(*form->Context().Trace).VBarA()->isHidden());

    LoadLine();
    model::TraceRecord& r = ws.CurWaveRec();
    r.HScale = 25000;  // 250 m a division at IOR 1.5
    r.ViewStart = 50000;
    r.ZeroOffset = 10000;
    r.VScale = 2500;
    r.VOffset = 14000;
    ws.MeasState[0].VOffset = 1500;
    form->Context().Trace->MarkStale(view::Stale::ScaleLabels);
    form->Context().Trace->RedrawNow();
    EXPECT_EQ(Label(0), "   250.00");
    EXPECT_EQ(form->Context().Trace->ScaleFrame().UnitLabel[0]->text(), "m/div");
    EXPECT_EQ(Label(2), "   400.00") << "the view start from the zero offset";
    EXPECT_EQ(Label(1), " 2.50");
    EXPECT_EQ(Label(3), "14.00");
    EXPECT_EQ(Label(4), " 1.50");
    EXPECT_FALSE(view::Probe(*form->Context().Trace).HBar()->isHidden());
    EXPECT_FALSE(view::Probe(*form->Context().Trace).VBarA()->isHidden());

    ws.MeasState[0].Mode = model::StepHorizontalOffset;
    form->Context().Trace->MarkStale(view::Stale::ScaleLabels);
    form->Context().Trace->RedrawNow();
    EXPECT_EQ(Label(2), "   500.00") << "from position 0 in the Horizontal Offset state";
}

TEST_F(MarkerOverlayTest, ScaleCommandsFollowTheSteps) {
    LoadLine();
    view::ScaleStateBlock& s = view::Probe(*form->Context().Trace).View().Scales.ScaleState;
    struct Case {
        const char* name;
        std::int16_t distMax, distNo, levelNo;
        bool hin, hout, vin, vout;
    };
    const Case cases[] = {
        {"coarsest", 9, 0, 0, true, false, true, false},
        {"finest", 9, 9, 6, false, true, false, true},
        {"one horizontal step", 0, 0, 3, false, false, true, true},
    };
    for (const Case& c : cases) {
        s.DistScaleMax = c.distMax;
        s.DistScaleNo = c.distNo;
        s.LevelScaleNo = c.levelNo;
        form->Context().Trace->SetScaleButtonState();
        EXPECT_EQ(form->Context().Trace->ScaleFrame().CmdHin->isEnabled(), c.hin) << c.name;
        EXPECT_EQ(form->Context().Trace->ScaleFrame().CmdHout->isEnabled(), c.hout) << c.name;
        EXPECT_EQ(!form->Context().Trace->ScaleFrame().HSpin->isHidden(), c.hout) << c.name;
        EXPECT_EQ(form->Context().Trace->ScaleFrame().CmdVin->isEnabled(), c.vin) << c.name;
        EXPECT_EQ(form->Context().Trace->ScaleFrame().CmdVout->isEnabled(), c.vout) << c.name;
        EXPECT_EQ(form->Menus().Items().MenuScaleItem[0]->isEnabled(), c.hin) << c.name;
        EXPECT_EQ(form->Menus().Items().MenuScaleItem[1]->isEnabled(), c.hout) << c.name;
        EXPECT_EQ(form->Menus().Items().MenuScaleItem[3]->isEnabled(), c.vin) << c.name;
        EXPECT_EQ(form->Menus().Items().MenuScaleItem[4]->isEnabled(), c.vout) << c.name;
        EXPECT_FALSE(form->Context().Trace->ScaleFrame().VSpinA->isHidden()) << c.name;
    }

    // Full View is offered until the view is the full view.
    form->Context().Trace->FullView();
    form->Context().Trace->SetScaleButtonState();
    EXPECT_FALSE(form->Context().Trace->ScaleFrame().CmdFullView->isEnabled());
    EXPECT_FALSE(form->Menus().Items().MenuScaleItem[6]->isEnabled());
    form->Context().Trace->HZoom(1);
    EXPECT_TRUE(form->Context().Trace->ScaleFrame().CmdFullView->isEnabled())
        << "the zoom's redraw refreshes the buttons";
}

// A file that stores an acquisition range of 0 reads with the range of its
// points: the distance range shows it, and Full View covers the whole trace
// up to its last event with the zoom in offered.
TEST_F(MarkerOverlayTest, FullViewOfAFileWithoutRangeShowsItsLastEvent) {
    const std::filesystem::path sample = testsupport::ExtraSample("iloveghq__File_030.sor");
    if (sample.empty()) GTEST_SKIP() << testsupport::kNoExtraSamples;
    ws.Units.DistUnit = 0;  // km
    model::SetUnitFormat(ws);
    ASSERT_EQ(form->Opening().FileOpen(QDir(QString::fromStdString(sample.string())).canonicalPath(), 0), 0);
    form->ViewButtons().FullViewCommand();
    const model::TraceRecord& r = ws.CurWaveRec();
    ASSERT_GT(r.EventCount, 0);
    std::int32_t x = 0, y = 0;
    EXPECT_EQ(view::Probe(*form->Context().Trace).PosToWavePoint(r.Events[r.EventCount - 1].Position[0], x, y),
              view::WavePointInside);
    EXPECT_EQ(view::Probe(*form->Context().Trace).PosToWavePoint(r.EndPos, x, y), view::WavePointInside);
    EXPECT_TRUE(form->Context().Trace->ScaleFrame().CmdHin->isEnabled());
    const QString range = form->Panels().Parameters()->DistRange->text();  // "159.99687km(A)"
    EXPECT_NEAR(range.left(range.indexOf(QLatin1String("km"))).toDouble(), 160.0, 0.1) << range.toStdString();
}

// A public sample trace, zoomed in twice and shifted: every shown event in
// view carries its symbol on the trace, every one outside a tick on the
// bar; in the marker measurement the markers get their lines and glyphs.
TEST_F(MarkerOverlayTest, SampleTraceZoomedAndShifted) {
    const QString sample = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");
    ws.Units.DistUnit = 1;  // m
    ASSERT_EQ(form->Opening().FileOpen(QDir(sample).canonicalPath(), 0), 0);
    form->Context().Trace->MakeEventList();
    view::EventOrderState& ev = view::Probe(*form->Context().Trace).View().Events;
    ASSERT_GE(ev.EventDispRange[1], 4);
    model::TraceRecord& r = ws.CurWaveRec();
    r.CurEvent = 1;

    form->Context().Trace->HZoom(1);
    form->Context().Trace->HZoom(1);
    view::SetHShift(ws, view::Probe(*form->Context().Trace).View().Scales, 200.0);  // from 200 m on
    form->Context().Trace->MarkStale(view::Stale::Traces);
    form->Context().Trace->RedrawNow();
    form->Context().Trace->MarkStale(view::Stale::Overlay);
    form->Context().Trace->RedrawNow();

    const QImage& wave = view::Probe(*form->Context().Trace).View().Wave.Image;
    const QImage& bar = view::Probe(*form->Context().Trace).Overlay().HBarPic.Image;
    const QRgb red = platform::ColorFromBgr(ws.Colors.EventMarkColor).rgb();
    int inside = 0, outside = 0;
    std::int16_t lo = 100, hi = -1;
    for (int i = 0; i < ev.EventDispRange[1]; ++i) {
        const int e = ev.EventDispOrder[static_cast<std::size_t>(i)];
        std::int32_t x = 0, y = 0;
        if (view::Probe(*form->Context().Trace).PosToWavePoint(r.Events[e].Position[0], x, y) ==
            view::WavePointInside) {
            ++inside;
            lo = std::min<std::int16_t>(lo, static_cast<std::int16_t>(e));
            hi = std::max<std::int16_t>(hi, static_cast<std::int16_t>(e));
            EXPECT_EQ(wave.pixel(x, y), red) << "event " << e;
            EXPECT_EQ(wave.pixel(x - 3, y - 3), red) << "event " << e;
        } else {
            ++outside;
            EXPECT_EQ(bar.pixel(x, 0), red) << "event " << e;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
    EXPECT_EQ(ev.ViewEventRange, (std::array<std::int16_t, 2>{lo, hi}));
    // The current event (at the start) lies left of the view: no line.
    EXPECT_TRUE(view::Probe(*form->Context().Trace).MarkerLine()[0]->isHidden());
    // The drag image covers the view's place on the bar.
    const view::ScaleStateBlock& s = form->Context().Trace->ScaleState();
    EXPECT_NEAR(view::Probe(*form->Context().Trace).HBarMove()->x(), s.DispLeft * 500.0 / s.DistFullScale, 1.0);
    EXPECT_NEAR(view::Probe(*form->Context().Trace).HBarMove()->width(), s.DistWidth * 500.0 / s.DistFullScale, 1.0);

    // The marker measurement around the middle of the view.
    ws.CurMeasState().Mode = model::StepMarker;
    r.MarkerMode = 1;
    form->Context().Trace->SetDefaultMarker();
    form->Context().Trace->MarkStale(view::Stale::Overlay);
    form->Context().Trace->RedrawNow();
    std::int32_t x = 0, y = 0;
    ASSERT_EQ(view::Probe(*form->Context().Trace).PosToWavePoint(r.Markers[0], x, y), view::WavePointInside);
    EXPECT_FALSE(view::Probe(*form->Context().Trace).MarkerLine()[0]->isHidden());
    EXPECT_EQ(view::Probe(*form->Context().Trace).MarkerLine()[0]->geometry().left(), x);
    EXPECT_EQ(form->Context().Trace->Markers().CursorPos, r.Markers[0]);
    int glyphs = 0;
    for (int k = 0; k < 6; ++k)
        if (view::Probe(*form->Context().Trace).PosToWavePoint(r.Markers[k], x, y) == view::WavePointInside) {
            ++glyphs;
            EXPECT_EQ(wave.pixel(x, y), red) << "marker " << k;
        }
    EXPECT_GE(glyphs, 4);
}

// The trace tab popup's Disable redraws the traces and the current trace's
// event marks over them.
TEST_F(MarkerOverlayTest, DisablingAnotherTraceKeepsTheEventMarks) {
    const QString sample = QDir(testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor")).canonicalPath();
    ASSERT_EQ(form->Opening().FileOpen(sample, 1), 0);
    ASSERT_EQ(form->Opening().FileOpen(sample, 0), 0);
    ws.SelState.CurWave[0] = 0;
    form->Context().Trace->MakeEventList();
    form->Context().Trace->MarkStale(view::Stale::Traces);
    form->Context().Trace->RedrawNow();
    form->Context().Trace->MarkStale(view::Stale::Overlay);
    form->Context().Trace->RedrawNow();
    const view::EventOrderState& ev = form->Context().Trace->Events();
    const model::TraceRecord& r = ws.CurWaveRec();
    const QImage& wave = view::Probe(*form->Context().Trace).View().Wave.Image;
    const QRgb red = platform::ColorFromBgr(ws.Colors.EventMarkColor).rgb();
    std::vector<QPoint> marks;
    for (int i = 0; i < ev.EventDispRange[1]; ++i) {
        const int e = ev.EventDispOrder[static_cast<std::size_t>(i)];
        std::int32_t x = 0, y = 0;
        if (view::Probe(*form->Context().Trace).PosToWavePoint(r.Events[e].Position[0], x, y) == view::WavePointInside)
            marks.emplace_back(x, y);
    }
    ASSERT_FALSE(marks.empty());
    for (const QPoint& p : marks) ASSERT_EQ(wave.pixel(p.x() - 3, p.y() - 3), red);

    form->Tabs().SSTabWave_MouseDown(1, Qt::RightButton);
    form->Menus().RunMenuRoutine(QStringLiteral("DisableTab"));
    ASSERT_EQ(form->Tabs().TabState(1), 2);
    for (const QPoint& p : marks) EXPECT_EQ(wave.pixel(p.x() - 3, p.y() - 3), red) << p.x() << "," << p.y();
}

}  // namespace

// A stored level scale coarser than the view's coarsest step is told with
// message 8003 and leaves the level scale as it was.
TEST_F(MarkerOverlayTest, AStoredLevelScaleWithNoStepIsTold) {
    LoadLine();
    view::ViewScales& scales = view::Probe(*form->Context().Trace).View().Scales;
    const std::int16_t before = scales.ScaleState.LevelScaleNo;
    ws.CurWaveRec().VScale = 99000;
    platform::MsgBoxScript boxes;
    view::FitScale(ws, scales);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "Scale Error!!!");
    EXPECT_EQ(boxes.Shown()[0].Buttons, platform::MsgButtons::OK);
    EXPECT_EQ(scales.ScaleState.LevelScaleNo, before);

    ws.CurWaveRec().VScale = 2500;
    view::FitScale(ws, scales);
    EXPECT_EQ(boxes.Shown().size(), 1u) << "a scale with a step shows nothing";
}

}  // namespace marker_overlay

// The pointer in the window: the zero cursor dragged on a synthetic trace,
// and a session on a sample trace through the mouse, the bars and the tabs.
namespace pointer {

namespace {

using mainwindow::MainForm;
using testing_mainwindow::Click;
using testing_mainwindow::Move;
using testing_mainwindow::Press;
using testing_mainwindow::Release;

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
        form->Tabs().SSTabWave_State(slot, 1);
    }
    void Show(int slot) {
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
        ws.SelState.MeasStateNo = static_cast<std::int16_t>(slot);
        model::LoadCurrentTrace(ws, slot);
        form->Tabs().SSTabWave_State(slot, 0);
        form->Traces().WaveDisplay();
    }
    std::int16_t& Mode() { return ws.CurMeasState().Mode; }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }
    // The position under picture column x.
    std::int32_t PosAt(int x) {
        const view::ScaleStateBlock& s = form->Context().Trace->ScaleState();
        return model::RoundToInt32(x * s.DotDist * view::kDisplayPointsAcross /
                                       view::Probe(*form->Context().Trace).Wave()->width() +
                                   s.DispLeft);
    }
    // The six markers at picture columns, in the order X1, X2, "*", V, X3, X4.
    void PlaceMarkers(int x1, int x2, int star, int v, int x3, int x4) {
        std::int32_t* m = Cur().Markers;
        m[1] = PosAt(x1), m[2] = PosAt(x2), m[0] = PosAt(star), m[5] = PosAt(v), m[3] = PosAt(x3), m[4] = PosAt(x4);
        form->Markers().DispMarkerPosition();
    }

    std::vector<QMenu*> popups;
};

TEST_F(PointerTest, ZeroCursorDragIsClampedAndPointStepRounded) {
    LoadSlot(0);
    Show(0);
    Cur().ZeroOffset = 1234;
    form->EditSteps().Menu_HorizontalOffset();
    ASSERT_EQ(Mode(), model::StepHorizontalOffset);
    EXPECT_EQ(form->Measurement().HorizontalOffset().SavedZeroOffset(), 1234);
    form->Context().Trace->SetWavePointer(Qt::CrossCursor);
    const int y = view::Probe(*form->Context().Trace).Wave()->height() / 2;
    const int w = view::Probe(*form->Context().Trace).Wave()->width();
    Press(view::Probe(*form->Context().Trace).Wave(), QPoint(w / 3, y));
    ASSERT_EQ(form->Context().State.MouseBusy(), -1);
    Move(view::Probe(*form->Context().Trace).Wave(), QPoint(w / 3 + 7, y));
    const std::int32_t step = Cur().PointStep;
    ASSERT_GT(step, 0);
    EXPECT_EQ(Cur().ZeroOffset % step, 0);
    // Past the right edge the pointer counts as the last column, and never
    // beyond the acquisition range.
    Move(view::Probe(*form->Context().Trace).Wave(), QPoint(w + 500, y));
    EXPECT_LE(Cur().ZeroOffset, Cur().AcqRange);
    EXPECT_EQ(Cur().ZeroOffset % step, 0);
    const std::int32_t kept = Cur().ZeroOffset;
    Release(view::Probe(*form->Context().Trace).Wave(), QPoint(w + 500, y));  // outside: stays where the move put it
    EXPECT_EQ(Cur().ZeroOffset, kept);
    // Return brings the zero offset back.
    form->Measurement().Menu_Return();
    EXPECT_EQ(Cur().ZeroOffset, 1234);
}

// A session as a user runs it: open a sample trace, drag the marker "*",
// zoom with the buttons, shift with the bar, switch tabs and close a trace
// through the tab popup.
TEST_F(PointerTest, UserSession) {
    const QString sample = QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data/otdrparser_example.sor");
    form->show();
    platform::MsgBoxScript boxes;
    ASSERT_EQ(form->Opening().FileOpen(sample, 0), 0);
    ASSERT_EQ(form->Opening().FileOpen(sample, 1), 0);
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    QApplication::processEvents();

    form->Menus().Items().MenuMeasItem[7]->setEnabled(true);
    form->Menus().Items().MenuMeasItem[7]->trigger();  // Splice & Return Loss
    ASSERT_EQ(Mode(), model::StepMarker);
    Cur().CurMarker = 0;
    PlaceMarkers(100, 140, 180, 240, 280, 320);  // as typed in the marker dialog
    const std::int32_t star = Cur().Markers[0];
    const int x = view::Probe(*form->Context().Trace).MarkerLine()[0]->x();
    const int y = view::Probe(*form->Context().Trace).Wave()->height() - 2;
    Press(view::Probe(*form->Context().Trace).Wave(), QPoint(x, y));
    Move(view::Probe(*form->Context().Trace).Wave(), QPoint(x + 20, y));
    Move(view::Probe(*form->Context().Trace).Wave(), QPoint(x + 20, y));  // the pointer rests: results appear
    Release(view::Probe(*form->Context().Trace).Wave(), QPoint(x + 20, y));
    EXPECT_GT(Cur().Markers[0], star);
    EXPECT_EQ(form->Drag().MeasurementPending(), false);
    EXPECT_NE(view::Probe(*form->Context().Trace).NowPos()->text(), QString());

    const std::int32_t hscale = Cur().HScale;
    form->Context().Trace->ScaleFrame().CmdHin->click();
    EXPECT_LT(Cur().HScale, hscale);
    const std::int32_t start = Cur().ViewStart;
    QWidget* thumb = view::Probe(*form->Context().Trace).HBarMove();
    Press(thumb, QPoint(2, 2));
    Move(thumb, QPoint(2 + 60, 2));
    Release(thumb, QPoint(2 + 60, 2));
    EXPECT_GT(Cur().ViewStart, start);

    Click(form->Tabs().TabPanels()[1], QPoint(5, 5));
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    OnPopupMenu = [this](QMenu* m) {
        if (m == form->Menus().Items().MenuFilePopup) form->Menus().Items().MenuFilePopupItem[1]->trigger();
    };
    Press(form->Tabs().TabPanels()[0], QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(ws.SelState.WaveCount, 1);
    EXPECT_EQ(ws.MeasState[0].Loaded, 0);
}

}  // namespace

}  // namespace pointer

// The measurement in the window on synthetic traces with the real analysis
// and measurement libraries, and one public sample trace measured as a user
// would.
namespace measurement {

namespace {

using mainwindow::MainForm;
using testing_mainwindow::AnswerEventType;
using testing_mainwindow::Fiber;
using testing_mainwindow::kNoValue;
using testing_mainwindow::Trimmed;

class MeasurementTest : public testing_mainwindow::MainFormFixture {
protected:
    void Started() override {
        OnPopupMenu = [this](QMenu* m) { popups.push_back(m); };
    }

    void LoadSlot(int slot, const testsupport::SynthSpec& spec) { AddSearchedTrace(slot, spec); }
    // Makes slot `slot` current and shows it in the event table.
    void Show(int slot) {
        ws.SelState.CurWave[0] = static_cast<std::int16_t>(slot);
        ws.SelState.MeasStateNo = static_cast<std::int16_t>(slot);
        model::LoadCurrentTrace(ws, slot);
        form->Traces().WaveDisplay();
    }
    std::int16_t& Mode() { return ws.CurMeasState().Mode; }
    std::int16_t& Update() { return ws.CurMeasState().Update; }
    model::TraceRecord& Cur() { return ws.CurWaveRec(); }
    // The event nearest `at` made current (one within 2000 of it).
    void MakeCurrentNear(std::int32_t at) {
        for (int k = 0; k < Cur().EventCount; ++k)
            if (std::abs(Cur().Events[k].Position[0] - at) < 2000) Cur().CurEvent = static_cast<std::int16_t>(k + 1);
        ASSERT_GT(Cur().CurEvent, 0);
    }
    // The edit carried out with event type `type`: the event it added, or
    // none where it added none.
    const model::EventEntry* ExecuteAdd(int type) {
        const int events = Cur().EventCount;
        std::int16_t proposed = -1;
        AnswerEventType(type, &proposed);
        form->Markers().Panel()->CmdExecute->click();
        if (Cur().EventCount != events + 1) return nullptr;
        for (int k = 0; k < Cur().EventCount; ++k)
            if (Cur().Events[k].EditMark != 0) return &Cur().Events[k];
        return nullptr;
    }
    // Auto Zoom on event `e`, then Splice & Return Loss on its stored set.
    void EnterFromAutoZoom(int e) {
        Mode() = model::StepAutoZoom;
        Cur().MarkerMode = 3;
        Cur().CurEvent = static_cast<std::int16_t>(e);
        form->Measurement().Exec_Measurement();
        form->MeasCommands().Menu_SpliceReturnLoss();
    }

    std::vector<QMenu*> popups;
};

TEST_F(MeasurementTest, MarkerOutOfRangeMeasuresNothingAndMasksTheLabels) {
    LoadSlot(0, Fiber());
    Show(0);
    Mode() = model::StepMarker;
    Cur().MarkerMode = 1;
    Cur().CurEvent = static_cast<std::int16_t>(form->Context().Trace->Events().EventDispOrder[1] + 1);
    form->Context().Trace->SetMarkerAroundEvent();
    Cur().Markers[4] = Cur().SmpEnd + 1000;
    Cur().SpliceResult.SpliceLoss = 4242;
    form->Measurement().Exec_Measurement();
    EXPECT_EQ(Cur().SpliceResult.SpliceLoss, 4242) << "no measurement call";
    if (form->Context().Trace->Events().MarkerOutFlag[0] == 1) form->Panels().DispResult(0);
    for (QLabel* l : form->Markers().Panel()->SpliceResultData) EXPECT_EQ(l->text(), ws.Units.NoValueText);

    // Back in range the measurement runs.
    form->Context().Trace->SetMarkerAroundEvent();
    form->Measurement().Exec_Measurement();
    EXPECT_NE(Cur().SpliceResult.SpliceLoss, 4242);
}

TEST_F(MeasurementTest, MultiFiberLossRowsFollowAUnitChange) {
    LoadSlot(0, Fiber());
    Show(0);
    Cur().IOR = 1500000;
    model::SetUnitFormat(ws);
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    Cur().MarkerMode = 2;
    ws.ResizeFiberSet(3);
    ws.FiberNum = 3;
    const std::int32_t km = 100000;
    auto setFiber = [&](model::TraceRecord& r, std::int32_t loss, std::int32_t m0) {
        r.StartPos = 0;
        r.PointStep = 100;
        r.Markers[1] = 0;
        r.Markers[0] = m0;
        r.LossResult.Loss = loss;
        r.LossResult.LossPerDist = 7;
    };
    setFiber(Cur(), 1000, km);
    setFiber(ws.FiberWaveRec(0), 1000, km);
    setFiber(ws.FiberWaveRec(1), kNoValue, km);
    setFiber(ws.FiberWaveRec(2), 3000, 50);  // both markers on point 0

    form->Markers().DispManualResult100(0);
    EXPECT_EQ(Cur().LossResult.LossPerDist, 7) << "no unit change: the stored words stay";
    form->Markers().DispManualResult100(2);
    EXPECT_EQ(Cur().LossResult.LossPerDist, 7) << "another display change: the stored words stay";

    form->Markers().DispManualResult100(1);
    EXPECT_EQ(Cur().LossResult.LossPerDist, 1000);
    EXPECT_EQ(ws.FiberWaveRec(0).LossResult.LossPerDist, 1000);
    EXPECT_EQ(ws.FiberWaveRec(1).LossResult.LossPerDist, kNoValue);
    EXPECT_EQ(ws.FiberWaveRec(2).LossResult.LossPerDist, kNoValue) << "markers 0 apart on the point grid";
    EXPECT_EQ(ws.WaveRec(1).LossResult.Loss, 3000);
    EXPECT_EQ(ws.WaveRec(2).LossResult.Loss, 1000);
    EXPECT_EQ(ws.WaveRec(1).LossResult.LossPerDist, 3000);
    auto label = [this](const char* name) { return form->findChild<QLabel*>(QString::fromLatin1(name)); };
    EXPECT_EQ(Trimmed(label("Loss(2)")), "3.00");
    EXPECT_EQ(Trimmed(label("FLoss(3)")), "1.00");
    EXPECT_FALSE(form->findChild<QGroupBox*>(QStringLiteral("LossResult100"))->isHidden());

    for (int i = 0; i < 3; ++i) ws.FiberWaveRec(i).LossResult.Loss = kNoValue;
    form->Markers().DispManualResult100(1);
    EXPECT_EQ(label("Loss(2)")->text(), ws.Units.NoValueText);
    EXPECT_EQ(label("Loss(3)")->text(), ws.Units.NoValueText);
}

TEST_F(MeasurementTest, NextAndPriorInTheTablesAndAutoZoom) {
    LoadSlot(0, Fiber());
    Show(0);
    const view::EventOrderState& ev = form->Context().Trace->Events();
    ASSERT_GE(ev.EventDispRange[1], 3);
    Cur().CurEvent = static_cast<std::int16_t>(ev.EventDispOrder[0] + 1);
    form->EventTable().Menu_NextEventMarker();
    EXPECT_EQ(Cur().CurEvent, ev.EventDispOrder[1] + 1) << "event table: the next row";

    Mode() = model::StepAutoZoom;
    form->Markers().Panel()->CmdNext->click();
    EXPECT_EQ(Cur().CurEvent, ev.EventDispOrder[2] + 1);
    EXPECT_EQ(Mode(), model::StepAutoZoom);
    form->EventTable().Menu_PriorEventMarker();
    EXPECT_EQ(Cur().CurEvent, ev.EventDispOrder[1] + 1);
}

// Editing Events > Add at the full view of a 40 km trace, whose divisions
// are kilometres long, around a 0.5 dB splice 2 km before the fibre end:
// the markers stay on the fibre, as entered and after Undo, and the event
// added there measures the splice, not the noise past the end.
TEST_F(MeasurementTest, AnEventAddedAtACoarseViewIsMeasuredOnTheFibre) {
    testsupport::SynthSpec spec;
    spec.pointCount = 40000;
    spec.events = {{8.0, 0.5, 0.0}};
    LoadSlot(0, spec);
    Show(0);
    form->Context().Trace->FullView();
    const std::int32_t end = Cur().FiberEndPos;
    ASSERT_NE(end, kNoValue);
    ASSERT_GT(Cur().HScale, testsupport::KmToPosition(1.0, spec.ior)) << "a coarse view";
    MakeCurrentNear(testsupport::KmToPosition(8.0, spec.ior));
    if (HasFatalFailure()) return;
    auto within = [&](const char* when) {
        for (int k = 0; k < 6; ++k) EXPECT_LE(Cur().Markers[k], end) << when << ", marker " << k;
        EXPECT_LT(Cur().Markers[0], Cur().Markers[5]) << when;
        EXPECT_LT(Cur().Markers[5], Cur().Markers[3]) << when;
        EXPECT_LT(Cur().Markers[3], Cur().Markers[4]) << when;
    };

    links->OnEditDlg = [this] {
        Cur().EditOp = analysis::kEditAdd;
        return model::DlgChanged;
    };
    form->EditSteps().Menu_EditEvents();
    ASSERT_EQ(Mode(), model::StepEditEvents);
    within("entered");
    form->Measurement().Menu_Undo();
    ASSERT_EQ(Mode(), model::StepEditEvents);
    within("undone");

    const model::EventEntry* added = ExecuteAdd(1);
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(added->SpliceLoss, 500, 150) << "0.001 dB";
    EXPECT_GT(Cur().TotalLoss, 0);
}

// A right click on a row keeps the current event and opens the event popup;
// Enter selects the row.
TEST_F(MeasurementTest, EventTableRightClickAndEnter) {
    LoadSlot(0, Fiber());
    Show(0);
    const view::EventOrderState& ev = form->Context().Trace->Events();
    const std::int16_t before = Cur().CurEvent;
    const int row = ev.EventDispNo[static_cast<std::size_t>(ev.EventDispOrder[1])];
    form->Context().Trace->EventGrids().EventTbl->SetRow(row);
    emit form->Context().Trace->EventGrids().EventTbl->MouseDown(Qt::RightButton, {}, {});
    form->Context().Trace->EventGrids().EventTbl->Click();
    form->ViewButtons().EventTbl_MouseUp(Qt::RightButton);
    EXPECT_EQ(Cur().CurEvent, before) << "a right click keeps the current event";
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], form->Menus().Items().MenuPopup);

    form->EventTable().EventTbl_KeyPress(13);
    EXPECT_EQ(Cur().CurEvent, ev.EventDispOrder[1] + 1) << "Enter selects the row";
}

// A public trace: Splice & Return Loss on its second event, "*" moved one
// step and back as the spin buttons do, then Loss & TORL; compared with what
// the file stores for that event.
TEST_F(MeasurementTest, PublicTraceMeasuredAsAUserWould) {
    const QString path = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");
    ASSERT_EQ(form->Opening().FileOpen(path, 0), 0);
    ASSERT_GE(Cur().EventCount, 2);
    const model::EventEntry stored = Cur().Events[1];

    // The second row of the event table.
    const int row = form->Context().Trace->Events().EventDispNo[1];
    ASSERT_GT(row, 0);
    form->Context().Trace->EventGrids().EventTbl->SetRow(row);
    form->Context().Trace->EventGrids().EventTbl->Click();
    ASSERT_EQ(Cur().CurEvent, 2);
    // Zoomed in about the event, so that the markers fit between the
    // launch and the event.
    const view::ScaleStateBlock& scale = form->Context().Trace->ScaleState();
    for (int i = 0; i < 12 && scale.SnapDist > 400.0; ++i) form->Context().Trace->ScaleFrame().CmdHin->click();

    form->MeasCommands().Menu_SpliceReturnLoss();
    ASSERT_EQ(Mode(), model::StepMarker);
    // The fibre sections beside the event: past the launch's dead zone and
    // before the next event (the file stores no marker set of its own).
    auto place = [&](std::int16_t marker, double position) {
        Cur().CurMarker = marker;
        form->Context().Trace->MoveMarker(position);
        form->Measurement().Exec_Measurement();
    };
    place(1, 17000);
    place(2, 22800);
    place(4, 50000);
    place(3, 28000);
    // "*" one spin step right and back: the whole set moves and returns.
    Cur().CurMarker = 0;
    const std::int32_t star = Cur().Markers[0];
    for (int step : {1, -1}) {
        form->Context().Trace->MoveMarker(Cur().Markers[0] + step * form->Context().Trace->SnapDistance());
        form->Measurement().ExecMeasurementKeepingWave();
    }
    EXPECT_EQ(Cur().Markers[0], star);
    const mainwindow::MarkerResultPanel& r = *form->Markers().Panel();
    form->Markers().DispManualResult();
    const double splice = r.SpliceResultData[0]->text().toDouble();
    EXPECT_NEAR(splice, stored.SpliceLoss / 1000.0, 0.25) << r.SpliceResultData[0]->text().toStdString();
    const QString rl = r.SpliceResultData[1]->text().remove(QLatin1Char('<')).trimmed();
    EXPECT_NEAR(rl.toDouble(), stored.ReturnLoss / 1000.0, 1.0) << rl.toStdString();

    // Loss & TORL from X1 to "*" moved past the event.
    form->MeasCommands().Menu_LossTORL();
    ASSERT_EQ(Cur().MarkerMode, 2);
    place(0, 28000);
    form->Markers().DispManualResult();
    const double loss = r.LossResultData[1]->text().toDouble();
    EXPECT_NEAR(loss, stored.SpliceLoss / 1000.0, 0.3) << r.LossResultData[1]->text().toStdString();
    const QString orl = r.TRLResultData->text().remove(QLatin1Char('<')).trimmed();
    EXPECT_NEAR(orl.toDouble(), stored.ReturnLoss / 1000.0, 1.5) << orl.toStdString();
}

// Every public trace entered from Auto Zoom on each event: one spin step of
// a marker away from "*" leaves the farthest marker on the other side where
// the file stored it (snapped onto the view's grid, as any move snaps the
// set), even where it lies past the fibre end or before the fibre begins.
TEST_F(MeasurementTest, MarkerStepLeavesTheOtherSideAsStored) {
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(testsupport::SamplesDir())) {
        const QString name = QString::fromStdString(file.path().filename().string());
        if (!name.endsWith(QStringLiteral(".sor"), Qt::CaseInsensitive)) continue;
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(form->Opening().FileOpen(testing_mainwindow::SamplePath(name.toUtf8().constData()), 0), 0);
        for (int e = 1; e <= Cur().EventCount; ++e) {
            EnterFromAutoZoom(e);
            const std::array<std::int32_t, 6> entered = view::MarkerPositions(Cur());
            const double step = form->Context().Trace->SnapDistance();
            // Marker, direction, and the farthest marker on the other side.
            const struct {
                std::int16_t marker;
                int dir;
                int other;
            } steps[] = {{1, -1, 4}, {2, -1, 4}, {5, 1, 1}, {3, 1, 1}, {4, 1, 1}};
            for (const auto& st : steps) {
                // What any move makes of the set: snapped onto the view's grid
                // and ordered.
                std::copy(entered.begin(), entered.end(), Cur().Markers);
                Cur().CurMarker = st.marker;
                form->Context().Trace->NormalizeMarker();
                const std::array<std::int32_t, 6> snapped = view::MarkerPositions(Cur());
                // A set folded onto one place moves as a whole at any move.
                const auto apart = snapped[static_cast<std::size_t>(st.other)] - snapped[st.marker];
                if (std::abs(apart) <= 6 * step) continue;
                std::copy(entered.begin(), entered.end(), Cur().Markers);
                const bool moved =
                    form->Context().Trace->MoveMarker(entered[static_cast<std::size_t>(st.marker)] + st.dir * step);
                form->Measurement().ExecMeasurementKeepingWave();
                EXPECT_EQ(Cur().Markers[st.other], (moved ? snapped : entered)[static_cast<std::size_t>(st.other)])
                    << "event " << e << ", marker " << st.other << " after a step of marker " << st.marker;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300);
}

// The public M200 trace at the full view, a coarse one (about 1 km a
// division): Splice & Return Loss on each event reads within 0.05 dB of
// what its own markers read at Auto Zoom, or says that it cannot measure
// (the events at the front panel and at the zero offset); no marker of an
// event from the zero offset on stands before it. So again on entering it
// once more, and on coming back to it from Loss & Total Return Loss.
TEST_F(MeasurementTest, CoarseViewReadsAsAutoZoomDoes) {
    ASSERT_EQ(form->Opening().FileOpen(testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor"), 0), 0);
    // Searched anew, so that each event stores a marker set of its own.
    form->StepCmds().Menu_Execute();
    const mainwindow::MarkerResultPanel& panel = *form->Markers().Panel();
    int measured = 0;
    for (int e = 1; e <= Cur().EventCount; ++e) {
        SCOPED_TRACE(e);
        EnterFromAutoZoom(e);
        const model::SpliceResultBlock zoomed = Cur().SpliceResult;

        Mode() = model::StepEventTable;
        Cur().MarkerMode = 0;
        form->Context().Trace->FullView();
        ASSERT_GT(Cur().HScale, 9000) << "a coarse view";
        Cur().CurEvent = static_cast<std::int16_t>(e);
        const std::pair<const char*, std::function<void()>> entries[] = {
            {"entered", [] {}},
            {"entered again", [this] { form->MeasCommands().Menu_SpliceReturnLoss(); }},
            {"back from the loss mode", [this] {
                 form->MeasCommands().Menu_LossTORL();
                 form->MeasCommands().Menu_SpliceReturnLoss();
             }}};
        form->MeasCommands().Menu_SpliceReturnLoss();
        for (const auto& [name, entry] : entries) {
            SCOPED_TRACE(name);
            entry();
            form->Markers().DispManualResult();
            const model::SpliceResultBlock& coarse = Cur().SpliceResult;
            if (Cur().Events[e - 1].Position[0] >= Cur().ZeroOffset) {
                for (int k = 0; k < 6; ++k) EXPECT_GE(Cur().Markers[k], Cur().ZeroOffset) << "marker " << k;
            }
            if (coarse.SpliceLoss == kNoValue) {
                EXPECT_EQ(panel.SpliceResultData[0]->text(), ws.Units.NoValueText);
                continue;
            }
            ++measured;
            if (zoomed.SpliceLoss != kNoValue) {
                EXPECT_NEAR(coarse.SpliceLoss, zoomed.SpliceLoss, 50);
            }
        }
    }
    EXPECT_GE(measured, 6);
}

// The public M200 trace at the full view, whose grid steps are some 20 m:
// Loss & Total Return Loss on each event, entered at once or from Splice &
// Return Loss, keeps "*" at the event's start (or, where it reads nothing,
// on the grid point nearest it), never on the event's reflection after it.
// On the reflective event at 0.395 km, with X1 on the fibre before it, it
// reads a small loss, not the gain up to the reflection.
TEST_F(MeasurementTest, CoarseViewLossModeKeepsStarAtTheEventsStart) {
    ASSERT_EQ(form->Opening().FileOpen(testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor"), 0), 0);
    auto& menu = form->MeasCommands();
    const std::pair<const char*, std::function<void()>> entries[] = {{"Shift+F7", [&] { menu.Menu_LossTORL(); }},
                                                                     {"F7, then Shift+F7", [&] {
                                                                          menu.Menu_SpliceReturnLoss();
                                                                          menu.Menu_LossTORL();
                                                                      }}};
    const std::int32_t at395 = Cur().ZeroOffset + testsupport::KmToPosition(0.395, Cur().IOR / 1e6);
    int onThe395 = 0;
    for (int e = 1; e <= Cur().EventCount; ++e) {
        const std::int32_t start = Cur().Events[e - 1].Position[0];
        if (start <= Cur().ZeroOffset) continue;
        for (const auto& [name, entry] : entries) {
            SCOPED_TRACE(testing::Message() << "event " << e << ", " << name);
            Mode() = model::StepEventTable;
            Cur().MarkerMode = 0;
            form->Context().Trace->FullView();
            ASSERT_GT(form->Context().Trace->SnapDistance(), 1000.0) << "a coarse grid";
            Cur().CurEvent = static_cast<std::int16_t>(e);
            entry();
            ASSERT_EQ(Cur().MarkerMode, 2);
            EXPECT_LE(Cur().Markers[0], start);
            EXPECT_GT(Cur().Markers[0], start - form->Context().Trace->SnapDistance() / 2);
            if (std::abs(start - at395) > 200 || name != entries[1].first) continue;
            ++onThe395;
            EXPECT_GT(Cur().LossResult.Loss, 0) << "0.001 dB";
            EXPECT_LT(Cur().LossResult.Loss, 500) << "0.001 dB";
        }
    }
    EXPECT_EQ(onThe395, 1);
}

// The public M200 trace at the full view: Loss & Total Return Loss on each
// event holds "*" at the event's start, between two grid points on most of
// them; X1 put on the grid point just before "*", as near as a user can
// bring it, reads the loss.
TEST_F(MeasurementTest, CoarseViewLossModeReadsX1OnTheGridPointBeforeStar) {
    ASSERT_EQ(form->Opening().FileOpen(testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor"), 0), 0);
    auto& menu = form->MeasCommands();
    view::TraceView& trace = *form->Context().Trace;
    int offGrid = 0;
    for (int e = 1; e <= Cur().EventCount; ++e) {
        SCOPED_TRACE(testing::Message() << "event " << e);
        Mode() = model::StepEventTable;
        Cur().MarkerMode = 0;
        trace.FullView();
        Cur().CurEvent = static_cast<std::int16_t>(e);
        menu.Menu_SpliceReturnLoss();
        menu.Menu_LossTORL();
        ASSERT_EQ(Cur().MarkerMode, 2);
        const double snap = trace.SnapDistance();
        const std::int32_t star = Cur().Markers[0];
        std::int32_t x1 = view::SnapMarkerPosition(star, snap, Cur().PointStep);
        for (int i = 0; i < 3 && x1 >= star; ++i) x1 = view::SnapMarkerPosition(x1 - snap, snap, Cur().PointStep);
        ASSERT_LT(x1, star);
        if (x1 <= Cur().StartPos) continue;
        if (star - x1 < snap) ++offGrid;
        Cur().CurMarker = 1;
        trace.MoveMarker(x1);
        form->Measurement().Exec_Measurement();
        ASSERT_EQ(Cur().Markers[1], x1);
        ASSERT_EQ(Cur().Markers[0], star);
        EXPECT_NE(Cur().LossResult.Loss, kNoValue);
    }
    EXPECT_GE(offGrid, 3);
}

// A public trace whose first event lies at the zero offset, after the
// data's start: at the full view Splice & Return Loss on it measures
// nothing and keeps every marker right of the zero line, through the
// LSA/2PA switch, entering it again and Loss & Total Return Loss to and fro;
// the loss mode's X1 and X2 stand right of the zero line too, and read no
// loss with X2 before the backscatter begins.
TEST_F(MeasurementTest, AnEventAtTheZeroOffsetKeepsItsMarkersRightOfIt) {
    ASSERT_EQ(form->Opening().FileOpen(testing_mainwindow::SamplePath("JamesHarrison__example1-noyes-ofl280.sor"), 0),
              0);
    ASSERT_LT(Cur().StartPos, Cur().ZeroOffset);
    ASSERT_EQ(Cur().Events[0].Position[0], Cur().ZeroOffset);
    form->Context().Trace->FullView();
    Cur().CurEvent = 1;
    auto& menu = form->MeasCommands();
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"F7", [&] { menu.Menu_SpliceReturnLoss(); }},   {"LSA/2PA", [&] { menu.ToggleLsa2Pa(); }},
        {"2PA/LSA", [&] { menu.ToggleLsa2Pa(); }},       {"F7 again", [&] { menu.Menu_SpliceReturnLoss(); }},
        {"Shift+F7", [&] { menu.Menu_LossTORL(); }},     {"Shift+F7 again", [&] { menu.Menu_LossTORL(); }},
        {"LSA/2PA in it", [&] { menu.ToggleLsa2Pa(); }}, {"F7 from it", [&] { menu.Menu_SpliceReturnLoss(); }}};
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_EQ(Cur().MarkerMode == 1 ? Cur().SpliceResult.SpliceLoss : Cur().LossResult.Loss, kNoValue);
        for (int k = 0; k < view::MarkerListLength(Cur()); ++k)
            EXPECT_GE(Cur().Markers[k], Cur().ZeroOffset) << "marker " << k;
    }
}

// Two copies of the public M200 trace at the full view: Splice & Return
// Loss on the event at the zero offset of the first measures nothing, and
// still nothing back on its tab after a pattern on another event of the
// second, through the LSA/2PA switch, as the pattern placed afresh there.
TEST_F(MeasurementTest, ANotMeasuredReadingStaysWithItsTrace) {
    const QString path = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");
    ASSERT_EQ(form->Opening().FileOpen(path, 0), 0);
    ASSERT_EQ(form->Opening().FileOpen(path, 1), 0);
    form->show();
    auto tab = [&](int i) {
        testing_mainwindow::Click(form->Tabs().TabPanels()[static_cast<std::size_t>(i)], QPoint(5, 5));
        ASSERT_EQ(ws.SelState.CurWave[0], i);
    };
    auto pattern = [&](std::int16_t event) {
        Mode() = model::StepEventTable;
        Cur().MarkerMode = 0;
        form->Context().Trace->FullView();
        Cur().CurEvent = event;
        form->MeasCommands().Menu_SpliceReturnLoss();
    };
    tab(0);
    pattern(1);
    ASSERT_EQ(Cur().SpliceResult.SpliceLoss, kNoValue);
    const std::array<std::int32_t, 6> placed = view::MarkerPositions(Cur());
    tab(1);
    pattern(3);
    ASSERT_NE(Cur().SpliceResult.SpliceLoss, kNoValue);
    tab(0);
    ASSERT_EQ(view::MarkerPositions(Cur()), placed);
    for (int i = 0; i < 2; ++i) {
        form->MeasCommands().ToggleLsa2Pa();
        EXPECT_EQ(Cur().SpliceResult.SpliceLoss, kNoValue) << "LossMethod " << Cur().LossMethod;
        form->Markers().DispManualResult();
        EXPECT_EQ(form->Markers().Panel()->SpliceResultData[0]->text(), ws.Units.NoValueText);
    }
    pattern(1);
    EXPECT_EQ(Cur().SpliceResult.SpliceLoss, kNoValue) << "placed afresh";
}

// Editing Events > Move on the public M200 trace, whose file stores no
// marker sets: the set of its second event moved to 0.723 km, where the
// fibre runs on between two events, reads within 0.05 dB of what the moved
// event reads at Auto Zoom afterwards, over ranges longer than a grid step.
TEST_F(MeasurementTest, AMovedEventsSetReadsAsAutoZoomDoes) {
    ASSERT_EQ(form->Opening().FileOpen(testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor"), 0), 0);
    Cur().CurEvent = 2;
    links->OnEditDlg = [this] {
        Cur().EditOp = analysis::kEditMove;
        return model::DlgChanged;
    };
    form->EditSteps().Menu_EditEvents();
    ASSERT_EQ(Mode(), model::StepEditEvents);
    const std::int32_t to = Cur().ZeroOffset + testsupport::KmToPosition(0.723, Cur().IOR / 1e6);
    Cur().CurMarker = 0;
    ASSERT_TRUE(form->Context().Trace->MoveMarker(to));
    form->Measurement().Exec_Measurement();
    const model::SpliceResultBlock moved = Cur().SpliceResult;
    const std::int32_t* m = Cur().Markers;
    const double step = form->Context().Trace->SnapDistance();
    EXPECT_GT(m[2] - m[1], step) << "X1 to X2";
    EXPECT_GT(m[4] - m[3], step) << "X3 to X4";

    ExecuteAdd(0);
    int at = 0;
    for (int k = 0; k < Cur().EventCount; ++k)
        if (std::abs(Cur().Events[k].Position[0] - to) < 200) at = k + 1;
    ASSERT_GT(at, 0) << "the moved event";
    EnterFromAutoZoom(at);
    const model::SpliceResultBlock fresh = Cur().SpliceResult;
    if (moved.SpliceLoss != kNoValue) {
        ASSERT_NE(fresh.SpliceLoss, kNoValue);
        EXPECT_NEAR(moved.SpliceLoss, fresh.SpliceLoss, 50) << "0.001 dB";
    }
}

// Editing Events > Move on the public M200 trace at the full view, where the
// set of the reflective event at 0.395 km, moved to 0.747 km, has no room
// before the next event: the moved event stores a set between its
// neighbours, X1 behind the reflection of the connector at 0.091 km, not on
// it, so that at Auto Zoom X1 to X2 reads fibre, well under 1 dB/km.
TEST_F(MeasurementTest, AnEventMovedAtTheFullViewStoresASetBetweenItsNeighbours) {
    ASSERT_EQ(form->Opening().FileOpen(testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor"), 0), 0);
    const double ior = Cur().IOR / 1e6;
    MakeCurrentNear(Cur().ZeroOffset + testsupport::KmToPosition(0.395, ior));
    if (HasFatalFailure()) return;
    links->OnEditDlg = [this] {
        Cur().EditOp = analysis::kEditMove;
        return model::DlgChanged;
    };
    form->EditSteps().Menu_EditEvents();
    ASSERT_EQ(Mode(), model::StepEditEvents);
    form->Context().Trace->FullView();
    const std::int32_t to = Cur().ZeroOffset + testsupport::KmToPosition(0.747, ior);
    Cur().CurMarker = 0;
    ASSERT_TRUE(form->Context().Trace->MoveMarker(to));
    form->Measurement().Exec_Measurement();
    ExecuteAdd(0);

    int at = 0;
    for (int k = 0; k < Cur().EventCount; ++k)
        if (std::abs(Cur().Events[k].Position[0] - to) < 400) at = k + 1;
    ASSERT_GT(at, 1) << "the moved event";
    ASSERT_LT(at, Cur().EventCount);
    const std::int32_t* m = Cur().Events[at - 1].Position;
    const std::int32_t before = Cur().Events[at - 2].Position[0];
    const std::int32_t after = Cur().Events[at].Position[0];
    ASSERT_NEAR(before, Cur().ZeroOffset + testsupport::KmToPosition(0.091, ior), 200);
    // The connector's reflection lasts some 15 m (a pulse and its fall).
    EXPECT_GT(m[1], before + testsupport::KmToPosition(0.015, ior)) << "X1";
    EXPECT_TRUE(m[1] < m[2] && m[2] < m[0] && m[0] < m[5] && m[5] < m[3] && m[3] < m[4]);
    EXPECT_LT(m[4], after) << "X4";

    EnterFromAutoZoom(at);
    const model::SpliceResultBlock& r = Cur().SpliceResult;
    ASSERT_NE(r.LossX1X2, kNoValue);
    const double km = static_cast<double>(Cur().Markers[2] - Cur().Markers[1]) / testsupport::KmToPosition(1.0, ior);
    EXPECT_LT(r.LossX1X2 / 1000.0 / km, 1.0) << "dB/km";
}

// A fibre of four splices at the full view (divisions kilometres long): an
// event added by hand at 5.5 km, where the fibre has none, the set moved
// there from the event at 4 km, reads no loss, and the total keeps.
TEST_F(MeasurementTest, EventAddedAtACoarseViewReadsTheFibreThere) {
    testsupport::SynthSpec spec;
    spec.events = {{2.0, 0.5, 0.0}, {4.0, 0.3, 0.0}, {7.0, 0.4, 0.0}, {9.0, 0.3, 0.0}};
    LoadSlot(0, spec);
    Show(0);
    form->Context().Trace->FullView();
    ASSERT_GT(Cur().HScale, testsupport::KmToPosition(1.0, spec.ior)) << "a coarse view";
    MakeCurrentNear(testsupport::KmToPosition(4.0, spec.ior));
    if (HasFatalFailure()) return;
    const std::int32_t total = Cur().TotalLoss;

    links->OnEditDlg = [this] {
        Cur().EditOp = analysis::kEditAdd;
        return model::DlgChanged;
    };
    form->EditSteps().Menu_EditEvents();
    ASSERT_EQ(Mode(), model::StepEditEvents);
    Cur().CurMarker = 0;
    form->Context().Trace->MoveMarker(testsupport::KmToPosition(5.5, spec.ior));
    form->Measurement().Exec_Measurement();
    EXPECT_NEAR(Cur().SpliceResult.SpliceLoss, 0, 50) << "the reading, 0.001 dB";

    const model::EventEntry* added = ExecuteAdd(0);
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(added->SpliceLoss, 0, 50) << "0.001 dB";
    EXPECT_NEAR(Cur().TotalLoss, total, 50) << "0.001 dB";
}

TEST_F(MeasurementTest, SwitchingBetweenTheMarkerMeasurements) {
    LoadSlot(0, Fiber());
    Show(0);
    Cur().CurEvent = static_cast<std::int16_t>(form->Context().Trace->Events().EventDispOrder[1] + 1);
    form->MeasCommands().Menu_SpliceReturnLoss();
    EXPECT_EQ(Mode(), model::StepMarker);
    EXPECT_EQ(Cur().MarkerMode, 1);
    EXPECT_EQ(Cur().LossMethod, 0);
    EXPECT_EQ(Cur().AnalysisMode, 2);
    EXPECT_NE(Cur().SpliceResult.SpliceLoss, kNoValue);

    form->MeasCommands().Menu_LossTORL();
    EXPECT_EQ(Cur().MarkerMode, 2);
    EXPECT_EQ(Cur().LossMethod, 1);
    EXPECT_LT(Cur().Markers[1], Cur().Markers[0]);
    EXPECT_NE(Cur().LossResult.Loss, kNoValue);

    form->MeasCommands().ToggleLsa2Pa();
    EXPECT_EQ(Cur().LossMethod, 0);

    // Entered from Auto Zoom: the markers stored with the current event.
    Cur().MarkerMode = 3;
    Mode() = model::StepAutoZoom;
    const model::EventEntry& e = Cur().Events[Cur().CurEvent - 1];
    form->MeasCommands().Menu_SpliceReturnLoss();
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Cur().Markers[k], e.Position[k]) << "marker " << k;
}

// The window's own wiring of its result tabs, labels and trace tabs, each
// driven by the mouse as a user drives it.
TEST_F(MeasurementTest, AResultTabClickEntersItsMeasurement) {
    LoadSlot(0, Fiber());
    Show(0);
    form->show();
    Cur().CurEvent = static_cast<std::int16_t>(form->Context().Trace->Events().EventDispOrder[1] + 1);
    for (int item : {7, 8}) form->Menus().Items().MenuMeasItem[static_cast<std::size_t>(item)]->setEnabled(true);
    QTabWidget* tabs = form->Markers().Panel()->TabManualResult;
    tabs->setCurrentIndex(1);  // not the user's: no command
    ASSERT_EQ(Mode(), model::StepEventTable);
    struct Case {
        int tab;
        std::int16_t markerMode, lossMethod;
    } cases[] = {{0, 1, 0}, {1, 2, 1}};
    for (const Case& c : cases) {
        QTabBar* bar = tabs->tabBar();
        testing_mainwindow::Click(bar, bar->tabRect(c.tab).center());
        EXPECT_EQ(tabs->currentIndex(), c.tab);
        EXPECT_EQ(Mode(), model::StepMarker) << c.tab;
        EXPECT_EQ(Cur().MarkerMode, c.markerMode) << c.tab;
        EXPECT_EQ(Cur().LossMethod, c.lossMethod) << c.tab;
    }
}

TEST_F(MeasurementTest, ADoubleClickOnTheIndexLabelOpensMeasurementParametersOnce) {
    LoadSlot(0, Fiber());
    Show(0);
    st.IniData.ShortCutAction = 0;  // double click
    QLabel* label = form->Panels().Parameters()->Iorlabel;
    links->Calls.clear();
    testing_mainwindow::Press(label, QPoint(2, 2));
    testing_mainwindow::Release(label, QPoint(2, 2));
    testing_mainwindow::SendMouse(label, QEvent::MouseButtonDblClick, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
    testing_mainwindow::Release(label, QPoint(2, 2));
    EXPECT_EQ(links->Calls.count(QStringLiteral("ShowMeasDlg")), 1)
        << links->Calls.join(QLatin1Char(' ')).toStdString();
}

TEST_F(MeasurementTest, ATraceTabClickShowsItsTrace) {
    testsupport::SynthSpec one;
    one.ior = 1.46;
    one.events = {{3.0, 0.5, 0.0}};
    LoadSlot(0, Fiber());
    LoadSlot(1, one);
    form->Tabs().SSTabWave_State(1, 1);
    Show(0);
    form->show();
    const view::EventOrderState& ev = form->Context().Trace->Events();
    const QLabel* ior = form->Panels().Parameters()->Iorlabel;
    const std::int16_t shownBefore = ev.EventDispRange[1];
    const QString iorBefore = ior->text();
    ASSERT_NE(ws.WaveRec(0).EventCount, ws.WaveRec(1).EventCount);

    testing_mainwindow::Click(form->Tabs().TabPanels()[1], QPoint(5, 5));
    ASSERT_EQ(ws.SelState.CurWave[0], 1);
    EXPECT_NE(ior->text(), iorBefore);
    EXPECT_TRUE(ior->text().contains(QStringLiteral("1.46"))) << ior->text().toStdString();
    EXPECT_NE(ev.EventDispRange[1], shownBefore);
    EXPECT_EQ(form->Context().Trace->EventGrids().EventTbl->Rows() - 1, ev.EventDispRange[1]);
}

TEST_F(MeasurementTest, EnteringBothEndsBuildsTheCombinedTrace) {
    testsupport::SynthSpec a = Fiber();
    LoadSlot(0, a);
    LoadSlot(1, a);
    Show(1);
    ws.WaveRec(0).AnalysisMode = 2;
    ws.WaveRec(0).EventCount = 0;  // searched again since A was in marker mode
    for (int i = 0; i < 8; ++i) ws.MeasState[static_cast<std::size_t>(i)].VOffset = 700;
    links->OnShowSelectDlg = [this] {
        ws.SelState.DispMode[0] = model::ModeBothEnds;
        ws.SelState.WaveNoA = 0;
        ws.SelState.WaveNoB = 1;
        return model::DlgChanged;
    };
    form->ModeSwitch().Menu_MeasMode();

    const model::TraceRecord& both = ws.BothWaveRec();
    EXPECT_EQ(model::ByteToStr(both.FileName), QStringLiteral("trace0.dat"));
    EXPECT_EQ(both.FileKind, 1);
    EXPECT_EQ(both.FiberEndPos, both.EndPos);
    EXPECT_GT(ws.WaveRec(0).EventCount, 0);
    EXPECT_EQ(ws.SelState.CurWave[1], 2);
    EXPECT_EQ(ws.SelState.MeasStateNo, 0);
    EXPECT_EQ(ws.SelState.BothExecRequest, 0);
    EXPECT_EQ(ws.MeasState[model::kMeasStateBoth].Mode, 0);
    EXPECT_EQ(model::ByteToStr(Cur().FileName), QStringLiteral("trace0.sor")) << "trace A is the working copy";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ws.MeasState[static_cast<std::size_t>(i)].VOffset, 0);

    // A cancelled dialog changes nothing.
    links->OnShowSelectDlg = [] { return model::DlgCancelled; };
    form->ModeSwitch().Menu_MeasMode();
    EXPECT_EQ(ws.SelState.DispMode[0], model::ModeBothEnds);
}

}  // namespace

}  // namespace measurement

// The display state of the window with traces opened as the user opens them:
// menus and panels, the automatic difference of two traces, the trace tabs.
namespace display_state {

using mainwindow::MainForm;

namespace {

QString Kept(const char* name) {
    return QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data/") + QLatin1String(name);
}

class DisplayStateTest : public testing_mainwindow::MainFormEnv {
protected:
    MainForm& Start(const QByteArray& settings = QByteArray()) {
        if (!settings.isEmpty()) {
            const QString ini = dir.filePath(QStringLiteral("QL518300C/QL518300C.INI"));
            QDir().mkpath(QFileInfo(ini).absolutePath());
            QFile f(ini);
            f.open(QIODevice::WriteOnly);
            f.write("[Settings]\n" + settings);
        }
        Make().Initialize();
        return *form;
    }
    void Open(const QString& path, int slot) {
        ASSERT_EQ(form->Opening().FileOpen(QDir(path).canonicalPath(), slot), 0) << path.toStdString();
    }

    // Every menu item's and every panel's state, to compare two refreshes.
    QString Snapshot() const {
        QString out;
        auto items = [&out](const auto& arr) {
            for (const QAction* a : arr) {
                if (!a) continue;
                out +=
                    QString::number(a->isVisible()) + QString::number(a->isEnabled()) + QString::number(a->isChecked());
            }
            out += QLatin1Char('|');
        };
        const MainForm& f = *form;
        items(f.Menus().Items().MenuTopItem), items(f.Menus().Items().MenuFileItem),
            items(f.Menus().Items().MenuFileGraphItem), items(f.Menus().Items().MenuFileBachItem);
        items(f.Menus().Items().MenuCopyItem), items(f.Menus().Items().MenuExecItem),
            items(f.Menus().Items().MenuMeasItem), items(f.Menus().Items().MenuParaItem);
        items(f.Menus().Items().MenuScaleItem), items(f.Menus().Items().MenuWinItem),
            items(f.Menus().Items().MenuPopupItem), items(f.Menus().Items().MenuWavePopupItem);
        for (const QWidget* w : f.findChildren<QWidget*>()) out += w->isHidden() ? QLatin1Char('h') : QLatin1Char('s');
        return out + QString::number(f.HelpContextID());
    }
};

}  // namespace

TEST_F(DisplayStateTest, OneTraceShowsItsViewMenusTabsAndTable) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    const model::TraceRecord& cur = ws.CurWaveRec();
    ASSERT_EQ(ws.MeasState[0].Mode, 0);

    EXPECT_EQ(f.windowTitle(),
              QStringLiteral("QL518300C") +
                  (cur.FixedEvents ? QStringLiteral(" - [Event Table] [Fixed]") : QStringLiteral(" - [Event Table]")));
    EXPECT_EQ(f.HelpContextID(), 1);
    EXPECT_TRUE(f.Menus().Items().MenuTopItem[5]->isEnabled());
    EXPECT_TRUE(f.Menus().Items().MenuTopItem[7]->isEnabled());
    EXPECT_TRUE(f.Menus().Items().MenuMeasItem[3]->isChecked());
    EXPECT_FALSE(f.Menus().Items().MenuMeasItem[5]->isChecked());
    EXPECT_FALSE(f.Menus().Items().MenuWinItem[1]->isEnabled());  // one trace: no difference
    EXPECT_FALSE(f.Panels().Parameters()->TitleLabel->isHidden());
    EXPECT_FALSE(f.Panels().Parameters()->FrmParameter->isHidden());
    EXPECT_FALSE(f.Tabs().Frame()->isHidden());
    EXPECT_TRUE(f.Bars().MarkerMoves()->FrmMarker->isHidden());
    EXPECT_TRUE(f.Markers().Panel()->TabManualResult->isHidden());
    EXPECT_FALSE(f.Panels().AutoResults()->AutoResult->isHidden());
    EXPECT_FALSE(view::Probe(*f.Context().Trace).PosMarker()->isHidden());

    const int shown = f.Context().Trace->EventRange();
    ASSERT_GT(shown, 0);
    EXPECT_FALSE(f.Context().Trace->EventGrids().EventTbl->isHidden());
    EXPECT_EQ(f.Context().Trace->EventGrids().EventTbl->Rows(), shown + 1);
    EXPECT_EQ(f.Panels().AutoResults()->AutoResultData[0]->text(), mainwindow::EventCountText(shown, 20000));
    EXPECT_EQ(view::Probe(*f.Context().Trace).NowPos()->text(), QStringLiteral("Out of Range"));

    EXPECT_EQ(f.Tabs().TabPanels()[0]->Caption(), QStringLiteral("otdrpars"));
    EXPECT_EQ(f.Tabs().TabState(0), 0);
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(f.Tabs().TabPanels()[i]->Caption(), QString::number(i + 1));
        EXPECT_EQ(f.Tabs().TabState(i), 3);
    }

    // The event table grows with the rows up to seven, then scrolls.
    // The table's own frame comes on top of the grid.
    const int glw = f.Context().Trace->EventGrids().EventTbl->GridLineWidth();
    const int vsb = f.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = 2 * f.Context().Trace->EventGrids().EventTbl->frameWidth();
    view::Probe(*f.Context().Trace).View().Events.EventDispRange[1] = 6;
    f.Panels().SetScreenLayout();
    EXPECT_EQ(f.Context().Trace->EventGrids().EventTbl->height(),
              2 * glw + 7 * f.Panels().EventTblSize()[2] + 1 + frame);
    EXPECT_EQ(f.Context().Trace->EventGrids().EventTbl->width(), f.Panels().EventTblSize()[0] - vsb - 2 * glw + frame);
    EXPECT_EQ(f.Context().Trace->EventGrids().EventTbl->verticalScrollBar()->maximum(), 0);  // every row shows
    view::Probe(*f.Context().Trace).View().Events.EventDispRange[1] = 7;
    f.Panels().SetScreenLayout();
    EXPECT_EQ(f.Context().Trace->EventGrids().EventTbl->height(), f.Panels().EventTblSize()[1] + frame);
    EXPECT_EQ(f.Context().Trace->EventGrids().EventTbl->width(), f.Panels().EventTblSize()[0] + frame);
    EXPECT_EQ(f.Context().Trace->EventGrids().EventTbl->Rows(), 8);
}

TEST_F(DisplayStateTest, TwoOverlappingTracesMakeTheirDifferenceOnce) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    Open(Kept("pyotdr_demo_ab.sor"), 2);
    ASSERT_EQ(ws.SelState.WaveCount, 2);

    int calls = 0;
    links->OnWaveCompExe = [&](int a, int b, int out) {
        ++calls;
        return analysis::a_WaveCompExe(a, b, out);
    };
    ws.SelState.DiffWaveNo1 = ws.SelState.DiffWaveNo2 = -1;
    links->DiffWaveRedraw = 0;
    f.Menus().State().SetMenuState();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, 0);
    EXPECT_EQ(ws.SelState.DiffWaveNo2, 2);
    EXPECT_EQ(links->DiffWaveRedraw, 1);
    EXPECT_TRUE(f.Menus().Items().MenuWinItem[1]->isEnabled());
    EXPECT_TRUE(f.Menus().Items().MenuCopyItem[4]->isEnabled());
    EXPECT_TRUE(f.Menus().Items().MenuMeasItem[23]->isEnabled());

    // The difference's sampling table is its own single segment.
    const model::TraceRecord& d = ws.DiffWaveRec();
    ASSERT_GT(d.PointCount, 1);
    EXPECT_EQ(d.Sampling.SegmentCount, 1);
    EXPECT_EQ(d.Sampling.Segments[0].FirstPoint, 0);
    EXPECT_EQ(d.Sampling.Segments[0].LastPoint, d.PointCount - 1);
    EXPECT_EQ(d.Sampling.Segments[0].FirstPos, d.StartPos);
    EXPECT_EQ(d.Sampling.Segments[0].LastPos, d.EndPos);
    EXPECT_DOUBLE_EQ(d.Sampling.Segments[0].Interval, d.PointStep);

    // A refresh gives the same state again.
    const QString before = Snapshot();
    f.Menus().State().SetMenuState();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(DisplayStateTest, DifferenceKeepsNoSegmentOfTheFirstTrace) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    Open(Kept("pyotdr_demo_ab.sor"), 1);
    // Trace a sampled in three segments; the difference grid is uniform.
    model::SamplingTable& s = ws.WaveRec(0).Sampling;
    s.SegmentCount = 3;
    s.Segments[1] = {2.0, 10, 20, 100, 200};
    s.Segments[2] = {4.0, 21, 30, 204, 240};
    links->OnWaveCompExe = [](int, int, int) { return 0; };
    f.Menus().State().SetMenuState();
    const model::SamplingTable& t = ws.DiffWaveRec().Sampling;
    EXPECT_EQ(t.SegmentCount, 1);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(t.Segments[i].FirstPoint, 0) << i;
        EXPECT_EQ(t.Segments[i].LastPos, 0) << i;
        EXPECT_EQ(t.Segments[i].Interval, 0.0) << i;
    }
}

TEST_F(DisplayStateTest, NoDifferenceForDisjointTracesOrWhenTheLibraryRefuses) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    Open(Kept("pyotdr_demo_ab.sor"), 1);
    int calls = 0;
    int result = -1;
    links->OnWaveCompExe = [&](int, int, int) {
        ++calls;
        return result;
    };
    auto fresh = [&] {
        ws.SelState.DiffWaveNo1 = ws.SelState.DiffWaveNo2 = -1;
        links->DiffWaveRedraw = 0;
    };

    // The library refuses: nothing is shown and slot 202 keeps what it held.
    fresh();
    const auto held = std::make_unique<model::TraceRecord>(ws.DiffWaveRec());
    f.Menus().State().SetMenuState();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(f.Menus().Items().MenuWinItem[1]->isEnabled());
    EXPECT_FALSE(f.Menus().Items().MenuCopyItem[4]->isEnabled());
    EXPECT_EQ(links->DiffWaveRedraw, 0);
    EXPECT_EQ(ws.SelState.DiffWaveNo1, -1);
    EXPECT_EQ(std::memcmp(held.get(), &ws.DiffWaveRec(), sizeof(model::TraceRecord)), 0);

    // Disjoint ranges: no call at all.
    model::TraceRecord& b = ws.WaveRec(1);
    b.StartPos = ws.WaveRec(0).EndPos + 1000;
    b.EndPos = b.StartPos + 50000;
    fresh();
    calls = 0;
    result = 0;
    f.Menus().State().SetMenuState();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(f.Menus().Items().MenuWinItem[1]->isEnabled());
    EXPECT_FALSE(f.Menus().Items().MenuCopyItem[4]->isEnabled());
    EXPECT_EQ(links->DiffWaveRedraw, 0);
}

TEST_F(DisplayStateTest, MenusStayDisabledWhileTheAutomationClientHoldsThem) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    // The client's hold, which keeps the states a refresh hands over.
    struct Hold : mainwindow::MenuHold {
        bool MenusHeld() const override { return Held; }
        void KeepTopMenuStates(const std::array<bool, 10>& states) override { Kept = states; }
        bool Held = true;
        std::array<bool, 10> Kept{};
    };
    auto hold = std::make_shared<Hold>();
    f.Context().Links.AutomationMenus = hold;
    f.Panels().SetScreenLayout();
    for (QAction* a : f.Menus().Items().MenuTopItem) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // What the client brings back is the state of this refresh.
    EXPECT_TRUE(hold->Kept[0]);
    EXPECT_TRUE(hold->Kept[5]);
    hold->Held = false;
    f.Menus().State().SetMenuState();
    EXPECT_TRUE(f.Menus().Items().MenuTopItem[5]->isEnabled());
}

TEST_F(DisplayStateTest, BothEndsTabsAndTheirMenus) {
    MainForm& f = Start();
    Open(Kept("otdrparser_example.sor"), 0);
    Open(Kept("pyotdr_demo_ab.sor"), 3);
    model::SelStateBlock& sel = ws.SelState;
    sel.DispMode[0] = model::ModeBothEnds;
    sel.WaveNoA = 0;
    sel.WaveNoB = 3;
    sel.CurWave[1] = 4;
    sel.MeasStateNo = model::kMeasStateBoth;
    f.Traces().DispScreen();
    const char* captions[] = {"otdrpars", "pyotdr_d", "A + B", "B + A", "Both", "", "", ""};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f.Tabs().TabPanels()[i]->Caption(), QLatin1String(captions[i])) << i;
        EXPECT_EQ(f.Tabs().TabPanels()[i]->isEnabled(), i < 5) << i;
        EXPECT_EQ(f.Tabs().TabState(i), i == 4 ? 0 : i < 5 ? 1 : 3) << i;
    }
    for (QAction* a :
         {f.Menus().Items().MenuFileItem[1], f.Menus().Items().MenuFileItem[6], f.Menus().Items().MenuFileItem[11],
          f.Menus().Items().MenuMeasItem[10], f.Menus().Items().MenuMeasItem[23], f.Menus().Items().MenuParaItem[5],
          f.Menus().Items().MenuParaItem[6], f.Menus().Items().MenuMeasItem[26], f.Menus().Items().MenuWinItem[3]})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(f.Menus().Items().MenuParaItem[1]->isEnabled());
    EXPECT_FALSE(f.Context().Trace->ScaleFrame().ScaleTitleLabel[5]->isHidden());
    EXPECT_TRUE(f.Context().Trace->ScaleFrame().ScaleTitleLabel[4]->isHidden());  // the short SCALE & SHIFT frame
}

}  // namespace display_state

// A dispersion set opened, saved and opened again in the window, where its
// menus and panels show the result, with the open and save dialogs answered
// by script.
namespace open_save {

namespace {

using mainwindow::MainForm;
using testing_mainwindow::ChooseFiles;
using testing_mainwindow::CopySamples;
using testing_mainwindow::kSamples;
using testing_mainwindow::OpenWithDialog;
using testing_mainwindow::SameTrace;
using testing_mainwindow::SaveAsWithDialog;
using testsupport::FileBytes;
using tracedialogs::OpenFileDialog;
using tracedialogs::SaveFileDialog;

// The whole window, for what its tabs, menus and panels show.
class OpenSaveTest : public testing_mainwindow::MainFormEnv {
protected:
    QString ConfigHome() const override { return dir.filePath(QStringLiteral("config")); }
    void SetUp() override {
        MainFormEnv::SetUp();
        if (HasFatalFailure()) return;
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        CopySamples(data);
        if (HasFatalFailure()) return;
        Make().Initialize();
    }
    void TearDown() override {
        tracedialogs::SetDialogRunner({});
        tracedialogs::SetFileChooser({});
        MainFormEnv::TearDown();
    }

    void OpenWith(const std::function<bool(OpenFileDialog&)>& edit) {
        OpenWithDialog([this] { form->Opening().Menu_Open(); }, edit);
    }
    void Open(const std::map<int, QString>& files, bool readAll = false, bool keep = false) {
        OpenWith([&](OpenFileDialog& d) { return ChooseFiles(d, files, readAll, keep); });
    }
    // Whether the Save As wrote.
    bool SaveAsWith(const std::function<void(SaveFileDialog&)>& edit) {
        bool wrote = false;
        SaveAsWithDialog([&] { wrote = form->Saving().Menu_Saveas(); }, edit);
        return wrote;
    }
    QString Sample(int i) const { return data + QLatin1String(kSamples[i]); }
    model::MeasStateEntry& State(int i) { return ws.MeasState[static_cast<std::size_t>(i)]; }
    int Loaded(int i) const { return ws.MeasState[static_cast<std::size_t>(i)].Loaded; }

    QString data;
};

// Four traces turned into a dispersion set: written as "set.cdm" and as the
// four-member group "four.dat" in the data folder.
void WriteDispersionSet(model::Workspace& ws, const QString& folder) {
    const int wavelengths[4] = {1310, 1383, 1490, 1550};
    QString names[4];
    for (int i = 0; i < 4; ++i) names[i] = model::ByteToStr(ws.WaveRec(i).FileName);
    for (int i = 0; i < 4; ++i) {
        model::TraceRecord& r = ws.WaveRec(i);
        r.Wavelength = wavelengths[i];
        r.ActualWavelength = 0;
        model::StrToByte(folder, r.FileDir);
        std::memset(r.FileName, 0, sizeof r.FileName);
        model::StrToByte(QStringLiteral("set.cdm"), r.FileName);
    }
    ws.WaveRec(0).CDMarker = 1383.5;
    ws.WaveRec(0).CDCurSlot = 2;
    ws.WaveRec(3).DispOn = 0;
    model::CDData settings;
    settings.AproxFormula = 2;
    settings.RefWave = 1;
    ASSERT_EQ(tracefile::DataFileWriteCDM(4, settings), 0);
    std::memset(ws.WaveRec(0).FileName, 0, sizeof ws.WaveRec(0).FileName);
    model::StrToByte(QStringLiteral("four.dat"), ws.WaveRec(0).FileName);
    const std::uint8_t flags[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    ASSERT_EQ(tracefile::DataFileWriteM(tracefile::kKindDispersionMember, 1, flags), 0);
    // The slots hold their own files again.
    for (int i = 0; i < 4; ++i) {
        std::memset(ws.WaveRec(i).FileName, 0, sizeof ws.WaveRec(i).FileName);
        model::StrToByte(names[i], ws.WaveRec(i).FileName);
    }
}

TEST_F(OpenSaveTest, ADispersionSetOpensWithItsStoredMemberCursorAndSettings) {
    Open({{0, Sample(0)}, {1, Sample(1)}, {2, Sample(2)}, {3, Sample(3)}});
    ASSERT_EQ(ws.SelState.WaveCount, 4);
    WriteDispersionSet(ws, data);
    if (HasFatalFailure()) return;
    platform::MsgBoxScript boxes;

    auto expectSet = [&](std::int16_t kind) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_EQ(ws.SelState.WaveCount, 4);
        EXPECT_EQ(ws.SelState.DispMode[1], 1);
        EXPECT_EQ(ws.SelState.CurWave[0], 2);
        EXPECT_EQ(links->CDMarkerWave(), 1383.5);
        EXPECT_EQ(tracestore::dg_cdSelectAprox(0, 0), 2);
        EXPECT_EQ(tracestore::dg_cdSelectWavelenNo(0, 0), 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Loaded(i), -1) << i;
            EXPECT_EQ(ws.WaveRec(i).FileKind, kind) << i;
        }
        for (int i = 4; i < 8; ++i) EXPECT_NE(Loaded(i), -1) << i;
        EXPECT_EQ(ws.WaveRec(1).Wavelength, 1383);
    };
    tracestore::dg_cdSelectAprox(0, 1);
    tracestore::dg_cdSelectWavelenNo(0, 1);
    Open({{0, data + QStringLiteral("set.cdm")}});
    expectSet(tracefile::kKindDispersionSet);
    EXPECT_EQ(ws.WaveRec(3).DispOn, 0);  // a set keeps its members' validity

    // Chosen with two other files, the set ends the reading: four slots.
    tracestore::dg_cdSelectAprox(0, 1);
    Open({{0, Sample(0)}, {1, data + QStringLiteral("set.cdm")}, {2, Sample(1)}});
    expectSet(tracefile::kKindDispersionSet);

    // The four members of one ".dat" group form the set too.
    tracestore::dg_cdSelectAprox(0, 1);
    tracestore::dg_cdSelectWavelenNo(0, 1);
    OpenWith([&](OpenFileDialog& d) {
        for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
        return d.PlaceFile(0, data + QStringLiteral("four.dat"));
    });
    expectSet(tracefile::kKindDispersionMember);

    // Two members from each of two groups are no set.
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("four.dat"), data + QStringLiteral("other.dat")));
    OpenWith([&](OpenFileDialog& d) {
        for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
        const bool placed =
            d.PlaceFile(0, data + QStringLiteral("four.dat")) && d.PlaceFile(4, data + QStringLiteral("other.dat"));
        for (int i : {2, 3, 6, 7}) d.FileName[i]->clear();
        return placed;
    });
    EXPECT_EQ(ws.SelState.WaveCount, 4);
    EXPECT_EQ(ws.SelState.DispMode[1], 0);

    // Back to the set of one group.
    OpenWith([&](OpenFileDialog& d) {
        for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
        return d.PlaceFile(0, data + QStringLiteral("four.dat"));
    });
    ASSERT_EQ(ws.SelState.DispMode[1], 1);

    // The fibre-end layout: the graph commands, the marker position and the
    // fibre-end copy remain; a group member cannot be saved as it is.
    auto shown = [&](auto& items) {
        std::set<int> on;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] && items[i]->isVisible()) on.insert(static_cast<int>(i));
        return on;
    };
    EXPECT_EQ(shown(form->Menus().Items().MenuMeasItem), (std::set<int>{0, 2, 17, 18, 19, 21, 22}));
    EXPECT_EQ(shown(form->Menus().Items().MenuCopyItem), (std::set<int>{0, 2, 7}));
    EXPECT_FALSE(form->Menus().Items().MenuFileItem[1]->isEnabled());
}

// The sample set as a user meets it: opened into the fibre-end view, fitted,
// saved under a new name with another member and cursor, and opened again.
TEST_F(OpenSaveTest, TheSampleSetSavedAsANewSetFileOpensAsSaved) {
    const QString sample = data + QStringLiteral("ql__dispersion.cdm");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SOURCE_DIR "/samples/ql__dispersion.cdm"), sample));
    platform::MsgBoxScript boxes;
    Open({{0, sample}});
    ASSERT_EQ(ws.SelState.DispMode[1], 1);
    EXPECT_EQ(tracestore::dg_cdSelectWavelenNo(0, 0), 3);
    ASSERT_EQ(cdcalc::a_CDCalcCoef(), 0);
    double zero = 0.0;
    ASSERT_EQ(cdcalc::a_CDGetZeroDispWavelen(&zero), 0);
    EXPECT_NEAR(zero, 1310.0, 1.0);

    // The 1383 nm member becomes the current one.
    model::StoreCurrentTrace(ws, 0);
    model::LoadCurrentTrace(ws, 1);
    ws.SelState.CurWave[0] = ws.SelState.MeasStateNo = 1;
    static_cast<dispersion::DispersionPanels&>(*links->DispersionPanels).State.CDMarkerWave = 1490.0;
    EXPECT_TRUE(SaveAsWith([&](SaveFileDialog& d) { d.FileName[0]->setText(QStringLiteral("copy.cdm")); }));
    EXPECT_TRUE(boxes.Shown().empty());
    Open({{0, data + QStringLiteral("copy.cdm")}});
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ws.SelState.DispMode[1], 1);
    EXPECT_EQ(ws.SelState.CurWave[0], 1);
    EXPECT_EQ(links->CDMarkerWave(), 1490.0);
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(2).FileName), QStringLiteral("copy.cdm"));
}

// A fibre-end move of the marker spins ends in the fibre-end view: the
// current member's distance in its row, its line at the new place.
TEST_F(OpenSaveTest, FiberEndSpinMovesTheCurrentMembersLineAndDistance) {
    const QString sample = data + QStringLiteral("ql__dispersion.cdm");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SOURCE_DIR "/samples/ql__dispersion.cdm"), sample));
    auto* panels = static_cast<dispersion::DispersionPanels*>(links->DispersionPanels.get());
    links->OnDispFiberEnd = [panels](int full) { panels->DispFiberEnd(full); };
    QObject::connect(form.get(), &mainwindow::MainForm::DrawFiberEndMarkers, form.get(),
                     [panels] { panels->DrawFiberEndMarkers(); });
    platform::MsgBoxScript boxes;
    Open({{0, sample}});
    ASSERT_EQ(ws.SelState.DispMode[1], 1);
    // The set opens at its stored zoom; the whole trace shows every fibre end.
    form->ViewButtons().CmdFullView_Click();
    const int cur = ws.SelState.CurWave[0];
    const std::int32_t before = ws.CurWaveRec().Markers[0];
    QWidget* line = view::Probe(*form->Context().Trace).MarkerLine()[static_cast<std::size_t>(cur)];
    ASSERT_FALSE(line->isHidden());
    const int x = line->x();

    form->Bars().FiberEndMarkerUp(0);
    const model::TraceRecord& r = ws.CurWaveRec();
    EXPECT_GT(r.Markers[0], before);
    EXPECT_EQ(ws.WaveRec(cur).Markers[0], r.Markers[0]);
    EXPECT_GT(line->x(), x);
    auto* distance = form->findChild<QLabel*>(QStringLiteral("LblFiberEnd(%1)").arg(cur));
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->text(), dispersion::FiberEndText(ws.Units, r.Markers[0], r.ZeroOffset, r.IOR));
    EXPECT_EQ(form->Context().Trace->Markers().CursorPos, r.Markers[0]);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace

}  // namespace open_save
