// Saving a fibre set through its windows: the destination window with its
// typed paths and save mode, the progress window running the loop with the
// overwrite question answered by script, and File > Save without windows.
#include "filesets/fiber_set_save.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <sys/stat.h>

#include "filesets/core/tests/fiber_set_fixture.h"
#include "filesets/many_file_open_window.h"
#include "filesets/file_set_panels.h"
#include "mainwindow/core/settings.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/file_list.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/multi_select_list.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

using filesets::SaveAs100;
using testing_filesets::ShortFibre;

// Fixture that saves fibres opened from a temporary folder into its empty subfolder "set", so
// source files and written files do not meet unless a test wants them to.
class SaveAs100Test : public testing_filesets::FiberSetFixture {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        FiberSetFixture::SetUp();
        // The interval is shared by all progress windows; at 0 the run goes from file to file
        // without waiting.
        filesets::Conv::TimerInterval = 0;
        out = dir.path() + QStringLiteral("/set");
        ASSERT_TRUE(QDir().mkpath(out));
    }
    // Writes n short fibres as f00.sor, f01.sor and so on and opens them as the set. The two-digit
    // numbers keep the names in fibre order when sorted.
    void OpenFibres(int n) {
        QStringList names;
        for (int i = 0; i < n; ++i) {
            names << QStringLiteral("f%1.sor").arg(i, 2, 10, QLatin1Char('0'));
            Write(names.back(), ShortFibre(0.01 * i));
        }
        Open(names);
        ASSERT_EQ(ws->FiberNum, n);
    }
    // The temporary folder is offered as the only volume, so the real drives of the machine play
    // no part.
    std::unique_ptr<SaveAs100> Window() {
        auto w = std::make_unique<SaveAs100>(look, 20000, *ws, saver, dir.path(), nullptr,
                                             std::vector<platform::Volume>{{dir.path(), QString()}});
        w->show();
        w->activateWindow();
        // setFocus takes effect only in the active window, and CmdOk_Click decides by the focused
        // control what to do.
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // With the focus in the name field, OK takes the text as a folder or pattern and saves
    // nothing; Ok below puts the focus on the button, which starts the save.
    static void Type(SaveAs100& w, const QString& text) {
        w.FileName->setText(text);
        w.FileName->setFocus();
        w.CmdOk_Click();
    }
    static void Ok(SaveAs100& w) {
        w.CmdOk->setFocus();
        w.CmdOk_Click();
    }
    // Identifies the file behind a path: a file replaced by a new one gets another inode, one
    // rewritten in place keeps its own. A path that cannot be read gives 0.
    static ino_t Inode(const QString& path) {
        struct stat st {};
        return ::stat(path.toUtf8().constData(), &st) == 0 ? st.st_ino : 0;
    }

    ui::WindowLook look;
    filesets::SetSaver saver{*ws, set, dialogs};
    QString out;
};

TEST_F(SaveAs100Test, SaveTwelveFibresThenAgainWithAllAndSeeThemInTheOpenWindow) {
    OpenFibres(12);
    {
        auto w = Window();
        EXPECT_EQ(w->CpyDirList->Path(), dir.path());
        EXPECT_TRUE(w->OptSave[0]->isChecked());
        // A relative name is resolved against the folder shown; both lists move there and the
        // field is cleared for the next entry.
        Type(*w, QStringLiteral("set"));
        EXPECT_EQ(w->CpyDirList->Path(), out);
        EXPECT_EQ(w->FileList->Path(), out);
        EXPECT_TRUE(w->FileName->text().isEmpty());
        int asked = 0;
        // The comma expression counts the question and then answers No, so a question asked by
        // mistake would show in both counts.
        filesets::BelExistScript script([&](const QString&) { return ++asked, filesets::kOverwriteNo; });
        Ok(*w);
        EXPECT_EQ(w->Written(), 12);
        EXPECT_EQ(asked, 0);
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(w->Answer(), model::DlgChanged);
    }
    {
        auto w = Window();
        Type(*w, QStringLiteral("set"));
        QStringList asked;
        // All files exist from the first save. Answering All to f00.sor covers the other eleven,
        // so one path is recorded while twelve files are written.
        filesets::BelExistScript script([&](const QString& path) {
            asked << path;
            return filesets::kOverwriteAll;
        });
        Ok(*w);
        EXPECT_EQ(w->Written(), 12);
        EXPECT_EQ(asked, QStringList({out + QStringLiteral("/f00.sor")}));
    }
    // The open window needs a reader, but this test only counts the files it lists.
    struct NoReader : filesets::ManyFileReader {
        void OpenFiles100(filesets::ManyFileSource&) override {}
    } reader;
    filesets::E_OPEN open(look, 20000, out, reader, nullptr, std::vector<platform::Volume>{{dir.path(), QString()}});
    EXPECT_EQ(open.FileList->count(), 12);
}

