// The link's instance, template, work folder, result copy and clean-up.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <csignal>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <ctime>
#include <optional>

#include "excel/core/tests/excel_fixture.h"
#include "platform/ini_file.h"
#include "testsupport/ordinary_user.h"

namespace {

using excel::kFalse;
using excel::kTrue;
using excel_testing::ExcelTest;

// ASSERT_TRUE leaves only this helper, so a file that cannot be opened marks the test failed while
// the caller runs on. The file is closed when f goes out of scope, so the bytes are written out
// before the next step looks for them.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A copy of the result workbooks by a test's script.
class ScriptedCopier : public excel::FileCopier {
public:
    // Must be set before a copy runs, since calling an empty std::function throws. It returns 0
    // for a copy made and an errno value such as EROFS for a failed one.
    std::function<int(const QString& source, const QString& target)> Step;
    int CopyFile(const QString& source, const QString& target) override { return Step(source, target); }
};

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison
// against expected contents fails visibly in both cases.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST_F(ExcelTest, TheComponentIsAlwaysThereAndItsVersionCountsByItsFirstDigit) {
    EXPECT_EQ(link->ExistExcelRegistry(), kTrue);
    EXPECT_EQ(link->IsExcelAvailable(), kTrue);
    ASSERT_TRUE(link->Sheets.ExcelApp);
    EXPECT_EQ(link->Sheets.ExcelApp->Version(), QStringLiteral("16.0"));
    // "16.0" begins with the digit 1, so the result is 1 and not 16.
    EXPECT_EQ(link->GetExcelVersion(), 1);
}

TEST_F(ExcelTest, TemplateNameDefaultsByLanguageIsWrittenBackAndCountsFromTheTemplatesFolder) {
    struct Case {
        int lang;
        std::optional<QString> stored;  // none: no key
        QString expected;
        QString written;
    };
    // An absolute path outside the templates folder: it must come back unchanged, where the
    // relative "sub/plant.xltx" is put under that folder.
    const QString own = dir.filePath("own.xltx");
    const Case cases[] = {
        {10000, std::nullopt, TemplatesFolder() + "/Template_J.xltx", "Template_J.xltx"},
        {20000, std::nullopt, TemplatesFolder() + "/Template_E.xltx", "Template_E.xltx"},
        {20000, "", TemplatesFolder() + "/Template_E.xltx", "Template_E.xltx"},
        {20000, "sub/plant.xltx", TemplatesFolder() + "/sub/plant.xltx", "sub/plant.xltx"},
        {10000, own, own, own},
    };
    for (const Case& c : cases) {
        // The name written back by the case before would otherwise count as this one's stored
        // name, and the two cases without a key would never reach the default.
        QFile::remove(services.SettingsPath);
        if (c.stored) platform::IniFile(services.SettingsPath).WriteString("Template", "FileName", *c.stored);
        // The host's LangOffsetStep reads this member at each call, so the link made in the
        // constructor sees the new language without being rebuilt.
        lang = c.lang;
        EXPECT_EQ(link->Template.GetTemplatePath(), c.expected)
            << c.lang << " " << c.stored.value_or("none").toStdString();
        // The default "?" would show a key that was not written back. The name is stored as it was
        // given or defaulted, so a relative one stays relative and the full path never reaches the
        // settings file.
        EXPECT_EQ(platform::IniFile(services.SettingsPath).ReadString("Template", "FileName", "?", 256), c.written);
    }
    lang = 20000;
    QFile::remove(services.SettingsPath);
    EXPECT_EQ(link->Template.ExistTemplateFile(), kTrue);
    platform::IniFile(services.SettingsPath).WriteString("Template", "FileName", "Template_X.xltx");
    EXPECT_EQ(link->Template.ExistTemplateFile(), kFalse);
}

