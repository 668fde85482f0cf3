// File > Print in the assembled program, to a PDF file read back with
// pdftotext: a public trace's event table with comments and landmarks, and of
// a multi-fibre set the limits and the out-of-limit list of the event table
// view and the fibre lines with their "NG" marks of the loss view.
#include <QCheckBox>
#include <algorithm>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/tests/program_fixture.h"
#include "filesets/event_limits_dialog.h"
#include "filesets/file_set_panels.h"
#include "filesets/limit_dlg.h"
#include "filesets/multi_fiber_panel.h"
#include "model/units.h"
#include "platform/widgets/flex_grid.h"
#include "print/print_progress_window.h"
#include "print/print_output.h"
#include "testsupport/fiber_files.h"
#include "ui/modal_dialog.h"
#include "testsupport/qstring_print.h"

namespace {

constexpr int kFibers = 20;
// Fibres 4 and 13 have 0.5 dB more splice loss at the second event.
bool Lossy(int i) { return i == 4 || i == 13; }

testsupport::SynthSpec Fibre(int i) {
    testsupport::SynthSpec s;
    s.pointStep = 392;
    s.pointCount = 3000;
    s.fiberEndKm = 10.0;
    s.startLevelDb = 45.0 + 0.1 * i;
    s.events = {{2.0, 0.20, 0.0}, {4.0, Lossy(i) ? 0.80 : 0.30, -45.0}, {6.5, 0.15, 0.0}};
    return s;
}

class PdfPrint : public testing_app::ProgramTest {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup --tests installs it";
        ASSERT_TRUE(data.isValid());
        settings->IniData.PrintFormat = 1;  // results only
    }
    void TearDown() override {
        QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
        printer->setOutputFileName(QString());
        printer->setOutputFormat(QPrinter::NativeFormat);
    }
    // File > Print's job to a PDF file, read back page by page as text.
    QString PrintToPdf(const char* name) {
        const QString file = data.filePath(QLatin1String(name));
        QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        {
            ui::ModalDialogScript script([](QDialog& d) { static_cast<print::PrOutDlg&>(d).StartTimer_Timer(); });
            parts->Output->PrOutDlg();
        }
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed on " << file.toStdString();
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The text lines that contain `what`, blanks run together.
    static QStringList LinesWith(const QString& text, const QString& what) {
        QStringList out;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.simplified().contains(what)) out << line.simplified();
        return out;
    }

    QTemporaryDir data;
};

// A public trace printed with comments and landmarks: each event line as the
// window's table shows it, its comment under it and its landmark's lines.
TEST_F(PdfPrint, APublicTraceWithCommentsAndLandmarks) {
    OpenSample();
    // The comment and landmark as the event and landmark dialogs leave them
    // in the trace and its slot.
    const int e = form->Context().Trace->Events().EventDispOrder[0];  // the event of row 1
    for (model::TraceRecord* rec : {&ws->WaveRec(0), &ws->CurWaveRec()}) {
        ASSERT_GE(rec->EventCount, 2);
        model::StrToByte(QStringLiteral("splice tray 4"), rec->Events[e].Comment);
        rec->LandmarkCount = 1;
        rec->Landmarks[0].Position = rec->Events[e].Position[0];
        model::StrToByte(QStringLiteral("MH"), rec->Landmarks[0].Code);
        model::StrToByte(QStringLiteral("manhole"), rec->Landmarks[0].Comment);
        rec->Events[e].LandmarkNo = 1;
    }
    const model::TraceRecord& cur = ws->CurWaveRec();
    settings->IniData.PrintEventComments = 1;
    settings->IniData.PrintLandmark = 1;
    const QString text = PrintToPdf("trace.pdf");
    ASSERT_FALSE(text.isEmpty());
    const platform::FlexGrid& grid = *form->Context().Trace->EventGrids().EventTbl;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int r = 1; r <= cur.EventCount; ++r) {
        QStringList cells;
        for (const int k : {0, 1, 3, 4})
            if (!grid.TextMatrix(r, k).trimmed().isEmpty()) cells << grid.TextMatrix(r, k).trimmed();
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
            return l.simplified().startsWith(cells.join(QLatin1Char(' ')).section(QLatin1Char(' '), 0, 1));
        });
        ASSERT_NE(line, lines.end()) << r << " " << cells.join('|').toStdString() << "\n" << text.toStdString();
        for (const QString& c : cells) EXPECT_TRUE(line->contains(c)) << r << " " << c.toStdString();
        if (r == 1) {
            EXPECT_EQ((line + 1)->simplified(), "splice tray 4") << text.toStdString();
            EXPECT_EQ((line + 2)->simplified().section(QLatin1Char(' '), 1, 1), "MH");
            EXPECT_EQ((line + 4)->simplified(), "manhole");
        }
    }
}

