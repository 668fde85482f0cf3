// The whole window with the subsystems' panels: the multi-fibre file set and
// the dispersion set's text output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <tuple>

#include "dialogs/event_editing_dialog.h"
#include "dialogs/select_event_type.h"
#include "filesets/core/many_file_source.h"
#include "filesets/event_limits_dialog.h"
#include "filesets/limit_dlg.h"
#include "filesets/limit_windows.h"
#include "filesets/many_file_open_window.h"
#include "filesets/multi_fiber_panel.h"
#include "filesets/out_of_limit_list.h"
#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "mainwindow/tests/drawn_text.h"
#include "mainwindow/tests/main_form_fixture.h"
#include "model/units.h"
#include "platform/strings.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/multi_select_list.h"
#include "testsupport/fiber_files.h"
#include "testsupport/file_bytes.h"
#include "ui/modal_dialog.h"

// The multi-fibre mode in the main window: a set of synthetic fibres read
// through the file sets' engine, re-searched and shown as the window does
// after the many-file open window's OK.
namespace multi_fiber {

namespace {

using testsupport::FolderSource;

// Fibre i starts 0.3 dB higher than fibre i - 1; fibre kLossy has 0.5 dB
// more splice loss at its second event.
constexpr int kFibers = 6;
constexpr int kLossy = 4;

testsupport::SynthSpec Fibre(int i) {
    testsupport::SynthSpec s;
    s.pointStep = 392;
    s.pointCount = 3000;
    s.fiberEndKm = 10.0;
    s.startLevelDb = 45.0 + 0.3 * i;
    s.events = {{2.0, 0.20, 0.0}, {4.0, i == kLossy ? 0.80 : 0.30, -45.0}, {6.5, 0.15, 0.0}};
    return s;
}

class MultiFiberWindow : public testing_mainwindow::MainFormEnv {
protected:
    void SetUp() override {
        MainFormEnv::SetUp();
        if (HasFatalFailure()) return;
        BeforeStart();
        if (HasFatalFailure()) return;
        form = std::make_unique<mainwindow::MainForm>(ws, st, look);
        form->SetInstanceLock(std::make_unique<mainwindow::InstanceLock>(dir.filePath(QStringLiteral("lock"))));
        testing_mainwindow::InstallPanelLinks(*form);
        panels = std::static_pointer_cast<filesets::FileSetPanels>(form->Context().Links.FileSets);
        form->Initialize();

        // The measurement-mode dialog chose the multi-fibre mode.
        ws.SelState.DispMode[0] = model::ModeMultiFiber;
        form->Traces().AllWaveClear(1);
        ws.SelState.MeasStateNo = model::kMeasStateMultiFiber;
        form->Menus().State().SetMenuState();

        ASSERT_TRUE(data.isValid());
        source.Folder = data.path();
        for (int i = 0; i < kFibers; ++i) {
            const QString name = QStringLiteral("fibre%1.sor").arg(i + 1, 2, 10, QLatin1Char('0'));
            ASSERT_EQ(testsupport::WriteSyntheticFile(Fibre(i), data.path(), name), 0);
            source.Names << name;
        }
        // What the multi-fibre open does after the window's OK.
        panels->OpenFiles100(source);
        ASSERT_EQ(ws.FiberNum, kFibers);
        form->Context().Links.FileSets->ReSearchAllFiber();
        form->Traces().WaveDisplay();
    }

    // What a test sets up before the window starts.
    virtual void BeforeStart() {}

    model::TraceRecord& Fiber(int i) { return ws.FiberWaveRec(i); }
    // The event table row (1-based) of event index k.
    int RowOf(int k) {
        const view::EventOrderState& ev = form->Context().Trace->Events();
        for (int r = 0; r < ev.EventDispRange[1]; ++r)
            if (ev.EventDispOrder[static_cast<std::size_t>(r)] == k) return r + 1;
        return -1;
    }

