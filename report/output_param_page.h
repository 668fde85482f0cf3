// The report wizard's third page: output media, plots and report kind, the
// per-wavelength thresholds, IOR and warnings, the sites and patch cords,
// error handling and fibre naming; Execute stores the settings, checks the
// workbook template, asks for the workbook or the printer and hands over to
// the job.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "report/core/output_param_rules.h"
#include "report/core/report_settings.h"
#include "report/core/wizard_rules.h"
#include "report/wizard_page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace report {

class ReportState;
struct WizardHost;

class ReportOutputParamDlg : public WizardPage {
    Q_OBJECT
public:
    ReportOutputParamDlg(ReportState& st, WizardHost& host);
    ~ReportOutputParamDlg() override;

    // Prepares the lists, tabs and site B for the set-up, checks the stored
    // thresholds and loads every control.
    void InitReportOutputParamDlg();
    void LoadPageValues();
    void StorePageValues();
    void ShowWaveTab();
    void StoreWaveTab();
    // The strip's current tab changed (click, arrow key or wheel): the boxes
    // go into the wavelength they show and show the new one; a focused box
    // whose value fails its range check keeps the strip on its tab.
    void TabStripWaveSetting_Click(int index);

    // The range check of a box: false (the range message shown, the focus
    // kept) for a bad value.
    bool CheckBox(QLineEdit* box);
    // The range check of the focused numeric box; true when none has focus.
    bool CheckFocusedBox();

    void Execute();
    void Prior();
    using WizardPage::Cancel;
    // Answer: Again when Execute stopped before the job; UnloadRequested
    // also by Execute.

    std::array<ReportWaveSettingRec, 4> WorkWaveSetting{};  // 1..3
    int CurWaveTab = 1;
    bool SettingFlag = false;
    int LastTracesPerPage = 0;
    int LastReportKind = 0;
    std::array<QString, 2> LoadedSiteName;
    std::array<QString, 2> LastSiteText;

    std::array<QRadioButton*, 2> OutputMedia{};
    QCheckBox* ChkTracePlot = nullptr;
    QComboBox* CmbTracePlot = nullptr;
    QCheckBox* ChkReportOutput = nullptr;
    QComboBox* CmbReportOutput = nullptr;
    QTabBar* TabStripWaveSetting = nullptr;
    QCheckBox* ChkAnlyzeBefor = nullptr;
    QLineEdit* ETSpliceLoss = nullptr;
    QLineEdit* ETReturnLoss = nullptr;
    QLineEdit* ETFiberEnd = nullptr;
    QCheckBox* ChkIORtoEach = nullptr;
    QLineEdit* ETIorvalue = nullptr;
    std::array<QCheckBox*, 5> ChkWarn{};  // splice, return, fibre, total, total return
    std::array<QLineEdit*, 5> ETWarn{};
    QCheckBox* ChkEventInfoofRefFiberAllfile = nullptr;
    QLabel* FiberLossUnit = nullptr;
    std::array<QRadioButton*, 2> OptUseFile{};
    std::array<QRadioButton*, 2> OptUseRefFaiber{};
    std::array<QRadioButton*, 2> OptSpecify{};
    std::array<QLineEdit*, 2> ETSiteText{};
    std::array<QCheckBox*, 2> ChkMeasuredPtchcode{};
    std::array<QLabel*, 2> LblNo1{};
    std::array<QLineEdit*, 2> TEPachEventNO{};
    std::array<QLabel*, 2> LblNo2{};
    QComboBox* CmbOperationiferror = nullptr;
    QComboBox* CmbSelectItemFiberName = nullptr;
    QLabel* LblInitial = nullptr;
    QLineEdit* ETInitial = nullptr;
    QCheckBox* ChkKeepFileList = nullptr;
    QCheckBox* ChkOutputFiberNameFilleNameMapping = nullptr;
    QPushButton* PrevButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void ExecuteSteps();
    QLineEdit* MakeBox(QWidget* parent, const char* name, NumBox kind, int l, int t, int w, int h);
    void ApplySiteSource(int i);
    void SiteTextChanged(int i);
    void AnalyzeClicked();
    void RefEventsClicked();
    void BoxEnabledByCheck();
    void TracePlotClicked();
    void TracePlotChosen();
    void ReportOutputClicked();
    void ReportOutputChosen();
    void FiberNameChosen();
    void PatchCordClicked(int i);
    int ReportKindIndex(int kind) const;
    QString ChooseOutput(bool& chosen);

    std::array<NumBox, 16> boxKinds_{};
    std::array<QLineEdit*, 16> boxes_{};
    int boxCount_ = 0;
};

}  // namespace report
