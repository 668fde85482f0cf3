// The wizard's first two pages offscreen: the set-up page's options and
// answers, and the file selection page over a folder the test makes.
#include "report/wizard_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QTimer>
#include <QApplication>
#include <QAbstractButton>
#include <QTest>

#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "model/units.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/tests/folder_list_play.h"
#include "report/core/tests/report_fixture.h"
#include "report/tests/page_answers.h"
#include "report/report_wizard.h"
#include "testsupport/qt_app.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"
#include "ui/label_fit.h"

namespace report {
namespace {

// Fixture that builds the wizard's pages from the shared state and host and works their widgets
// directly. A test writes traces into a temporary folder or fills the file lists by hand, points
// the settings at a folder, builds a page, clicks, and then reads the outcome from the widgets,
// the lists and the settings. Since the pages work on the same state and settings, a page built
// later in a test starts from what an earlier one stored.
class WizardPagesTest : public report_testing::ReportTest {
protected:
    WizardPagesTest() {
        testing_qt::EnsureApplication();
        // The host carries the fixture's own settings, so the folder a page stores when it is left
        // is the one Folder() reads back.
        host.Settings = &settings;
        // The pages fall back to the home folder: a temporary one here.
        savedHome_ = qgetenv("HOME");
        // The environment belongs to the whole process, so the destructor puts the former HOME
        // back. Its body runs before the members are destroyed, which means HOME stops naming the
        // temporary folder before that folder is removed.
        qputenv("HOME", home.path().toUtf8());
    }
    ~WizardPagesTest() override { qputenv("HOME", savedHome_); }
    // Puts a folder into the fixed-size settings buffer as if an earlier session had remembered
    // it. The buffer is zeroed first, so a short path written over a longer one leaves no tail of
    // the old text for Folder() to read.
    void SetDataFolder(const QString& folder) {
        std::memset(settings.IniData.DataFolder, 0, sizeof settings.IniData.DataFolder);
        model::StrToByte(folder, settings.IniData.DataFolder);
    }
    QString Folder() const { return model::ByteToStr(settings.IniData.DataFolder, sizeof settings.IniData.DataFolder); }
    // Returns the texts of column 0 from top to bottom as the list shows them, so a test can check
    // the sort order as well as the contents.
    QStringList Names(const FileSelectDlg& page) const {
        QStringList names;
        for (int i = 0; i < page.FileListView->topLevelItemCount(); ++i)
            names << page.FileListView->topLevelItem(i)->text(0);
        return names;
    }
    // Makes the selection exactly the listed rows that are in `names`. A name that is not in the
    // list is passed over silently, so a misspelt one shows up later as a missing file. Names are
    // bare file names, without their folder.
    void Select(FileSelectDlg& page, const QStringList& names) {
        page.FileListView->clearSelection();
        for (int i = 0; i < page.FileListView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = page.FileListView->topLevelItem(i);
            item->setSelected(names.contains(item->text(0)));
        }
    }

    WizardHost host;
    QTemporaryDir home;

private:
    QByteArray savedHome_;
};

// The coupling of the two option groups is followed click by click: direction 1 moves the wave
// option from 0 to 1, and going back to wave option 0 moves the direction back to 0. What Next
// stores is the index of the chosen option, here 2 for the waves and 3 for the ID item.
TEST_F(WizardPagesTest, SetupOptionsCoupleAndNextStoresTheChoice) {
    state->ReportOutputParam.NumOfWave = 0;
    auto page = std::make_unique<SetupOperationDlg>(*state, host);
    EXPECT_TRUE(page->OptNumWave[0]->isChecked());
    page->OptDirection[1]->click();
    EXPECT_TRUE(page->OptNumWave[1]->isChecked());
    page->OptNumWave[0]->click();
    EXPECT_TRUE(page->OptDirection[0]->isChecked());
    page->OptNumWave[2]->click();
    page->OptUseID[3]->click();
    page->NextButton->click();
    EXPECT_EQ(page->Answer, PageAnswer::Next);
    // Next hides the page but does not destroy it, so its answer can still be read afterwards.
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(state->ReportOutputParam.NumOfWave, 2);
    EXPECT_EQ(state->ReportOutputParam.ItemUsedId, 3);
}

// Changing the wave option from 0 to 2 while a list holds a file makes Next ask message 8141.
// Cancel takes the option back to 0 and leaves the list at one file; OK empties the list and lets
// the page answer Next.
TEST_F(WizardPagesTest, CancelOf8141ShowsTheStoredOptionsAndKeepsTheLists) {
    state->ReportOutputParam.NumOfWave = 0;
    ReportFileList& l = state->FileLists(1, 1);
    std::int16_t at = 0;
    // InsertReportFile returns the position it made, counted from 1. The first insertion into an
    // empty list gives position 1, which is element 0 of FileNames.
    at = InsertReportFile(l, at);
    l.FileNames[0] = QStringLiteral("/m/a.dat");
    l.RefFile = l.FileNames[0];
    SetupOperationDlg page(*state, host);
    page.OptNumWave[2]->click();
    {
        platform::MsgBoxScript script;
        // The reply is queued before the click, because the question is asked and answered inside
        // click(). The enclosing block ends this script before the next one is made, so the count
        // of one message belongs to this click alone.
        script.Answer(platform::MsgCancel);
        page.Answer = report_testing::kNoAnswer;
        page.NextButton->click();
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].Text, platform::LoadResString(20000 + 8141));
    }
    EXPECT_TRUE(page.OptNumWave[0]->isChecked());
    EXPECT_EQ(page.Answer, report_testing::kNoAnswer);  // still open
    EXPECT_EQ(l.Count, 1);
    platform::MsgBoxScript script;
    script.Answer(platform::MsgOK);
    // Cancel has put option 0 back, so option 2 has to be clicked again; otherwise Next would find
    // no change to ask about.
    page.OptNumWave[2]->click();
    page.NextButton->click();
    EXPECT_EQ(l.Count, 0);
    EXPECT_EQ(page.Answer, PageAnswer::Next);
}

