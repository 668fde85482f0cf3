// Pictures of the main window as a user sees it, in both languages: empty,
// one trace, the full waveform window beside it (opened, after two zooms
// and after a drag of its rectangle), the event and landmark information
// windows (as opened, after a click on the fourth event row, and 25
// landmarks scrolled by one large step), three traces overlaid, two traces
// with their difference, the difference drawn as its window draws it, the
// pair choice and the difference window over three traces (a pair, the
// third ticked, two V-OUT, the next event), the measurement mode dialog
// switching to both ends with its pair choice, and a multi-fibre set of 20
// synthetic fibres: as read, with fibre 6 made current, lined up by the
// waveform popup's "Adjust", and judged against limits: the loss over the
// whole fibre against 1 < Loss < 5 dB (the limit value dialog, the
// out-of-limit file list, a fibre picked from it) and every splice loss
// against 0.3 dB (the pass/fail limits dialog, the out-of-limit window, a
// line of it clicked); the dispersion sample: its fibre-end view as opened
// and its three graphs; and one trace at Auto Zoom. The lists' lines go to the standard output. For
// looking at the window after a change (scripts/screenshots); not part of
// the program or the tests.
// Its pictures go straight into the output folder the developer names
// (QImage::save), not through the program's replace routine.
//   window_pictures <output folder> <samples folder> [--size 0|1|2]
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMouseEvent>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "app/running_program.h"
#include "dialogs/analysis_dialogs.h"
#include "dialogs/diff_wave.h"
#include "dialogs/event_info_window.h"
#include "dialogs/full_wave.h"
#include "dialogs/landmark_info_window.h"
#include "dialogs/trace_pair_choice.h"
#include "dialogs/meas_mode_dialog.h"
#include "filesets/core/many_file_source.h"
#include "filesets/event_limits_dialog.h"
#include "filesets/out_of_limit_list.h"
#include "filesets/file_set_panels.h"
#include "filesets/limit_dlg.h"
#include "filesets/limit_windows.h"
#include "filesets/multi_fiber_panel.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/main_form.h"
#include "model/workspace.h"
#include "view/wave_roles.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/picture_box.h"
#include "testsupport/fiber_files.h"
#include "tools/pictures/size_option.h"

