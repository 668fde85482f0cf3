// The base of the four floating windows over the main window (full
// waveform, difference waveform, event and landmark information): a tool
// window, deleted when closed, built over the workspace, the windows' context
// (analysis_window_context.h) and the window look, with its entry in the
// floating windows' table. A resize, the restore of a minimised window and a
// move to another screen run Form_Resize.
#pragma once

#include <QWidget>
#include <cstdint>

#include "dialogs/analysis_window_context.h"
#include "model/model_fwd.h"
#include "ui/floating_windows.h"
#include "ui/ui_fwd.h"

namespace dialogs {

class SizingHold;

class FloatingWindow : public QWidget {
protected:
    // name: the object name; entry: the window's place in the floating
    // windows' table (ui::FloatingWindowIndex).
    FloatingWindow(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look, QWidget* parent,
                   Qt::WindowFlags flags, const char* name, int entry);

    ui::FloatingWindowEntry& Entry() const;
    // The shown flag off, unless a newer window has taken the entry.
    void LeaveEntry() const;
    // The frame's top-left, in twips, as the settings keep it.
    void StoreFrameTopLeft(std::int32_t& left, std::int32_t& top) const;
    // The normal placement (NormalPlacement with `hold`), in twips.
    void StoreNormalPlacement(SizingHold& hold, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                              std::int32_t& height);

    // What a resize redoes; nothing for a window that does not lay itself out.
    virtual void Form_Resize() {}
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

    model::Workspace& ws_;
    const AnalysisWindowContext ctx_;
    const ui::WindowLook& look_;

private:
    const int entry_;
};

// The window of the entry as its class while the entry is shown; else nullptr.
template <class Window>
Window* ShownWindow(const ui::FloatingWindows& windows, int entry) {
    const ui::FloatingWindowEntry& e = windows[entry];
    return e.ShownFlag == 0 ? nullptr : qobject_cast<Window*>(e.Window.data());
}

}  // namespace dialogs
