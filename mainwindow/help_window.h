// The help system: a window that shows the help page of a help context
// number. F1 anywhere in the program opens the page of the focused control's
// context, or of its window's when the control has none.
#pragma once

#include <QWidget>

class QApplication;
class QKeyEvent;
class QTextBrowser;

namespace mainwindow {

// A window's (or control's) help context number; 0 when none is set.
void SetHelpContextID(QWidget* w, int id);
int HelpContextID(const QWidget* w);
// The context F1 asks for in widget w: the first non-zero number of w and
// its parents up to its window.
int HelpContextFor(const QWidget* w);

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    void ShowTopic(int context);
    int Context() const { return context_; }
    QTextBrowser* Browser() const { return browser_; }

protected:
    // Escape closes the window, as it closes the program's other windows.
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTextBrowser* browser_;
    int context_ = 0;
};

// Opens the help window (one for the program) at the page of the context.
void ShowHelp(int context);
// What F1 does: the page of the focused control in the active window.
void ShowHelpForActiveWindow();
// Closes the help window when it is open (the program's shut-down).
void CloseHelp();
// The help window while it is open, else nullptr.
HelpWindow* OpenHelpWindow();
// Makes F1 open the help in every window of the application.
void InstallHelpKey(QApplication& app);

}  // namespace mainwindow
