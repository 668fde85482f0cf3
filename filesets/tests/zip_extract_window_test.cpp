// The zip extraction window on temporary folders with archives made by
// libzip: what UNCOMPRESS refuses, one folder per archive or none, unsafe,
// damaged and oversized archives reported by name, and the source navigation.
#include "filesets/zip_extract_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QListWidget>

#include "filesets/core/tests/fiber_set_fixture.h"
#include "filesets/core/unzip_rules.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/input_events.h"
#include "testsupport/planted_link.h"
#include "testsupport/qt_app.h"
#include "testsupport/symlink_protection.h"
#include "testsupport/zip_archives.h"
#include "ui/window_look.h"

namespace {

using filesets::Lhzper;
using testsupport::ZipItem;

class LhzperTest : public testing_filesets::FiberSetFixture {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        FiberSetFixture::SetUp();
        src = dir.path() + QStringLiteral("/src");
        dest = dir.path() + QStringLiteral("/dest");
        ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/folder")));
        ASSERT_TRUE(QDir().mkpath(dest));
        Zip(QStringLiteral("a.zip"), {{"x.sor", "x"}});
        Zip(QStringLiteral("b.zip"), {{"y.sor", "y"}});
        Zip(QStringLiteral("A.Zip"), {{"z.sor", "z"}});
    }
    void Zip(const QString& name, const std::vector<ZipItem>& items) {
        ASSERT_TRUE(testsupport::MakeZip(src + QLatin1Char('/') + name, items));
    }
    std::unique_ptr<Lhzper> Window() {
        auto w =
            std::make_unique<Lhzper>(look, 20000, src, nullptr, std::vector<platform::Volume>{{dir.path(), QString()}});
        w->Dir1->SetPath(dest);
        return w;
    }
    static void Choose(Lhzper& w, const QStringList& names) {
        w.ListView1->clearSelection();
        for (int i = 0; i < w.ListView1->count(); ++i)
            if (names.contains(w.ListView1->item(i)->text())) w.ListView1->item(i)->setSelected(true);
    }
    QStringList Listed(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    ui::WindowLook look;
    QString src, dest;
};

TEST_F(LhzperTest, TheListShowsFoldersThenArchivesAndTheChoice) {
    auto w = Window();
    EXPECT_EQ(w->TargetFolder, dest);
    EXPECT_EQ(w->SourceFolder, src);
    ASSERT_EQ(w->ListView1->count(), 4);
    EXPECT_EQ(w->ListView1->item(0)->text(), "folder");
    EXPECT_TRUE(w->Check1->isChecked());
    Choose(*w, {QStringLiteral("b.zip"), QStringLiteral("folder")});
    EXPECT_EQ(w->ArchiveNames, QStringList({QStringLiteral("folder"), QStringLiteral("b.zip")}));
}

TEST_F(LhzperTest, UncompressRefusesAnythingButZipArchives) {
    for (const QStringList& chosen :
         {QStringList{}, QStringList{QStringLiteral("folder")}, QStringList{QStringLiteral("A.Zip")},
          QStringList{QStringLiteral("a.zip"), QStringLiteral("A.Zip")}}) {
        auto w = Window();
        Choose(*w, chosen);
        platform::MsgBoxScript boxes;
        w->cmdUncompress_Click();
        ASSERT_EQ(boxes.Shown().size(), 1u) << chosen.join(',').toStdString();
        EXPECT_EQ(boxes.Shown()[0].Text, "Select correctly again!");
        EXPECT_TRUE(Listed(dest).isEmpty());
    }
}

TEST_F(LhzperTest, OneFolderForEachArchiveOrAllIntoTheDestination) {
    ASSERT_TRUE(QDir().mkpath(dest + QStringLiteral("/a")));
    auto w = Window();
    Choose(*w, {QStringLiteral("a.zip"), QStringLiteral("b.zip")});
    {
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgYes);
        w->cmdUncompress_Click();
        ASSERT_EQ(boxes.Shown().size(), 1u);  // only "Uncompress?": the folder a is reused
        EXPECT_EQ(boxes.Shown()[0].Text, "Uncompress?");
    }
    EXPECT_TRUE(QFile::exists(dest + QStringLiteral("/a/x.sor")));
    EXPECT_TRUE(QFile::exists(dest + QStringLiteral("/b/y.sor")));