    QTemporaryDir data;
    FolderSource source;
    std::shared_ptr<filesets::FileSetPanels> panels;
};

TEST_F(MultiFiberWindow, EventListShowsTheLargestSpliceLossAsMaximum) {
    const int row = RowOf(1);
    ASSERT_GT(row, 0);
    std::int32_t largest = model::kNoValue;
    int at = -1;
    for (int i = 0; i < kFibers; ++i) {
        const std::int32_t v = Fiber(i).Events[1].SpliceLoss;
        if (v != model::kNoValue && (at < 0 || v > largest)) largest = v, at = i;
    }
    EXPECT_EQ(at, kLossy);
    EXPECT_GT(largest, Fiber(0).Events[1].SpliceLoss + 400);
    const platform::FlexGrid& grid = *form->Context().Trace->EventGrids().EventTbl;
    EXPECT_EQ(grid.TextMatrix(row, 3), model::FormatDb(ws.Units, largest));
    EXPECT_EQ(form->Panels().Parameters()->Files100->count(), kFibers);
    EXPECT_EQ(form->Panels().Parameters()->Files100->currentText(), QStringLiteral("fibre01.sor"));
}

// File > Open in the multi-fibre mode: the many-file open window starts in
// the data folder; OK with three files chosen reads them in list order into
// a new set, which is re-searched and shown.
TEST_F(MultiFiberWindow, FileOpenReadsTheFilesChosenInTheManyFileWindow) {
    model::StrToByte(data.path(), st.IniData.DataFolder);
    ws.WaveRec(1).Events[1].SpliceLoss = model::kNoValue;
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<filesets::E_OPEN*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        for (int i : {1, 3, 4}) w->FileList->SetSelected(i, true);
        w->CmdOk->click();
    });
    form->Opening().Menu_Open();

    ASSERT_EQ(ws.FiberNum, 3);
    const QStringList names = {QStringLiteral("fibre02.sor"), QStringLiteral("fibre04.sor"),
                               QStringLiteral("fibre05.sor")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(model::ByteToStr(Fiber(i).FileName), names[i]);
        EXPECT_EQ(form->Panels().Parameters()->Files100->itemText(i), names[i]);
    }
    // The re-search ran (the set's maximum of the lossy fibre's splice) and
    // the window shows fibre 0.
    EXPECT_EQ(ws.WaveRec(1).Events[1].SpliceLoss, Fiber(2).Events[1].SpliceLoss);
    EXPECT_EQ(model::ByteToStr(ws.CurWaveRec().FileName), names[0]);
    EXPECT_GT(form->Context().Trace->EventRange(), 0);
}

TEST_F(MultiFiberWindow, SwitchingMakesTheFibreCurrentInTheListAndTheWorkingRecord) {
    panels->SetCurrentFiber(kLossy);
    EXPECT_EQ(panels->Fibers().CurFiber, kLossy);
    EXPECT_EQ(form->Panels().Parameters()->Files100->currentIndex(), kLossy);
    EXPECT_EQ(form->Panels().Parameters()->Files100->property("Tag").toString(), QString());
    EXPECT_EQ(model::ByteToStr(ws.CurWaveRec().FileName), QStringLiteral("fibre05.sor"));
    EXPECT_EQ(ws.Cur().Data16[500], ws.Fiber(kLossy).Data16[500]);
}

TEST_F(MultiFiberWindow, AdjustFromTheWaveformPopupLinesTheFibresUp) {
    ws.CurWaveRec().CurEvent = 1;
    form->Menus().RunMenuRoutine(QStringLiteral("WaveAdjust"));
    EXPECT_EQ(Fiber(0).VOffset, 0);
    // Each fibre starts 0.3 dB above the one before.
    for (int i = 1; i < kFibers; ++i) EXPECT_NEAR(Fiber(i).VOffset, 300 * i, 5) << i;
}