namespace {

// The settings line of the window size asked for, if any.
QByteArray g_sizeLine;

// Saves what w shows as <out>/<scene>_<lang>.png.
bool SavePicture(QWidget& w, const QString& out, const QString& scene, const char* lang) {
    return w.grab().save(QStringLiteral("%1/%2_%3.png").arg(out, scene, QLatin1String(lang)));
}

using testsupport::FolderSource;

// Fibre i of the set: levels spread over 2 dB, attenuation rising from
// 0.01 to 0.43 dB/km, the second event's splice loss 0.35 dB on every fourth
// fibre and 0.25 dB on the others, and fibre 8 (index 7) with 0.85 dB there.
testsupport::SynthSpec SetFibre(int i) {
    testsupport::SynthSpec s;
    s.pointStep = 196;
    s.pointCount = 8000;
    s.fiberEndKm = 12.0;
    s.startLevelDb = 44.0 + 0.1 * ((i * 7) % 20);
    s.attenDbPerKm = 0.01 + 0.022 * i;
    s.noiseSigmaDb = 0.01;
    s.seed = static_cast<unsigned>(100 + i);
    s.events = {{3.0, 0.25, 0.0}, {6.0, i == 7 ? 0.85 : (i % 4 == 0 ? 0.35 : 0.25), -45.0}, {9.0, 0.15, 0.0}};
    return s;
}

// The event and landmark information windows beside the main window: the
// trace's events, then the fourth row clicked, which the main window's
// event table selects; the landmarks are given to the trace here (one on
// each event, the sample has none), the event comments too.
template <class Save>
void InfoWindows(mainwindow::MainForm& form, model::Workspace& ws, const QString& out, const char* lang,
                 const Save& save, bool& ok) {
    for (model::TraceRecord* r : {&ws.CurWaveRec(), &ws.WaveRec(0)}) {
        r->LandmarkCount = r->EventCount;
        for (int i = 0; i < r->EventCount; ++i) {
            model::LandmarkEntry& lm = r->Landmarks[i];
            lm = model::LandmarkEntry{};
            lm.LandmarkNo = static_cast<std::int16_t>(i + 1);
            lm.EventNo = static_cast<std::int16_t>(i + 1);
            std::memcpy(lm.Code, i % 2 ? "CL" : "MH", 2);
            lm.Longitude = 139451234 + i * 10000;
            lm.Latitude = 35030720 + i * 100;
            lm.CorrFactor = 150;
            lm.SheathIn = 1000 + 100 * i;
            lm.SheathOut = 1000 + 100 * i + 20;
            lm.MFD = 92;
            std::snprintf(lm.Comment, sizeof lm.Comment, "landmark at event %d", i + 1);
            std::snprintf(r->Events[i].Comment, sizeof r->Events[i].Comment, "comment of event %d", i + 1);
        }
    }
    form.Traces().WaveDisplay();
    form.FloatingCmds().Menu_EventInfo();
    form.FloatingCmds().Menu_LandmarkInfo();
    auto* events = qobject_cast<dialogs::EventWin*>(form.Context().FloatWins[ui::kEventWin].Window.data());
    auto* landmarks = qobject_cast<dialogs::LMinfo*>(form.Context().FloatWins[ui::kLMinfo].Window.data());
    if (!events || !landmarks) {
        std::fprintf(stderr, "no event or landmark window\n");
        ok = false;
        return;
    }
    auto saveWindows = [&](const char* scene) {
        save(scene);
        for (QWidget* w : {static_cast<QWidget*>(events), static_cast<QWidget*>(landmarks)}) {
            ok = SavePicture(*w, out, QLatin1String(scene) + u'_' + w->objectName(), lang) && ok;
        }
    };
    saveWindows("info_windows");
    platform::FlexGrid& g = *events->EventInfo;
    const QPoint at = g.visualRect(g.model()->index(3, 1)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), g.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &e);
    }
    form.Activate();
    saveWindows("info_windows_fourth_row");
    events->close();

    // 25 landmarks, on the events in turn: the window reloads for the new
    // count, then one large step of its scroll bar.
    for (model::TraceRecord* r : {&ws.CurWaveRec(), &ws.WaveRec(0)}) {
        const int events = std::max<int>(r->EventCount, 1);
        for (int i = r->LandmarkCount; i < 25; ++i) {
            r->Landmarks[i] = r->Landmarks[i % events];
            r->Landmarks[i].LandmarkNo = static_cast<std::int16_t>(i + 1);
            std::snprintf(r->Landmarks[i].Comment, sizeof r->Landmarks[i].Comment, "landmark %d", i + 1);
        }
        r->LandmarkCount = 25;
    }
    form.Traces().WaveDisplay();
    landmarks = qobject_cast<dialogs::LMinfo*>(form.Context().FloatWins[ui::kLMinfo].Window.data());
    if (!landmarks) {
        ok = false;
        return;
    }
    landmarks->Scrl->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QApplication::processEvents();
    ok = SavePicture(*landmarks, out, QStringLiteral("landmarks_scrolled"), lang) && ok;
    landmarks->close();
}

// The items of a drop-down list, one a line.
void PrintItems(const char* title, const QComboBox* list) {
    std::printf("%s:\n", title);
    for (int i = 0; i < list->count(); ++i) std::printf("  %s\n", qPrintable(list->itemText(i)));
}

