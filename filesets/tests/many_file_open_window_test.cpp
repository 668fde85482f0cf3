// The many-file open window on temporary folders: loading, listing with and
// without details, sorting, selection by mouse, the gauge, the drive and
// folder navigation with its failures, the typed path, and OK and Cancel
// with a recorder in place of the fibre-set reader.
#include "filesets/many_file_open_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

#include "platform/folder_scan.h"
#include "platform/font_faces.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/gauge.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/multi_select_list.h"
#include "testsupport/input_events.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

using filesets::E_OPEN;

// What OK handed on: the calls and what the reader read of the window.
struct Recorded : filesets::ManyFileReader {
    // Runs inside the OK click, while the window still has its selection. The answers are copied
    // so that tests can check them afterwards, and the label text goes back the other way to show
    // that the reader can write to the window.
    void OpenFiles100(filesets::ManyFileSource& s) override {
        ++calls;
        folder = s.FolderText();
        names = s.SelectedNames();
        readMax = s.ReadMax();
        gauge = s.GaugeValue();
        dirPath = s.DirPath();
        drive = s.Drive();
        s.SetReadLabel(QStringLiteral("Read 1/1"));
    }
    int calls = 0;
    QString folder, dirPath, drive;
    QStringList names;
    int readMax = 0, gauge = 0;
};

