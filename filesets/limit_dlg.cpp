/*
 * Edits one panel limit in a modal window. The constructor fills the controls from the limit it is
 * given, and OK gathers them into a LimitEntry that LimitDlgOk accepts or refuses. An accepted
 * limit first lands in the dialog's own Limit; ShowLimitDlg copies it to the caller just when the
 * answer is DlgChanged, so Cancel leaves the caller's limit as it was.
 */
#include "filesets/limit_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/form_design.h"
#include "filesets/limit_windows.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"

namespace filesets {

using namespace ui::design;

LimitDlg::LimitDlg(const PanelLimit& limit, int langOffset, const ui::WindowLook& look, QWidget* owner)
    : ui::FormDialog(langOffset, look, owner, "LimitDlg", 5100, 1620), Limit(limit), langOffset_(langOffset) {
    setWindowTitle(S(4001));

    // The row: check box, lower value, "<", item, "<", upper value, check box.
    Check[0] = Make<QCheckBox>(this, ArrayName("Check", 0), 120, 390, 255, 255);
    Value[0] = Make<QLineEdit>(this, ArrayName("Value", 0), 420, 360, 975, 315);
    Label1[0] = Label(this, ArrayName("Label1", 0), 1440, 390, 180, 255, N("<"), ui::design::kCentre);
    const char* options[] = {"Loss", "Fiber Loss", "TORL"};
    for (int i = 0; i < 3; ++i)
        Option1[static_cast<std::size_t>(i)] =
            Option(this, ArrayName("Option1", i), 1680, 120 + 270 * i, 1560, 255, options[i]);
    // Lies on the same spot as the middle option button (120 + 270 * 1 = 390), so the label and
    // the buttons must not show together.
    Label2[0] = Label(this, ArrayName("Label2", 0), 1680, 390, 1560, 255, N("Sprice Loss"), ui::design::kCentre);
    Label1[1] = Label(this, ArrayName("Label1", 1), 3300, 390, 180, 255, N("<"), ui::design::kCentre);
    Value[1] = Make<QLineEdit>(this, ArrayName("Value", 1), 3540, 360, 975, 315);
    Check[1] = Make<QCheckBox>(this, ArrayName("Check", 1), 4620, 390, 255, 255);
    CmdOK = Button(this, N("CmdOK"), 1200, 1080, 1215, 375, "OK");
    CmdCancel = Button(this, N("CmdCancel"), 2640, 1080, 1215, 375, "Cancel");
    CmdOK->setDefault(true);

    Option1[0]->setText(S(4002));
    Option1[1]->setText(S(4003));
    Option1[2]->setText(S(4007));
    Label2[0]->setText(S(4006));
    CmdOK->setText(S(4004));
    CmdCancel->setText(S(4005));

    FinishLoad();

    // Item numbers and button indexes differ: item 2 is the splice loss, shown as the label, and
    // item 3 belongs to button 2.
    const bool splice = limit.Item == 2;
    for (QRadioButton* o : Option1) o->setVisible(!splice);
    Label2[0]->setVisible(splice);
    if (limit.Item == 0) Option1[0]->setChecked(true);
    if (limit.Item == 1) Option1[1]->setChecked(true);
    if (limit.Item == 3) Option1[2]->setChecked(true);
    // Type is a bit mask: 1 switches the lower limit on, 2 the upper, so 3 ticks both boxes.
    Check[0]->setChecked((limit.Type & 1) != 0);
    Check[1]->setChecked((limit.Type & 2) != 0);
    Value[0]->setText(LimitValueText(limit.Lower));
    Value[1]->setText(LimitValueText(limit.Upper));
    for (std::size_t i = 0; i < 2; ++i) SetUpLimitBox(Value[i], Check[i], true);

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void LimitDlg::CmdOK_Click() {
    LimitEntry e;
    e.Lower = Value[0]->text();
    e.Upper = Value[1]->text();
    e.LowerOn = Check[0]->isChecked();
    e.UpperOn = Check[1]->isChecked();
    // Hidden buttons are passed over, so for the splice loss e.Option keeps the value LimitEntry
    // starts with. LimitDlgOk also gets the old Limit to work from.
    for (int i = 0; i < 3; ++i)
        if (!Option1[static_cast<std::size_t>(i)]->isHidden() && Option1[static_cast<std::size_t>(i)]->isChecked())
            e.Option = i;
    const LimitEntryResult r = LimitDlgOk(e, Limit);
    // A refused entry leaves the window open with Limit and answer_ untouched, so the user can
    // correct the values.
    if (!r.Accepted) {
        platform::MsgBox(platform::ResString(langOffset_, 8029), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QString(), this);
        return;
    }
    Limit = r.Limit;
    answer_ = model::DlgChanged;
    accept();
}

bool ShowLimitDlg(PanelLimit& limit, int langOffset, const ui::WindowLook& look, QWidget* owner) {
    LimitDlg dlg(limit, langOffset, look, owner);
    if (ui::RunForAnswer(dlg) != model::DlgChanged) return false;
    limit = dlg.Limit;
    return true;
}

}  // namespace filesets