TEST_F(SaveAs100Test, TypedPatternsAndMissingFoldersLeaveTheDestination) {
    OpenFibres(1);
    auto w = Window();
    // A pattern without a folder part changes only the filter and stays in the field; the one
    // match is f00.sor.
    Type(*w, QStringLiteral("*.sor"));
    EXPECT_EQ(w->CpyDirList->Path(), dir.path());
    EXPECT_EQ(w->FileList->Pattern(), "*.sor");
    EXPECT_EQ(w->FileList->count(), 1);
    EXPECT_EQ(w->FileName->text(), "*.sor");

    platform::MsgBoxScript boxes;
    Type(*w, QStringLiteral("missing/*.sor"));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "This name is not valid.");
    EXPECT_EQ(w->CpyDirList->Path(), dir.path());
    EXPECT_EQ(w->FileName->text(), "missing/*.sor");

    // Enter in the folder list opens the highlighted folder; nothing is saved.
    w->CpyDirList->setFocus();
    // Entries are trimmed before comparison because the list may pad their text with blanks.
    for (int i = 0; i < w->CpyDirList->count(); ++i)
        if (w->CpyDirList->item(i)->text().trimmed() == QLatin1String("set")) w->CpyDirList->setCurrentRow(i);
    w->CmdOk_Click();
    EXPECT_EQ(w->CpyDirList->Path(), out);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(SaveAs100Test, EachVolumeShowsTheFolderLastShownOnIt) {
    OpenFibres(1);
    // A folder inside the temporary one stands for a second volume, since the window takes its
    // volumes from the list it is given.
    const QString volB = dir.path() + QStringLiteral("/volB");
    ASSERT_TRUE(QDir().mkpath(volB));
    SaveAs100 w(look, 20000, *ws, saver, dir.path(), nullptr,
                std::vector<platform::Volume>{{dir.path(), QString()}, {volB, QString()}});
    w.CpyDirList->SetPath(out);
    w.CpyDriveList->SetDrive(volB);
    EXPECT_EQ(w.CpyDirList->Path(), volB);
    // Going back to the first volume restores the subfolder last shown there, not the volume's
    // root, and the file list follows.
    w.CpyDriveList->SetDrive(dir.path());
    EXPECT_EQ(w.CpyDirList->Path(), out);
    EXPECT_EQ(w.FileList->Path(), out);
}