    w->Check1->setChecked(false);
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgYes);
    w->cmdUncompress_Click();
    EXPECT_EQ(Listed(dest), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x.sor"),
                                         QStringLiteral("y.sor")}));

    // A destination chosen through a link is extracted into where it leads.
    const QString real = dir.path() + QStringLiteral("/real");
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, dir.path() + QStringLiteral("/linked")));
    w->Dir1->SetPath(dir.path() + QStringLiteral("/linked"));
    Choose(*w, {QStringLiteral("a.zip")});
    boxes.Answer(platform::MsgYes);
    w->cmdUncompress_Click();
    EXPECT_EQ(Listed(real), QStringList({QStringLiteral("x.sor")}));
    EXPECT_EQ(w->TargetFolder, dir.path() + QStringLiteral("/linked"));
    w->Dir1->SetPath(dest);

    // No to the question extracts nothing.
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    boxes.Answer(platform::MsgNo);
    w->cmdUncompress_Click();
    EXPECT_TRUE(Listed(dest).isEmpty());
}

TEST_F(LhzperTest, ANameTakenByAFileAsksBeforeTheArchiveIsSkipped) {
    QFile taken(dest + QStringLiteral("/a"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("kept");
    taken.close();
    auto w = Window();
    Choose(*w, {QStringLiteral("a.zip"), QStringLiteral("b.zip")});
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgYes).Answer(platform::MsgNo);
    w->cmdUncompress_Click();
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].Text, "Overwrite?a");
    EXPECT_TRUE(QFile::exists(dest + QStringLiteral("/b/y.sor")));

    // Yes: the file is no folder, so nothing is deleted and the failure is
    // reported by the archive's name.
    boxes.Answer(platform::MsgYes).Answer(platform::MsgYes).Answer(platform::MsgOK);
    w->cmdUncompress_Click();
    ASSERT_EQ(boxes.Shown().size(), 5u);
    EXPECT_EQ(boxes.Shown()[4].Text, "Write Error!\ra.zip");
    EXPECT_TRUE(QFileInfo(dest + QStringLiteral("/a")).isFile());
}

TEST_F(LhzperTest, UnsafeAndDamagedArchivesAreReportedByNameAndCancelStops) {
    Zip(QStringLiteral("evil.zip"), {{"ok.sor", "x"}, {"../evil", "x"}});
    Zip(QStringLiteral("abs.zip"), {{"/abs_evil", "x"}});
    Zip(QStringLiteral("link.zip"), {{"l", "../../outside", ZipItem::Link}});
    QFile bad(src + QStringLiteral("/bad.zip"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not an archive");
    bad.close();
    auto w = Window();
    w->Check1->setChecked(false);
    Choose(*w, {QStringLiteral("abs.zip"), QStringLiteral("bad.zip"), QStringLiteral("evil.zip"),
                QStringLiteral("link.zip"), QStringLiteral("a.zip")});
    {
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgYes);
        for (int i = 0; i < 4; ++i) boxes.Answer(platform::MsgOK);
        w->cmdUncompress_Click();
        ASSERT_EQ(boxes.Shown().size(), 5u);
        const QStringList names = {QStringLiteral("abs.zip"), QStringLiteral("bad.zip"), QStringLiteral("evil.zip"),
                                   QStringLiteral("link.zip")};
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(boxes.Shown()[static_cast<std::size_t>(i) + 1].Text.endsWith(names[i]));
    }
    EXPECT_EQ(Listed(dest), QStringList({QStringLiteral("x.sor")}));  // a.zip after them
    EXPECT_EQ(Listed(dir.path()).filter(QStringLiteral("evil")), QStringList());

    // Cancel at the first failure stops the run (the list is in name order).
    QFile::remove(dest + QStringLiteral("/x.sor"));
    ASSERT_TRUE(QFile::copy(src + QStringLiteral("/bad.zip"), src + QStringLiteral("/0bad.zip")));
    w->FillArchiveList(src);
    Choose(*w, {QStringLiteral("0bad.zip"), QStringLiteral("a.zip")});
    ASSERT_EQ(w->ArchiveNames.first(), "0bad.zip");
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgYes).Answer(platform::MsgCancel);
    w->cmdUncompress_Click();
    EXPECT_TRUE(Listed(dest).isEmpty());

    // An archive whose folder would be ".." is refused by name.
    w->Check1->setChecked(true);
    w->ArchiveNames = {QStringLiteral("...zip")};
    boxes.Answer(platform::MsgYes).Answer(platform::MsgOK);
    w->cmdUncompress_Click();
    EXPECT_TRUE(boxes.Shown().back().Text.endsWith(QStringLiteral("...zip")));
    EXPECT_TRUE(Listed(dest).isEmpty());
}

