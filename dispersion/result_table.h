// The dispersion result table: delay, dispersion and slope at every channel
// of a frequency grid plan or of the user's own grid, copied to the clipboard
// or written as a CSV file. Modal; Close is the only way out.
#pragma once

#include <array>

#include "dispersion/core/dispersion_state.h"
#include "dispersion/core/freq_plans.h"
#include "dispersion/leave_check.h"
#include "ui/form_dialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace mainwindow {
class DialogHost;
}
namespace platform {
class FlexGrid;
}

namespace dispersion {

class ResultTable : public ui::FormDialog, private BoxChecks {
    Q_OBJECT
public:
    // state: the plan and the user's grid, which outlive the window.
    ResultTable(const model::Workspace& ws, DispersionState& state, mainwindow::DialogHost& dialogs,
                const ui::WindowLook& look, QWidget* owner);
    ~ResultTable() override;

    QComboBox* CboITU = nullptr;
    platform::FlexGrid* GrdResult = nullptr;
    QGroupBox* FraCustom = nullptr;
    QLabel* LblFreqInterval = nullptr;
    QLabel* LblFreqStart = nullptr;
    QLabel* LblFreqEnd = nullptr;
    QLineEdit* TxtFreqInterval = nullptr;
    QLineEdit* TxtFreqStart = nullptr;
    QLineEdit* TxtFreqEnd = nullptr;
    QLabel* LblFreqIntervalUnit = nullptr;
    QLabel* LblFreqStartUnit = nullptr;
    QLabel* LblFreqEndUnit = nullptr;
    QPushButton* CmdSet = nullptr;
    QPushButton* CmdCopy = nullptr;
    QPushButton* CmdOutput = nullptr;
    QPushButton* CmdClose = nullptr;

    void SetCustomEnabled();
    bool SetCustomParameter();
    bool AdjustCustomParameter(std::int16_t& mode);
    bool CheckFreqInterval();
    bool CheckFreqStart();
    bool CheckFreqEnd();
    // False when the formula cannot be fitted (8112 shown; the grid keeps
    // its header row only and Copy and Output stay disabled).
    bool CalcResultTable();
    void FillResultGrid();

    void CboITU_Click();
    void CmdSet_Click();
    void CmdCopy_Click();
    void CmdOutput_Click();

    // The box accepted last: 1 spacing, 2 start, 3 end.
    std::int16_t LastEdited = 3;
    const ResultTableRows& Rows() const { return rows_; }

public slots:
    // Esc does nothing: Close is the only way out.
    void reject() override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The boxes' checks by id: 1 spacing, 2 start, 3 end.
    bool CheckBox(int id) override;
    void BoxAccepted(int id) override { LastEdited = static_cast<std::int16_t>(id); }
    void Warn(int text);
    void SetBoxes(double spacing, double start, double end);

    const model::Workspace& ws_;
    DispersionState& state_;
    mainwindow::DialogHost& dialogs_;
    ResultTableRows rows_;
    LeaveCheck* leave_ = nullptr;
};

}  // namespace dispersion
