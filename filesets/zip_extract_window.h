// Lhzper, the zip extraction window: the sub-folders and ".zip" files of a
// source folder, one or more archives chosen, a destination drive and
// folder, and UNCOMPRESS, which extracts each archive in process into the
// destination or into a folder of its own there.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/volumes.h"
#include "platform/widgets/folder_picker.h"
#include "ui/ui_fwd.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace platform {
class DirList;
class DriveList;
}  // namespace platform

namespace filesets {

// Shows the window modally over parent, both sides opening on startFolder
// (the home folder when it is empty or gone). Returns the source folder the
// window showed last, where the next use opens.
QString ShowLhzper(QWidget* parent, const ui::WindowLook& look, int langOffset, const QString& startFolder);

class Lhzper : public QDialog {
    Q_OBJECT
public:
    // volumes: the drive lists' volumes; empty for the machine's own.
    Lhzper(const ui::WindowLook& look, int langOffset, const QString& startFolder, QWidget* parent = nullptr,
           std::vector<platform::Volume> volumes = {});

    QLabel* Label1 = nullptr;
    platform::DriveList* Drive1 = nullptr;
    QToolButton* cmdUpDir = nullptr;
    // The source folder, shortened while another control has the focus; a
    // folder typed here opens with Enter.
    QLineEdit* lblCurDir = nullptr;
    QListWidget* ListView1 = nullptr;
    QLabel* Label2 = nullptr;
    platform::DriveList* Drive2 = nullptr;
    platform::DirList* Dir1 = nullptr;
    QPushButton* cmdUncompress = nullptr;
    QPushButton* cmdCancel = nullptr;
    QCheckBox* Check1 = nullptr;

    QString SourceFolder;
    QString TargetFolder;
    QStringList ArchiveNames;
    QString CurArchive;

    void FillArchiveList(const QString& folder);
    void ListView1_ItemClick();
    void ListView1_DblClick();
    void cmdUpDir_Click();
    // Enter in the source folder box: opens the typed folder, or says that
    // it cannot be listed.
    void lblCurDir_Enter();
    void Drive1_Change();
    void Drive2_Change();
    void cmdUncompress_Click();
    // -1 when the folder can be listed; else 0 after its message (mode 1 the
    // source drive, 2 the destination drive, 0 a folder).
    int CheckDrivePath(const QString& path, int mode);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void ShowCurDir();
    void ConnectEvents();
    void OpenSource(const QString& folder);
    // The per-archive folder: 0 ready, 1 skip this archive, 2 stop the run.
    int PrepareArchiveFolder(const QString& name, QString& out);
    // Reports a failed archive: true when the run goes on (OK).
    bool ReportFailure(int message, const QString& archive);

    const ui::WindowLook& look_;
    int langOffset_;
    bool drive1Lock_ = false;
    std::unique_ptr<platform::FolderPicker> destination_;  // Drive2 over Dir1
};

}  // namespace filesets
