// The graph views' panels in the main window: the approximation formula and
// reference wavelength selectors, the graph with its axes and cursor
// (FrmGraph), the cursor results (FrmCDResult), the scale and unit frames
// (FrmScale, FrmCDUnit) and the return to the fibre-end view
// (CmdBackToOTDR). Built hidden into the hosts the window reserves; controls
// carry the names the rest of the program uses.
#pragma once

#include <QFont>
#include <QObject>
#include <array>

#include "mainwindow/core/display_rules.h"
#include "mainwindow/core/links.h"
#include "ui/ui_fwd.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace platform {
class PictureBox;
class SpinButton;
}  // namespace platform
namespace mainwindow {
class DispersionLayoutHost;
}

namespace dispersion {

class CDGraphPanel : public QObject {
    Q_OBJECT
public:
    CDGraphPanel(const mainwindow::DispersionHosts& hosts, mainwindow::DispersionLayoutHost& layout);

    void SetCaptions(int langOffset);
    // The cursor result's title and the axis caption of the unit: wavelength
    // in nm, or frequency in THz.
    void SetUnitCaptions(int langOffset, bool thz);
    // The axis captions take the dialog font's size and weight in a face of
    // their own.
    void SetControlFonts(const ui::WindowLook& look, int langOffset);
    void SetMenuState(const mainwindow::MenuModel& menu);
    // The formula box as wide as its widest formula needs, so the chosen one
    // shows whole; it and its host grow to the right where they are narrower.
    void FitFormulaBox();
    // The vertical axis values, bottom up; texts wider than their labels
    // (large or signed values) take a smaller size of the labels' font.
    void SetGraphValues(const std::array<QString, 6>& texts);
    // After the window was sized: the cursor value keeps a white background
    // over the graph.
    void Load();

    QLabel* LblAproxFomula = nullptr;
    QComboBox* CboAproxFormula = nullptr;
    QLabel* LblRefWavelength = nullptr;
    QComboBox* CboRefWavelength = nullptr;
    QGroupBox* FrmGraph = nullptr;
    platform::PictureBox* PicGraph = nullptr;
    QFrame* LinCursor = nullptr;
    std::array<QLabel*, 6> LblCDGraphVal{};
    std::array<QLabel*, 4> LblCDGraphWaveLength{};
    QLabel* LblCDGraphCaptionH = nullptr;
    platform::PictureBox* PicCDGraphCaptionV = nullptr;
    QLabel* LblCDGraphUnit = nullptr;
    QLabel* lvlCDwavemarker = nullptr;
    QScrollBar* HscGraph = nullptr;
    QGroupBox* FrmCDResult = nullptr;
    std::array<QRadioButton*, 3> OptCDResult{};
    QLabel* LblCDWavelentghTitle = nullptr;
    QLabel* LblTotalDispTitle = nullptr;
    QLabel* LblFiberLengthTitle = nullptr;
    QLabel* LblZeroDispTitle = nullptr;
    QLabel* LblCDWavelength = nullptr;
    std::array<QLabel*, 6> LblCDResult{};
    QLabel* LblCDWL = nullptr;
    QLabel* LblCDIOR = nullptr;
    QGroupBox* FrmScale = nullptr;
    QLabel* LblScale = nullptr;
    QLabel* LblScaleValue = nullptr;
    std::array<platform::SpinButton*, 2> SpnScale{};
    QGroupBox* FrmCDUnit = nullptr;
    std::array<QRadioButton*, 2> OptCDUnit{};
    QPushButton* CmdBackToOTDR = nullptr;

private:
    // The vertical caption's font as designed, before the window's fonts.
    QFont captionFont_;
    // The back caption at the largest size of its font that fits the button
    // as it is now.
    void FitBackCaption();
    // The fonts the window gives the back button and the axis values.
    QFont backFont_;
    QFont valueFont_;
};

}  // namespace dispersion