TEST_F(ExcelTest, TemplateCheckPassesOnBothShippedTemplates) {
    for (int l : {10000, 20000}) {
        // Without this the name stored in the Japanese round could be used again in the English
        // one, and one template would be checked twice.
        QFile::remove(services.SettingsPath);
        lang = l;
        EXPECT_EQ(link->Template.CheckTemplateFile(), kTrue) << l;
        EXPECT_FALSE(link->Sheets.ExcelBook);  // closed again
        EXPECT_TRUE(link->Sheets.ExcelApp);    // the instance stays
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(ExcelTest, TemplateCheckFailsOnACopyLackingANameOrASheet) {
    struct Case {
        const char* what;
        std::function<bool(const QString&)> drop;
    };
    // State of the WaveOnly filter, which sees the description's lines in order: it turns true at
    // "sheet WaveOnly" and false at the next line starting with "sheet ", so that sheet's heading
    // and everything under it are dropped. It lives outside the lambda to last from line to line.
    bool inWaveOnly = false;
    const Case cases[] = {
        {"RP07.B.TRL", [](const QString& l) { return l.startsWith("name RP07.B.TRL "); }},
        {"RP01.FIBERNAME", [](const QString& l) { return l.startsWith("name RP01.FIBERNAME "); }},
        {"WaveOnly",
         [&](const QString& l) {
             if (l.startsWith("sheet ")) inWaveOnly = l == "sheet WaveOnly";
             return inWaveOnly;
         }},
    };
    // Each round makes its own set of templates with one thing left out. The trailing space in the
    // name filters keeps longer names with the same beginning.
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(excel_testing::MakeTemplates(folder.path(), c.drop));
        platform::IniFile(services.SettingsPath)
            .WriteString("Template", "FileName", folder.filePath("Template_E.xltx"));
        // The file is there, so the failing check below comes from its contents and not from a
        // missing template.
        EXPECT_EQ(link->Template.ExistTemplateFile(), kTrue) << c.what;
        EXPECT_EQ(link->Template.CheckTemplateFile(), kFalse) << c.what;
        EXPECT_FALSE(link->Sheets.ExcelBook) << c.what;
    }
}

// The report templates with one more element in their first sheet's data,
// holding `depth` nested elements; false when they cannot be written.
bool MakeNestedTemplate(const QString& folder, int depth) {
    if (!excel_testing::MakeTemplates(folder)) return false;
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/Template_E.xltx"));
    int error = 0;
    zip_t* z = zip_open(path.constData(), 0, &error);
    if (!z) return false;
    const char* name = "xl/worksheets/sheet1.xml";
    zip_stat_t st;
    zip_stat_init(&st);
    // zip_stat supplies the uncompressed size needed for the buffer. If the entry is missing f is
    // null, st.size is not used and the string stays empty.
    zip_file_t* f = zip_stat(z, name, 0, &st) == 0 ? zip_fopen(z, name, 0) : nullptr;
    std::string sheet(f ? st.size : 0, '\0');
    const bool read = f && zip_fread(f, sheet.data(), st.size) == static_cast<zip_int64_t>(st.size);
    if (f) zip_fclose(f);
    const auto at = sheet.find("<sheetData>");
    // zip_discard drops the archive handle without writing, so the template on disk stays as it
    // was; the comma then yields false as the result.
    if (!read || at == std::string::npos) return zip_discard(z), false;
    std::string nested;
    // All opening tags come first and then all closing ones, so the elements lie inside each other
    // and not side by side. A depth of 200,000 gives 600,000 + 800,000 characters, 1.4 MB of very
    // repetitive text.
    for (int i = 0; i < depth; ++i) nested += "<a>";
    for (int i = 0; i < depth; ++i) nested += "</a>";
    // 11 is the length of "<sheetData>", so the nested elements become the first content of the
    // sheet's data.
    sheet.insert(at + 11, nested);
    // Held by libzip until the archive is closed.
    static std::string kept;
    kept = std::move(sheet);
    // The last argument 0 leaves the buffer with the caller: libzip neither copies nor frees it,
    // so kept must not change before zip_close.
    zip_source_t* s = zip_source_buffer(z, kept.data(), kept.size(), 0);
    if (!s || zip_file_add(z, name, s, ZIP_FL_OVERWRITE) < 0) return zip_discard(z), false;
    // The archive is written only here, so a failure to write shows up in this result and not in
    // the calls above.
    return zip_close(z) == 0;
}

// A template whose sheet nests 200,000 elements (a few kB as a file) fails
// the job's template check with the part's message; run in a child, for
// freeing that sheet's data once overflowed the stack and ended the program.
TEST_F(ExcelTest, ATemplateNestedTooDeeplyFailsTheCheckWithItsMessage) {
    // In this style the child starts the test binary anew and runs this test from its beginning,
    // so it makes its own nested template before reaching the exit statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir folder;
    ASSERT_TRUE(MakeNestedTemplate(folder.path(), 200000));
    // The 1.4 MB of tags compress to less than 65,536 bytes, so the size of the file says nothing
    // about the depth of its contents.
    EXPECT_LT(QFileInfo(folder.filePath("Template_E.xltx")).size(), 64 << 10);
    platform::IniFile(services.SettingsPath).WriteString("Template", "FileName", folder.filePath("Template_E.xltx"));
    // The child's copy of shown is not visible here, so the verdict travels in the exit code: 0
    // only if the check gave kFalse with exactly one box holding the message. A child ended by a
    // signal does not match ExitedWithCode(0) either.
    EXPECT_EXIT(
        {
            const bool refused = link->Template.CheckTemplateFile() == kFalse && shown.size() == 1 &&
                                 shown[0].Text.contains("xl/worksheets/sheet1.xml nests its elements more than");
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ExcelTest, WorkFolderIsNewPrivateAndRemovedAtTheJobsEnd) {
    ASSERT_EQ(link->ExcelOutputStart(), kTrue);
    EXPECT_EQ(link->Folder.WorkFileNo, 1);
    const QString folder = link->Folder.GetWorkFolder();
    ASSERT_TRUE(folder.startsWith(root.path() + "/~QL518300C")) << folder.toStdString();
    ASSERT_TRUE(folder.endsWith('/'));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The low nine bits are the permissions: 0700 lets the owner list, write and enter, and gives
    // nobody else access.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());

    // A second job's folder is another new one.
    excel::ExcelLink other(services);
    // Both jobs share one TempRoot while the first is still running, so their folder names must
    // differ.
    ASSERT_EQ(other.ExcelOutputStart(), kTrue);
    EXPECT_NE(other.Folder.GetWorkFolder(), folder);
    other.ExcelOutputEnd();

    // A file inside makes sure that the end of the job removes a folder that is not empty.
    WriteFile(folder + "WorkFile1_0001.tmp", "x");
    link->ExcelOutputEnd();
    EXPECT_FALSE(link->Sheets.ExcelApp);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(ExcelTest, WorkFolderThatCannotBeMadeShows6914) {
    // The parent "missing" does not exist, so making the folder fails whatever rights the user
    // has, even for root.
    services.TempRoot = root.filePath("missing/deeper");
    excel::ExcelLink failing(services);
    EXPECT_EQ(failing.ExcelOutputStart(), kFalse);
    // The second link uses the same host as the fixture's, so its box is recorded in the same
    // list.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, Res(6914));
    EXPECT_EQ(shown[0].Icon, excel::BoxIcon::Warning);
}

TEST_F(ExcelTest, WorkFileNamesCarryTheWavelengthAndAtLeastFourDigits) {
    // No ExcelOutputStart is needed first: GetWorkFolder alone gives the folder, and other tests
    // write into it straight away.
    const QString folder = link->Folder.GetWorkFolder();
    ASSERT_FALSE(folder.isEmpty());
    // The number is padded to four digits, 12 becoming 0012, but never cut: 12345 keeps all five.
    EXPECT_EQ(link->Folder.GetWorkFileName(3, 12), folder + "WorkFile3_0012.tmp");
    EXPECT_EQ(link->Folder.GetWorkFileName(3, 12345), folder + "WorkFile3_12345.tmp");
    EXPECT_EQ(link->Folder.GetWorkFileName(1, 1), folder + "WorkFile1_0001.tmp");
}

TEST_F(ExcelTest, DeleteFilesTakesTheExtensionOrEveryFile) {
    const QString folder = link->Folder.GetWorkFolder();
    WriteFile(folder + "a.emf", "1");
    WriteFile(folder + "b.emf", "2");
    WriteFile(folder + "c.tmp", "3");
    EXPECT_EQ(link->Folder.DeleteFiles(folder, "emf"), kTrue);
    EXPECT_FALSE(QFileInfo::exists(folder + "a.emf"));
    EXPECT_TRUE(QFileInfo::exists(folder + "c.tmp"));
    // The same call a second time finds no .emf file left, and deleting nothing counts as kFalse.
    EXPECT_EQ(link->Folder.DeleteFiles(folder, "emf"), kFalse);
    EXPECT_EQ(link->Folder.DeleteFiles(folder, ""), kTrue);
    EXPECT_FALSE(QFileInfo::exists(folder + "c.tmp"));
    // An empty or relative folder is refused. With an empty extension, which means every file, a
    // relative path would otherwise count from the current directory.
    EXPECT_EQ(link->Folder.DeleteFiles("", "emf"), kFalse);
    EXPECT_EQ(link->Folder.DeleteFiles("relative", ""), kFalse);
}

// Puts result workbooks into the link's work folder and lets CopyResultFiles deliver them to a
// separate folder, whose file list shows which names arrived.
class CopyResultTest : public ExcelTest {
protected:
    void SetUp() override {
        work = link->Folder.GetWorkFolder();
        ASSERT_FALSE(work.isEmpty());
        ASSERT_TRUE(QDir().mkpath(out.path()));
    }
    // A result workbook of the work folder under its derived name.
    void Result(const QString& name, const QByteArray& bytes) {
        // The folder's own name is the prefix: in a folder ~QL518300Cabc123 the result plant.xlsx
        // is stored as ~QL518300Cabc123_plant.xlsx, and the prefix is gone once delivered. work
        // already ends with a slash.
        WriteFile(work + link->Folder.WorkFolderName + "_" + name, bytes);
    }
    // Sorted by name, so the lists can be compared directly with the expected ones.
    QStringList OutFiles() const { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }

    QString work;
    QTemporaryDir out;
};

TEST_F(CopyResultTest, NamesOfSingleAndDividedSeries) {
    struct Case {
        QStringList results;
        QStringList arrived;
    };
    // plant.xlsx becomes plant_0001.xlsx only when plant_0002.xlsx is there too; alone it keeps
    // its name. x0002.xlsx has no underscore before its digits and is no part of a series. It also
    // arrives under its own name though the target says plant.xlsx.
    const Case cases[] = {
        {{"plant.xlsx", "plant_0002.xlsx"}, {"plant_0001.xlsx", "plant_0002.xlsx"}},
        {{"plant.xlsx", "plant_0002.xlsx", "plant_0003.xlsx"},
         {"plant_0001.xlsx", "plant_0002.xlsx", "plant_0003.xlsx"}},
        {{"plant.xlsx"}, {"plant.xlsx"}},
        {{"x0002.xlsx"}, {"x0002.xlsx"}},
    };
    for (const Case& c : cases) {
        // Both folders are emptied and made again under the same paths, so no file of the case
        // before counts as part of this series.
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        QDir(out.path()).removeRecursively();
        QDir().mkpath(out.path());
        for (const QString& r : c.results) Result(r, r.toUtf8());
        // A work file beside the results: the exact list below fails if it is delivered as well.
        WriteFile(work + "WorkFile1_0001.tmp", "work");
        EXPECT_EQ(link->Folder.CopyResultFiles(out.filePath("plant.xlsx")), kTrue) << c.results.join(' ').toStdString();
        EXPECT_EQ(OutFiles(), c.arrived) << c.results.join(' ').toStdString();
    }
    // Contents follow their names.
    EXPECT_EQ(ReadFile(out.filePath("x0002.xlsx")), "x0002.xlsx");
}

TEST_F(CopyResultTest, AnExistingWorkbookIsReplacedWhole) {
    // The old file is far longer than the new three bytes, so a copy that only wrote over its
    // beginning would leave a tail of 'o' behind.
    WriteFile(out.filePath("plant.xlsx"), QByteArray(5000, 'o'));
    Result("plant.xlsx", "new");
    EXPECT_EQ(link->Folder.CopyResultFiles(out.filePath("plant.xlsx")), kTrue);
    EXPECT_EQ(ReadFile(out.filePath("plant.xlsx")), "new");
    EXPECT_TRUE(shown.empty());
}

TEST_F(CopyResultTest, NothingToCopyOrNoFolderGivesFalse) {
    EXPECT_EQ(link->Folder.CopyResultFiles(out.filePath("plant.xlsx")), kFalse);  // no result workbook
    Result("plant.xlsx", "r");
    // A bare file name has no folder to deliver to. The result made just before shows that this,
    // and not a lack of workbooks, gives kFalse.
    EXPECT_EQ(link->Folder.CopyResultFiles("plant.xlsx"), kFalse);
    EXPECT_TRUE(OutFiles().isEmpty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(CopyResultTest, AMissingTargetFolderShows8046) {
    Result("plant.xlsx", "r");
    const QString target = out.filePath("gone/plant.xlsx");
    EXPECT_EQ(link->Folder.CopyResultFiles(target), kFalse);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Text, Res(8046) + "\r\n\r\n   " + out.filePath("gone/plant.xlsx"));
    EXPECT_EQ(shown[0].Buttons, excel::BoxButtons::OK);
}

// A folder the user may write into but not list (an upload folder, or
// another user's sticky one) takes the workbooks whole, new or replacing, and
// their folder's flush with them: the delivery succeeds without a box.
TEST_F(CopyResultTest, AFolderThatMayBeWrittenButNotReadTakesTheWorkbooks) {
    Result("plant.xlsx", "1");
    Result("plant_0002.xlsx", "2");
    // The ordinary user reads the work folder.
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0711), 0);
    // Temporary folders are open to their owner only. The other user needs to pass through the
    // root, for which 0711 is enough, and to list and read the work folder, which takes 0755.
    ASSERT_EQ(::chmod(QFile::encodeName(work).constData(), 0755), 0);
    // 0333 lets everyone write and enter but nobody list. 01733 is the sticky form, where only the
    // owner may list.
    for (const mode_t mode : {mode_t{0333}, mode_t{01733}}) {
        SCOPED_TRACE(mode);
        const QString folder = testsupport::WriteOnlyFolder(out.path(), QString::number(mode, 8), mode);
        ASSERT_FALSE(folder.isEmpty());
        const int result = testsupport::AsOrdinaryUser([&] {
            // The first run delivers new files and the second replaces them. The lambda reports by
            // its return value, 1 at the first failed copy or shown box.
            for (int run = 0; run < 2; ++run)
                if (link->Folder.CopyResultFiles(folder + "/plant.xlsx") != kTrue || !shown.empty()) return 1;
            return 0;
        });
        if (result == testsupport::kNoOrdinaryUser) GTEST_SKIP() << "no ordinary user to run as";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadFile(folder + "/plant_0001.xlsx"), "1");
        EXPECT_EQ(ReadFile(folder + "/plant_0002.xlsx"), "2");
        // Gives back the right to list the folder, which removing the temporary folder around it
        // relies on.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    }
}

TEST_F(CopyResultTest, WriteProtectOffersRetryAndCancelKeepsTheEarlierCopies) {
    Result("plant.xlsx", "1");
    Result("plant_0002.xlsx", "2");
    Result("plant_0003.xlsx", "3");
    int calls = 0;
    ScriptedCopier copier;
    // Set on the link itself, which has existed since the fixture's constructor. The copier stays
    // owned by this test.
    link->Services.Copier = &copier;
    copier.Step = [&](const QString& s, const QString& t) {
        ++calls;
        if (t.endsWith("_0002.xlsx")) return EROFS;
        QFile::copy(s, t);
        return 0;
    };
    // Answers are used from the front: the second file fails, Retry tries it again, it fails again
    // and Cancel ends the delivery before the third file. That makes two boxes.
    answers = {platform::MsgRetry, platform::MsgCancel};
    EXPECT_EQ(link->Folder.CopyResultFiles(out.filePath("plant.xlsx")), kFalse);
    EXPECT_EQ(calls, 3);  // the first, then the second twice
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].Text.startsWith(Res(8030) + "\r\n\r\n   ")) << shown[0].Text.toStdString();
    EXPECT_EQ(shown[0].Buttons, excel::BoxButtons::RetryCancel);
    EXPECT_EQ(OutFiles(), QStringList{"plant_0001.xlsx"});

    // Other errors by their own strings.
    struct Case {
        int error, string;
        excel::BoxButtons buttons;
    };
    const Case cases[] = {{ENOSPC, 8020, excel::BoxButtons::RetryCancel},
                          {ENAMETOOLONG, 8019, excel::BoxButtons::OK},
                          {EIO, 8113, excel::BoxButtons::OK}};
    for (const Case& c : cases) {
        shown.clear();
        // Every copy fails now, so the first file decides. The answers are used up and the host
        // falls back to Cancel or OK, which ends each case after one box.
        copier.Step = [&](const QString&, const QString&) { return c.error; };
        EXPECT_EQ(link->Folder.CopyResultFiles(out.filePath("plant.xlsx")), kFalse);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].Text.startsWith(Res(c.string))) << c.error;
        EXPECT_EQ(shown[0].Buttons, c.buttons);
    }
}

