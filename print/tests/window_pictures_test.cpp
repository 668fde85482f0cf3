/*
 * Runs the saving of a window picture against real files in a temporary directory, with scripts
 * that play the user in the file dialog and the message boxes. The tests follow one save from the
 * typed name and chosen entry to the written file, the questions or errors shown, and the name and
 * entry kept for next time. The last test covers the copy canvas, which must not carry anything
 * over from the picture before.
 */
#include "print/window_pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QTemporaryDir>
#include <unistd.h>

#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "print/core/picture_files.h"
#include "print/tests/picture_test_window.h"
#include "ui/modal_dialog.h"

namespace {

using testing_print::PictureFixture;

// Answers the save dialog as a user would: an entry chosen, a name typed,
// Save pressed. What the dialog started from is kept.
struct SaveDialogAnswer {
    // Must be built before SaveGraphicFile is called, because the script has to be in place when
    // the dialog runs.
    SaveDialogAnswer(QString name, int entry) : Name(std::move(name)), Entry(entry) {}
    QString Name;  // empty: Cancel
    int Entry = 1;
    QString StartFilter;
    QStringList StartFiles;
    bool ConfirmsOverwrite = false;
    // The lambda keeps a pointer to this object, so it must not be copied or moved. It is the last
    // member, so the fields it writes are ready before it and outlive it.
    ui::ModalDialogScript Script{[this](QDialog& d) {
        auto& f = dynamic_cast<QFileDialog&>(d);
        StartFilter = f.selectedNameFilter();
        StartFiles = f.selectedFiles();
        ConfirmsOverwrite = !f.testOption(QFileDialog::DontConfirmOverwrite);
        // The starting values are already recorded at this point, so a cancelled dialog can be
        // checked for them too.
        if (Name.isEmpty()) {
            d.done(QDialog::Rejected);
            return;
        }
        // Entry counts from 1 as the stored filter index does, while the list counts from 0.
        f.selectNameFilter(f.nameFilters().value(Entry - 1));
        f.selectFile(Name);
        d.done(QDialog::Accepted);
    }};
};

class WindowPicturesTest : public ::testing::Test, public PictureFixture {
protected:
    QTemporaryDir dir;
    view::Picture pic;