class ManyFileOpenTest : public ::testing::Test {
protected:
    // Builds two small volumes inside the temporary folder: volA with the samples in traces, volB
    // with one empty file and the empty folder more. A fatal failure here keeps the test body from
    // running.
    void SetUp() override {
        testing_qt::EnsureApplication();
        look.SetCommonFont(20000, 0, {});  // no Japanese face: the list font is the dialog face
        QDir r(root.path());
        ASSERT_TRUE(r.mkpath("volA/traces") && r.mkpath("volB/more"));
        volA = r.filePath("volA");
        traces = r.filePath("volA/traces");
        volB = r.filePath("volB");
        const QDir samples(QStringLiteral(QL_SAMPLES_DIR));
        for (const QString& n : samples.entryList({"*.sor"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(samples.filePath(n), traces + "/" + n));
        // Counted from the sample folder itself, so samples can be added without touching the
        // tests that expect the full list.
        sampleCount = static_cast<int>(samples.entryList({"*.sor"}, QDir::Files).size());
        Touch(volB + "/b1.sor");
    }

    // Makes an empty file, which is listed but holds no trace. An mtime of 0 leaves the time of
    // creation; any other value is set in whole seconds after the file is closed, so that writing
    // cannot change it again.
    static void Touch(const QString& path, qint64 mtime = 0) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        if (mtime) {
            const timespec times[2] = {{mtime, 0}, {mtime, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, path.toUtf8().constData(), times, 0), 0);
        }
    }

    // An empty vols stands for the two temporary volumes. The window is filled on construction, so
    // tests can read its lists without showing it. It has no parent, and the returned pointer owns
    // it.
    std::unique_ptr<E_OPEN> Open(const QString& dataFolder, std::vector<platform::Volume> vols = {}) {
        if (vols.empty()) vols = {{volA, ""}, {volB, ""}};
        auto w = std::make_unique<E_OPEN>(look, 20000, dataFolder, rec, nullptr, std::move(vols));
        return w;
    }

    // The point is in viewport coordinates, so mouse events made with it must go to
    // FileList->viewport(). The row must exist.
    static QPoint At(E_OPEN& w, int row) { return w.FileList->visualItemRect(w.FileList->item(row)).center(); }
    // focusWidget() gives null while no window of the application is active, so tests that look at
    // the focus or send keys to it start here.
    static void ShowActive(E_OPEN& w) {
        w.show();
        w.activateWindow();
        QApplication::setActiveWindow(&w);
    }

    ui::WindowLook look;
    QTemporaryDir root;
    QString volA, traces, volB;
    int sampleCount = 0;
    // Shared by the windows of a test and never reset, so rec.calls counts over all of them.
    Recorded rec;
};

TEST_F(ManyFileOpenTest, LoadsInTheDataFolderWithThePanelClosed) {
    auto w = Open(traces);
    EXPECT_EQ(w->windowTitle(), "OPEN");
    EXPECT_EQ(w->DirText->text(), traces);
    EXPECT_EQ(w->DirList->Path(), traces);
    EXPECT_EQ(w->Drive(), volA);
    EXPECT_EQ(w->FileList->ListCount(), sampleCount);
    EXPECT_EQ(w->ReadMax100, 200);
    // The scale runs ten past the read limit, so even a full selection of 200 leaves a piece of
    // the gauge empty.
    EXPECT_EQ(w->NumGauge->maximum(), 210);
    EXPECT_EQ(w->SortType(), filesets::kSortByName);
    EXPECT_FALSE(w->Detail->isChecked());
    EXPECT_FALSE(w->cmdTitle->isEnabled());
    EXPECT_FALSE(w->cmdCondition->isEnabled());
    EXPECT_FALSE(w->DirOpen());
    EXPECT_EQ(w->DirFrame->height(), 40);
    EXPECT_EQ(w->LeastValue->text(), "0");
    EXPECT_EQ(w->localfont2.family(), platform::kFaceMono);
    EXPECT_EQ(w->localfont2.pointSizeF(), 9.0);
    EXPECT_EQ(w->FileList->font(), w->localfont2);
    EXPECT_EQ(w->font(), w->localfont2);
    EXPECT_EQ(w->findChild<QLabel*>("TitleLabel(2)")->text(), "Dri&ves:");
    // The header buttons keep their designed height; the list starts below them.
    EXPECT_EQ(w->FileList->y(), w->cmdFileName->y() + w->cmdFileName->height());

    // A data folder that is gone: the home folder.
    auto home = Open(root.filePath("gone"), platform::MountedVolumes());
    // The real volumes are passed for this window because the home folder lies on neither
    // temporary one.
    EXPECT_EQ(home->DirList->Path(), platform::CleanFolderPath(QDir::homePath()));
    EXPECT_EQ(home->DirText->text(), home->DirList->Path());
}

TEST_F(ManyFileOpenTest, OkReadsTheSelectedItemsInListOrderSortedByTitle) {
    auto w = Open(traces);
    w->Detail->click();
    ASSERT_TRUE(w->cmdTitle->isEnabled());
    w->cmdTitle->click();
    ASSERT_EQ(w->SortType(), filesets::kSortByTitle);
    // Row 4 is clicked below, so the list needs at least five rows.
    ASSERT_GE(w->FileList->ListCount(), 5);
    w->show();
    // A plain click toggles its own row and leaves the others, so all three stay selected. They
    // are clicked out of order to prove that the names come in list order, not in click order.
    for (int row : {4, 0, 2}) testing_qt::Click(w->FileList->viewport(), At(*w, row));
    EXPECT_EQ(w->LeastValue->text(), "3");

    const filesets::OpenFileTable& t = w->Table();
    for (int k = 1; k < t.FileCount(); ++k) {
        // OpenSortIndex leads from a list row to the file's place in the table, and FileTitle is
        // held by that place. Reading the titles without the index would give table order instead.
        const QString& a = t.FileTitle[static_cast<std::size_t>(t.OpenSortIndex[k - 1])];
        const QString& b = t.FileTitle[static_cast<std::size_t>(t.OpenSortIndex[k])];
        // Titles run downwards without regard to case: each must be equal to or greater than the
        // next.
        EXPECT_GE(QString::compare(a, b, Qt::CaseInsensitive), 0) << a.toStdString() << " / " << b.toStdString();
    }
    w->CmdOk->click();
    ASSERT_EQ(rec.calls, 1);
    EXPECT_EQ(rec.names, (QStringList{t.NameAt(0), t.NameAt(2), t.NameAt(4)}));
    EXPECT_EQ(rec.folder, traces);
    EXPECT_EQ(rec.readMax, 200);
    EXPECT_EQ(rec.gauge, 3);
    EXPECT_EQ(rec.dirPath, traces);
    EXPECT_EQ(rec.drive, volA);
    EXPECT_EQ(w->LblReadNum->text(), "Read 1/1");
    EXPECT_EQ(w->result(), 1);
    EXPECT_TRUE(w->FilesHandedOn());
}

// The three ways are OK with no selection, Cancel, and Escape. The last two have a row selected,
// which proves that leaving the window drops the selection. All end with result 2, not with
// QDialog::Rejected, which is 0.
TEST_F(ManyFileOpenTest, NothingSelectedOrCancelReadsNothing) {
    for (int way = 0; way < 3; ++way) {
        auto w = Open(traces);
        if (way > 0) w->FileList->SetSelected(1, true);
        if (way == 0) w->CmdOk->click();
        if (way == 1) w->CmdCancel->click();
        if (way == 2) testing_qt::Key(w.get(), Qt::Key_Escape);
        EXPECT_EQ(w->result(), 2) << way;
        EXPECT_FALSE(w->FilesHandedOn());
    }
    EXPECT_EQ(rec.calls, 0);
}

TEST_F(ManyFileOpenTest, ClicksShiftClicksAndDragsOnTheList) {
    // Gives f00 to f11; the two-digit padding keeps name order equal to number order. With b1.sor
    // in front there are 13 rows, and row 2 is f01.sor.
    for (int i = 0; i < 12; ++i) Touch(volB + QStringLiteral("/f%1.sor").arg(i, 2, 10, QLatin1Char('0')));
    auto w = Open(volB);
    w->show();
    QWidget* vp = w->FileList->viewport();
    auto selected = [&] {
        QList<int> on;
        for (int i = 0; i < w->FileList->ListCount(); ++i)
            if (w->FileList->Selected(i)) on << i;
        return on;
    };
    testing_qt::Click(vp, At(*w, 3));
    testing_qt::Click(vp, At(*w, 7), Qt::ShiftModifier);
    EXPECT_EQ(selected(), (QList<int>{3, 4, 5, 6, 7}));
    // The range is drawn anew from the row of the plain click: from 3 to 7 first, then from 3 to
    // 5, which drops rows 6 and 7.
    testing_qt::Click(vp, At(*w, 5), Qt::ShiftModifier);
    EXPECT_EQ(selected(), (QList<int>{3, 4, 5}));
    testing_qt::Press(vp, At(*w, 2));
    // Moves row by row from the pressed one, as a real drag would. Rows 2 to 9 end up selected,
    // including 3 to 5, which were selected before and must not be toggled off.
    for (int row = 2; row <= 9; ++row) testing_qt::Drag(vp, At(*w, row));
    testing_qt::Release(vp, At(*w, 9));
    EXPECT_EQ(selected(), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    // Takes only row 4 out of the eight selected, which leaves seven.
    testing_qt::Click(vp, At(*w, 4));
    EXPECT_EQ(selected(), (QList<int>{2, 3, 5, 6, 7, 8, 9}));
    EXPECT_EQ(w->LeastValue->text(), "7");
    EXPECT_EQ(w->SelectedNames().front(), "f01.sor");  // b1.sor is row 0
}

TEST_F(ManyFileOpenTest, GaugeStopsAtTheReadLimitInRed) {
    // With b1.sor this makes 250 files, 50 over the limit. The .dat names also show that the list
    // is not bound to one extension.
    for (int i = 0; i < 249; ++i) Touch(volB + QStringLiteral("/g%1.dat").arg(i, 3, 10, QLatin1Char('0')));
    auto w = Open(volB);
    ASSERT_EQ(w->FileList->ListCount(), 250);
    for (int i = 0; i < 250; ++i) w->FileList->SetSelected(i, true);
    EXPECT_EQ(w->LeastValue->text(), "250");
    // The label tells the true count while the bar and GaugeValue() stop at 200.
    EXPECT_EQ(w->NumGauge->value(), 200);
    EXPECT_EQ(w->GaugeValue(), 200);
    EXPECT_EQ(w->NumGauge->ForeColor(), QColor(255, 0, 0));
    for (int i = 0; i < 50; ++i) w->FileList->SetSelected(i, false);
    EXPECT_EQ(w->LeastValue->text(), "200");
    EXPECT_EQ(w->NumGauge->value(), 200);
    // Exactly 200 still counts as within the limit, so the colour goes back to normal; red needs
    // at least one more.
    EXPECT_EQ(w->NumGauge->ForeColor(), QApplication::palette().color(QPalette::ButtonText));
    EXPECT_EQ(w->SelectedNames().size(), 200);
}

// The count stays readable where the bar runs under it: its digits over
// the filled part stand out from the bar.
TEST_F(ManyFileOpenTest, TheCountStaysReadableOverTheBar) {
    // 195 files and b1.sor make 196: enough for the bar to reach the digits, yet under 200, so it
    // keeps its normal colour.
    for (int i = 0; i < 195; ++i) Touch(volB + QStringLiteral("/g%1.dat").arg(i, 3, 10, QLatin1Char('0')));
    auto w = Open(volB);
    ASSERT_EQ(w->FileList->ListCount(), 196);
    for (int i = 0; i < 196; ++i) w->FileList->SetSelected(i, true);
    ASSERT_EQ(w->LeastValue->text(), "196");
    w->show();
    QApplication::processEvents();
    // The grab includes the gauge's child widgets. The label's geometry is used on this picture
    // without conversion, which needs the label to be a direct child of the gauge.
    const QImage picture = w->NumGauge->grab().toImage();
    const QFontMetrics fm(w->LeastValue->font());
    const QRect label = w->LeastValue->geometry();
    // The text stands at the right edge of the label, so its first digit begins one text width to
    // the left of that edge.
    const int digitsLeft = label.right() - fm.horizontalAdvance(w->LeastValue->text());
    const int fillEnd = w->NumGauge->FillEnd();
    ASSERT_GT(fillEnd, digitsLeft + 4);  // the bar runs under the digits
    const int bar = w->NumGauge->ForeColor().lightness();
    int standOut = 0;
    // Only columns that are both under the digits and filled by the bar are searched. A pixel
    // counts when its lightness, from 0 to 255, is more than 128 away from the bar's; digits in
    // the bar's own colour would give none.
    for (int x = digitsLeft; x < fillEnd; ++x)
        for (int y = label.top(); y <= label.bottom(); ++y)
            if (std::abs(picture.pixelColor(x, y).lightness() - bar) > 128) ++standOut;
    EXPECT_GT(standOut, 10);
    w->close();
}

TEST_F(ManyFileOpenTest, UntickingDetailWhileSortedByDateReturnsToNameOrder) {
    QFile::copy(traces + "/mjuenema__example.sor", volB + "/c.sor");
    QFile::copy(traces + "/mjuenema__otdr1.sor", volB + "/a.sor");
    QFile::copy(traces + "/sid5432__demo_ab.sor", volB + "/d.sor");
    // b1.sor and c.sor share the newest date to test a tie. The times are set after copying, since
    // a fresh copy does not carry the chosen dates.
    const std::initializer_list<std::pair<const char*, int>> dates{
        {"/a.sor", 1000}, {"/b1.sor", 3000}, {"/c.sor", 3000}, {"/d.sor", 2000}};
    for (const auto& [name, t] : dates) {
        const timespec times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (volB + name).toUtf8().constData(), times, 0), 0);
    }
    auto w = Open(volB);
    auto names = [&] {
        QStringList out;
        for (int k = 0; k < w->Table().FileCount(); ++k) out << w->Table().NameAt(k);
        return out;
    };
    // The date heading works with Detail off, unlike the title heading. Newest comes first: 3000,
    // 3000, 2000, 1000.
    w->cmdDate->click();
    EXPECT_EQ(names(), (QStringList{"b1.sor", "c.sor", "d.sor", "a.sor"}));  // equal dates in scan order
    w->Detail->click();                                                      // b1.sor holds no trace
    EXPECT_EQ(names(), (QStringList{"c.sor", "d.sor", "a.sor"}));
    w->Detail->click();
    // Unticking reads the folder again in name order, whatever the sort was, and so b1.sor returns
    // to the list.
    EXPECT_EQ(w->SortType(), filesets::kSortByName);
    EXPECT_FALSE(w->cmdTitle->isEnabled());
    EXPECT_EQ(names(), (QStringList{"a.sor", "b1.sor", "c.sor", "d.sor"}));
}

