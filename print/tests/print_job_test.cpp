// The printer object to a PDF file read back with pdftotext, and the trace
// page job under the "Printing" window as File > Print runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "mainwindow/core/settings.h"
#include "print/tests/print_window.h"
#include "model/settings_block.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/qt_printer.h"
#include "print/print_progress_window.h"
#include "print/print_output.h"
#include "testsupport/pdf_text.h"
#include "testsupport/ordinary_user.h"
#include "testsupport/qt_app.h"
#include "print/core/tests/scripted_print_host.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace {

// The printer error a call ends with; none when it ends without one.
std::optional<platform::PrinterError> ErrorOf(const std::function<void()>& call) {
    // A printer error is copied out so that it outlives the handler; an exception of another type
    // passes through and fails the test.
    try {
        call();
    } catch (const platform::PrinterError& e) {
        return e;
    }
    return std::nullopt;
}

// A PDF printer writing to file, its document started with a line of text.
std::unique_ptr<platform::Printer> StartedPdf(QPrinter& printer, const QString& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    auto prn = platform::MakePrinter(&printer);
    // Starting succeeds even when the file's folder is missing, because the document is written at
    // EndDoc; the tests below rely on that.
    prn->StartDoc();
    prn->Print(QStringLiteral("text"), true);
    return prn;
}

