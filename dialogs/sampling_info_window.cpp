/*
 * Builds both columns in one loop, offsetting the label indexes so that column B mirrors column A,
 * then shrinks the window to column A when the state calls for one column. The values come last,
 * one record per column, as strings formatted by the sampling rules. Nothing is written back to
 * the records.
 */
#include "dialogs/sampling_info_window.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace dialogs {

using namespace ui::design;

namespace {

constexpr int kColumnLeft[2] = {120, 4200};
constexpr int kRowTop = 480;
constexpr int kPitch = 240;
constexpr int kValueOffset = 2120;
constexpr int kValueWidth = 1800;
constexpr int kTitleRow = 12;
// Two pitches below the title row leave room for its value on a line of its own: 480 + 14 * 240 +
// 120 = 3960.
constexpr int kOkTop = kRowTop + (kTitleRow + 2) * kPitch + 120;

}  // namespace

InfoDlg::InfoDlg(model::Workspace& ws, int dateFormat, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "InfoDlg", 8160, kOkTop + 375 + 180), dateFormat_(dateFormat) {
    setWindowTitle(S(3901));

    for (int c = 0; c < 2; ++c) {
        const int x = kColumnLeft[c];
        const int t0 = 27 * c;
        const int v0 = kSamplingRows * c;
        TitleLabel[t0] = Label(this, ArrayName("TitleLabel", t0), x, 120, 3840, 240, S(3902 + c));
        TitleLine[c] = ui::design::Make<QFrame>(this, ArrayName("TitleLine", c), x, 375, 3840, 30);
        TitleLine[c]->setFrameShape(QFrame::HLine);
        for (int r = 0; r < kSamplingRows; ++r) {
            const int top = kRowTop + r * kPitch;
            TitleLabel[t0 + 1 + r] = Label(this, ArrayName("TitleLabel", t0 + 1 + r), x, top, 1920, 225, S(3904 + r));
            TitleLabel[t0 + 14 + r] =
                Label(this, ArrayName("TitleLabel", t0 + 14 + r), x + 1980, top, 120, 225, QStringLiteral(":"));
            const bool right = r >= 4 && r <= 6;
            // The title's value goes one pitch below its caption and is 3600 wide instead of 1800,
            // so a long text has twice the room.
            if (r == kTitleRow)
                InfoLabel[v0 + r] = Label(this, ArrayName("InfoLabel", v0 + r), x + 240, top + kPitch, 3600, 225);
            else
                InfoLabel[v0 + r] = Label(this, ArrayName("InfoLabel", v0 + r), x + kValueOffset, top, kValueWidth, 225,
                                          QString(), right ? ui::design::kRight : Qt::AlignLeft);
        }
    }
    CmdOk = OkButton("CmdOk", 3480, kOkTop, 1215, 3917);

    if (!SamplingTwoColumns(ws)) {
        TitleLine[1]->hide();
        for (int i = 27; i < 54; ++i) TitleLabel[i]->hide();
        for (int i = kSamplingRows; i < 2 * kSamplingRows; ++i) InfoLabel[i]->hide();
        // The window ends at the left edge of column B, the button centred.
        resize(TitleLabel[27]->x(), height());
        // Reads width() after the resize above; done earlier, it would centre the button in the
        // two-column window.
        CmdOk->move(width() / 2 - CmdOk->width() / 2, CmdOk->y());
        TitleLabel[0]->setText(S(3925));
    }
    FinishLoad({InfoLabel[kTitleRow], InfoLabel[kSamplingRows + kTitleRow]});

    DispSamplingInfo(*SamplingRecordA(ws), 0);
    // A null record B leaves column B's values empty.
    if (const model::TraceRecord* b = SamplingRecordB(ws)) DispSamplingInfo(*b, kSamplingRows);

    connect(CmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

void InfoDlg::DispSamplingInfo(const model::TraceRecord& rec, int first) {
    // The namespace qualifier is needed: inside the class the member of the same name hides the
    // free function.
    const SamplingColumn c = dialogs::DispSamplingInfo(ws_, rec, dateFormat_);
    for (int r = 0; r < kSamplingRows; ++r) InfoLabel[first + r]->setText(c[r]);
}

}  // namespace dialogs
