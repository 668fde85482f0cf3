// The error file list window: after a report job that passed over failed
// files, the files listed under the kind of their failure. Shown modally;
// OK closes it.
#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace ui {
class WindowLook;
}

namespace reportrun {

class ReportJob;

class ErrorFileListDlg : public QDialog {
    Q_OBJECT
public:
    // Loading fills the list and sets the caption.
    ErrorFileListDlg(const ReportJob& job, const ui::WindowLook& look, QWidget* owner);
    ~ErrorFileListDlg() override;

    QTreeWidget* ErrorListView = nullptr;  // one column, one line per item
    QPushButton* OK_Button = nullptr;

    // For each kind with failed files its line, then " " and each path; the
    // column as wide as the widest text.
    void FillErrorFileList();

protected:
    void done(int r) override;

private:
    const ReportJob& job_;
};

// The window, modal over owner (the job's ErrorFileListDlg output); a plain
// look when none is given.
void ShowErrorFileListDlg(const ReportJob& job, const ui::WindowLook* look, QWidget* owner);

}  // namespace reportrun
