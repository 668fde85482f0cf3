// The landmark editor: the landmark of the current event (code, longitude
// and latitude, correction factor, sheath marks and their unit, mode field
// diameter, comment), added at the end of the landmark table or edited in
// place. OK stores it only when every box is accepted, and then refreshes the
// open landmark information window.
#pragma once

#include <array>
#include <cstdint>

#include "dialogs/core/landmark_rules.h"
#include "ui/form_dialog.h"
#include "ui/ui_fwd.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace dialogs {

class AnalysisWindowRequests;

class LMset : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    // requests: where OK announces the stored table, for the open landmark
    // window to rebuild its rows.
    LMset(model::Workspace& ws, AnalysisWindowRequests& requests, const ui::WindowLook& look, QWidget* owner);

    std::array<QLabel*, 10> mess{};
    QComboBox* Code = nullptr;
    QComboBox* Unit = nullptr;
    std::array<QLineEdit*, kLandmarkBoxes> Param{};
    std::array<QLabel*, 2> D{};
    std::array<QLabel*, 2> min{};
    std::array<QLabel*, 4> fromto{};
    QLabel* Per = nullptr;
    QLabel* um = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdOK_Click();
    const LandmarkSetup& Setup() const { return setup_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LoadLandmark();
    void Param_Change(int index);

    AnalysisWindowRequests& requests_;
    LandmarkSetup setup_;
    // The text each sheath box had before its last accepted change, which a
    // refused change puts back.
    std::array<QString, kLandmarkBoxes> keyText_;
    bool changing_ = false;
};

}  // namespace dialogs
