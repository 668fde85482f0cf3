// The limit handlers of the multi-fibre panel: the out-of-limit file list
// (SetErrorFile and its clicks, the ErrorON ribbon), the limit labels with
// the panel limit's dialog and text, the fibre list Files100, the loss
// method label, Set Limit (the per-event limits) and Show Result (the
// out-of-limit window).
#pragma once

#include <QObject>

#include "filesets/core/panel_limit.h"
#include "filesets/out_of_limit_list.h"
#include "filesets/set_window_parts.h"

namespace filesets {

class FiberCursor;
class FiberSet;
class MultiFiberPanel;

class FiberLimits : public QObject, public OutOfLimitLines {
public:
    // Connects the panel's controls; cursor switches fibres as the link
    // does, keeping the out-of-limit list's selection.
    FiberLimits(MultiFiberPanel& panel, FiberSet& fibers, FiberCursor& cursor, const SetWindowParts& win);

    // Rebuilds ErrorFile from the current results and the panel limit.
    void SetErrorFile();
    // A mouse release over limit(index): button 1 left, 2 right, 4 middle.
    void LimitLabelClick(int index, int button, int shift, float x, float y);
    // The item of a new measurement judged by the limit in effect; its text
    // follows, without the dialog.
    void ApplyLimitItem(std::int16_t item);
    void ErrorFile_Click();
    void Files100_Click(int listIndex);
    void ErrorON_MouseUp(int button);
    void SetLimit_Click();
    void ShowResult_Click();
    // The out-of-limit window's lines: every fibre checked against the
    // per-event limits.
    std::vector<ErrorLine> CheckLimits() override;
    // A line of the out-of-limit window: its fibre made current, its event
    // row selected and the item option of its code chosen.
    void ShowOutOfLimit(int fiber, const QString& code) override;

    // The panel limit in effect (the set's item and limit words).
    PanelLimit CurrentLimit() const;

private:
    void ShowLimitText();
    void SelectOptItem(int index);
    void RefreshEventList();

    MultiFiberPanel& panel_;
    FiberSet& fibers_;
    FiberCursor& cursor_;
    const SetWindowParts win_;
};

}  // namespace filesets