TEST_F(ManyFileOpenTest, EachVolumeShowsItsLastFolderAgain) {
    auto w = Open(traces);
    w->DriveList->SetDrive(volB);
    // A volume not visited before opens at its top folder.
    EXPECT_EQ(w->DirText->text(), volB);
    EXPECT_EQ(w->FileList->ListCount(), 1);
    w->DirList->SetPath(volB + "/more");
    EXPECT_EQ(w->DirText->text(), volB + "/more");
    w->DriveList->SetDrive(volA);
    EXPECT_EQ(w->DirList->Path(), traces);
    EXPECT_EQ(w->DirText->text(), traces);
    EXPECT_EQ(w->FileList->ListCount(), sampleCount);
    w->DriveList->SetDrive(volB);
    EXPECT_EQ(w->DirText->text(), volB + "/more");
    // One entry for each volume, not for each folder: three folders were shown, but volB keeps
    // only its last one.
    EXPECT_EQ(w->DriveFolder().Count(), 2);
}

TEST_F(ManyFileOpenTest, UnreadableVolumeAsksRetryOrCancelAndCancelGoesBack) {
    const QString missing = root.filePath("missing");
    auto w = Open(traces, {{volA, ""}, {missing, ""}});
    platform::MsgBoxScript script;
    // The answers are used in turn: Retry tries the missing folder again and brings up a second
    // box, and Cancel ends it. The script must exist before SetDrive, or a real box would wait for
    // a user.
    script.Answer(platform::MsgRetry).Answer(platform::MsgCancel);
    w->DriveList->SetDrive(missing);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[0].Text, "Drive not ready.");
    EXPECT_EQ(script.Shown()[0].Buttons, platform::MsgButtons::RetryCancel);
    EXPECT_EQ(script.Shown()[0].Icon, platform::MsgIcon::Warning);
    // The drive had already been switched when the failure came, so drive, folder, path text and
    // file list must all return together.
    EXPECT_EQ(w->Drive(), volA);
    EXPECT_EQ(w->DirList->Path(), traces);
    EXPECT_EQ(w->DirText->text(), traces);
    EXPECT_EQ(w->FileList->ListCount(), sampleCount);
}

