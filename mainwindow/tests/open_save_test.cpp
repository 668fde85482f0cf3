// File > Open, Save and Save As on real trace files, with the open and save
// dialogs answered by script: the trace files' topics over a window's
// context.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sys/resource.h>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "slots/slot_ops.h"
#include "dispersion/core/fiber_end_rules.h"
#include "libs/cdcalc/cdcalc.h"
#include "libs/tracedialogs/open_dialog.h"
#include "libs/tracedialogs/save_dialog.h"
#include "libs/tracedialogs/tracedialogs.h"
#include "libs/tracefile/tracefile.h"
#include "libs/tracestore/tracestore.h"
#include "mainwindow/tests/trace_file_scripts.h"
#include "mainwindow/tests/window_context_fixture.h"
#include "mainwindow/tests/scripted_links.h"
#include "mainwindow/trace_opening.h"
#include "mainwindow/trace_saving.h"
#include "mainwindow/window_context.h"
#include "view/trace_view.h"
#include "view/view_requests.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/panel3d.h"
#include "testsupport/sample_files.h"
#include "testsupport/file_bytes.h"
#include "testsupport/qt_app.h"

using tracedialogs::OpenFileDialog;
using tracedialogs::SaveFileDialog;

namespace {

using testing_mainwindow::ChooseFiles;
using testing_mainwindow::CopySamples;
using testing_mainwindow::IsCopyOf;
using testing_mainwindow::kSamples;
using testing_mainwindow::OpenWithDialog;
using testing_mainwindow::SameTrace;
using testing_mainwindow::SaveAsWithDialog;
using testsupport::FileBytes;

// Opening and saving over a window's context alone: the scripted links and
// recording stand-ins for the window's refreshes, tabs and menus.
class TraceFilesTest : public testing_mainwindow::WindowContextTest {
protected:
    // The base fixture comes first, since the rest builds on its workspace and links. The samples
    // are copied into a temporary folder because the tests overwrite, remove and rename them. data
    // ends in a slash, so a file name can be appended to it directly.
    void SetUp() override {
        WindowContextTest::SetUp();
        ScriptLinks();
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("data")) + QLatin1Char('/');
        CopySamples(data);
        model::RegisterDisplaySlots(ws);
    }
    // The runner and the chooser are installed through free functions and would outlive the test.
    // Some of the lambdas given to them capture a test's locals by reference, so both are emptied
    // before the next test can call them.
    void TearDown() override {
        tracedialogs::SetDialogRunner({});
        tracedialogs::SetFileChooser({});
        WindowContextTest::TearDown();
    }

    // edit plays the user in the dialog: it changes the fields, and its result is the answer, true
    // for OK and false for Cancel.
    void OpenWith(const std::function<bool(OpenFileDialog&)>& edit) {
        OpenWithDialog([this] { opening.Menu_Open(); }, edit);
    }
    // The map goes from slot index, counted from 0, to path. It describes the whole choice, not an
    // addition to what is open: an empty map leaves no file loaded. readAll asks for files that
    // are already open to be read from disk again.
    void Open(const std::map<int, QString>& files, bool readAll = false, bool keep = false) {
        OpenWith([&](OpenFileDialog& d) { return ChooseFiles(d, files, readAll, keep); });
    }
    // Whether the Save As wrote.
    bool SaveAsWith(const std::function<void(SaveFileDialog&)>& edit) {
        // Carries Menu_Saveas's result out of the callback, which returns nothing itself.
        bool wrote = false;
        SaveAsWithDialog([&] { wrote = saving.Menu_Saveas(); }, edit);
        return wrote;
    }
    QString Sample(int i) const { return data + QLatin1String(kSamples[i]); }
    model::MeasStateEntry& State(int i) { return ws.MeasState[static_cast<std::size_t>(i)]; }
    // A filled slot holds -1 here, not 1, so tests compare with -1.
    int Loaded(int i) const { return ws.MeasState[static_cast<std::size_t>(i)].Loaded; }

    QTemporaryDir dir;
    QString data;
    mainwindow::MainSettingsState& st = settings;
    // One recording object plays three of the parts that opening takes, so a test can look at
    // roles and log afterwards to see what an open asked of the window.
    testing_mainwindow::RecordedOpening opening{ctx, roles, roles, roles};
    mainwindow::TraceSaving saving{ctx};
};