TEST(PdfPrinterTest, RowsReadBackInOrderWithTheirPageBreaks) {
    testing_qt::EnsureApplication();
    if (!testing_pdf::HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; scripts/setup --tests installs it";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);

    print::PrintEngine engine;
    auto prn = platform::MakePrinter(&printer);
    // The engine borrows the printer through a raw pointer; prn keeps the ownership.
    engine.Prn = prn.get();
    ASSERT_TRUE(engine.StartJob());
    EXPECT_GT(engine.PrinterFontSize, 4);
    EXPECT_EQ(engine.PrinterFontName, QStringLiteral("Times New Roman"));
    engine.AddRow(0, QStringLiteral("Alpha"), 1);
    engine.AddRow(4, QStringLiteral("Beta"), 0, -10);
    engine.AddRow(20, QStringLiteral("Gamma"), -1);
    engine.AddRow(0, QStringLiteral("Delta"), 2);
    engine.AddRow(0, QStringLiteral("Omega"), -1);  // a page break with nothing after it
    // Added rows wait in the engine's table, and this call prints them. Without it the document
    // would end with none of the rows.
    engine.PrintLineFlush();
    prn->NewPage();
    prn->EndDoc();
    // The finished document is the folder's only file, so nothing temporary was left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.pdf")});

    // pdftotext ends each page with a form feed. Skipping empty parts drops the piece after the
    // last feed, and would also drop a page without text, so the count is of pages that carry
    // text.
    const QStringList pages = testing_pdf::PdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << testing_pdf::PdfText(file).toStdString();
    // simplified folds the spaces and line breaks that pdftotext derives from the layout, so the
    // checks depend on the order of the words and not on their positions.
    const QString first = pages[0].simplified();
    EXPECT_LT(first.indexOf(QStringLiteral("Alpha")), first.indexOf(QStringLiteral("Beta")));
    EXPECT_LT(first.indexOf(QStringLiteral("Beta :")), first.indexOf(QStringLiteral("Gamma")));
    // indexOf gives -1 for missing text, which would pass as standing before Beta. This check
    // rules that out, and with the first comparison it also proves that Beta is on the page.
    EXPECT_GE(first.indexOf(QStringLiteral("Alpha")), 0);
    const QString second = pages[1].simplified();
    EXPECT_EQ(second, QStringLiteral("Delta Omega"));
}

TEST(PdfPrinterTest, KillDocLeavesNoFileAndAPrinterWithoutAFileFails) {
    testing_qt::EnsureApplication();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gone.pdf"));
    QPrinter printer;
    {
        auto prn = StartedPdf(printer, file);
        prn->KillDoc();
        // Ending a document already killed must not bring the file back.
        prn->EndDoc();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    // The whole folder is checked, since a partial file could have been left under another name.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    printer.setOutputFileName(QString());
    auto prn = platform::MakePrinter(&printer);
    const auto error = ErrorOf([&] { prn->StartDoc(); });
    // Stops here when there is no error, because the next line reads the optional.
    ASSERT_TRUE(error) << "a PDF printer without a file started";
    EXPECT_EQ(error->Fault(), platform::PrinterFault::NoFile);
}

// A PDF file whose folder is gone: the document is written at its end, which
// fails with the file and the reason.
TEST(PdfPrinterTest, AFileThatCannotBeWrittenNamesItsFileAndReason) {
    testing_qt::EnsureApplication();
    QTemporaryDir dir;
    // The folder "gone" is never created, so opening the file has to fail.
    const QString file = dir.filePath(QStringLiteral("gone/page.pdf"));
    QPrinter printer;
    auto prn = StartedPdf(printer, file);
    EXPECT_TRUE(prn->Target().Pdf);
    EXPECT_EQ(prn->Target().Name, file);
    const auto error = ErrorOf([&] { prn->EndDoc(); });
    ASSERT_TRUE(error) << "the document ended in a missing folder";
    EXPECT_EQ(error->Fault(), platform::PrinterFault::NotWritten);
    // Either code describes a path whose folder part cannot be used.
    EXPECT_TRUE(error->Error() == ENOENT || error->Error() == ENOTDIR) << error->Error();
}

// A folder the user may write into but not list (an upload folder, or
// another user's sticky one) takes the PDF file whole, and the document ends
// without an error.
TEST(PdfPrinterTest, AFolderThatMayBeWrittenButNotReadTakesThePdfFile) {
    testing_qt::EnsureApplication();
    QTemporaryDir dir;
    // 0333 gives everyone write and search but no listing. 01733 lets the owner do everything,
    // while others may write and search but not list; its sticky bit limits who may delete or
    // rename entries.
    for (const mode_t mode : {mode_t{0333}, mode_t{01733}}) {
        SCOPED_TRACE(mode);
        const QString folder = testsupport::WriteOnlyFolder(dir.path(), QString::number(mode, 8), mode);
        ASSERT_FALSE(folder.isEmpty());
        const QString file = folder + QStringLiteral("/page.pdf");
        QPrinter printer;
        auto prn = StartedPdf(printer, file);
        // Root ignores permission bits, so the write runs as an ordinary user. EndDoc alone is
        // enough, since that is where the document is written.
        const int result = testsupport::AsOrdinaryUser([&] {
            const auto error = ErrorOf([&] { prn->EndDoc(); });
            // The outcome travels as one number: 0 for success, otherwise the system error. An
            // error that carries code 0 is raised to 1 so that it is not taken for success.
            return error ? std::max(error->Error(), 1) : 0;
        });
        if (result == testsupport::kNoOrdinaryUser) GTEST_SKIP() << "no ordinary user to run as";
        EXPECT_EQ(result, 0) << std::strerror(result);
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
        // Listing is allowed again so that the temporary folder can be emptied and removed.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    }
}

// Qt's printer list empty (no system printer): the printer, which Qt then
// makes a PDF printer without a file, gets the program's PDF file; a printer
// that has a file, or a system with printers, keeps its choice.
TEST(PdfPrinterTest, WithoutASystemPrinterThePrinterStartsAsAPdfFile) {
    testing_qt::EnsureApplication();
    const QString file = QStringLiteral("/somewhere/QL518300C.pdf");
    QPrinter none;
    none.setOutputFormat(QPrinter::PdfFormat);
    none.setOutputFileName(QString());
    EXPECT_TRUE(platform::PdfWhereNoPrinter(none, {}, file));
    EXPECT_EQ(none.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(platform::PdfTargetFile(&none), file);
    // The printer now has a file, so a second call with another name reports no change and keeps
    // the first one.
    EXPECT_FALSE(platform::PdfWhereNoPrinter(none, {}, QStringLiteral("/other.pdf")));
    EXPECT_EQ(platform::PdfTargetFile(&none), file);

    QPrinter chosen;
    chosen.setOutputFormat(QPrinter::PdfFormat);
    chosen.setOutputFileName(QStringLiteral("/mine.pdf"));
    EXPECT_FALSE(platform::PdfWhereNoPrinter(chosen, {QStringLiteral("Office laser")}, file));
    EXPECT_EQ(platform::PdfTargetFile(&chosen), QStringLiteral("/mine.pdf"));
    // Only the file name is checked; the folder depends on the machine.
    EXPECT_TRUE(platform::DefaultPdfFile().endsWith(QStringLiteral("/QL518300C.pdf")));
}

// Head blocks of n rows with a line end each.
class RowBlocks : public print::TracePageBlocks {
public:
    RowBlocks(print::PrintEngine& engine, int rows) : engine_(engine), rows_(rows) {}
    void PrintHeadBlocks() override {
        // Both counters go back to the start so that a page fills the table from its first row,
        // also when the same blocks serve a second job.
        engine_.PrintRowCount = 0;
        engine_.PrintPageLines = 0;
        for (int i = 0; i < rows_; ++i) engine_.AddRow(0, QStringLiteral("row %1").arg(i), 1);
    }
    // The canvas and picture steps are just noted by name, which lets a test check whether and in
    // what order the job reached them.
    void LoadTextClip() override { Calls << QStringLiteral("Load"); }
    void PrintWavePicture() override { Calls << QStringLiteral("Wave"); }
    QStringList Calls;

private:
    print::PrintEngine& engine_;
    int rows_;
};

// The job's printers: over the printer the dialogs hold, or while Record is
// set on a recording back end (whose set-up fails when asked).
struct JobPrinters : platform::PrinterFactory {
    std::unique_ptr<platform::Printer> MakePrinter(QPrinter* printer) override {
        // Tests that leave Record off get the real Qt printer and so produce an actual PDF file.
        if (!Record) return platform::QtPrinters().MakePrinter(printer);
        auto backend = std::make_unique<platform::RecordingPrinterBackend>();
        backend->StartFails = StartFails;
        // Taken before the move. The pointer stays good afterwards because only the ownership
        // moves, but it lasts no longer than the printer that now owns the back end.
        Recording = backend.get();
        return std::make_unique<platform::Printer>(std::move(backend));
    }
    bool Record = false;
    bool StartFails = false;
    platform::RecordingPrinterBackend* Recording = nullptr;
};

class PrintJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        std::memset(&ini, 0, sizeof ini);
        look.SetCommonFont(20000, 0, {});
        output = std::make_unique<print::PrintOutput>(ws, settings, look, shell.Copy(ws), shell.Picture, shell.Dialogs,
                                                      shell.Display, shell.Output, nullptr, nullptr, nullptr, printers,
                                                      events);
        // Goes through onEvents on every call, so a test can set, replace or clear its hook after
        // the output has been built; an empty hook does nothing.
        events.OnEvents = [this] {
            if (onEvents) onEvents();
        };
    }
    // Prints on the recording back end; returns it (owned by the window,
    // which is gone afterwards, so its calls are copied).
    std::vector<platform::RecordingPrinterBackend::Call> RunRecorded(int rows, bool startFails = false) {
        std::vector<platform::RecordingPrinterBackend::Call> calls;
        // A negative count keeps the program's own page blocks in place of the plain rows.
        if (rows >= 0) output->Blocks = std::make_unique<RowBlocks>(output->Engine, rows);
        printers.Record = true;
        // Written on each run, so a failing run does not carry over into the next. Both flags must
        // be set before the job makes its printer, which copies them into the back end.
        printers.StartFails = startFails;
        ui::ModalDialogScript script([&](QDialog& d) {
            auto& dlg = static_cast<print::PrOutDlg&>(d);
            window = &dlg;
            // The job has made its printer by the time the window appears. The pointer is stored
            // before the job starts because the onEvents hooks read it while rows are printing.
            recording = printers.Recording;
            // Calling the timer's handler directly runs the whole job before returning, so the
            // calls copied next are complete.
            dlg.StartTimer_Timer();
            calls = recording->Calls;
            unloadedAfterJob = dlg.Unloaded();
        });
        output->PrOutDlg();
        return calls;
    }
    static QStringList Texts(const std::vector<platform::RecordingPrinterBackend::Call>& calls) {
        QStringList out;
        for (const auto& c : calls)
            if (c.What == QLatin1String("Text") && !c.Text.trimmed().isEmpty()) out << c.Text;
        return out;
    }
    static int Count(const std::vector<platform::RecordingPrinterBackend::Call>& calls, const char* what) {
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.What == QLatin1String(what); }));
    }

    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    model::SettingsBlock& ini = settings.IniData;
    testing_print::PrintWindow shell;
    ui::WindowLook look;
    // printers and events are declared before output, which is built with both, so they outlive
    // it.
    JobPrinters printers;
    testing_print::ScriptedPrintHost events;
    std::unique_ptr<print::PrintOutput> output;
    // This pointer and window are null until the first run, which is why the hooks test them.
    // After a run they point to objects that are gone, so they are of use only while a job is
    // printing.
    platform::RecordingPrinterBackend* recording = nullptr;
    print::PrOutDlg* window = nullptr;
    bool unloadedAfterJob = false;
    std::function<void()> onEvents;
};

