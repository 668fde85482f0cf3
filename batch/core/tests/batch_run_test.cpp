// The batch runs' rules and the batch text output loop over a fake file
// library: entry split, path check, output names, the written files and the
// error routine's answers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

#include "batch/core/batch_run.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "testsupport/recording_window_roles.h"

namespace {

// The split undoes BatchFileEntry: the blank inside the name survives, and the folder comes back
// with a closing slash although /m/Data was given without one, so Path is simply Folder followed
// by Name.
TEST(BatchEntrySplit, NameKeepsBlanksAndFolderFollowsTheField) {
    const batch::BatchEntryParts p =
        batch::SplitBatchEntry(batch::BatchFileEntry(QStringLiteral("a b.sor"), QStringLiteral("/m/Data")));
    EXPECT_EQ(p.Name, QStringLiteral("a b.sor"));
    EXPECT_EQ(p.Folder, QStringLiteral("/m/Data/"));
    EXPECT_EQ(p.Path, QStringLiteral("/m/Data/a b.sor"));
    EXPECT_EQ(batch::RunPlaceText(3, 12), QStringLiteral("(3/12)"));
    // The longest folder that passes here has 255 characters and the longest name 47. One more
    // gives a message number, 8109 for the folder and 8110 for the name; 0 means that both fit.
    EXPECT_EQ(batch::RecordFieldMessage(QString(256, QLatin1Char('d')), QStringLiteral("a.sor")), 8109);
    EXPECT_EQ(batch::RecordFieldMessage(QStringLiteral("/m/"), QString(48, QLatin1Char('n'))), 8110);
    EXPECT_EQ(batch::RecordFieldMessage(QString(255, QLatin1Char('d')), QString(47, QLatin1Char('n'))), 0);
}

// Parent steps are resolved in the text before anything is looked up: /m/x/y/../../a.sor loses y
// and x and becomes /m/a.sor, and a leading ../ with nothing before it is dropped. In these rows
// the result -1 comes with the bare file name and 0 with an emptied one.
TEST(BatchPathCheck, ParentStepsLookupErrorsAndMissingFiles) {
    struct Case {
        QString path;
        int fileError;  // the file look-up's error
        bool fileFound;
        // An error here does not refuse the path: with ELOOP the last row still gives -1 and the
        // name, though message 8023 is shown.
        int folderError;  // the folder look-up's error
        std::int16_t result;
        QString name;
        QString rewritten;
        int message;
    };
    const Case cases[] = {
        {"/m/x/../a.sor", 0, true, 0, -1, "a.sor", "/m/a.sor", 0},
        {"/m/x/y/../../a.sor", 0, true, 0, -1, "a.sor", "/m/a.sor", 0},
        {"../a.sor", 0, true, 0, -1, "a.sor", "a.sor", 0},
        // A path that can be looked up passes without a file.
        {"/m/none.sor", 0, false, 0, -1, "none.sor", "/m/none.sor", 0},
        {"/m/a.sor", ENOENT, false, 0, 0, "", "/m/a.sor", 8025},
        {"/m/a.sor", EIO, false, 0, 0, "", "/m/a.sor", 8018},
        {"/m/a.sor", 0, true, ELOOP, -1, "a.sor", "/m/a.sor", 8023},
    };
    for (const Case& c : cases) {
        QString path = c.path;
        // No row expects this value, so a check that left the name untouched would fail the
        // comparison.
        QString name = QStringLiteral("old");
        int shown = 0;
        int error = 0;
        // One function answers both look-ups, told apart by withFolders, and gives each its own
        // error. Comparing folder plus file with the rewritten path proves that no look-up sees
        // the parent steps as typed.
        const auto lookup = [&](const QString& folder, const QString& file, bool withFolders, bool& found) {
            EXPECT_EQ(folder + file, c.rewritten);
            found = !withFolders && c.fileFound;
            return withFolders ? c.folderError : c.fileError;
        };
        EXPECT_EQ(batch::CheckBatchFilePath(path, name, shown, error, lookup), c.result) << c.path.toStdString();
        EXPECT_EQ(name, c.name) << c.path.toStdString();
        EXPECT_EQ(path, c.rewritten) << c.path.toStdString();
        EXPECT_EQ(shown, c.message) << c.path.toStdString();
    }
}

// The base name ends at the first dot, so a.b.dat, a.c.sor and a.sor all want a.csv. Names passed
// to Taken are avoided by counting up from 2: with a.csv taken the answer is a_2.csv, with both
// taken a_3.csv.
TEST(BatchTextNames, CollidingNamesGetANumber) {
    batch::TextFileNames names;
    EXPECT_EQ(names.Next(QStringLiteral("TRACE01.SOR")), QStringLiteral("TRACE01.csv"));
    EXPECT_EQ(names.Next(QStringLiteral("a.b.dat")), QStringLiteral("a.csv"));
    names.Taken(QStringLiteral("a.csv"));
    EXPECT_EQ(names.Next(QStringLiteral("a.c.sor")), QStringLiteral("a_2.csv"));
    names.Taken(QStringLiteral("a_2.csv"));
    EXPECT_EQ(names.Next(QStringLiteral("a.sor")), QStringLiteral("a_3.csv"));
    // Errors fold into two groups: no space or no quota left gives 61, a read-only medium or
    // refused access gives 70. EIO belongs to neither and comes through unchanged.
    EXPECT_EQ(batch::TextWriteErrorNumber(ENOSPC), 61);
    EXPECT_EQ(batch::TextWriteErrorNumber(EDQUOT), 61);
    EXPECT_EQ(batch::TextWriteErrorNumber(EROFS), 70);
    EXPECT_EQ(batch::TextWriteErrorNumber(EACCES), 70);
    EXPECT_EQ(batch::TextWriteErrorNumber(EIO), EIO);
}

// The file library and the runner's window: what the test sets runs.
struct ScriptedTextHost : batch::TextRunHost {
    // OnRead is called without a test for an empty function, which would throw; the fixture's
    // SetUp provides one, and a test may replace it.
    int Read(model::TraceRecord& rec) override { return OnRead(rec); }
    void ShowFile(const QString& file, const QString&) override { Shown << file; }
    void ProcessEvents() override {
        if (OnEvents) OnEvents();
    }
    void HideNoWaveLabel() override {}
    QStringList Shown;
    int Ask(const QString& text, bool retryCancel) override { return OnAsk(text, retryCancel); }
    // Messages share the hook and the log with the questions, and the mark "told|" tells them
    // apart. The answer is dropped, but the fixture's hook still takes one from the queue if any
    // is left.
    void Tell(const QString& text) override { OnAsk(QStringLiteral("told|") + text, false); }
    std::function<int(model::TraceRecord&)> OnRead;
    std::function<void()> OnEvents;
    std::function<int(const QString&, bool)> OnAsk;
};

// The text files written by what the test sets.
struct ScriptedTextWriter : batch::TextFileWriter {
    int Write(const QString& file, const QString& tracePath) override { return OnWrite(file, tracePath); }
    // Without a hook the flush counts as successful, so tests about writing alone need not set
    // one.
    int Finish() override { return OnFinish ? OnFinish() : 0; }
    std::function<int(const QString&, const QString&)> OnWrite;
    std::function<int()> OnFinish;
};

// A text run over a fake library: a name containing "bad" does not read,
// one containing "empty" has no points; the others read.
struct TextRunFixture : ::testing::Test {
    model::Workspace ws;
    model::SettingsBlock ini{};
    QTemporaryDir out;
    // The run holds a pointer to this flag, so a hook can stop a run that is already under way by
    // setting it.
    std::int16_t cancel = 0;
    QStringList asked;
    QList<int> answers;
    QStringList reads;
    batch::TextRun run;
    ScriptedTextHost host;
    QStringList calls;
    // Members are built in the order of their declaration, so calls has to stay above display,
    // which is constructed from it.
    testsupport::RecordingTraceDisplay display{calls};