// The slot's stored record and the working copy on show are separate, so both markers are noted
// before the edit. The edit touches the working copy alone. Reading again must bring back both
// values, and the same path in slots 0 and 2 must count as two traces.
TEST_F(TraceFilesTest, TheFlagReadsEveryChosenFileAgain) {
    Open({{0, Sample(0)}});
    const std::int32_t stored = ws.WaveRec(0).Markers[1];
    const std::int32_t shown = ws.CurWaveRec().Markers[1];
    ws.CurWaveRec().Markers[1] = shown + 4711;
    Open({{0, Sample(0)}, {2, Sample(0)}}, true);
    EXPECT_EQ(ws.SelState.WaveCount, 2);
    EXPECT_EQ(ws.WaveRec(0).Markers[1], stored);
    EXPECT_EQ(ws.CurWaveRec().Markers[1], shown);
    EXPECT_EQ(ws.WaveRec(2).Markers[1], stored);
}

TEST_F(TraceFilesTest, CancelChangesNothingButTheDataFolder) {
    Open({{2, Sample(0)}});
    const model::TraceRecord before = ws.CurWaveRec();
    const model::MeasStateTable states = ws.MeasState;
    const auto tabs = roles.Tabs;
    // Drops the calls recorded by the first open, so that the empty log at the end speaks for the
    // cancelled one.
    log.Calls.clear();
    const QString other = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(other));
    // x.sor is never created. The folder part of the chosen path is what has to be remembered, and
    // it is remembered even though the dialog is then cancelled.
    tracedialogs::SetFileChooser([&](QWidget*, const QString&) { return other + QStringLiteral("/x.sor"); });
    OpenWith([](OpenFileDialog& d) {
        d.Browse[0]->click();
        // An emptied name would unload slot 2 if the dialog were accepted. After Cancel the trace
        // must still be there.
        d.FileName[2]->clear();
        return false;
    });
    EXPECT_EQ(model::ByteToStr(st.IniData.DataFolder), other + QLatin1Char('/'));
    EXPECT_EQ(ws.SelState.WaveCount, 1);
    EXPECT_TRUE(SameTrace(ws.CurWaveRec(), before));
    EXPECT_TRUE(SameTrace(ws.WaveRec(2), before));
    EXPECT_EQ(ws.MeasState, states);
    EXPECT_EQ(roles.Tabs, tabs);
    EXPECT_TRUE(log.Calls.isEmpty());
}

// The remembered folder on a disc or share that is away for the moment: an
// open without Browse, cancelled or not, keeps it for when it is back.
TEST_F(TraceFilesTest, AMissingRememberedFolderIsKept) {
    const QString disc = dir.filePath(QStringLiteral("disc")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(disc));
    model::StrToByte(disc, st.IniData.DataFolder);
    // Renaming the folder makes the remembered path point nowhere while the text in the settings
    // stays as it was.
    ASSERT_TRUE(QDir().rename(disc, dir.filePath(QStringLiteral("away"))));
    QString offered;
    OpenWith([&](OpenFileDialog& d) {
        offered = d.Folder[0]->text();
        return false;
    });
    EXPECT_EQ(offered, QString());  // nothing to offer while it is away
    EXPECT_EQ(model::ByteToStr(st.IniData.DataFolder), disc);
    // An accepted open must not replace the remembered folder either, although this file comes
    // from a different folder that does exist.
    Open({{0, Sample(0)}});
    EXPECT_EQ(model::ByteToStr(st.IniData.DataFolder), disc);

    // Back again, with no file loaded: the dialog offers it.
    ASSERT_TRUE(QDir().rename(dir.filePath(QStringLiteral("away")), disc));
    // Sample(0) is still loaded from the open above, so the slots are emptied before looking at
    // what the dialog offers.
    Open({});
    OpenWith([&](OpenFileDialog& d) {
        offered = d.Folder[0]->text();
        return false;
    });
    EXPECT_EQ(offered, disc);
    EXPECT_EQ(model::ByteToStr(st.IniData.DataFolder), disc);
}