// A destination reached through another user's link in a shared sticky
// folder is refused, into the destination and into a folder for the
// archive: where the link leads stays as it was. The kernel's own rule is
// off for the test.
TEST_F(LhzperTest, ADestinationThroughAnotherUsersLinkInASharedFolderIsRefused) {
    if (!testsupport::CanPlantForeignLinks()) GTEST_SKIP() << "needs root to give a link another owner";
    const testsupport::SymlinkProtectionOff unprotected;
    if (!unprotected.Active()) GTEST_SKIP() << "fs.protected_symlinks cannot be set to 0 here";
    const QString victim = dir.path() + QStringLiteral("/victim");
    ASSERT_TRUE(QDir().mkpath(victim + QStringLiteral("/sub/a")));
    for (const QString& f : {victim + QStringLiteral("/sub/x.sor"), victim + QStringLiteral("/sub/a/x.sor")}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("theirs");
    }
    const QString link =
        testsupport::PlantForeignLink(dir.path() + QStringLiteral("/shared"), QStringLiteral("d"), victim);
    ASSERT_FALSE(link.isEmpty());
    auto w = Window();
    w->Dir1->SetPath(link + QStringLiteral("/sub"));
    Choose(*w, {QStringLiteral("a.zip")});
    for (const bool eachInAFolder : {false, true}) {
        SCOPED_TRACE(eachInAFolder);
        w->Check1->setChecked(eachInAFolder);
        platform::MsgBoxScript boxes;
        boxes.Answer(platform::MsgYes);
        if (eachInAFolder) boxes.Answer(platform::MsgYes);  // "Overwrite?": the folder cannot be made
        boxes.Answer(platform::MsgOK);
        w->cmdUncompress_Click();
        ASSERT_FALSE(boxes.Shown().empty());
        EXPECT_EQ(boxes.Shown().back().Text, "Write Error!\ra.zip");
        EXPECT_EQ(QDir(victim).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("sub")});
        EXPECT_EQ(Listed(victim + QStringLiteral("/sub")), (QStringList{QStringLiteral("a"), QStringLiteral("x.sor")}));
        EXPECT_EQ(Listed(victim + QStringLiteral("/sub/a")), QStringList{QStringLiteral("x.sor")});
        for (const QString& f : {victim + QStringLiteral("/sub/x.sor"), victim + QStringLiteral("/sub/a/x.sor")}) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "theirs");
        }
    }
}

TEST_F(LhzperTest, AnArchiveOverALimitIsReportedWithTheLimitAndLeavesNothing) {
    std::string deep;
    for (int i = 0; i < 65; ++i) deep += "d/";
    Zip(QStringLiteral("deep.zip"), {{"x.sor", "x"}, {deep + "x.sor", "x"}});
    auto w = Window();
    w->Check1->setChecked(false);
    Choose(*w, {QStringLiteral("deep.zip")});
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgYes).Answer(platform::MsgOK);
    w->cmdUncompress_Click();
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_TRUE(boxes.Shown()[1].Text.startsWith(QStringLiteral("File not readable\rdeep.zip\r")));
    EXPECT_TRUE(boxes.Shown()[1].Text.contains(QStringLiteral("deeper than 64 levels")));
    EXPECT_TRUE(Listed(dest).isEmpty());
}

