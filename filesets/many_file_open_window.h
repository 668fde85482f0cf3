// E_OPEN, the many-file open window: the trace files of one folder, with the
// date and, with Detail, the title and measurement condition of each, sorted
// by any column and chosen by clicks, Shift ranges and drags. OK hands the
// chosen items to the fibre-set reader while the window is still shown.
#pragma once

#include <QDialog>
#include <QFont>
#include <array>
#include <memory>
#include <vector>

#include "filesets/core/folder_memory.h"
#include "filesets/core/list_selection.h"
#include "filesets/core/many_file_source.h"
#include "filesets/core/open_file_table.h"
#include "platform/volumes.h"
#include "platform/widgets/folder_picker.h"
#include "ui/ui_fwd.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class DirList;
class DriveList;
class Gauge;
class MultiSelectList;
}  // namespace platform

namespace filesets {

// What OK hands the chosen files to while the window is still shown: the
// reader of the fibre set.
class ManyFileReader {
public:
    virtual ~ManyFileReader() = default;
    virtual void OpenFiles100(ManyFileSource& source) = 0;
};

// Shows the window modally over parent, starting in dataFolder (the data
// folder of the settings; the home folder when it is empty or gone).
// Returns 1 when OK handed at least one chosen item to the reader, else 2
// (Cancel, or OK with nothing chosen).
// The list font of the open window (localfont2), also used by the file-set
// destination window: a fixed-pitch face beside a western list font, else
// the Gothic face.
QFont LocalFont2(const ui::WindowLook& look);

int ShowManyFileOpenWindow(QWidget* parent, const ui::WindowLook& look, int langOffset, const QString& dataFolder,
                           ManyFileReader& reader);

class E_OPEN : public QDialog, public ManyFileSource {
    Q_OBJECT
public:
    // volumes: the drive list's volumes; empty for the machine's own.
    E_OPEN(const ui::WindowLook& look, int langOffset, const QString& dataFolder, ManyFileReader& reader,
           QWidget* parent = nullptr, std::vector<platform::Volume> volumes = {});
    ~E_OPEN() override;

    // ManyFileSource
    QString FolderText() const override;
    QStringList SelectedNames() const override;
    int ReadMax() const override { return ReadMax100; }
    int GaugeValue() const override;
    QString DirPath() const override;
    QString Drive() const override;
    void SetReadLabel(const QString& text) override;

    QGroupBox* DirFrame = nullptr;
    QLineEdit* DirText = nullptr;
    QToolButton* DownButton = nullptr;
    platform::DirList* DirList = nullptr;
    std::array<QLabel*, 3> TitleLabel{};  // only TitleLabel(2) exists
    platform::DriveList* DriveList = nullptr;
    QPushButton* CmdClose = nullptr;
    QPushButton* cmdFileName = nullptr;
    QPushButton* cmdDate = nullptr;
    QPushButton* cmdTitle = nullptr;
    QPushButton* cmdCondition = nullptr;
    QCheckBox* Detail = nullptr;
    platform::MultiSelectList* FileList = nullptr;
    platform::Gauge* NumGauge = nullptr;
    QLabel* LeastValue = nullptr;
    QLabel* LblReadNum = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdCancel = nullptr;

    std::int16_t ReadMax100 = kReadMax100;
    QFont localfont2;

    // The window's state, readable by tests.
    const OpenFileTable& Table() const { return table_; }
    int SortType() const { return sortType_; }
    bool DirOpen() const { return dirOpen_; }
    const ListSelection& Selection() const { return sel_; }
    const FolderMemory& DriveFolder() const { return driveFolder_; }
    // Whether OK handed the chosen items on.
    bool FilesHandedOn() const { return handedOn_; }

    // The routines of the window.
    void FileListChange();
    void FileSortDisp();
    void DispSelCount();
    void DirCheck();
    void FocusCheck();
    void CmdOk_Click();
    void CmdCancel_Click();
    void Detail_Click();
    void SortBy(int sortType);
    void DriveList_Change();

protected:
    void reject() override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The panel's folder list, drive list and Close take the focus by Tab
    // only while the panel is open; closed, Tab passes from the path box to
    // the list without dropping the panel open over it.
    void PanelTabStops(bool open);
    void BuildControls();
    void LoadForm(const ui::WindowLook& look, const QString& dataFolder);
    void SetOpenFonts(const ui::WindowLook& look);
    void ConnectEvents();
    void DirList_Change();
    void DirText_Change();
    // Opens the folder in the folder list, asking Retry/Cancel while its
    // volume is not ready: 0 opened, 1 cancelled, 2 another failure (shown).
    int OpenDriveFolder(const QString& folder);

    int langOffset_;
    ManyFileReader& reader_;
    OpenFileTable table_;
    ListSelection sel_;
    FolderMemory driveFolder_;
    std::unique_ptr<platform::FolderPicker> picker_;  // DriveList over DirList
    int sortType_ = kSortByName;
    bool dirOpen_ = false;
    bool dirTextLock_ = true;
    bool inDriveChange_ = false;
    bool handedOn_ = false;
    int closedHeight_ = 40;
    int openHeight_ = 200;
    // The application's focus changes reach FocusCheck through this
    // connection; it ends before the dialog's own destructor hides the
    // window and moves the focus.
    QMetaObject::Connection focusWatch_;
};

}  // namespace filesets