// FileOpen reports by number and shows no message. Slots run from 0 to 7, so 8 and -1 give 3, as
// does a missing file. A name of 48 characters is one over the limit and gives 2, a folder that is
// too long gives 1, and success gives 0. The successful case stands last because it raises the
// count to 2. Slot 0 must stay loaded through all of them.
TEST_F(TraceFilesTest, AutomationOpensOneFileIntoOneSlot) {
    Open({{0, Sample(0)}});
    platform::MsgBoxScript boxes;
    const QString longDir = QLatin1Char('/') + QString(255, QLatin1Char('d')) + QLatin1Char('/');
    struct Case {
        QString path;
        int slot;
        int result;
        int count;
    } cases[] = {
        {Sample(1), 8, 3, 1},
        {Sample(1), -1, 3, 1},
        {data + QString(48, QLatin1Char('n')), 2, 2, 1},
        {longDir + QStringLiteral("a.sor"), 2, 1, 1},
        {data + QStringLiteral("missing.sor"), 2, 3, 1},
        {Sample(1), 2, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(opening.FileOpen(c.path, c.slot), c.result) << c.slot << " " << c.path.toStdString();
        EXPECT_EQ(ws.SelState.WaveCount, c.count) << c.path.toStdString();
        EXPECT_EQ(Loaded(0), -1);
    }
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(2).FileName), QLatin1String(kSamples[1]));
    EXPECT_TRUE(boxes.Shown().empty());
    // The menu's open after them answers in messages again.
    Open({{0, Sample(0)}, {2, data + QStringLiteral("missing.sor")}});
    // One box for the missing file shows that the silence of FileOpen does not stick to the menu's
    // open.
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

// The longest folder that fits has 255 characters and the longest name 47. The result is 0 when
// both fit and 1 after a message about the one that does not.
TEST_F(TraceFilesTest, CheckPathLengthFollowsTheRecordFields) {
    platform::MsgBoxScript boxes;
    const QString dir255 = QString(255, QLatin1Char('d'));
    const QString name47 = QString(47, QLatin1Char('n'));
    EXPECT_EQ(saving.CheckPathLength(dir255, name47, 4), 0);
    // The folder counts up to its first null character: this string has 260 characters, but 255 of
    // them are measured.
    EXPECT_EQ(saving.CheckPathLength(dir255 + QChar(0) + QStringLiteral("tail"), name47, 4), 0);
    EXPECT_EQ(saving.CheckPathLength(dir255 + QLatin1Char('d'), name47, 4), 1);
    EXPECT_EQ(saving.CheckPathLength(dir255, name47 + QLatin1Char('n'), 13), 1);
    // With 8 as the last argument even 510 and 94 characters pass without a message, which is why
    // just two boxes are expected below.
    EXPECT_EQ(saving.CheckPathLength(dir255 + dir255, name47 + name47, 8), 0);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Path name is too long\r") + dir255 + QLatin1Char('d'));
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::None);
    EXPECT_EQ(boxes.Shown()[1].Text, QStringLiteral("File name is too long\r") + name47 + QLatin1Char('n'));
}

TEST_F(TraceFilesTest, SaveWritesTheTraceBackInItsOwnKind) {
    Open({{0, Sample(3)}, {1, Sample(0)}});
    const QString dat = Sample(3);
    const std::int16_t kind = ws.CurWaveRec().FileKind;
    ASSERT_EQ(kind, tracefile::kKindDat);
    const QByteArray original = FileBytes(dat);
    platform::MsgBoxScript boxes;

    // Cancel at the question writes nothing.
    ws.CurWaveRec().Markers[1] = 4711;
    // The step mode is saved with the trace. StepMarker comes back below as a SavedAnalysis of 7,
    // and StepAutoZoom in a later test comes back as 5.
    State(0).Mode = model::StepMarker;
    boxes.Answer(platform::MsgCancel);
    saving.Menu_Save();
    EXPECT_EQ(FileBytes(dat), original);

    // A write that fails half-way (the file size limit) leaves the old file.
    {
        // Going over the file size limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored, the write call fails with an error instead, and the save has to
        // handle it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Lowering just the soft limit lets the test raise it again without privileges. The limit
        // holds for the whole process, so it is put back straight after the save, before any
        // assertion can leave the test.
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        // The first answer is for the overwrite question and the second for the failure message.
        // Together with the cancelled question before, that makes three boxes.
        boxes.Answer(platform::MsgOK).Answer(platform::MsgOK);
        saving.Menu_Save();
        setrlimit(RLIMIT_FSIZE, &old);
        ASSERT_EQ(boxes.Shown().size(), 3u);
        EXPECT_EQ(boxes.Shown()[2].Text, QStringLiteral("Media free area is not enough\r\n\r\n   small_trace.dat"));
        EXPECT_EQ(FileBytes(dat), original);
        // The four samples and nothing else: a failed save must not leave a partial or temporary
        // file behind.
        EXPECT_EQ(QDir(data).entryList(QDir::Files).size(), 4);
    }

    boxes.Answer(platform::MsgOK);
    saving.Menu_Save();
    EXPECT_EQ(boxes.Shown().size(), 4u);
    EXPECT_EQ(boxes.Shown()[3].Text, QStringLiteral("Overwrite?"));
    EXPECT_NE(FileBytes(dat), original);
    EXPECT_EQ(ws.WorkWaveRec().SavedAnalysis, 7);
    // Read back in another slot: same kind, the marker written.
    Open({{0, Sample(3)}, {1, Sample(0)}, {4, Sample(3)}}, true);
    EXPECT_EQ(ws.WaveRec(4).FileKind, kind);
    EXPECT_EQ(ws.WaveRec(4).Markers[1], 4711);
    EXPECT_EQ(ws.WaveRec(4).SavedAnalysis, 7);
}

