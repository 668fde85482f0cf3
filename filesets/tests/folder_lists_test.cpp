// The folder lists of the unzip and set-saving windows: a click highlights a
// folder, a double-click or Enter opens it, and the window stays open. The
// many-file open window opens a folder on a click, and a double-click there
// still opens exactly one level.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QToolButton>
#include <functional>
#include <memory>

#include "filesets/core/tests/fiber_set_fixture.h"
#include "filesets/many_file_open_window.h"
#include "filesets/zip_extract_window.h"
#include "filesets/fiber_set_save.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/tests/folder_list_play.h"
#include "testsupport/input_events.h"
#include "testsupport/qstring_print.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

struct NoReader : filesets::ManyFileReader {
    void OpenFiles100(filesets::ManyFileSource&) override {}
};

class FolderListsTest : public testing_filesets::FiberSetFixture {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        FiberSetFixture::SetUp();
        start = dir.path() + QStringLiteral("/start");
        ASSERT_TRUE(QDir().mkpath(start + QStringLiteral("/a/deeper")));
        ASSERT_TRUE(QDir().mkpath(start + QStringLiteral("/b/inner")));
    }

    ui::WindowLook look;
    NoReader reader;
    filesets::SetSaver saver{*ws, set, dialogs};
    QString start;
};

struct Window {
    std::unique_ptr<QDialog> Dialog;
    platform::DirList* List = nullptr;
};

TEST_F(FolderListsTest, AClickHighlightsADoubleClickOrEnterOpens) {
    const std::vector<platform::Volume> volumes{{dir.path(), QString()}};
    const std::vector<std::pair<const char*, std::function<Window()>>> windows = {
        {"unzip",
         [&] {
             auto w = std::make_unique<filesets::Lhzper>(look, 20000, start, nullptr, volumes);
             platform::DirList* list = w->Dir1;
             return Window{std::move(w), list};
         }},
        {"set saving",
         [&] {
             auto w = std::make_unique<filesets::SaveAs100>(look, 20000, *ws, saver, start, nullptr, volumes);
             platform::DirList* list = w->CpyDirList;
             return Window{std::move(w), list};
         }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        Window w = make();
        w.Dialog->show();
        w.Dialog->activateWindow();
        QApplication::setActiveWindow(w.Dialog.get());
        ASSERT_EQ(w.List->SetPath(start), 0);
        testing_widgets::ExpectClickHighlightsDoubleClickAndEnterOpen(*w.List);
        w.Dialog->close();
    }
}

// The second sub-folder "b" holds "inner": once a click has opened "b",
// "inner" stands on the line under the pointer, where the rest of a
// double-click lands. Both ways a window system may deliver that rest (with
// and without a second press before the double-click) leave "b" open.
TEST_F(FolderListsTest, ManyFileOpenOpensOnAClickAndADoubleClickGoesOneLevel) {
    const std::vector<platform::Volume> volumes{{dir.path(), QString()}};
    filesets::E_OPEN w(look, 20000, start, reader, nullptr, volumes);
    w.show();
    QApplication::setActiveWindow(&w);
    w.DownButton->click();  // the folder panel opens
    platform::DirList& list = *w.DirList;
    QWidget* view = list.viewport();
    const auto lineOf = [&](const QString& folder) {
        for (int i = 0; i < list.count(); ++i) {
            if (list.item(i)->data(Qt::UserRole).toString() == folder)
                return list.visualItemRect(list.item(i)).center();
        }
        ADD_FAILURE() << "not listed: " << folder.toStdString();
        return QPoint();
    };
    const QString a = start + QStringLiteral("/a"), b = start + QStringLiteral("/b");

    ASSERT_EQ(list.SetPath(start), 0);
    testing_qt::Click(view, lineOf(a));
    EXPECT_EQ(list.Path(), a);

    for (const bool secondPress : {true, false}) {
        SCOPED_TRACE(secondPress ? "press before the double-click" : "double-click alone");
        ASSERT_EQ(list.SetPath(start), 0);
        const QPoint at = lineOf(b);
        testing_qt::Press(view, at);
        testing_qt::Release(view, at);
        if (secondPress) testing_qt::Press(view, at);
        testing_qt::Mouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
        testing_qt::Release(view, at);
        EXPECT_EQ(list.Path(), b);
    }

    ASSERT_EQ(list.SetPath(start), 0);
    list.setFocus();
    list.setCurrentRow(list.PathIndex() + 1);
    testing_qt::Key(&list, Qt::Key_Return);
    EXPECT_EQ(list.Path(), a);
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
