// The report wizard's first two pages: the operation set-up page
// (direction, number of wavelengths, ID item) and the file selection page
// (folders, the readable traces of a folder, the report file lists per
// wavelength and direction with their references).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "platform/volumes.h"
#include "report/core/wizard_rules.h"
#include "report/wizard_host.h"
#include "report/wizard_page.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QTreeWidget;

namespace platform {
class DirList;
class DriveList;
class FileList;
}  // namespace platform

namespace report {

class ReportState;

class SetupOperationDlg : public WizardPage {
    Q_OBJECT
public:
    SetupOperationDlg(ReportState& st, WizardHost& host);
    ~SetupOperationDlg() override;

    // The stored settings on the option groups (load, and Cancel of 8141).
    void ShowStored();
    bool ApplySetupOperation();
    SetupChoice Selected() const;

    std::array<QRadioButton*, 2> OptDirection{};
    std::array<QRadioButton*, 4> OptNumWave{};
    std::array<QRadioButton*, 8> OptUseID{};
    QPushButton* NextButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void Next();
};

class FileSelectDlg : public WizardPage, private SelectionQuestions {
    Q_OBJECT
public:
    // volumes: the drive box's volumes; empty for the machine's own.
    FileSelectDlg(ReportState& st, WizardHost& host, std::vector<platform::Volume> volumes = {});
    ~FileSelectDlg() override;

    // Prepares the page before each showing.
    void SelectFileDlgInit();

    // Page set-up from the settings' folder (true) or the browsed one.
    void SetupFileListColumns(bool fromSettings);
    void RefreshFileListView();
    void RefreshFileListColumns();
    void ShowSelectFiles(int d);
    void ShowRefFibers();
    void SetFileListColors();
    void SelectFileSlot(int slot);
    // The browsed folder with a trailing "/".
    QString GetFileListFolder() const;
    // False, and the home folder browsed, when the browsed folder is gone.
    bool CheckDataFolder();
    void ShowFileStatus(const QString& path, const ReportFileInfo& info);
    void ShowStatusText(const QString& text);
    // Adds the list view's selected files to direction d (0-based button).
    void AddClicked(int button);

    // Drags from the list view carry this private type, without data; the
    // names travel in DragFiles.
    static const char* const FileSelectFormat;
    int DragCount = 0;
    QStringList DragFiles;
    // Starts a drag of the list view's selected files.
    void StartFileDrag();
    // Whether a drag offers this page's format while one of its drags runs.
    bool AcceptsDrag(const QMimeData* data) const;
    // Puts the dragged files at slot s (replacing from a filled slot,
    // appending on an empty one), then selects the slot.
    void DropOnFileSlot(int s);
    // Inserts the dragged files before row k of frame i.
    void InsertDroppedFiles(int i, int k);
    // The gap zone of frame i at y (frame coordinates): 0 above the first
    // slot, k between slots k - 1 and k; -1 elsewhere.
    int GapZone(int i, int y) const;

    FileSelection Sel;
    // How often the list view repainted during the last fill.
    int Repaints = 0;

    QTabBar* TargetWaveTabStrip = nullptr;
    std::array<QGroupBox*, 2> SelectFileFrame{};
    std::array<QLabel*, 2> LblRefFiberTitless{};
    std::array<QLabel*, 2> LbRefFiber{};
    std::array<QLabel*, 10> LSelectFileA{};
    std::array<QLabel*, 5> LblFileNo{};
    QLabel* LblFiberNoTitle = nullptr;
    QScrollBar* FileSelectVScroll = nullptr;
    std::array<QPushButton*, 10> SelectLBDmmy{};
    std::array<QPushButton*, 2> CmdAdd{};
    QPushButton* CmdDel = nullptr;
    QPushButton* CmdDelAll = nullptr;
    QPushButton* PrevButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* LDraveName = nullptr;
    QLabel* LFolder = nullptr;
    QLabel* LPathMask = nullptr;
    platform::DriveList* DriveSelect = nullptr;
    platform::DirList* DirSelect = nullptr;
    platform::FileList* FileList = nullptr;
    QLineEdit* TBPathMaskText = nullptr;
    QPushButton* BPathMask = nullptr;
    QTreeWidget* FileListView = nullptr;
    QStatusBar* StBrSelectFileStatus = nullptr;
    std::array<QLabel*, 3> StatusPanel{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void SetupTabs();
    void TabClicked(int index);
    void DriveChanged();
    void ScrollChanged(int value);
    void ListClicked();
    void Delete();
    void DeleteAll();
    void Next();
    void Prior();
    void StoreFolder(bool withDrive);
    void HeaderClicked(int column);
    int Ask(int message) override;
    bool DragEvent(QObject* watched, QEvent* event);
    void HighlightSlot(int s, bool on);
    void AfterDrop(int d);

    QString lastDrive_;
    // The folder shown because the remembered one is missing (a disc or share
    // not there for the moment); empty when the remembered one was shown.
    QString standIn_;
    bool listBusy_ = false;
    bool driveBusy_ = false;
    bool tabsBusy_ = false;
    bool descending_ = false;
};

}  // namespace report
