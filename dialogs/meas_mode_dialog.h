// The measurement mode dialog: emulation with up to eight traces, both ends
// (two traces of one fibre combined) or multi-fibre. It offers only the
// choices the state allows, takes or asks for waveforms A and B, refuses a
// pair whose sampling does not match, and answers DlgChanged for a changed
// mode; the main window then switches the mode.
#pragma once

#include <array>

#include "dialogs/choice_dialog.h"
#include "dialogs/core/meas_mode_rules.h"

class QGroupBox;
class QRadioButton;

namespace dialogs {

class SelectDlg : public ChoiceDialog {
    Q_OBJECT
public:
    SelectDlg(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look, QWidget* parent);

    // The load step: captions, size, fonts, centred over the main window,
    // the answer "cancelled" and the options showing the mode in effect.
    void Form_Load();

    void ShowDispMode(std::int16_t mode);
    void OptMode_Click(int index);
    // Applies the choice; also run without the dialog being shown.
    void CmdOk_Click();
    void cmdCancel_Click();

    // The option buttons as they stand.
    ModeOptions Options() const;

    QGroupBox* ModeFrame = nullptr;
    QGroupBox* WaveFrame = nullptr;
    std::array<QRadioButton*, 2> OptMode{};
    std::array<QRadioButton*, 2> OptWave{};

protected:
    void showEvent(QShowEvent* e) override;

private:
    void SetOptions(const ModeOptions& o);
};

}  // namespace dialogs
