// The difference waveform window: the difference of the two traces of the
// difference pair (slot 202) over the main view's distance window, within
// +-2^n dB (n 0..8) around the difference at the main window's cursor, with
// a cursor line, the levels of the range's top, centre and bottom, and the
// cursor's distance and difference. A tool window owned by the main window;
// it stays in the top layer while it is open.
#pragma once

#include <array>

#include "dialogs/core/diff_wave_rules.h"
#include "dialogs/float_placement.h"
#include "dialogs/floating_window.h"
#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

class QFrame;
class QLabel;
class QPushButton;

namespace platform {
class PictureBox;
}
namespace dialogs {

class DiffWave : public FloatingWindow, private SizingHold {
    Q_OBJECT
public:
    DiffWave(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look, QWidget* parent);

    // The load step: captions, font, placement, the open flag, the range at
    // +-1 dB, the stored size, then laid out, drawn, shown and put on top.
    void Form_Load();
    // Lays the controls out for the client area and redraws; nothing while
    // this or the main window is minimised or while the window sets its own
    // size or state.
    void Form_Resize() override;

    // Finds the cursor, centres the range on it when it is in view, draws
    // the difference and the cursor line, then the buttons and labels.
    // Without a difference pair the picture stays empty and the cursor
    // labels show no value.
    void DiffWaveDraw();
    void DiffWaveDispVal();
    void DiffWaveZoomButtons();
    // V-IN and V-OUT: half or double the range and redraw.
    void DiffWaveVIn();
    void DiffWaveVOut();
    void DiffWaveScaleInit();
    // Every control in the dialog font's face and weight at the window
    // size's point size (8.999 at Small).
    void DiffWaveSetFont();

    // The controls, named as the window's design names them.
    platform::PictureBox* Wave = nullptr;
    QFrame* SelLine = nullptr;
    std::array<QLabel*, 5> DataLabel{};
    QPushButton* CmdIn = nullptr;
    QPushButton* CmdOut = nullptr;

    // The range and the cursor as last drawn, and the design scaled to the
    // window size and the layout taken from it at load.
    DiffScale Scale;
    DiffCursor Cursor;
    DiffWaveGeometry Design = DiffWaveDesign();
    DiffLayoutValues DiffLayout{};

protected:
    // The unload step: back to the normal state, placement stored, closed.
    void closeEvent(QCloseEvent* e) override;

private:
    bool HasPair() const;
    void Apply(const DiffWaveGeometry& g);
    // The redraw request at -1 holds off the resize handling.
    void HoldSizing(bool on) override;
};

// The refresh the main window announces: redraws the open window when it is
// not minimised and its redraw request is 1 (which stays 1); with the window
// closed the request is cleared.
void DiffWaveRefresh(const AnalysisWindowContext& ctx);

}  // namespace dialogs
