// The batch runner's window: captions by the run kind, the loop the timer
// runs, Cancel and the close that abandon a print job.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "batch/batch_progress_window.h"
#include "platform/printer.h"
#include "print/core/print_engine.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

// Drives the progress window of a batch run with a recording printer backend in place of a real
// one. Make builds a window over a printer that already has a line of output, and Count reads from
// the backend's log which calls the window caused. The windows of a test share one engine, so its
// CancelFlag passes from one window to the next. The backend pointer belongs to the newest
// window's printer, so Count is only valid while that window lives.
struct BpDlgTest : ::testing::Test {
    void SetUp() override {
        testing_qt::EnsureApplication();
        look.SetCommonFont(20000, 0, {});
    }
    // Takes the raw backend pointer before ownership moves into the printer and then the window.
    // The line is printed first so that there is output for a cancel to abandon, whatever the run
    // kind.
    std::unique_ptr<batch::BpDlg> Make(batch::BatchRunKind kind) {
        auto b = std::make_unique<platform::RecordingPrinterBackend>();
        backend = b.get();
        auto printer = std::make_unique<platform::Printer>(std::move(b));
        printer->Print(QStringLiteral("page"), true);
        return std::make_unique<batch::BpDlg>(kind, engine, std::move(printer), 20000, false, look, nullptr);
    }
    int Count(const char* what) const {
        int n = 0;
        for (const auto& c : backend->Calls) n += c.What == QLatin1String(what);
        return n;
    }
    ui::WindowLook look;
    print::PrintEngine engine;
    platform::RecordingPrinterBackend* backend = nullptr;
};

