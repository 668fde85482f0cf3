#include "print/text_clip.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>

#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace print {

using ui::design::Make;
using ui::design::N;

TextClip::TextClip(int langOffset, bool batchText, const ui::WindowLook& look, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint), lang_(langOffset) {
    setObjectName(N("TextClip"));
    setModal(true);
    // 2655 x 2010 twips outside, less the caption bar.
    resize(ui::design::Px(2655), ui::design::Px(1650));
    ChkHead = Make<QCheckBox>(this, N("ChkHead"), 240, 120, 2175, 300);
    ChkData = Make<QCheckBox>(this, N("ChkData"), 240, 480, 2175, 300);
    ChkWave = Make<QCheckBox>(this, N("ChkWave"), 240, 840, 2175, 300);
    CmdOk = Make<QPushButton>(this, N("CmdOk"), 120, 1200, 1140, 375);
    CmdOk->setDefault(true);
    CmdCancel = Make<QPushButton>(this, N("CmdCancel"), 1380, 1200, 1140, 375);
    SetCaptions(batchText);
    ui::FinishDialogLoad(*this, look, owner);
    setEnabled(false);
}

void TextClip::SetCaptions(bool batchText) {
    auto S = [this](int n) { return platform::LoadResString(lang_ + n); };
    ChkHead->setText(S(5802));
    ChkData->setText(S(5803));
    ChkWave->setText(S(5804));
    CmdCancel->setText(S(5806));
    setWindowTitle(S(batchText ? 2614 : 5801));
    CmdOk->setText(S(batchText ? 5807 : 5805));
}

void TextClip::Form_Unload() {
    setVisible(false);
    setEnabled(false);
}

void TextClip::closeEvent(QCloseEvent* e) {
    Form_Unload();
    QDialog::closeEvent(e);
}

}  // namespace print
