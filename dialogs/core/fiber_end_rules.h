// The rules of the fibre end dialog without its widgets: the range trace A
// of the both-ends pair allows, the key filter, and OK storing the fibre
// end of the combined trace.
#pragma once

#include <QString>
#include <cstdint>

#include "model/model_fwd.h"

namespace dialogs {

struct FiberDlgSetup {
    std::int32_t FiberEndMin = 0;  // 50 points after trace A's first point
    std::int32_t FiberEndMax = 0;  // trace A's last position
    QString Text;                  // the combined trace's fibre end from the zero offset
    int FiberEndKeyMode = 1;       // NumKeyCheck mode of the box
    int MaxLength = 0;
};
FiberDlgSetup SetUpFiberDlg(model::Workspace& ws);

// OK: Accepted false keeps the dialog open with Message; Changed when the
// combined trace's fibre end (and on the "Both" tab the working record's
// end) took the new position.
struct FiberDlgResult {
    bool Accepted = false;
    bool Changed = false;
    QString Message;
};
FiberDlgResult FiberDlgOk(model::Workspace& ws, const FiberDlgSetup& setup, const QString& text);

}  // namespace dialogs