// Another program writes over the shown trace's file. Opening the same entry
// again keeps the trace shown; the save's question says that the file on disk
// is not the one read, and names it, until the trace is saved or read again.
TEST_F(TraceFilesTest, SaveOverAFileChangedOnDiskSaysItChanged) {
    const QString changed = QStringLiteral(
        "The file on disk has changed since it was read.\r\n\r\n   otdrparser_example.sor\r\n\r\nOverwrite?");
    const QString sor = Sample(0);
    Open({{0, sor}});
    const std::int32_t points = ws.CurWaveRec().PointCount;
    platform::MsgBoxScript boxes;
    // The script keeps every box of the test, so the expected size grows by one with each save and
    // the newest text is the last entry.
    boxes.Answer(platform::MsgCancel);
    saving.Menu_Save();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Overwrite?"));

    const QByteArray newer = FileBytes(Sample(1));
    // QFile::copy does not overwrite an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(sor));
    ASSERT_TRUE(QFile::copy(Sample(1), sor));
    // Opened without the flag, so the newer file is not read. The unchanged point count proves
    // that the old trace is still shown, which is the state in which a save could lose the other
    // program's work.
    Open({{0, sor}});
    ASSERT_EQ(ws.CurWaveRec().PointCount, points);
    boxes.Answer(platform::MsgCancel);
    saving.Menu_Save();
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].Text, changed);
    EXPECT_EQ(FileBytes(sor), newer);

    // Saved over: the file is the trace's own again.
    boxes.Answer(platform::MsgOK).Answer(platform::MsgCancel);
    saving.Menu_Save();
    EXPECT_NE(FileBytes(sor), newer);
    saving.Menu_Save();
    ASSERT_EQ(boxes.Shown().size(), 4u);
    EXPECT_EQ(boxes.Shown()[3].Text, QStringLiteral("Overwrite?"));

    // Read again after another change, in another slot too: no word.
    ASSERT_TRUE(QFile::remove(sor));
    ASSERT_TRUE(QFile::copy(Sample(1), sor));
    // Reading again takes the file as it is now for both slots, so neither may report it as
    // changed.
    Open({{0, sor}, {3, sor}}, true);
    boxes.Answer(platform::MsgCancel);
    saving.Menu_Save();
    ASSERT_EQ(boxes.Shown().size(), 5u);
    EXPECT_EQ(boxes.Shown()[4].Text, QStringLiteral("Overwrite?"));

    // In Japanese the same words.
    ASSERT_TRUE(QFile::remove(sor));
    ASSERT_TRUE(QFile::copy(Sample(2), sor));
    ws.LangOffset = platform::kLangJapanese;
    boxes.Answer(platform::MsgCancel);
    saving.Menu_Save();
    ASSERT_EQ(boxes.Shown().size(), 6u);
    EXPECT_EQ(boxes.Shown()[5].Text, QStringLiteral("ディスク上のファイルは読み込んだ後に変更されています。\r\n\r\n   "
                                                    "otdrparser_example.sor\r\n\r\n上書きしますか?"));
}

