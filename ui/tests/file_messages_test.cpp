/*
 * Checks the message texts for file errors, the retry loop around a writer and the test for an
 * existing file. The fixture's script takes the user's place: answers are queued before the call
 * that shows a box, and the boxes shown are recorded for the tests to read back. Faults that are
 * hard to cause on a real disk come from lambdas, passed as the writer or as the path probe.
 */
#include "ui/file_messages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "platform/widgets/msg_box.h"
#include "testsupport/qt_app.h"

using namespace platform;

class FileMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        QApplication::setApplicationDisplayName(QStringLiteral("Viewer"));
    }
    // The fixture is built anew for each test, so recorded boxes are counted from the start of
    // that test.
    MsgBoxScript script;
};

TEST_F(FileMessagesTest, FileErrorMsgTextForEveryCode) {
    const std::pair<int, const char*> cases[] = {
        {-1, "Trouble occer in file system"},
        {-2, "Media does not exist"},
        {-3, "File does not exist"},
        {-4, "Media write protected"},
        {-5, "Media free area is not enough"},
        {-6, "file exists"},
        {-7, "Read only file"},
        {-8, "RAM free area is not enough"},
        {-9, "No save data"},
        {-10, "Path name is invalid"},
        {-11, "Directory exists"},
        {-12, "Directory does not exist"},
        {-13, "Too long path"},
        {-16, "File not readable"},
        {-17, "Permission denied."},
        {-14, ""},
        {-15, ""},
        {-18, ""},
        {1, ""},
    };
    for (auto [code, text] : cases) {
        ui::FileErrorMsg(code, QStringLiteral("/data/a.sor"), 20000);
        // Stops the test here if no box came, as back() on an empty container is undefined.
        ASSERT_FALSE(script.Shown().empty());
        const ShownMsgBox& box = script.Shown().back();
        // The message, a blank line and the path indented by three spaces. A code without a text,
        // such as -14, still shows the box, which then begins with the line breaks.
        EXPECT_EQ(box.Text, QString::fromUtf8(text) + QStringLiteral("\r\n\r\n   /data/a.sor")) << code;
        EXPECT_EQ(box.Buttons, MsgButtons::OK);
        EXPECT_EQ(box.Icon, MsgIcon::Warning);
        EXPECT_EQ(box.Title, QStringLiteral("Viewer"));
    }
    // The offset picks the language: 20000 gave the English texts above, 10000 gives the Japanese
    // one.
    ui::FileErrorMsg(-3, QStringLiteral("b.sor"), 10000);
    EXPECT_EQ(script.Shown().back().Text, QStringLiteral("ファイルが存在しません\r\n\r\n   b.sor"));
}

TEST_F(FileMessagesTest, TextFileErrorsMapOntoTheirMessages) {
    // Several errno values share one message. EIO has none of its own and falls to the numbered
    // text; its value is 5 on Linux.
    const std::pair<int, const char*> cases[] = {
        {EACCES, "Permission denied."},       {EROFS, "Permission denied."},    {ENODEV, "Drive not ready."},
        {ENOMEDIUM, "Drive not ready."},      {ENOENT, "Invalid File Name."},   {EISDIR, "Invalid File Name."},
        {ENAMETOOLONG, "Invalid File Name."}, {ENOSPC, "Disk Full."},           {EDQUOT, "Disk Full."},
        {EMFILE, "Too many files."},          {EIO, "Unexpected error No. 5."},
    };
    for (auto [error, text] : cases) EXPECT_EQ(ui::TextFileErrorText(error, 20000), QString::fromUtf8(text)) << error;
    ui::TextFileErrorMsg(ENOSPC, 20000);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].Text, QStringLiteral("Disk Full."));
    EXPECT_EQ(script.Shown()[0].Icon, MsgIcon::Warning);
}

