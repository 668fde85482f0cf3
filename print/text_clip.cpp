/*
 * Lets the user choose which sections of a trace go into a text file, then writes the files or, in
 * batch mode, hands the choice to the host. The caller builds the form, attaches the data, sets
 * the entries and their count, and activates it before it is shown; the buttons use the attached
 * pointers unchecked. Activation fills the boxes from the settings, and OK stores them back after
 * the writes have succeeded. The outcome is kept in answer_, not in the dialog's result code.
 */
#include "print/text_clip.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <optional>
#include <stdexcept>

#include "slots/slot_ops.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/trace_output_host.h"
#include "view/core/event_order.h"
#include "model/file_name_field.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/trace_slots.h"
#include "model/workspace.h"
#include "view/core/event_order.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/wait_cursor.h"
#include "print/core/trace_text.h"
#include "ui/file_messages.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"
#include "view/core/event_order.h"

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
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Comes after the controls are made, because the common font and the scaling of the look are
    // applied to them as well as to the form.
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

// Asks the host each time instead of keeping the constructor's flag, which only chose the
// captions. Attach must have been called before.
bool TextClip::Batch() const { return host_->BatchTextChosen(); }

// Finishes with Accepted for Cancel and write errors too, so a caller has to read Answer() and not
// the dialog's result.
void TextClip::Close() {
    Form_Unload();
    done(QDialog::Accepted);
}

void TextClip::SetTextFileName(int n, const QString& path, int slot) {
    // Only the entry number is checked here. A slot that is no display slot is accepted and passed
    // over later, when the files are written.
    if (n < 0 || n > 7) throw std::out_of_range("text file entry");
    TextFileName[static_cast<std::size_t>(n)] = path;
    TextWaveNo[static_cast<std::size_t>(n)] = slot;
}

void TextClip::Form_Activate() {
    answer_ = model::DlgCancelled;
    const model::SettingsBlock& ini = settings_->IniData;
    ChkHead->setChecked(ini.TextHeader == 1);
    ChkData->setChecked(ini.TextEventData == 1);
    ChkWave->setChecked(ini.TextWaveform == 1);
    for (QCheckBox* box : {ChkHead, ChkData, ChkWave}) box->setEnabled(true);
    // Returns before the boxes are matched to the current trace, since a batch choice must not
    // depend on what that trace contains.
    if (Batch()) return;
    if (ws_->CurMeasState().Mode == model::StepMarker || events_->EventDispRange[1] == 0) {
        ChkData->setEnabled(false);
        ChkData->setChecked(false);
    }
    if (ws_->CurWaveRec().HasWaveData == 0) {
        ChkWave->setEnabled(false);
        ChkWave->setChecked(false);
    }
}

void TextClip::CmdOK_Click() {
    model::Workspace& ws = *ws_;
    model::SettingsBlock& ini = settings_->IniData;
    const bool head = ChkHead->isChecked();
    const bool data = ChkData->isChecked();
    const bool wave = ChkWave->isChecked();
    answer_ = model::DlgChanged;
    if (!Batch()) {
        // Held in an optional so the wait cursor can be ended early, before an error box needs the
        // user.
        std::optional<platform::WaitCursor> wait;
        wait.emplace();
        // Set up once for the whole loop: it points at the working trace, and each entry is copied
        // into that trace before it is written.
        print::TraceTextSource src;
        src.Rec = &ws.WorkWaveRec();
        src.Data16 = &ws.Work().Data16;
        src.Units = &ws.Units;
        src.Ini = &ini;
        src.LangOffset = ws.LangOffset;
        src.DateFormat = settings_->DateFormat;
        for (int n = 0; n < TextSaveNum; ++n) {
            // One entry is the current trace, whatever slot it names.
            const int slot = TextWaveNo[static_cast<std::size_t>(n)];
            model::TraceSlot* from = TextSaveNum == 1             ? &ws.Cur()
                                     : model::IsDisplaySlot(slot) ? &ws.Wave(slot)
                                                                  : nullptr;
            // With several entries, one naming a slot that is no display slot is skipped without a
            // message, and the answer stays DlgChanged.
            if (!from) continue;
            // Record, samples and search work are copied together, so the text is not put together
            // from two traces.
            model::CopyWaveInfo(ws.WorkWaveRec(), from->Rec);
            model::CopyWaveData(ws.Work(), *from);
            model::CopySearchWork(model::kSlotWork, TextSaveNum == 1 ? model::kSlotCur : slot);
            const model::TraceRecord& work = ws.WorkWaveRec();
            const QString tracePath = model::FilePathOf(work);
            const int error =
                print::WriteTraceText(TextFileName[static_cast<std::size_t>(n)], tracePath, src, head, data, wave);
            // Stops at the first error. Files of earlier entries stay written, later ones are not
            // tried, and the settings keep their old values.
            if (error != 0) {
                // A failed write is no success for Save As or the batch check.
                answer_ = model::DlgCancelled;
                // Dropped before the box opens, or the user would answer it under a wait cursor.
                wait.reset();
                platform::MsgBox(ui::TextFileErrorText(error, ws.LangOffset), platform::MsgButtons::OK,
                                 platform::MsgIcon::Warning, QString(), this);
                Close();
                return;
            }
        }
    }
    answer_ = model::DlgChanged;
    ini.TextHeader = head ? 1 : 0;
    ini.TextWaveform = wave ? 1 : 0;
    if (Batch()) {
        host_->SetBatchTextSections(head, data, wave);
        ini.TextEventData = data ? 1 : 0;
    } else if (events_->EventDispRange[1] != 0) {
        // With no shown event the box was cleared by the form, not by the user, so the old setting
        // is kept. In marker mode with shown events the cleared box is stored as 0.
        ini.TextEventData = data ? 1 : 0;
    }
    Close();
}

void TextClip::cmdCancel_Click() {
    answer_ = model::DlgCancelled;
    Close();
}

void TextClip::closeEvent(QCloseEvent* e) {
    // Closing by the window leaves answer_ untouched, so it is still the cancelled answer given at
    // activation.
    Form_Unload();
    QDialog::closeEvent(e);
}

}  // namespace print
