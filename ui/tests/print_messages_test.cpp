/*
 * Checks the text for a failed print job and the question asked before a PDF file is replaced. The
 * text is put together from a heading, the printer or PDF file, the cause and, for some faults,
 * the way out; the English cases compare it whole, so order and line breaks count too. The
 * question is tried on a real temporary folder, with scripted answers in the user's place.
 */
#include "ui/print_messages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <stdexcept>

#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "testsupport/qt_app.h"

using platform::PrinterFault;

namespace {

class PrintMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { testing_qt::EnsureApplication(); }
};

// Each fault names the printer or the PDF file, its cause and, where another
// choice helps, the way out.
TEST_F(PrintMessagesTest, PrinterErrorNamesThePrinterTheCauseAndTheWayOut) {
    // Begins with its own blank line, so it can be added to an expected text as it stands.
    const QString wayOut = QStringLiteral(
        "\r\n\r\nChoose a printer, or \"Print to File (PDF)\" and a file name, in File > Print Setup...");
    // The "x" given to some errors must not turn up in the text: there the cause comes from the
    // fault code, and for NotWritten from the errno as well. Only the error without a code shows
    // its own words. The target's first value is true for a PDF file and false for a printer.
    const struct {
        platform::PrinterError Error;
        platform::PrinterTarget Target;
        QString Expected;
    } cases[] = {
        {platform::PrinterError("x", PrinterFault::NotReady),
         {false, QStringLiteral("Office laser")},
         QStringLiteral("Printer error.\r\n\r\nPrinter: Office laser\r\nThe printer is not ready or not installed.") +
             wayOut},
        {platform::PrinterError("x", PrinterFault::NoFile),
         {true, QString()},
         QStringLiteral("Printer error.\r\n\r\nNo PDF file is chosen.") + wayOut},
        {platform::PrinterError("x", PrinterFault::NotWritten, ENOENT),
         {true, QStringLiteral("/gone/page.pdf")},
         QStringLiteral("Printer error.\r\n\r\nPDF file: /gone/page.pdf\r\nThe PDF file could not be written: "
                        "The folder does not exist.") +
             wayOut},
        {platform::PrinterError("x", PrinterFault::NotWritten, EACCES),
         {true, QStringLiteral("/ro/page.pdf")},
         QStringLiteral("Printer error.\r\n\r\nPDF file: /ro/page.pdf\r\nThe PDF file could not be written: "
                        "Permission denied.") +
             wayOut},
        // A fault of the job itself: its own words, no other printer helps.
        {platform::PrinterError("print row out of the table"),
         {true, QStringLiteral("/tmp/a.pdf")},
         QStringLiteral("Printer error.\r\n\r\nPDF file: /tmp/a.pdf\r\nThe print job stopped: print row out of the "
                        "table")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::PrinterErrorText(c.Error, c.Target, platform::kLangEnglish), c.Expected)
            << c.Expected.toStdString();
    // Any other fault of a job and the Japanese texts.
    EXPECT_EQ(ui::PrinterErrorText(std::out_of_range("graph data index"), {}, platform::kLangEnglish),
              QStringLiteral("Printer error.\r\n\r\nThe print job stopped: graph data index"));
    // The Japanese text is checked by its parts, with the heading and cause read from the string
    // resources at the Japanese offset.
    const QString ja = ui::PrinterErrorText(platform::PrinterError("x", PrinterFault::NotReady),
                                            {false, QStringLiteral("P1")}, platform::kLangJapanese);
    EXPECT_TRUE(ja.startsWith(platform::LoadResString(platform::kLangJapanese + 8004))) << ja.toStdString();
    EXPECT_TRUE(ja.contains(QStringLiteral("P1")));
    EXPECT_TRUE(ja.contains(platform::LoadResString(platform::kLangJapanese + 9542)));
}

// The question comes only for a file that exists; Yes lets the output go on.
TEST_F(PrintMessagesTest, AnExistingFileIsReplacedOnlyOnYes) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    platform::MsgBoxScript boxes;
    // Three names that must pass without a question: a file not yet made, an empty name and a
    // folder. The file is created only after the check that no box came.
    EXPECT_TRUE(ui::MayReplaceFile(file, platform::kLangEnglish, nullptr));
    EXPECT_TRUE(ui::MayReplaceFile(QString(), platform::kLangEnglish, nullptr));
    EXPECT_TRUE(ui::MayReplaceFile(dir.path(), platform::kLangEnglish, nullptr));  // a folder: its write fails
    EXPECT_TRUE(boxes.Shown().empty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Answers are used in the order queued: No for the first call, Yes for the second. The second
    // call asks again because the first left the file in place.
    boxes.Answer(platform::MsgNo).Answer(platform::MsgYes);
    EXPECT_FALSE(ui::MayReplaceFile(file, platform::kLangEnglish, nullptr));
    EXPECT_TRUE(ui::MayReplaceFile(file, platform::kLangEnglish, nullptr));
    // Only the two calls made after the file was created count here.
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].Text,
              file + QStringLiteral("\r\n\r\nThis file already exists\r\nReplace existing File?"));
    EXPECT_EQ(boxes.Shown()[0].Buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(boxes.Shown()[0].Icon, platform::MsgIcon::Question);
}

}  // namespace
