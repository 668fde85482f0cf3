// What the main window does for the dispersion views' layouts: menu items
// by array and index, groups of controls shown or hidden, the marker frame,
// the scale and shift frame, the set's file name line and the pointers.
// The graph frame's mouse is the pointer's routine.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

#include "mainwindow/topic_roles.h"
#include "mainwindow/core/dispersion_layout_host.h"
#include "mainwindow/window_picture_over_controls.h"
#include "mainwindow/wave_mouse.h"

class QLabel;
class QWidget;

namespace mainwindow {

struct WindowContext;

// What the dispersion layouts run of the window and its topics: a
// control's rectangle in the window's coordinates by its name (null without
// it), and the graph frame's mouse move.
class DispersionLayoutRoutines {
public:
    virtual ~DispersionLayoutRoutines() = default;
    virtual QRect ControlRect(const QString& name) = 0;
    virtual void FrmGraph_MouseMove() = 0;
};

// DispersionLayoutRoutines over who does them: the window's picture, which
// finds a control by name, and the waveform's pointer.
class DispersionLayoutRoutineSet final : public DispersionLayoutRoutines {
public:
    DispersionLayoutRoutineSet(WindowPictureOverControls& picture, WaveMouse& pointer)
        : picture_(picture), pointer_(pointer) {}
    QRect ControlRect(const QString& name) override { return picture_.ControlRect(name); }
    void FrmGraph_MouseMove() override { pointer_.FrmGraph_MouseMove(); }

private:
    WindowPictureOverControls& picture_;
    WaveMouse& pointer_;
};

// The controls the dispersion layouts move, as the window built them: the
// marker frame, the multi-fibre results' host the frame stands over in the
// fibre-end view, the host of the set's file name line, and the index of
// refraction labels that take the custom pointer.
struct DispersionLayoutControls {
    QWidget* MarkerFrame = nullptr;
    QWidget* FiberResultHost = nullptr;
    QWidget* FileNameHost = nullptr;
    std::array<QLabel*, 3> IorLabels{};
};

// The dispersion layouts' host over the window's context and its controls
// by name, the menus' items and the controls it moves.
class DispersionLayoutHostOverWindow : public DispersionLayoutHost {
public:
    DispersionLayoutHostOverWindow(WindowContext& ctx, DispersionLayoutRoutines& window, MenuItemSwitches& menuItems,
                                   const DispersionLayoutControls& controls)
        : ctx_(ctx), window_(window), menuItems_(menuItems), controls_(controls) {}
    void FrmGraph_MouseMove() override { window_.FrmGraph_MouseMove(); }
    void SetMenuItemVisible(MenuArray menu, int index, bool visible) override;
    void SetMenuItemEnabled(MenuArray menu, int index, bool enabled) override;
    bool MenuItemEnabled(MenuArray menu, int index) override;
    void SetControlsVisible(LayoutControls group, bool visible) override;
    void PlaceDispersionMarkerFrame(bool graphView, bool visible) override;
    void SetScaleButtonState() override;
    void ShowScaleOffsetRow() override;
    QRect AnchorRect(LayoutAnchor anchor) override;
    void PlaceDispersionFileName(QPoint title, QPoint name) override;
    void SetWavePointerDefault() override;
    void SetIorLabelsCustomPointer() override;

private:
    WindowContext& ctx_;
    DispersionLayoutRoutines& window_;
    MenuItemSwitches& menuItems_;
    const DispersionLayoutControls controls_;
};

}  // namespace mainwindow
