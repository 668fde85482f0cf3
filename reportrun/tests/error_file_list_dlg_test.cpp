// The error file list window: its lines by kind, the column width, the
// empty list, and the window the report wizard's job shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "reportrun/core/report_job.h"
#include "reportrun/core/tests/error_files.h"
#include "reportrun/error_file_list_dlg.h"
#include "reportrun/report_run_wizard.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

// The list's item delegate, whose drawing options a line is measured by.
struct ItemDelegate : QStyledItemDelegate {
    using QStyledItemDelegate::initStyleOption;
};

using reportrun_testing::SetFile;

// Gives the first column's text of each top-level line in display order, headings and file names
// alike, so a test can compare the whole list at once.
QStringList Items(const QTreeWidget& list) {
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->text(0);
    return out;
}

// Sets up one wave with two fibres, every file with status 0, so a test marks only the files it
// wants listed. The state and the job are built on ws, settings and engine; being declared after
// them, they are destroyed first.
class ErrorFileListDlgTest : public ::testing::Test {
protected:
    ErrorFileListDlgTest() {
        testing_qt::EnsureApplication();
        ws.LangOffset = 20000;
        state = std::make_unique<report::ReportState>(ws, settings);
        job = std::make_unique<reportrun::ReportJob>(ws, *state, engine);
        job->ReportWaveNum = 1;
        job->ReportFiberNum = 2;
        // The name gives the fibre first and then the direction: f = 2, d = 1 becomes f2d1.sor.
        for (int d = 1; d <= 2; ++d)
            for (int f = 1; f <= 2; ++f)
                SetFile(*state, 1, d, f, QStringLiteral("/made/up/f%1d%2.sor").arg(f).arg(d), 0);
    }

    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    print::PrintEngine engine;
    std::unique_ptr<report::ReportState> state;
    std::unique_ptr<reportrun::ReportJob> job;
    ui::WindowLook look;
};

// The files are marked in a different order from the one expected, so the list must do its own
// sorting. Status 1 comes before status 3, and within a status the fibre counts before the
// direction: fibre 1's B->A file stands above fibre 2's A->B file.
TEST_F(ErrorFileListDlgTest, ListsKindsWithFilesAndSizesTheColumnToTheWidestLine) {
    state->ReportOutputParam.Direction = 1;
    SetFile(*state, 1, 2, 1, QStringLiteral("/made/up/a_rather_longer_name_of_a_failed_trace_file.sor"), 3);
    SetFile(*state, 1, 1, 2, QStringLiteral("/made/up/f2d1.sor"), 3);
    SetFile(*state, 1, 1, 1, QStringLiteral("/made/up/f1d1.sor"), 1);
    reportrun::ErrorFileListDlg dlg(*job, look, nullptr);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Error File List"));
    const QStringList items = Items(*dlg.ErrorListView);
    EXPECT_EQ(items, (QStringList{QStringLiteral("Can't read file:"), QStringLiteral(" /made/up/f1d1.sor"),
                                  QStringLiteral("Miss setting of 'patch cord'."),
                                  QStringLiteral(" /made/up/a_rather_longer_name_of_a_failed_trace_file.sor"),
                                  QStringLiteral(" /made/up/f2d1.sor")}));
    // Every line shows whole as the list draws it: the style's text rect of
    // its item holds its fractional width, and the widest line takes the
    // column.
    dlg.show();
    QTreeWidget& view = *dlg.ErrorListView;
    ItemDelegate delegate;
    double widest = 0;
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        QStyleOptionViewItem opt;
        opt.initFrom(&view);
        opt.rect = view.visualItemRect(view.topLevelItem(i));
        // Fills in the item's own text and font, so that the style's text rectangle and the width
        // measured below belong to the same drawing.
        delegate.initStyleOption(&opt, view.model()->index(i, 0));
        const QRect text = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, &view);
        const double w = QFontMetricsF(opt.font).horizontalAdvance(items[i]);
        widest = std::max(widest, w);
        EXPECT_LE(w, text.width()) << items[i].toStdString();
    }
    // The upper bound: the check in the loop alone would also pass with a column far too wide.
    EXPECT_LT(view.columnWidth(0), widest + 12) << "the column fits the widest line";
    EXPECT_EQ(dlg.ErrorListView->columnCount(), 1);
    EXPECT_EQ(dlg.size(), QSize(492, 316));

    // A one-way job leaves the B->A file out.
    state->ReportOutputParam.Direction = 0;
    // A new window is needed because the list is filled during construction; the one already open
    // keeps its old lines.
    reportrun::ErrorFileListDlg oneWay(*job, look, nullptr);
    EXPECT_FALSE(Items(*oneWay.ErrorListView).join(QLatin1Char('|')).contains(QLatin1String("rather_longer")));

    // OK closes the window and empties the list.
    dlg.show();
    dlg.OK_Button->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.ErrorListView->topLevelItemCount(), 0);
}

// The fixture's files all have status 0, so not even a heading may appear, and the column width
// falls to 0.
TEST_F(ErrorFileListDlgTest, NoFailedFileGivesAnEmptyList) {
    reportrun::ErrorFileListDlg dlg(*job, look, nullptr);
    EXPECT_EQ(dlg.ErrorListView->topLevelItemCount(), 0);
    EXPECT_EQ(dlg.ErrorListView->columnWidth(0), 0);
}

TEST(ErrorFileListWindow, TheWizardsJobShowsItModally) {
    testing_qt::EnsureApplication();
    QTemporaryDir dir;
    model::Workspace ws;
    mainwindow::MainSettingsState settings;
    // Points the settings path into the temporary directory, which goes away with the test.
    model::StrToByte(dir.filePath(QStringLiteral("QL518300C.INI")), settings.IniData.IniPath);
    reportrun::ReportRunWizard wizard(ws, settings);
    wizard.Job.ReportWaveNum = 1;
    wizard.Job.ReportFiberNum = 1;
    SetFile(wizard.State, 1, 1, 1, QStringLiteral("/made/up/bad.sor"), 2);
    QStringList seen;
    // Queued before the window exists, and runs only when the window's modal loop handles events.
    // The lines are copied before the click because OK empties the list.
    QTimer::singleShot(0, [&seen] {
        auto* dlg = qobject_cast<reportrun::ErrorFileListDlg*>(QApplication::activeModalWidget());
        if (!dlg) return;
        seen = Items(*dlg->ErrorListView);
        dlg->OK_Button->click();
    });
    // Blocks until the queued click closes the window, so seen is already filled when it is
    // compared.
    wizard.Job.Printed.ErrorFileListDlg(wizard.Job);
    EXPECT_EQ(seen,
              (QStringList{QStringLiteral("Could not detect 'Fiber End'."), QStringLiteral(" /made/up/bad.sor")}));
}

}  // namespace
