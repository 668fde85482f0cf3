// The base of the two choice dialogs over the main window (the measurement
// mode and the trace pair): a dialog with a title bar and a close box, built
// over the workspace, the windows' context (analysis_window_context.h) and
// the window look, that ends with OK (the default button) and Cancel.
#pragma once

#include <QDialog>
#include <functional>

#include "dialogs/analysis_window_context.h"
#include "model/dialog_answer.h"
#include "model/model_fwd.h"
#include "ui/ui_fwd.h"

class QPushButton;

namespace dialogs {

class ChoiceDialog : public QDialog {
public:
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    // The answer once the dialog is closed: DlgChanged after an OK that
    // took effect, DlgCancelled otherwise.
    model::DlgResult Answer() const { return answer_; }

protected:
    ChoiceDialog(model::Workspace& ws, const AnalysisWindowContext& ctx, const ui::WindowLook& look, QWidget* parent,
                 const char* name);

    // OK and Cancel, `width` wide and 26 pixels high at y; a click runs ok
    // or cancel.
    void AddOkCancel(int okLeft, int cancelLeft, int y, int width, std::function<void()> ok,
                     std::function<void()> cancel);
    // After the scaling: the scaled size fixed, the dialog font on every
    // control, and the dialog centred over the main window.
    void FontAndCentre();

    model::Workspace& ws_;
    const AnalysisWindowContext ctx_;
    const ui::WindowLook& look_;
    model::DlgResult answer_ = model::DlgCancelled;
};

}  // namespace dialogs