// The limits of the set as a user sets them; `save` takes a picture of the
// main window.
bool LimitScenes(mainwindow::MainForm& form, model::Workspace& ws, filesets::FileSetPanels& fileSets,
                 const std::function<void(const char*)>& save, const QString& out, const char* lang) {
    filesets::MultiFiberPanel* panel = fileSets.Panel();
    filesets::FiberLimits* limits = fileSets.Limits();
    if (!panel || !limits) return false;
    bool ok = true;
    auto saveWindow = [&](QWidget& w, const char* scene) {
        ok = SavePicture(w, out, QLatin1String(scene), lang) && ok;
    };

    // Loss & TORL over the whole fibre: X1 at 0.5 km, "*" at 11 km.
    form.MeasCommands().Menu_LossTORL();
    model::TraceRecord& cur = ws.CurWaveRec();
    cur.Markers[1] = testsupport::KmToPosition(0.5, SetFibre(0).ior);
    cur.Markers[0] = testsupport::KmToPosition(11.0, SetFibre(0).ior);
    form.Measurement().Exec_Measurement();

    // The limit label: 1 < Loss < 5 dB.
    {
        ui::ModalDialogScript script([&](QDialog& d) {
            auto& dlg = static_cast<filesets::LimitDlg&>(d);
            dlg.Value[0]->setText(QStringLiteral("1"));
            dlg.Value[1]->setText(QStringLiteral("5"));
            dlg.Check[0]->setChecked(true);
            dlg.Check[1]->setChecked(true);
            saveWindow(dlg, "limit_dlg");
            dlg.CmdOK->click();
        });
        limits->LimitLabelClick(1, 1, 0, 0.0f, 0.0f);
    }
    save("multi_fibre_limit");
    std::printf("%s limit text: %s\n", lang, qPrintable(panel->limit[1]->text()));
    PrintItems(qPrintable(panel->limit[2]->text()), panel->ErrorFile);
    // The first fibre outside picked from the list.
    if (panel->ErrorFile->count() > 0) {
        panel->ErrorFile->setCurrentIndex(0);
        emit panel->ErrorFile->activated(0);
    }
    save("multi_fibre_limit_picked");
    // Fibre 12 picked from Files100.
    form.FiberView().Files100Select(11, QString());
    emit form.findChild<QComboBox*>(QStringLiteral("Files100"))->activated(11);
    save("multi_fibre_files100");

    // Set Limit: every splice loss at most 0.3 dB; Show Result.
    {
        ui::ModalDialogScript script([&](QDialog& d) {
            auto& dlg = static_cast<filesets::EventLimitsDialog&>(d);
            dlg.Value[1]->setText(QStringLiteral("0.3"));
            dlg.Check[1]->setChecked(true);
            saveWindow(dlg, "auto_limit");
            dlg.CmdOK->click();
        });
        panel->SetLimit->click();
    }
    {
        ui::ModalDialogScript script([&](QDialog& d) {
            auto& dlg = static_cast<filesets::OutOfLimitList&>(d);
            saveWindow(dlg, "error_dlg");
            std::printf("%s out of limit:\n", lang);
            for (int i = 0; i < dlg.LB->count(); ++i) std::printf("  %s\n", qPrintable(dlg.LB->item(i)->text()));
            if (dlg.LB->count() > 1) dlg.LB_DblClick(dlg.LB->count() - 1);
        });
        panel->ShowResult->click();
    }
    save("multi_fibre_out_of_limit");
    return ok;
}

