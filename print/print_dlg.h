// The print dialog: the print format and the content options of the printed
// trace page, stored in the settings on OK; with the caption "Batch Print"
// its Expand options say which state of the current trace a batch print
// applies to every file. OK with Notes ticked edits the notes first.
#pragma once

#include <array>
#include <cstdint>

#include "model/model_fwd.h"
#include "print/core/expand_options.h"
#include "ui/form_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace print {

class PrintDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    PrintDlg(model::Workspace& ws, model::SettingsBlock& ini, ExpandOptions& expand, const ui::WindowLook& look,
             QWidget* owner);

    QGroupBox* PrnFrame = nullptr;
    std::array<QRadioButton*, 3> OptMode{};
    QCheckBox* ChkNote = nullptr;
    QCheckBox* ChkHead = nullptr;
    QCheckBox* ChkEvcom = nullptr;
    QCheckBox* ChkLM = nullptr;
    QGroupBox* ExpandFrame = nullptr;
    QCheckBox* ChkMode = nullptr;
    QCheckBox* ChkFix = nullptr;
    QCheckBox* ChkIOR = nullptr;
    QCheckBox* ChkScreen = nullptr;
    QCheckBox* ChkHori = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;
    // "Output file:" and the PDF file the page goes to; made by
    // ShowOutputFile.
    QLabel* LblOutputFile = nullptr;

    // The activation logic, once per load (showing the dialog runs it).
    void Form_Activate();
    void OptMode_Click(int index);
    void ChkFix_Click();
    void CmdOk_Click();
    // The help topic of the dialog's variant (set on activation).
    int HelpContextID() const;
    // Says where the pages go when the printer writes a PDF file: a label
    // under the content options, the Expand frame moved down below it.
    // Nothing for an empty name (a system printer).
    void ShowOutputFile(const QString& file);

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool IsPlain() const;
    void FitExpandCaptions();
    void FitNoteRows();

    model::SettingsBlock& ini_;
    ExpandOptions& expand_;
    bool activated_ = false;
};

// The check box value as stored: 0 unchecked, 1 checked, 2 grayed; and back.
std::int16_t CheckValue(const QCheckBox* box);
void SetCheckValue(QCheckBox* box, int value);

}  // namespace print
