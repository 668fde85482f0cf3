// The "Sampling Information" window: the acquisition conditions of the
// current trace, or of traces A and B side by side in the both-ends mode;
// read only.
#pragma once

#include <array>

#include "dialogs/core/sampling_info_rules.h"
#include "ui/form_dialog.h"

class QFrame;
class QLabel;

namespace dialogs {

class InfoDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    InfoDlg(model::Workspace& ws, int dateFormat, const ui::WindowLook& look, QWidget* owner);

    // Column A: TitleLabel(0..26) and InfoLabel(0..12); column B:
    // TitleLabel(27..53) and InfoLabel(13..25). In a column, label 0 is its
    // heading, 1..13 the row captions and 14..26 their colons.
    std::array<QLabel*, 54> TitleLabel{};
    std::array<QLabel*, 2 * kSamplingRows> InfoLabel{};
    std::array<QFrame*, 2> TitleLine{};
    QPushButton* CmdOk = nullptr;

    // Fills the value labels from `first` (0 or 13) with the record's values.
    void DispSamplingInfo(const model::TraceRecord& rec, int first);

private:
    int dateFormat_;
};

}  // namespace dialogs
