// The drive, folder and file lists, the multi-selection list and the gauge.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <cerrno>

#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/file_list.h"
#include "platform/widgets/folder_picker.h"
#include "platform/widgets/gauge.h"
#include "platform/widgets/multi_select_list.h"
#include "testsupport/input_events.h"
#include "testsupport/qt_app.h"

using namespace platform;

// Each test gets a new temporary tree: folders a (holding deeper) and b, three visible files, and
// a hidden folder and file that the lists must leave out.
class StandInListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        QDir d(dir.path());
        // b is made before a, so a list in order of creation would not pass for a sorted one.
        for (const char* sub : {"b", "a", ".hidden", "a/deeper"}) ASSERT_TRUE(d.mkpath(QLatin1String(sub)));
        // The upper-case ending checks that patterns ignore case; .h.sor fits the pattern *.sor
        // too, but stays out because it is hidden.
        for (const char* n : {"x.SOR", "y.dat", "z.txt", ".h.sor"}) {
            QFile f(d.filePath(QLatin1String(n)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QTemporaryDir dir;
};

TEST_F(StandInListsTest, DirListShowsAncestorsThenSubFolders) {
    DirList list;
    int changes = 0;
    QObject::connect(&list, &DirList::Change, [&] { ++changes; });
    // The trailing slash must be gone from Path(), which the next check compares with the plain
    // folder.
    ASSERT_EQ(list.SetPath(dir.path() + "/"), 0);
    EXPECT_EQ(list.Path(), dir.path());
    EXPECT_EQ(changes, 1);
    // The slashes in the path give the open folder's row. With /tmp/t there are two: "/" is row 0,
    // tmp row 1 and t row 2, and a and b bring the count to 5.
    const int depth = static_cast<int>(dir.path().count(QLatin1Char('/')));
    ASSERT_EQ(list.count(), depth + 1 + 2);  // "/", each ancestor, then a and b
    EXPECT_EQ(list.item(0)->text(), "/");
    EXPECT_EQ(list.PathIndex(), depth);
    EXPECT_EQ(list.HighlightedPath(), dir.path());
    EXPECT_EQ(list.item(depth + 1)->text().trimmed(), "a");
    list.setCurrentRow(depth + 2);
    EXPECT_EQ(list.HighlightedPath(), dir.path() + "/b");

    // A failed SetPath returns the errno value, keeps the open folder and raises no Change.
    EXPECT_EQ(list.SetPath(dir.path() + "/missing"), ENOENT);
    EXPECT_EQ(list.Path(), dir.path());  // unchanged
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(list.SetPath(dir.path() + "/a/deeper"), 0);
    // Two levels further down there are two more ancestor rows but no sub-folders, so the count is
    // again depth + 3.
    EXPECT_EQ(list.count(), depth + 3);
    EXPECT_EQ(list.SetPath(dir.path() + "/a/deeper"), 0);
    EXPECT_EQ(changes, 2);  // the same folder again is no change
}

// The open folders above and the closed ones below are drawn at one size.
TEST_F(StandInListsTest, DirListDrawsEveryFolderPictureAtOneSize) {
    // Derives from DirList to reach the protected initViewItemOption, which gives the decoration
    // size the view really draws with; the icon is then asked for its size within that.
    struct Shown : DirList {
        QSize Drawn(int row) const {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            return item(row)->icon().actualSize(option.decorationSize);
        }
    } list;
    ASSERT_EQ(list.SetPath(dir.path()), 0);
    ASSERT_GT(list.count(), list.PathIndex() + 1);
    const QSize open = list.Drawn(list.PathIndex()), closed = list.Drawn(list.PathIndex() + 1);
    EXPECT_FALSE(open.isEmpty());
    EXPECT_EQ(open, closed);
}

TEST_F(StandInListsTest, DriveListChoosesTheVolumeThatHoldsAPath) {
    DriveList drives;
    ASSERT_FALSE(drives.Volumes().empty());
    EXPECT_EQ(drives.Volumes()[0].Path, "/");
    drives.SetVolumes({{"/", ""}, {dir.path(), "DATA"}});
    // Setting the volumes chooses none of them; the choice comes with SetDrive.
    EXPECT_EQ(drives.Drive(), "");
    EXPECT_EQ(drives.itemText(1), dir.path() + " [DATA]");
    int changes = 0;
    QObject::connect(&drives, &DriveList::Change, [&] { ++changes; });
    // Both volumes hold this path, since "/" holds every absolute one; the deeper volume must win.
    EXPECT_TRUE(drives.SetDrive(dir.path() + "/a/deeper"));
    EXPECT_EQ(drives.Drive(), dir.path());
    EXPECT_TRUE(drives.SetDrive("/elsewhere"));
    EXPECT_EQ(drives.Drive(), "/");
    EXPECT_EQ(changes, 2);
    // No volume holds a relative path, so SetDrive fails and the earlier choice is cleared rather
    // than kept. The changes were counted before this, so the test does not say whether clearing
    // raises Change.
    EXPECT_FALSE(drives.SetDrive("relative"));
    EXPECT_EQ(drives.Drive(), "");
}

TEST_F(StandInListsTest, FileListByPattern) {
    FileList files;
    ASSERT_EQ(files.SetPath(dir.path()), 0);
    EXPECT_EQ(files.count(), 3);  // every visible file
    ASSERT_EQ(files.SetPattern("*.sor;*.dat"), 0);
    ASSERT_EQ(files.count(), 2);
    EXPECT_EQ(files.item(0)->text(), "x.SOR");
    files.setCurrentRow(1);
    EXPECT_EQ(files.FileName(), "y.dat");
    // Unlike DirList, which keeps its folder when SetPath fails, the file list is left empty.
    EXPECT_EQ(files.SetPath(dir.path() + "/missing"), ENOENT);
    EXPECT_EQ(files.count(), 0);
}

// The picker opens a readable start folder (cleaned when asked) and keeps
// the list's folder otherwise; the drive list follows without its Change,
// and the file list lists the open folder.
TEST_F(StandInListsTest, FolderPickerStartsOnAReadableFolderAndTheDriveFollowsQuietly) {
    struct Case {
        const char* name;
        QString start;
        bool clean;
        QString open;
    };
    const QString home = QDir::homePath();
    // The last three starts cannot be opened, so the folder expected is the home folder, where a
    // new DirList stands. "a" exists in the fixture's tree, but a relative start is not looked up
    // there.
    const Case cases[] = {
        {"readable", dir.path() + "/a", false, dir.path() + "/a"},
        {"cleaned", dir.path() + "/a/deeper/../", true, dir.path() + "/a"},
        {"missing", dir.path() + "/missing", false, home},
        {"relative", "a", false, home},
        {"empty", "", false, home},
    };
    // New widgets for each case, so the fallback is the list's own first folder and not one left
    // by the case before.
    for (const Case& c : cases) {
        DriveList drives;
        drives.SetVolumes({{"/", ""}, {dir.path(), "DATA"}});
        DirList folders;
        FileList files;
        int driveChanges = 0;
        QObject::connect(&drives, &DriveList::Change, [&] { ++driveChanges; });
        FolderPicker picker(drives, folders, &files);
        picker.Start(c.start, c.clean);
        EXPECT_EQ(folders.Path(), c.open) << c.name;
        EXPECT_EQ(files.Path(), c.open) << c.name;
        // The expected volume follows from the folder opened: the temporary one for folders inside
        // it, otherwise "/".
        EXPECT_EQ(drives.Drive(), c.open.startsWith(dir.path()) ? dir.path() : QStringLiteral("/")) << c.name;
        picker.ShowVolumeOf("/elsewhere");
        EXPECT_EQ(drives.Drive(), "/") << c.name;
        // Covers both Start and ShowVolumeOf, as the counter was connected before either ran.
        EXPECT_EQ(driveChanges, 0) << c.name;
    }
}

TEST_F(StandInListsTest, MultiSelectListClickTogglesAndRaisesItsEvents) {
    MultiSelectList list;
    for (int i = 0; i < 5; ++i) list.addItem(QStringLiteral("item %1").arg(i));
    list.resize(200, 200);
    list.show();
    // Records the selection as a MouseDown handler sees it, which shows whether the toggle came
    // before the event.
    std::vector<bool> atPress;
    QObject::connect(&list, &MultiSelectList::MouseDown, [&] { atPress.push_back(list.Selected(list.ListIndex())); });
    const QPoint p2 = list.visualItemRect(list.item(2)).center();
    testing_qt::Click(list.viewport(), p2);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_TRUE(list.Selected(2));
    EXPECT_EQ(list.SelCount(), 1);
    testing_qt::Click(list.viewport(), list.visualItemRect(list.item(4)).center());
    EXPECT_EQ(list.SelCount(), 2);
    testing_qt::Click(list.viewport(), p2);
    EXPECT_FALSE(list.Selected(2));
    // The three clicks turn item 2 on, item 4 on and item 2 off. The check stands before the right
    // click, so it says nothing of whether that raises MouseDown.
    EXPECT_EQ(atPress, (std::vector<bool>{true, true, false}));  // toggled before the event
    testing_qt::Click(list.viewport(), p2, {}, Qt::RightButton);
    EXPECT_FALSE(list.Selected(2));  // only the left button toggles
    list.setFocus();
    list.SetListIndex(0);
    testing_qt::Key(&list, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_FALSE(list.Selected(1));  // moving selects nothing
    testing_qt::Key(&list, Qt::Key_Space);
    EXPECT_TRUE(list.Selected(1));
}

TEST_F(StandInListsTest, GaugeColour) {
    Gauge g;
    g.SetForeColor(QColor(255, 0, 0));
    EXPECT_EQ(g.ForeColor(), QColor(255, 0, 0));
    // The inactive colour group is checked as well, so the bar keeps its colour when its window is
    // not active.
    EXPECT_EQ(g.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(255, 0, 0));
    EXPECT_FALSE(g.isTextVisible());
}
