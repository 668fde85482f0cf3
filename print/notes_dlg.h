// The notes dialog: the five note lines of the printed page's head, stored
// in the settings on OK.
#pragma once

#include <array>

#include "model/model_fwd.h"
#include "ui/form_dialog.h"

class QLabel;
class QLineEdit;

namespace print {

class NotesDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    NotesDlg(model::Workspace& ws, model::SettingsBlock& ini, const ui::WindowLook& look, QWidget* owner);

    std::array<QLabel*, 5> TitleLabel{};
    std::array<QLineEdit*, 5> NoteText{};
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOk_Click();

private:
    model::SettingsBlock& ini_;
};

}  // namespace print
