// The main window's marker spins: the frame with its caption and the three
// spins that move the current marker. The menu state places the frame where
// the multi-fibre results stand. The window owns the panel.
#pragma once

#include <QObject>
#include <array>

class QGroupBox;
class QLabel;
class QWidget;

namespace platform {
class SpinButton;
}

namespace mainwindow {

class MarkerMovePanel : public QObject {
public:
    // Builds the controls on `form`; `owner` deletes the panel.
    MarkerMovePanel(QWidget* form, QObject* owner);

    void SetCaptions(int langOffset);

    QGroupBox* FrmMarker = nullptr;
    QLabel* MarkerMoveLabel = nullptr;
    std::array<platform::SpinButton*, 3> MarkerMove{};
};

}  // namespace mainwindow