TEST_F(PrintJobTest, APagePrintsAndTheDocumentEnds) {
    ini.PrintFormat = 1;  // Results: no picture, no canvas
    const auto calls = RunRecorded(3);
    EXPECT_EQ(Texts(calls), (QStringList{"row 0", "row 1", "row 2"}));
    EXPECT_EQ(Count(calls, "EndDoc"), 1);
    EXPECT_EQ(Count(calls, "KillDoc"), 0);
    EXPECT_TRUE(static_cast<RowBlocks&>(*output->Blocks).Calls.isEmpty());
    // The flag is 1 after a job that printed normally too, so it cannot be used to tell a
    // cancelled job from a finished one.
    EXPECT_EQ(output->Engine.CancelFlag, 1);
    EXPECT_EQ(output->Engine.PrintRowCount, 0);

    ini.PrintFormat = 0;
    // This run installs new blocks, so their call list holds nothing from the Results run above.
    RunRecorded(1);
    // The job and the page each load the canvas (a second load does nothing).
    EXPECT_EQ(static_cast<RowBlocks&>(*output->Blocks).Calls, (QStringList{"Load", "Load", "Wave"}));
}

TEST_F(PrintJobTest, ThePageHeadShowsTheWindowsCaptions) {
    ini.PrintFormat = 1;
    // The captions must be in place before the run, as the page head is built while the job
    // prints.
    shell.Picture.Shot.Captions.insert(QStringLiteral("Wavelength"), QStringLiteral("1310nm(SM)"));
    shell.Picture.Shot.Captions.insert(QStringLiteral("DateLabel"), QStringLiteral("25-Jun-2020 16:08"));
    const QStringList texts = Texts(RunRecorded(-1));  // the program's own page blocks
    EXPECT_TRUE(texts.contains(QStringLiteral("1310nm(SM)"))) << texts.join(u'|').toStdString();
    // The page head adds "Acquired:" itself; the window's caption holds just the date and time.
    EXPECT_TRUE(texts.contains(QStringLiteral("Acquired:25-Jun-2020 16:08")));
    // value gives an empty string when nothing was printed, so the check fails instead of reading
    // past the list.
    EXPECT_EQ(texts.value(0), QStringLiteral("Title:"));
}