TEST_F(ExcelTest, StartUpCleanUpRemovesThisUsersFoldersAndLinksButNothingElse) {
    const QString r = root.path() + "/";
    ASSERT_TRUE(QDir().mkpath(r + "~QL518300Cone/sub/deeper"));
    WriteFile(r + "~QL518300Cone/sub/deeper/a.tmp", "a");
    WriteFile(r + "~QL518300Cone/b.tmp", "b");
    ASSERT_TRUE(QDir().mkpath(r + "~QL518300Ctwo"));
    WriteFile(r + "~QL518300Ctwo/c.xlsx", "c");
    // A plain file with a work folder's name: only folders and links are to go, so it must
    // survive.
    WriteFile(r + "~QL518300Cfile", "plain");
    ASSERT_TRUE(QDir().mkpath(r + "elsewhere"));
    WriteFile(r + "elsewhere/kept.txt", "k");
    ASSERT_EQ(
        symlink(QFile::encodeName(r + "elsewhere").constData(), QFile::encodeName(r + "~QL518300Clink").constData()),
        0);
    ASSERT_TRUE(QDir().mkpath(r + "other"));
    // Only root may give a folder to another user, so the check on a foreign folder runs for root
    // alone.
    const bool canChown = geteuid() == 0;
    if (canChown) {
        ASSERT_TRUE(QDir().mkpath(r + "~QL518300Cforeign"));
        ASSERT_EQ(chown(QFile::encodeName(r + "~QL518300Cforeign").constData(), 65534, 65534), 0);
    }

    EXPECT_EQ(link->Folder.DeleteOldWorkFolders(true), kTrue);
    EXPECT_FALSE(QFileInfo::exists(r + "~QL518300Cone"));
    EXPECT_FALSE(QFileInfo::exists(r + "~QL518300Ctwo"));
    EXPECT_TRUE(QFileInfo(r + "~QL518300Cfile").isFile());
    // Asks about the link itself; together with the kept file below it shows that the link went
    // and its target stayed.
    EXPECT_FALSE(QFileInfo(r + "~QL518300Clink").isSymLink());
    EXPECT_EQ(ReadFile(r + "elsewhere/kept.txt"), "k");
    EXPECT_TRUE(QFileInfo(r + "other").isDir());
    if (canChown) {
        EXPECT_TRUE(QFileInfo(r + "~QL518300Cforeign").isDir());
    }
    EXPECT_TRUE(shown.empty());
}