    void SetUp() override {
        run.Host = &host;
        run.Display = &display;
        run.Ws = &ws;
        // The closing slash is needed because the file names follow the folder directly.
        run.Folder = out.path() + QLatin1Char('/');
        run.CancelFlag = &cancel;
        run.Ini = &ini;
        // A failed read returns before the record is filled. A file without points is a successful
        // read with HasWaveData 0, which takes another path through the run: no question and no
        // text file.
        host.OnRead = [this](model::TraceRecord& rec) {
            const QString name = model::ByteToStr(rec.FileName);
            reads << name;
            if (name.contains(QStringLiteral("bad"))) return 1;
            rec.HasWaveData = name.contains(QStringLiteral("empty")) ? 0 : 1;
            return 0;
        };
        host.OnAsk = [this](const QString& text, bool retryCancel) {
            asked << QStringLiteral("%1|%2").arg(retryCancel).arg(text);
            // With no answer left the reply is Abort, so an unexpected question ends the run
            // instead of repeating it, and it still shows in asked.
            return answers.isEmpty() ? platform::MsgAbort : answers.takeFirst();
        };
        // The current trace gets a name of its own so that tests can see that a run leaves it in
        // place.
        model::StrToByte(QStringLiteral("before.sor"), ws.CurWaveRec().FileName);
    }
    void List(std::initializer_list<std::pair<const char*, const char*>> files) {
        for (const auto& [name, folder] : files)
            run.Entries << batch::BatchFileEntry(QString::fromUtf8(name), QString::fromUtf8(folder));
    }
    // A file that cannot be opened gives an empty list, so the caller's comparison fails. Blank
    // lines and the empty piece after the last line end are not counted.
    QStringList Lines(const QString& name) {
        QFile f(out.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

// Four entries give three files: empty.sor is passed over without a question, and a.b.dat and
// a.c.sor both want a.csv, so the later one becomes a_2.csv.
TEST_F(TextRunFixture, WritesOneFilePerTraceWithLineOneOnlyWhenAllSectionsAreOff) {
    List({{"TRACE01.SOR", "/m/Site"}, {"a.b.dat", "/m/x"}, {"empty.sor", "/m/x"}, {"a.c.sor", "/m/y"}});
    batch::BatchOutputText(run);
    QStringList files = QDir(out.path()).entryList(QDir::Files);
    // Sorting by character code fixes the order for the comparison: T comes before a, and the dot
    // of a.csv before the underscore of a_2.csv.
    files.sort(Qt::CaseSensitive);
    EXPECT_EQ(files, (QStringList{"TRACE01.csv", "a.csv", "a_2.csv"}));
    // Line 1 names the source as it is: a lower-cased path names no file here.
    EXPECT_EQ(Lines("TRACE01.csv"), QStringList{"\"File Name\",\"/m/Site/TRACE01.SOR\""});
    // The window showed each whole name, twice.
    EXPECT_EQ(host.Shown, (QStringList{"TRACE01.SOR", "TRACE01.SOR", "a.b.dat", "a.b.dat", "empty.sor", "empty.sor",
                                       "a.c.sor", "a.c.sor"}));
    EXPECT_EQ(Lines("a_2.csv"), QStringList{"\"File Name\",\"/m/y/a.c.sor\""});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(model::ByteToStr(ws.CurWaveRec().FileName), QStringLiteral("before.sor"));
}

TEST_F(TextRunFixture, SectionsFollowTheOptions) {
    run.Header = true;
    host.OnRead = [](model::TraceRecord& rec) {
        rec.HasWaveData = 1;
        return 0;
    };
    List({{"t.sor", "/m/"}});
    batch::BatchOutputText(run);
    EXPECT_GT(Lines("t.csv").size(), 40);
}

TEST_F(TextRunFixture, UnreadableFileAsksAbortRetryIgnore) {
    List({{"bad1.sor", "/M/Q"}, {"ok1.sor", "/m/"}, {"bad2.sor", "/m/"}, {"ok2.sor", "/m/"}});
    // The first two answers go to bad1.sor, whose second read fails like the first, and the third
    // to bad2.sor.
    answers = {platform::MsgRetry, platform::MsgIgnore, platform::MsgAbort};
    batch::BatchOutputText(run);
    // Retry read bad1 again; Ignore went on; Abort ended before ok2.
    EXPECT_EQ(reads, (QStringList{"bad1.sor", "bad1.sor", "ok1.sor", "bad2.sor"}));
    ASSERT_EQ(asked.size(), 3);
    // The 0 in front is retryCancel false, the form answered with Abort, Retry or Ignore; a write
    // error asks with 1.
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("0|\"/M/Q/bad1.sor\" It isn't possible to read.\r\n")));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"ok1.csv"});
    EXPECT_EQ(model::ByteToStr(ws.CurWaveRec().FileName), QStringLiteral("before.sor"));
}