TEST_F(LhzperTest, SourceNavigationOpensFoldersAndGoesUpToTheRoot) {
    auto w = Window();
    Choose(*w, {QStringLiteral("folder")});
    w->ListView1->setCurrentRow(0);
    w->ListView1_DblClick();
    EXPECT_EQ(w->SourceFolder, src + QStringLiteral("/folder"));
    EXPECT_EQ(w->ListView1->count(), 0);
    EXPECT_TRUE(w->ArchiveNames.isEmpty());
    w->cmdUpDir->click();
    w->cmdUpDir->click();
    EXPECT_EQ(w->SourceFolder, dir.path());
    EXPECT_EQ(w->lblCurDir->text(), filesets::FitCurDirLabel(dir.path()));
    // The volume's folder (as the home folder is) is no wall.
    w->cmdUpDir->click();
    EXPECT_EQ(w->SourceFolder, QFileInfo(dir.path()).absolutePath());
    EXPECT_TRUE(w->ListView1->findItems(QFileInfo(dir.path()).fileName(), Qt::MatchExactly).size() == 1);
    while (w->SourceFolder != "/") w->cmdUpDir->click();
    w->cmdUpDir->click();  // the root: it stays
    EXPECT_EQ(w->SourceFolder, "/");
}

// The source folder box takes a typed folder: Enter opens it (or says that
// it cannot), Enter on a folder of the list opens it, and the window stays.
TEST_F(LhzperTest, EnterGoesIntoTheTypedOrChosenFolder) {
    auto w = Window();
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    const auto keys = [] { return QApplication::focusWidget(); };
    w->lblCurDir->setFocus();
    ASSERT_EQ(keys(), w->lblCurDir);
    EXPECT_EQ(w->lblCurDir->text(), src);  // whole while edited
    testing_qt::Key(keys(), Qt::Key_A, Qt::ControlModifier);
    testing_qt::Type(keys(), dest);
    testing_qt::Key(keys(), Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->SourceFolder, dest);
    EXPECT_EQ(w->ListView1->count(), 0);

    {
        platform::MsgBoxScript boxes;
        testing_qt::Key(keys(), Qt::Key_A, Qt::ControlModifier);
        testing_qt::Type(keys(), src + "/none");
        testing_qt::Key(keys(), Qt::Key_Return);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].Text, "Invalid drive or path!" + src + "/none");
        EXPECT_EQ(w->SourceFolder, dest);
    }
    testing_qt::Key(keys(), Qt::Key_A, Qt::ControlModifier);
    testing_qt::Type(keys(), src + "/");
    testing_qt::Key(keys(), Qt::Key_Return);
    EXPECT_EQ(w->SourceFolder, src);
    ASSERT_EQ(w->ListView1->count(), 4);

    w->ListView1->setFocus();
    w->ListView1->setCurrentRow(0);
    testing_qt::Key(keys(), Qt::Key_Return);
    EXPECT_EQ(w->SourceFolder, src + "/folder");
    EXPECT_EQ(w->lblCurDir->text(), filesets::FitCurDirLabel(src + "/folder"));
    EXPECT_TRUE(w->isVisible());
    w->close();
}

// The entry point gives back the folder shown last, where the next use opens.
TEST_F(LhzperTest, EntryPointReturnsTheFolderShownLast) {
    QTimer::singleShot(0, [this] {
        auto* w = qobject_cast<Lhzper*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->SourceFolder, src);
        w->lblCurDir->setText(src + "/folder");
        w->lblCurDir_Enter();
        w->cmdCancel->click();
    });
    EXPECT_EQ(filesets::ShowLhzper(nullptr, look, 20000, src), src + "/folder");
}

TEST_F(LhzperTest, ThreeTracesExtractedIntoTheirFolderOpenAsASet) {
    QStringList names;
    std::vector<ZipItem> items;
    for (int i = 0; i < 3; ++i) {
        names << QStringLiteral("t%1.sor").arg(i);
        Write(names.back(), testing_filesets::ShortFibre(0.1 * i));
        QFile f(dir.filePath(names.back()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        items.push_back({names.back().toStdString(), f.readAll().toStdString()});
    }
    Zip(QStringLiteral("traces.zip"), items);
    auto w = Window();
    Choose(*w, {QStringLiteral("traces.zip")});
    platform::MsgBoxScript boxes;
    boxes.Answer(platform::MsgYes);
    w->cmdUncompress_Click();
    EXPECT_EQ(boxes.Shown().size(), 1u);

    source.Folder = dest + QStringLiteral("/traces");
    Open(names);
    EXPECT_EQ(ws->FiberNum, 3);
}

}  // namespace
