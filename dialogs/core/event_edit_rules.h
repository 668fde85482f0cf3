// The rules of the "Editing Events" dialog without its window: which edit
// options it offers, the number its questions name, and a confirmed Delete
// or Change carried out through the analysis library on the working record
// and, in the multi-fibre mode, on every fibre of the set.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "libs/analysis/analysis.h"
#include "model/model_fwd.h"

namespace view {
struct EventOrderState;
}

namespace dialogs {

// The multi-fibre set's store of the working record's state (its view and
// analysis) into fibre k.
class FiberStore {
public:
    virtual ~FiberStore() = default;
    virtual void StoreFiberData(int k) = 0;
};

// The event-type choice of a Change, over the editing dialog; sets the
// choice the dialog was given.
class EventTypeChoice {
public:
    virtual ~EventTypeChoice() = default;
    virtual void ChooseEventType() = 0;
};

// The four options: 0 Add, 1 Delete, 2 Move, 3 Change; Selected is the
// option selected at load, -1 for none.
struct EditOptions {
    std::array<bool, 4> Enabled{true, true, true, true};
    int Selected = 0;
};
// shownEvents is EventDispRange(1); eventCount the record's EventCount.
EditOptions EditDlgOptions(std::int16_t shownEvents, std::int16_t eventCount);

// The shown number of the selected event: in the Mix Event Table state its
// mix number less MixNoBase, else its EventDispNo.
int EditShownNumber(const model::Workspace& ws, const view::EventOrderState& ev);

// The question asked before an edit is carried out: Delete always asks,
// Change only when the new type is Fiber End (selEventType 2). Empty when no
// question is asked.
QString EditQuestion(int op, std::int16_t selEventType, int shownNumber, int langOffset);

// The library's records for an edit of event `eventNo` of the trace
// registered under `slot`, with the event-type choice's code and the markers.
analysis::EditTargetRec MakeEditTarget(std::int16_t slot);
analysis::EditEventRec MakeEditEvent(std::int16_t slot, std::int16_t eventNo, std::int16_t selEventType,
                                     const std::int32_t (&markers)[6]);

// The flags a Change sets on the event it re-typed: Ghost sets the ghost
// flag and clears the group flag; any other type clears the ghost flag and
// leaves the group flag.
void SetChangedEventFlags(model::EventEntry& e, std::int16_t selEventType);

// Carries out the confirmed Delete or Change (CurWaveRec.EditOp) on the
// working record (slot 200), then in the multi-fibre mode on each fibre k:
// the same edit (event number, code and markers taken from the working
// record before its edit) on the fibre's own table under slot k, and then
// store.StoreFiberData(k) hands it the working record's view and analysis
// state. A fibre is edited before the store so that it loses the same one
// event and keeps its annotations where the working record has them.
void ApplyEventEdit(model::Workspace& ws, std::int16_t selEventType, FiberStore& store);

}  // namespace dialogs
