/*
 * Checks that a chosen folder comes back with exactly one separator at its end, and a cancelled
 * choice as an empty string. BrowseFolder blocks while its dialog is open, so a zero timer queued
 * before each call drives the dialog from inside its event loop.
 */
#include "ui/browse_folder.h"
#include "ui/window_look.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "testsupport/qt_app.h"

TEST(BrowseFolder, ResultEndsInOneSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"/", "/"}, {"/home/user", "/home/user/"}, {"/home/user/", "/home/user/"}, {"", ""}};
    for (auto [in, out] : cases) EXPECT_EQ(ui::FolderWithSeparator(QString::fromUtf8(in)), QString::fromUtf8(out));
}

// The dialog opens at the initial folder; accepting it there returns that
// folder, cancelling returns "".
TEST(BrowseFolder, StartsAtTheInitialFolder) {
    testing_qt::EnsureApplication();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Canonical on both sides, since a temporary folder reached through a symbolic link would
    // otherwise compare unequal.
    const QString start = QDir(tmp.path()).canonicalPath();

    ui::WindowLook look;
    QString seen;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = d->directory().canonicalPath();
        // accept() is protected in QFileDialog but public in QDialog, hence the call through the
        // base.
        static_cast<QDialog*>(d)->accept();  // runs the file dialog's own accept
    });
    EXPECT_EQ(ui::BrowseFolder(nullptr, start, look), start + QLatin1Char('/'));
    EXPECT_EQ(seen, start);

    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    EXPECT_EQ(ui::BrowseFolder(nullptr, start, look), QString());
}
