// The batch file selection, offscreen over a made-up folder tree: the
// Shift ranges, click and drag, adding with the limit, typed names and
// patterns, and OK in both modes with the save check, the text options, the
// folder browser and the runner answered by script.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>

#include "batch/batch_dialogs.h"
#include "batch/batch_file_selection.h"
#include "batch/core/file_selection.h"
#include "mainwindow/core/links.h"
#include "mainwindow/core/settings.h"
#include "batch/core/tests/scripted_fiber_set.h"
#include "batch/tests/batch_window_roles.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/multi_select_list.h"
#include "platform/widgets/tests/folder_list_play.h"
#include "testsupport/qt_app.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace {

// The save check and the text options answer what the test sets.
class ScriptedOutput : public mainwindow::OutputLink {
public:
    explicit ScriptedOutput(model::Workspace& ws) : ws_(ws) {}
    // Logged before answering, so a test can tell that the check was not asked at all from a check
    // that let OK go on.
    model::DlgResult WvBrkChk() override {
        Calls << QStringLiteral("WvBrkChk");
        return CheckAnswer;
    }
    model::DlgResult ShowTextClipBatch() override {
        Calls << QStringLiteral("ShowTextClipBatch");
        return TextAnswer;
    }
    // Names of the link calls in the order they came. It grows over several Show() calls of one
    // test, so a test that expects no call in a later step clears it first.
    QStringList Calls;
    model::DlgResult CheckAnswer = model::DlgYes;
    model::DlgResult TextAnswer = model::DlgChanged;

private:
    model::Workspace& ws_;
};

// The runner reads the open dialog's list.
class RecordingBatch : public batch::BatchDialogs {
public:
    using BatchDialogs::BatchDialogs;
    // The entries are copied here, while the dialog is still open, because the tests look at them
    // after Show() has returned. Without a run Listed keeps its former value, so Runs is what
    // tells whether the runner was reached.
    void BpDlg() override {
        ++Runs;
        if (Conti()) Listed = Conti()->Entries();
    }
    int Runs = 0;
    QStringList Listed;
};

// Each test gets a new fixture and so its own folder tree: "one" holds nine .dat files, one .sor,
// one .txt and a subfolder, "two" a single f0.dat. With the *.dat pattern row n of the file list
// is f<n>.dat; with all files shown g.sor is row 9 and h.txt row 10. The f0.dat in both folders
// lets a test see that an entry carries its folder and not just the name.
class ContiDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        // A failed ASSERT in SetUp makes the framework skip the test body, so no test plays on a
        // half-built tree.
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("one/sub")));
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("two")));
        for (const char* name : {"f0.dat", "f1.dat", "f2.dat", "f3.dat", "f4.dat", "f5.dat", "f6.dat", "f7.dat",
                                 "f8.dat", "g.sor", "h.txt"})
            Touch(QStringLiteral("one/") + QLatin1String(name));
        Touch(QStringLiteral("two/f0.dat"));
        std::memset(&ini, 0, sizeof ini);
        // The remembered folder has to be in the block before a dialog is shown, as that is where
        // the dialog opens.
        model::StrToByte(One(), ini.DataFolder);
        look.SetCommonFont(20000, 0, {});
        output = std::make_shared<ScriptedOutput>(ws);
        dialogs = std::make_unique<RecordingBatch>(ws, settings, look, roles.Window(), fibers, *output, nullptr);
    }
    // rel is relative to root and its folder must exist already, as opening a file for writing
    // creates no folders. ASSERT_TRUE returns from the function it stands in, which is why this
    // helper returns void.
    void Touch(const QString& rel) {
        QFile f(root + QLatin1Char('/') + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString One() const { return root + QStringLiteral("/one"); }
    // Shows the dialog through the link; `act` plays the user.
    // Returns the selection's answer.
    model::DlgResult Show(const std::function<void(batch::ContiDlg&)>& act) {
        // The script has to be in place before ContiDlg() is called, because that call returns
        // when the dialog closes. So act must end by closing the dialog with OK or Cancel. The
        // cast to a reference throws if another dialog turns up, instead of handing on a null
        // pointer.
        ui::ModalDialogScript script([&](QDialog& d) { act(dynamic_cast<batch::ContiDlg&>(d)); });
        return dialogs->ContiDlg();
    }
    // Rows come out in ascending order whatever order they were selected in, so the result can be
    // compared with a plain list.
    static QList<int> SelectedRows(platform::MultiSelectList* list) {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->Selected(i)) rows << i;
        return rows;
    }
    // Sends a whole space stroke to the widget. sendEvent delivers at once and does not take
    // ownership, so the events can live on the stack and their effect can be checked right after
    // the call.
    static void Key(QWidget* w, Qt::KeyboardModifiers mods) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, mods, QStringLiteral(" "));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, mods, QStringLiteral(" "));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
    // Types the text into the name box and presses Enter there.
    static void Enter(batch::ContiDlg& d, const QString& typed) {
        // Replaces what is in the box, such as the pattern shown at the start, so typed is the
        // full text that Enter acts on.
        d.FileName->setText(typed);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(d.FileName, &press);
    }

    QTemporaryDir tmp;
    QString root;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    // An alias into settings, which must therefore be declared before it. What a test writes here
    // is what the dialogs read, and what OK stores can be read back here.
    model::SettingsBlock& ini = settings.IniData;
    // The window's roles, recording into one call log.
    batchtest::BatchWindowRoles roles;
    batchtest::ScriptedFiberSet fibers;
    ui::WindowLook look;
    std::shared_ptr<ScriptedOutput> output;
    // Declared last and so destroyed first, while the workspace, settings, look, roles, fibre set
    // and output it was built on still exist.
    std::unique_ptr<RecordingBatch> dialogs;
};

