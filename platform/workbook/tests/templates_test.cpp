// The report templates from their description: the sheets and names the
// report writers need, the texts of the "Template" sheet by language, and
// identical files from a second run.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/workbook/template_generator.h"
#include "platform/workbook/workbook.h"
#include "testsupport/qt_app.h"
#include "zip_entry.h"

namespace {

using namespace workbook;

const QString kDescription = QStringLiteral(QL_SOURCE_DIR "/resources/templates/report_templates.txt");

struct SheetNames {
    const char* sheet;
    std::vector<const char*> names;
};

// Every report sheet with the names the writers fill, in the order the
// template check tests them.
const std::vector<SheetNames>& ReportSheets() {
    static const std::vector<SheetNames> sheets = {
        {"BothEndsMeasurement",
         {"RP01.OUTPUTDATE",
          "RP01.FIBERNO",
          "RP01.CABLE",
          "RP01.WL",
          "RP01.FILENAME.A_B",
          "RP01.SITE.A_B",
          "RP01.A.EVTPOS.UNIT",
          "RP01.A.FIBERLOSS.UNIT",
          "RP01.A.RETURNLOSS.ITEM",
          "RP01.A.TABULATE.ORIGIN",
          "RP01.A.CAVG.SPLICE",
          "RP01.A.CAVG.LOSS",
          "RP01.A.TOTALLOSS",
          "RP01.A.TRL",
          "RP01.FILENAME.B_A",
          "RP01.SITE.B_A",
          "RP01.B.EVTPOS.UNIT",
          "RP01.B.FIBERLOSS.UNIT",
          "RP01.B.RETURNLOSS.ITEM",
          "RP01.B.TABULATE.ORIGIN",
          "RP01.B.CAVG.SPLICE",
          "RP01.B.CAVG.LOSS",
          "RP01.B.TOTALLOSS",
          "RP01.B.TRL",
          "RP01.AB.CAVG.SPLICE",
          "RP01.FIBERNAME"}},
        {"TraceSummary",
         {"RP02.OUTPUTDATE", "RP02.CABLE", "RP02.RANGE.UNIT", "RP02.FIBERLEN.UNIT", "RP02.TABULATE.ORIGIN"}},
        {"FiberAcceptance",
         {"RP03.OUTPUTDATE", "RP03.WL", "RP03.CABLE", "RP03.SITE.A", "RP03.SITE.B", "RP03.FIBERNAME",
          "RP03.AVGLEN.UNIT", "RP03.AVGLOSS.UNIT", "RP03.1.TABULATE.ORIGIN", "RP03.2.TABULATE.ORIGIN"}},
        {"B-SpliceLossSummary",
         {"RP04.OUTPUTDATE", "RP04.WL", "RP04.CABLE", "RP04.SITE.A_B", "RP04.FIBERNAME", "RP04.VERT.TABULATE.ORIGIN",
          "RP04.HORI.TABULATE.ORIGIN", "RP04.ACC.RIGHT.ORIGIN", "RP04.ACC.BOTTOM.ORIGIN", "RP04.ACC.SUM.ORIGIN"}},
        {"SpliceLossSummary",
         {"RP05.OUTPUTDATE", "RP05.WL", "RP05.CABLE", "RP05.SITE.A_B", "RP05.FIBERNAME", "RP05.VERT.TABULATE.ORIGIN",
          "RP05.HORI.TABULATE.ORIGIN", "RP05.ACC.RIGHT.ORIGIN", "RP05.ACC.BOTTOM.ORIGIN", "RP05.ACC.SUM.ORIGIN"}},
        {"B-SpliceLossReport",
         {"RP06.OUTPUTDATE", "RP06.SPLICENO", "RP06.WL", "RP06.CABLE", "RP06.SITE.A", "RP06.SITE.B",
          "RP06.SPLICE_AITEA", "RP06.SPLICE_SITEB", "RP06.A.FIBERNAME", "RP06.A.TABULATE.ORIGIN",
          "RP06.A.AVEMINMAX.ORIGIN"}},
        {"EventTable",
         {"RP07.OUTPUTDATE",
          "RP07.CABLE",
          "RP07.A.FILENAME",
          "RP07.A.DATE",
          "RP07.A.WL",
          "RP07.A.RANGE",
          "RP07.A.PULSE",
          "RP07.A.SPLICELOSS",
          "RP07.A.RETURNLOSS",
          "RP07.A.FIBEREND",
          "RP07.A.TIME",
          "RP07.A.SS",
          "RP07.A.SE",
          "RP07.A.SR",
          "RP07.A.IOR",
          "RP07.A.AVG",
          "RP07.A.BSL",
          "RP07.A.TOTALLOSS",
          "RP07.A.TR",
          "RP07.A.EVTPOS.UNIT",
          "RP07.A.RETURNLOSS.ITEM",
          "RP07.A.EVTLOSS.UNIT",
          "RP07.A.TABULATE.ORIGIN",
          "RP07.B.FILENAME",
          "RP07.B.DATE",
          "RP07.B.WL",
          "RP07.B.RANGE",
          "RP07.B.PULSE",
          "RP07.B.SPLICELOSS",
          "RP07.B.RETURNLOSS",
          "RP07.B.FIBEREND",
          "RP07.B.TIME",
          "RP07.B.SS",
          "RP07.B.SE",
          "RP07.B.SR",
          "RP07.B.IOR",
          "RP07.B.AVG",
          "RP07.B.BSL",
          "RP07.B.TOTALLOSS",
          "RP07.B.TRL",
          "RP07.B.EVTPOS.UNIT",
          "RP07.B.RETURNLOSS.ITEM",
          "RP07.B.EVTLOSS.UNIT",
          "RP07.B.TABULATE.ORIGIN"}},
    };
    return sheets;
}

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TemplatesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing_qt::EnsureApplication();
        folder = new QTemporaryDir;
        QString error;
        generated = GenerateTemplates(kDescription, folder->path(), &error);
        EXPECT_TRUE(generated) << error.toStdString();
    }
    static void TearDownTestSuite() { delete folder; }
    void SetUp() override { ASSERT_TRUE(generated); }
    static QString Path(const char* name) { return folder->path() + "/" + name; }

    static inline QTemporaryDir* folder = nullptr;
    static inline bool generated = false;
    Application app;
};

