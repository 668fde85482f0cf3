// The folder lists of the many-file open, unzip and set-saving windows
// behave alike: a click highlights a folder, a double-click or Enter opens
// it, and the window stays open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QToolButton>
#include <functional>
#include <memory>

#include "filesets/core/tests/fiber_set_fixture.h"
#include "filesets/e_open.h"
#include "filesets/lhzper.h"
#include "filesets/save_as100.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/tests/folder_list_play.h"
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
        ASSERT_TRUE(QDir().mkpath(start + QStringLiteral("/b")));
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
        {"many-file open",
         [&] {
             auto w = std::make_unique<filesets::E_OPEN>(look, 20000, start, reader, nullptr, volumes);
             platform::DirList* list = w->DirList;
             return Window{std::move(w), list};
         }},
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
        if (auto* e = qobject_cast<filesets::E_OPEN*>(w.Dialog.get())) e->DownButton->click();  // the panel opens
        ASSERT_EQ(w.List->SetPath(start), 0);
        testing_widgets::ExpectClickHighlightsDoubleClickAndEnterOpen(*w.List);
        w.Dialog->close();
    }
}

}  // namespace
