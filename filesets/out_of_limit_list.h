// "Out of Limit": every value of the fibre set outside the per-event limits,
// one line each, fibre by fibre; a click on a line makes its fibre current
// and shows its event, a double click also closes the window.
#pragma once

#include <QDialog>
#include <vector>

#include "filesets/core/limit_check.h"
#include "ui/ui_fwd.h"

class QListWidget;
class QPushButton;

namespace filesets {

// What the window lists and where a line leads: the lines of the limit
// check, run when the window is activated, and a clicked line's fibre and
// code shown in the main window.
class OutOfLimitLines {
public:
    virtual ~OutOfLimitLines() = default;
    virtual std::vector<ErrorLine> CheckLimits() = 0;
    virtual void ShowOutOfLimit(int fiber, const QString& code) = 0;
};

class OutOfLimitList : public QDialog {
public:
    OutOfLimitList(int langOffset, const ui::WindowLook& look, QWidget* owner, OutOfLimitLines& lines);

    QListWidget* LB = nullptr;
    QPushButton* CmdClose = nullptr;

    // Runs the check and fills the list (the window's activation).
    void Activate();
    // A click on line `row` (-1: on no line); a double click.
    void LB_Click(int row);
    void LB_DblClick(int row);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    OutOfLimitLines& source_;
    std::vector<ErrorLine> lines_;
    bool activated_ = false;
    // Set once a click closes the window: the release that ends a double
    // click is no further click.
    bool closing_ = false;
};

void ShowOutOfLimitList(int langOffset, const ui::WindowLook& look, QWidget* owner, OutOfLimitLines& lines);

}  // namespace filesets
