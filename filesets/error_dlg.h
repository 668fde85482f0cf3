// "Out of Limit": every value of the fibre set outside the per-event limits,
// one line each, fibre by fibre; a click on a line makes its fibre current
// and shows its event, a double click also closes the window.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "filesets/core/limit_check.h"

class QListWidget;
class QPushButton;

namespace ui {
class WindowLook;
}

namespace filesets {

class ErrorDlg : public QDialog {
public:
    // `check` runs the limit check and gives the lines when the window is
    // activated; `show` takes a clicked line's fibre and code.
    ErrorDlg(int langOffset, const ui::WindowLook& look, QWidget* owner, std::function<std::vector<ErrorLine>()> check,
             std::function<void(int, const QString&)> show);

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
    std::function<std::vector<ErrorLine>()> check_;
    std::function<void(int, const QString&)> show_;
    std::vector<ErrorLine> lines_;
    bool activated_ = false;
    // Set once a click closes the window: the release that ends a double
    // click is no further click.
    bool closing_ = false;
};

void ShowErrorDlg(int langOffset, const ui::WindowLook& look, QWidget* owner,
                  std::function<std::vector<ErrorLine>()> check, std::function<void(int, const QString&)> show);

}  // namespace filesets
