// The batch file selection's rules as tables: entries and the limit, the
// qualification, the filter index, the typed-name parse over a made-up
// folder tree, and the folder label's line breaks.
#include <gtest/gtest.h>

#include <QSet>
#include <cerrno>

#include "batch/core/file_selection.h"

namespace {

using batch::AddOutcome;

// The name is padded to 260 characters and the folder follows with its closing slash: /data
// becomes the 6 characters of /data/, 266 in all. The root already is a slash and gets no second
// one, hence 261.
TEST(BatchEntries, LayoutDuplicatesAndTheLimit) {
    const QString e = batch::BatchFileEntry(QStringLiteral("a.dat"), QStringLiteral("/data"));
    EXPECT_EQ(e.size(), 260 + 6);
    EXPECT_TRUE(e.endsWith(QStringLiteral("   /data/")));
    EXPECT_EQ(batch::EntryName(e), QStringLiteral("a.dat"));
    EXPECT_EQ(batch::EntryFolder(e), QStringLiteral("/data/"));
    EXPECT_EQ(batch::BatchFileEntry(QStringLiteral("r.sor"), QStringLiteral("/")).size(), 261);

    QStringList list;
    EXPECT_EQ(batch::AddEntry(list, QStringLiteral("a.dat"), QStringLiteral("/data/")), AddOutcome::Added);
    // The folder is compared after its slash is added, so /data and /data/ are the same entry.
    // Upper and lower case make different names, as the next line shows.
    EXPECT_EQ(batch::AddEntry(list, QStringLiteral("a.dat"), QStringLiteral("/data")), AddOutcome::Listed);
    EXPECT_EQ(batch::AddEntry(list, QStringLiteral("A.dat"), QStringLiteral("/data/")), AddOutcome::Added);
    EXPECT_EQ(batch::AddEntry(list, QStringLiteral("a.dat"), QStringLiteral("/other/")), AddOutcome::Added);
    while (list.size() < 1000) list << QString::number(list.size());
    EXPECT_EQ(batch::AddEntry(list, QStringLiteral("b.dat"), QStringLiteral("/data/")), AddOutcome::Full);
    // Duplicates are looked for before the limit, so a listed file is reported as Listed even when
    // the list is full.
    EXPECT_EQ(batch::AddEntry(list, QStringLiteral("a.dat"), QStringLiteral("/data/")), AddOutcome::Listed);
    EXPECT_EQ(list.size(), 1000);
}

// The extension decides, whatever its case.
TEST(BatchEntries, QualificationAndFilterIndex) {
    EXPECT_TRUE(batch::QualifiesForBatch(QStringLiteral("a.DAT")));
    EXPECT_TRUE(batch::QualifiesForBatch(QStringLiteral("b.sor")));
    EXPECT_FALSE(batch::QualifiesForBatch(QStringLiteral("c.txt")));
    // Case and outer blanks do not matter. The index is 0 for .dat, 1 for .sor, 2 for all files
    // and -1 for a text that fits none; a text naming both kinds gives 0.
    const struct {
        const char* text;
        int index;
    } cases[] = {{"*.SOR", 1}, {"*.*", 2}, {"*.txt", -1}, {" a*.dat ", 0}, {"", -1}, {"x.dat;y.sor", 0}};
    for (const auto& c : cases) EXPECT_EQ(batch::FilterIndexOf(QLatin1String(c.text)), c.index) << c.text;
    // For index 2 the box shows less than the filter lets through: the text is *.dat, the pattern
    // takes .sor as well.
    EXPECT_EQ(batch::FilterBoxText(2), QStringLiteral("*.dat"));
    EXPECT_EQ(batch::FilterPattern(2), QStringLiteral("*.dat;*.sor"));
}

// A made-up tree: /d/ holds a.dat, b.sor and folder sub/; /d/sub/ holds
// c.dat; /media/cd cannot be read.
int FakeLookup(const QString& folder, const QString& name, bool withFolders, bool& found) {
    // Cleared first, so the error returns below leave it false.
    found = false;
    // These two prefixes come before the check of known folders, which would otherwise answer
    // ENOENT and hide the error the row is about.
    if (folder.startsWith(QLatin1String("/media/cd"))) return ENOMEDIUM;
    if (folder.startsWith(QLatin1String("/locked"))) return EACCES;
    static const QSet<QString> files{"/d/a.dat", "/d/b.sor", "/d/sub/c.dat"};
    static const QSet<QString> folders{"/d/sub", "/d"};
    if (folder != QLatin1String("/d/") && folder != QLatin1String("/d/sub/") && folder != QLatin1String("/"))
        return ENOENT;
    if (name.contains(QLatin1Char('*'))) {
        // Just the part behind the star is compared, as an ending: *.sor looks for .sor, while a.*
        // leaves an empty ending that fits each file directly in the folder. For /d/ the file
        // /d/sub/c.dat is left out, because a slash remains after the folder.
        const QString ext = name.mid(name.indexOf(QLatin1Char('*')) + 1);
        for (const QString& f : files)
            if (f.startsWith(folder) && !f.mid(folder.size()).contains(QLatin1Char('/')) && f.endsWith(ext))
                found = true;
        return 0;
    }
    // The folder set is written without closing slashes, so /d/ plus sub matches /d/sub, and then
    // only if the caller asked for folders too.
    found = files.contains(folder + name) || (withFolders && folders.contains(folder + name));
    return 0;
}

// A found file gives -1 with its name and folder. A folder or a pattern gives 0 with Navigate set,
// and an error gives 0 with both texts empty and a message number. A missing file and a missing
// folder share 8025.
TEST(ParseTypedName, PathsNamesPatternsAndErrors) {
    const struct {
        const char* text;
        const char* normalised;
        int result;
        bool navigate;
        const char* name;
        const char* folder;
        int message;
    } cases[] = {
        {"/d/sub/../a.dat", "/d/a.dat", -1, false, "a.dat", "/d/", 0},
        {"/d/sub/x/../..", "/d/", 0, true, "", "/d/", 0},                         // a trailing ".." climbs too
        {"/d/zz/./sub/c.dat", "/d/sub/c.dat", -1, false, "c.dat", "/d/sub/", 0},  // "./" is the open folder
        {"//d//b.sor", "/d/b.sor", -1, false, "b.sor", "/d/", 0},
        {"/../d/a.dat", "/d/a.dat", -1, false, "a.dat", "/d/", 0},
        {"/d/sub", "/d/sub", 0, true, "", "/d/sub/", 0},  // a folder opens, the name box empties
        {"/d/*.sor", "/d/*.sor", 0, true, "*.sor", "/d/", 0},
        {"/d/a.", "/d/a.*", 0, true, "a.*", "/d/", 0},  // a name ending "." is a pattern
        {"/d/nothing.dat", "/d/nothing.dat", 0, false, "", "", 8025},
        {"/d/gone/a.dat", "/d/gone/a.dat", 0, false, "", "", 8025},
        {"/media/cd/a.dat", "/media/cd/a.dat", 0, false, "", "", 8018},
        {"/locked/a.dat", "/locked/a.dat", 0, false, "", "", 8023},
    };
    for (const auto& c : cases) {
        QString text = QLatin1String(c.text);
        // The open folder is passed without a closing slash. It replaces all that stands before
        // "./", so /d/zz/./sub/c.dat becomes /d/sub/c.dat.
        const batch::TypedName t = batch::ParseTypedName(text, QStringLiteral("/d"), FakeLookup);
        // The typed text is rewritten in place, also when the look-up fails.
        EXPECT_EQ(text, QLatin1String(c.normalised)) << c.text;
        EXPECT_EQ(t.Result, c.result) << c.text;
        EXPECT_EQ(t.Navigate, c.navigate) << c.text;
        EXPECT_EQ(t.Name, QLatin1String(c.name)) << c.text;
        EXPECT_EQ(t.Folder, QLatin1String(c.folder)) << c.text;
        EXPECT_EQ(t.Message, c.message) << c.text;
    }
}

TEST(FitFolderLabel, BreaksBeforeSlashesOnlyWhenTooWide) {
    auto measure = [](const QString& s) { return static_cast<int>(s.size()) * 6; };  // 6 pixels a character
    EXPECT_EQ(batch::FitFolderLabel(QStringLiteral("/survey/ann"), measure, 120, 3), QStringLiteral("/survey/ann"));
    const QString fitted =
        batch::FitFolderLabel(QStringLiteral("/survey/ann/measurements/route-7/spring"), measure, 120, 3);
    // At 6 pixels a character, 120 pixels hold 20. /survey/ann has 11 and /measurements would make
    // 24, so it starts a line; /route-7 would bring that line to 21, so it starts the next, where
    // /spring still fits with 15.
    EXPECT_EQ(fitted, QStringLiteral("/survey/ann\n/measurements\n/route-7/spring"));
    // With no slash to break at, the text comes back whole although it needs 192 pixels and has
    // 60.
    EXPECT_EQ(batch::FitFolderLabel(QStringLiteral("no-slash-but-very-long-name-here"), measure, 60, 3),
              QStringLiteral("no-slash-but-very-long-name-here"));
}

// Every line fits the width and the label's lines, a name wider than a line
// is broken inside, and a folder too long for the lines keeps its start and
// end around an ellipsis.
TEST(FitFolderLabel, FitsWidthAndLinesEliding) {
    auto measure = [](const QString& s) { return static_cast<int>(s.size()) * 6; };
    struct Case {
        const char* path;
        int lines;
        // Cut lines use the full 20 characters: the name in the first row breaks after
        // /a_rather_long_user_, and in the last row 10 characters, the ellipsis and 9 more make
        // 20.
        const char* fitted;
    } cases[] = {
        {"/team/a_rather_long_user_name/x", 3, "/team\n/a_rather_long_user_\nname/x"},
        {"/srv/survey/ann/measurements/route-7/spring/2024", 2, "/srv/survey/ann\n/m\u2026ute-7/spring/2024"},
        {"/srv/survey/ann/measurements/route-7/spring/2024", 1, "/srv/surve\u2026ring/2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString fitted = batch::FitFolderLabel(QString::fromUtf8(c.path), measure, 120, c.lines);
        EXPECT_EQ(fitted.toStdString(), c.fitted);
        const QStringList lines = fitted.split(QLatin1Char('\n'));
        // The two limits are checked apart from the expected text, and a line of exactly 120
        // pixels is allowed.
        EXPECT_LE(lines.size(), c.lines);
        for (const QString& line : lines) EXPECT_LE(measure(line), 120) << qPrintable(line);
    }
}

}  // namespace