// Four files match the mask but two are listed. F01.DAT shows that the extension's case does not
// matter, notes.dat holds plain text, and F03.dat is a trace cut short; the last two are left out
// without a message.
TEST_F(WizardPagesTest, TheFilePageListsReadableTracesWithTheirTexts) {
    WriteTrace(QStringLiteral("F02.dat"), {}, 1550);
    WriteTrace(QStringLiteral("F01.DAT"), {}, 1310);
    {
        QFile text(dir.filePath(QStringLiteral("notes.dat")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a trace");
    }
    {
        QFile cut(dir.filePath(QStringLiteral("F03.dat")));
        QFile whole(dir.filePath(QStringLiteral("F02.dat")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        // The first 40 bytes of a good trace: the file begins as a trace should and then ends
        // early, which is a different failure from notes.dat, where the contents are wrong from
        // the first byte.
        cut.write(whole.read(40));
    }
    SetDataFolder(dir.path());
    // The date format is chosen before the page fills its list, since the texts of the rows are
    // made at that moment.
    settings.DateFormat = 1;
    model::SetUnitFormat(*ws);
    state->ReportOutputParam.NumOfWave = 2;
    state->ReportOutputParam.ItemUsedId = 0;
    FileSelectDlg page(*state, host);
    page.SelectFileDlgInit();
    // F02.dat was written first, so this order comes from sorting by name and not from the order
    // in which the files were made.
    EXPECT_EQ(Names(page), (QStringList{QStringLiteral("F01.DAT"), QStringLiteral("F02.dat")}));
    EXPECT_EQ(page.FileListView->columnWidth(0), 180);
    EXPECT_EQ(page.FileListView->columnWidth(2), 0);
    EXPECT_EQ(page.FileListView->topLevelItem(0)->text(3), QStringLiteral("1310"));
    // The date text is a three-letter month, a two-digit day and a four-digit year, then hours and
    // minutes.
    EXPECT_TRUE(page.FileListView->topLevelItem(0)->text(1).contains(
        QRegularExpression(QStringLiteral("^[A-Z][a-z]{2}-\\d\\d-\\d{4} \\d\\d:\\d\\d$"))));
    // Header clicks reverse the order each time.
    page.FileListView->header()->sectionClicked(3);
    // One direction is shared by the columns. The list starts ascending by name; the click on
    // column 3 turns it to descending, so 1550 comes before 1310 and F02.dat leads; the click on
    // column 0 turns it back to ascending, so F01.DAT leads.
    EXPECT_EQ(Names(page).front(), QStringLiteral("F02.dat"));
    page.FileListView->header()->sectionClicked(0);
    EXPECT_EQ(Names(page).front(), QStringLiteral("F01.DAT"));
    // A refused mask goes back to "*.dat"; the list refreshes again later.
    page.TBPathMaskText->setText(QStringLiteral("sub/*.dat"));
    page.BPathMask->click();
    EXPECT_EQ(page.TBPathMaskText->text(), QStringLiteral("*.dat"));
    EXPECT_EQ(Names(page).size(), 2);
    // The status bar.
    Select(page, {QStringLiteral("F01.DAT")});
    // Selecting a row from code does not send itemClicked, so the signal the status bar follows is
    // sent by hand.
    page.FileListView->itemClicked(page.FileListView->topLevelItem(0), 0);
    EXPECT_EQ(page.StatusPanel[0]->text(), dir.filePath(QStringLiteral("F01.DAT")));
    EXPECT_TRUE(page.StatusPanel[2]->text().startsWith(QStringLiteral("WL:1310nm DR:")));
    EXPECT_TRUE(page.StatusPanel[2]->text().contains(QRegularExpression(QStringLiteral("km PW:\\d+ns$"))))
        << page.StatusPanel[2]->text().toStdString();
}

// Adding a file to an empty list also makes it the reference, and its wavelength becomes the
// caption of the tab. Red marks a file that is in the lists of the wavelength on show, so the same
// row can be red on one tab and black on another.
TEST_F(WizardPagesTest, AddingColoursTheListAndTabsFollowTheWavelengths) {
    WriteTrace(QStringLiteral("a1310.dat"), {}, 1310);
    WriteTrace(QStringLiteral("b1550.dat"), {}, 1550);
    SetDataFolder(dir.path());
    state->ReportOutputParam.NumOfWave = 2;
    state->ReportOutputParam.Direction = 1;
    FileSelectDlg page(*state, host);
    page.SelectFileDlgInit();
    EXPECT_FALSE(page.NextButton->isEnabled());
    Select(page, {QStringLiteral("a1310.dat")});
    page.CmdAdd[0]->click();
    EXPECT_EQ(page.LbRefFiber[0]->text(), QStringLiteral("a1310.dat"));
    EXPECT_EQ(page.TargetWaveTabStrip->tabText(0), QStringLiteral("1310nm"));
    EXPECT_EQ(page.FileListView->topLevelItem(0)->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(page.FileListView->topLevelItem(1)->foreground(0).color(), QColor(Qt::black));
    // Another tab recolours for its own lists.
    page.TargetWaveTabStrip->setCurrentIndex(1);
    // Tabs count from 0 and wavelengths from 1, so tab 1 is wavelength 2. Its lists are still
    // empty, which is why its caption stays "Wave 2" instead of a number of nanometres.
    EXPECT_EQ(page.Sel.TargetWave, 2);
    EXPECT_EQ(page.FileListView->topLevelItem(0)->foreground(0).color(), QColor(Qt::black));
    EXPECT_EQ(page.TargetWaveTabStrip->tabText(1), QStringLiteral("Wave 2"));
    // Delete All on wavelength 1 empties its reference.
    page.TargetWaveTabStrip->setCurrentIndex(0);
    page.CmdDelAll->click();
    EXPECT_TRUE(page.LbRefFiber[0]->text().isEmpty());
    EXPECT_FALSE(page.NextButton->isEnabled());
}

// One file, t1, goes to B->A and six, t2 to t7, to A->B, so Next finds 6 against 1 and shows
// message 8145. The page then moves to the last file of the longer list and stays open.
TEST_F(WizardPagesTest, NextChecksTheCountsAndStoresTheFolder) {
    QStringList names;
    // WriteTrace returns the whole path; the part after the last slash is kept because Select()
    // and the slot labels work with bare file names.
    for (int i = 1; i <= 7; ++i) names << WriteTrace(QStringLiteral("t%1.dat").arg(i), {}, 1310).section('/', -1);
    SetDataFolder(dir.path());
    state->ReportOutputParam.NumOfWave = 0;
    state->ReportOutputParam.Direction = 1;
    FileSelectDlg page(*state, host);
    page.SelectFileDlgInit();
    Select(page, names.mid(0, 1));
    page.CmdAdd[1]->click();
    Select(page, names.mid(1, 6));
    page.CmdAdd[0]->click();
    EXPECT_EQ(state->FileLists(1, 1).Count, 6);
    Select(page, names.mid(0, 1));
    page.CmdAdd[0]->click();  // already in B->A: skipped
    EXPECT_EQ(state->FileLists(1, 1).Count, 6);
    {
        platform::MsgBoxScript script;
        page.Answer = report_testing::kNoAnswer;
        page.NextButton->click();
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].Text, platform::LoadResString(20000 + 8145));
    }
    // A side has five slots, numbered 0 to 4 for A->B. The last file is at position 6, so the
    // slots must scroll by one to show positions 2 to 6, which puts t7.dat in slot 4.
    EXPECT_EQ(page.Sel.SelectedSlot, 4);
    EXPECT_EQ(page.LSelectFileA[4]->text(), names[6]);
    EXPECT_EQ(page.Answer, report_testing::kNoAnswer);  // still open

    // The settings are given values the page would not write by itself, so that a folder equal to
    // dir.path() afterwards can only come from the page storing it.
    SetDataFolder(QStringLiteral("/elsewhere"));
    // The three bytes are the two letters and the closing zero.
    std::memcpy(settings.IniData.DataDrive, "xy", 3);
    page.PrevButton->click();
    EXPECT_EQ(page.Answer, PageAnswer::Back);
    EXPECT_EQ(Folder(), dir.path());
    EXPECT_STREQ(settings.IniData.DataDrive, "xy");
    platform::MsgBoxScript script;  // the lists still differ: 8145 again
    // Next empties DataDrive although the count check stops it again, whereas Back stored the
    // folder and left the "xy" alone. The drive is therefore stored whether or not the page goes
    // on.
    page.NextButton->click();
    EXPECT_STREQ(settings.IniData.DataDrive, "");  // a folder here names no drive
}

// The remembered folder away for the moment (a disc or share): the page
// shows the home folder in its place and keeps the remembered one, unless the
// user goes to another folder.
TEST_F(WizardPagesTest, AMissingRememberedFolderIsKept) {
    // This folder is never created, so both rounds start from a remembered folder that cannot be
    // opened. The first round leaves the page untouched and must find that path still stored; the
    // second goes to another folder and must find that one stored.
    const QString gone = dir.filePath(QStringLiteral("gone"));
    for (const bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere);
        SetDataFolder(gone);
        state->ReportOutputParam.NumOfWave = 1;
        FileSelectDlg page(*state, host);
        page.SelectFileDlgInit();
        if (elsewhere) page.DirSelect->SetPath(dir.path());
        page.PrevButton->click();
        EXPECT_EQ(page.Answer, PageAnswer::Back);
        EXPECT_EQ(Folder(), elsewhere ? dir.path() : gone);
    }
}

// Opening the page on a missing folder must not prune the lists, and neither must the loss of a
// listed file. The page is filled twice: first with the trace still on disk, then with the trace
// deleted, and the count stays at one both times.
TEST_F(WizardPagesTest, AMissingStartFolderLeavesEveryListIntact) {
    const QString a = WriteTrace(QStringLiteral("a.dat"), {}, 1310);
    state->ReportOutputParam.NumOfWave = 1;
    ReportFileList& l = state->FileLists(1, 1);
    std::int16_t at = 0;
    at = InsertReportFile(l, at);
    l.FileNames[0] = a;
    l.RefFile = a;
    SetDataFolder(dir.filePath(QStringLiteral("gone")));
    FileSelectDlg page(*state, host);
    page.SelectFileDlgInit();
    // This is the temporary home folder, because the fixture's constructor has pointed HOME at it.
    EXPECT_EQ(page.DirSelect->Path(), home.path());
    EXPECT_EQ(l.Count, 1);
    ASSERT_TRUE(QFile::remove(a));
    page.SelectFileDlgInit();
    EXPECT_EQ(l.Count, 1);
    // With the reference trace gone there is no wavelength to read, so the caption falls back to
    // the numbered form.
    EXPECT_EQ(page.TargetWaveTabStrip->tabText(0), QStringLiteral("Wave 1"));
}

TEST_F(WizardPagesTest, TheLinkShowsThePagesAndUnloadsThem) {
    ReportWizard wizard(*ws, settings);
    SetDataFolder(dir.path());
    // SetupOperationDlg() shows the page modally and returns when the page has answered, so the
    // click on Cancel must be arranged beforehand. Without it the call would wait for a user.
    ui::ModalDialogScript script([&](QDialog& d) {
        if (auto* s = qobject_cast<SetupOperationDlg*>(&d)) s->CancelButton->click();
    });
    EXPECT_EQ(wizard.SetupOperationDlg(), PageAnswer::Cancel);
    EXPECT_FALSE(wizard.SetupPage);
    EXPECT_FALSE(wizard.PageLoaded(1));
    // Filling the file page loads it without showing it, and it stays loaded until it is unloaded
    // by its number. The set-up page, by contrast, was already gone when its modal call returned.
    wizard.SelectFileDlgInit();
    EXPECT_TRUE(wizard.PageLoaded(2));
    EXPECT_TRUE(wizard.FilePage->isEnabled());
    wizard.UnloadReportPage(2);
    EXPECT_FALSE(wizard.PageLoaded(2));
}

// Every caption of the three pages shows whole at the three window sizes in
// both languages: a label's widest line, a check box's or option button's
// caption with its indicator, a push button's caption with a margin, each
// inside its control, and each control inside its parent.
TEST_F(WizardPagesTest, EveryCaptionOfThePagesShowsWhole) {
    WriteTrace(QStringLiteral("a.dat"), {}, 1310);
    SetDataFolder(dir.path());
    state->ReportOutputParam.NumOfWave = 2;
    // Faults are gathered here and reported together at the end, so one run names each caption
    // that is cut in each language and size instead of stopping at the first.
    QStringList cut;
    auto check = [&cut](QDialog& page, const QString& where) {
        for (QWidget* w : page.findChildren<QWidget*>()) {
            // The pages are not shown in this test, so isVisible() would be false throughout;
            // isVisibleTo() tells whether a control would appear once its page does. Controls
            // placed left of the page's edge count as hidden.
            if (w->isWindow() || !w->isVisibleTo(&page) || w->x() < 0) continue;
            int need = 0;
            if (auto* l = qobject_cast<QLabel*>(w)) {
                need = ui::CaptionLineWidth(*l, l->text());
            } else if (auto* b = qobject_cast<QPushButton*>(w)) {
                // A push button is also a QAbstractButton, so this case has to come before the
                // general one. That one measures by the size hint, which takes in the indicator of
                // a check box or option button.
                need = ui::CaptionLineWidth(*b, b->text()) + 4;
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                if (!b->text().isEmpty()) need = b->sizeHint().width();
            } else {
                continue;
            }
            const QString name = where + QLatin1Char(' ') + w->objectName();
            if (need > w->width()) cut << QStringLiteral("%1: %2 > %3").arg(name).arg(need).arg(w->width());
            // right() is x + width - 1. In a parent 100 wide, a control 10 wide at x 90 has its
            // right edge at 99 and passes; at x 91 the edge is 100 and it is reported.
            if (w->geometry().right() >= w->parentWidget()->width()) cut << name + QStringLiteral(": past its parent");
            // An option's circle or a check box's box stays inside its
            // group's frame, clear of the title over the frame's top edge.
            auto* b = qobject_cast<QAbstractButton*>(w);
            auto* group = qobject_cast<QGroupBox*>(w->parentWidget());
            if (b && group && !qobject_cast<QPushButton*>(b)) {
                QStyleOptionButton option;
                option.initFrom(b);
                const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
                // The style gives the indicator's place relative to the button, while the group's
                // contentsRect() is in the group's own coordinates, so the rectangle is moved by
                // the button's position before the two are compared.
                const QRect box =
                    b->style()
                        ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                         &option, b)
                        .translated(b->pos());
                if (!group->contentsRect().contains(box)) cut << name + QStringLiteral(": cut by its group's frame");
            }
        }
    };
    // Two languages, three sizes and two directions make 12 rounds with three pages in each.
    // Language, font and size are set before a page is built, since the page is laid out with
    // them.
    for (const int lang : {10000, 20000}) {
        for (const int size : {0, 1, 2}) {
            ws->LangOffset = lang;
            ui::WindowLook look;
            look.SetCommonFont(lang, size);
            look.SetSizeMode(size);
            host.Look = &look;
            const QString where = QStringLiteral("%1 size %2").arg(lang == 10000 ? "JA" : "EN").arg(size);
            for (const int direction : {0, 1}) {
                state->ReportOutputParam.Direction = static_cast<std::int16_t>(direction);
                SetupOperationDlg setup(*state, host);
                check(setup, where);
                FileSelectDlg files(*state, host);
                files.SelectFileDlgInit();
                check(files, where);
                ReportOutputParamDlg output(*state, host);
                check(output, where);
            }
            // `look` ends with this round, so the host must not keep its address. The pages that
            // used it are already destroyed, as they belong to the inner loop.
            host.Look = nullptr;
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// The wizard run as a user runs it, many times: each page is shown once per
// showing (never shown and hidden again before its modal showing, which a
// window manager can leave unmapped), and while the owner window is disabled
// a page is always on screen.
TEST_F(WizardPagesTest, EveryPageShowsOnceAndIsOnScreenWhileTheOwnerIsDisabled) {
    WriteTrace(QStringLiteral("a.dat"), {}, 1310);
    SetDataFolder(dir.path());
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    ReportWizard wizard(*ws, settings, WizardWindow{&owner});

    // S shown, H hidden, T a tick of the user's timer while the page is the
    // modal window; every showing must see a tick before it hides.
    QStringList log;
    QStringList faults;
    // Installed on the application, this filter sees the events of every object, so the cast picks
    // out the wizard's pages. It returns false to let the events go on to their widgets; returning
    // true would stop the pages from getting them.
    struct ShowLog : QObject {
        QStringList* Log = nullptr;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (dynamic_cast<WizardPage*>(o) && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
                *Log << (e->type() == QEvent::Show ? QStringLiteral("S:") : QStringLiteral("H:")) + o->objectName();
            return false;
        }
    } showLog;
    showLog.Log = &log;
    qApp->installEventFilter(&showLog);

    int run = 0;
    // Counts visits to the file page in even runs: visit 1 goes back, visit 2 cancels. In odd runs
    // the test of `run` fails first, the counter is not touched, and the first visit cancels.
    int fileVisits = 0;
    QTimer user;
    user.setInterval(1);
    // Run() returns when the wizard has ended, so the clicks must come from inside its modal
    // loops, which this timer does. In a tick the fault check comes first, then the log entry,
    // then the click; the entry must precede the click, because the click hides the page and the
    // log is checked for a tick before that hide.
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* page = dynamic_cast<WizardPage*>(modal);
        if (!owner.isEnabled() && !(page && page->isVisible()))
            faults << QStringLiteral("run %1: the owner is disabled and no page is on screen").arg(run);
        if (!page || !page->isVisible()) return;
        log << QStringLiteral("T:") + page->objectName();
        if (auto* setup = qobject_cast<SetupOperationDlg*>(page)) {
            setup->NextButton->click();
        } else if (auto* files = qobject_cast<FileSelectDlg*>(page)) {
            // Every other run goes back once before it cancels.
            if (run % 2 == 0 && ++fileVisits == 1)
                files->PrevButton->click();
            else
                files->CancelButton->click();
        }
    });
    user.start();
    platform::MsgBoxScript boxes;
    for (run = 0; run < 50; ++run) {
        fileVisits = 0;
        // The owner is disabled around the whole run, as a caller of the wizard would do, so a gap
        // between two pages is seen by a tick that falls into it.
        owner.setEnabled(false);
        wizard.Run();
        owner.setEnabled(true);
    }
    user.stop();
    qApp->removeEventFilter(&showLog);

    // The streamed part is evaluated when the check fails and not otherwise, so first() is not
    // called on an empty list.
    EXPECT_TRUE(faults.isEmpty()) << faults.first().toStdString();
    EXPECT_TRUE(boxes.Shown().empty());
    int showings = 0;
    QString open;  // the page shown and not yet hidden
    bool ticked = false;
    // Replays the log: S opens a page and clears the tick, T for the open page sets it, and H for
    // that page requires it and closes the page. Thus "S T H" passes, "S H" fails, and "S S" fails
    // as two pages at once. A hide of a page that is not open is ignored.
    for (const QString& entry : log) {
        const QString name = entry.mid(2);
        if (entry.startsWith(QLatin1String("S:"))) {
            EXPECT_TRUE(open.isEmpty()) << "shown over another page: " << name.toStdString();
            open = name;
            ticked = false;
            ++showings;
        } else if (entry.startsWith(QLatin1String("T:"))) {
            ticked = ticked || name == open;
        } else if (name == open) {
            ASSERT_TRUE(ticked) << "shown and hidden again before its modal showing: " << name.toStdString();
            open.clear();
        }
    }
    // 50 runs: set-up, files, and on every other run set-up and files again.
    EXPECT_EQ(showings, 50 * 2 + 25 * 2);
}

}  // namespace
}  // namespace report