TEST_F(BpDlgTest, CaptionsAndTheLoopRunByTheTimer) {
    const struct {
        batch::BatchRunKind kind;
        const char* caption;
        const char* label;
    } cases[] = {
        {batch::BatchRunKind::Text, "Batch Output", "Now Outputting..."},
        {batch::BatchRunKind::Files, "Batch Print", "Now Printing..."},
        {batch::BatchRunKind::Fibers, "Batch Print", "Now Printing..."},
    };
    for (const auto& c : cases) {
        auto dlg = Make(c.kind);
        EXPECT_EQ(dlg->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(dlg->Printing->text(), QLatin1String(c.label));
        EXPECT_EQ(dlg->CmdCancel->text(), QStringLiteral("Cancel"));
        // In the second and third rounds this also shows that a new window clears the flag, since
        // the loop of the round before left it at 1.
        EXPECT_EQ(engine.CancelFlag, 0);
        EXPECT_TRUE(dlg->BatchTimer->isActive());
        // The timer runs the loop of the window's kind, once.
        struct Loops final : batch::BatchLoops {
            // Setting the flag here without a Cancel click lets the test show that the flag alone
            // does not lead to KillDoc.
            void RunLoop(batch::BatchRunKind k, batch::BpDlg& w) override {
                runs << k;
                w.Engine().CancelFlag = 1;
            }
            QList<batch::BatchRunKind> runs;
        } loops;
        dlg->SetLoops(loops);
        // The handler is called directly because the test runs no event loop. Two runs of the loop
        // would leave two entries in the list, so the comparison with a single kind proves it ran
        // once.
        dlg->BatchTimer_Timer();
        EXPECT_EQ(loops.runs, QList<batch::BatchRunKind>{c.kind});
        EXPECT_FALSE(dlg->BatchTimer->isActive());
        EXPECT_TRUE(dlg->Unloaded());
        // A run that ended on its own leaves its document alone.
        EXPECT_EQ(Count("KillDoc"), 0);
    }
}

TEST_F(BpDlgTest, CancelAndCloseAbandonAPrintJobOnly) {
    auto dlg = Make(batch::BatchRunKind::Files);
    dlg->CmdCancel->click();
    EXPECT_EQ(engine.CancelFlag, 1);
    EXPECT_EQ(Count("KillDoc"), 1);
    // The second cancel goes straight to the handler; the count staying at 1 shows the document is
    // not abandoned twice.
    dlg->cmdCancel_Click();
    EXPECT_EQ(Count("KillDoc"), 1);

    // Assigning without the reset would build the second window while the first was still alive on
    // the same engine. The new backend starts an empty log, so the counts below belong to the
    // close alone.
    dlg.reset();
    dlg = Make(batch::BatchRunKind::Files);
    // The close box.
    QCloseEvent close;
    QCoreApplication::sendEvent(dlg.get(), &close);
    EXPECT_EQ(engine.CancelFlag, 1);
    EXPECT_EQ(Count("KillDoc"), 1);
    EXPECT_EQ(Count("EndDoc"), 0);

    dlg.reset();
    // Make prints a line for this kind too, so a count of 0 shows that the run kind decides, not a
    // lack of output.
    dlg = Make(batch::BatchRunKind::Text);
    dlg->CmdCancel->click();
    EXPECT_EQ(engine.CancelFlag, 1);
    EXPECT_EQ(Count("KillDoc"), 0);
}

TEST_F(BpDlgTest, FileLabelShowsAmpersandsAndThePlace) {
    auto dlg = Make(batch::BatchRunKind::Files);
    dlg->ShowFile(QStringLiteral("a&b.sor"), batch::RunPlaceText(3, 12));
    EXPECT_EQ(dlg->FileName->text(), QStringLiteral("a&b.sor"));
    EXPECT_EQ(dlg->Par->text(), QStringLiteral("(3/12)"));
    // The error line has a white ground only while it shows an error: empty,
    // it read as a stalled progress bar.
    QString during;
    // FlashError has cleared the label by the time it returns, so the style must be read while it
    // runs. The zero timer is queued first and fires when FlashError lets events through;
    // otherwise the string would stay empty and the check fail.
    QTimer::singleShot(0, dlg.get(), [&] { during = dlg->ErrLabel->styleSheet(); });
    dlg->FlashError(QStringLiteral("File Not Found."));
    EXPECT_TRUE(during.contains(QStringLiteral("background: white")));
    EXPECT_TRUE(dlg->ErrLabel->text().isEmpty());
    EXPECT_FALSE(dlg->ErrLabel->styleSheet().contains(QStringLiteral("background")));
    EXPECT_FALSE(dlg->ErrLabel->autoFillBackground());
}

// A name as long as the sample pair's shows whole in the label, in every
// size; one longer than the label keeps its extension.
TEST_F(BpDlgTest, FileLabelShowsTheWholeNameOrItsEnd) {
    for (const int size : {0, 1, 2}) {
        ui::WindowLook l;
        l.SetCommonFont(20000, size, {});
        l.SetSizeMode(size);
        batch::BpDlg dlg(batch::BatchRunKind::Text, engine, nullptr, 20000, false, l, nullptr);
        const QString pair = QStringLiteral("ql__pair_A_to_B_1550.sor");
        dlg.ShowFile(pair, QString());
        EXPECT_EQ(dlg.FileName->text(), pair) << size;
        EXPECT_LE(dlg.FileName->fontMetrics().horizontalAdvance(pair), dlg.FileName->width()) << size;
        // 60 letters and the extension make 64 characters, too wide for the label. The shown text
        // must fit and still end in .sor, while the tool tip carries the whole name.
        const QString longer = QString(60, QLatin1Char('n')) + QStringLiteral(".sor");
        dlg.ShowFile(longer, QString());
        EXPECT_TRUE(dlg.FileName->text().endsWith(QStringLiteral(".sor"))) << size;
        EXPECT_LE(dlg.FileName->fontMetrics().horizontalAdvance(dlg.FileName->text()), dlg.FileName->width());
        EXPECT_EQ(dlg.FileName->toolTip(), longer);
    }
}

}  // namespace