TEST_F(SaveAs100Test, PrintOnlyForKindOneAndCancelWritesNothing) {
    OpenFibres(2);
    // Must be set before the window is built, which picks the save mode and disables the other
    // choice from the current record's kind.
    Cur().FileKind = 1;
    auto w = Window();
    EXPECT_TRUE(w->OptSave[1]->isChecked());
    EXPECT_FALSE(w->OptSave[0]->isEnabled());
    w->CmdClose->click();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(w->Answer(), model::DlgCancelled);
    EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(SaveAs100Test, CancelEndsTheRunAfterTheFileInProgress) {
    OpenFibres(3);
    // Runs the window once with the request that starts a save and once with another, which only
    // waits for Cancel.
    for (const QString& tag : {QStringLiteral("Save100"), QStringLiteral("other")}) {
        filesets::Conv conv(look, 20000, *ws, saver, out, false);
        conv.Tag = tag;
        // The clicks are queued, so they arrive from the event loop after the question has been
        // answered rather than in the middle of it.
        const auto press = [&conv] {
            QTimer::singleShot(0, &conv, [&conv] {
                conv.CmdCancel->click();
                conv.CmdCancel->click();  // a second press changes nothing
            });
        };
        // Pressed while fibre 0 is asked for: it takes effect after that file.
        QFile(out + QStringLiteral("/f00.sor")).open(QIODevice::WriteOnly);
        filesets::BelExistScript script([&](const QString&) {
            press();
            return filesets::kOverwriteYes;
        });
        // No question is asked for this request, so the clicks are queued before exec and handled
        // as soon as its loop runs.
        if (tag != QLatin1String("Save100")) press();
        conv.exec();
        EXPECT_EQ(conv.StopFlag, 1);
        if (tag == QLatin1String("Save100")) {
            // Fibre 0 was already being written and is finished; fibres 1 and 2 are not started,
            // and one written file is enough for the changed answer.
            EXPECT_EQ(conv.Written(), 1);
            EXPECT_EQ(conv.Answer(), model::DlgChanged);
        } else {
            // Any other request does nothing until Cancel.
            EXPECT_EQ(conv.Written(), 0);
            EXPECT_EQ(conv.Answer(), model::DlgCancelled);
        }
        // Empties the destination so that the second pass does not start with the first one's
        // file.
        QDir(out).removeRecursively();
        QDir().mkpath(out);
    }
}

TEST_F(SaveAs100Test, TheOverwriteQuestionAnswersByItsButtons) {
    const struct {
        const char* Button;
        int Answer;
    } cases[] = {
        {"CmdYes", filesets::kOverwriteYes}, {"CmdAll", filesets::kOverwriteAll}, {"CmdNo", filesets::kOverwriteNo}};
    for (const auto& c : cases) {
        filesets::BelExist w(look, 20000, QStringLiteral("/data/f.sor"));
        EXPECT_EQ(w.fname->text(), "/data/f.sor");
        EXPECT_EQ(w.windowTitle(), "QL518300C");
        w.findChild<QPushButton*>(QString::fromLatin1(c.Button))->click();
        EXPECT_EQ(w.Answer, c.Answer) << c.Button;
    }
}

TEST_F(SaveAs100Test, AFailingWriteKeepsTheOldFileAndTheRunGoesOn) {
    OpenFibres(4);
    ASSERT_TRUE(QDir().mkpath(out + QStringLiteral("/f01.sor")));  // a folder where the file goes
    QFile old(out + QStringLiteral("/f02.sor"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));  // refused by the writer
    auto w = Window();
    Type(*w, QStringLiteral("set"));
    platform::MsgBoxScript boxes;
    filesets::BelExistScript script([](const QString&) { return filesets::kOverwriteYes; });
    Ok(*w);
    // Fibres 0 and 3 are written; 1 and 2 fail with one message each, in fibre order, and neither
    // stops the run.
    EXPECT_EQ(w->Written(), 2);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_TRUE(boxes.Shown()[0].Text.contains(QStringLiteral("f01.sor")));
    EXPECT_TRUE(boxes.Shown()[1].Text.contains(QStringLiteral("f02.sor")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/f03.sor")).isFile());
}

TEST_F(SaveAs100Test, FileSaveReplacesTheSetWithoutWindowsOrQuestions) {
    mainwindow::MainSettingsState settings;
    filesets::FileSetPanels link{*ws, settings, look, display, dialogs, multiView};
    for (int i = 0; i < 3; ++i) Write(QStringLiteral("g%1.sor").arg(i), ShortFibre());
    source.Names = {QStringLiteral("g0.sor"), QStringLiteral("g1.sor"), QStringLiteral("g2.sor")};
    link.OpenFiles100(source);
    ASSERT_EQ(ws->FiberNum, 3);
    std::vector<ino_t> before;
    // Taken before the save to the same folder, so that each file can be compared with its
    // successor.
    for (const QString& n : source.Names) before.push_back(Inode(dir.filePath(n)));

    platform::MsgBoxScript boxes;
    filesets::BelExistScript script([](const QString&) {
        ADD_FAILURE() << "asked";
        return filesets::kOverwriteNo;
    });
    link.SaveFiberSet(dir.path());
    EXPECT_TRUE(boxes.Shown().empty());
    // A changed inode shows that every file was replaced by a new one, and no question or message
    // appeared although all names existed.
    for (int i = 0; i < 3; ++i) EXPECT_NE(Inode(dir.filePath(source.Names[i])), before[static_cast<std::size_t>(i)]);
}

}  // namespace
