// The "Save as Text" dialog through the output link (entries, boxes,
// settings, write errors, batch mode), the clipboard texts as the link puts
// them on the clipboard, and the batch print check's answers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <memory>

#include "mainwindow/core/settings.h"
#include "print/tests/print_window.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/widgets/msg_box.h"
#include "print/print_output.h"
#include "print/text_clip.h"
#include "print/save_before_batch_print.h"
#include "testsupport/qt_app.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"
#include "testsupport/file_bytes.h"

namespace {

using testsupport::FileBytes;

// Drives the dialog through PrintOutput instead of building it directly, so the tests also cover
// what the link passes on. The settings start with the three section boxes on, and the current
// trace has one shown event and a waveform, so a test changes just the condition it is about.
class TextOutputTest : public ::testing::Test {
protected:
    // The zeroed settings block comes first, because the three text settings at the end are
    // written into it. The output link is built before the traces are filled; it gets references
    // to the workspace and settings, so what a test changes later is seen at the next showing.
    void SetUp() override {
        testing_qt::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        std::memset(&ini, 0, sizeof ini);
        model::SetUnitFormat(ws);
        look.SetCommonFont(20000, 0, {});
        output = std::make_unique<print::PrintOutput>(ws, settings, look, shell.Copy(ws), shell.Picture, shell.Dialogs,
                                                      shell.Display, shell.Output);
        // Slots 0 and 1 and the current trace, each named after itself, with
        // one event after the zero offset and two points.
        Trace(ws.Cur(), "cur.sor");
        Trace(ws.Wave(0), "slot0.sor");
        Trace(ws.Wave(1), "slot1.sor");
        // A nonzero value here counts as a shown event. With 0 the dialog would disable "Event
        // Data" and leave its setting alone on OK.
        shell.View.Events.EventDispRange[1] = 1;
        ini.TextHeader = 1;
        ini.TextEventData = 1;
        ini.TextWaveform = 1;
    }
    // Makes the smallest trace that gives output in the three sections. LastPoint is an index, so
    // 1 means the two points 0 and 1. The second sample of 1000 comes out as " 1 " in the file,
    // the untouched first one as " 0 ".
    static void Trace(model::TraceSlot& s, const char* name) {
        model::TraceRecord& r = s.Rec;
        std::strcpy(r.FileDir, "/traces/");
        std::strcpy(r.FileName, name);
        r.IOR = 1468000;
        r.HasWaveData = 1;
        r.EventCount = 1;
        r.Events[0].Position[0] = 5000;
        r.Sampling.SegmentCount = 1;
        r.Sampling.Segments[0].LastPoint = 1;
        s.Data16[1] = 1000;
    }
    QString Out(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Shows the dialog through the link; `act` plays the user.
    void Show(const QStringList& paths, const std::vector<int>& traceSlots,
              const std::function<void(print::TextClip&)>& act) {
        // The script has to exist before the dialog is run, since the showing blocks until the
        // dialog ends. The cast leaves dialogs of another type alone.
        ui::ModalDialogScript script([&](QDialog& d) {
            if (auto* form = qobject_cast<print::TextClip*>(&d)) act(*form);
        });
        // The number of entries is taken from the paths, so traceSlots needs one slot for each
        // path. A count of 1 selects the current trace, whatever slot is named.
        answer = output->ShowSaveTextDlg(paths, traceSlots, static_cast<int>(paths.size()));
    }

    // What the last dialog answered.
    model::DlgResult answer = model::DlgPopupNone;

    QTemporaryDir dir;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    // A reference into settings, so it has to be declared after it. The tests read through it what
    // the dialog stored.
    model::SettingsBlock& ini = settings.IniData;
    testing_print::PrintWindow shell;
    ui::WindowLook look;
    // Declared last and so destroyed first, while the workspace, settings, look and window roles
    // it was given still exist.
    std::unique_ptr<print::PrintOutput> output;
};

TEST_F(TextOutputTest, OneEntryWritesTheCurrentTraceSeveralTheirOwnSlots) {
    // Slot 1 is named on purpose: with one entry the file must still come from cur.sor, not from
    // slot1.sor.
    Show({Out("one.csv")}, {1}, [](print::TextClip& d) { d.CmdOk->click(); });
    EXPECT_EQ(answer, model::DlgChanged);
    QByteArray text = FileBytes(Out("one.csv"));
    EXPECT_TRUE(text.startsWith("\"File Name\",\"/traces/cur.sor\"\r\n\r\n\"General Parameters\"\r\n"));
    EXPECT_TRUE(text.contains("<Event num>, 1 \r\n"));
    EXPECT_TRUE(text.endsWith("<Number of Data Points>, 2 \r\n 0 \r\n 1 \r\n"));

    // The slots are given in reverse order, so the files show that an entry is matched with its
    // own slot and not with its position in the list.
    Show({Out("a.csv"), Out("b.csv")}, {1, 0}, [](print::TextClip& d) {
        d.ChkHead->setChecked(false);
        d.ChkData->setChecked(false);
        d.ChkWave->setChecked(false);
        d.CmdOk->click();
    });
    EXPECT_EQ(FileBytes(Out("a.csv")), QByteArray("\"File Name\",\"/traces/slot1.sor\"\r\n"));
    EXPECT_EQ(FileBytes(Out("b.csv")), QByteArray("\"File Name\",\"/traces/slot0.sor\"\r\n"));
    // Entries are copied into the working trace one after the other, so after a.csv from slot 1
    // and b.csv from slot 0 it still holds slot 0.
    EXPECT_EQ(model::ByteToStr(ws.WorkWaveRec().FileName), QStringLiteral("slot0.sor"));
    EXPECT_EQ(ini.TextHeader, 0);
    EXPECT_EQ(ini.TextEventData, 0);
}

// A box the dialog disabled is also cleared, and OK treats the two boxes differently. The waveform
// setting takes the box as it is, so a trace without points stores 0. The event setting is written
// only if an event is shown: with range 0 the old 1 stays, while marker mode with range 1 stores
// the cleared box as 0.
TEST_F(TextOutputTest, BoxesFollowTheCurrentTraceAndTheSettingsWhatOkStores) {
    const struct {
        int shownEvents;
        std::int16_t mode;
        std::int16_t hasWave;
        bool dataEnabled, waveEnabled;
        std::int16_t eventDataAfter, waveformAfter;
    } cases[] = {
        {1, model::StepEventTable, 1, true, true, 1, 1},
        {0, model::StepEventTable, 1, false, true, 1, 1},  // no shown event: the setting stays
        {1, model::StepMarker, 1, false, true, 0, 1},      // marker measurement stores 0
        {1, model::StepEventTable, 0, true, false, 1, 0},  // no points: "Waveform" stores 0
    };
    for (const auto& c : cases) {
        // Set again for each case, because OK in the case before may have stored 0, and the boxes
        // are filled from these settings.
        ini.TextEventData = 1;
        ini.TextWaveform = 1;
        shell.View.Events.EventDispRange[1] = static_cast<std::int16_t>(c.shownEvents);
        ws.CurMeasState().Mode = c.mode;
        ws.CurWaveRec().HasWaveData = c.hasWave;
        Show({Out("x.csv")}, {0}, [&](print::TextClip& d) {
            EXPECT_EQ(d.ChkData->isEnabled(), c.dataEnabled);
            EXPECT_EQ(d.ChkData->isChecked(), c.dataEnabled);
            EXPECT_EQ(d.ChkWave->isEnabled(), c.waveEnabled);
            EXPECT_EQ(d.ChkWave->isChecked(), c.waveEnabled);
            d.CmdOk->click();
        });
        EXPECT_EQ(ini.TextEventData, c.eventDataAfter);
        EXPECT_EQ(ini.TextWaveform, c.waveformAfter);
    }
}

TEST_F(TextOutputTest, CancelWritesNothingAndStoresNothing) {
    Show({Out("c.csv")}, {0}, [](print::TextClip& d) {
        // A box is changed before Cancel, so the unchanged setting checked below proves that the
        // change was dropped and not that there was none.
        d.ChkHead->setChecked(false);
        d.CmdCancel->click();
    });
    EXPECT_EQ(answer, model::DlgCancelled);
    EXPECT_FALSE(QFile::exists(Out("c.csv")));
    EXPECT_EQ(ini.TextHeader, 1);
}

// Two ways for the write to fail: a folder that doesn't exist and a file that may not be written.
// Either way the dialog shows one warning, closes with the cancelled answer and returns before it
// gets to storing the settings.
TEST_F(TextOutputTest, WriteErrorsShowTheirMessageAndAnswer2) {
    const QString readOnly = Out("old.csv");
    QFile f(readOnly);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner));
    const struct {
        QString path;
        const char* message;
    } cases[] = {{Out("missing/x.csv"), "Invalid File Name."}, {readOnly, "Permission denied."}};
    for (const auto& c : cases) {
        // A new script for each case, so the count of one box belongs to that case.
        platform::MsgBoxScript boxes;
        Show({c.path}, {0}, [](print::TextClip& d) {
            d.ChkHead->setChecked(false);
            d.CmdOk->click();
        });
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, QLatin1String(c.message));
        EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Warning);
        EXPECT_EQ(answer, model::DlgCancelled);
        EXPECT_EQ(ini.TextHeader, 1);  // not stored after an error
    }
    // The refused write must not have emptied or shortened the file that was there.
    EXPECT_EQ(FileBytes(readOnly), QByteArray("old"));
}

