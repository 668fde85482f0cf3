// Pictures of the analysis dialogs as a user drives them over a sample
// trace: the measurement parameters with a Calc preview and a new index, a
// marker moved by Marker Position, the view shifted, and the distance unit
// switched; the window after each; then the block information pages, the
// sampling information, the header and title edited, saved as ".sor" and
// opened again. For looking at the dialogs after a change; not part of the
// program or the tests.
// Its pictures go straight into the output folder the developer names
// (QImage::save), not through the program's replace routine.
//   dialog_pictures <output folder> <sample trace> [EN|JA] [--size 0|1|2]
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <cstdio>
#include <functional>

#include "app/running_program.h"
#include "dialogs/block_info_window.h"
#include "dialogs/modal_dialogs.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "mainwindow/main_form.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "tools/pictures/size_option.h"

namespace {

QString g_out;

void SaveWidget(QWidget& w, const char* name) {
    w.show();
    QApplication::processEvents();
    w.grab().save(QStringLiteral("%1/%2.png").arg(g_out, QLatin1String(name)));
}

// Answers the next dialog: `user` fills it, its picture is saved, then OK.
void Answer(const char* name, std::function<void(QDialog&)> user, std::function<void()> command) {
    dialogs::ModalDialogScript script([&](QDialog& d) {
        user(d);
        SaveWidget(d, name);
        QPushButton* ok = d.findChild<QPushButton*>(QStringLiteral("CmdOk"));
        if (!ok) ok = d.findChild<QPushButton*>(QStringLiteral("CmdOK"));
        if (ok) ok->click();
    });
    command();
}

// Fills a box as the user types it: the box counts as edited.
void SetText(QDialog& d, const char* box, const char* text) {
    if (auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(box))) {
        e->setText(QString::fromLatin1(text));
        e->setModified(true);
    }
}

void PrintEvents(const char* when, mainwindow::MainForm& form) {
    const view::TraceView& t = *form.Context().Trace;
    const platform::FlexGrid& table = *t.EventGrids().EventTbl;
    const int rows = static_cast<int>(t.EventTableCells().size());
    std::printf("%s: %s", when, qPrintable(table.TextMatrix(0, 1)));
    for (int r = 1; r < rows; ++r) std::printf(" | %s", qPrintable(table.TextMatrix(r, 1).trimmed()));
    std::printf("\n");
}

// The block information pages and the sampling information of the trace as
// opened.
void InfoPictures(mainwindow::MainForm& form) {
    {
        dialogs::ModalDialogScript script([](QDialog& d) {
            auto& g = dynamic_cast<dialogs::GenInfo&>(d);
            const char* names[] = {"9_block_general", "9_block_supplier", "9_block_fixed1", "9_block_fixed2"};
            for (int tab = 0; tab < 4; ++tab) {
                g.infoTab->setCurrentIndex(tab);
                SaveWidget(g, names[tab]);
            }
            g.CmdOK->click();
        });
        form.DialogCmds().Menu_BlockInfo();
    }
    Answer(
        "10_sampling_info", [](QDialog&) {}, [&] { form.DialogCmds().Menu_SamplingInfo(); });
}

