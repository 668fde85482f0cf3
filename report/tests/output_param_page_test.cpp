// The output parameters page offscreen: the numeric boxes, the preparation
// for each set-up, and Execute's outcomes with scripted dialogs.
#include "report/output_param_page.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include "model/text_fields.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "report/core/tests/report_fixture.h"
#include "report/tests/page_answers.h"
#include "report/wizard_pages.h"
#include "testsupport/input_events.h"
#include "testsupport/qt_app.h"
#include "testsupport/recording_wizard_dialogs.h"

namespace report {
namespace {

// Types the text into the box a key at a time, through its key filter.
void Type(QLineEdit* box, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
    }
}

void ClickTab(QTabBar* strip, int tab) { testing_qt::Click(strip, strip->tabRect(tab).center()); }

class OutputPageTest : public report_testing::ReportTest {
protected:
    OutputPageTest() {
        testing_qt::EnsureApplication();
        QLocale::setDefault(QLocale::c());
        host.Settings = &settings;
    }
    std::unique_ptr<ReportOutputParamDlg> Page() { return std::make_unique<ReportOutputParamDlg>(*state, host); }
    // Gives the list (w, d) n made-up files.
    void Fill(int w, int d, int n) {
        ReportFileList& list = state->FileLists(w, d);
        for (int i = 0; i < n; ++i) {
            std::int16_t at = 0;
            at = InsertReportFile(list, at);
            list.FileNames[static_cast<std::size_t>(at - 1)] = QStringLiteral("/m/f%1.dat").arg(i);
        }
    }

    WizardHost host;
};

TEST_F(OutputPageTest, NumericBoxesFilterLimitAndCheckTheirRange) {
    auto page = Page();
    page->show();
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* left;  // the text the box keeps
        int maxLength;
        int beeps;  // keys refused
    };
    const Case cases[] = {
        {page->ETSpliceLoss, "a1+.-005", "1.00", 4, 3}, {page->ETReturnLoss, "4.5x", "45", 2, 2},
        {page->ETFiberEnd, "-99", "99", 2, 1},          {page->ETIorvalue, "1.4681234", "1.468123", 8, 0},
        {page->ETWarn[0], "-1.2345", "-1.234", 7, 0},   {page->ETWarn[1], "+12.3456", "+12.34", 6, 0},
        {page->ETWarn[2], "1234567", "1234567", 7, 0},  {page->ETWarn[3], "z9.9999", "9.999", 7, 1},
        {page->ETWarn[4], "99.9999", "99.999", 6, 0},   {page->ETInitial, "12.3456789", "123456", 6, 1},
        {page->TEPachEventNO[0], "1a2", "12", 2, 1},
    };
    int beeps = 0;
    model::SetBeepHandler([&beeps] { ++beeps; });
    page->ChkIORtoEach->setEnabled(true);
    for (const Case& c : cases) {
        c.box->setEnabled(true);
        c.box->clear();
        beeps = 0;
        Type(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.left)) << c.box->objectName().toStdString();
        EXPECT_EQ(c.box->maxLength(), c.maxLength);
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        // The longest text fits the box.
        const QString widest(c.maxLength, QLatin1Char('8'));
        EXPECT_LE(c.box->fontMetrics().horizontalAdvance(widest), c.box->contentsRect().width())
            << c.box->objectName().toStdString();
    }

    model::SetBeepHandler({});

    platform::MsgBoxScript boxes;
    page->ETSpliceLoss->setText(QStringLiteral(".005"));
    EXPECT_EQ(page->ETSpliceLoss->text(), QStringLiteral(".00"));
    EXPECT_FALSE(page->CheckBox(page->ETSpliceLoss));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Extent 0.01 to 9.00."));
    page->ETSpliceLoss->setText(QStringLiteral("9"));
    EXPECT_TRUE(page->CheckBox(page->ETSpliceLoss));
    page->ETIorvalue->setText(QStringLiteral("1.7"));
    EXPECT_FALSE(page->CheckBox(page->ETIorvalue));
    EXPECT_EQ(boxes.Shown().back().Text, QStringLiteral("Extent 1.400000 to 1.699999."));
    page->ETWarn[1]->setText(QStringLiteral("-1"));
    EXPECT_FALSE(page->CheckBox(page->ETWarn[1]));
    EXPECT_EQ(boxes.Shown().back().Text, QStringLiteral("Extent 0.000 to 99.999."));

    // Pasted text passes no key filter but is still limited and checked.
    page->ETWarn[0]->clear();
    page->ETWarn[0]->insert(QStringLiteral("ab.12345"));
    EXPECT_EQ(page->ETWarn[0]->text(), QStringLiteral("ab.123"));
    EXPECT_FALSE(page->CheckBox(page->ETWarn[0]));

    // Execute with a bad value in the focused box does nothing; Cancel
    // closes without a message.
    page->activateWindow();
    page->ETWarn[0]->setFocus();
    QApplication::setActiveWindow(page.get());
    const std::size_t shown = boxes.Shown().size();
    if (QApplication::focusWidget() == page->ETWarn[0]) {
        page->Answer = report_testing::kNoAnswer;
        page->OKButton->click();
        EXPECT_EQ(boxes.Shown().size(), shown + 1);
        EXPECT_EQ(page->Answer, report_testing::kNoAnswer);  // still open
    }
    const std::size_t before = boxes.Shown().size();
    page->CancelButton->click();
    EXPECT_EQ(boxes.Shown().size(), before);
    EXPECT_TRUE(page->UnloadRequested);
    EXPECT_EQ(page->Answer, PageAnswer::Cancel);
}

