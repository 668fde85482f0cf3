/*
 * Builds the shell of a modal form in stages: the constructor sets name, modality and size, the
 * derived form places its controls, and FinishLoad or FinishEdit then runs the shared load steps.
 * Controls created after that call miss the caption fitting.
 */
#include "ui/form_dialog.h"

#include <QPushButton>

#include "model/workspace.h"
#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace ui {

FormDialog::FormDialog(int langOffset, const WindowLook& look, QWidget* owner, const char* name, int width, int height,
                       Qt::WindowFlags flags)
    : QDialog(owner, flags), look_(look), owner_(owner), langOffset_(langOffset) {
    setObjectName(design::N(name));
    setModal(true);
    resize(design::Px(width), design::Px(height));
}

QString FormDialog::S(int n) const { return platform::ResString(langOffset_, n); }

// Nothing is connected to the click here, unlike in CancelButton, so the form itself decides what
// OK does.
QPushButton* FormDialog::OkButton(const char* name, int left, int top, int width, int caption) {
    QPushButton* b = design::Button(this, design::N(name), left, top, width, 375, "");
    b->setText(S(caption));
    b->setDefault(true);
    return b;
}

QPushButton* FormDialog::CancelButton(const char* name, int left, int top, int width, int caption) {
    QPushButton* b = design::Button(this, design::N(name), left, top, width, 375, "");
    b->setText(S(caption));
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
    return b;
}

void FormDialog::FinishLoad(std::initializer_list<QWidget*> listFont) {
    FinishDialogLoad(*this, look_, owner_);
    // Must follow FinishDialogLoad, which sets the dialog font on every child and would overwrite
    // the list font.
    for (QWidget* w : listFont) w->setFont(look_.ListFont);
}

WorkspaceDialog::WorkspaceDialog(model::Workspace& ws, const WindowLook& look, QWidget* owner, const char* name,
                                 int width, int height, Qt::WindowFlags flags)
    : FormDialog(ws.LangOffset, look, owner, name, width, height, flags), ws_(ws) {}

void WorkspaceDialog::FinishEdit(std::initializer_list<QWidget*> listFont) {
    FinishLoad(listFont);
    // Drops any answer set before this point, so closing without OK reads as cancelled.
    answer_ = model::DlgCancelled;
}

}  // namespace ui