TEST_F(TextOutputTest, BatchModeRecordsTheChoiceAndWritesNothing) {
    shell.Output.BatchText = true;
    // Outside batch mode these two lines would disable "Event Data" and "Waveform". The boxes must
    // stay usable here, because the choice is not tied to the current trace.
    shell.View.Events.EventDispRange[1] = 0;
    ws.CurWaveRec().HasWaveData = 0;
    ini.TextEventData = 0;
    ui::ModalDialogScript script([&](QDialog& d) {
        auto& form = dynamic_cast<print::TextClip&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Batch Output"));
        for (QCheckBox* box : {form.ChkHead, form.ChkData, form.ChkWave}) EXPECT_TRUE(box->isEnabled());
        form.ChkHead->setChecked(false);
        form.ChkData->setChecked(true);
        form.CmdOk->click();
    });
    answer = output->ShowTextClipBatch();
    EXPECT_EQ(answer, model::DlgChanged);
    // Header was cleared and event data ticked by the script; the waveform box was left as the
    // setting of 1 had filled it.
    EXPECT_EQ(shell.Output.BatchTextSections, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(ini.TextHeader, 0);
    // Stored although no event is shown: the batch branch writes the event setting without looking
    // at the display range.
    EXPECT_EQ(ini.TextEventData, 1);
    EXPECT_EQ(ini.TextWaveform, 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The eight cells of a row become six columns: the empty third cell and "Err" are left out. Cell
// text is cleaned on the way, "*01" to "01", " -0.50000" to "-0.50000" and "(0.012)" to "0.012",
// while "**.**" is replaced by the text set for values that can't be calculated.
TEST_F(TextOutputTest, ClipboardTextsFromTheWindow) {
    const char* const row0[] = {"No.", "Position(km)", "", "S.Loss(dB)", "R.Loss(dB)", "dB/km", "T.Loss", "Err"};
    const char* const row1[] = {"*01", " -0.50000", "", "(0.012)", "-45.00", "**.**", "0.37", "+/-0.01"};
    QStringList cells0, cells1;
    for (int c = 0; c < 8; ++c) {
        cells0 << QLatin1String(row0[c]);
        cells1 << QLatin1String(row1[c]);
    }
    shell.Picture.Shot.EventTable = {cells0, cells1};
    // This is the "-" expected in the dB/km column in place of "**.**".
    std::strcpy(ini.CantCalcText[0], "-");
    output->ClipEventTable();
    EXPECT_EQ(
        QGuiApplication::clipboard()->text(),
        QStringLiteral("No.\tPosition(km)\tS.Loss(dB)\tR.Loss(dB)\tdB/km\tT.Loss\r\n01\t-0.50000\t0.012\t-45.00\t-"
                       "\t0.37\r\n"));

    const char* const waves[] = {"1310nm", "1383nm", "1550nm", "1625nm"};
    for (int i = 0; i < 4; ++i) {
        shell.Picture.Shot.Captions.insert(QStringLiteral("OptWaveLength(%1)").arg(i), QLatin1String(waves[i]));
        shell.Picture.Shot.Captions.insert(QStringLiteral("LblFiberEnd(%1)").arg(i), QStringLiteral("****"));
    }
    output->ClipFiberEnd();
    // The names are six characters long and are followed by four blanks before the tab, so the
    // first column is ten wide. Counting the common ending checks the four lines without fixing
    // what stands around them.
    EXPECT_EQ(QGuiApplication::clipboard()->text().count(QStringLiteral("nm    \t****\r\n")), 4);
}

// Adds the question asked before a batch print. Its result has two parts that the tests look at
// separately: whether the dialog finished, and what it answered.
class BatchCheckTest : public TextOutputTest {
protected:
    // Shows the check; `act` plays the user. Returns whether it closed.
    bool Ask(const std::function<void(print::WvBrkChk&)>& act) {
        // Set by the dialog's finished signal. It stays false if the buttons that act pressed left
        // the question open.
        bool closed = false;
        ui::ModalDialogScript script([&](QDialog& d) {
            auto& form = dynamic_cast<print::WvBrkChk&>(d);
            QObject::connect(&form, &QDialog::finished, [&] { closed = true; });
            act(form);
        });
        answer = output->WvBrkChk();
        return closed;
    }
    void SetUp() override {
        TextOutputTest::SetUp();
        // The base fixture puts the trace in /traces/, while "Yes" needs a folder that exists. The
        // closing slash is part of the value, since the file name is appended to it directly.
        model::StrToByte(dir.path() + QLatin1Char('/'), ws.CurWaveRec().FileDir);
    }
};

TEST_F(BatchCheckTest, YesGoesOnOnlyAfterTheWriteSucceeded) {
    EXPECT_TRUE(Ask([](print::WvBrkChk& d) { d.CmdYes->click(); }));
    EXPECT_EQ(answer, model::DlgYes);
    EXPECT_EQ(shell.Calls, QStringList{QStringLiteral("SaveCurrentData")});

    // A failed or cancelled write keeps the question open.
    shell.Output.SaveResult = -4;
    // Pressed twice to show that the dialog still takes a click after a failed write. The answer
    // stays cancelled, so no print would follow.
    EXPECT_FALSE(Ask([](print::WvBrkChk& d) {
        d.CmdYes->click();
        d.CmdYes->click();
    }));
    EXPECT_EQ(answer, model::DlgCancelled);

    // A trace whose folder is gone: the message, nothing written.
    shell.Calls.clear();
    // With the call log emptied just before, the empty log at the end proves that the folder is
    // checked before the save is asked for.
    std::strcpy(ws.CurWaveRec().FileDir, "/no/such/folder/");
    platform::MsgBoxScript boxes;
    EXPECT_FALSE(Ask([](print::WvBrkChk& d) { d.CmdYes->click(); }));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("/no/such/folder/cur.sor\nPath does not exist. \n\nPlease verify "
                                                    "that the correct path is given."));
    EXPECT_TRUE(shell.Calls.isEmpty());
}

TEST_F(BatchCheckTest, SaveAsGoesOnWhenItWroteNoAndCancelAsAnswered) {
    int saveAs = 0;
    // The counter runs on over the showings: calls 1 and 2 fail and keep the first question open,
    // call 3 comes from the second showing and closes it.
    shell.Output.SaveAs = [&] { return ++saveAs == 3; };  // the third one writes
    EXPECT_FALSE(Ask([](print::WvBrkChk& d) {
        d.CmdSaveAs->click();
        d.CmdSaveAs->click();
    }));
    EXPECT_EQ(answer, model::DlgCancelled);
    EXPECT_TRUE(Ask([](print::WvBrkChk& d) { d.CmdSaveAs->click(); }));
    EXPECT_EQ(answer, model::DlgYes);

    // "No" also answers DlgYes: it declines the save, not the print. Just Cancel stops the batch.
    EXPECT_TRUE(Ask([](print::WvBrkChk& d) { d.CmdNo->click(); }));
    EXPECT_EQ(answer, model::DlgYes);
    EXPECT_TRUE(Ask([](print::WvBrkChk& d) { d.CmdCancel->click(); }));
    EXPECT_EQ(answer, model::DlgCancelled);
}

// A plain QDialog would press a default button on Enter and reject on Esc. Here neither may end
// the question, so the buttons must be neither default nor auto-default, and the keys sent
// straight to the dialog must leave it open.
TEST_F(BatchCheckTest, EnterAndEscAnswerNothing) {
    EXPECT_FALSE(Ask([](print::WvBrkChk& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Batch Print"));
        EXPECT_EQ(d.ChkComment->text(), QStringLiteral("Save current data?"));
        for (QPushButton* b : {d.CmdYes, d.CmdNo, d.CmdSaveAs, d.CmdCancel}) {
            EXPECT_FALSE(b->isDefault());
            EXPECT_FALSE(b->autoDefault());
        }
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&d, &press);
        }
    }));
    EXPECT_EQ(answer, model::DlgCancelled);
}

}  // namespace
