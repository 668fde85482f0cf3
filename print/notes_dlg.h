// The notes dialog: the five note lines of the printed page's head, stored
// in the settings on OK.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace model {
class Workspace;
struct SettingsBlock;
}  // namespace model
namespace ui {
class WindowLook;
}

namespace print {

class NotesDlg : public QDialog {
    Q_OBJECT
public:
    NotesDlg(model::Workspace& ws, model::SettingsBlock& ini, const ui::WindowLook& look, QWidget* owner);

    std::array<QLabel*, 5> TitleLabel{};
    std::array<QLineEdit*, 5> NoteText{};
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOk_Click();

private:
    model::Workspace& ws_;
    model::SettingsBlock& ini_;
};

}  // namespace print
