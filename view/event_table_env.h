// What the event grid routines work on: the workspace, the event order, the
// settings, the mix table library, the grids and the window's controls
// they read and change.
#pragma once

#include "view/view_requests.h"

class QAbstractButton;
class QWidget;

namespace model {
class Workspace;
struct SettingsBlock;
}  // namespace model
namespace platform {
class FlexGrid;
}

namespace view {

struct EventOrderState;
class MixTableLibrary;

// The controls of the window the multi-fibre event list reads and changes:
// the item frame (its "Tag" property holds the chosen item), the T.Loss
// option button, and the marker-position frames the list hides. One left
// nullptr is skipped.
struct FiberListControls {
    QWidget* EventItem = nullptr;
    QAbstractButton* OptItem2 = nullptr;
    QWidget* MakPos2 = nullptr;
    QWidget* MakPos6 = nullptr;
};

// What the grid routines read and write; a grid left nullptr is skipped.
struct EventTableEnv {
    model::Workspace& Ws;
    EventOrderState& Ev;
    const model::SettingsBlock& Ini;
    MixTableLibrary& Lib;
    double SizeFactorX = 1.0;

    platform::FlexGrid* EventTbl = nullptr;
    platform::FlexGrid* EventZoom = nullptr;
    platform::FlexGrid* ZoomResult = nullptr;
    FiberListControls FiberList{};
    QWidget* MsgParent = nullptr;

    // The other windows' steps after a new current event and after the
    // auto-zoom grids.
    ViewRequests* Requests = nullptr;
};

}  // namespace view
