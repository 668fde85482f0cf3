/*
 * Runs the open and save dialogs through their public entry functions, with a scripted function in
 * place of the user. Each test fills the tables, installs a Scripted object whose runner works the
 * widgets and returns the dialog's result, and then checks what came back in the tables. File and
 * folder choosers are scripted the same way, and a MsgBoxScript collects the messages. Where files
 * with several traces matter, the fixture writes a real one into a temporary folder, because the
 * dialog counts the traces in the file itself.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstring>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/qt_app.h"

using namespace tracedialogs;

namespace {

const QString kSample = QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data/small_trace.dat");

template <std::size_t N>
void Put(std::array<char, N>& row, const QString& text) {
    // The row is cleared first so that nothing of an earlier, longer text stays behind the new
    // one.
    row.fill(0);
    model::StrToByte2(text, row.data(), static_cast<int>(N));
}
template <std::size_t N>
QString Get(const std::array<char, N>& row) {
    return model::ByteToStr2(row.data(), static_cast<int>(N));
}

// Installs the runner, file chooser and folder chooser of a test and puts the
// defaults back afterwards.
class Scripted {
public:
    // Setting all three each time means a chooser not given to the constructor is reset to an
    // empty one, not carried over from before.
    explicit Scripted(DialogRunner runner, FileChooser file = {}, FolderChooser folder = {}) {
        SetDialogRunner(std::move(runner));
        SetFileChooser(std::move(file));
        SetFolderChooser(std::move(folder));
    }
    // The runners and choosers often capture a test's locals by reference, so they must not stay
    // installed after the test has ended.
    ~Scripted() {
        SetDialogRunner({});
        SetFileChooser({});
        SetFolderChooser({});
    }
};

class TraceDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs an application object before the first widget is created.
        testing_qt::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        // The trailing slash matches the form in which the dialogs return folders, and lets tests
        // add a file name directly.
        folder = dir.path() + QLatin1Char('/');
    }

    // A ".dat" holding n copies of the sample trace, written as one group.
    QString MakeGroupFile(int n) {
        tracestore::d_ini_commem();
        model::RegisterDisplaySlots(ws);
        std::uint8_t flags[8] = {};
        // n may be at most 8, the size of flags. The wavelengths step by 240, giving 1310, 1550
        // and 1790 for three traces, so copies of the same sample still differ.
        for (int i = 0; i < n; ++i) {
            model::StrToByte(QFileInfo(kSample).path() + QLatin1Char('/'), ws.WaveRec(i).FileDir);
            model::StrToByte(QFileInfo(kSample).fileName(), ws.WaveRec(i).FileName);
            EXPECT_EQ(tracefile::DataFileRead(ws.WaveRec(i)), 0);
            ws.WaveRec(i).Wavelength = 1310 + 240 * i;
            flags[i] = 1;
        }
        // Record 0 still carries the sample's folder and name from the loop. It is given the
        // temporary ones before writing, so that the group ends up in the path returned below.
        model::StrToByte(folder, ws.WaveRec(0).FileDir);
        model::StrToByte(QStringLiteral("group.dat"), ws.WaveRec(0).FileName);
        // EXPECT is used because googletest's ASSERT macros return without a value and do not
        // compile in a function that returns a QString.
        EXPECT_EQ(tracefile::DataFileWriteM(tracefile::kKindDat, 1, flags), 0);
        return folder + QStringLiteral("group.dat");
    }

    QTemporaryDir dir;
    QString folder;
    model::Workspace ws;
};

// Checks what Result makes of slots that are kept, edited, emptied or newly named. The runner
// returns Accepted without clicking OK, so the placing of typed names does not run here.
TEST_F(TraceDialogsTest, OpenDialogKeepsPrefilledSlotsAndReturnsEditsAndFlag) {
    FolderTable folders{};
    NameTable names{};
    GroupTable groups{};
    Put(folders[2], QStringLiteral("/data/a/"));
    Put(names[2], QStringLiteral("one.sor"));
    Put(folders[3], QStringLiteral("/data/b/"));
    Put(names[3], QStringLiteral("multi.dat"));
    groups[3] = 4;
    Put(folders[4], QStringLiteral("/data/b/"));
    Put(names[4], QStringLiteral("multi.dat"));
    groups[4] = 4;

    Scripted s([](QDialog& d) {
        auto& dlg = dynamic_cast<OpenFileDialog&>(d);
        EXPECT_EQ(dlg.FileName[2]->text(), QStringLiteral("one.sor"));
        EXPECT_EQ(dlg.Group[3]->text(), QStringLiteral("4"));
        // A slot typed by hand: folder left empty takes the start folder,
        // and a group member edited by hand leaves its group.
        dlg.FileName[6]->setText(QStringLiteral("typed.sor"));
        dlg.FileName[4]->setText(QStringLiteral("other.dat"));
        // setText does not send textEdited, so the signal is sent by hand to make the slot count
        // as typed.
        emit dlg.FileName[4]->textEdited(QStringLiteral("other.dat"));
        // Only the name is cleared. The folder text stays in its box, and the checks below show
        // that it is dropped along with the name.
        dlg.FileName[2]->clear();
        dlg.ChkReadAgain->setChecked(true);
        return int(QDialog::Accepted);
    });
    std::int16_t flag = 0;
    QString last;
    ASSERT_EQ(GetOpenFileName5183(folders, names, groups, QStringLiteral("/start/"), flag, last), kDialogOK);
    EXPECT_EQ(flag, 1);
    // Nothing was browsed, so the start folder comes back as the last one.
    EXPECT_EQ(last, QStringLiteral("/start/"));
    EXPECT_EQ(Get(names[2]), QString());
    EXPECT_EQ(Get(folders[2]), QString());
    EXPECT_EQ(Get(names[3]), QStringLiteral("multi.dat"));
    EXPECT_EQ(groups[3], 4);
    EXPECT_EQ(Get(names[4]), QStringLiteral("other.dat"));
    // Only the edited member leaves group 4; slot 3 keeps the number.
    EXPECT_EQ(groups[4], 0);
    EXPECT_EQ(Get(folders[6]), QStringLiteral("/start/"));
    EXPECT_EQ(Get(names[6]), QStringLiteral("typed.sor"));
}

// Cancelling must leave the tables and the flag alone, yet still report where the user browsed.
TEST_F(TraceDialogsTest, CancelLeavesTablesAndReportsTheBrowsedFolder) {
    FolderTable folders{};
    NameTable names{};
    GroupTable groups{};
    Put(folders[0], QStringLiteral("/data/a/"));
    Put(names[0], QStringLiteral("one.sor"));
    const FolderTable folders0 = folders;
    const NameTable names0 = names;

    Scripted s(
        [](QDialog& d) {
            auto& dlg = dynamic_cast<OpenFileDialog&>(d);
            dlg.Browse[1]->click();
            return int(QDialog::Rejected);
        },
        [&](QWidget*, const QString& start) {
            // Slot 1 has no folder of its own, so browsing starts in the start folder.
            EXPECT_EQ(start, QStringLiteral("/start/"));
            return folder + QStringLiteral("x.sor");
        });
    // An accepted dialog sets the flag to 0 or 1, so a 7 that survives shows that it was not
    // written.
    std::int16_t flag = 7;
    QString last;
    EXPECT_EQ(GetOpenFileName5183(folders, names, groups, QStringLiteral("/start/"), flag, last), kDialogCancelled);
    EXPECT_EQ(last, folder);
    EXPECT_EQ(folders, folders0);
    EXPECT_EQ(names, names0);
    EXPECT_EQ(flag, 7);
}

// A folder typed into a slot and taken with OK is returned as the last
// folder, as a browsed one is; one that is no folder, or a Browse after it,
// leaves the browsed one.
TEST_F(TraceDialogsTest, AFolderTypedAndTakenIsTheLastFolder) {
    const QString typed = dir.filePath(QStringLiteral("typed"));
    ASSERT_TRUE(QDir().mkpath(typed));
    const QString browsed = dir.filePath(QStringLiteral("browsed"));
    ASSERT_TRUE(QDir().mkpath(browsed));
    struct Case {
        const char* Name;
        QString Typed;
        bool BrowseAfter;
        QString Last;
    };
    // The first two cases show that the separator is added once and not doubled. The third falls
    // back to the start folder because the typed one does not exist, and in the last the later
    // Browse wins.
    const Case cases[] = {
        {"typed", typed, false, typed + QLatin1Char('/')},
        {"typed with its separator", typed + QLatin1Char('/'), false, typed + QLatin1Char('/')},
        {"no such folder", typed + QStringLiteral("-gone"), false, QStringLiteral("/start/")},
        {"browsed after", typed, true, browsed + QLatin1Char('/')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FolderTable folders{};
        NameTable names{};
        GroupTable groups{};
        Scripted s(
            [&](QDialog& d) {
                auto& dlg = dynamic_cast<OpenFileDialog&>(d);
                dlg.Folder[2]->setText(c.Typed);
                emit dlg.Folder[2]->textEdited(c.Typed);
                // Without a name the slot would come back empty, and the check of its folder below
                // would fail.
                dlg.FileName[2]->setText(QStringLiteral("a.sor"));
                // Browsing uses another slot, so the folder typed into slot 2 is still there to be
                // checked.
                if (c.BrowseAfter) dlg.Browse[4]->click();
                // The typed folder is kept only in the handler of the OK button, so a real click
                // is needed here.
                dlg.CmdOK->click();
                return dlg.result();
            },
            [&](QWidget*, const QString&) { return browsed + QStringLiteral("/b.sor"); });
        std::int16_t flag = 0;
        QString last;
        ASSERT_EQ(GetOpenFileName5183(folders, names, groups, QStringLiteral("/start/"), flag, last), kDialogOK);
        EXPECT_EQ(last, c.Last);
        // The slot's own folder comes back exactly as typed, without an added separator, even when
        // it does not exist.
        EXPECT_EQ(Get(folders[2]), c.Typed);
    }
}

// Covers the search for a free run, the numbering of a new group and a file with a single trace in
// one dialog.
TEST_F(TraceDialogsTest, BrowsedMultiTraceFileSpreadsOverFreeSlotsAsOneGroup) {
    const QString group = MakeGroupFile(3);
    // Makes sure the file really holds three traces, since everything below depends on it.
    ASSERT_EQ(tracefile::DataFileTraceCount(group.toUtf8().constData()), 3);

    FolderTable folders{};
    NameTable names{};
    GroupTable groups{};
    Put(folders[2], QStringLiteral("/data/"));
    Put(names[2], QStringLiteral("kept.sor"));
    Put(folders[7], QStringLiteral("/data/"));
    Put(names[7], QStringLiteral("g.dat"));
    // An existing group 2 makes the new group 3, which shows that the number comes from the
    // highest in use.
    groups[7] = 2;
    platform::MsgBoxScript boxes;

    Scripted s(
        [](QDialog& d) {
            auto& dlg = dynamic_cast<OpenFileDialog&>(d);
            // From slot 1 the run would cover the taken slot 2: the traces
            // go to the first free run, slots 3 to 5, with a new group.
            dlg.Browse[1]->click();
            // A single-trace file stays in its slot, without a group.
            EXPECT_TRUE(dlg.PlaceFile(0, QStringLiteral(QL_SOURCE_DIR "/libs/tracefile/tests/data/small_trace.dat")));
            return int(QDialog::Accepted);
        },
        [&](QWidget*, const QString&) { return group; });
    std::int16_t flag = 0;
    QString last;
    ASSERT_EQ(GetOpenFileName5183(folders, names, groups, QString(), flag, last), kDialogOK);
    // The slot browsed from stays empty, because the whole run was placed elsewhere.
    EXPECT_EQ(Get(names[1]), QString());
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(Get(folders[i]), folder) << i;
        EXPECT_EQ(Get(names[i]), QStringLiteral("group.dat")) << i;
        EXPECT_EQ(groups[i], 3) << i;
    }
    EXPECT_EQ(Get(names[0]), QStringLiteral("small_trace.dat"));
    EXPECT_EQ(groups[0], 0);
    EXPECT_EQ(groups[7], 2);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(TraceDialogsTest, MultiTraceFileWithoutRoomChangesNothing) {
    const QString group = MakeGroupFile(3);
    FolderTable folders{};
    NameTable names{};
    GroupTable groups{};
    // With every second slot taken, the longest free run is one slot, so three traces fit nowhere.
    for (int i : {1, 3, 5, 7}) {
        Put(folders[i], QStringLiteral("/data/"));
        Put(names[i], QStringLiteral("t%1.sor").arg(i));
    }
    const NameTable names0 = names;
    platform::MsgBoxScript boxes;
    Scripted s([&](QDialog& d) {
        // The runner still accepts after the refusal, so the returned tables show whether
        // PlaceFile changed a slot before it gave up.
        EXPECT_FALSE(dynamic_cast<OpenFileDialog&>(d).PlaceFile(0, group));
        return int(QDialog::Accepted);
    });
    std::int16_t flag = 0;
    QString last;
    ASSERT_EQ(GetOpenFileName5183(folders, names, groups, QString(), flag, last), kDialogOK);
    EXPECT_EQ(names, names0);
    // ASSERT stops the test before the first entry is read from an empty list.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("The 3 traces of this file need 3 free trace numbers in a row."));
}

// OK places a typed name of a multi-trace file as Browse does; a row the
// dialog was given is left as it is; a typed name without room keeps the
// dialog open after the message.
TEST_F(TraceDialogsTest, TypedMultiTraceNameTakesItsSlotsOnOK) {
    const QString group = MakeGroupFile(3);
    FolderTable folders{};
    NameTable names{};
    GroupTable groups{};
    Put(folders[6], folder);
    Put(names[6], QStringLiteral("group.dat"));  // given without a group
    platform::MsgBoxScript boxes;
    // Stands in for a user's typing: the text is set, and the signal that setText leaves out is
    // sent.
    auto type = [](OpenFileDialog& d, int slot, const QString& text) {
        d.FileName[slot]->setText(text);
        emit d.FileName[slot]->textEdited(text);
    };
    bool stayedOpen = false;
    Scripted s([&](QDialog& d) {
        auto& dlg = dynamic_cast<OpenFileDialog&>(d);
        for (int i : {1, 5}) {
            dlg.Folder[i]->setText(folder);
            type(dlg, i, QStringLiteral("group.dat"));
        }
        // The names are placed in slot order. Slot 1 takes 1 to 3 first; then slot 5 finds no run,
        // because slot 6 is taken and only 0, 4, 5 and 7 are left.
        dlg.CmdOK->click();  // slot 5's three slots would reach slot 6
        stayedOpen = dlg.result() != QDialog::Accepted;
        // An empty name is skipped on OK, so the second click has nothing left to refuse.
        type(dlg, 5, QString());
        dlg.CmdOK->click();
        return dlg.result();
    });
    std::int16_t flag = 0;
    QString last;
    ASSERT_EQ(GetOpenFileName5183(folders, names, groups, QString(), flag, last), kDialogOK);
    EXPECT_TRUE(stayedOpen);
    // A single message shows that the second OK passed, without trying the group in slots 1 to 3
    // again.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Get(names[i]), QStringLiteral("group.dat")) << i;
        EXPECT_EQ(groups[i], 1) << i;
    }
    EXPECT_EQ(Get(names[6]), QStringLiteral("group.dat"));
    // Slot 6 names the same file but was not typed in, so it is neither spread over more slots nor
    // given a group.
    EXPECT_EQ(groups[6], 0);
    EXPECT_EQ(Get(names[5]), QString());
}

// A multi-trace name typed into a slot ends as Browse from that slot leaves
// it: from slot 1 the traces fit where typed, from slot 7 they go to the
// first free run, again slots 1 to 3, and slot 7 stays empty (no trace is
// read twice).
TEST_F(TraceDialogsTest, TypedMultiTraceNameEndsAsBrowseLeavesIt) {
    const QString group = MakeGroupFile(3);
    struct Tables {
        FolderTable folders{};
        NameTable names{};
        GroupTable groups{};
    };
    // Runs the dialog once with fresh tables, either typing the name or browsing from the slot,
    // and returns the resulting tables for comparison. Slot 0 is taken, so the first free run
    // starts at 1.
    auto run = [&](int slot, bool typed) {
        Tables t;
        Put(t.folders[0], QStringLiteral("/data/"));
        Put(t.names[0], QStringLiteral("kept.sor"));
        Scripted s(
            [&](QDialog& d) {
                auto& dlg = dynamic_cast<OpenFileDialog&>(d);
                if (typed) {
                    // The folder is set without its signal; the one sent for the name is enough to
                    // mark the slot as typed.
                    dlg.Folder[slot]->setText(folder);
                    dlg.FileName[slot]->setText(QStringLiteral("group.dat"));
                    emit dlg.FileName[slot]->textEdited(QStringLiteral("group.dat"));
                } else {
                    dlg.Browse[slot]->click();
                }
                dlg.CmdOK->click();
                return dlg.result();
            },
            [&](QWidget*, const QString&) { return group; });
        std::int16_t flag = 0;
        QString last;
        EXPECT_EQ(GetOpenFileName5183(t.folders, t.names, t.groups, QString(), flag, last), kDialogOK);
        return t;
    };
    // Slot 1 has room for the run where it stands. From slot 7 three traces would pass the last
    // slot, so the search from the start is used.
    for (int slot : {1, 7}) {
        SCOPED_TRACE(slot);
        platform::MsgBoxScript boxes;
        const Tables browsed = run(slot, false);
        const Tables typed = run(slot, true);
        EXPECT_TRUE(boxes.Shown().empty());
        for (int i = 0; i < kSlots; ++i) {
            const bool member = i >= 1 && i <= 3;
            const QString name = member ? QStringLiteral("group.dat") : i == 0 ? QStringLiteral("kept.sor") : QString();
            EXPECT_EQ(Get(browsed.names[i]), name) << i;
            EXPECT_EQ(browsed.groups[i], member ? 1 : 0) << i;
            // The browsed tables were checked against fixed values above, so comparing the typed
            // ones with them covers both ways. Slot 7 is included, which must end empty.
            EXPECT_EQ(Get(typed.folders[i]), Get(browsed.folders[i])) << i;
            EXPECT_EQ(Get(typed.names[i]), Get(browsed.names[i])) << i;
            EXPECT_EQ(typed.groups[i], browsed.groups[i]) << i;
        }
    }
}

TEST_F(TraceDialogsTest, SaveDialogOffersOnlyTheGivenTypes) {
    FolderTable folders{};
    NameTable names{};
    Put(folders[0], QStringLiteral("/data/"));
    Put(names[0], QStringLiteral("trace.sor"));
    // Types 3 and 4 are not offered; the cases below try one as the given type and the other as
    // the user's choice.
    const OfferList offered = {1, 1, 1, 0, 0, 1};

    // A pick of -1 leaves the type box alone, which also shows that a name keeps its extension
    // when the dialog just opens.
    struct Case {
        std::int32_t in;
        std::int32_t pick;
        std::int32_t out;
        const char* name;
    } cases[] = {
        {1, -1, 1, "trace.sor"},  // preselected, kept
        {3, -1, 0, "trace.sor"},  // not offered: the first offered type
        {1, 0, 0, "trace.dat"},   // another type changes the extension
        {1, 4, 1, "trace.sor"},   // a type not offered cannot be chosen
        {1, 2, 2, "trace.sor"},   // text keeps the name
    };
    for (const Case& c : cases) {
        Scripted s([&](QDialog& d) {
            auto& dlg = dynamic_cast<SaveFileDialog&>(d);
            auto* model = qobject_cast<QStandardItemModel*>(dlg.CboType->model());
            for (int t = 0; t < kSaveTypes; ++t) EXPECT_EQ(model->item(t)->isEnabled(), offered[t] == 1) << t;
            // Code can select a disabled entry, so this reaches the refusal in SetSaveType, which
            // a user's click on that entry would not.
            if (c.pick >= 0) dlg.CboType->setCurrentIndex(c.pick);
            dlg.CmdOK->click();
            return dlg.result();
        });
        std::int32_t type = c.in;
        QString last;
        // The dialog writes into its tables, so each case works on copies and starts from the same
        // name.
        NameTable out = names;
        FolderTable outFolders = folders;
        ASSERT_EQ(GetSaveFileName5183(1, {}, outFolders, out, type, offered, QStringLiteral("/data/"), last),
                  kDialogOK);
        EXPECT_EQ(type, c.out) << c.in << " " << c.pick;
        EXPECT_EQ(Get(out[0]), QString::fromLatin1(c.name)) << c.in << " " << c.pick;
        EXPECT_EQ(Get(outFolders[0]), QStringLiteral("/data/"));
    }
}

// Follows one dialog through two refusals to an accepted answer, with the names made distinct on
// the way.
TEST_F(TraceDialogsTest, SaveDialogGivesGroupMembersTheirOwnSorNamesAndRefusesEmptyNames) {
    FolderTable folders{};
    NameTable names{};
    Put(folders[0], QStringLiteral("/data/"));
    Put(names[0], QStringLiteral("set.dat"));
    Put(names[1], QStringLiteral("set.dat"));
    WavelengthList wl{};
    wl[0] = 1310;
    wl[1] = 1550;
    platform::MsgBoxScript boxes;
    Scripted s(
        [&](QDialog& d) {
            auto& dlg = dynamic_cast<SaveFileDialog&>(d);
            // The wavelength is shown because there are two traces; a single one would have an
            // empty label.
            EXPECT_EQ(dlg.WaveLabel[1]->text(), QStringLiteral("1550 nm"));
            // Changing the index sends the box's signal, so the names are already rewritten when
            // the next line reads them.
            dlg.CboType->setCurrentIndex(SaveTypeSorState);
            EXPECT_EQ(dlg.FileName[0]->text(), QStringLiteral("set_1310.sor"));
            EXPECT_EQ(dlg.FileName[1]->text(), QStringLiteral("set_1550.sor"));
            dlg.FileName[1]->clear();
            dlg.CmdOK->click();
            // result() is Rejected, which is 0, until a dialog is accepted, so this value means
            // that OK was refused.
            EXPECT_EQ(dlg.result(), QDialog::Rejected);  // still open
            // Repeats the first trace's name. The type writes one file per trace, so OK has to
            // refuse it.
            dlg.FileName[1]->setText(QStringLiteral("set_1310.sor"));
            dlg.CmdOK->click();
            EXPECT_EQ(dlg.result(), QDialog::Rejected);
            dlg.FileName[1]->setText(QStringLiteral("b.sor"));
            dlg.CmdBrowse->click();
            dlg.CmdOK->click();
            return dlg.result();
        },
        {},
        [&](QWidget*, const QString& start) {
            EXPECT_EQ(start, QStringLiteral("/data/"));
            // The path is returned without a trailing slash, while the checks below expect one, so
            // they also cover the separator BrowseFolder adds.
            return dir.path();
        });
    std::int32_t type = SaveTypeDat;
    QString last;
    ASSERT_EQ(GetSaveFileName5183(2, wl, folders, names, type, {1, 1, 1, 0, 0, 1}, QStringLiteral("/data/"), last),
              kDialogOK);
    EXPECT_EQ(type, SaveTypeSorState);
    EXPECT_EQ(Get(folders[0]), folder);
    EXPECT_EQ(last, folder);
    EXPECT_EQ(Get(names[0]), QStringLiteral("set_1310.sor"));
    EXPECT_EQ(Get(names[1]), QStringLiteral("b.sor"));
    // One message for each refused OK, in the order of the clicks: first the empty name, then the
    // shared one.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Enter a file name."));
    EXPECT_EQ(boxes.Shown()[1].Text, QStringLiteral("Each trace needs a file name of its own."));
}

TEST_F(TraceDialogsTest, SaveDialogCancelledKeepsBuffers) {
    FolderTable folders{};
    NameTable names{};
    Put(names[0], QStringLiteral("a.dat"));
    const NameTable names0 = names;
    Scripted s([](QDialog& d) {
        // Clicks the real Cancel button, which also checks that it is connected to closing the
        // dialog with a rejected result.
        dynamic_cast<SaveFileDialog&>(d).CmdCancel->click();
        return d.result();
    });
    std::int32_t type = 0;
    QString last;
    EXPECT_EQ(GetSaveFileName5183(1, {}, folders, names, type, {1, 0, 0, 0, 0, 0}, QStringLiteral("/x/"), last),
              kDialogCancelled);
    EXPECT_EQ(names, names0);
    // Without browsing, the last folder is the start folder, on Cancel too.
    EXPECT_EQ(last, QStringLiteral("/x/"));
}

TEST_F(TraceDialogsTest, JapaneseTexts) {
    FolderTable folders{};
    NameTable names{};
    GroupTable groups{};
    Scripted s([](QDialog& d) {
        // The title can be read through QDialog itself, so no cast to the dialog's own class is
        // needed.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("開く"));
        return int(QDialog::Rejected);
    });
    std::int16_t flag = 0;
    QString last;
    GetOpenFileName5183(folders, names, groups, QString(), flag, last, {nullptr, true});
}

}  // namespace
