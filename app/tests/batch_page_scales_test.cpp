// In the assembled program: the pages of a batch print, read back from a PDF
// file, each carry the view of the trace they print (the scale block as the
// window shows that trace on its own), and a loss a page measures reads as
// its file's own view measures it, whatever page came before.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

#include "app/tests/batch_pages.h"
#include "app/tests/program_fixture.h"
#include "batch/batch_dialogs.h"
#include "batch/batch_progress_window.h"
#include "batch/core/file_selection.h"
#include "filesets/file_set_panels.h"
#include "model/units.h"
#include "print/print_dlg.h"
#include "testsupport/fiber_files.h"
#include "testsupport/pdf_text.h"
#include "testsupport/sample_files.h"
#include "ui/modal_dialog.h"
#include "view/trace_view.h"

namespace {

class BatchPageViews : public testing_app::ProgramTest {
protected:
    void SetUp() override {
        if (!testing_pdf::HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        ASSERT_TRUE(data.isValid());
        settings->IniData.PrintFormat = 0;  // the results, the picture and its scale block
    }
    void TearDown() override {
        QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
        printer->setOutputFileName(QString());
        printer->setOutputFormat(QPrinter::NativeFormat);
    }

    // The pages of the print run `run` starts, read back from a PDF file, blanks
    // run together.
    QStringList PrintedPages(const std::function<void()>& run) {
        const QString pdf = data.filePath(QStringLiteral("pages%1.pdf").arg(++printed_));
        QPrinter* printer = mainwindow::PrintCommands::ProgramPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        run();
        printer->setOutputFileName(QString());
        QStringList pages = testing_pdf::PdfText(pdf).split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
        for (QString& page : pages) page = page.simplified();
        return pages;
    }
    // The batch print of sample traces; `options` sets the print dialog's
    // Expand options before its OK.
    QStringList PrintSamples(const QStringList& names, const std::function<void(print::PrintDlg&)>& options = {}) {
        const QString samples = QString::fromStdString(testsupport::SamplesDir().string());
        QStringList entries;
        for (const QString& n : names) entries << batch::BatchFileEntry(n, samples);
        return PrintedPages([&] {
            ui::ModalDialogScript script([&](QDialog& d) {
                if (auto* p = qobject_cast<print::PrintDlg*>(&d); p && options) options(*p);
                testing_app::AnswerBatchPrint(d, entries);
            });
            form->Batch().Menu_BatchPrint();
        });
    }
    void OpenAlone(const QString& name) { Open(name.toLatin1().constData(), 0); }

    // The scale frame as the window shows it, in the words of a page's scale block.
    QString WindowScales() {
        form->Context().Trace->RedrawNow();
        const view::ScaleShiftPanel& f = form->Context().Trace->ScaleFrame();
        auto shown = [](const QLabel* l) { return l->text().simplified(); };
        return QStringLiteral("H-Scale : %1%2 H-Shift : %3%4 V-Scale : %5dB/div V-Shift : %6dB")
            .arg(shown(f.ScaleLabel[0]), shown(f.UnitLabel[0]), shown(f.ScaleLabel[2]), shown(f.UnitLabel[2]),
                 shown(f.ScaleLabel[1]), shown(f.ScaleLabel[3]));
    }
    static QString PageScales(const QString& page) {
        static const QRegularExpression block(QStringLiteral("H-Scale : .*V-Shift : \\S+"));
        return block.match(page).captured();
    }
    // The loss figure of a page in the loss view ("**.**" for none).
    static QString PageLoss(const QString& page) {
        static const QRegularExpression loss(QStringLiteral("Loss \\(X-\\*\\) : (\\S+)dB "));
        return loss.match(page).captured(1);
    }

    QTemporaryDir data;

private:
    int printed_ = 0;
};

// Files of different views after one another, the template (the trace on
// view when the run starts) none of them: each page's scale block is its
// own file's.
TEST_F(BatchPageViews, EachPagePrintsTheScalesOfItsOwnFile) {
    const QStringList names{"sid5432__M200_Sample_005_S13.sor", "mjuenema__example.sor",
                            "JamesHarrison__example4-1310nm.sor", "fabry44__example6-viavi-smartotdr-1310nm.sor"};
    QStringList own;
    for (const QString& n : names) {
        OpenAlone(n);
        own << WindowScales();
    }
    ASSERT_EQ(QSet<QString>(own.begin(), own.end()).size(), own.size()) << "the files' views differ";
    OpenAlone(QStringLiteral("mooslerTxx__EXFO_FTB7400_1550_U.SOR"));
    const QStringList pages = PrintSamples(names);
    ASSERT_EQ(pages.size(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(PageScales(pages[i]).toStdString(), own[i].toStdString()) << names[i].toStdString();
}

// The markers of a loss-view template fixed on every file: X1 and "*" one
// step of a fine file's grid apart, inside one step of a coarse file's.
// Each file's page reads the loss its own view measures: the fine file
// after the coarse one, and the coarse one after the fine template, alike.
TEST_F(BatchPageViews, TheLossOfFixedMarkersIsMeasuredOnThePagesOwnView) {
    const QString fine = QStringLiteral("mjuenema__example.sor");
    const QString coarse = QStringLiteral("mooslerTxx__EXFO_FTB7400_1550_U.SOR");
    auto ownLoss = [&](const QString& name) {
        OpenAlone(name);
        form->MeasCommands().Menu_LossTORL();
        model::TraceRecord& cur = ws->CurWaveRec();
        cur.Markers[1] = 111000;  // X1
        cur.Markers[0] = 112000;  // "*"
        form->Measurement().Exec_Measurement();
        return model::FormatDb(ws->Units, cur.LossResult.Loss).trimmed();
    };
    const QString coarseLoss = ownLoss(coarse);
    const QString fineLoss = ownLoss(fine);  // the template
    ASSERT_NE(fineLoss, ws->Units.NoValueText.trimmed());
    ASSERT_NE(coarseLoss, fineLoss);
    const QStringList pages =
        PrintSamples({fine, coarse, fine}, [](print::PrintDlg& d) { d.ChkFix->setChecked(true); });
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(PageLoss(pages[0]).toStdString(), fineLoss.toStdString());
    EXPECT_EQ(PageLoss(pages[1]).toStdString(), coarseLoss.toStdString());
    EXPECT_EQ(PageLoss(pages[2]).toStdString(), fineLoss.toStdString());
}

// Markers placed anew on a file with no events for a loss-view template
// (the pattern one grid step apart): the file's page is the same after the
// coarse template's view as after its own page.
TEST_F(BatchPageViews, MarkersPlacedAnewStandOnThePagesOwnView) {
    testsupport::SynthSpec spec;
    spec.pointStep = 49;
    spec.pointCount = 3000;
    spec.fiberEndKm = 1.2;
    const QString name = QStringLiteral("no_events.sor");
    ASSERT_EQ(
        testsupport::WriteSyntheticFile(spec, data.path(), name, 5, [](model::TraceRecord& r) { r.EventCount = 0; }),
        0);
    OpenAlone(QStringLiteral("mooslerTxx__EXFO_FTB7400_1550_U.SOR"));  // the template, coarser than the file
    form->MeasCommands().Menu_LossTORL();
    QStringList entries;
    for (int i = 0; i < 2; ++i) entries << batch::BatchFileEntry(name, data.path());
    const QStringList pages = PrintedPages([&] {
        ui::ModalDialogScript script([&](QDialog& d) {
            if (auto* p = qobject_cast<print::PrintDlg*>(&d)) p->ChkMode->setChecked(true);
            testing_app::AnswerBatchPrint(d, entries);
        });
        form->Batch().Menu_BatchPrint();
    });
    ASSERT_EQ(pages.size(), 2);
    ASSERT_FALSE(PageLoss(pages[0]).isEmpty()) << pages[0].toStdString();
    EXPECT_EQ(pages[0].toStdString(), pages[1].toStdString());
}

// A fibre set in the auto-zoom view frames its current event on each fibre
// at its own level: the fibre print run's page of each fibre carries that
// fibre's view, as the window shows it with the fibre chosen.
TEST_F(BatchPageViews, EachFibrePagePrintsItsFibresView) {
    constexpr int kFibres = 4;
    EnterMultiFibreMode();
    testsupport::FolderSource source;
    source.Folder = data.path();
    const double levels[kFibres] = {30.0, 45.0, 38.0, 50.0};
    for (int i = 0; i < kFibres; ++i) {
        testsupport::SynthSpec spec;
        spec.pointStep = 392;
        spec.pointCount = 3000;
        spec.fiberEndKm = 10.0;
        spec.startLevelDb = levels[i];
        spec.events = {{1.0 + 1.5 * i, 0.30, -45.0}, {7.0, 0.20, 0.0}};
        const QString name = QStringLiteral("fibre%1.sor").arg(i + 1);
        ASSERT_EQ(testsupport::WriteSyntheticFile(spec, data.path(), name), 0);
        source.Names << name;
    }
    parts->FileSets->OpenFiles100(source);
    ASSERT_EQ(ws->FiberNum, kFibres);
    parts->FileSets->ReSearchAllFiber();
    form->Traces().WaveDisplay();
    form->StepCmds().Menu_AutoZoom();
    QStringList own;
    for (int i = 0; i < kFibres; ++i) {
        parts->FileSets->SetCurrentFiber(i);
        form->Measurement().Exec_Measurement();
        own << WindowScales();
    }
    ASSERT_GT(QSet<QString>(own.begin(), own.end()).size(), 2) << "the fibres' views differ";
    parts->FileSets->SetCurrentFiber(0);
    const QStringList pages = PrintedPages([&] {
        ui::ModalDialogScript script([](QDialog& d) {
            if (auto* b = qobject_cast<batch::BpDlg*>(&d)) b->BatchTimer_Timer();
            d.reject();
        });
        parts->Batch->BpDlg();
    });
    ASSERT_EQ(pages.size(), kFibres);
    for (int i = 0; i < kFibres; ++i)
        EXPECT_EQ(PageScales(pages[i]).toStdString(), own[i].toStdString()) << "fibre " << i + 1;
}

}  // namespace