TEST_F(TextRunFixture, FullMediumAsksRetryCancelAndRetryWritesAgain) {
    // This counter hides the fixture's list of the same name. Write 1 fails for a.sor on a full
    // medium, write 2 is its retry and makes the file, write 3 is b.sor on a read-only medium.
    // Cancel then ends the run before c.sor, so the count stays at 3.
    int calls = 0;
    ScriptedTextWriter writer;
    run.Writer = &writer;
    writer.OnWrite = [&](const QString& file, const QString&) {
        ++calls;
        if (calls == 1) return ENOSPC;
        if (calls == 3) return EROFS;
        QFile f(file);
        return f.open(QIODevice::WriteOnly) ? 0 : EIO;
    };
    List({{"a.sor", "/m/"}, {"b.sor", "/m/"}, {"c.sor", "/m/"}});
    answers = {platform::MsgRetry, platform::MsgCancel};
    batch::BatchOutputText(run);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], QStringLiteral("1|Media free area is not enough\r\n"));
    EXPECT_EQ(asked[1], QStringLiteral("1|Media write protected\r\n"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"a.csv"});
    EXPECT_EQ(calls, 3);
}

// The flush of the new files at the run's end fails: the files stay listed,
// and the user is told which folder's new files may be incomplete, in the
// run's language.
TEST_F(TextRunFixture, AFailedFlushOfTheNewFilesIsTold) {
    const QString folder = run.Folder;
    const struct {
        int error;
        int lang;
        QString text;
    } cases[] = {
        {EIO, 20000,
         "\"" + folder + "\"\r\nTrouble occer in file system\r\nThe files created in this folder may be incomplete."},
        {ENOSPC, 20000,
         "\"" + folder + "\"\r\nMedia free area is not enough\r\nThe files created in this folder may be incomplete."},
        {EROFS, 10000,
         "\"" + folder +
             "\"\r\nメディアが書き込み禁止です\r\nこのフォルダに作成したファイルは不完全な可能性があります。"},
    };
    ScriptedTextWriter writer;
    run.Writer = &writer;
    writer.OnWrite = [](const QString& file, const QString&) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) ? 0 : EIO;
    };
    List({{"a.sor", "/m/"}});
    for (const auto& c : cases) {
        // The language is set anew for each row: 20000 gives the English texts and 10000 the
        // Japanese ones.
        ws.LangOffset = c.lang;
        writer.OnFinish = [&] { return c.error; };
        asked.clear();
        // The same run is used for each row, so its list is emptied first. The file of the row
        // before is still in the folder, yet a.csv is expected again: a file already on disk does
        // not make the name count up.
        run.Written.clear();
        batch::BatchOutputText(run);
        EXPECT_EQ(asked, QStringList{QStringLiteral("0|told|") + c.text}) << c.error;
        EXPECT_EQ(run.Written, QStringList{folder + QStringLiteral("a.csv")});
        // The failed flush is told to the user but not left in the run as its error.
        EXPECT_EQ(run.ErrNo, 0);
    }
}

// The prepended name has 52 characters, over the limit of 47, so it raises the read question
// without reaching Read. Ignore goes on to n.sor, whose read sets off the cancel at the next event
// pass. That pass comes before the text file is written, so the folder stays empty and o.sor is
// not read.
TEST_F(TextRunFixture, NamesTooLongForTheRecordFailAsReadsAndCancelStops) {
    List({{"n.sor", "/m/"}, {"o.sor", "/m/"}});
    run.Entries.prepend(batch::BatchFileEntry(QString(48, QLatin1Char('n')) + QStringLiteral(".sor"), "/m/"));
    answers = {platform::MsgIgnore};
    host.OnEvents = [this] {
        if (reads.size() == 1) cancel = 1;
    };
    batch::BatchOutputText(run);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(reads.size() == 1 && reads[0] == QStringLiteral("n.sor"));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
