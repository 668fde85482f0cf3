// The fibre-end view's panels in the main window: the four members of a
// dispersion set (FrmFiberEnd), the graph commands (CmdCD, which stay shown
// in the graph views) and the set's file name line (LblCDfilename,
// LblWdmFileName, shown in both views). Built hidden into the hosts the
// window reserves; controls carry the names the rest of the program uses.
#pragma once

#include <QObject>
#include <array>

#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/links.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace dispersion {

class FiberEndPanel : public QObject {
    Q_OBJECT
public:
    explicit FiberEndPanel(const mainwindow::DispersionHosts& hosts);

    void SetCaptions(int langOffset);
    void SetMenuState(const mainwindow::MenuModel& menu);

    QGroupBox* FrmFiberEnd = nullptr;
    std::array<QLabel*, 4> Lbltitle{};
    std::array<QLabel*, 4> LblFibEndNo{};
    std::array<QRadioButton*, 4> OptWaveLength{};
    QFrame* LineWLcolor = nullptr;
    std::array<QLabel*, 4> LblFiberEnd{};
    std::array<QLabel*, 4> LblFiberUnit{};
    std::array<QLabel*, 4> LblIOR{};
    std::array<QCheckBox*, 4> ChkInvalid{};
    std::array<QPushButton*, 3> CmdCD{};
    QLabel* LblCDfilename = nullptr;
    QLabel* LblWdmFileName = nullptr;
};

}  // namespace dispersion