// The question names every file of the group changed on disk, each once: a
// member's file, and one file holding the whole group.
TEST_F(TraceFilesTest, TheChangedOnDiskQuestionNamesEachChangedFileOnce) {
    // An ASSERT leaves just the lambda it stands in, and needs one that returns void. The file is
    // closed when the lambda ends, so the new bytes are on disk before the next save looks at
    // them.
    const auto replace = [](const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QFile::remove(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    // Cancel keeps the save from writing, so a changed file stays changed for the next call.
    // Anything other than exactly one box gives an empty string, which matches none of the
    // expected texts.
    const auto question = [&] {
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgCancel);
        saving.Menu_Save();
        return boxes.Shown().size() == 1 ? boxes.Shown()[0].Text : QString();
    };
    const QString head = QStringLiteral("The file on disk has changed since it was read.\r\n\r\n   ");
    const QString tail = QStringLiteral("\r\n\r\nOverwrite?");

    Open({{0, Sample(0)}, {1, Sample(2)}});
    // Members of a group share a number other than 0. Slot 0 is the one shown, so the first
    // replacement below concerns a file that is not on show.
    State(0).Group = State(1).Group = 3;
    replace(Sample(2), FileBytes(Sample(1)));
    EXPECT_EQ(question(), head + QStringLiteral("pyotdr_demo_ab.sor") + tail);
    replace(Sample(0), FileBytes(Sample(1)));
    // The names follow slot order, not the order of the changes, and are joined by a comma without
    // a space.
    EXPECT_EQ(question(), head + QStringLiteral("otdrparser_example.sor,pyotdr_demo_ab.sor") + tail);

    const QString both = data + QStringLiteral("both.dat");
    ASSERT_TRUE(QFile::copy(testing_mainwindow::SamplePath("ql__two_wavelengths.dat"), both));
    OpenWith([&](OpenFileDialog& d) {
        // Clears the names left from the earlier open, so that the two traces of both.dat in slots
        // 4 and 5 are the whole choice.
        for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
        return d.PlaceFile(4, both);
    });
    ASSERT_NE(State(4).Group, 0);
    ASSERT_EQ(State(5).Group, State(4).Group);
    QByteArray other = FileBytes(both);
    // Flipping one bit keeps the length the same, so a comparison of file sizes alone would miss
    // this change.
    other[other.size() / 2] = static_cast<char>(other[other.size() / 2] ^ 1);
    replace(both, other);
    EXPECT_EQ(question(), head + QStringLiteral("both.dat") + tail);
}

TEST_F(TraceFilesTest, SaveIntoAFolderRemovedMeanwhileSaysSoWithoutAskingToOverwrite) {
    Open({{0, Sample(3)}});
    // absolutePath drops the trailing slash. Appending to data itself would give a name inside the
    // folder, and a folder cannot be moved into itself.
    const QString folder = QDir(data).absolutePath();
    const QString gone = folder + QStringLiteral("_gone");
    ASSERT_TRUE(QDir().rename(folder, gone));
    platform::MsgBoxScript boxes;
    // One message is expected. The second answer is a spare, so that an overwrite question would
    // be answered too and then show up in the count.
    boxes.Answer(platform::MsgOK).Answer(platform::MsgOK);
    saving.Menu_Save();
    // This would fail if the save had created the folder again and written into it.
    ASSERT_TRUE(QDir().rename(gone, folder));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, QStringLiteral("Directory does not exist\r\n\r\n   small_trace.dat"));
    EXPECT_FALSE(QFileInfo::exists(gone));
}

