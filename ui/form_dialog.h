// The base of the programs' fixed-size modal forms: the window (a title bar,
// a close box unless the form turns it off, a size in twips), captions from
// the string table in the form's language, the OK and Cancel buttons most
// forms end with, and the load steps once the controls are placed.
// WorkspaceDialog adds the workspace the edit dialogs read and write.
#pragma once

#include <QDialog>
#include <initializer_list>

#include "model/dialog_answer.h"

class QPushButton;

namespace model {
class Workspace;
}

namespace ui {

class WindowLook;

inline constexpr Qt::WindowFlags kFormFlags =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
inline constexpr Qt::WindowFlags kFormFlagsNoClose =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

class FormDialog : public QDialog {
public:
    // The form's answer once it is closed: DlgChanged after an OK that took
    // effect, DlgCancelled otherwise.
    model::DlgResult Answer() const { return answer_; }

protected:
    // name: the object name; width and height of the client area in twips.
    FormDialog(int langOffset, const WindowLook& look, QWidget* owner, const char* name, int width, int height,
               Qt::WindowFlags flags = kFormFlags);

    // String n of the string table in the form's language.
    QString S(int n) const;
    // The default button, 375 twips high, with caption string n.
    QPushButton* OkButton(const char* name, int left, int top, int width, int caption);
    // A button, 375 twips high, with caption string n, that closes the form.
    QPushButton* CancelButton(const char* name, int left, int top, int width, int caption);
    // The load steps (FinishDialogLoad over the owner), then the list font on
    // the controls given.
    void FinishLoad(std::initializer_list<QWidget*> listFont = {});

    const WindowLook& look_;
    QWidget* const owner_;
    const int langOffset_;
    model::DlgResult answer_ = model::DlgCancelled;
};

class WorkspaceDialog : public FormDialog {
protected:
    WorkspaceDialog(model::Workspace& ws, const WindowLook& look, QWidget* owner, const char* name, int width,
                    int height, Qt::WindowFlags flags = kFormFlags);

    // FinishLoad, and the form's answer is "cancelled" until OK says more.
    void FinishEdit(std::initializer_list<QWidget*> listFont = {});

    model::Workspace& ws_;
};

}  // namespace ui