TEST_F(ManyFileOpenTest, OtherVolumeFailuresShowTheirNumber) {
    const QString notAFolder = root.filePath("plain");
    Touch(notAFolder);
    auto w = Open(traces, {{volA, ""}, {notAFolder, ""}});
    platform::MsgBoxScript script;
    w->DriveList->SetDrive(notAFolder);
    ASSERT_EQ(script.Shown().size(), 1u);
    // 20 is ENOTDIR on Linux: the path exists but is a plain file. Such a failure offers no retry,
    // only OK, and the window returns to the folder it had.
    EXPECT_EQ(script.Shown()[0].Text, "Unexpected error No. 20.");  // not a folder
    EXPECT_EQ(script.Shown()[0].Buttons, platform::MsgButtons::OK);
    EXPECT_EQ(script.Shown()[0].Icon, platform::MsgIcon::None);
    EXPECT_EQ(w->DirList->Path(), traces);
}

// Every keystroke in the path box rescans; a path that cannot be read
// empties the list and the table together, so OK can read nothing of the
// folder shown before.
TEST_F(ManyFileOpenTest, AFailingScanEmptiesTheList) {
    auto w = Open(traces);
    w->FileList->SetSelected(0, true);
    // Setting the text is enough to start the scan, without a key press. The selection made before
    // must go too, or the count would not return to 0.
    w->DirText->setText(traces + "/nope");
    EXPECT_EQ(w->FileList->ListCount(), 0);
    EXPECT_EQ(w->Table().FileCount(), 0);
    EXPECT_EQ(w->LeastValue->text(), "0");
    w->CmdOk->click();
    EXPECT_EQ(rec.calls, 0);
}