class MultiFiberPrint : public PdfPrint {
protected:
    void SetUp() override {
        PdfPrint::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        model::Workspace& w = *ws;
        w.SelState.DispMode[0] = model::ModeMultiFiber;
        form->Traces().AllWaveClear(1);
        w.SelState.MeasStateNo = model::kMeasStateMultiFiber;
        form->Menus().State().SetMenuState();
        source.Folder = data.path();
        for (int i = 0; i < kFibers; ++i) {
            const QString name = QStringLiteral("fibre%1.sor").arg(i + 1, 2, 10, QLatin1Char('0'));
            ASSERT_EQ(testsupport::WriteSyntheticFile(Fibre(i), data.path(), name), 0);
            source.Names << name;
        }
        parts->FileSets->OpenFiles100(source);
        ASSERT_EQ(w.FiberNum, kFibers);
        parts->FileSets->ReSearchAllFiber();
        form->Traces().WaveDisplay();
    }

    testsupport::FolderSource source;
};

TEST_F(MultiFiberPrint, EventTableViewPrintsTheLimitsAndTheFibresOutside) {
    filesets::FileSetPanels& sets = *parts->FileSets;
    {
        ui::ModalDialogScript script([](QDialog& d) {
            auto& dlg = static_cast<filesets::EventLimitsDialog&>(d);
            dlg.Value[1]->setText(QStringLiteral("0.5"));
            dlg.Check[1]->setChecked(true);
            dlg.CmdOK->click();
        });
        sets.Panel()->SetLimit->click();
    }
    const QString text = PrintToPdf("events.pdf");
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(LinesWith(text, "Each Event Limit").size(), 1);
    EXPECT_EQ(LinesWith(text, "Splice Loss <").value(0), "Splice Loss < 0.500");
    EXPECT_EQ(LinesWith(text, "Test Files").size(), 1);
    EXPECT_EQ(LinesWith(text, "fibre01.sor fibre").value(0),
              "fibre01.sor fibre02.sor fibre03.sor fibre04.sor fibre05.sor");
    EXPECT_EQ(LinesWith(text, "fibre16.sor fibre").value(0),
              "fibre16.sor fibre17.sor fibre18.sor fibre19.sor fibre20.sor");
    // The list names the two lossy fibres with their second event's row,
    // position and splice loss as the window's table gives them.
    const QStringList errors = LinesWith(text, "Splice Loss").filter(QRegularExpression("^fibre"));
    ASSERT_EQ(errors.size(), 2) << text.toStdString();
    const view::EventOrderState& ev = form->Context().Trace->Events();
    int row = 0;
    while (row < ev.EventDispRange[1] && ev.EventDispOrder[static_cast<std::size_t>(row)] != 1) ++row;
    for (const int i : {4, 13}) {
        const model::TraceRecord& f = ws->FiberWaveRec(i);
        const model::EventEntry& e = f.Events[1];
        const QString line = errors[i == 4 ? 0 : 1];
        EXPECT_TRUE(line.startsWith(QStringLiteral("fibre%1.sor %2 ")
                                        .arg(i + 1, 2, 10, QLatin1Char('0'))
                                        .arg(row + 1, 2, 10, QLatin1Char('0'))))
            << line.toStdString();
        EXPECT_TRUE(line.endsWith("Splice Loss " + model::FormatDb(ws->Units, e.SpliceLoss).trimmed()))
            << line.toStdString();
    }
}

TEST_F(MultiFiberPrint, LossViewPrintsEveryFibreWithItsMark) {
    form->MeasCommands().Menu_LossTORL();
    model::TraceRecord& cur = ws->CurWaveRec();
    cur.Markers[1] = testsupport::KmToPosition(1.0, Fibre(0).ior);
    cur.Markers[0] = testsupport::KmToPosition(8.0, Fibre(0).ior);
    form->Measurement().Exec_Measurement();
    const std::int32_t usual = ws->FiberWaveRec(0).LossResult.Loss;
    ASSERT_NE(usual, model::kNoValue);
    {
        ui::ModalDialogScript script([&](QDialog& d) {
            auto& dlg = static_cast<filesets::LimitDlg&>(d);
            dlg.Value[1]->setText(model::GeneralNumberText((usual + 250) / 1000.0));
            dlg.Check[1]->setChecked(true);
            dlg.CmdOK->click();
        });
        parts->FileSets->LimitLabelClick(1, 1, 0, 0.0f, 0.0f);
    }
    const QString text = PrintToPdf("loss.pdf");
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(LinesWith(text, "Limit").filter("Loss[dB] <").size(), 1) << text.toStdString();
    for (int i = 0; i < kFibers; ++i) {
        const model::TraceRecord& f = ws->FiberWaveRec(i);
        const QString name = QStringLiteral("fibre%1.sor").arg(i + 1, 2, 10, QLatin1Char('0'));
        QStringList lines = LinesWith(text, name);
        // The Max and Min lines name a fibre too; its fibre line has the loss after the name.
        const QString expected = name + " " + model::FormatDb(ws->Units, f.LossResult.Loss).trimmed();
        lines = lines.filter(QRegularExpression("^" + QRegularExpression::escape(expected)));
        ASSERT_EQ(lines.size(), 1) << name.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(lines[0].endsWith(" NG"), f.LimitFlag == -1) << lines[0].toStdString();
        EXPECT_EQ(f.LimitFlag == -1, Lossy(i)) << i;
    }
}

}  // namespace