TEST_F(OutputPageTest, PreparationFollowsTheSetupAndStoresBack) {
    ReportOutputParamVars& p = state->ReportOutputParam;
    p.Direction = 0;
    p.NumOfWave = 2;
    p.ItemUsedId = 0;
    p.OutputReportOn = -1;
    p.OutputReportType = 1;
    p.FiberNameSelectItem = 0;
    state->ReportWaveSetting(1).ReSearch = -1;
    state->ReportWaveSetting(1).UseReference = -1;
    state->ReportWaveSetting(2).ReSearchSpliceLoss = 0;  // clamped, no reference
    state->ReportSiteSetting(1).InMeasuredPatchCode = -1;
    state->ReportSiteSetting(2).PatchCodeExistsNo = 7;
    auto page = Page();
    EXPECT_EQ(page->CmbReportOutput->count(), 4);  // "No Output" and kinds 2, 5, 7
    EXPECT_EQ(page->CmbReportOutput->currentData().toInt(), 2);
    EXPECT_EQ(page->CmbSelectItemFiberName->count(), 2);
    EXPECT_EQ(page->CmbSelectItemFiberName->currentText(), QStringLiteral("File Name"));
    EXPECT_FALSE(page->ChkOutputFiberNameFilleNameMapping->isEnabled());
    EXPECT_EQ(page->TabStripWaveSetting->count(), 2);
    EXPECT_TRUE(page->ChkAnlyzeBefor->isChecked());
    EXPECT_FALSE(page->ChkEventInfoofRefFiberAllfile->isChecked());
    EXPECT_DOUBLE_EQ(state->ReportWaveSetting(2).ReSearchSpliceLoss, 0.01);
    // One way: site A's patch cord stays editable, site B's does not.
    EXPECT_TRUE(page->ChkMeasuredPtchcode[0]->isEnabled());
    EXPECT_TRUE(page->TEPachEventNO[0]->isEnabled());
    EXPECT_FALSE(page->ChkMeasuredPtchcode[1]->isEnabled());
    EXPECT_FALSE(page->TEPachEventNO[1]->isEnabled());

    // Edits on both tabs are kept and stored together.
    page->show();
    page->ETWarn[0]->setText(QStringLiteral("1.5"));
    ClickTab(page->TabStripWaveSetting, 1);
    EXPECT_EQ(page->CurWaveTab, 2);
    page->ETWarn[0]->setText(QStringLiteral("2.5"));
    ClickTab(page->TabStripWaveSetting, 0);
    EXPECT_EQ(page->ETWarn[0]->text(), QStringLiteral("1.500"));

    // A site name longer than 42 bytes keeps the previous text.
    page->OptSpecify[0]->click();
    page->ETSiteText[0]->setText(QStringLiteral("Near"));
    page->ETSiteText[0]->setMaxLength(100);
    page->ETSiteText[0]->setText(QString(43, QLatin1Char('x')));
    EXPECT_EQ(page->ETSiteText[0]->text(), QStringLiteral("Near"));

    page->PrevButton->click();
    EXPECT_EQ(page->Answer, PageAnswer::Back);
    EXPECT_EQ(p.OutputReportType, 2);
    EXPECT_EQ(state->ReportWaveSetting(1).UseReference, 0);
    EXPECT_DOUBLE_EQ(state->ReportWaveSetting(1).Warning.SpliceLossValue, 1.5);
    EXPECT_DOUBLE_EQ(state->ReportWaveSetting(2).Warning.SpliceLossValue, 2.5);
    EXPECT_EQ(state->ReportSiteSetting(1).SiteAsName, QStringLiteral("Near"));
    EXPECT_EQ(state->ReportSiteSetting(2).PatchCodeExistsNo, 7);

    // Both ends: no "File Name"; the ID item adds a third source.
    p.Direction = 1;
    p.ItemUsedId = 5;
    page->InitReportOutputParamDlg();
    EXPECT_EQ(page->CmbSelectItemFiberName->count(), 2);
    EXPECT_EQ(page->CmbSelectItemFiberName->currentText(), QStringLiteral("Fiber No."));
    EXPECT_TRUE(page->ETInitial->isEnabled());
    EXPECT_EQ(page->CmbReportOutput->count(), 7);
    EXPECT_TRUE(page->ChkMeasuredPtchcode[1]->isEnabled());
    EXPECT_EQ(page->CmbSelectItemFiberName->itemText(1), state->GetItemUsedName(5));
}

