// Every writer of the program refuses a link another user planted in a
// shared sticky folder (the victim file stays as it was), while it writes
// a plain file in that folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>

#include "app/tests/program_fixture.h"
#include "automation/automation_service.h"
#include "dispersion/core/cd_text_file.h"
#include "libs/tracefile/tracefile.h"
#include "model/text_fields.h"
#include "platform/ini_file.h"
#include "platform/printer.h"
#include "platform/widgets/qt_printer.h"
#include "platform/workbook/workbook.h"
#include "print/core/trace_text.h"
#include "print/window_pictures.h"
#include "report/core/report_state.h"
#include "reportrun/report_graph.h"
#include "testsupport/planted_link.h"

namespace {

class PlantedLinkTest : public testing_app::ProgramTest {
protected:
    // The trace of slot 0 named as path, for the trace library's writers.
    void NameSlot0(const QString& path) {
        model::TraceRecord& rec = ws->WaveRec(0);
        const QFileInfo f(path);
        model::StrToByte(f.absolutePath(), rec.FileDir);
        model::StrToByte(f.fileName(), rec.FileName);
    }

    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

TEST_F(PlantedLinkTest, EveryWriterRefusesAnotherUsersLinkInASharedFolder) {
    if (!testsupport::CanPlantForeignLinks()) GTEST_SKIP() << "needs root to give a link another owner";
    OpenSample();
    report::ReportState reportState(*ws, *settings);
    view::ScaleStateBlock scale{};
    scale.DispRight = 50000;
    scale.DotDist = 100;
    scale.DispTop = 20000;
    scale.LevelSnap = 100;

    const struct {
        const char* File;
        std::function<bool(const QString&)> Write;
    } writers[] = {
        {"trace.sor",
         [&](const QString& p) {
             NameSlot0(p);
             return tracefile::DataFileWrite(ws->WaveRec(0), tracefile::kKindSor) == 0;
         }},
        {"trace.dat",
         [&](const QString& p) {
             NameSlot0(p);
             return tracefile::DataFileWrite(ws->WaveRec(0), tracefile::kKindDat) == 0;
         }},
        {"set.cdm",
         [&](const QString& p) {
             NameSlot0(p);
             return tracefile::DataFileWriteCDM(4, model::CDData{}) == 0;
         }},
        {"trace.txt",
         [](const QString& p) {
             print::TextOutFile text;
             if (text.Open(p) != 0) return false;
             text.WriteLine(QStringLiteral("line"));
             return text.Commit() == 0;
         }},
        {"result.csv", [](const QString& p) { return dispersion::WriteTextFile(p, QStringLiteral("a,b\n")) == 0; }},
        {"window.png",
         [](const QString& p) {
             QImage image(8, 8, QImage::Format_RGB32);
             image.fill(Qt::white);
             return print::WritePictureFile(image, p, 3);
         }},
        {"page.pdf",
         [](const QString& p) {
             QPrinter printer;
             printer.setOutputFormat(QPrinter::PdfFormat);
             printer.setOutputFileName(p);
             try {
                 const std::unique_ptr<platform::Printer> prn = platform::MakePrinter(&printer);
                 prn->StartDoc();
                 prn->Print(QStringLiteral("page"), true);
                 prn->EndDoc();
                 return true;
             } catch (const platform::PrinterError&) {
                 return false;
             }
         }},
        {"book.xlsx",
         [](const QString& p) {
             try {
                 workbook::Application excel;
                 excel.Add().SaveAs(p);
                 return true;
             } catch (const workbook::Error&) {
                 return false;
             }
         }},
        {"graph.png",
         [&](const QString& p) {
             reportrun::WaveGraphContext ctx(*ws, reportState, scale);
             return reportrun::MakeWaveMetaFile(ctx, p, 0, {}, {});
         }},
        {"pair.svg", [&](const QString& p) { return parts->Automation->Graph().Write(p, 0, 4, {}, {}) == 0; }},
        {"settings.ini",
         [](const QString& p) {
             return platform::IniFile(p).WriteString(QStringLiteral("Section"), QStringLiteral("Key"),
                                                     QStringLiteral("v"));
         }},
    };

    const QString shared = dir.filePath(QStringLiteral("shared"));
    for (const auto& w : writers) {
        SCOPED_TRACE(w.File);
        const QString victim = dir.filePath(QStringLiteral("victim-") + QLatin1String(w.File));
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("theirs");
        f.close();
        const QString link = testsupport::PlantForeignLink(shared, QLatin1String(w.File), victim);
        ASSERT_FALSE(link.isEmpty());

        EXPECT_FALSE(w.Write(link));
        EXPECT_EQ(Read(victim), QByteArray("theirs"));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // The writer works: a plain file beside the link is written.
        const QString plain = QDir(shared).filePath(QStringLiteral("own-") + QLatin1String(w.File));
        EXPECT_TRUE(w.Write(plain));
        EXPECT_GT(QFileInfo(plain).size(), 0);
    }
}

}  // namespace