// A job killed midway leaves its work folder: the next job's start removes
// it, once it is this user's, while a running job's folder stays (locked,
// here or in another process) and so does anything else of a work folder's
// name: a folder of an earlier version without the lock file, a copy of a
// killed job's folder, a link to one. The start-up clean-up, which takes the
// earlier ones, leaves the running jobs' folders too.
TEST_F(ExcelTest, AKilledJobsWorkFolderGoesAtTheNextJobsStart) {
    const QString r = root.path() + "/";
    excel::ExcelLink running(services);
    ASSERT_EQ(running.ExcelOutputStart(), kTrue);
    const QString live = running.Folder.WorkFolderName;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child makes its folder through its own copy of the link. SIGKILL then ends it with
        // no destructor or clean-up run, so the folder and work file stay while its lock ends with
        // the process.
        if (link->Folder.Begin()) WriteFile(link->Folder.GetWorkFileName(1, 1), "work");
        raise(SIGKILL);
        // Reached only if the signal could not be raised. _exit skips destructors, which would
        // remove the parent's temporary folders, and the WIFSIGNALED check below then fails.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    QStringList left = QDir(r).entryList({QStringLiteral("~QL518300C*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // Without the running job's folder, the one name left must be the killed child's, which the
    // parent could not know beforehand.
    left.removeOne(live);
    ASSERT_EQ(left.size(), 1);
    const QString dead = left[0];
    ASSERT_TRUE(QFileInfo::exists(r + dead + "/WorkFile1_0001.tmp"));

    ASSERT_TRUE(QDir().mkpath(r + "~QL518300Cold001"));
    WriteFile(r + "~QL518300Cold001/WorkFile1_0001.tmp", "old");
    ASSERT_TRUE(QDir().mkpath(r + "~QL518300Ccopy01"));
    // QDir::Hidden takes in files whose names start with a dot, so the copy holds everything the
    // killed job's folder does.
    for (const QString& f : QDir(r + dead).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(r + dead + "/" + f, r + "~QL518300Ccopy01/" + f));
    ASSERT_EQ(symlink(QFile::encodeName(r + dead).constData(), QFile::encodeName(r + "~QL518300Clink01").constData()),
              0);
    const QStringList kept = {live, "~QL518300Cold001", "~QL518300Ccopy01", "~QL518300Clink01"};
    // lstat looks at the name itself. Once the dead folder is gone the link to it dangles, and a
    // test that follows links would call it missing although it was kept.
    const auto exists = [&](const QString& name) {
        struct stat st {};
        return lstat(QFile::encodeName(r + name).constData(), &st) == 0;
    };

    // The foreign owner is tried first, while the dead folder still exists. This job's folder is
    // removed and the owner set back, so that the Begin below meets the same dead folder as this
    // user's own.
    if (geteuid() == 0) {
        const QByteArray path = QFile::encodeName(r + dead);
        ASSERT_EQ(chown(path.constData(), 65534, 65534), 0);
        ASSERT_TRUE(link->Folder.Begin());
        EXPECT_TRUE(exists(dead)) << "another user's";
        link->Folder.Remove();
        ASSERT_EQ(chown(path.constData(), 0, 0), 0);
    }
    ASSERT_TRUE(link->Folder.Begin());
    const QString own = link->Folder.WorkFolderName;
    EXPECT_FALSE(exists(dead));
    for (const QString& name : kept) EXPECT_TRUE(exists(name)) << name.toStdString();
    EXPECT_TRUE(exists(own));

    // Every work file deleted midway: the job keeps its folder all the same.
    link->Folder.DeleteFiles(link->Folder.GetWorkFolder(), QString());
    // A third link in the same process: the folders held by the other two must count as in use
    // even for their own process.
    excel::ExcelLink starting(services);
    EXPECT_EQ(starting.Folder.DeleteOldWorkFolders(true), kTrue);
    EXPECT_TRUE(exists(live));
    EXPECT_TRUE(exists(own));
    for (const char* name : {"~QL518300Cold001", "~QL518300Ccopy01", "~QL518300Clink01"})
        EXPECT_FALSE(exists(QString::fromLatin1(name))) << name;
    running.ExcelOutputEnd();
    link->Folder.Remove();
    EXPECT_FALSE(exists(live));
    EXPECT_FALSE(exists(own));
}