namespace report {
namespace {

// Wavelengths 1 and 2 both have three files and wavelength 3 has two. On such a tie the page goes
// to the first of the longest lists, so Next must turn to wavelength 1 and select its position 3,
// which is slot 2 with no scrolling.
TEST_F(WizardPagesTest, UnequalListsShowTheLongestListsWavelengthAndLastFile) {
    SetDataFolder(dir.path());
    state->ReportOutputParam.NumOfWave = 3;
    const int counts[3] = {3, 3, 2};
    for (int w = 1; w <= 3; ++w) {
        ReportFileList& l = state->FileLists(w, 1);
        for (int i = 1; i <= counts[w - 1]; ++i) {
            // Starting from 0 in each pass puts the new file at the end of the list, so the files
            // end up in the order 1, 2, 3; the returned position says where the name belongs.
            std::int16_t at = 0;
            at = InsertReportFile(l, at);
            l.FileNames[static_cast<std::size_t>(at - 1)] = QStringLiteral("/m/w%1_%2.dat").arg(w).arg(i);
        }
        l.RefFile = l.FileNames[0];
    }
    FileSelectDlg page(*state, host);
    page.SelectFileDlgInit();
    // The page is put on the shortest list first, so that the move to wavelength 1 can be seen.
    page.TargetWaveTabStrip->setCurrentIndex(2);
    EXPECT_EQ(page.Sel.TargetWave, 3);
    platform::MsgBoxScript script;
    page.Answer = report_testing::kNoAnswer;
    page.NextButton->click();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].Text, platform::LoadResString(20000 + 8145));
    EXPECT_EQ(page.Sel.TargetWave, 1);
    EXPECT_EQ(page.TargetWaveTabStrip->currentIndex(), 0);
    EXPECT_EQ(page.Sel.SelectedSlot, 2);
    EXPECT_EQ(page.LSelectFileA[2]->text(), QStringLiteral("w1_3.dat"));
    EXPECT_EQ(page.Answer, report_testing::kNoAnswer);  // still open
}