TEST_F(MultiFiberWindow, LossPerDistanceExtremesStayWhenOnlyTheUnitChanges) {
    model::TraceRecord& cur = ws.CurWaveRec();
    cur.MarkerMode = 2;
    ws.CurMeasState().Mode = model::StepMarker;
    cur.Markers[1] = cur.Events[0].Position[0] + 2000;
    cur.Markers[0] = cur.Events[2].Position[0] - 2000;
    form->Measurement().Exec_Measurement();
    const std::int32_t hi = ws.WaveRec(1).LossResult.LossPerDist;
    const std::int32_t lo = ws.WaveRec(2).LossResult.LossPerDist;
    ASSERT_NE(hi, model::kNoValue);
    ASSERT_NE(lo, model::kNoValue);
    EXPECT_GT(hi, lo);

    ws.Units.DistUnit = 1;  // m
    model::SetUnitFormat(ws);
    form->Markers().DispManualResult100(1);
    EXPECT_EQ(ws.WaveRec(1).LossResult.LossPerDist, hi);
    EXPECT_EQ(ws.WaveRec(2).LossResult.LossPerDist, lo);
}

TEST_F(MultiFiberWindow, AUserPickInTheFibreListMakesThatFibreCurrent) {
    QComboBox* list = form->Panels().Parameters()->Files100;
    list->setCurrentIndex(3);
    int fullRedraws = 0;
    QObject::connect(&form->Context().State, &mainwindow::WindowState::FullWaveRedrawRequested, [&] { ++fullRedraws; });
    emit list->activated(3);
    EXPECT_EQ(panels->Fibers().CurFiber, 3);
    EXPECT_EQ(model::ByteToStr(ws.CurWaveRec().FileName), QStringLiteral("fibre04.sor"));
    EXPECT_EQ(fullRedraws, 1);  // the full waveform window redraws too

    // A selection made by code with the Tag set is no pick.
    form->FiberView().Files100Select(1, QStringLiteral("SetCurrent"));
    list->setProperty("Tag", QStringLiteral("SetCurrent"));
    emit list->activated(1);
    list->setProperty("Tag", QString());
    EXPECT_EQ(panels->Fibers().CurFiber, 3);
}

