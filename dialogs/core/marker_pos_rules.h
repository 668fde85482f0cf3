// The rules of the marker position dialog without its widgets: which
// position it edits, how the typed distance becomes a position, the range
// check, the snap onto the cursor grid and the range message.
#pragma once

#include <QString>
#include <cstdint>

#include "model/model_fwd.h"

namespace dialogs {

// What the dialog edits: the fibre-end marker of the fibre-end view, the
// zero cursor of the horizontal offset state, or the selected marker.
enum class MarkerCase { FiberEnd, ZeroCursor, SelectedMarker };

struct MarkerDlgSetup {
    MarkerCase Case = MarkerCase::SelectedMarker;
    std::int32_t LoadPos = 0;  // the position edited, as it was at load
    int ShowMode = 2;          // PosToDist mode of the distance shown
    int EntryMode = 1;         // DistToPos mode of the distance typed
    bool Snap = true;          // the result snaps onto the cursor grid
    QString Title;             // the marker's name, or the trace number
    QString Text;              // the distance shown
    int KeyMode = 1;           // NumKeyCheck mode of the box
    int MaxLength = 0;
};
MarkerDlgSetup SetUpMarkerDlg(const model::Workspace& ws);

// The name of marker k: "*", "X1" ("X" in the two-marker loss mode), "X2",
// "X3", "X4", "V".
QString MarkerName(int k, std::int16_t markerMode);

// p snapped onto the grid of step snapDist counted from position 0 (halves
// up); p itself when there is no grid.
double SnapToGrid(std::int32_t p, double snapDist);

// OK: Accepted false keeps the dialog open with Message; Changed says the
// typed position differs from the one at load (compared before snapping),
// and then Position is what the main window applies.
struct MarkerDlgResult {
    bool Accepted = false;
    bool Changed = false;
    double Position = 0.0;
    QString Message;
};
MarkerDlgResult MarkerDlgOk(const model::Workspace& ws, const MarkerDlgSetup& setup, const QString& text,
                            double snapDist);

}  // namespace dialogs
