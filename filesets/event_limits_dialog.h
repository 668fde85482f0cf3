// The pass/fail limits dialog: the eight per-event limits of the settings
// (splice and return loss of every event, total return loss and total loss
// of the fibre, each lower and upper, each switched on by its check box)
// and whether the fibre-end event is judged too.
#pragma once

#include <array>

#include "model/model_fwd.h"
#include "ui/form_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace filesets {

class EventLimitsDialog : public ui::FormDialog {
public:
    EventLimitsDialog(model::SettingsBlock& ini, int langOffset, const ui::WindowLook& look, QWidget* owner);

    std::array<QGroupBox*, 2> Frame1{};
    std::array<QLineEdit*, 8> Value{};
    std::array<QCheckBox*, 8> Check{};
    std::array<QLabel*, 4> Label2{};
    std::array<QLabel*, 8> Less{};
    QCheckBox* Check1 = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOK_Click();

private:
    model::SettingsBlock& ini_;
};

// Shows the dialog over the owner; true when OK stored the limits (the
// caller then checks every fibre and refreshes the event list).
bool ShowEventLimitsDialog(model::SettingsBlock& ini, int langOffset, const ui::WindowLook& look, QWidget* owner);

}  // namespace filesets