TEST_F(MultiFiberWindow, SplicesOverTheirLimitAreListedAndAClickShowsFibreAndEvent) {
    const int row = RowOf(1);
    ASSERT_GT(row, 0);
    filesets::MultiFiberPanel& panel = *panels->Panel();
    {
        ui::ModalDialogScript script([](QDialog& d) {
            auto& dlg = static_cast<filesets::EventLimitsDialog&>(d);
            dlg.Value[1]->setText(QStringLiteral("0.5"));
            dlg.Check[1]->setChecked(true);
            dlg.CmdOK->click();
        });
        panel.SetLimit->click();
    }
    const QString code = QStringLiteral("SP%1").arg(row, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(panels->Fibers().OutOfLimitCode[kLossy], code);
    for (int i = 0; i < kFibers; ++i)
        if (i != kLossy) {
            EXPECT_EQ(panels->Fibers().OutOfLimitCode[static_cast<std::size_t>(i)], "") << i;
        }

    ui::ModalDialogScript script([&](QDialog& d) {
        auto& dlg = static_cast<filesets::OutOfLimitList&>(d);
        ASSERT_EQ(dlg.LB->count(), 1);
        EXPECT_TRUE(dlg.LB->item(0)->text().startsWith(QStringLiteral("fibre05.sor   Event No.") + code.mid(2)));
        dlg.LB_Click(0);
    });
    panel.ShowResult->click();
    EXPECT_EQ(panels->Fibers().CurFiber, kLossy);
    EXPECT_EQ(ws.CurWaveRec().CurEvent, 2);
    EXPECT_EQ(form->Context().Trace->EventGrids().EventTbl->Row(), row);
    EXPECT_TRUE(panel.OptItem[0]->isChecked());
}

TEST_F(MultiFiberWindow, ALossLimitListsTheFibresOutside) {
    form->MeasCommands().Menu_LossTORL();
    ASSERT_EQ(ws.CurWaveRec().MarkerMode, 2);
    // The loss from 1 km to 8 km: fibre kLossy's is 0.5 dB above the others'.
    model::TraceRecord& cur = ws.CurWaveRec();
    cur.Markers[1] = testsupport::KmToPosition(1.0, Fibre(0).ior);
    cur.Markers[0] = testsupport::KmToPosition(8.0, Fibre(0).ior);
    form->Measurement().Exec_Measurement();
    const std::int32_t usual = Fiber(0).LossResult.Loss;
    ASSERT_NE(usual, model::kNoValue);
    ASSERT_GT(Fiber(kLossy).LossResult.Loss, usual + 400);

    filesets::MultiFiberPanel& panel = *panels->Panel();
    const std::int32_t lower = usual - 100, upper = usual + 250;
    {
        ui::ModalDialogScript script([&](QDialog& d) {
            auto& dlg = static_cast<filesets::LimitDlg&>(d);
            EXPECT_TRUE(dlg.Option1[0]->isChecked());
            dlg.Value[0]->setText(model::GeneralNumberText(lower / 1000.0));
            dlg.Value[1]->setText(model::GeneralNumberText(upper / 1000.0));
            dlg.Check[0]->setChecked(true);
            dlg.Check[1]->setChecked(true);
            dlg.CmdOK->click();
        });
        panels->LimitLabelClick(1, 1, 0, 0.0f, 0.0f);
    }
    EXPECT_EQ(panel.limit[1]->text(),
              model::FormatDb(ws.Units, lower) + " < Loss < " + model::FormatDb(ws.Units, upper));
    ASSERT_EQ(panel.ErrorFile->count(), 1);
    EXPECT_EQ(panel.ErrorFile->itemText(0),
              QStringLiteral("fibre05.sor ") + model::FormatDb(ws.Units, Fiber(kLossy).LossResult.Loss));
    EXPECT_EQ(Fiber(kLossy).LimitFlag, -1);
    EXPECT_EQ(Fiber(0).LimitFlag, 0);

    // A pick in the list makes that fibre current.
    panel.ErrorFile->setCurrentIndex(0);
    emit panel.ErrorFile->activated(0);
    EXPECT_EQ(panels->Fibers().CurFiber, kLossy);
    EXPECT_EQ(panel.ErrorFile->currentIndex(), 0);

    // Splice & Return Loss judges the splice loss: the text follows.
    form->MeasCommands().Menu_SpliceReturnLoss();
    EXPECT_EQ(panels->Fibers().LimitItem, 2);
    EXPECT_TRUE(panel.limit[1]->text().contains(QStringLiteral("S.Loss")));
}

// Every event edit leaves the list's MAX, MIN and Limit columns as a fresh
// re-search of the set gives them: the fibres share the current fibre's
// events, so row by row the values belong to the same event.
class FiberEventEdits : public MultiFiberWindow {
protected:
    // The file set's store of the working record into a fibre, as the
    // program hands it to the analysis dialogs.
    struct PanelStore : dialogs::FiberStore {
        filesets::FileSetPanels* sets = nullptr;
        void StoreFiberData(int k) override { sets->StoreFiberData(k); }
    };

    void SetUp() override {
        MultiFiberWindow::SetUp();
        if (HasFatalFailure()) return;
        store.sets = panels.get();
        form->Context().Links.AnalysisDialogs = testing_mainwindow::MakeAnalysisDialogs(*form, store);
        // Both splice limits on, so the Limit column judges every row.
        st.IniData.LimitOn = 1 | 2;
        st.IniData.Limit100[0] = 0;
        st.IniData.Limit100[1] = 500;
    }

    // Index of the event nearest `km` on the current fibre.
    int EventNear(double km) {
        const model::TraceRecord& cur = ws.CurWaveRec();
        const std::int32_t p = testsupport::KmToPosition(km, Fibre(0).ior);
        int best = -1;
        for (int k = 0; k < cur.EventCount; ++k)
            if (best < 0 || std::abs(cur.Events[k].Position[0] - p) < std::abs(cur.Events[best].Position[0] - p))
                best = k;
        return best;
    }

    // The Editing Events command with option `op` on event index k; the
    // question and the event-type dialog are answered Yes and `type`.
    void Edit(int op, int k, int type) {
        ws.CurWaveRec().CurEvent = static_cast<std::int16_t>(k + 1);
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgYes);
        ui::ModalDialogScript script([&](QDialog& d) { Answer(d, op, type); });
        form->EditSteps().Menu_EditEvents();
    }

    // Add or move finished on the waveform: the markers around `km`, then
    // Execute with the event type `type`.
    void PlaceAndExecute(double km, int type) {
        model::TraceRecord& cur = ws.CurWaveRec();
        const double ior = Fibre(0).ior;
        const double at[6] = {0.0, -0.8, -0.3, 0.3, 0.8, 0.05};
        for (int i = 0; i < 6; ++i) cur.Markers[i] = testsupport::KmToPosition(km + at[i], ior);
        ui::ModalDialogScript script([&](QDialog& d) { Answer(d, -1, type); });
        form->Markers().Panel()->CmdExecute->click();
    }

    static void Answer(QDialog& d, int op, int type) {
        if (auto* e = qobject_cast<dialogs::EditDlg*>(&d)) {
            ASSERT_GE(op, 0) << "no edit dialog expected here";
            e->EditFunc[static_cast<std::size_t>(op)]->setChecked(true);
            e->CmdOK->click();
        } else if (auto* t = qobject_cast<dialogs::SelectEventType*>(&d)) {
            t->OptEventType[static_cast<std::size_t>(type)]->setChecked(true);
            t->CmdOK->click();
        }
    }

    // The list's rows, their cells joined.
    std::vector<std::string> Rows() {
        const platform::FlexGrid& grid = *form->Context().Trace->EventGrids().EventTbl;
        std::vector<std::string> rows;
        for (int r = 1; r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << grid.TextMatrix(r, c);
            rows.push_back(cells.join(QLatin1Char('|')).toStdString());
        }
        return rows;
    }

    // The working record, which the window shows, prints and stores back,
    // reads as its fibre's own re-search of the same events.
    void ExpectCurrentReadsAsItsFibre() {
        const model::TraceRecord& cur = ws.CurWaveRec();
        const model::TraceRecord& f = Fiber(panels->CurFiber());
        ASSERT_EQ(cur.EventCount, f.EventCount);
        for (int k = 0; k < cur.EventCount; ++k) {
            EXPECT_EQ(cur.Events[k].SpliceLoss, f.Events[k].SpliceLoss) << "event " << k;
            EXPECT_EQ(cur.Events[k].ReturnLoss, f.Events[k].ReturnLoss) << "event " << k;
            EXPECT_EQ(cur.Events[k].CumLoss, f.Events[k].CumLoss) << "event " << k;
        }
        EXPECT_EQ(cur.TotalLoss, f.TotalLoss);
    }

    PanelStore store;
};