TEST_F(ContiDlgTest, LoadOpensTheStoredFolderWithTheDatPattern) {
    const model::DlgResult answer = Show([&](batch::ContiDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Batch Print"));
        EXPECT_EQ(d.DirList->Path(), One());
        EXPECT_EQ(d.FileName->text(), QStringLiteral("*.dat"));
        EXPECT_EQ(d.FTComb->currentIndex(), 0);
        EXPECT_EQ(d.FileList->count(), 9);
        // The label may break a long path over lines, so the line breaks are taken out before
        // comparing.
        EXPECT_TRUE(d.DirLabel->text().remove(QLatin1Char('\n')) == One());
        d.CmdCancel->click();
    });
    EXPECT_EQ(dialogs->Runs, 0);
    EXPECT_EQ(answer, model::DlgCancelled);
}

// The row of the plain space stays the anchor for each Shift+space after it. From anchor 3, row 7
// gives 3 to 7, row 5 shrinks that to 3 to 5, and row 1 turns it round to 1 to 3; the earlier
// range is replaced, not added to.
TEST_F(ContiDlgTest, ShiftSpaceRanges) {
    Show([&](batch::ContiDlg& d) {
        auto space = [&](int row, bool shift) {
            d.FileList->SetListIndex(row);
            Key(d.FileList, shift ? Qt::ShiftModifier : Qt::NoModifier);
        };
        space(3, false);
        space(7, true);
        EXPECT_EQ(SelectedRows(d.FileList), (QList<int>{3, 4, 5, 6, 7}));
        space(5, true);
        EXPECT_EQ(SelectedRows(d.FileList), (QList<int>{3, 4, 5}));
        space(1, true);
        EXPECT_EQ(SelectedRows(d.FileList), (QList<int>{1, 2, 3}));
        d.CmdCancel->click();
    });
}

