// The texts of the multi-fibre loss panel (LossResult100): its rows for the
// current fibre, the set's maximum (slot 1) and minimum (slot 2), and its
// headings for the splice and the loss layout.
#pragma once

#include <QString>
#include <array>

#include "model/model_fwd.h"

namespace filesets {

// Rows 1 to 3 are the current fibre, the maximum and the minimum.
struct LossPanelRows {
    // The markers measure loss (marker mode 2); otherwise splice and return loss.
    bool LossMode = false;
    std::array<QString, 3> First;   // Loss(1..3): loss, or splice loss
    std::array<QString, 3> Second;  // FLoss(1..3): loss per distance, or return loss (height)
    std::array<QString, 3> Third;   // Loss(5..7): total return loss; loss mode only
    QString BaseUnit;               // FLoss(4), the per-distance unit; loss mode only
    QString Method;                 // Lsa2Pa100: "LSA" or "2PA"
};

// The rows from the current trace and slots 1 and 2, as they stand.
LossPanelRows LossRows(const model::Workspace& ws);

struct LossPanelHeadings {
    QString First;   // Loss(0)
    QString Second;  // FLoss(0)
    QString Third;   // Loss(4); empty in the splice layout
};

// The headings of the splice layout (return loss or reflection height by the
// measurement method) or of the loss layout.
LossPanelHeadings LossHeadings(bool splice, int measMethod, int langOffset);

}  // namespace filesets
