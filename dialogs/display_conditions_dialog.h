// The "Display Conditions" dialog: the distance unit, the level resolution,
// the cursor mode and the date format of the whole program, with an example
// of today's date in the chosen format. OK stores the changed settings,
// tells the main window which changed, and recomputes the unit formats.
#pragma once

#include <QDate>
#include <array>
#include <functional>

#include "dialogs/core/display_conditions_rules.h"
#include "ui/form_dialog.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace mainwindow {
class AnalysisWindowHost;
struct MainSettingsState;
}  // namespace mainwindow

namespace dialogs {

class DispDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    // The cursor mode and the date format are the settings'; the change
    // mask and the position readout the window's. today: the date the
    // example shows.
    DispDlg(model::Workspace& ws, mainwindow::MainSettingsState& settings, mainwindow::AnalysisWindowHost& window,
            const QDate& today, const ui::WindowLook& look, QWidget* owner);

    std::array<QGroupBox*, 4> Frame{};
    std::array<QRadioButton*, 5> OptUnit{};
    std::array<QRadioButton*, 2> OptLevel{};
    std::array<QRadioButton*, 2> OptCursor{};
    std::array<QRadioButton*, 3> OptFmt{};
    QLabel* ExLabel = nullptr;
    QLabel* FmtLabel = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

    void ShowDateExample(int index);
    void CmdOK_Click();

    // What OK changed (DispChangeMaskOf's bits); 0 until then.
    std::int16_t ChangeMask() const { return changeMask_; }

private:
    // The settings as the options show them.
    DisplayConditions Chosen() const;

    mainwindow::MainSettingsState& settings_;
    mainwindow::AnalysisWindowHost& window_;
    QDate today_;
    std::int16_t changeMask_ = 0;
};

}  // namespace dialogs