TEST_F(FiberEventEdits, MaxMinAndLimitFollowEveryEdit) {
    struct Step {
        const char* name;
        int op;          // Editing Events option
        double eventKm;  // the event edited (add: the one selected)
        double toKm;     // add and move: where the event goes
        int type;        // the event type chosen
    };
    const Step steps[] = {
        {"delete the lossy splice", analysis::kEditDelete, 4.0, 0.0, 0},
        {"add it again", analysis::kEditAdd, 2.0, 4.0, 1},
        {"move the last splice", analysis::kEditMove, 6.5, 7.2, 1},
        {"change the first to reflective", analysis::kEditChangeKind, 2.0, 0.0, 0},
    };
    platform::FlexGrid& grid = *form->Context().Trace->EventGrids().EventTbl;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const int events = ws.CurWaveRec().EventCount;
        Edit(s.op, EventNear(s.eventKm), s.type);
        if (s.op == analysis::kEditAdd || s.op == analysis::kEditMove) PlaceAndExecute(s.toKm, s.type);
        ASSERT_EQ(ws.CurMeasState().Mode, model::StepEventTable);
        ASSERT_EQ(ws.CurWaveRec().EventCount, events + (s.op == analysis::kEditAdd      ? 1
                                                        : s.op == analysis::kEditDelete ? -1
                                                                                        : 0));
        const std::vector<std::string> shown = Rows();
        ExpectCurrentReadsAsItsFibre();

        // Rows are matched by event: only the splice at 4 km, while there is
        // one, spreads over the lossy fibre's extra 0.5 dB.
        const int lossy = s.op == analysis::kEditDelete ? -1 : RowOf(EventNear(4.0));
        if (s.op != analysis::kEditDelete) {
            ASSERT_GT(lossy, 0);
        }
        for (int r = 1; r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, 2).contains(QStringLiteral("END"))) continue;  // the levels differ at the end
            const double spread = grid.TextMatrix(r, 3).toDouble() - grid.TextMatrix(r, 4).toDouble();
            EXPECT_EQ(spread > 0.4, r == lossy) << "row " << r << " spreads " << spread;
        }

        // A fresh re-search of the set shows the same list, and the edited
        // fibre its own values, after another fibre was shown too.
        panels->SetCurrentFiber(1);
        panels->SetCurrentFiber(0);
        ws.CurMeasState().Update = model::UpdateMultiFiber;
        form->Measurement().Exec_Measurement();
        EXPECT_EQ(shown, Rows());
        ExpectCurrentReadsAsItsFibre();
    }
}

