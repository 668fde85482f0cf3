// The waveform's popup under the right button: the popup menu, the fibre-end
// dialog it may choose, and the questions that confirm a position before a
// marker, the fibre end or the zero cursor moves there.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "mainwindow/topic_roles.h"

namespace mainwindow {

struct WindowContext;

// What a position question moves: a marker (or the fibre-end marker), or
// the zero cursor.
enum class PositionAsked { Marker, Zero };

// What the waveform's popup answers for the item chosen (-1: none).
model::DlgResult WavePopupAnswer(int index);

// Holds the waveform's popup menu and shows it and the position questions
// (for the dispersion views too); Fiber End chosen runs the dialog commands'
// fibre-end dialog.
class WavePopup : public WavePopupQuestions {
public:
    WavePopup(WindowContext& ctx, WindowMenuCommands& dialogs) : ctx_(ctx), dialogs_(dialogs) {}
    // The popup menu, once the menus are built; none shows before.
    void AttachPopup(std::unique_ptr<PopupMenu> popup) { popup_ = std::move(popup); }

    // The menu: "Position" answers DlgPopupPosition, "Fiber End"
    // DlgPopupFiberEnd, any other item or none DlgChanged; held by the
    // automation, DlgPopupNone.
    model::DlgResult ShowWavePopupMenu() override;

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
    WindowMenuCommands& dialogs_;
    std::unique_ptr<PopupMenu> popup_;
};

}  // namespace mainwindow
