// The role of the main window toward the multi-fibre sets: the refreshes
// when a set is read or another fibre chosen, the fibre list Files100,
// the view's event order and what the limits read.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "view/core/event_order.h"

namespace mainwindow {

class MultiFiberView {
public:
    virtual ~MultiFiberView() = default;
    // What the multi-fibre engine asks of the window when it reads a set
    // and switches fibres: the parameter panel and the scales from the
    // current trace, the redraw of fibre k (the one current before) and the
    // current fibre with the back buffer copied onto the waveform, the marker
    // offset reset, and the "No Wave Data" label hidden. (The full waveform
    // window's redraw request is FloatingWindowHost::FullWaveRedraw.)
    virtual void DispParameter() = 0;
    virtual void InitScale() = 0;
    virtual void DrawWave100Current(int k) = 0;
    virtual void ResetMarkerOffset() = 0;
    virtual void HideNoWaveLabel() = 0;
    // The refresh of a batch-printed trace shown in the window's current
    // display (start, scales, vertical offset): ranges, unit format,
    // parameters, waveform, the event list and markers in the event-table
    // views, the marker offset and the screen.
    virtual void ScreenDisplay() = 0;
    // The fibre list Files100: emptied, a name added, an item selected by
    // code with the list's Tag set to `tag` meanwhile (its Click then does
    // nothing).
    virtual void Files100Clear() = 0;
    virtual void Files100AddItem(const QString& name) = 0;
    virtual void Files100Select(int index, const QString& tag) = 0;
    // The view's event order (shown range and rows, the marker range flag).
    virtual view::EventOrderState& EventOrder() = 0;

    // LimitItem, the result the panel limit judges (0 Loss, 1 Fiber Loss,
    // 2 Splice Loss, 3 T.R.Loss), and whether AutoFlag is set (code applies
    // the limit without its dialog).
    virtual std::int16_t& LimitItemWord() = 0;
    virtual bool AutoFlagOn() = 0;
    // The loss method switch of the manual measurement, and whether a click
    // (false) or double click (true) opens a label's dialog.
    virtual void ToggleLsa2Pa() = 0;
    virtual bool ShortCutMatches(bool doubleClick) const = 0;
    // `click` runs with the list index whenever the user picks an item of
    // Files100 while its Tag is empty.
    virtual void ConnectFiles100Click(std::function<void(int)> click) = 0;
};

}  // namespace mainwindow
