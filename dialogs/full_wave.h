// The full waveform window: the whole current trace at a fixed overall scale
// with a dotted grid, a yellow rectangle around the part the main view
// shows, and a line at the main window's cursor. Dragging the rectangle's
// handle pans the main view. A tool window owned by the main window; it
// stays in the top layer while it is open.
#pragma once

#include <QPointF>
#include <QRect>

#include "dialogs/float_placement.h"
#include "dialogs/floating_window.h"
#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

class QFrame;

namespace platform {
class PictureBox;
}
namespace dialogs {

class FullWave : public FloatingWindow, private SizingHold {
    Q_OBJECT
public:
    // The designed client size in pixels, before the size mode.
    static constexpr int kDesignedWidth = 340;
    static constexpr int kDesignedHeight = 440;

    FullWave(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look, QWidget* parent);

    // The load step: caption, size mode, placement, the picture, the open
    // flag, then shown, drawn and put on top.
    void Form_Load();
    // Sizes the picture to the client area and redraws it; nothing while
    // this or the main window is minimised or the redraw request is up.
    void Form_Resize() override;

    // Grid, whole trace and region rectangle, from a cleared picture;
    // nothing drawn while minimised or without a client area.
    void FullWaveDraw();
    // Places the cursor line, or hides it in the tables with no event shown.
    void FullWaveCursor();
    // Places the region rectangle and its handle from the main view.
    void FullWaveDispReg();

    // The pan: a press notes the grab point (user units) and starts
    // dragging the handle; the release over the picture drops it there.
    void Wave_MouseDown(QPointF user);
    void Wave_DragDrop(QWidget* source, QPointF user);

    // The controls, named as the window's design names them.
    platform::PictureBox* Wave = nullptr;
    QWidget* DispReg = nullptr;
    QWidget* ViewWindow = nullptr;
    QFrame* SelLine = nullptr;

    // The grab point of the current drag, in the picture's user scale.
    float DragX = 0.0f;
    float DragY = 0.0f;

protected:
    // The unload step: back to the normal state, placement stored, closed.
    void closeEvent(QCloseEvent* e) override;

private:
    QPointF ToUser(QPoint pixel) const;
    void SizeWave();
    bool Drawable() const;
    // The overview's redraw request holds off the resize handling.
    void HoldSizing(bool on) override;

    bool dragging_ = false;
    QPoint dragFrom_;
    QRect handleHome_;
};

// The refresh the main window announces: when the window is open, the full
// drawing if the redraw request is up, then the cursor line; the request is
// cleared in every case.
void FullWaveRefresh(const AnalysisWindowContext& ctx);
// The region rectangle after every full redraw of the main view, when the
// window is open.
void FullWaveDispReg(const AnalysisWindowContext& ctx);

}  // namespace dialogs
