// The "Editing Events" dialog: add, delete, move or re-type an event of the
// current trace. Delete and Change are carried out here once confirmed (in
// the multi-fibre mode on every fibre too); Add and Move are only chosen, and
// the main window's editing state places the event on the waveform.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace model {
class Workspace;
}
namespace ui {
class WindowLook;
}
namespace view {
struct EventOrderState;
}

namespace dialogs {

class EditDlg : public QDialog {
    Q_OBJECT
public:
    // What the dialog asks of its surroundings: the event-type choice (sets
    // selEventType; shown for a Change) and the store of the working
    // record's state into fibre k of the multi-fibre set.
    struct Hooks {
        std::function<void()> SelectEventType;
        std::function<void(int)> StoreFiberData;
    };
    EditDlg(model::Workspace& ws, const view::EventOrderState& ev, std::int16_t& selEventType, Hooks hooks,
            const ui::WindowLook& look, QWidget* owner);

    QGroupBox* EditFrame = nullptr;
    std::array<QRadioButton*, 4> EditFunc{};
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOK_Click();

private:
    model::Workspace& ws_;
    const view::EventOrderState& ev_;
    std::int16_t& sel_;
    Hooks hooks_;
};

}  // namespace dialogs