// The strip changes its tab on a click, an arrow key and the wheel; each way
// stores the boxes into the wavelength they show. A focused box that fails
// its range check keeps the strip on the tab whose values the boxes show.
TEST_F(OutputPageTest, EveryTabChangeStoresIntoTheWavelengthShown) {
    state->ReportOutputParam.NumOfWave = 3;
    state->ReportOutputParam.Direction = 0;
    auto page = Page();
    page->show();
    QApplication::setActiveWindow(page.get());
    QTabBar* strip = page->TabStripWaveSetting;
    ASSERT_EQ(strip->count(), 3);
    QLineEdit* box = page->ETWarn[0];
    if (!page->ChkWarn[0]->isChecked()) page->ChkWarn[0]->click();
    ASSERT_TRUE(box->isEnabled());

    box->setText(QStringLiteral("1.5"));
    testing_qt::Key(strip, Qt::Key_Right);
    EXPECT_EQ(strip->currentIndex(), 1);
    EXPECT_EQ(page->CurWaveTab, 2);
    box->setText(QStringLiteral("2.5"));
    QWheelEvent down(QPointF(5, 5), strip->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(strip, &down);
    EXPECT_EQ(strip->currentIndex(), 2);
    EXPECT_EQ(page->CurWaveTab, 3);
    box->setText(QStringLiteral("3.5"));
    ClickTab(strip, 0);
    EXPECT_EQ(page->CurWaveTab, 1);
    EXPECT_EQ(box->text(), QStringLiteral("1.500"));

    // A value out of range in the focused box: the click shows the range
    // message and the strip stays on the first wavelength.
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->setText(QStringLiteral("-"));
    {
        platform::MsgBoxScript boxes;
        ClickTab(strip, 2);
        EXPECT_EQ(boxes.Shown().size(), 1u);
    }
    EXPECT_EQ(strip->currentIndex(), 0);
    EXPECT_EQ(page->CurWaveTab, 1);
    EXPECT_EQ(box->text(), QStringLiteral("-"));
    box->setText(QStringLiteral("4.5"));
    ClickTab(strip, 2);
    EXPECT_EQ(box->text(), QStringLiteral("3.500"));

    page->StorePageValues();
    EXPECT_DOUBLE_EQ(state->ReportWaveSetting(1).Warning.SpliceLossValue, 4.5);
    EXPECT_DOUBLE_EQ(state->ReportWaveSetting(2).Warning.SpliceLossValue, 2.5);
    EXPECT_DOUBLE_EQ(state->ReportWaveSetting(3).Warning.SpliceLossValue, 3.5);
}

// Workbook checks of which the one numbered fails fails (1 available,
// 2 template there, 3 template good).
class ScriptedChecks : public WorkbookChecks {
public:
    explicit ScriptedChecks(int fails) : fails_(fails) {}
    bool IsExcelAvailable() override { return fails_ != 1; }
    bool ExistTemplateFile() override { return fails_ != 2; }
    bool CheckTemplateFile() override { return fails_ != 3; }
    void DeleteOldWorkFolders(bool) override {}

private:
    int fails_;
};

TEST_F(OutputPageTest, ExecuteOutcomes) {
    struct Case {
        const char* name;
        int device;
        bool output;
        int checkFails;  // 0 none, 1 available, 2 template missing, 3 template bad, 4 no workbook link
        bool dialogChoose;
        PageAnswer wantAnswer;  // Again: the page shows once more
        bool wantUnload;
        int wantMessage;
        bool listsKept;
    };
    const Case cases[] = {
        {"printer chosen", 0, true, 0, true, PageAnswer::Next, true, 0, true},
        {"workbook chosen", 1, true, 0, true, PageAnswer::Next, true, 0, true},
        {"nothing to output", 0, false, 0, true, PageAnswer::Cancel, true, 0, false},
        {"excel missing", 1, true, 1, true, PageAnswer::Again, true, 6506, true},
        {"template missing", 1, true, 2, true, PageAnswer::Again, true, 6514, true},
        {"template bad", 1, true, 3, true, PageAnswer::Again, true, 6515, true},
        {"no workbook link", 1, true, 4, true, PageAnswer::Again, true, 6506, true},
        {"printer cancelled", 0, true, 0, false, PageAnswer::Again, false, 0, true},
        {"save cancelled", 1, true, 0, false, PageAnswer::Again, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->ClearAllReportFileLists();
        Fill(1, 1, 2);
        ReportOutputParamVars& p = state->ReportOutputParam;
        p.InkeepSelectFiles = 0;
        p.ReportDevice = c.device;
        p.OutputWaveOn = c.output ? -1 : 0;
        p.OutputReportOn = 0;
        p.FIBERNO = 1;
        state->Job.ReportOutFile.clear();
        ScriptedChecks checks(c.checkFails);
        host.Workbooks = c.checkFails == 4 ? &NoWorkbookChecks::Instance() : static_cast<WorkbookChecks*>(&checks);
        testsupport::RecordingWizardDialogs dialogs;
        dialogs.PrinterAnswers = {c.dialogChoose};
        dialogs.SavePath = c.dialogChoose ? QStringLiteral("/made/up/out") : QString();
        host.Dialogs = &dialogs;
        QFile::remove(IniPath());
        platform::MsgBoxScript boxes;
        auto page = Page();
        page->ChkKeepFileList->setChecked(false);
        page->Answer = report_testing::kNoAnswer;
        page->OKButton->click();
        EXPECT_EQ(page->Answer, c.wantAnswer);
        EXPECT_EQ(page->UnloadRequested, c.wantUnload);
        EXPECT_TRUE(QFile::exists(IniPath()));  // written before any check
        if (c.wantMessage) {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(20000 + c.wantMessage));
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
        }
        EXPECT_EQ(state->FileLists(1, 1).Count, c.listsKept ? 2 : 0);
        if (c.device == 1 && c.wantAnswer == PageAnswer::Next) {
            EXPECT_EQ(state->Job.ReportOutFile, QStringLiteral("/made/up/out.xlsx"));
        }
        for (const QString& filter : dialogs.SaveFilters) EXPECT_EQ(filter, QStringLiteral("(*.xlsx)"));
        if (c.device == 0 && c.output) {
            EXPECT_EQ(dialogs.PrintersShown.size(), 1);
        }
    }
}

// Printing to a PDF file that exists asks once whether to replace it:
// where the system's printer dialog asks (as it does where it prints to a
// file), the page takes its answer; where it does not, the page asks.
TEST_F(OutputPageTest, AnExistingPdfIsAskedAboutOnce) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the first print");
    earlier.close();
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    host.Printer = &printer;
    host.Dialogs = &WizardDialogs::System();
    Fill(1, 1, 2);
    ReportOutputParamVars& p = state->ReportOutputParam;
    p.ReportDevice = 0;
    p.OutputWaveOn = -1;
    p.FIBERNO = 1;

    for (const bool dialogAsks : {false, true}) {
        SCOPED_TRACE(dialogAsks ? "the printer dialog asks" : "the printer dialog does not ask");
        // The printer dialog is accepted as it stands, after its own
        // question about the file where it asks one; every question is
        // answered Yes.
        int dialogs = 0, questions = 0;
        const auto answerQuestion = [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++questions;
                box->button(QMessageBox::Yes)->click();
            }
        };
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* top = QApplication::activeModalWidget();
            if (qobject_cast<QMessageBox*>(top)) {
                answerQuestion();
            } else if (auto* print = qobject_cast<QPrintDialog*>(top)) {
                ++dialogs;
                if (dialogAsks) {
                    // A timer is not run again while its own call waits.
                    QTimer::singleShot(20, answerQuestion);
                    QMessageBox::question(print, QStringLiteral("Print To File"), pdf + " already exists.");
                }
                print->accept();
            }
        });
        answer.start(20);
        platform::MsgBoxScript boxes;
        auto page = Page();
        page->Answer = report_testing::kNoAnswer;
        page->OKButton->click();
        answer.stop();
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(questions, dialogAsks ? 1 : 0);
        EXPECT_EQ(boxes.Shown().size(), dialogAsks ? 0u : 1u);
        EXPECT_EQ(page->Answer, PageAnswer::Next);
    }
}

}  // namespace
}  // namespace report