TEST_F(TraceFilesTest, SavingWithoutTheQuestionWritesTheShownPoints) {
    Open({{0, Sample(3)}});
    // Counts from the first point of the first segment, so the changed value lies within the
    // sampled data.
    const std::size_t i = static_cast<std::size_t>(ws.CurWaveRec().Sampling.Segments[0].FirstPoint) + 3;
    // The cast lets the sum wrap at 65536. Adding 1234 gives a different value even then, so the
    // comparison after reading back still means something.
    const std::uint16_t changed = static_cast<std::uint16_t>(ws.Cur().Data16[i] + 1234);
    ws.Cur().Data16[i] = changed;
    State(0).Mode = model::StepAutoZoom;
    platform::MsgBoxScript boxes;
    EXPECT_EQ(saving.SaveCurrentData(), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    Open({{0, Sample(3)}, {4, Sample(3)}}, true);
    EXPECT_EQ(ws.Wave(4).Data16[i], changed);
    EXPECT_EQ(ws.WaveRec(4).SavedAnalysis, 5);
}

// At Large the Save As dialog and its controls show in the dialog font of
// that size, as the program's other dialogs do.
TEST_F(TraceFilesTest, SaveAsDialogTakesTheDialogFontOfTheWindowSize) {
    Open({{0, Sample(0)}});
    // The size is set here, so that a match cannot come from a default font.
    look.DlgFont.setPointSizeF(13.0);  // the dialog font at Large
    const QFont dlg = look.DlgFont;
    bool shown = false;
    tracedialogs::SetDialogRunner([&](QDialog& d) {
        // A cast to a reference throws if another kind of dialog is run, so the checks cannot be
        // applied to the wrong one.
        auto& s = dynamic_cast<SaveFileDialog&>(d);
        shown = true;
        EXPECT_EQ(s.font(), dlg);
        for (const QWidget* w : std::initializer_list<const QWidget*>{s.FileName[0], s.Folder, s.CboType, s.CmdOK})
            EXPECT_EQ(w->font().pointSizeF(), dlg.pointSizeF()) << w->objectName().toStdString();
        return static_cast<int>(QDialog::Rejected);
    });
    saving.Menu_Saveas();
    // The runner refers to dlg and shown, so it is removed while they still exist.
    tracedialogs::SetDialogRunner({});
    // The checks above sit in the callback and would pass unnoticed if no dialog came up.
    EXPECT_TRUE(shown);
}

TEST_F(TraceFilesTest, SaveAsOfAGroupWritesOneMultiTraceFile) {
    Open({{0, Sample(0)}, {1, Sample(2)}, {2, Sample(1)}});
    // Slot 2 stays outside the group, so the dialog must offer two traces although three are open.
    State(0).Group = State(1).Group = 3;
    // One value from each member is kept, to check later that the file holds them in slot order:
    // the first one's wavelength and the second one's point count.
    const std::int32_t wl0 = ws.WaveRec(0).Wavelength;
    const std::int32_t points1 = ws.WaveRec(1).PointCount;
    platform::MsgBoxScript boxes;
    const bool wrote = SaveAsWith([&](SaveFileDialog& d) {
        EXPECT_EQ(d.Count(), 2);
        EXPECT_EQ(d.SaveType(), tracedialogs::SaveTypeSor);  // kind 5 preselects ".sor"
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeDat);
        d.FileName[0]->setText(QStringLiteral("pair.dat"));
    });
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(wrote);
    const QString pair = data + QStringLiteral("pair.dat");
    EXPECT_EQ(tracefile::DataFileTraceCount(pair.toUtf8().constData()), 2);
    // The four samples and pair.dat: the group must not be split into a file for each trace.
    EXPECT_EQ(QDir(data).entryList(QDir::Files).size(), 5);
    // The records keep their names.
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(0).FileName), QLatin1String(kSamples[0]));
    EXPECT_EQ(model::ByteToStr(ws.WaveRec(1).FileName), QLatin1String(kSamples[2]));

    // Opened through the dialog, the file fills two slots as one group; chosen
    // again, each member stays itself.
    OpenWith([&](OpenFileDialog& d) {
        for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
        return d.PlaceFile(4, pair);
    });
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    EXPECT_NE(State(4).Group, 0);
    EXPECT_EQ(State(5).Group, State(4).Group);
    EXPECT_EQ(ws.WaveRec(4).Wavelength, wl0);
    EXPECT_EQ(ws.WaveRec(5).PointCount, points1);
    // With the file gone, any attempt to read it would bring up a message. Accepting the dialog
    // unchanged must keep the two traces already in memory.
    ASSERT_TRUE(QFile::remove(pair));
    OpenWith([](OpenFileDialog&) { return true; });
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ws.SelState.WaveCount, 2);
    EXPECT_EQ(ws.WaveRec(4).Wavelength, wl0);
    EXPECT_EQ(ws.WaveRec(5).PointCount, points1);
}

