/*
 * Lets the user edit the note lines kept in the settings. The constructor builds one label and one
 * edit box per line and fills the boxes from the stored bytes; CmdOk_Click writes them all back,
 * marks the answer as changed and closes the dialog. Until then the settings are not touched here.
 * The dialog holds a reference to them, so they must outlive it.
 */
#include "print/notes_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace print {

using ui::design::ArrayName;
using ui::design::N;

NotesDlg::NotesDlg(model::Workspace& ws, model::SettingsBlock& ini, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "NotesDlg", 8775, 3615), ini_(ini) {
    setWindowTitle(S(4901));
    // kNotesLines must not exceed the five slots of TitleLabel and NoteText.
    for (int r = 0; r < model::kNotesLines; ++r) {
        const int top = 240 + r * 480;
        TitleLabel[r] = ui::design::Label(this, ArrayName("TitleLabel", r), 120, top, 1020, 300);
        // Titles are consecutive texts, so row 2 shows 4906.
        ui::design::SetText(TitleLabel[r], S(4904 + r));
        NoteText[r] = ui::design::Make<QLineEdit>(this, ArrayName("NoteText", r), 1200, top - 30, 7440, 345);
        NoteText[r]->setMaxLength(model::kNotesLineLength);
        TitleLabel[r]->setBuddy(NoteText[r]);
    }
    CmdOk = OkButton("CmdOk", 5880, 3000, 1215, 4902);
    CmdCancel = CancelButton("CmdCancel", 7320, 3000, 1215, 4903);

    FinishLoad();
    for (QLineEdit* box : NoteText) box->setFont(look.ListFont);
    for (int r = 0; r < model::kNotesLines; ++r) {
        // Blanks at the end are dropped, so a line of nothing but blanks gives an empty box;
        // leading and inner blanks stay.
        QString line = model::ByteToStr2(ini.Notes[r], model::kNotesLineLength);
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        NoteText[r]->setText(line);
    }

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
}

void NotesDlg::CmdOk_Click() {
    for (int r = 0; r < model::kNotesLines; ++r)
        model::StrToByte2(NoteText[r]->text(), ini_.Notes[r], model::kNotesLineLength);
    answer_ = model::DlgChanged;
    accept();
}

}  // namespace print