TEST_F(WizardPagesTest, ADriveThatIsNotReadyAsksAndGoesBackToTheLastDrive) {
    SetDataFolder(dir.path());
    const QString gone = dir.filePath(QStringLiteral("gone"));
    // The volumes are handed in, so the test does not depend on the machine's drives. The second
    // one's folder does not exist, which makes it the drive that is not ready.
    FileSelectDlg page(*state, host, {platform::Volume{dir.path(), QString()}, platform::Volume{gone, QString()}});
    page.SelectFileDlgInit();
    ASSERT_EQ(page.DriveSelect->Drive(), dir.path());
    platform::MsgBoxScript script;
    // Retry tries the same drive again, fails again and so asks a second time; Cancel then returns
    // to the first drive. That makes two messages for one change of the drive box.
    script.Answer(platform::MsgRetry).Answer(platform::MsgCancel);
    page.DriveSelect->setCurrentIndex(1);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[0].Text, platform::LoadResString(20000 + 8018));
    EXPECT_EQ(script.Shown()[0].Buttons, platform::MsgButtons::RetryCancel);
    EXPECT_EQ(page.DriveSelect->Drive(), dir.path());
    EXPECT_EQ(page.DirSelect->Path(), dir.path());
}

// Sends a drag event of `type` with `data` to the widget at y; returns
// whether it was accepted.
bool SendDrag(QWidget* w, QEvent::Type type, const QMimeData& data, int y = 5) {
    if (type == QEvent::DragEnter) {
        QDragEnterEvent e(QPoint(5, y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    }
    if (type == QEvent::DragMove) {
        QDragMoveEvent e(QPoint(5, y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    }
    // Qt delivers a drop only to a widget that took the drag's entry.
    if (!SendDrag(w, QEvent::DragEnter, data, y)) return false;
    QDropEvent e(QPointF(5, y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

// With the scroll bar at v, slot s of a side shows position v + s + 1, where s is 0 to 4; the B->A
// side uses labels 5 to 9 for the same rows. A drop on a filled slot replaces files from there on,
// while a drop into a gap inserts and moves the later files down.
TEST_F(WizardPagesTest, DraggedFilesLandOnSlotsGapsAndReferenceLabels) {
    QStringList t, u;
    for (int i = 1; i <= 12; ++i)
        t << WriteTrace(QStringLiteral("t%1.dat").arg(i, 2, 10, QLatin1Char('0')), {}, 1310).section('/', -1);
    for (int i = 1; i <= 6; ++i) u << WriteTrace(QStringLiteral("u%1.dat").arg(i), {}, 1310).section('/', -1);
    SetDataFolder(dir.path());
    state->ReportOutputParam.NumOfWave = 1;
    state->ReportOutputParam.Direction = 1;
    FileSelectDlg page(*state, host);
    page.SelectFileDlgInit();
    Select(page, t.mid(0, 6));
    page.CmdAdd[0]->click();
    Select(page, u.mid(0, 4));
    page.CmdAdd[1]->click();
    const ReportFileList& ab = state->FileLists(1, 1);
    const ReportFileList& ba = state->FileLists(1, 2);
    ASSERT_EQ(ab.Count, 6);
    ASSERT_EQ(ba.Count, 4);
    // Positions count from 1, as in the comments below, so position 4 is element 3.
    auto name = [](const ReportFileList& l, int pos) {
        return l.FileNames[static_cast<std::size_t>(pos - 1)].section('/', -1);
    };

    // A drag from elsewhere (file URLs) is refused everywhere.
    QMimeData external;
    external.setUrls({QUrl::fromLocalFile(dir.filePath(t[6]))});
    page.DragFiles = t.mid(6, 3);
    // The dropped files are read from the page's own fields and not from the drag's data. They are
    // filled in here too, so a foreign drag that was wrongly taken would change the counts.
    page.DragCount = 3;
    for (QWidget* w :
         std::initializer_list<QWidget*>{page.LSelectFileA[3], page.LbRefFiber[0], page.SelectFileFrame[1]}) {
        EXPECT_FALSE(SendDrag(w, QEvent::DragEnter, external));
        QDropEvent e(QPointF(5, 5), Qt::CopyAction, &external, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        EXPECT_FALSE(e.isAccepted());
    }
    EXPECT_EQ(ab.Count, 6);
    EXPECT_EQ(ba.Count, 4);

    QMimeData ours;
    // The format's name alone marks the drag as the page's own; its data is empty.
    ours.setData(QString::fromLatin1(FileSelectDlg::FileSelectFormat), QByteArray());
    // Three files on the filled slot of position 4 replace 4 to 6.
    page.FileSelectVScroll->setValue(0);
    EXPECT_TRUE(SendDrag(page.LSelectFileA[3], QEvent::Drop, ours));
    ASSERT_EQ(ab.Count, 6);
    EXPECT_EQ(name(ab, 4), t[6]);
    EXPECT_EQ(name(ab, 6), t[8]);
    // On the empty slot after file 6 they become 7 to 9.
    page.FileSelectVScroll->setMaximum(5);
    // The maximum had to be raised first, since a scroll bar limits its value to its range. At 2,
    // slot 4 shows position 2 + 4 + 1 = 7, the first free place after the six files.
    page.FileSelectVScroll->setValue(2);
    ASSERT_TRUE(page.LSelectFileA[4]->text().isEmpty());
    page.DragFiles = t.mid(9, 3);
    EXPECT_TRUE(SendDrag(page.LSelectFileA[4], QEvent::Drop, ours));
    ASSERT_EQ(ab.Count, 9);
    EXPECT_EQ(name(ab, 7), t[9]);
    EXPECT_EQ(name(ab, 9), t[11]);

    // Two files in the B->A gap between rows 2 and 3 land at 3 and 4.
    page.FileSelectVScroll->setValue(0);
    // Label 6 is row 2 of the B->A side. The point tested lies just below it, in the gap before
    // row 3, and GapZone() names the gap by the row above it.
    const QRect row2 = page.LSelectFileA[6]->geometry();
    const int y = row2.y() + row2.height() + 1;
    ASSERT_EQ(page.GapZone(1, y), 2);
    page.DragFiles = u.mid(4, 2);
    page.DragCount = 2;
    EXPECT_TRUE(SendDrag(page.SelectFileFrame[1], QEvent::Drop, ours, y));
    ASSERT_EQ(ba.Count, 6);
    EXPECT_EQ(name(ba, 3), u[4]);
    EXPECT_EQ(name(ba, 4), u[5]);
    // The file that was third has moved to position 5, which shows that the two were inserted and
    // did not replace it. The selection goes to the first of them, at position 3, which is label 5
    // + 2 = 7.
    EXPECT_EQ(name(ba, 5), u[2]);
    EXPECT_EQ(page.Sel.SelectedSlot, 7);

    // Several files on a reference label set only the first.
    page.DragFiles = {t[1], t[2]};
    EXPECT_TRUE(SendDrag(page.LbRefFiber[0], QEvent::Drop, ours));
    EXPECT_EQ(ab.RefFile.section('/', -1), t[1]);
    EXPECT_EQ(ab.Count, 9);

    // Moving from label 4 to label 5 leaves only label 5 highlighted.
    const QColor drag(0xFF, 0x00, 0x80);
    SendDrag(page.LSelectFileA[4], QEvent::DragEnter, ours);
    EXPECT_EQ(page.LSelectFileA[4]->palette().color(QPalette::Window), drag);
    // No leave event is sent to label 4, so the entry into label 5 must itself take the highlight
    // off the former label.
    SendDrag(page.LSelectFileA[5], QEvent::DragEnter, ours);
    EXPECT_NE(page.LSelectFileA[4]->palette().color(QPalette::Window), drag);
    EXPECT_EQ(page.LSelectFileA[5]->palette().color(QPalette::Window), drag);
}

TEST_F(WizardPagesTest, TheFolderListOpensOnDoubleClickOrEnter) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/deeper")));
    SetDataFolder(dir.path());
    FileSelectDlg page(*state, host);
    page.SelectFileDlgInit();
    page.show();
    page.activateWindow();
    // Key presses go to the focused widget, and focus needs an active window; offscreen there may
    // be no window manager to activate it.
    QApplication::setActiveWindow(&page);
    ASSERT_EQ(page.DirSelect->Path(), dir.path());
    testing_widgets::ExpectClickHighlightsDoubleClickAndEnterOpen(*page.DirSelect);
    page.close();
}

// The keyboard reaches the folder tree, the drive box and the file list:
// Tab goes round the page through them and leaves the list again, Ctrl+A
// selects every file, and typing in the drive box chooses a volume by its
// name.
TEST_F(WizardPagesTest, TheKeyboardReachesTheFolderTreeDriveBoxAndFileList) {
    WriteTrace(QStringLiteral("F01.dat"), {}, 1310);
    WriteTrace(QStringLiteral("F02.dat"), {}, 1550);
    const QString stick = dir.filePath(QStringLiteral("zeta"));
    ASSERT_TRUE(QDir().mkpath(stick));
    SetDataFolder(dir.path());
    FileSelectDlg page(*state, host, {platform::Volume{dir.path(), QString()}, platform::Volume{stick, "STICK"}});
    page.SelectFileDlgInit();
    page.show();
    page.activateWindow();
    QApplication::setActiveWindow(&page);

    QStringList chain;
    page.TBPathMaskText->setFocus();
    // Sixteen steps take Tab more than once round the page. The file list must turn up exactly
    // twice: a list that swallowed Tab would fill the rest of the chain, and one that Tab passed
    // by would be missing.
    for (int i = 0; i < 16; ++i) {
        chain << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QStringList lower = {QStringLiteral("DirSelect"),      QStringLiteral("DriveSelect"),
                               QStringLiteral("TBPathMaskText"), QStringLiteral("BPathMask"),
                               QStringLiteral("FileListView"),   QStringLiteral("PrevButton")};
    const qsizetype at = chain.indexOf(lower[0]);
    ASSERT_GE(at, 0) << chain.join(' ').toStdString();
    EXPECT_EQ(chain.mid(at, lower.size()), lower) << chain.join(' ').toStdString();
    EXPECT_EQ(chain.count(QStringLiteral("FileListView")), 2) << chain.join(' ').toStdString();
    page.FileListView->setFocus();
    // Shift+Tab reaches a widget as Key_Backtab, so that key is sent.
    QTest::keyClick(page.FileListView, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), page.BPathMask);

    page.FileListView->setFocus();
    QTest::keyClick(page.FileListView, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(page.FileListView->selectedItems().size(), 2);
    // Any other key is still discarded.
    QTest::keyClick(page.FileListView, Qt::Key_Down);
    EXPECT_EQ(page.FileListView->selectedItems().size(), 2);

    page.DriveSelect->setFocus();
    // The second volume is found by its folder name "zeta" here and by its label "STICK" further
    // down. The slash goes back to the first volume, which has no label and whose path begins with
    // that character. The folder list follows the drive chosen.
    QTest::keyClick(page.DriveSelect, Qt::Key_Z);
    EXPECT_EQ(page.DriveSelect->Drive(), stick);
    EXPECT_EQ(page.DirSelect->Path(), stick);
    QTest::keyClick(page.DriveSelect, Qt::Key_Slash);
    EXPECT_EQ(page.DriveSelect->Drive(), dir.path());
    QTest::keyClick(page.DriveSelect, Qt::Key_S, Qt::ShiftModifier);
    EXPECT_EQ(page.DriveSelect->Drive(), stick);
    page.close();
}

}  // namespace
}  // namespace report