    WindowPicturesTest() {
        pic.Image = QImage(40, 30, QImage::Format_RGB32);
        pic.Image.fill(QColor(10, 200, 30));
        // One pixel unlike the rest, so a file read back shows that the picture itself was written
        // and not just an image of the right size.
        pic.Image.setPixel(5, 5, qRgb(250, 0, 0));
    }
    QString At(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Folders are listed as well, so a leftover of either kind makes a comparison fail.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
};

TEST_F(WindowPicturesTest, TheTypedNameOrTheChosenEntryDecidesNameAndFormat) {
    // A known extension in the typed name beats the entry, whatever its case: "trace.JPG" with the
    // BMP entry is a JPEG and leaves index 2. Without one, the entry's extension is added, so
    // "trace" with entry 3 gives trace.png. The long form ".jpeg" does not count as known, and
    // ".png" alone is a name without an extension.
    const struct {
        const char* typed;
        int entry;
        const char* written;
        const char* format;
        int index;
    } cases[] = {
        {"trace", 3, "trace.png", "png", 3},
        {"trace.JPG", 1, "trace.JPG", "jpeg", 2},
        {"trace.jpeg", 2, "trace.jpeg.jpg", "jpeg", 2},
        {".png", 1, ".png.bmp", "bmp", 1},
        {"t", 4, "t.tif", "tiff", 4},  // needs the image-format plugins of scripts/setup
    };
    for (const auto& c : cases) {
        platform::MsgBoxScript boxes;
        SaveDialogAnswer answer{At(c.typed), c.entry};
        print::SaveGraphicFile(ctx, pic);
        EXPECT_EQ(boxes.Shown().size(), 0u) << c.typed;
        QImageReader reader(At(c.written));
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.typed;
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << c.typed << reader.errorString().toStdString();
        EXPECT_EQ(back.size(), QSize(40, 30)) << c.typed;
        // One dot of slack, because a format may store the resolution in a unit other than dots
        // per metre and round it.
        EXPECT_NEAR(back.dotsPerMeterX(), print::kGraphicDotsPerMetre, 1) << c.typed;
        EXPECT_NEAR(back.dotsPerMeterY(), print::kGraphicDotsPerMetre, 1) << c.typed;
        // JPEG is lossy and may blur a single red pixel into its surroundings.
        if (QByteArray(c.format) != "jpeg") {
            EXPECT_EQ(back.pixel(5, 5), qRgb(250, 0, 0)) << c.typed;
        }
        EXPECT_EQ(settings.GraphFilterIndex, c.index) << c.typed;
        EXPECT_EQ(settings.GraphFileName, print::RememberedGraphicName(At(c.written))) << c.typed;
    }
}

TEST_F(WindowPicturesTest, TheDialogStartsFromTheRememberedNameAndTypeBetweenTheTopmostSteps) {
    settings.GraphFileName = At("a");
    settings.GraphFilterIndex = 3;
    SaveDialogAnswer answer{At("b"), 2};
    print::SaveGraphicFile(ctx, pic);
    EXPECT_EQ(answer.StartFilter, QStringLiteral("PNG(*.png)"));
    EXPECT_EQ(answer.StartFiles, QStringList{At("a")});
    EXPECT_TRUE(answer.ConfirmsOverwrite);
    // The main window gives up its topmost state before the dialog is shown and takes it back
    // afterwards, in this order.
    EXPECT_EQ(shell.Calls, (QStringList{QStringLiteral("ChildWinNoTopMost"), QStringLiteral("ChildWinTopMost")}));
    EXPECT_TRUE(QFile::exists(At("b.jpg")));
    EXPECT_EQ(settings.GraphFileName, At("b"));
}

// The file dialog asks about "a", which does not exist; the file in danger is "a.png". "No" has to
// be tried first, since "Yes" replaces the old text that the first round relies on.
TEST_F(WindowPicturesTest, AFileUnderTheNameWithTheAddedExtensionIsReplacedOnlyAfterAsking) {
    QFile old(At("a.png"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    for (int answer : {platform::MsgNo, platform::MsgYes}) {
        platform::MsgBoxScript boxes;
        boxes.Answer(answer);
        SaveDialogAnswer save{At("a"), 3};
        print::SaveGraphicFile(ctx, pic);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_TRUE(boxes.Shown()[0].Text.contains(QStringLiteral("a.png")));
        // The old content is plain text and no image, so a readable file means it was replaced.
        EXPECT_EQ(QImageReader(At("a.png")).canRead(), answer == platform::MsgYes);
    }
}

TEST_F(WindowPicturesTest, CancelWritesNothingAndRemembersNothing) {
    settings.GraphFileName = At("a");
    settings.GraphFilterIndex = 3;
    platform::MsgBoxScript boxes;
    SaveDialogAnswer answer{QString(), 1};
    print::SaveGraphicFile(ctx, pic);
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(boxes.Shown().size(), 0u);
    EXPECT_EQ(settings.GraphFilterIndex, 3);
    EXPECT_EQ(settings.GraphFileName, At("a"));
}

TEST_F(WindowPicturesTest, AFailedWriteShows8156LeavesNoFileAndKeepsTheChosenEntry) {
    // A folder that takes the name, and (where permissions hold) a read-only folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.jpg")));
    std::vector<QString> targets{At("a.jpg")};
    const QString locked = At("locked");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permissions don't hold root back, so as root the write into the locked folder would succeed
    // and the case is left out.
    if (geteuid() != 0) targets.push_back(locked + QStringLiteral("/a.jpg"));
    for (const QString& target : targets) {
        // Put back to 1 each time, so the 3 found later comes from this save. The name ends in
        // .jpg, so a successful write would have left 2.
        settings.GraphFilterIndex = 1;
        platform::MsgBoxScript boxes;
        SaveDialogAnswer answer{target, 3};
        print::SaveGraphicFile(ctx, pic);
        ASSERT_EQ(boxes.Shown().size(), 1u) << target.toStdString();
        EXPECT_EQ(boxes.Shown()[0].Text, platform::LoadResString(ws->LangOffset + 8156));
        EXPECT_EQ(settings.GraphFilterIndex, 3);  // the entry chosen, not the name's type
        EXPECT_EQ(settings.GraphFileName, print::RememberedGraphicName(target));
    }
    // Write permission is given back so the temporary directory can be cleared away at the end.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QFileInfo(At("a.jpg")).isDir());
    EXPECT_TRUE(QDir(locked).isEmpty());
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("locked")}));  // no temporary file left
}

TEST_F(WindowPicturesTest, ACanvasRequestStartsEmptyWhateverTheLastPictureLeft) {
    canvas.Load(trace.Roles);
    canvas.Tag = QStringLiteral("Print");
    // Leaves a picture of another size and colour behind, so the second Load has to replace both.
    v.ClipPic().Image = QImage(300, 200, QImage::Format_RGB32);
    v.ClipPic().Image.fill(Qt::red);
    canvas.Load(trace.Roles);
    EXPECT_EQ(canvas.Tag, QString());
    EXPECT_EQ(v.ClipPic().Image.size(), QSize(print::kCanvasDesignWidth, print::kCanvasDesignHeight));
    EXPECT_EQ(v.ClipPic().Image.pixel(0, 0), qRgb(255, 255, 255));
}

}  // namespace
