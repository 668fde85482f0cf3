/*
 * Builds one grid of caption, colon and value labels when the dialog is created and refills it
 * whenever a tab is chosen, so switching pages moves no widget. The texts and the choice of
 * visible rows come from the free function in dialogs/core/block_info_rules; the dialog copies
 * them into its labels. Both sides share kBlockRows, and the value column has one label more, for
 * a line without a caption.
 */
#include "dialogs/block_info_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace dialogs {

using namespace ui::design;

namespace {

constexpr int kRowTop = 660;
constexpr int kPitch = 285;
constexpr int kLineHeight = 225;
constexpr int kTallRow = 6;  // info(6) is four lines high

// Rows after the tall one move down by 4 x 225 - 285 + 60 = 675 twips. Row 6 starts at 2370 and
// ends at 3270, so row 7 at 3330 leaves a gap of 60.
int RowTop(int i) { return kRowTop + i * kPitch + (i > kTallRow ? 4 * kLineHeight - kPitch + 60 : 0); }

}  // namespace

GenInfo::GenInfo(model::Workspace& ws, const BlockInfoContext& ctx, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "GenInfo", 8400, RowTop(kBlockRows) + kPitch + 660, ui::kFormFlagsNoClose),
      ctx_(ctx) {
    setWindowTitle(S(3701));
    const int bottom = RowTop(kBlockRows) + kPitch;

    infoTab = ui::design::Make<QTabBar>(this, N("infoTab"), 120, 120, 8160, 375);
    infoTab->setExpanding(false);
    for (int n : {3702, 3716, 3724, 3746}) infoTab->addTab(S(n));
    for (int i = 0; i < kBlockRows; ++i) {
        const int top = RowTop(i);
        mess[i] = Label(this, ArrayName("mess", i), 240, top, 2760, kLineHeight);
        koron[i] = Label(this, ArrayName("koron", i), 3000, top, 120, kLineHeight, QStringLiteral(":"));
        info[i] = Label(this, ArrayName("info", i), 3180, top, 5040, i == kTallRow ? 4 * kLineHeight : kLineHeight);
    }
    info[kTallRow]->setWordWrap(true);
    info[kTallRow]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    info[kBlockRows] = Label(this, ArrayName("info", kBlockRows), 3180, RowTop(kBlockRows), 5040, kLineHeight);
    CmdOK = ui::design::Button(this, N("CmdOK"), 3540, bottom + 120, 1215, 375, "");
    CmdOK->setText(S(3715));
    CmdOK->setDefault(true);

    FinishLoad();
    for (QLabel* l : info) l->setFont(look.ListFont);
    // The tab strip's own font: the dialog face, not bold, at the window
    // size in effect (a stored size the screen cannot hold is not).
    QFont tabFont = look.DlgFontForWindowSize();
    tabFont.setBold(false);
    infoTab->setFont(tabFont);

    answer_ = model::DlgChanged;
    infoTab->setCurrentIndex(0);
    // The first page is filled directly: tab 0 is already current and the signal is not connected
    // until below.
    ShowBlockPage(PageGeneral);

    // Tab indexes start at 0 and pages at 1, so the order of the addTab calls must follow
    // BlockPageKind.
    connect(infoTab, &QTabBar::currentChanged, this, [this](int index) { ShowBlockPage(index + 1); });
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void GenInfo::ShowBlockPage(int page) {
    bool valid = false;
    // The namespace is needed because the member of the same name hides the free function.
    const BlockPage p = dialogs::ShowBlockPage(ws_, ctx_, page, &valid);
    if (!valid) {
        platform::MsgBox(QStringLiteral("page error."), platform::MsgButtons::OK, platform::MsgIcon::None, QString(),
                         this);
        reject();
        return;
    }
    for (int i = 0; i < kBlockRows; ++i) {
        const BlockRow& r = p.Rows[i];
        mess[i]->setText(r.Caption);
        info[i]->setText(r.Value);
        mess[i]->setVisible(r.Shown);
        koron[i]->setVisible(r.Shown && !r.Heading);
        info[i]->setVisible(r.Shown && !r.Heading);
    }
    // The extra line under row 11 has its own flag, so it must be set on every page or the general
    // page's text would stay.
    info[kBlockRows]->setText(p.Info12);
    info[kBlockRows]->setVisible(p.Info12Shown);
}

}  // namespace dialogs