bool Pictures(const QString& out, const QString& samples, const char* lang) {
    app::RunningProgram program;
    if (!program.WriteSettings(QByteArray("Language=") + lang + "\n" + g_sizeLine)) return false;
    program.Start();
    mainwindow::MainForm* form = program.form.get();
    model::Workspace& ws = *program.ws;
    app::Subsystems& parts = *program.parts;

    bool ok = true;
    auto save = [&](const char* scene) {
        QApplication::processEvents();
        ok = SavePicture(*form, out, QLatin1String(scene), lang) && ok;
    };
    auto open = [&](const char* file, int slot) {
        const QString path = QDir(samples).absoluteFilePath(QLatin1String(file));
        if (form->Opening().FileOpen(path, slot) != 0) {
            std::fprintf(stderr, "not opened: %s\n", qPrintable(path));
            ok = false;
        }
    };
    save("empty");
    open("sid5432__M200_Sample_005_S13.sor", 0);
    save("one_trace");

    // The full waveform window beside it: as opened, after two zooms of the
    // main view, and after its rectangle was dragged towards the fibre end.
    form->FloatingCmds().Menu_FullWave();
    auto* full = qobject_cast<dialogs::FullWave*>(form->Context().FloatWins[ui::kFullWave].Window.data());
    if (full) {
        auto saveFull = [&](const char* scene) {
            save(scene);
            ok = SavePicture(*full, out, QLatin1String(scene) + QLatin1String("_window"), lang) && ok;
        };
        saveFull("full_wave");
        form->ViewButtons().CmdHin_Click();
        form->ViewButtons().CmdHin_Click();
        saveFull("full_wave_zoomed");
        auto mouse = [&](QEvent::Type type, QPoint at) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, QPointF(at), full->Wave->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
            QApplication::sendEvent(full->Wave, &e);
        };
        // The rectangle's centre onto the fibre end (the last event), a little lower.
        const model::TraceRecord& cur = ws.CurWaveRec();
        const double axis = 10.0 * form->Context().Trace->ScaleState().DistScaleTbl[0];
        const double end = cur.EventCount > 0 && axis > 0 ? cur.Events[cur.EventCount - 1].Position[0] / axis : 0.5;
        const QPoint from = full->ViewWindow->geometry().center();
        const QPoint to(static_cast<int>(end * full->Wave->width()), from.y() + full->Wave->height() / 20);
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
        saveFull("full_wave_dragged");
        full->close();
    } else {
        std::fprintf(stderr, "no full waveform window\n");
        ok = false;
    }
    InfoWindows(*form, ws, out, lang, save, ok);
    open("mooslerTxx__JDSU_MTS6000_1310_G.sor", 1);
    open("mooslerTxx__JDSU_MTS6000_1550_G.sor", 2);
    save("three_traces");
    form->Traces().AllWaveClear(1);
    open("mooslerTxx__JDSU_MTS6000_1310_G.sor", 0);
    open("mooslerTxx__JDSU_MTS6000_1550_G.sor", 1);
    save("two_traces");

    // The difference over its own level range, as the difference window
    // draws it.
    const model::TraceSlot& d = ws.Diff();
    if (parts.AnalysisDialogs->Flags.DiffWaveRedraw == 1 && d.Rec.PointCount > 0) {
        const auto* first = d.Data32.data();
        const auto [lo, hi] = std::minmax_element(first, first + d.Rec.PointCount);
        view::WaveWindows& trace = form->Context().Trace->Windows();
        view::Picture& d = trace.DifferencePicture();
        d.Image = QImage(view::kDisplayPointsAcross, view::kDisplayPointsDown, QImage::Format_RGB32);
        d.BackColor = Qt::black;
        d.Cls();
        trace.DrawDifference(*hi + 1000, *lo - *hi - 2000);
        ok = d.Image.save(QStringLiteral("%1/difference_%2.png").arg(out, QLatin1String(lang))) && ok;
    }

    // The difference window as a user reaches it: three traces (the both-ends
    // pair and a third), Window > Difference Waveform, the pair ticked and
    // confirmed, then the third ticked (the difference follows), then V-OUT
    // twice.
    form->Traces().AllWaveClear(1);
    open("ql__pair_A_to_B_1550.sor", 0);
    open("ql__pair_B_to_A_1550.sor", 1);
    open("mooslerTxx__EXFO_FTB7400_1550_U.SOR", 2);
    form->FloatingCmds().Menu_DiffWave();
    auto* pick = qobject_cast<dialogs::SelWave*>(parts.AnalysisDialogs->SelWave.data());
    auto grabOf = [&](QWidget* w, const char* scene) {
        QApplication::processEvents();
        if (w) ok = SavePicture(*w, out, QLatin1String(scene), lang) && ok;
    };
    auto diff = [&] {
        return qobject_cast<dialogs::DiffWave*>(form->Context().FloatWins[ui::kDiffWave].Window.data());
    };
    if (pick) {
        pick->ChkWave[0]->click();
        pick->ChkWave[1]->click();
        grabOf(pick, "select_wave");
        pick->CmdOk->click();
        save("diff_wave");
        grabOf(diff(), "diff_wave_window");
        pick->ChkWave[2]->click();
        grabOf(pick, "select_wave_third");
        grabOf(diff(), "diff_wave_third_window");
        if (diff()) {
            diff()->CmdOut->click();
            diff()->CmdOut->click();
        }
        grabOf(diff(), "diff_wave_out_window");
        // The cursor on the next event.
        form->EventTable().Menu_NextEventMarker();
        grabOf(diff(), "diff_wave_next_event_window");
        pick->CmdCancel->click();
    } else {
        std::fprintf(stderr, "no pair choice\n");
        ok = false;
    }

    // Measurement Mode > Both Ends Trace with three traces: the pair is
    // chosen in Select Wave (A first), and the combined trace is shown.
    QTimer::singleShot(0, [&] {
        auto* mode = qobject_cast<dialogs::SelectDlg*>(QApplication::activeModalWidget());
        if (!mode) return;
        mode->OptWave[1]->click();
        grabOf(mode, "measurement_mode");
        QTimer::singleShot(0, [&] {
            auto* both = qobject_cast<dialogs::SelWave*>(QApplication::activeModalWidget());
            if (!both) return;
            both->ChkWave[0]->click();
            both->ChkWave[1]->click();
            grabOf(both, "select_wave_both_ends");
            both->CmdOk->click();
        });
        mode->CmdOk->click();
    });
    form->ModeSwitch().Menu_MeasMode();
    save("both_ends");

    // The multi-fibre mode, as its open command runs after the window's OK.
    QTemporaryDir fibreFolder;
    FolderSource source;
    source.Folder = fibreFolder.path();
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("fibre%1.sor").arg(i + 1, 2, 10, QLatin1Char('0'));
        ok = testsupport::WriteSyntheticFile(SetFibre(i), fibreFolder.path(), name) == 0 && ok;
        source.Names << name;
    }
    ws.SelState.DispMode[0] = model::ModeMultiFiber;
    form->Traces().AllWaveClear(1);
    ws.SelState.MeasStateNo = model::kMeasStateMultiFiber;
    form->Menus().State().SetMenuState();
    parts.FileSets->OpenFiles100(source);
    if (ws.FiberNum == 20) {
        form->Context().Links.FileSets->ReSearchAllFiber();
        form->Traces().WaveDisplay();
        save("multi_fibre");
        parts.FileSets->SetCurrentFiber(5);
        save("multi_fibre_current6");
        form->Menus().RunMenuRoutine(QStringLiteral("WaveAdjust"));
        save("multi_fibre_adjusted");
        ok = LimitScenes(*form, ws, *parts.FileSets, save, out, lang) && ok;
    } else {
        std::fprintf(stderr, "fibre set not read: %d fibres\n", static_cast<int>(ws.FiberNum));
        ok = false;
    }

    form->hide();
    program.Stop();
    return ok;
}

