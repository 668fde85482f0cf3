// The "Editing Events" dialog: add, delete, move or re-type an event of the
// current trace. Delete and Change are carried out here once confirmed (in
// the multi-fibre mode on every fibre too); Add and Move are only chosen, and
// the main window's editing state places the event on the waveform.
#pragma once

#include <array>
#include <cstdint>

#include "ui/form_dialog.h"

class QGroupBox;
class QRadioButton;

namespace view {
struct EventOrderState;
}

namespace dialogs {

class EventTypeChoice;
class FiberStore;

class EditDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    // A Change asks `choice` for the event type (which sets selEventType);
    // a Delete or Change in the multi-fibre mode stores each fibre in `fibers`.
    EditDlg(model::Workspace& ws, const view::EventOrderState& ev, std::int16_t& selEventType, EventTypeChoice& choice,
            FiberStore& fibers, const ui::WindowLook& look, QWidget* owner);

    QGroupBox* EditFrame = nullptr;
    std::array<QRadioButton*, 4> EditFunc{};
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOK_Click();

private:
    const view::EventOrderState& ev_;
    std::int16_t& sel_;
    EventTypeChoice& choice_;
    FiberStore& fibers_;
};

}  // namespace dialogs
