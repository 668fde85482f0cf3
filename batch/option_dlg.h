// The "Option" dialog: how printed and copied graphs look, how event values
// are written in clipboard texts and text files, what the T.Loss column adds
// up and its caption, and a few operating choices, on six pages with a
// preview each of the first five. OK and Apply store into the settings block
// in memory and refresh the main window; the settings file is written at
// shut-down.
#pragma once

#include <array>
#include <cstdint>

#include "batch/core/option_rules.h"
#include "model/model_fwd.h"
#include "ui/form_dialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabBar;

namespace mainwindow {
class DialogHost;
class TraceDisplay;
}  // namespace mainwindow
namespace platform {
class SpinButton;
}

namespace batch {

class FiberSet;
class OptionPreview;

class OptionDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    // ini: the settings block it stores into; the main window's screen is
    // refreshed after a store, and every fibre of the multi-fibre set
    // searched again when a stored change asks for it.
    OptionDlg(model::Workspace& ws, model::SettingsBlock& ini, mainwindow::TraceDisplay& display,
              mainwindow::DialogHost& dialogs, const ui::WindowLook& look, FiberSet& fibers, QWidget* owner);

    // The tab strip and the panels: OptPanel(0) the graph pages, OptPanel(1)
    // the text pages and "Other", OptPanel(2) the T.Loss page, OptPanel(4) the
    // sample table of the text pages.
    QTabBar* OptionTab = nullptr;
    std::array<QWidget*, 5> OptPanel{};
    std::array<QGroupBox*, 13> Frame{};
    // Pages 0 and 1.
    std::array<QRadioButton*, 2> Optcolor{};
    std::array<QRadioButton*, 2> OptBcolor{};
    std::array<QCheckBox*, 3> ChkWaveform{};
    QLabel* LblFname = nullptr;
    QComboBox* CmbFname = nullptr;
    OptionPreview* ItemG = nullptr;
    // Pages 2 and 3.
    std::array<QRadioButton*, 2> OptiSplice{};
    std::array<QLabel*, 2> OptiSL{};
    std::array<QFrame*, 2> OptiSC{};
    std::array<QRadioButton*, 3> OptCalc{};
    QLineEdit* OptCalcText = nullptr;
    std::array<QRadioButton*, 3> OptEnd{};
    QLineEdit* OptEndText = nullptr;
    std::array<QRadioButton*, 2> OptMark{};
    OptionPreview* SampleTable = nullptr;  // OptPanel(4)
    // Page 4.
    std::array<QRadioButton*, 4> Optitem{};
    QLabel* OptitemL = nullptr;
    QFrame* OptitemC = nullptr;
    QLineEdit* OptTLossName = nullptr;
    std::array<QRadioButton*, 3> Optst{};
    std::array<QCheckBox*, 2> Check1{};
    std::array<QLabel*, 2> Check1Label{};
    std::array<QFrame*, 2> Check1C{};
    OptionPreview* ItemG2 = nullptr;
    // Page 5.
    std::array<QRadioButton*, 4> OptClick{};
    QLineEdit* Text1 = nullptr;
    platform::SpinButton* SpinButton1 = nullptr;
    std::array<QCheckBox*, 3> ChkSpliceErr{};
    // Buttons.
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    OptionWork Work;
    int CurPage = 0;
    int UpdatingFlag = 0;

    void LoadINI();
    void SaveINI();
    void DispVal();
    void DispItem();
    void ShowPage(int page);
    void ItemChanged();
    void SetDlgFonts();

    void CmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void OptionTab_Click();
    void Optcolor_Click(int k);
    void OptBcolor_Click(int k);
    void ChkWaveform_Click(int k);
    void CmbFname_Click();
    void OptiSplice_Click(int k);
    void OptCalc_Click(int k);
    void OptCalcText_Change();
    void OptEnd_Click(int k);
    void OptEndText_Change();
    void OptMark_Click(int k);
    void OptItem_Click(int k);
    void Optst_Click(int k);
    void Check1_Click(int k);
    void OptTLossName_Change();
    void OptClick_Click(int k);
    void ChkSpliceErr_Click(int k);
    void Text1_Change();
    void SpinButton1_SpinDown();
    void SpinButton1_SpinUp();
    // Whether the caption width filter lets a typed character through.
    bool OptTLossName_KeyPress(const QString& typed);

    // Esc and Cancel: nothing is stored, and the pending re-search mark is
    // put back to what it was when the dialog opened or at its last Apply.
    void reject() override;

private:
    void BuildPrintPages(QWidget* panel);
    void BuildTextPages(QWidget* panel);
    void BuildTLossPage(QWidget* panel);
    void SetCaptions();
    void Connect();
    void ShowPrintPage();
    void ShowClipGraphPage();
    void ShowClipTextPage();
    void ShowTextOutPage();
    void ShowTLossPage();
    void ShowOtherPage();
    void ShowGraphPage(bool print);
    void ShowTextPage(int index);
    void ShowPanels(int panel, bool textFrames);
    // The T.Loss page's controls as the rules read them, and back.
    TLossControls TLoss() const;
    void SetTLoss(const TLossControls& c);
    void MarkReSearch();
    // A start or connection clicked by hand: "Custom" is selected and its
    // click applies the caption rule, also when it was selected already.
    void SelectCustomTLoss();
    // The page's colour mode stored; a change marks the dialog changed.
    void SetGraphColor(std::int16_t mode);
    // The index of the per-output fields the page edits.
    int PageIndex() const { return CurPage >= 2 ? CurPage - 2 : CurPage; }
    // A text choice of the text pages (the text for a value that cannot be
    // calculated, the fibre-end text): option 0 its preset text, 1 no text,
    // 2 the text typed into its box, which typing selects.
    static void ShowTextChoice(const QString& text, const QString& preset, const std::array<QRadioButton*, 3>& options,
                               QLineEdit* box);
    void TextChoiceClicked(int k, const QString& preset, const QLineEdit* box, QString& text);
    void TextChoiceTyped(const std::array<QRadioButton*, 3>& options, const QLineEdit* box, QString& text);
    QString S(int n) const;

    model::SettingsBlock& ini_;
    mainwindow::TraceDisplay& display_;
    mainwindow::DialogHost& dialogs_;
    FiberSet& fibers_;
    // The re-search mark of the entry in effect as Cancel puts it back.
    std::int16_t updateKept_ = 0;
};

}  // namespace batch