// A job killed between making its folder and locking it leaves the folder
// empty and unmarked: the next job's start removes it once it is a minute
// old (a job still locking its new folder keeps it) and this user's own. Any
// other unmarked folder stays: one holding anything, one of another shape of
// name, another user's, a link to an empty one.
TEST_F(ExcelTest, AnEmptyUnmarkedWorkFolderGoesAtTheNextJobsStart) {
    const QString r = root.path() + "/";
    enum Kind { Empty, Holding, LinkToEmpty };
    // Each kept entry differs from the removed ~QL518300Cempty1 in one respect: too new, not
    // empty, a link, another owner, or the name. The others have six characters after ~QL518300C,
    // while "short" has five.
    const struct {
        const char* Name;
        Kind What;
        bool Old;
        bool Foreign;
        bool Kept;
    } cases[] = {
        {"~QL518300Cempty1", Empty, true, false, false},      {"~QL518300Cfresh1", Empty, false, false, true},
        {"~QL518300Cfull01", Holding, true, false, true},     {"~QL518300Cshort", Empty, true, false, true},
        {"~QL518300Clink01", LinkToEmpty, true, false, true}, {"~QL518300Cforgn1", Empty, true, true, true},
    };
    ASSERT_TRUE(QDir().mkpath(r + "elsewhere"));
    // Ten minutes back, well past the one-minute limit, for both access and modification time.
    const struct timespec minutesBefore[2] = {{time(nullptr) - 600, 0}, {time(nullptr) - 600, 0}};
    const bool canChown = geteuid() == 0;
    for (const auto& c : cases) {
        if (c.Foreign && !canChown) continue;
        const QByteArray path = QFile::encodeName(r + c.Name);
        if (c.What == LinkToEmpty) {
            ASSERT_EQ(symlink(QFile::encodeName(r + "elsewhere").constData(), path.constData()), 0);
            // The call follows the name to the target folder, which is empty and now old. Code
            // that looked through the link would find it fit for removal.
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(r + "elsewhere").constData(), minutesBefore, 0), 0);
            continue;
        }
        ASSERT_EQ(mkdir(path.constData(), 0700), 0);
        if (c.What == Holding) WriteFile(r + c.Name + "/WorkFile1_0001.tmp", "work");
        if (c.Foreign) {
            ASSERT_EQ(chown(path.constData(), 65534, 65534), 0);
        }
        // The times are set last, because making a file inside the folder renews its modification
        // time and would make an old case look fresh.
        if (c.Old) {
            ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), minutesBefore, 0), 0);
        }
    }

    ASSERT_TRUE(link->Folder.Begin());
    for (const auto& c : cases) {
        // The same condition as when the folders were made, so nothing is expected of a folder
        // that was never there.
        if (c.Foreign && !canChown) continue;
        struct stat st {};
        EXPECT_EQ(lstat(QFile::encodeName(r + c.Name).constData(), &st) == 0, c.Kept) << c.Name;
    }
    EXPECT_TRUE(QFileInfo(r + "elsewhere").isDir());
    EXPECT_EQ(ReadFile(r + "~QL518300Cfull01/WorkFile1_0001.tmp"), "work");
    link->Folder.Remove();
}

TEST_F(ExcelTest, FolderTreeRemovalNeverFollowsALinkInside) {
    const QString r = root.path() + "/";
    ASSERT_TRUE(QDir().mkpath(r + "~QL518300Cjob"));
    ASSERT_TRUE(QDir().mkpath(r + "precious"));
    WriteFile(r + "precious/data.txt", "d");
    ASSERT_EQ(
        symlink(QFile::encodeName(r + "precious").constData(), QFile::encodeName(r + "~QL518300Cjob/link").constData()),
        0);
    // The link inside has to be removed as an entry of its own: going through it would empty
    // "precious", and leaving it would keep the job's folder from being removed.
    EXPECT_EQ(link->Folder.DeleteFolderTree(r + "~QL518300Cjob/", true), kTrue);
    EXPECT_FALSE(QFileInfo::exists(r + "~QL518300Cjob"));
    EXPECT_EQ(ReadFile(r + "precious/data.txt"), "d");
    // A folder that does not exist counts as removed, so the result is kTrue.
    EXPECT_EQ(link->Folder.DeleteFolderTree(r + "~QL518300Cnone", true), kTrue);
}

}  // namespace