TEST_F(TemplatesTest, BothHoldEverySheetAndNameEachOnOneCell) {
    for (const char* file : {"Template_E.xltx", "Template_J.xltx"}) {
        SCOPED_TRACE(file);
        Workbook wb = app.Open(Path(file));
        const QStringList expected = {
            "BothEndsMeasurement", "TraceSummary",       "FiberAcceptance", "B-SpliceLossSummary",
            "SpliceLossSummary",   "B-SpliceLossReport", "EventTable",      "Template",
            "FileNameMatchTable",  "WaveOnly",           "ErrorFileList"};
        ASSERT_EQ(wb.SheetCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(wb.Worksheets(i + 1).Name(), expected[i]);
        int names = 0;
        for (const SheetNames& s : ReportSheets()) {
            Worksheet ws = wb.Worksheets(s.sheet);
            for (const char* name : s.names) {
                SCOPED_TRACE(name);
                Range r = ws.GetRange(name);
                EXPECT_EQ(r.Row(), r.LastRow());
                EXPECT_EQ(r.Column(), r.LastColumn());
                ++names;
            }
        }
        EXPECT_EQ(names, 116);
        wb.Close();
    }
}

TEST_F(TemplatesTest, FixedPlacesTheWritersRelyOn) {
    Workbook wb = app.Open(Path("Template_E.xltx"));
    Worksheet ev = wb.Worksheets("EventTable");
    EXPECT_EQ(ev.GetRange("RP07.A.TABULATE.ORIGIN").Row(), 16);
    EXPECT_EQ(ev.GetRange("RP07.A.TABULATE.ORIGIN").Column(), 2);
    EXPECT_EQ(ev.GetRange("RP07.B.TABULATE.ORIGIN").Column(), 10);
    // Block B lies inside J3:P65536, the header names outside it.
    for (const SheetNames& s : ReportSheets()) {
        if (QString(s.sheet) != "EventTable") continue;
        for (const char* name : s.names) {
            const Range r = ev.GetRange(name);
            const bool inB = r.Row() >= 3 && r.Column() >= 10 && r.LastColumn() <= 16;
            EXPECT_EQ(inB, QString(name).startsWith("RP07.B.")) << name;
        }
    }
    Worksheet both = wb.Worksheets("BothEndsMeasurement");
    const int r0 = both.GetRange("RP01.A.TABULATE.ORIGIN").Row();
    EXPECT_GE(r0, 7);
    EXPECT_LE(both.GetRange("RP01.B.TRL").Row(), 14);
    EXPECT_EQ(wb.Worksheets("TraceSummary").GetRange("RP02.TABULATE.ORIGIN").Row(), 7);
    EXPECT_EQ(wb.Worksheets("B-SpliceLossReport").GetRange("RP06.A.TABULATE.ORIGIN").Row(), 11);
    EXPECT_FALSE(wb.Worksheets("FileNameMatchTable").Cells(1, 3).Text().isEmpty());
}

TEST_F(TemplatesTest, TemplateTextsAreInTheTemplatesLanguage) {
    struct Row {
        int row;
        const char* english;
        const char* japanese;
    } rows[] = {
        {1, "Reflectance", "反射率"}, {2, "Return Loss", "反射減衰量"},
        {4, "File", "ファイル名"},    {13, "", ""},
        {16, "Connect", "接続"},      {19, "End", "終端"},
    };
    Workbook e = app.Open(Path("Template_E.xltx"));
    Workbook j = app.Open(Path("Template_J.xltx"));
    for (const Row& r : rows) {
        EXPECT_EQ(e.Worksheets("Template").Cells(r.row, 1).Text(), QString::fromUtf8(r.english)) << r.row;
        EXPECT_EQ(j.Worksheets("Template").Cells(r.row, 1).Text(), QString::fromUtf8(r.japanese)) << r.row;
    }
    for (int row = 4; row <= 19; ++row) {
        if (row == 13) continue;
        EXPECT_FALSE(e.Worksheets("Template").Cells(row, 1).Text().isEmpty()) << row;
    }
}

TEST_F(TemplatesTest, RegeneratingGivesIdenticalFiles) {
    QTemporaryDir again;
    QString error;
    ASSERT_TRUE(GenerateTemplates(kDescription, again.path(), &error)) << error.toStdString();
    for (const char* file : {"Template_E.xltx", "Template_J.xltx"})
        EXPECT_EQ(Read(again.path() + "/" + file), Read(Path(file))) << file;
}

TEST_F(TemplatesTest, AFaultyDescriptionNamesItsLine) {
    QTemporaryDir dir;
    QFile f(dir.path() + "/bad.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sheet One\ntext A1 \"x\"\nbogus B2\n");
    f.close();
    QString error;
    EXPECT_FALSE(GenerateTemplates(dir.path() + "/bad.txt", dir.path(), &error));
    EXPECT_TRUE(error.startsWith("line 3:")) << error.toStdString();
}

TEST_F(TemplatesTest, AWorkbookOpenedFromATemplateSavesAsAWorkbook) {
    Workbook wb = app.Open(Path("Template_E.xltx"));
    wb.Worksheets("TraceSummary").GetRange("RP02.CABLE").SetValue("A - B");
    wb.SaveAs(Path("work.tmp"));
    Workbook back = app.Open(Path("work.tmp"));
    EXPECT_EQ(back.Worksheets("TraceSummary").GetRange("RP02.CABLE").Text(), "A - B");
    EXPECT_FALSE(ZipEntry(Path("work.tmp"), "[Content_Types].xml").contains("template.main+xml"));
    EXPECT_TRUE(ZipEntry(Path("Template_E.xltx"), "[Content_Types].xml").contains("template.main+xml"));
}

TEST_F(TemplatesTest, KeepingOneSheetKeepsItsNamesAndDropsTheOthers) {
    Workbook wb = app.Open(Path("Template_J.xltx"));
    while (wb.SheetCount() > 1) {
        for (int i = 1; i <= wb.SheetCount(); ++i)
            if (wb.Worksheets(i).Name() != "EventTable") {
                wb.DeleteSheet(wb.Worksheets(i).Name());
                break;
            }
    }
    Worksheet ws = wb.Worksheets(1);
    ws.GetRange("J3:P65536").Delete(kShiftUp);
    wb.SaveAs(Path("one.tmp"));
    Workbook back = app.Open(Path("one.tmp"));
    ASSERT_EQ(back.SheetCount(), 1);
    Worksheet s = back.Worksheets("EventTable");
    EXPECT_EQ(s.GetRange("RP07.A.TABULATE.ORIGIN").Row(), 16);
    EXPECT_EQ(s.GetRange("RP07.OUTPUTDATE").Row(), 1);
    EXPECT_THROW(s.GetRange("RP07.B.TRL"), Error);  // deleted with block B
    EXPECT_FALSE(ZipEntry(Path("one.tmp"), "xl/workbook.xml").contains("RP02."));
}

}  // namespace
