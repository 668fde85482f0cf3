// Saving the multi-fibre set: the destination window SaveAs100 (folder,
// drive with the folder last shown on each volume, a typed path or file
// pattern, the save mode), the progress window Conv that runs the save loop,
// and the overwrite question BelExist.
#pragma once

#include <QDialog>
#include <QFont>
#include <array>
#include <memory>
#include <vector>

#include "filesets/core/folder_memory.h"
#include "filesets/core/set_saver.h"
#include "model/dialog_answer.h"
#include "model/model_fwd.h"
#include "platform/script_handler.h"
#include "platform/volumes.h"
#include "platform/widgets/folder_picker.h"
#include "ui/ui_fwd.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace platform {
class DirList;
class DriveList;
class FileList;
}  // namespace platform

namespace filesets {

// While one lives, BelExist shows no window: the script answers for the path.
using BelExistScript = platform::ScriptHandler<struct BelExistTag, int(const QString&)>;

// The overwrite question for path: kOverwriteYes, kOverwriteAll or
// kOverwriteNo (also when the window is closed otherwise).
int AskBelExist(QWidget* parent, const ui::WindowLook& look, int langOffset, const QString& path);

// The services of the save loop as the windows give them: the file-exists
// check and the write with retry and messages of the file library. Without
// the progress window no question is asked (the file is kept), no progress
// shown and the run never stops early.
class StandardSaveIo : public SaveSetIo {
public:
    StandardSaveIo(QWidget* parent, int langOffset) : parent_(parent), langOffset_(langOffset) {}
    int AskOverwrite(const QString& path) override { return kOverwriteNo; }
    void ShowProgress(const QString& text) override {}
    void ShowFile(const QString& source, const QString& target) override {}
    bool ProcessEvents() override { return false; }
    int FileExist(const QString& path) override;
    int Write(model::TraceRecord& rec, int kind) override;
    void Message(const QString& text) override;

private:
    QWidget* parent_;
    int langOffset_;
};

class BelExist : public QDialog {
    Q_OBJECT
public:
    BelExist(const ui::WindowLook& look, int langOffset, const QString& path, QWidget* parent = nullptr);
    QLabel* fname = nullptr;
    QLabel* FileExists = nullptr;
    QLabel* Replace = nullptr;
    QPushButton* CmdYes = nullptr;
    QPushButton* CmdAll = nullptr;
    QPushButton* CmdNo = nullptr;
    int Answer = kOverwriteNo;
};

// The progress window: 500 ms after it is shown with the Tag "Save100" it
// writes the set into the folder, then closes itself.
class Conv : public QDialog {
    Q_OBJECT
public:
    Conv(const ui::WindowLook& look, int langOffset, model::Workspace& ws, SetSaver& saver, QString folder,
         bool printMode, QWidget* parent = nullptr);

    // The delay before the loop starts (tests set 0).
    static inline int TimerInterval = 500;

    QTimer* ConvTimer = nullptr;
    QLabel* Printing = nullptr;
    std::array<QLabel*, 2> FileName{};
    QLabel* Par = nullptr;
    QPushButton* CmdCancel = nullptr;
    QString Tag;
    std::int16_t StopFlag = 0;

    void ConvTimer_Timer();
    void CmdCancel_Click();
    // Files written by the last run.
    int Written() const { return written_; }
    // DlgChanged once the run ended, DlgCancelled when it never ran.
    model::DlgResult Answer() const { return answer_; }

private:
    const ui::WindowLook& look_;
    int langOffset_;
    model::Workspace& ws_;
    SetSaver& saver_;
    QString folder_;
    bool printMode_;
    int written_ = 0;
    model::DlgResult answer_ = model::DlgCancelled;
};

class SaveAs100 : public QDialog {
    Q_OBJECT
public:
    // dataFolder: the folder the traces were opened from (the settings' data
    // folder); volumes: the drive list's volumes, empty for the machine's own.
    SaveAs100(const ui::WindowLook& look, int langOffset, model::Workspace& ws, SetSaver& saver,
              const QString& dataFolder, QWidget* parent = nullptr, std::vector<platform::Volume> volumes = {});

    std::array<QLabel*, 1> Label1{};
    std::array<QLabel*, 5> TitleLabel{};
    QLabel* DirLabel = nullptr;
    platform::DirList* DirList = nullptr;
    QLabel* CpyDirLabel = nullptr;
    platform::DirList* CpyDirList = nullptr;
    platform::DriveList* CpyDriveList = nullptr;
    QLineEdit* FileName = nullptr;
    platform::FileList* FileList = nullptr;
    std::array<QRadioButton*, 2> OptSave{};
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdClose = nullptr;
    QFont localfont2;

    // The OK action: the control with the focus decides (folder list: open
    // the highlighted folder; drive list: apply the drive again; name box:
    // follow the typed text); otherwise the set is written through Conv.
    void CmdOk_Click();
    void CpyDriveList_Change();
    // Follows the typed text; false when it was refused (message shown).
    bool TypedText();
    const FolderMemory& DriveFolders() const { return driveFolders_; }
    // Files written by the last Conv run.
    int Written() const { return written_; }
    // The last Conv run's answer; DlgCancelled when the window wrote nothing.
    model::DlgResult Answer() const { return answer_; }

private:
    void BuildControls();
    void ConnectEvents();
    int OpenDriveFolder(const QString& folder);
    void ShowDestination();

    const ui::WindowLook& look_;
    int langOffset_;
    model::Workspace& ws_;
    SetSaver& saver_;
    FolderMemory driveFolders_;
    std::unique_ptr<platform::FolderPicker> destination_;  // CpyDriveList over CpyDirList, FileList
    int written_ = 0;
    model::DlgResult answer_ = model::DlgCancelled;
};

}  // namespace filesets
