// The Open dialog after a restart: the folder last browsed, written to the
// settings file when the first window shuts down, is where the next window's
// dialog starts, while that folder still exists.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "app/tests/program_fixture.h"
#include "libs/tracedialogs/dialog_runner.h"
#include "libs/tracedialogs/open_dialog.h"
#include "model/text_fields.h"

namespace {

class OpenFolderRestartTest : public testing_app::ProgramTest {
protected:
    void TearDown() override {
        tracedialogs::SetDialogRunner({});
        tracedialogs::SetFileChooser({});
    }

    // File > Open, browsing slot 1: the folder the file chooser starts in,
    // and the folder the dialog offers in that slot's box; the chooser picks
    // `pick` (none when empty) and the dialog is cancelled.
    struct Offered {
        QString BrowseStart;
        QString FolderBox;
    };
    Offered OpenAndBrowse(const QString& pick) {
        Offered seen;
        tracedialogs::SetFileChooser([&](QWidget*, const QString& folder) {
            seen.BrowseStart = folder;
            return pick;
        });
        tracedialogs::SetDialogRunner([&](QDialog& d) {
            auto& open = dynamic_cast<tracedialogs::OpenFileDialog&>(d);
            seen.FolderBox = open.Folder[0]->text();
            open.Browse[0]->click();
            return static_cast<int>(QDialog::Rejected);
        });
        form->Opening().Menu_Open();
        tracedialogs::SetDialogRunner({});
        tracedialogs::SetFileChooser({});
        return seen;
    }
    void Restart() {
        form->Unload();  // the shut-down writes the settings file
        Stop();
        Start();
    }
};

TEST_F(OpenFolderRestartTest, TheNextWindowsOpenDialogStartsInTheFolderBrowsedLast) {
    struct Case {
        const char* Folder;  // under the test's own folder
        bool RemovedBeforeRestart;
    };
    const Case cases[] = {
        {"traces", false},
        {"site A/fibres 1-24", false},
        {"gone", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Folder);
        const QString folder = config.filePath(QString::fromUtf8(c.Folder)) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("a.sor");
        OpenAndBrowse(file);
        ASSERT_EQ(model::ByteToStr(settings->IniData.DataFolder), folder);

        if (c.RemovedBeforeRestart) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
        Restart();
        const Offered seen = OpenAndBrowse(QString());
        if (c.RemovedBeforeRestart) {
            // Nothing remembered to offer: as at the first start.
            EXPECT_EQ(seen.BrowseStart, QString());
            EXPECT_EQ(seen.FolderBox, QString());
        } else {
            EXPECT_EQ(seen.BrowseStart, folder);
            EXPECT_EQ(seen.FolderBox, folder);
        }
    }
}

}  // namespace