TEST_F(PrintJobTest, CancelDiscardsTheDocumentAfterTheCurrentRow) {
    int rows = 0;
    onEvents = [&] {
        // The engine's pass after row 5 of 40; Cancel twice.
        if (window && recording && Texts(recording->Calls).size() == 6 && rows++ == 0) {
            window->CmdCancel->click();
            window->CmdCancel->click();
        }
    };
    const auto calls = RunRecorded(40);
    // No further row is printed after the clicks, and the two of them still discard the document
    // just once.
    EXPECT_EQ(Texts(calls).size(), 6);
    EXPECT_EQ(Count(calls, "KillDoc"), 1);
    EXPECT_EQ(Count(calls, "EndDoc"), 0);
    EXPECT_TRUE(unloadedAfterJob);
    // Row 6 is the first row that was not printed. All 40 were in the table, so its text would
    // still be there had the table not been cleared.
    EXPECT_EQ(output->Engine.PrintRow[6].Text, QString());  // the window's unload cleared the table
}

TEST_F(PrintJobTest, ClosingTheWindowEndsTheDocumentWithThePagesPrinted) {
    onEvents = [&] {
        // Closing stops the rows as Cancel does, but the document is ended and kept, not killed.
        if (window && recording && Texts(recording->Calls).size() == 3) window->close();
    };
    const auto calls = RunRecorded(40);
    EXPECT_EQ(Texts(calls).size(), 3);
    EXPECT_EQ(Count(calls, "EndDoc"), 1);
    EXPECT_EQ(Count(calls, "KillDoc"), 0);
}

