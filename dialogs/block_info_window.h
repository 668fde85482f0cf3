// The "Block Information" window: the current trace's header blocks on four
// tab pages (general, supplier, fixed 1/2 and 2/2) in one grid of labels,
// read only.
#pragma once

#include <array>

#include "dialogs/core/block_info_rules.h"
#include "ui/form_dialog.h"

class QLabel;
class QTabBar;

namespace dialogs {

class GenInfo : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    GenInfo(model::Workspace& ws, const BlockInfoContext& ctx, const ui::WindowLook& look, QWidget* owner);

    QTabBar* infoTab = nullptr;
    std::array<QLabel*, kBlockRows> mess{};
    std::array<QLabel*, kBlockRows> koron{};
    std::array<QLabel*, kBlockRows + 1> info{};
    QPushButton* CmdOK = nullptr;

    // Fills the grid with page 1 to 4; any other page shows "page error."
    // and closes the window.
    void ShowBlockPage(int page);

private:
    BlockInfoContext ctx_;
};

}  // namespace dialogs