TEST_F(ContiDlgTest, ClickWithin140PixelsDragBeyondAndForeignDrops) {
    Show([&](batch::ContiDlg& d) {
        int drags = 0;
        // The drag's drop played here in place of the real drag.
        QObject::disconnect(&d, &batch::ContiDlg::FileListDragStarts, nullptr, nullptr);
        // Takes the place of the receivers just disconnected, so no real drag loop starts, which
        // would wait for mouse input. The file list is passed as the source, as a drop from it
        // would have.
        QObject::connect(&d, &batch::ContiDlg::FileListDragStarts, [&] {
            ++drags;
            d.SelectList_DragDrop(d.FileList, d.FileList->currentItem()->text());
        });
        // A press the list toggled on, released 140 pixels away: a click.
        d.FileList->SetListIndex(2);
        d.FileList->SetSelected(2, true);
        d.FileList_MouseDown(QPointF(10, 10));
        // From (10, 10) to (150, 10) is exactly 140 pixels, the largest distance that still counts
        // as a click.
        d.FileList_MouseMove(QPointF(150, 10));
        d.FileList_MouseUp(Qt::NoModifier);
        EXPECT_EQ(drags, 0);
        EXPECT_EQ(SelectedRows(d.FileList), QList<int>{2});
        EXPECT_EQ(d.DragState, 0);
        // Further than 140: the drag adds the selected files.
        d.FileList->SetListIndex(4);
        d.FileList_MouseDown(QPointF(10, 10));
        // 100 pixels along both axes is about 141.4 in a straight line, just over the limit,
        // though neither axis alone comes near 140.
        d.FileList_MouseMove(QPointF(110, 110));
        EXPECT_EQ(drags, 1);
        // Row 2 is still selected from the click above and row 4 is the one pressed, hence two
        // entries.
        EXPECT_EQ(d.Entries().size(), 2);
        EXPECT_TRUE(SelectedRows(d.FileList).isEmpty());
        // A drop that does not come from a drag of the file list adds nothing.
        d.FileList->SetSelected(5, true);
        // Row 5 is selected and the text is a valid name, so the source widget is the sole reason
        // for the drop to be refused.
        d.SelectList_DragDrop(d.CmdOk, d.FileList->currentItem()->text());
        EXPECT_EQ(d.Entries().size(), 2);
        d.CmdCancel->click();
    });
}

TEST_F(ContiDlgTest, AddSkipsOtherTypesAndStopsAtTheLimit) {
    Show([&](batch::ContiDlg& d) {
        Enter(d, QStringLiteral("*"));  // every file shown, h.txt too
        ASSERT_EQ(d.FileList->count(), 11);
        // Fillers bring the list to 999, one short of the limit of 1000, so the first file fits
        // and the second does not.
        for (int i = 0; i < 999; ++i) d.SelectList->addItem(QString::number(i));
        for (int row : {0, 1, 2, 10}) d.FileList->SetSelected(row, true);
        // Must exist before the click, so that the message box is answered by the script and does
        // not wait for a user.
        platform::MsgBoxScript boxes;
        d.CmdAdd->click();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Too many files."));
        EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Information);
        EXPECT_EQ(d.SelectList->count(), 1000);
        EXPECT_EQ(d.Entries().last(), batch::BatchFileEntry(QStringLiteral("f0.dat"), One()));
        // Stopping at the limit keeps the whole selection, f0.dat included although it was added,
        // so the user can make room and press Add again. The next step relies on this.
        EXPECT_EQ(SelectedRows(d.FileList), (QList<int>{0, 1, 2, 10}));

        // Below the limit the text file is passed over without a message.
        for (int i = 0; i < 5; ++i) delete d.SelectList->takeItem(0);
        d.CmdAdd->click();
        EXPECT_EQ(boxes.Shown().size(), 1u);
        // Five fillers removed leave 995. Of the four rows still selected f0.dat is in the list
        // already and h.txt is of another type, so just f1.dat and f2.dat are added: 995 + 2 =
        // 997.
        EXPECT_EQ(d.SelectList->count(), 997);
        EXPECT_FALSE(d.Entries().join(QString()).contains(QStringLiteral("h.txt")));
        d.CmdCancel->click();
    });
}