// The dispersion sample in a program of its own: the fibre-end view it opens
// with, then each of the three graphs its commands show.
bool DispersionPictures(const QString& out, const QString& samples, const char* lang) {
    app::RunningProgram program;
    if (!program.WriteSettings(QByteArray("Language=") + lang + "\n" + g_sizeLine)) return false;
    program.Start();
    mainwindow::MainForm* form = program.form.get();
    bool ok = true;
    auto save = [&](const QString& scene) {
        QApplication::processEvents();
        ok = SavePicture(*form, out, scene, lang) && ok;
    };
    const QString path = QDir(samples).absoluteFilePath(QStringLiteral("ql__dispersion.cdm"));
    if (form->Opening().FileOpen(path, 0) != 0) {
        std::fprintf(stderr, "not opened: %s\n", qPrintable(path));
        ok = false;
    } else {
        save(QStringLiteral("dispersion_fibre_end"));
        for (int graph = 0; graph < 3; ++graph) {
            auto* show = form->findChild<QPushButton*>(QStringLiteral("CmdCD(%1)").arg(graph));
            if (!show) {
                std::fprintf(stderr, "no command for graph %d\n", graph + 1);
                ok = false;
                break;
            }
            show->click();
            save(QStringLiteral("dispersion_graph%1").arg(graph + 1));
        }
    }
    form->hide();
    program.Stop();
    return ok;
}

// One trace at Auto Zoom, in a program of its own: its event row and the
// two sections around it.
bool AutoZoomPictures(const QString& out, const QString& samples, const char* lang) {
    app::RunningProgram program;
    if (!program.WriteSettings(QByteArray("Language=") + lang + "\n" + g_sizeLine)) return false;
    program.Start();
    mainwindow::MainForm* form = program.form.get();
    bool ok = true;
    const QString path = QDir(samples).absoluteFilePath(QStringLiteral("sid5432__M200_Sample_005_S13.sor"));
    if (form->Opening().FileOpen(path, 0) != 0) {
        std::fprintf(stderr, "not opened: %s\n", qPrintable(path));
        ok = false;
    } else {
        form->StepCmds().Menu_AutoZoom();
        QApplication::processEvents();
        ok = SavePicture(*form, out, QStringLiteral("auto_zoom"), lang);
    }
    form->hide();
    program.Stop();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const pictures::SizeOption size = pictures::TakeSizeOption(argc, argv);
    if (size.Args.size() != 3 || !size.Valid) {
        std::fprintf(stderr, "usage: window_pictures <output folder> <samples folder> [--size 0|1|2]\n");
        return 2;
    }
    argv = const_cast<char**>(size.Args.data());
    g_sizeLine = size.SettingsLine;
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Absolute: the window makes the program folder the current one.
    const QString samples = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir().mkpath(out)) return 1;
    bool ok = true;
    for (const char* lang : {"EN", "JA"}) {
        ok = Pictures(out, samples, lang) && ok;
        ok = DispersionPictures(out, samples, lang) && ok;
        ok = AutoZoomPictures(out, samples, lang) && ok;
    }
    std::printf("pictures in %s\n", qPrintable(QDir(out).absolutePath()));
    return ok ? 0 : 1;
}
