// The landmark information window: the current trace's landmarks, one row a
// landmark (a one-row grid of nine cells with a comment line under it), ten
// rows at a time with a scroll bar beyond ten. A fixed-size tool window
// owned by the main window; it stays in the top layer while it is open.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dialogs/floating_window.h"

class QLabel;
class QScrollBar;

namespace platform {
class FlexGrid;
}
namespace dialogs {

class LMinfo : public FloatingWindow {
    Q_OBJECT
    // What the main window resets when the trace shown changes: the scroll
    // bar's value and the landmark count the window was built for.
    Q_PROPERTY(int Scrl READ ScrlValue WRITE SetScrlValue)
    Q_PROPERTY(int lmnum READ LandmarkCount WRITE SetLandmarkCount)

public:
    LMinfo(model::Workspace& ws, const ui::WindowLook& look, const AnalysisWindowContext& ctx, QWidget* parent);

    // The load step: captions, size mode, the height taken with one row,
    // fonts, placement, the open flag, the rows built, shown on top.
    void Form_Load();
    // Moves the rows by the rows the scroll value advanced and shows the
    // eleven from the value on.
    void Scrl_Change();

    // Sizes the window to n landmarks (at most 99) and makes and fills rows
    // 0 .. n - 1, removing any beyond.
    void BuildRows(std::int32_t n);
    // Fills row r from landmark r, its position first following its event.
    void LMinfoSetRow(int r);
    // Before the landmark editor's store is shown: rows 1 .. count - 1
    // hidden, the scroll bar back at its minimum, row 0 shown, and the other
    // rows removed.
    void TakeRowsDown(std::int32_t count);

    int ScrlValue() const;
    void SetScrlValue(int value);
    int LandmarkCount() const { return lmnum; }
    void SetLandmarkCount(int n) { lmnum = n; }

    // The row pitch in pixels.
    int RowPitch() const;

    std::array<QLabel*, 11> Info{};
    std::vector<platform::FlexGrid*> NoInfo;
    std::vector<QLabel*> Comment;
    QScrollBar* Scrl = nullptr;

    // The landmark count the window was built for.
    std::int32_t lmnum = 0;
    // The scroll value at which the rows were last placed.
    std::int16_t CurPos = 0;
    // LMinfoState(1): the last row whose controls exist.
    std::int16_t LastRow = 0;

protected:
    // The unload step: hidden, the extra rows removed, placement stored.
    void closeEvent(QCloseEvent* e) override;

private:
    platform::FlexGrid* MakeGrid(int index);
    QLabel* MakeComment(int index);
    // The outer width in twips that the landmark count asks for, less the
    // window's frame as it stands.
    void ApplyWidth();

    std::int32_t widthTwips_ = 0;
    int commentBottom_ = 0;  // the first row's comment's bottom as loaded, pixels
};

}  // namespace dialogs
