// A user on a folder list in its window: a click on the first sub-folder,
// a double-click on it (press, release, press, double-click, release, as
// the window system sends one), and Enter on it after going back. The
// window is shown and active; the list is visible and has a sub-folder.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include "platform/widgets/dir_list.h"
#include "testsupport/input_events.h"
#include "testsupport/qstring_print.h"

namespace testing_widgets {

struct FolderListPlay {
    QString Start;       // the open folder before
    QString Sub;         // its first sub-folder
    QString AfterClick;  // the open folder after the click
    QString HighlightedAfterClick;
    QString AfterDoubleClick;
    QString AfterEnter;
    bool WindowOpenAfterEnter = false;
};

inline FolderListPlay PlayFolderList(platform::DirList& list) {
    FolderListPlay p;
    p.Start = list.Path();
    const int row = list.PathIndex() + 1;
    if (row >= list.count()) return p;
    list.setCurrentRow(row);
    p.Sub = list.HighlightedPath();
    list.setCurrentRow(list.PathIndex());

    QWidget* view = list.viewport();
    const QPoint at = list.visualItemRect(list.item(row)).center();
    testing_qt::Click(view, at);
    p.AfterClick = list.Path();
    p.HighlightedAfterClick = list.HighlightedPath();

    list.SetPath(p.Start);
    testing_qt::Press(view, at);
    testing_qt::Release(view, at);
    testing_qt::Press(view, at);
    testing_qt::Mouse(view, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
    testing_qt::Release(view, at);
    p.AfterDoubleClick = list.Path();

    list.SetPath(p.Start);
    list.setFocus();
    list.setCurrentRow(row);
    QWidget* keys = QApplication::focusWidget();
    testing_qt::Key(keys ? keys : &list, Qt::Key_Return);
    p.AfterEnter = list.Path();
    p.WindowOpenAfterEnter = list.window()->isVisible();
    return p;
}

// One behaviour in every window: the click leaves the open folder and
// highlights the line; the double-click and Enter each open it, one level
// down, and the window stays.
inline void ExpectClickHighlightsDoubleClickAndEnterOpen(platform::DirList& list) {
    const FolderListPlay p = PlayFolderList(list);
    ASSERT_FALSE(p.Sub.isEmpty()) << "no sub-folder listed";
    EXPECT_EQ(p.AfterClick, p.Start);
    EXPECT_EQ(p.HighlightedAfterClick, p.Sub);
    EXPECT_EQ(p.AfterDoubleClick, p.Sub);
    EXPECT_EQ(p.AfterEnter, p.Sub);
    EXPECT_TRUE(p.WindowOpenAfterEnter);
}

}  // namespace testing_widgets