TEST_F(FileMessagesTest, WriterRetriesAWriteProtectedMediumUntilCancelled) {
    std::vector<int> results = {-4, -4, 0};
    int writes = 0;
    // Each call hands out the next result and counts itself, so setting writes back to 0 replays
    // the list from its start.
    auto writer = [&] { return results[static_cast<std::size_t>(writes++)]; };

    // Results -4, -4, 0 with two Retry answers: write, box, write, box, write. The third write
    // succeeds, so 0 comes back after two boxes.
    script.Answer(MsgRetry).Answer(MsgRetry);
    EXPECT_EQ(ui::WriteWithRetry(writer, QStringLiteral("a.sor"), 20000), 0);
    EXPECT_EQ(writes, 3);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[0].Text, QStringLiteral("Write protect error."));
    EXPECT_EQ(script.Shown()[0].Buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(script.Shown()[0].Icon, MsgIcon::Warning);

    // Cancel ends the loop with no further message.
    writes = 0;
    script.Answer(MsgCancel);
    EXPECT_EQ(ui::WriteWithRetry(writer, QStringLiteral("a.sor"), 20000), -4);
    EXPECT_EQ(writes, 1);
    // The record runs on through the test: two boxes from the retries and one from the cancelled
    // write.
    EXPECT_EQ(script.Shown().size(), 3u);

    // Any other failure: the file error box with the name, no retry.
    writes = 0;
    // The writer captured the list by reference, so it returns the new value from here on.
    results = {-5};
    EXPECT_EQ(ui::WriteWithRetry(writer, QStringLiteral("a.sor"), 20000), -5);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(script.Shown().back().Text, QStringLiteral("Media free area is not enough\r\n\r\n   a.sor"));
    EXPECT_EQ(script.Unanswered(), 1);  // the OK of that box
}

TEST_F(FileMessagesTest, FileExistCheckOnTheFileSystem) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path();
    for (const char* name : {"a.sor", "we*ird?.sor"}) {
        QFile f(dir + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir).mkdir(QStringLiteral("sub"));

    // The expected results are 1 for an existing file, 0 for none, 2 for an unusable name and 3
    // for a folder that cannot be entered.
    const std::pair<QString, int> cases[] = {
        {dir + "/a.sor", 1},
        {dir + "/we*ird?.sor", 1},  // a name may hold wildcard characters
        {dir + "/*.sor", 0},        // taken literally, not as a pattern
        {dir + "/sub", 0},          // a folder is not a file
        {dir + "/b.sor", 0},
        {dir + "/missing/b.sor", 3},         // folder not there
        {dir + "/a.sor/b.sor", 3},           // a file used as a folder
        {dir + "/" + QString(300, 'x'), 2},  // name too long
        {QString(), 2},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ui::FileExistCheck(path, 20000), expected) << path.toStdString();
    // These outcomes are told by the return value alone; none of them shows a box.
    EXPECT_TRUE(script.Shown().empty());
}

TEST_F(FileMessagesTest, FileExistCheckAsksToRetryForAMissingMediumAndReportsOtherErrors) {
    int calls = 0;
    // The first probe reports a missing medium, later ones no error, as if a card had been put in
    // between.
    auto noMediumOnce = [&](const QString&) {
        return ++calls == 1 ? ui::PathProbe{ENOMEDIUM, false} : ui::PathProbe{0, false};
    };
    script.Answer(MsgRetry);
    // Retry leads to a second probe; its error 0 counts as an existing file, so the result is 1.
    EXPECT_EQ(ui::FileExistCheck(QStringLiteral("/media/card/a.sor"), 20000, noMediumOnce), 1);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].Text, QStringLiteral("Drive not ready."));
    EXPECT_EQ(script.Shown()[0].Buttons, MsgButtons::RetryCancel);

    script.Answer(MsgCancel);
    // This probe fails on every call, so only the queued Cancel ends the loop, with result 4.
    auto noMedium = [](const QString&) { return ui::PathProbe{ENOMEDIUM, false}; };
    EXPECT_EQ(ui::FileExistCheck(QStringLiteral("/media/card/a.sor"), 20000, noMedium), 4);

    // An error outside the known cases offers no retry: a plain OK box gives its number, and the
    // result is 4 as after Cancel.
    auto denied = [](const QString&) { return ui::PathProbe{EACCES, false}; };
    EXPECT_EQ(ui::FileExistCheck(QStringLiteral("/root/a.sor"), 20000, denied), 4);
    EXPECT_EQ(script.Shown().back().Text, QStringLiteral("ERROR No.%1 ").arg(EACCES));
    EXPECT_EQ(script.Shown().back().Icon, MsgIcon::None);
    EXPECT_EQ(script.Shown().back().Buttons, MsgButtons::OK);
}