TEST_F(ManyFileOpenTest, TypedPathWithOkOpensAnExistingFolder) {
    auto w = Open(traces);
    ShowActive(*w);
    // The focus decides what OK does: in the path box it goes to the typed folder, elsewhere it
    // reads the selected files or ends the window.
    w->DirText->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->DirText);
    w->DirText->setText(volB + "/more/");
    EXPECT_EQ(w->FileList->ListCount(), 0);  // scanned as typed
    w->DirText->setText(volB + "/");
    w->CmdOk_Click();
    EXPECT_EQ(w->DirList->Path(), volB);
    EXPECT_EQ(w->Drive(), volB);
    // The trailing slash is gone: the box shows the path in the folder list's own form after the
    // move.
    EXPECT_EQ(w->DirText->text(), volB);
    EXPECT_EQ(w->FileList->ListCount(), 1);
    EXPECT_FALSE(w->DirOpen());
    EXPECT_TRUE(w->isVisible());  // the window stays
    EXPECT_EQ(rec.calls, 0);

    // A missing absolute path, a relative path and a single letter: none may move the folder list
    // or close the window. The focus is set again in each round because OK goes by it.
    for (const QString& typed : {root.filePath("nothing"), QStringLiteral("relative"), QStringLiteral("d")}) {
        w->DirText->setFocus();
        w->DirText->setText(typed);
        w->CmdOk_Click();
        EXPECT_EQ(w->DirList->Path(), volB) << typed.toStdString();
        EXPECT_TRUE(w->isVisible());
    }
    w->close();
}

