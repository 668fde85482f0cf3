// The grids a user reads whole show every cell, in both languages and at
// Small and Large: Auto Zoom's event row and its two sections, and the
// multi-fibre event list as first shown after the set is read. No row may
// stand under a scroll bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <tuple>

#include "app/running_program.h"
#include "filesets/file_set_panels.h"
#include "mainwindow/main_form.h"
#include "platform/widgets/flex_grid.h"
#include "testsupport/fiber_files.h"
#include "testsupport/qt_app.h"
#include "testsupport/sample_files.h"
#include "view/trace_view.h"

namespace {

// Whether the grid's viewport holds its last row and last column whole.
::testing::AssertionResult ShowsEveryCell(const platform::FlexGrid* g) {
    // Only the last row and column are measured, from their position in the viewport plus their
    // size. The viewport leaves out the scroll bars, so a cell beneath one counts as hidden. With
    // a last row at 60 and 20 high, a viewport of 80 passes and one of 79 fails.
    const int row = g->rowCount() - 1;
    const int col = g->columnCount() - 1;
    const int bottom = g->rowViewportPosition(row) + g->rowHeight(row);
    const int right = g->columnViewportPosition(col) + g->columnWidth(col);
    if (bottom <= g->viewport()->height() && right <= g->viewport()->width()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << g->objectName().toStdString() << ": cells to " << right << " x " << bottom
                                         << " in a viewport of " << g->viewport()->width() << " x "
                                         << g->viewport()->height();
}

// The parameter is the language and the window size, and each test starts its own program with
// them.
class GridsInView : public ::testing::TestWithParam<std::tuple<const char*, int>>, public app::RunningProgram {
protected:
    void SetUp() override {
        testing_qt::EnsureApplication();
        // Written before the start, because the program takes its language and size from the file
        // while loading. For JA and 2 the text is Language=JA and WindowSize=2, each on its own
        // line.
        ASSERT_TRUE(WriteSettings(QByteArray("Language=") + std::get<0>(GetParam()) +
                                  "\nWindowSize=" + QByteArray::number(std::get<1>(GetParam())) + "\n"));
        Start();
        // Child grids report themselves visible only once the main window is shown.
        form->show();
    }
};

TEST_P(GridsInView, AutoZoomShowsItsEventRowAndBothSections) {
    const QString path =
        QString::fromStdString((testsupport::SamplesDir() / "sid5432__M200_Sample_005_S13.sor").string());
    ASSERT_EQ(form->Opening().FileOpen(path, 0), 0);
    form->StepCmds().Menu_AutoZoom();
    // Lets pending layout and drawing finish, so the sizes measured are the final ones.
    QApplication::processEvents();
    const view::EventGridsPanel& grids = form->Context().Trace->EventGrids();
    ASSERT_TRUE(grids.EventZoom->isVisible());
    EXPECT_EQ(grids.EventZoom->rowCount(), 1);
    EXPECT_TRUE(ShowsEveryCell(grids.EventZoom));
    // The row count is checked next to the cell check, which looks only at whatever last row the
    // grid has.
    EXPECT_EQ(grids.ZoomResult->rowCount(), 2);
    EXPECT_TRUE(ShowsEveryCell(grids.ZoomResult));
}

TEST_P(GridsInView, TheMultiFibreListShowsItsEndRow) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testsupport::FolderSource source;
    source.Folder = folder.path();
    // The three files share their events and fibre end and differ only in start level, 44.0 to
    // 44.2, and in seed, so they form one consistent set.
    for (int i = 0; i < 3; ++i) {
        testsupport::SynthSpec s;
        s.pointStep = 196;
        s.pointCount = 8000;
        s.fiberEndKm = 12.0;
        s.startLevelDb = 44.0 + 0.1 * i;
        s.seed = static_cast<unsigned>(100 + i);
        s.events = {{3.0, 0.25, 0.0}, {6.0, 0.35, -45.0}, {9.0, 0.15, 0.0}};
        const QString name = QStringLiteral("fibre%1.sor").arg(i + 1);
        ASSERT_EQ(testsupport::WriteSyntheticFile(s, folder.path(), name), 0);
        // A name joins the set only after its file has been written.
        source.Names << name;
    }
    // The display mode and measuring state are switched and the menus updated before the set is
    // opened, so it is read in multi-fibre mode.
    ws->SelState.DispMode[0] = model::ModeMultiFiber;
    form->Traces().AllWaveClear(1);
    ws->SelState.MeasStateNo = model::kMeasStateMultiFiber;
    form->Menus().State().SetMenuState();
    parts->FileSets->OpenFiles100(source);
    ASSERT_EQ(ws->FiberNum, 3);
    // The event search over all fibres comes before the display, which shows its result in the
    // list.
    form->Context().Links.FileSets->ReSearchAllFiber();
    form->Traces().WaveDisplay();
    QApplication::processEvents();
    const platform::FlexGrid* list = form->Context().Trace->EventGrids().EventTbl;
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->rowCount(), 4);  // three events and the end
    EXPECT_TRUE(ShowsEveryCell(list));
}

// Two languages by two sizes make four runs of each test.
INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, GridsInView,
                         ::testing::Combine(::testing::Values("EN", "JA"), ::testing::Values(0, 2)));

}  // namespace
