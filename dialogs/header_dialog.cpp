/*
 * Lays out the header form in evenly spaced rows, fills it from the workspace and stores it on OK.
 * LoadHeader keeps what it read in setup_, and CmdOK_Click compares the boxes with that copy and
 * hands it to StoreHeader along with the new values.
 */
#include "dialogs/header_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/field_box.h"
#include "dialogs/modal_dialogs.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace dialogs {

using namespace ui::design;

namespace {

// Rows of the form: the flag list, then the nine single boxes, then the
// comment's second line under its first.
constexpr int kTop = 180;
constexpr int kPitch = 390;
constexpr int kBoxLeft = 1800;
constexpr int kBoxWidth = 5160;

}  // namespace

GenPara::GenPara(model::Workspace& ws, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "GenPara", 7200, kTop + 11 * kPitch + 660) {
    setWindowTitle(S(3817));

    // String numbers in row order, the flag list's caption first. They end at row 9, so the second
    // comment line in row 10 has no caption of its own.
    static const int captions[10] = {3808, 3809, 3813, 3814, 3815, 3816, 3802, 3803, 3807, 3810};
    for (int i = 0; i < 10; ++i)
        mess[i] = Label(this, ArrayName("mess", i), 120, kTop + i * kPitch + 30, 1620, 255, LabelText(S(captions[i])));
    DatFlag = ui::design::Make<QComboBox>(this, N("DatFlag"), kBoxLeft, kTop, 3000, 315);
    // Row 0 belongs to the flag list, so box i stands in row i + 1: Param[0] is at 180 + 390 =
    // 570, beside mess[1] at 600.
    for (int i = 0; i < kHeaderTexts; ++i)
        Param[i] =
            ui::design::Make<QLineEdit>(this, ArrayName("Param", i), kBoxLeft, kTop + (i + 1) * kPitch, kBoxWidth, 315);
    const int buttons = kTop + 11 * kPitch + 120;
    CmdOK = OkButton("CmdOK", 2040, buttons, 1215, 3811);
    CmdCancel = CancelButton("CmdCancel", 3900, buttons, 1215, 3812);

    FinishLoad();
    for (QLineEdit* box : Param) box->setFont(look.ListFont);

    LoadHeader();

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
}

void GenPara::LoadHeader() {
    const int LangOffset = ws_.LangOffset;
    // The four flag names are consecutive strings, 9107 to 9110 above the language offset. They
    // must be in the list before an index can be selected.
    for (int k = 0; k < 4; ++k) DatFlag->addItem(platform::LoadResString(LangOffset + 9107 + k));
    setup_ = dialogs::LoadHeader(ws_);
    // The record keeps an invalid flag until OK stores the one selected.
    if (setup_.FlagInvalid)
        platform::MsgBox(InvalidDataFlagMessage(setup_.StoredFlag), platform::MsgButtons::OK, platform::MsgIcon::None,
                         QString(), this);
    DatFlag->setCurrentIndex(setup_.FlagIndex);
    for (int i = 0; i < kHeaderTexts; ++i) {
        Param[i]->setText(setup_.Texts[i]);
        LimitFieldBox(Param[i], kHeaderMaxChars, kHeaderSpan);
    }
    for (int i : {kHeaderOwner, kHeaderCustomer}) {
        Param[i]->setEnabled(setup_.OwnerCustomerInUse);
        // The caption of box i is mess[i + 1], because mess[0] labels the flag list.
        mess[i + 1]->setEnabled(setup_.OwnerCustomerInUse);
    }
}

void GenPara::CmdOK_Click() {
    std::array<QString, kHeaderTexts> texts;
    for (int i = 0; i < kHeaderTexts; ++i) texts[i] = Param[i]->text();
    // Decides just whether the wait cursor appears; StoreHeader runs either way.
    const bool writes = texts != setup_.Texts || DatFlag->currentIndex() != setup_.FlagIndex;
    if (writes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents();
    }
    StoreHeader(ws_, setup_, DatFlag->currentIndex(), texts);
    // Override cursors form a stack, so the restore depends on the same condition as the set.
    if (writes) QApplication::restoreOverrideCursor();
    // OK reports a change even when the fields are as they were loaded.
    answer_ = model::DlgChanged;
    accept();
}

}  // namespace dialogs
