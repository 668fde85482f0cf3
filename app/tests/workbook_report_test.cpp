// A workbook report made through the wizard, as a user would: one fibre, an
// Event Table with its trace graph, the output workbook chosen in a folder;
// the job writes the sheets and graphs, assembles the report workbook and
// delivers it there.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/tests/program_fixture.h"
#include "app/tests/report_pages.h"
#include "excel/excel_output.h"
#include "platform/widgets/msg_box.h"
#include "platform/workbook/template_generator.h"
#include "platform/workbook/workbook.h"
#include "report/report_wizard.h"
#include "reportrun/report_progress_window.h"
#include "testsupport/fiber_files.h"
#include "testsupport/recording_wizard_dialogs.h"
#include "ui/modal_dialog.h"

namespace {

using testing_app::ProgramTest;

TEST_F(ProgramTest, AnEventTableWorkbookReportLandsInTheChosenFolder) {
    QTemporaryDir templates, root, data, out;
    QString error;
    ASSERT_TRUE(workbook::GenerateTemplates(QStringLiteral(QL_SOURCE_DIR "/resources/templates/report_templates.txt"),
                                            templates.path(), &error))
        << error.toStdString();
    parts->Excel->Link.Services.TemplatesFolder = templates.path();
    parts->Excel->Link.Services.TempRoot = root.path();
    testsupport::SynthSpec spec;
    spec.pointCount = 3000;
    spec.fiberEndKm = 2.0;
    spec.events = {{0.8, 0.3, 0.0}, {1.4, 0.5, -45.0}};
    ASSERT_EQ(testsupport::WriteSyntheticFile(spec, data.path(), QStringLiteral("ref.dat"), 4), 0);
    ASSERT_EQ(testsupport::WriteSyntheticFile(spec, data.path(), QStringLiteral("fibre1.dat"), 4), 0);

    report::ReportWizard& wizard = *parts->Report;
    report::ReportState& state = wizard.State;
    const QString chosen = out.filePath(QStringLiteral("plant.xlsx"));
    testsupport::RecordingWizardDialogs dialogs;
    dialogs.SavePath = chosen;
    wizard.Host.Dialogs = &dialogs;
    platform::MsgBoxScript boxes;
    int outputVisits = 0;
    ui::ModalDialogScript script([&](QDialog& page) {
        if (auto* setup = qobject_cast<report::SetupOperationDlg*>(&page)) {
            testing_app::ChooseOneWayOneWavelength(*setup);
        } else if (auto* files = qobject_cast<report::FileSelectDlg*>(&page)) {
            testing_app::ListOneFibre(state, data.filePath(QStringLiteral("fibre1.dat")),
                                      data.filePath(QStringLiteral("ref.dat")));
            files->Answer = report::PageAnswer::Next;
        } else if (auto* o = qobject_cast<report::ReportOutputParamDlg*>(&page)) {
            if (++outputVisits > 1) {
                o->CancelButton->click();
                return;
            }
            o->OutputMedia[1]->click();
            if (!o->ChkTracePlot->isChecked()) o->ChkTracePlot->click();
            for (int i = 1; i < o->CmbReportOutput->count(); ++i)
                if (o->CmbReportOutput->itemData(i).toInt() == report::kKindEventTable)
                    o->CmbReportOutput->setCurrentIndex(i);
            o->OKButton->click();
        } else if (auto* job = qobject_cast<reportrun::ReportPrOutDlg*>(&page)) {
            job->timStart_Timer();
        }
    });
    form->Batch().Menu_ReportOutput();
    for (const auto& box : boxes.Shown()) ADD_FAILURE() << box.Text.toStdString();

    // The one report workbook under the chosen name, the fibre-name map
    // beside it; the work folder gone.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Mapping.xlsx"), QStringLiteral("plant.xlsx")}));
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    workbook::Application app;
    workbook::Workbook book = app.Open(chosen);
    ASSERT_EQ(book.SheetCount(), 1);
    const workbook::Worksheet s = book.Worksheets(1);
    EXPECT_EQ(s.Name(), QStringLiteral("EventTable"));
    // The trace graph heads the page; the fibre's table follows under it,
    // 21 rows lower than on its work sheet.
    EXPECT_EQ(s.PictureCount(), 1);
    EXPECT_EQ(s.Cells(24, 4).Text(), QStringLiteral("fibre1.dat"));
    EXPECT_EQ(s.Cells(37, 2).Text(), QStringLiteral("01"));
}

}  // namespace
