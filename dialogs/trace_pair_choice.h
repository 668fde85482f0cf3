// The trace pair choice: two of the eight loaded traces, either waveforms A
// and B of the both-ends mode (modal; OK stores the pair and closes) or the
// pair of the difference waveform (modeless; OK makes the difference and
// opens the difference window, and while that window is open every newly
// completed pair is applied at once).
#pragma once

#include <array>

#include "dialogs/choice_dialog.h"
#include "dialogs/core/trace_pair_rules.h"

class QCheckBox;

namespace dialogs {

class SelWave : public ChoiceDialog {
    Q_OBJECT
public:
    SelWave(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look, QWidget* parent);

    // The load step: captions, size, fonts, centred over the main window,
    // the open flag, then the boxes of the eight slots with the pair checked.
    void Form_Load();

    // A box changed; ignored while ChkReady is 0 (the window's own changes).
    void ChkWave_Click(int index);
    void CmdOK_Click();
    void cmdCancel_Click();

    std::array<QCheckBox*, 8> ChkWave{};

    PairChoice Pair;
    std::int16_t ChkReady = 0;
    // The purpose, read at load: 1 the both-ends pair, 0 the difference pair.
    std::int16_t Purpose = 0;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // Makes the difference of the pair and shows it; with `opening` the
    // difference window is opened when it is closed. False (after message
    // 8111) when the traces do not overlap or the library made nothing;
    // the previous difference then stays.
    bool ApplyDifferencePair(bool opening);
};

}  // namespace dialogs