TEST_F(TraceFilesTest, SaveAsOffersTheTypesOfTheTraceAndHandsTextOver) {
    Open({{0, Sample(0)}});
    // The kind decides which types can be chosen. For kind 1 that is entry 3 alone, which must
    // also be the one preselected.
    ws.CurWaveRec().FileKind = 1;
    platform::MsgBoxScript boxes;
    SaveAsWith([](SaveFileDialog& d) {
        auto* model = qobject_cast<QStandardItemModel*>(d.CboType->model());
        for (int t = 0; t < 6; ++t) EXPECT_EQ(model->item(t)->isEnabled(), t == 3) << t;
        EXPECT_EQ(d.SaveType(), 3);
        d.FileName[0]->setText(QStringLiteral("print.dat"));
    });
    EXPECT_EQ(tracefile::DataFileTraceCount((data + QStringLiteral("print.dat")).toUtf8().constData()), 1);

    ws.CurWaveRec().FileKind = 5;
    QStringList paths;
    std::vector<int> traceSlots;
    links->OnShowSaveTextDlg = [&](const QStringList& p, const std::vector<int>& s, int count) {
        paths = p;
        traceSlots = s;
        EXPECT_EQ(count, 1);
        return model::DlgChanged;
    };
    // The text dialog's answer is the Save As's.
    EXPECT_TRUE(SaveAsWith([](SaveFileDialog& d) {
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeText);
        d.FileName[0]->setText(QStringLiteral("out.txt"));
    }));
    EXPECT_EQ(paths, QStringList{data + QStringLiteral("out.txt")});
    // The single trace is handed over as 200, not as its slot number 0.
    EXPECT_EQ(traceSlots, std::vector<int>{200});

    // A failed write does not count as saved.
    EXPECT_FALSE(SaveAsWith([](SaveFileDialog& d) { d.Folder->setText(QStringLiteral("/proc/no/such/dir/")); }));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(boxes.Shown()[0].Text.endsWith(QStringLiteral("   otdrparser_example.sor")));
}

// As a user would: two public traces opened, one saved as ".dat" and as a
// ".sor" with its analysis, both copies reopened with the same events and
// markers.
TEST_F(TraceFilesTest, PublicTracesSurviveSavingAndReopening) {
    const QString a = testing_mainwindow::SamplePath("mooslerTxx__JDSU_MTS6000_1310_G.sor");
    const QString b = testing_mainwindow::SamplePath("sid5432__M200_Sample_005_S13.sor");
    platform::MsgBoxScript boxes;
    Open({{0, a}, {1, b}});
    ASSERT_EQ(ws.SelState.WaveCount, 2);
    // Changes the working copy alone. Finding this value in both reopened files shows that they
    // were written from the trace on show and not copied from its source.
    ws.CurWaveRec().Markers[1] = ws.CurWaveRec().Markers[1] + 1000;
    const model::TraceRecord original = ws.CurWaveRec();
    // Without events the comparison loop below would check nothing and still pass.
    ASSERT_GT(original.EventCount, 0);

    SaveAsWith([&](SaveFileDialog& d) {
        // The traces were opened from the sample folder itself, so the target is moved to the
        // temporary one. The name is left as offered; the chosen type decides its ending.
        d.Folder->setText(data);
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeDat);
    });
    SaveAsWith([&](SaveFileDialog& d) {
        d.Folder->setText(data);
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeSorState);
    });
    EXPECT_TRUE(boxes.Shown().empty());
    // Removes just the last ending, so other dots in a name would stay.
    const QString base = QFileInfo(a).completeBaseName();
    Open({{0, a}, {1, b}, {2, data + base + QStringLiteral(".dat")}, {3, data + base + QStringLiteral(".sor")}});
    ASSERT_EQ(ws.SelState.WaveCount, 4);
    EXPECT_EQ(ws.WaveRec(2).FileKind, tracefile::kKindDat);
    EXPECT_EQ(ws.WaveRec(3).FileKind, tracefile::kKindSorState);
    for (int s : {2, 3}) {
        const model::TraceRecord& r = ws.WaveRec(s);
        EXPECT_EQ(r.EventCount, original.EventCount) << s;
        for (int e = 0; e < original.EventCount; ++e) {
            EXPECT_EQ(r.Events[e].Position[0], original.Events[e].Position[0]) << s << " " << e;
            EXPECT_EQ(r.Events[e].SpliceLoss, original.Events[e].SpliceLoss) << s << " " << e;
        }
        for (int m = 0; m < 6; ++m) EXPECT_EQ(r.Markers[m], original.Markers[m]) << s << " " << m;
        EXPECT_EQ(r.PointCount, original.PointCount) << s;
    }
}

}  // namespace

