// The multi-fibre panels of the main window, built into the frames the window
// reserves for them: the set's loss results (LossResult100: the current
// fibre, Max and Min, the method, the limit and the out-of-limit files), the
// automatic results of the current fibre (FrmResult, with Show Result and Set
// Limit) and the item the multi-fibre event list shows (EventItem). Controls
// carry the names the rest of the program uses; an index a panel does not
// use holds nullptr. The panels read the shared state as the window does.
#pragma once

#include <QObject>
#include <array>

#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/links.h"
#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace mainwindow {
class TraceDisplay;
struct MainSettingsState;
}  // namespace mainwindow

namespace filesets {

class MultiFiberPanel : public QObject {
    Q_OBJECT
public:
    // Builds the panels into the hosts, each filling its host.
    MultiFiberPanel(const mainwindow::MultiFiberHosts& hosts, const model::Workspace& ws,
                    const mainwindow::MainSettingsState& settings, mainwindow::TraceDisplay& display);

    void SetCaptions();
    void SetControlFonts(const ui::WindowLook& look);
    // Widens the labels to their texts: values at their widest and every
    // caption a label switches between.
    void FitLabels();
    void SetScreenLayout(const mainwindow::LayoutModel& layout);
    void DispManualResult100();
    void DispAutoResult100(const QString& fifthLine, bool masked);
    mainwindow::EventItemControls EventListControls() const;

    QGroupBox* LossResult100 = nullptr;
    std::array<QLabel*, 8> Loss{};
    std::array<QLabel*, 5> FLoss{};
    std::array<QLabel*, 3> L1{};
    QLabel* Lsa2Pa100 = nullptr;
    std::array<QLabel*, 3> limit{};
    QComboBox* ErrorFile = nullptr;
    QToolButton* ErrorON = nullptr;
    // The automatic results of the current fibre continue the numbering of
    // the main window's automatic results: titles 6 to 14, values 5 to 8,
    // units 3 to 5.
    QGroupBox* FrmResult = nullptr;
    std::array<QLabel*, 15> AutoResultTitle{};
    std::array<QLabel*, 9> AutoResultData{};
    std::array<QLabel*, 6> AutoResultUnit{};
    QPushButton* ShowResult = nullptr;
    QPushButton* SetLimit = nullptr;
    QGroupBox* EventItem = nullptr;
    std::array<QRadioButton*, 6> OptItem{};

private:
    void Build(const mainwindow::MultiFiberHosts& hosts);
    void Connect();

    const model::Workspace& ws_;
    const mainwindow::MainSettingsState& settings_;
    mainwindow::TraceDisplay& display_;
};

}  // namespace filesets
