// The program's start maps no library that only a later command needs; each
// is loaded at its first use and works there.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/tests/program_fixture.h"
#include "platform/workbook/template_generator.h"
#include "platform/workbook/workbook.h"
#include "platform/zip_extract.h"

namespace {

using testing_app::ProgramTest;

// Whether a file whose name starts with `stem` is mapped into this process.
bool Mapped(const char* stem) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    const QByteArray wanted = QByteArray("/") + stem;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains(wanted)) return true;
    return false;
}

// libzip (and the crypto library it brings) stays out of the start and of
// the first view shown; the first workbook written and read, and the first
// archive extracted, load it.
TEST_F(ProgramTest, StartUpMapsNoZipLibraryAndWorkbooksAndArchivesStillWork) {
    form->show();
    ASSERT_FALSE(form->grab().toImage().isNull());
    EXPECT_FALSE(Mapped("libzip.so"));

    QTemporaryDir templates, out;
    QString error;
    ASSERT_TRUE(workbook::GenerateTemplates(QStringLiteral(QL_SOURCE_DIR "/resources/templates/report_templates.txt"),
                                            templates.path(), &error))
        << error.toStdString();
    EXPECT_TRUE(Mapped("libzip.so"));
    workbook::Application excel;
    workbook::Workbook book = excel.Open(QDir(templates.path()).filePath(QStringLiteral("Template_E.xltx")));
    EXPECT_TRUE(book.IsOpen());

    // A workbook is a zip archive: it extracts as one.
    QString message;
    EXPECT_EQ(
        platform::ExtractZip(QDir(templates.path()).filePath(QStringLiteral("Template_E.xltx")), out.path(), &message),
        platform::ZipResult::Done)
        << message.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("[Content_Types].xml"))));
}

}  // namespace