namespace {

// Every trace of the sample folders opens as a user opens it: File > Open,
// the file chosen with slot 1's browse button. A ".dat" fills one slot per
// trace. A name longer than the record's 47 bytes is refused with a message
// (only traces of QL_EXTRA_SAMPLES have such names).
TEST_F(TraceFilesTest, EverySampleOpens) {
    const auto files = testsupport::SampleTraces({".sor", ".dat"});
    ASSERT_GE(files.size(), 21u);
    int opened = 0;
    for (const auto& file : files) {
        const QString path = QString::fromStdString(file.string());
        SCOPED_TRACE(path.toStdString());
        platform::MsgBoxScript boxes;
        OpenWith([&](OpenFileDialog& d) {
            // Each round starts with the previous file's names still in the dialog. Clearing all
            // eight means that the slots afterwards hold this file's traces alone, from slot 0 on.
            for (int i = 0; i < 8; ++i) d.FileName[i]->clear();
            return d.PlaceFile(0, path);
        });
        // size() counts bytes, as the record's limit does, so a name with multi-byte characters
        // reaches 47 sooner than its length on screen suggests.
        if (file.filename().string().size() > 47) {
            EXPECT_NE(file.parent_path(), testsupport::SamplesDir()) << "every trace in samples/ must open";
            EXPECT_EQ(ws.SelState.WaveCount, 0);
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_TRUE(boxes.Shown()[0].Text.endsWith(QString::fromStdString(file.filename().string())));
            continue;
        }
        // Reports the text of each unexpected message before the count is asserted, so a failure
        // shows the program's own reason.
        for (const auto& b : boxes.Shown()) ADD_FAILURE() << b.Text.toStdString();
        const int traces = tracefile::DataFileTraceCount(path.toUtf8().constData());
        ASSERT_EQ(ws.SelState.WaveCount, traces);
        for (int s = 0; s < traces; ++s) {
            EXPECT_EQ(Loaded(s), -1) << s;
            EXPECT_EQ(ws.WaveRec(s).HasWaveData, 1) << s;
            EXPECT_GT(ws.WaveRec(s).PointCount, 1000) << s;
            EXPECT_EQ(model::ByteToStr(ws.WaveRec(s).FileName), QString::fromStdString(file.filename().string()));
        }
        if (traces == 2) {
            EXPECT_EQ(ws.WaveRec(0).Wavelength, 1310);
            EXPECT_EQ(ws.WaveRec(1).Wavelength, 1550);
        }
        ++opened;
    }
    // Refused files are not counted, so the minimum of 21 has to be met by traces that really
    // opened.
    EXPECT_GE(opened, 21);
}

}  // namespace

namespace {

// While a report job runs, CurWave(0) holds 1000: Save of a grouped trace
// writes the working copy and indexes no slot.
TEST_F(TraceFilesTest, SaveWithNoCurrentSlotWritesTheWorkingCopy) {
    Open({{0, Sample(0)}, {1, Sample(1)}});
    State(0).Group = 7;
    State(1).Group = 7;
    const QString file = Sample(0);
    const QByteArray original = FileBytes(file);
    // Makes the working copy differ from the file, so that changed bytes prove a write.
    ws.CurWaveRec().Markers[1] += 98;
    // Set after the open, which picks a real slot. 1000 lies far outside slots 0 to 7, so looking
    // up the group through it would read past the table.
    ws.SelState.CurWave[0] = 1000;
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgOK);
    EXPECT_NO_THROW(saving.Menu_Save());
    EXPECT_TRUE(boxes.Unanswered() == 0);
    EXPECT_NE(FileBytes(file), original);
    // Back to a real slot before the fixture is torn down.
    ws.SelState.CurWave[0] = 0;
}

// Save As with no current slot offers the working copy alone, not the group
// of whatever slot 1000 would index, and writes it.
TEST_F(TraceFilesTest, SaveAsWithNoCurrentSlotOffersTheWorkingCopyAlone) {
    Open({{0, Sample(0)}, {1, Sample(1)}});
    // With slot 0 current, this group would make the dialog offer two traces. The count of 1 below
    // therefore shows that the group was not consulted.
    State(0).Group = 7;
    State(1).Group = 7;
    ws.SelState.CurWave[0] = 1000;
    platform::MsgBoxScript boxes;
    int offered = 0;
    EXPECT_NO_THROW(SaveAsWith([&](SaveFileDialog& d) {
        offered = d.Count();
        d.CboType->setCurrentIndex(tracedialogs::SaveTypeSor);
        d.FileName[0]->setText(QStringLiteral("copy.sor"));
    }));
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_GT(FileBytes(data + QStringLiteral("copy.sor")).size(), 0);
    ws.SelState.CurWave[0] = 0;
}

}  // namespace