// The event list's numbers, marks included, show whole in every window
// size and language: no cell of the number column is cut short.
using SizeAndLanguage = std::tuple<int, const char*>;

class FiberListNumbers : public MultiFiberWindow, public ::testing::WithParamInterface<SizeAndLanguage> {
protected:
    void BeforeStart() override { WriteSizeAndLanguage(std::get<0>(GetParam()), std::get<1>(GetParam())); }
};

TEST_P(FiberListNumbers, EveryNumberShowsWhole) {
    ASSERT_EQ(ws.LangOffset, QByteArray(std::get<1>(GetParam())) == "JA" ? 10000 : 20000);
    const platform::FlexGrid& grid = *form->Context().Trace->EventGrids().EventTbl;
    ASSERT_GE(grid.Rows(), 5);
    ASSERT_TRUE(grid.TextMatrix(grid.Rows() - 1, 0).startsWith(QLatin1Char('?'))) << "the widest mark";
    for (int r = 1; r < grid.Rows(); ++r)
        EXPECT_EQ(testing_mainwindow::DrawnText(grid, r, 0).toStdString(), grid.TextMatrix(r, 0).toStdString())
            << "row " << r;
}

std::string SizeAndLanguageName(const ::testing::TestParamInfo<SizeAndLanguage>& info) {
    static const char* const sizes[] = {"Small", "Medium", "Large"};
    return std::string(sizes[std::get<0>(info.param)]) + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, FiberListNumbers,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values("EN", "JA")),
                         SizeAndLanguageName);

}  // namespace

}  // namespace multi_fiber

