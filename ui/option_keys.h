// The arrow keys among the option buttons of a group. Qt moves between the
// radio buttons of a group only along the arrow's own axis: in a column Up
// and Down move and Left and Right do nothing, in a row the other way round.
// Installed on the application, the filter turns an arrow across a column
// or a row into the one along it (Left and Up go to the option before,
// Right and Down to the option after), so all four arrows move in every
// group; Qt then checks and focuses the option as for its own arrows. A
// grid of options keeps Qt's moves.
#pragma once

class QCoreApplication;

namespace ui {

void InstallOptionArrowKeys(QCoreApplication& app);

}  // namespace ui