TEST_F(PrintJobTest, AFailedSetUpOrAFullTableShowsOnePrinterErrorWithItsCause) {
    // The first case fails before any row is printed; the second starts well and fails while the
    // table is being filled, as 1001 rows are more than it takes.
    const struct {
        int Rows;
        bool Fails;
        const char* Cause;
    } cases[] = {
        {1, true, "Printer error.\r\n\r\nThe printer is not ready or not installed."},
        {1001, false, "Printer error.\r\n\r\nThe print job stopped: print row out of the table"},
    };
    for (const auto& c : cases) {
        // A new script for each case, so the count of boxes covers that case alone.
        platform::MsgBoxScript boxes;
        RunRecorded(c.Rows, c.Fails);
        ASSERT_EQ(boxes.Shown().size(), 1u) << c.Rows;
        // Only the start of the message is compared; the text after the cause is left open.
        EXPECT_TRUE(boxes.Shown()[0].Text.startsWith(QLatin1String(c.Cause))) << boxes.Shown()[0].Text.toStdString();
        EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Warning);
        EXPECT_EQ(output->Engine.CancelFlag, 1);
    }
}

// File > Print's job on a PDF printer: an existing file is replaced only on
// Yes (No prints nothing); a file that cannot be written is named with the
// reason and the way out.
TEST_F(PrintJobTest, AnExistingPdfIsReplacedOnlyOnYesAndAFailedWriteNamesItsFile) {
    ini.PrintFormat = 1;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the first print");
    }
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // Record stays off, so the job prints through this printer to a real file.
    shell.Dialogs.PrinterObject = &printer;
    output->Blocks = std::make_unique<RowBlocks>(output->Engine, 3);
    int jobs = 0;
    ui::ModalDialogScript script([&](QDialog& d) {
        // Counts the progress windows. It stays at 0 after No, which shows that the question comes
        // before the window opens.
        ++jobs;
        static_cast<print::PrOutDlg&>(d).StartTimer_Timer();
    });
    // A file that cannot be opened reads as empty, which fails both the comparison with the old
    // text and the check for a PDF header.
    auto bytes = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgNo);
        output->PrOutDlg();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_TRUE(boxes.Shown()[0].Text.startsWith(file + QStringLiteral("\r\n\r\nThis file already exists")));
        EXPECT_EQ(jobs, 0);
        // The old content is intact, so the file was not opened for writing before the question
        // was answered.
        EXPECT_EQ(bytes(), QByteArray("the first print"));
    }
    {
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgYes);
        output->PrOutDlg();
        EXPECT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(jobs, 1);
        EXPECT_TRUE(bytes().startsWith("%PDF")) << bytes().left(20).toStdString();
    }
    {
        const QString lost = dir.filePath(QStringLiteral("gone/page.pdf"));
        printer.setOutputFileName(lost);
        // No answer is set up because nothing exists at this path to be replaced; the one box
        // shown is the error.
        platform::MsgBoxScript boxes;
        output->PrOutDlg();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text,
                  QStringLiteral("Printer error.\r\n\r\nPDF file: ") + lost +
                      QStringLiteral("\r\nThe PDF file could not be written: The folder does not exist.\r\n\r\n"
                                     "Choose a printer, or \"Print to File (PDF)\" and a file name, in File > Print "
                                     "Setup..."));
    }
}

TEST_F(PrintJobTest, CancelDuringAPdfJobLeavesNoFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cancelled.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    shell.Dialogs.PrinterObject = &printer;
    output->Blocks = std::make_unique<RowBlocks>(output->Engine, 200);
    int rows = 0;
    onEvents = [&] {
        // Counts the passes made while rows are in the table and cancels on the 50th, with 200
        // rows to print. The count goes on rising, so the click happens once.
        if (window && output->Engine.PrintRowCount > 0 && ++rows == 50) window->CmdCancel->click();
    };
    ui::ModalDialogScript script([&](QDialog& d) {
        window = static_cast<print::PrOutDlg*>(&d);
        window->StartTimer_Timer();
    });
    output->PrOutDlg();
    EXPECT_FALSE(QFileInfo::exists(file));
    // Checks the whole folder, so a partial file under a different name would be found as well.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // The same output and blocks print again without the hook. The file must appear this time,
    // which shows that a cancelled job does not block the next one.
    onEvents = nullptr;
    output->PrOutDlg();
    EXPECT_TRUE(QFileInfo::exists(file));
}

}  // namespace