// File > Text Output... on the sample dispersion set, with the save dialog
// answered by script: the written files against golden files in both
// layouts, the dialog's proposal, Cancel, the length warning and the file
// errors.
namespace text_output {

using tracedialogs::OpenFileDialog;
using tracedialogs::SaveFileDialog;

namespace {

using testsupport::FileBytes;

class TextOutputTest : public testing_mainwindow::MainFormEnv {
protected:
    void SetUp() override {
        MainFormEnv::SetUp();
        if (HasFatalFailure()) return;
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SAMPLES_DIR "/ql__dispersion.cdm"), data + kSet));
        Make().Initialize();
        platform::MsgBoxScript boxes;
        tracedialogs::SetDialogRunner([&](QDialog& d) {
            auto& o = dynamic_cast<OpenFileDialog&>(d);
            for (int i = 1; i < 8; ++i) o.FileName[i]->clear();
            o.Folder[0]->setText(data);
            o.FileName[0]->setText(kSet);
            emit o.FileName[0]->textEdited(kSet);
            return int(QDialog::Accepted);
        });
        form->Opening().Menu_Open();
        tracedialogs::SetDialogRunner({});
        ASSERT_EQ(ws.SelState.DispMode[1], model::ViewFiberEnd);
        ASSERT_TRUE(boxes.Shown().empty());
    }
    void TearDown() override {
        tracedialogs::SetDialogRunner({});
        MainFormEnv::TearDown();
    }

    void ShowDelayGraph() {
        form->findChild<QPushButton*>(QStringLiteral("CmdCD(0)"))->click();
        ASSERT_EQ(ws.SelState.DispMode[1], 2);
    }
    // File > Text Output... with the dialog answered by `edit`: true for OK.
    void TextOutput(const std::function<bool(SaveFileDialog&)>& edit) {
        tracedialogs::SetDialogRunner([&](QDialog& d) {
            auto& s = dynamic_cast<SaveFileDialog&>(d);
            if (!edit(s)) return int(QDialog::Rejected);
            s.CmdOK->click();
            return s.result();
        });
        form->WindowCmds().Menu_TextOutput();
        tracedialogs::SetDialogRunner({});
    }
    // Writes the file under `name` in the data folder.
    void TextOutputAs(const QString& folder, const QString& name) {
        TextOutput([&](SaveFileDialog& s) {
            s.Folder->setText(folder);
            s.FileName[0]->setText(name);
            return true;
        });
    }
    // The file against the golden file of that name.
    void ExpectGolden(const QString& path, const char* golden) {
        const QByteArray actual = FileBytes(path);
        const QByteArray expected = FileBytes(QStringLiteral(QL_TEST_DATA_DIR "/") + QLatin1String(golden));
        if (actual != expected && qEnvironmentVariableIsSet("QL_WRITE_GOLDEN")) {
            QFile out(QStringLiteral(QL_TEST_DATA_DIR "/") + QLatin1String(golden));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(actual);
        }
        ASSERT_FALSE(expected.isEmpty()) << golden;
        EXPECT_TRUE(actual == expected) << golden << " differs";
    }
    QString Label(const char* name) {
        return form->findChild<QLabel*>(QString::fromLatin1(name))->text().section(QLatin1Char(' '), 0, 0);
    }

    const QString kSet = QStringLiteral("ql__dispersion.cdm");
    QString data;
};