// The header and title edited, the trace saved as ".sor" with the program's
// state and opened again into slot 1, whose header is printed.
void HeaderPictures(mainwindow::MainForm& form, model::Workspace& ws, const QString& out) {
    Answer(
        "11_header_dialog", [](QDialog& d) { SetText(d, "Param(0)", "Ada Lovelace"); },
        [&] { form.DialogCmds().Menu_Header(); });
    Answer(
        "12_title_dialog", [](QDialog& d) { SetText(d, "TitleText", "R&D span 7"); },
        [&] { form.TraceDialogCmds().Menu_Title(); });
    SaveWidget(form, "13_after_title");

    const QString saved = out + QStringLiteral("/edited.sor");
    QFile::remove(saved);
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        auto& s = dynamic_cast<tracedialogs::SaveFileDialog&>(d);
        s.CboType->setCurrentIndex(tracedialogs::SaveTypeSorState);
        s.Folder->setText(out + QLatin1Char('/'));
        s.FileName[0]->setText(QStringLiteral("edited.sor"));
        s.CmdOK->click();
        return s.result();
    });
    form.Saving().Menu_Saveas();
    tracedialogs::SetDialogRunner({});
    const int opened = form.Opening().FileOpen(saved, 1);
    const model::TraceRecord& back = ws.WaveRec(1);
    std::printf("saved %s, opened again: %d; title \"%s\", operator \"%s\"\n", qPrintable(saved), opened,
                qPrintable(model::ByteToStr(back.Title, 33)), qPrintable(model::ByteToStr(back.Operator, 60)));
    SaveWidget(form, "14_opened_again");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const pictures::SizeOption size = pictures::TakeSizeOption(argc, argv);
    argc = static_cast<int>(size.Args.size());
    argv = const_cast<char**>(size.Args.data());
    if ((argc != 3 && argc != 4) || !size.Valid) {
        std::fprintf(stderr, "usage: dialog_pictures <output folder> <sample trace> [EN|JA] [--size 0|1|2]\n");
        return 2;
    }
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString trace = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir().mkpath(g_out)) return 1;

    const QByteArray language = argc == 4 ? QByteArray(argv[3]) : QByteArray("EN");
    app::RunningProgram program;
    if (!program.WriteSettings("Language=" + language + "\n" + size.SettingsLine)) return 1;

    // Message boxes are printed, not shown.
    platform::MsgBoxScript boxes;
    auto printBoxes = [&boxes, shown = std::size_t{0}]() mutable {
        for (; shown < boxes.Shown().size(); ++shown)
            std::printf("message: %s\n", qPrintable(boxes.Shown()[shown].Text));
    };

    program.Start();
    mainwindow::MainForm* form = program.form.get();
    model::Workspace& ws = *program.ws;
    if (form->Opening().FileOpen(trace, 0) != 0) {
        std::fprintf(stderr, "not opened: %s\n", qPrintable(trace));
        return 1;
    }
    SaveWidget(*form, "0_opened");
    InfoPictures(*form);
    printBoxes();
    PrintEvents("opened", *form);
    std::printf("IOR %d\n", ws.CurWaveRec().IOR);

    Answer(
        "1_meas_dialog",
        [](QDialog& d) {
            SetText(d, "IORText", "1.5");
            if (auto* calc = d.findChild<QPushButton*>(QStringLiteral("CmdCalc"))) calc->click();
        },
        [&] { form->MeasCommands().Menu_MeasParameter(); });
    printBoxes();
    if (ws.CurWaveRec().IOR != 1500000) {
        // Stored thresholds outside their ranges are refused: type them inside.
        Answer(
            "1_meas_dialog_again",
            [](QDialog& d) {
                SetText(d, "IORText", "1.5");
                SetText(d, "SlossText", "0.05");
                SetText(d, "RlossText", "40");
            },
            [&] { form->MeasCommands().Menu_MeasParameter(); });
        printBoxes();
    }
    SaveWidget(*form, "2_after_ior");
    PrintEvents("IOR 1.5", *form);
    std::printf("IOR %d\n", ws.CurWaveRec().IOR);

    form->MeasCommands().Menu_SpliceReturnLoss();
    ws.CurWaveRec().CurMarker = 0;
    Answer(
        "3_marker_dialog", [](QDialog& d) { SetText(d, "MarkText", "2.5"); },
        [&] { form->MeasCommands().Menu_MarkerPosition(); });
    printBoxes();
    SaveWidget(*form, "4_after_marker");
    std::printf("marker * at %.5f km (position %d)\n", model::PosToDist(ws, 2, ws.CurWaveRec().Markers[0]),
                ws.CurWaveRec().Markers[0]);

    form->ViewButtons().CmdHin_Click();  // zoomed in, so that the view can be shifted
    Answer(
        "5_shift_dialog", [](QDialog& d) { SetText(d, "HoriShift", "10"); },
        [&] { form->TraceDialogCmds().Menu_Shift(); });
    printBoxes();
    SaveWidget(*form, "6_after_shift");
    std::printf("view start %.5f km\n", model::PosToDist(ws, 2, ws.CurWaveRec().ViewStart));

    form->StepCmds().Menu_EventTable();
    Answer(
        "7_display_dialog",
        [](QDialog& d) {
            if (auto* m = d.findChild<QRadioButton*>(QStringLiteral("OptUnit(1)"))) m->click();
        },
        [&] { form->DialogCmds().Menu_DispCondition(); });
    printBoxes();
    SaveWidget(*form, "8_after_unit");
    PrintEvents("unit m", *form);

    HeaderPictures(*form, ws, g_out);
    printBoxes();

    form->hide();
    program.Stop();
    std::printf("pictures in %s\n", qPrintable(g_out));
    return 0;
}
