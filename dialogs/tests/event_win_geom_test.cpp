// The event window's geometry taken from its grid and its own size.
#include <gtest/gtest.h>

#include "dialogs/analysis_dialogs.h"
#include "dialogs/tests/window_roles.h"
#include "model/workspace.h"
#include "platform/widgets/flex_grid.h"
#include "testsupport/qt_app.h"
#include "ui/window_look.h"

namespace {

// Checks the three values that EventWinSaveSize keeps in EventWinGeom for a given grid and window.
// They mix units: the row pitch and the client height are in pixels, the frame height in twips.
TEST(EventWinSaveSize, RowPitchAndHeightsOfTheWindowAtLoad) {
    testing_qt::EnsureApplication();
    model::Workspace ws;
    ui::WindowLook look;
    testing_dialogs::WindowRoles roles;
    dialogs::AnalysisDialogs link = testing_dialogs::MakeLink(ws, look, roles);
    QWidget window;
    window.resize(400, 230);
    auto* grid = new platform::FlexGrid(&window);
    grid->SetRows(2);
    grid->SetRowHeight(0, 300);
    link.EventWinSaveSize(*grid, window);
    // A row of 300 twips is 20 pixels, and the grid line adds to the pitch.
    EXPECT_EQ(link.EventWinGeom[0], 20 + grid->GridLineWidth());
    EXPECT_EQ(link.EventWinGeom[1], window.frameGeometry().height() * 15);
    EXPECT_EQ(link.EventWinGeom[2], 230);
}

}  // namespace