TEST_F(TextOutputTest, GraphLayoutOfTheSampleSetInNmAndThz) {
    ShowDelayGraph();
    platform::MsgBoxScript boxes;
    TextOutputAs(data, QStringLiteral("graph.csv"));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(links->CDTextAnswer, model::DlgChanged);
    ExpectGolden(data + QStringLiteral("graph.csv"), "dispersion_graph_nm.csv");
    const QStringList lines =
        QString::fromUtf8(FileBytes(data + QStringLiteral("graph.csv"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 33 + 6 + 2 + 4501 + 1);
    // The cursor results are the panel's.
    EXPECT_EQ(lines[36], QStringLiteral("<Delay>,") + Label("LblCDResult(0)") + QStringLiteral(",ps/km"));
    EXPECT_EQ(lines[37], QStringLiteral("<Dispersion>,") + Label("LblCDResult(1)") + QStringLiteral(",ps/nm/km"));

    // The THz axis: 60,001 rows from 240.000 down to 180.000, the cursor
    // results those of the panel in THz too.
    form->findChild<QRadioButton*>(QStringLiteral("OptCDUnit(1)"))->click();
    ASSERT_EQ(static_cast<dispersion::DispersionPanels&>(*links->DispersionPanels).State.CDUnitFlag, 1);
    TextOutputAs(data, QStringLiteral("thz.csv"));
    const QStringList thz =
        QString::fromUtf8(FileBytes(data + QStringLiteral("thz.csv"))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(thz.size(), 33 + 6 + 2 + 60001 + 1);
    EXPECT_TRUE(thz[33].endsWith(QStringLiteral(",THz")));
    EXPECT_EQ(thz[36], QStringLiteral("<Delay>,") + Label("LblCDResult(0)") + QStringLiteral(",ps/km"));
    EXPECT_EQ(thz[38], QStringLiteral("<Slope>,") + Label("LblCDResult(2)") + QStringLiteral(",ps/nm/nm/km"));
    EXPECT_TRUE(thz[41].startsWith(QStringLiteral("240.000,")));
    EXPECT_TRUE(thz[41 + 60000].startsWith(QStringLiteral("180.000,")));
}

TEST_F(TextOutputTest, FiberEndLayoutOfTheSampleSet) {
    TextOutputAs(data, QStringLiteral("ends.csv"));
    ExpectGolden(data + QStringLiteral("ends.csv"), "dispersion_fiber_end.csv");
}

TEST_F(TextOutputTest, TheDialogProposesTheCsvNameAndOnlyTheTextType) {
    ShowDelayGraph();
    QString proposed, folder;
    bool onlyText = true;
    TextOutput([&](SaveFileDialog& s) {
        proposed = s.FileName[0]->text();
        folder = s.Folder->text();
        for (std::int32_t t = 0; t < tracedialogs::kSaveTypes; ++t)
            if (t != tracedialogs::SaveTypeText && s.IsOffered(t)) onlyText = false;
        EXPECT_EQ(s.SaveType(), tracedialogs::SaveTypeText);
        return false;  // Cancel
    });
    EXPECT_EQ(proposed, QStringLiteral("ql__dispersion.CSV"));
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(data).canonicalPath());
    EXPECT_TRUE(onlyText);
    EXPECT_EQ(links->CDTextAnswer, model::DlgCancelled);
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{kSet}) << "Cancel writes nothing";
}

TEST_F(TextOutputTest, LongNamesWarnAndFileErrorsShowTheirMessage) {
    ShowDelayGraph();
    const int L = ws.LangOffset;
    {
        // A name of 48 characters: 8110, then the file all the same.
        const QString longName = QString(44, QLatin1Char('n')) + QStringLiteral(".csv");
        platform::MsgBoxScript boxes;
        TextOutputAs(data, longName);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(L + 8110) + QLatin1Char('\r') + longName);
        EXPECT_TRUE(QFile::exists(data + longName));
        EXPECT_EQ(links->CDTextAnswer, model::DlgChanged);
    }
    {
        // A missing folder: 8019 and no file; the command does not report
        // success.
        platform::MsgBoxScript boxes;
        tracedialogs::SetFolderChooser({});
        TextOutputAs(data + QStringLiteral("gone/"), QStringLiteral("x.csv"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(L + 8019));
        EXPECT_FALSE(QFile::exists(data + QStringLiteral("gone/x.csv")));
        EXPECT_EQ(links->CDTextAnswer, model::DlgCancelled);
    }
    {
        // A read-only target keeps its bytes: 8017.
        const QString target = data + QStringLiteral("old.csv");
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
        f.close();
        ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
        platform::MsgBoxScript boxes;
        TextOutputAs(data, QStringLiteral("old.csv"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(L + 8017));
        EXPECT_EQ(FileBytes(target), QByteArray("old\r\n"));
    }
}

// Measurement > Result Table from the THz delay graph: the table's values at
// 193.100 THz are the panel's cursor results there.
TEST_F(TextOutputTest, ResultTableMatchesTheCursorResults) {
    ShowDelayGraph();
    form->findChild<QRadioButton*>(QStringLiteral("OptCDUnit(1)"))->click();
    auto& panels = static_cast<dispersion::DispersionPanels&>(*links->DispersionPanels);
    panels.State.CDMarkerWave = 193.1;
    panels.GraphView()->DispCDCursor();
    links->OnResultTable = [&] { links->DispersionPanels->ResultTable(); };
    QStringList row;
    ui::ModalDialogScript script([&](QDialog& d) {
        auto* grid = d.findChild<platform::FlexGrid*>(QStringLiteral("GrdResult"));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Rows(), 82);
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == QStringLiteral("193.100"))
                for (int c = 0; c < 4; ++c) row << grid->TextMatrix(r, c);
    });
    platform::MsgBoxScript boxes;
    form->DialogCmds().Menu_ResultTable();
    ASSERT_EQ(row.size(), 4);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NEAR(row[1].toDouble(), Label("LblCDResult(0)").toDouble(), 0.0005);
    EXPECT_EQ(row[2], Label("LblCDResult(1)"));
    EXPECT_EQ(row[3], Label("LblCDResult(2)"));
}

}  // namespace

}  // namespace text_output
