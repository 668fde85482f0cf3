// The event window's geometry taken from its grid and its own size.
#include <gtest/gtest.h>

#include "dialogs/event_info_window.h"
#include "platform/widgets/flex_grid.h"
#include "testsupport/qt_app.h"

namespace {

TEST(EventWinSaveSize, RowPitchAndHeightsOfTheWindowAtLoad) {
    testing_qt::EnsureApplication();
    QWidget window;
    window.resize(400, 230);
    auto* grid = new platform::FlexGrid(&window);
    grid->SetRows(2);
    grid->SetRowHeight(0, 300);
    const dialogs::EventWinGeomValues geom = dialogs::EventWinSaveSize(*grid, window);
    EXPECT_EQ(geom[0], 20 + grid->GridLineWidth());
    EXPECT_EQ(geom[1], window.frameGeometry().height() * 15);
    EXPECT_EQ(geom[2], 230);
}

}  // namespace
