/*
 * Decides which event edits are offered and what is asked first, then runs the confirmed one
 * through the analysis library. ApplyEventEdit captures the event number, code and markers once
 * from the working record and hands them to EditRecord, first for that record and then for each
 * fibre in the multi-fibre mode. The operation itself travels in the EditOp of the record being
 * edited.
 */
#include "dialogs/core/event_edit_rules.h"

#include <algorithm>

#include "mainwindow/core/meas_rules.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "view/core/event_order.h"

namespace dialogs {

EditOptions EditDlgOptions(std::int16_t shownEvents, std::int16_t eventCount) {
    EditOptions o;
    if (shownEvents == 0) {
        o.Enabled[analysis::kEditDelete] = false;
        o.Enabled[analysis::kEditMove] = false;
        o.Enabled[analysis::kEditChangeKind] = false;
        o.Selected = analysis::kEditAdd;
    } else if (shownEvents == model::kMaxEvents) {
        o.Enabled[analysis::kEditAdd] = false;
        o.Selected = analysis::kEditDelete;
    }
    // The record can be full although fewer events are shown, so its own count is tested as well,
    // and last, to override the choice made above. With a full record and no shown events, all
    // four options are off and Selected is -1.
    if (eventCount == model::kMaxEvents) {
        o.Enabled[analysis::kEditAdd] = false;
        o.Selected = shownEvents > 0 ? analysis::kEditDelete : -1;
    }
    return o;
}

int EditShownNumber(const model::Workspace& ws, const view::EventOrderState& ev) {
    const model::TraceRecord& cur = ws.CurWaveRec();
    if (ws.CurMeasState().Mode == model::StepMixTable) {
        // A mix row outside MixNo does not end the lookup: the number then comes from EventDispNo
        // as in the other states.
        const int row = view::GetMixRow(ws, ev, cur.CurEvent);
        if (row >= 1 && row <= static_cast<int>(ev.MixNo.size()))
            return ev.MixNo[static_cast<std::size_t>(row - 1)] - ev.MixNoBase;
    }
    const int i = cur.CurEvent - 1;
    if (i < 0 || i >= static_cast<int>(ev.EventDispNo.size())) return 0;
    return ev.EventDispNo[static_cast<std::size_t>(i)];
}

QString EditQuestion(int op, std::int16_t selEventType, int shownNumber, int langOffset) {
    auto S = [langOffset](int n) { return platform::LoadResString(langOffset + n); };
    const QString number = QString::number(shownNumber);
    if (op == analysis::kEditDelete) return S(8097) + number + S(8098);
    if (op == analysis::kEditChangeKind && selEventType == 2) return S(8099) + number + S(8100);
    return {};
}

analysis::EditTargetRec MakeEditTarget(std::int16_t slot) { return analysis::EditTargetRec{1, slot, {}}; }

analysis::EditEventRec MakeEditEvent(std::int16_t slot, std::int16_t eventNo, std::int16_t selEventType,
                                     const std::int32_t (&markers)[6]) {
    // The braces zero the whole library record, so fields not assigned below do not hold leftover
    // values.
    analysis::EditEventRec e{};
    e.Slot = slot;
    e.EventNo = eventNo;
    e.EventCode = mainwindow::EventCodeOfType(selEventType);
    std::copy(std::begin(markers), std::end(markers), std::begin(e.Markers));
    return e;
}

void SetChangedEventFlags(model::EventEntry& e, std::int16_t selEventType) {
    if (selEventType == 4) {
        e.GroupFlag = 0;
        e.GhostFlag = 1;
    } else {
        e.GhostFlag = 0;
    }
}

namespace {

// One edit of the record registered under `slot`; for a Change the flags of
// the re-typed event follow.
void EditRecord(model::TraceRecord& rec, std::int16_t slot, const analysis::EditEventRec& like,
                std::int16_t selEventType) {
    // Working on a copy lets each record get its own slot while the caller's edit stays unchanged
    // for the next fibre.
    analysis::EditEventRec ev = like;
    ev.Slot = slot;
    analysis::a_Edit(MakeEditTarget(slot), ev, rec.EditOp);
    if (rec.EditOp != analysis::kEditChangeKind) return;
    // The count is read after the library call and belongs to the record being edited. A fibre
    // with 4 events is therefore left alone when event 6 was re-typed, and no entry beyond its
    // table gets flags.
    if (ev.EventNo >= 1 && ev.EventNo <= std::min<int>(rec.EventCount, model::kMaxEvents))
        SetChangedEventFlags(rec.Events[ev.EventNo - 1], selEventType);
}

}  // namespace

void ApplyEventEdit(model::Workspace& ws, std::int16_t selEventType, FiberStore& store) {
    model::TraceRecord& cur = ws.CurWaveRec();
    // What the working record's edit uses, before the edit changes it.
    const analysis::EditEventRec edit = MakeEditEvent(model::kSlotCur, cur.CurEvent, selEventType, cur.Markers);
    EditRecord(cur, model::kSlotCur, edit, selEventType);

    if (ws.SelState.DispMode[0] != model::ModeMultiFiber) return;
    // Taking the smaller of the two counts keeps k within both the declared number of fibres and
    // the set as it stands.
    const int fibers = std::min<int>(ws.FiberNum, ws.FiberCount());
    for (int k = 0; k < fibers; ++k) {
        model::TraceRecord& f = ws.FiberWaveRec(k);
        // EditRecord takes the operation from the record it edits, so the fibre needs the working
        // record's EditOp before the call; otherwise it would run whatever its own field held.
        f.EditOp = cur.EditOp;
        EditRecord(f, static_cast<std::int16_t>(k), edit, selEventType);
        store.StoreFiberData(k);
    }
}

}  // namespace dialogs
