// The waveform's popup under the right button: the popup menu, the fibre-end
// dialog it may choose, and the questions that confirm a position before a
// marker, the fibre end or the zero cursor moves there.
#pragma once

#include <QString>
#include <cstdint>

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;

// What a position question moves: a marker (or the fibre-end marker), or
// the zero cursor.
enum class PositionAsked { Marker, Zero };

// Shows the waveform's popup (the view controls' ShowWavePopupMenu) and the
// position questions; Fiber End chosen runs the dialog commands' fibre-end
// dialog.
class WavePopup : public PositionQuestion {
public:
    WavePopup(WindowContext& ctx, ViewCommands& view, WindowMenuCommands& dialogs)
        : ctx_(ctx), view_(view), dialogs_(dialogs) {}

    // The popup with its answer unused (Auto Zoom).
    void Show();
    // The popup at position `raw`. False when it was closed without an item
    // or Fiber End was chosen: on the both-ends tabs the end position is set
    // at `raw` and the fibre-end dialog runs as an automatic setting. True
    // when a position question follows.
    bool ChoosePosition(double raw);
    // The question for what moves to `p`: true for OK.
    bool Confirm(PositionAsked what, std::int32_t p);
    bool AskPosition(const QString& text) override;

private:
    WindowContext& ctx_;
    ViewCommands& view_;
    WindowMenuCommands& dialogs_;
};

}  // namespace mainwindow
