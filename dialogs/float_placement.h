// Where a floating window goes: the placement it leaves in the settings when
// it closes, and what its default place beside the main window reads of the
// main window.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

#include "mainwindow/core/startup_rules.h"

class QWidget;

namespace dialogs {

// In twips: left and top of the frame (as move() places it), width and
// height of the client area (as resize() sets it).
struct FloatPlacement {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// Held while a floating window brings itself back to the normal state, so
// that its resize handling does nothing meanwhile.
class SizingHold {
public:
    virtual ~SizingHold() = default;
    virtual void HoldSizing(bool on) = 0;
};

// The window's normal placement. A maximised or minimised window is brought
// back to normal first, with `hold` on meanwhile and off afterwards.
FloatPlacement NormalPlacement(QWidget& window, SizingHold& hold);

// The main window in global pixels: its frame, its title and menu bar (from
// the frame's top to the bottom of its menu bar), what its frame adds to its
// client area (taken for a floating window's frame too), and the screens.
struct MainWindowPlace {
    QRect Frame;
    QRect MenuBar;
    QSize FrameExtra{0, 0};
    QSize PrimaryScreen;
    std::vector<QRect> Screens;
};
MainWindowPlace PlaceOfMainWindow(const QWidget* main);

// The frame of a floating window that has no stored place
// (mainwindow::FloatingWindowFrame over the main window as it stands).
QRect DefaultFloatFrame(QSize size, const QWidget* main, mainwindow::BesideMain side, bool resizable);

}  // namespace dialogs
