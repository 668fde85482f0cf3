// The pass/fail limits dialog: the eight per-event limits of the settings
// (splice and return loss of every event, total return loss and total loss
// of the fibre, each lower and upper, each switched on by its check box)
// and whether the fibre-end event is judged too.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace model {
struct SettingsBlock;
}
namespace ui {
class WindowLook;
}

namespace filesets {

class AutoLimit : public QDialog {
public:
    // `applied` runs after OK stored the limits (the check of every fibre
    // and the event list's refresh).
    AutoLimit(model::SettingsBlock& ini, int langOffset, const ui::WindowLook& look, QWidget* owner,
              std::function<void()> applied);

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
    std::function<void()> applied_;
};

void ShowAutoLimit(model::SettingsBlock& ini, int langOffset, const ui::WindowLook& look, QWidget* owner,
                   std::function<void()> applied);

}  // namespace filesets
