// The batch file selection: the user walks volumes and folders, filters the
// files by type or a typed pattern and gathers up to 1000 ".dat" and ".sor"
// files into SelectList, by Add, double-click, drag or a typed name. OK
// checks for unsaved work (print mode) or asks for the sections and the
// output folder (text mode), stores the folder and starts the run.
#pragma once

#include <QPointF>
#include <QStringList>

#include "platform/script_handler.h"
#include "ui/form_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mainwindow {
class BatchLink;
class DialogHost;
class OutputLink;
class TraceOutputHost;
struct MainSettingsState;
}  // namespace mainwindow
namespace platform {
class DirList;
class DriveList;
class MultiSelectList;
}  // namespace platform

namespace batch {

// The output folder of a text run is chosen in the folder dialog
// (ui::BrowseFolder); while a test's script lives, the script answers
// instead: the folder ending in "/", or "" for Cancel.
using FolderChoiceScript =
    platform::ScriptHandler<struct FolderChoiceTag, QString(QWidget* owner, const QString& initial)>;

// What OK asks of the rest of the program.
struct ContiHooks {
    // The output side: WvBrkChk, "Save current data?" (DlgCancelled stops),
    // and ShowTextClipBatch, the "Save as Text" dialog in batch mode
    // (DlgCancelled when cancelled).
    mainwindow::OutputLink& Output;
    // The batch runner (BpDlg), which reads SelectList.
    mainwindow::BatchLink& Runner;
    // BatchTextFolder: the output folder of a batch text output.
    QString& TextFolder;
};

class ContiDlg : public ui::WorkspaceDialog {
    Q_OBJECT
public:
    // Loads the dialog in the mode bBatchText(0) gives.
    ContiDlg(model::Workspace& ws, mainwindow::MainSettingsState& settings, mainwindow::TraceOutputHost& textOutput,
             mainwindow::DialogHost& dialogs, const ui::WindowLook& look, ContiHooks hooks, QWidget* owner);
    ~ContiDlg() override;

    // The selection list's entries, in order.
    QStringList Entries() const;

    // Adding and removing.
    void CmdAdd_Click();
    void FileList_DblClick();
    // A drop on SelectList: `source` the dragged control, `value` its value.
    void SelectList_DragDrop(QWidget* source, const QString& value);
    void CmdDel_Click();
    void SelectList_DblClick();
    // Multiple selection and dragging in the file list (positions in the
    // list's pixels).
    void FileList_KeyDown(int key);
    void FileList_KeyUp(int key, Qt::KeyboardModifiers mods);
    void FileList_MouseDown(QPointF pos);
    void FileList_MouseMove(QPointF pos);
    void FileList_MouseUp(Qt::KeyboardModifiers mods);
    void ClearFileSelection();
    void SetFileRange(int start, bool on);
    // OK and Cancel.
    void CmdOk_Click();
    void CmdCancel_Click();
    bool ChooseOutputFolder();
    // Navigation.
    void FTComb_Click();
    void DirList_Change();
    void DriveList_Change();
    void EnterInFileName();

    QLabel* DirLabel = nullptr;
    QLineEdit* FileName = nullptr;
    platform::MultiSelectList* FileList = nullptr;
    platform::DirList* DirList = nullptr;
    platform::DriveList* DriveList = nullptr;
    QComboBox* FTComb = nullptr;
    platform::MultiSelectList* SelectList = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdDel = nullptr;
    QPushButton* CmdCancel = nullptr;

    int DragState = 0;
    int CurrentItem = -1;
    int AnchorItem = -1;
    int RangeEndItem = -1;
    bool PressSelected = false;
    QPointF Press;
    QStringList DriveFolders;  // the last folder per volume, six at most
    // The file list's folder and pattern.
    QString FileListPath;
    QString FileListPattern = QStringLiteral("*.dat");
    void RefreshFileList();

signals:
    // The pointer moved far enough with the button held in the file list:
    // the dialog starts the drag of the current file (a test disconnects it
    // and plays the drop itself).
    void FileListDragStarts();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void FileSelectionReset();
    void RangeRule(bool shift, bool restore);
    // AddEntry with its message; false when the list was full.
    bool Add(const QString& name, const QString& folder);
    QString OpenFolder() const;
    void Close();
    void StartFileListDrag();
    void ShowNameMessage(int n, int error);

    mainwindow::MainSettingsState& settings_;
    mainwindow::TraceOutputHost& textOutput_;
    mainwindow::DialogHost& dialogs_;
    ContiHooks hooks_;
    bool batchText_ = false;
    bool loading_ = false;
    bool driveBack_ = false;
    // The folder shown because the remembered one is missing (a disc or share
    // not there for the moment); empty when the remembered one was shown.
    QString standIn_;
};

}  // namespace batch
