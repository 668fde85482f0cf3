// Pictures of the options dialog as a user drives it over a sample trace:
// each of its six pages, then the T.Loss page set to "from first event" with
// the back end connection loss and applied, with the main window before and
// after. For looking at the dialog after a change; not part of the program
// or the tests.
// Its pictures go straight into the output folder the developer names
// (QImage::save), not through the program's replace routine.
//   option_pictures <output folder> <sample trace> [EN|JA [window size 0|1|2]] [--size 0|1|2]
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <cstdio>

#include "app/running_program.h"
#include "batch/option_dlg.h"
#include "mainwindow/main_form.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "ui/modal_dialog.h"
#include "tools/pictures/size_option.h"

namespace {

QString g_out;

void SaveWidget(QWidget& w, const QString& name) {
    w.show();
    w.raise();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    w.grab().save(QStringLiteral("%1/%2.png").arg(g_out, name));
}

void PrintTLoss(const char* when, mainwindow::MainForm& form) {
    const view::TraceView& t = *form.Context().Trace;
    const platform::FlexGrid& table = *t.EventGrids().EventTbl;
    const int rows = static_cast<int>(t.EventTableCells().size());
    std::printf("%s: %s |", when, qPrintable(table.TextMatrix(0, 6)));
    for (int r = 1; r < rows && r <= 6; ++r) std::printf(" %s", qPrintable(table.TextMatrix(r, 6)));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const pictures::SizeOption sizeOption = pictures::TakeSizeOption(argc, argv);
    argc = static_cast<int>(sizeOption.Args.size());
    argv = const_cast<char**>(sizeOption.Args.data());
    if (argc < 3 || argc > 5 || !sizeOption.Valid) {
        std::fprintf(stderr, "usage: option_pictures <output folder> <sample trace> [EN|JA [0|1|2]] [--size 0|1|2]\n");
        return 2;
    }
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString trace = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir().mkpath(g_out)) return 1;

    const QByteArray language = argc >= 4 ? QByteArray(argv[3]) : QByteArray("EN");
    const QByteArray size = argc == 5 ? QByteArray(argv[4]) : sizeOption.Size.isEmpty() ? "0" : sizeOption.Size;
    app::RunningProgram program;
    if (!program.WriteSettings("Language=" + language + "\nWindowSize=" + size + "\n")) return 1;
    platform::MsgBoxScript boxes;
    program.Start();
    mainwindow::MainForm* form = program.form.get();
    if (form->Opening().FileOpen(trace, 0) != 0) {
        std::fprintf(stderr, "not opened: %s\n", qPrintable(trace));
        return 1;
    }
    SaveWidget(*form, QStringLiteral("0_main_before"));
    PrintTLoss("before", *form);

    ui::ModalDialogScript script([&](QDialog& d) {
        auto& o = static_cast<batch::OptionDlg&>(d);
        for (int p = 0; p < 6; ++p) {
            o.OptionTab->setCurrentIndex(p);
            SaveWidget(o, QStringLiteral("%1_page").arg(p + 1));
        }
        // The graph pages in colour with every option ticked.
        for (int p = 0; p < 2; ++p) {
            o.OptionTab->setCurrentIndex(p);
            o.Optcolor[1]->click();
            o.OptBcolor[p == 0 ? 1 : 0]->click();
            for (QCheckBox* c : o.ChkWaveform)
                if (!c->isChecked()) c->click();
            SaveWidget(o, QStringLiteral("%1_page_all_options").arg(p + 1));
        }
        o.OptionTab->setCurrentIndex(4);
        o.Optst[1]->click();
        o.Check1[1]->click();
        SaveWidget(o, QStringLiteral("7_tloss_changed"));
        o.cmdApply->click();
        SaveWidget(*form, QStringLiteral("8_main_after_apply"));
        PrintTLoss("after", *form);
        o.cmdOK->click();
    });
    form->Menus().Items().MenuTopItem[6]->trigger();
    for (const platform::ShownMsgBox& b : boxes.Shown()) std::printf("message: %s\n", qPrintable(b.Text));
    form->Unload();
    return 0;
}