// The keyboard as a user drives it: a click in the path box (and another to
// place the cursor), a typed folder and Enter go into that folder; Enter on
// a highlighted folder opens it; Enter in the drive list does nothing; only
// Enter in the list reads the chosen files.
TEST_F(ManyFileOpenTest, EnterGoesIntoTheTypedFolderAndReadsOnlyFromTheList) {
    auto w = Open(traces);
    ShowActive(*w);
    // Asks for the focus widget at every key, so the keys follow the focus as the window moves it.
    const auto keys = [] { return QApplication::focusWidget(); };
    testing_qt::Click(w->DirText, QPoint(5, 5));
    testing_qt::Click(w->DirText, QPoint(5, 5));
    ASSERT_EQ(keys(), w->DirText);
    EXPECT_TRUE(w->DirOpen());
    // Selects the old path so that the typed one replaces it instead of being added to it.
    testing_qt::Key(keys(), Qt::Key_A, Qt::ControlModifier);
    testing_qt::Type(keys(), volB);
    testing_qt::Key(keys(), Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(rec.calls, 0);
    EXPECT_EQ(w->DirList->Path(), volB);
    EXPECT_EQ(w->DirText->text(), volB);
    EXPECT_EQ(w->Drive(), volB);
    EXPECT_EQ(w->FileList->ListCount(), 1);

    // The highlighted sub-folder of the panel.
    w->DownButton->click();
    ASSERT_EQ(keys(), w->DirList);
    // Walks up from the last row until the wanted folder is highlighted. The loop ends quietly
    // when no row matches, which is why the check after it is needed.
    for (int row = w->DirList->count() - 1; row >= 0 && w->DirList->HighlightedPath() != volB + "/more"; --row)
        w->DirList->setCurrentRow(row);
    ASSERT_EQ(w->DirList->HighlightedPath(), volB + "/more");
    testing_qt::Key(keys(), Qt::Key_Return);
    EXPECT_EQ(w->DirList->Path(), volB + "/more");
    EXPECT_EQ(w->FileList->ListCount(), 0);
    w->DriveList->setFocus();
    testing_qt::Key(keys(), Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());

    // The folder more holds no files, so the list needs a folder with some before Enter can read
    // any.
    w->DirList->SetPath(traces);
    w->FileList->setFocus();
    w->FileList->SetSelected(1, true);
    testing_qt::Key(keys(), Qt::Key_Return);
    EXPECT_EQ(rec.calls, 1);
    EXPECT_EQ(rec.names.size(), 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ManyFileOpenTest, DirectoryPanelOpensAndCloses) {
    auto w = Open(traces);
    ShowActive(*w);
    w->DownButton->click();
    EXPECT_TRUE(w->DirOpen());
    EXPECT_EQ(w->DirFrame->height(), 200);
    EXPECT_EQ(QApplication::focusWidget(), w->DirList);
    w->CmdClose->click();
    EXPECT_FALSE(w->DirOpen());
    EXPECT_EQ(w->DirFrame->height(), 40);
    // Closing the panel hands the focus to the file list, so it does not stay on a widget that is
    // no longer shown.
    EXPECT_EQ(QApplication::focusWidget(), w->FileList);
    // A click in the path box opens the panel and leaves the focus there.
    testing_qt::Click(w->DirText, QPoint(5, 5));
    EXPECT_TRUE(w->DirOpen());
    EXPECT_EQ(QApplication::focusWidget(), w->DirText);
    w->FileList->setFocus();  // the focus leaves the panel: it closes
    EXPECT_FALSE(w->DirOpen());
    w->close();
}

// Tab leaves the path box without dropping the folder panel open over the
// list, and Shift+Tab comes back to it; Alt+Down drops the panel open, and
// Tab then goes through its folders and drives. Ctrl+A selects every file.
TEST_F(ManyFileOpenTest, TheKeyboardPassesThePathBoxAndReachesThePanelAndEveryFile) {
    auto w = Open(traces);
    ShowActive(*w);
    w->DirText->setFocus();
    QTest::keyClick(w->DirText, Qt::Key_Tab);
    EXPECT_FALSE(w->DirOpen());
    EXPECT_EQ(w->DirFrame->height(), 40);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // The next stop must lie outside the whole panel frame, since a focus inside it would go with
    // an open panel.
    EXPECT_FALSE(w->DirFrame->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString();
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the test sends it in that
    // form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->DirText);
    EXPECT_FALSE(w->DirOpen());

    QTest::keyClick(w->DirText, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(w->DirOpen());
    EXPECT_EQ(QApplication::focusWidget(), w->DirList);
    QTest::keyClick(w->DirList, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->DriveList);
    EXPECT_TRUE(w->DirOpen());

    w->FileList->setFocus();
    EXPECT_FALSE(w->DirOpen());
    QTest::keyClick(w->FileList, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->FileList->SelCount(), sampleCount);
    w->close();
}

TEST_F(ManyFileOpenTest, GothicListFaceGivesAGothicListFont) {
    // A look of its own, because the fixture's look was set up without list faces.
    ui::WindowLook gothic;
    gothic.SetCommonFont(20000, 0, {QString::fromLatin1(platform::kFaceGothic)});
    E_OPEN w(gothic, 20000, traces, rec, nullptr, {{volA, ""}});
    EXPECT_EQ(w.localfont2.family(), platform::kFaceGothic);
    EXPECT_EQ(w.localfont2.pointSizeF(), 10.5);
    EXPECT_FALSE(w.localfont2.bold());
    EXPECT_EQ(w.DirList->font(), w.localfont2);
    // The gothic face goes to the lists alone; the buttons keep the dialog font.
    EXPECT_EQ(w.CmdOk->font(), gothic.DlgFont);
}

// The entry point shows the window modally and tells whether OK handed
// items on; here the window is answered once it shows.
TEST_F(ManyFileOpenTest, EntryPointShowsTheWindowModally) {
    for (const bool ok : {false, true}) {
        // The call below blocks until the window closes, so the answer is queued first and runs in
        // the modal window's own event loop.
        QTimer::singleShot(0, [ok] {
            auto* w = qobject_cast<E_OPEN*>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda. The window would then stay open and the call
            // below would not return.
            ASSERT_NE(w, nullptr);
            if (!ok) return w->CmdCancel->click();
            w->FileList->SetSelected(0, true);
            w->CmdOk->click();
        });
        // A new recorder for each round, so the names of one round cannot count in the next.
        Recorded reader;
        const int r = filesets::ShowManyFileOpenWindow(nullptr, look, 20000, traces, reader);
        EXPECT_EQ(r, ok ? 1 : 2);
        EXPECT_EQ(reader.names.size(), ok ? 1 : 0);
    }
}

TEST_F(ManyFileOpenTest, JapaneseCaptions) {
    auto w = std::make_unique<E_OPEN>(look, 10000, traces, rec, nullptr, std::vector<platform::Volume>{{volA, ""}});
    auto en = Open(traces);
    EXPECT_EQ(w->cmdFileName->text(), QString::fromUtf8("ファイル名"));
    // The Japanese caption needs 17 more pixels, and the drive list moves right by the same
    // amount, which keeps the gap between them.
    EXPECT_EQ(w->TitleLabel[2]->width(), en->TitleLabel[2]->width() + 17);
    EXPECT_EQ(w->DriveList->x(), en->DriveList->x() + 17);
    // The first sort index names the file shown in row 0, whose text must contain this date with a
    // two-digit year.
    const QDateTime date = w->Table().FileDate[static_cast<std::size_t>(w->Table().OpenSortIndex[0])];
    EXPECT_TRUE(w->FileList->item(0)->text().contains(date.toString("yy/MM/dd HH:mm")));
}

}  // namespace