TEST_F(ContiDlgTest, TypedPatternsFoldersAndNames) {
    Show([&](batch::ContiDlg& d) {
        Enter(d, QStringLiteral("*.sor"));
        EXPECT_EQ(d.FTComb->currentIndex(), 1);
        EXPECT_EQ(d.FileList->count(), 1);
        Enter(d, QStringLiteral("*.*"));
        EXPECT_EQ(d.FTComb->currentIndex(), 2);
        EXPECT_EQ(d.FileName->text(), QStringLiteral("*.dat"));
        // The nine .dat files and g.sor: this choice covers both data types but not h.txt, unlike
        // the "*" typed in the limit test.
        EXPECT_EQ(d.FileList->count(), 10);
        Enter(d, QStringLiteral("*.txt"));
        // A pattern that none of the file types stands for clears the type choice, yet it still
        // filters the list.
        EXPECT_EQ(d.FTComb->currentIndex(), -1);
        EXPECT_EQ(d.FileListPattern, QStringLiteral("*.txt"));
        EXPECT_EQ(d.FileList->count(), 1);

        Enter(d, QStringLiteral("*.dat"));
        Enter(d, QStringLiteral("f3.dat"));
        Enter(d, QStringLiteral("f3.dat"));
        // The same name entered twice gives one entry, as duplicates within a folder are not
        // added.
        EXPECT_EQ(d.Entries(), QStringList{batch::BatchFileEntry(QStringLiteral("f3.dat"), One())});

        platform::MsgBoxScript boxes;
        Enter(d, QStringLiteral("missing.dat"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("This name is not valid."));

        // A relative folder is taken from the folder now open, here "one", and not from the
        // working directory of the process.
        Enter(d, QStringLiteral("../two"));
        EXPECT_EQ(d.DirList->Path(), root + QStringLiteral("/two"));
        EXPECT_EQ(d.FileName->text(), QString());
        EXPECT_EQ(d.FTComb->currentIndex(), -1);
        EXPECT_EQ(d.FileList->count(), 1);  // the pattern stays
        d.CmdCancel->click();
    });
}

TEST_F(ContiDlgTest, OkInPrintModeChecksSavesTheFolderAndRuns) {
    // An empty list: nothing.
    Show([&](batch::ContiDlg& d) {
        d.CmdOk->click();
        EXPECT_TRUE(output->Calls.isEmpty());
        d.CmdCancel->click();
    });
    EXPECT_EQ(dialogs->Runs, 0);

    // Traces loaded and the check cancelled: closed, nothing stored.
    ws.SelState.WaveCount = 1;
    std::memset(ini.DataFolder, 0, sizeof ini.DataFolder);
    model::StrToByte(One(), ini.DataFolder);
    output->CheckAnswer = model::DlgCancelled;
    Show([&](batch::ContiDlg& d) {
        // Going to another folder first matters: if OK stored it in spite of the cancelled check,
        // the remembered folder would no longer be "one".
        Enter(d, QStringLiteral("../two"));
        Enter(d, QStringLiteral("f0.dat"));
        d.CmdOk->click();
    });
    EXPECT_EQ(output->Calls, QStringList{QStringLiteral("WvBrkChk")});
    EXPECT_EQ(model::ByteToStr(ini.DataFolder), One());
    EXPECT_EQ(dialogs->Runs, 0);

    // Without traces no check; the folder stored and the runner reads the list.
    ws.SelState.WaveCount = 0;
    // CheckAnswer is still DlgCancelled from the step before, so the run expected below also shows
    // that the check was not consulted.
    output->Calls.clear();
    const model::DlgResult answer = Show([&](batch::ContiDlg& d) {
        d.FileList->SetSelected(1, true);
        d.CmdAdd->click();
        Enter(d, QStringLiteral("../two"));
        Enter(d, QStringLiteral("f0.dat"));
        d.CmdOk->click();
    });
    EXPECT_TRUE(output->Calls.isEmpty());
    EXPECT_EQ(dialogs->Runs, 1);
    EXPECT_EQ(dialogs->Listed.size(), 2);
    EXPECT_EQ(dialogs->Listed[0], batch::BatchFileEntry(QStringLiteral("f1.dat"), One()));
    EXPECT_EQ(dialogs->Listed[1], batch::BatchFileEntry(QStringLiteral("f0.dat"), root + QStringLiteral("/two")));
    // The folder open when OK is clicked is stored, not that of the first entry, which came from
    // "one".
    EXPECT_EQ(model::ByteToStr(ini.DataFolder), root + QStringLiteral("/two"));
    EXPECT_STREQ(ini.DataDrive, "");  // a folder here names no drive
    EXPECT_EQ(answer, model::DlgChanged);
}

// The remembered folder away for the moment (a disc or share): the dialog
// starts in the home folder, and OK keeps the remembered one unless the
// user went to another folder.
TEST_F(ContiDlgTest, AMissingRememberedFolderIsKept) {
    const QByteArray savedHome = qgetenv("HOME");
    // The home folder is pointed at "one", so the dialog starts among known files and row 1 is
    // f1.dat. The variable belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    qputenv("HOME", One().toUtf8());
    const QString gone = root + QStringLiteral("/gone");
    std::memset(ini.DataFolder, 0, sizeof ini.DataFolder);
    model::StrToByte(gone, ini.DataFolder);
    ws.SelState.WaveCount = 0;
    Show([&](batch::ContiDlg& d) {
        d.FileList->SetSelected(1, true);
        d.CmdAdd->click();
        d.CmdOk->click();
    });
    EXPECT_EQ(dialogs->Listed.size(), 1);
    // The dialog was showing "one" at OK, yet the unreachable folder stays remembered, because the
    // user did not change folders.
    EXPECT_EQ(model::ByteToStr(ini.DataFolder), gone);
    Show([&](batch::ContiDlg& d) {
        Enter(d, QStringLiteral("../two"));
        Enter(d, QStringLiteral("f0.dat"));
        d.CmdOk->click();
    });
    EXPECT_EQ(model::ByteToStr(ini.DataFolder), root + QStringLiteral("/two"));
    qputenv("HOME", savedHome);
}

TEST_F(ContiDlgTest, OkInTextModeAsksSectionsAndFolder) {
    ws.SelState.WaveCount = 1;  // text mode never asks to save
    // runs and browsed are totals over the cases so far, not per case. Cancelled text options end
    // it before the folder browser; an empty folder, the browser cancelled, ends it before the
    // run; the last case goes through, giving 1 run and 2 browser calls.
    const struct {
        model::DlgResult textAnswer;
        const char* chosen;
        int runs;
        int browsed;
    } cases[] = {
        {model::DlgCancelled, "", 0, 0}, {model::DlgChanged, "", 0, 1}, {model::DlgChanged, "/made/up/out/", 1, 2}};
    int browsed = 0;
    for (const auto& c : cases) {
        // Set anew for each case, because closing the dialog clears it, whether or not a run took
        // place.
        roles.textOutput.BatchText = true;
        output->TextAnswer = c.textAnswer;
        batch::FolderChoiceScript folders([&](QWidget*, const QString& initial) {
            ++browsed;
            EXPECT_EQ(initial, One());
            return QString::fromLatin1(c.chosen);
        });
        Show([&](batch::ContiDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Batch Output"));
            d.FileList->SetSelected(0, true);
            d.CmdAdd->click();
            d.CmdOk->click();
        });
        EXPECT_FALSE(roles.textOutput.BatchText);
        EXPECT_EQ(model::ByteToStr(ini.DataFolder), One());
        EXPECT_EQ(dialogs->Runs, c.runs);
        EXPECT_EQ(browsed, c.browsed);
        EXPECT_EQ(dialogs->BatchTextFolder, QLatin1String(c.chosen));
    }
    EXPECT_FALSE(output->Calls.contains(QStringLiteral("WvBrkChk")));
    EXPECT_EQ(dialogs->Listed, QStringList{batch::BatchFileEntry(QStringLiteral("f0.dat"), One())});
}

// The flag decides whether the dialog opens for text output or for printing. Left set after
// Cancel, it would make the next opening a text one.
TEST_F(ContiDlgTest, CancelInTextModeClearsTheTextChoice) {
    roles.textOutput.BatchText = true;
    Show([](batch::ContiDlg& d) { d.CmdCancel->click(); });
    EXPECT_FALSE(roles.textOutput.BatchText);
    EXPECT_EQ(dialogs->Runs, 0);
}

TEST_F(ContiDlgTest, FolderListOpensOnDoubleClickOrEnterAndTitlesShowNoAccessMarks) {
    Show([&](batch::ContiDlg& d) {
        d.show();
        d.activateWindow();
        // Key strokes go to the focused widget of the active window, so the dialog is made active
        // before Enter is played on the folder list.
        QApplication::setActiveWindow(&d);
        // SetPath answers 0 on success. The root is used because it has two subfolders to
        // highlight and open.
        ASSERT_EQ(d.DirList->SetPath(root), 0);
        testing_widgets::ExpectClickHighlightsDoubleClickAndEnterOpen(*d.DirList);
        // A title's access key is shown by its control; without one the "&"
        // would be drawn.
        for (const QLabel* l : d.findChildren<QLabel*>()) {
            // LabelText gives back a changed text when the title holds an access mark, so the
            // inequality picks out just those labels, and each must have a buddy control.
            if (ui::design::LabelText(l->text()) != l->text()) {
                EXPECT_NE(l->buddy(), nullptr) << qPrintable(l->text());
            }
        }
        d.CmdCancel->click();
    });
}

}  // namespace
