/*
 * Saves a whole fibre set to a chosen folder through three windows. SaveAs100 picks the
 * destination and the save mode, Conv runs the save while showing its progress, and BelExist asks
 * about a file that already exists. The saver does the work and talks back only through an io
 * object: ConvIo writes the progress on the Conv window, asks the overwrite question and lets
 * events run so that Cancel can be seen. Conv starts by a timer and saves only when its Tag was
 * set to "Save100" before exec. SaveAs100 copies the written state and the answer from Conv before
 * deleting it.
 */
#include "filesets/fiber_set_save.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "filesets/core/save_paths.h"
#include "filesets/many_file_open_window.h"
#include "libs/tracefile/tracefile.h"
#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/file_list.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/file_messages.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace filesets {

namespace d = ui::design;

namespace {

QString Res(int langOffset, int n) { return platform::LoadResString(langOffset + n); }

// Uses the window's own size, so it is called after setFixedSize. With a parent at x = 100 and
// 1000 wide, a window 400 wide goes to 100 + 300 = 400. A window without a parent stays where it
// is.
void CentreOver(QWidget& w) {
    if (QWidget* main = w.parentWidget()) {
        const QRect m = main->geometry();
        w.move(m.x() + (m.width() - w.width()) / 2, m.y() + (m.height() - w.height()) / 2);
    }
}

// Measures with the label's present font and width, so the label must have its final font before
// the first call.
QString Fitted(const QString& path, const QLabel& label) {
    const QFontMetricsF fm(label.font());
    return FitPathToLabel(path, label.width(), [&fm](const QString& t) { return fm.horizontalAdvance(t); });
}

// CustomizeWindowHint drops the default title bar buttons, leaving a bar with the title alone.
constexpr Qt::WindowFlags kFixedDialog = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace

// ---- BelExist ----

BelExist::BelExist(const ui::WindowLook& look, int langOffset, const QString& path, QWidget* parent)
    : QDialog(parent, kFixedDialog) {
    setObjectName(QStringLiteral("BelExist"));
    setModal(true);
    resize(d::Px(6000), d::Px(2200));
    fname = d::Label(this, d::N("fname"), 120, 120, 5760, 300);
    FileExists = d::Label(this, d::N("FileExists"), 120, 540, 5760, 300);
    Replace = d::Label(this, d::N("Replace"), 120, 900, 5760, 300);
    CmdYes = d::Button(this, d::N("CmdYes"), 600, 1500, 1400, 420, "&Yes");
    CmdAll = d::Button(this, d::N("CmdAll"), 2300, 1500, 1400, 420, "&All");
    CmdNo = d::Button(this, d::N("CmdNo"), 4000, 1500, 1400, 420, "&No");
    CmdYes->setDefault(true);
    setWindowTitle(Res(langOffset, 2301));
    d::SetText(FileExists, Res(langOffset, 2302));
    d::SetText(Replace, Res(langOffset, 2303));
    d::SetText(CmdYes, Res(langOffset, 2304));
    d::SetText(CmdAll, Res(langOffset, 2305));
    d::SetText(CmdNo, Res(langOffset, 2306));
    look.SetFormSize(*this, false);
    setFixedSize(size());
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(look.DlgFont);
    // The loop above gave every child the dialog font, so the path gets its list font only
    // afterwards.
    fname->setFont(look.ListFont);
    CentreOver(*this);
    // No is the answer until a button says otherwise; leaving the window by Escape therefore keeps
    // the existing file.
    Answer = kOverwriteNo;
    fname->setText(path);
    connect(CmdYes, &QPushButton::clicked, this, [this] {
        Answer = kOverwriteYes;
        accept();
    });
    connect(CmdAll, &QPushButton::clicked, this, [this] {
        Answer = kOverwriteAll;
        accept();
    });
    // Answer already holds kOverwriteNo, so closing is enough.
    connect(CmdNo, &QPushButton::clicked, this, [this] { reject(); });
}

int AskBelExist(QWidget* parent, const ui::WindowLook& look, int langOffset, const QString& path) {
    // A script, when one is set, answers in place of the window, and no window is made.
    if (const BelExistScript* script = BelExistScript::Current()) return (*script)(path);
    // exec runs its own event loop, in which the parent may be destroyed and take this window with
    // it. The QPointer then turns null, the answer counts as No, and deleting the null pointer
    // does nothing.
    QPointer<BelExist> w = new BelExist(look, langOffset, path, parent);
    w->exec();
    const int answer = w ? w->Answer : kOverwriteNo;
    delete w;
    return answer;
}

int StandardSaveIo::FileExist(const QString& path) { return ui::FileExistCheck(path, langOffset_); }

int StandardSaveIo::Write(model::TraceRecord& rec, int kind) {
    // The write is handed over as a function, so that it can be run again for the same record
    // after a failure.
    return ui::WriteWithRetry([&] { return tracefile::DataFileWrite(rec, kind); }, model::FileNameOf(rec), langOffset_);
}

void StandardSaveIo::Message(const QString& text) {
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::None, QString(), parent_);
}

namespace {

// The progress window's part of the save loop: the overwrite question with
// the default pointer, the progress and the file in progress on the window,
// and its Cancel.
class ConvIo : public StandardSaveIo {
public:
    ConvIo(Conv& w, const ui::WindowLook& look, int langOffset)
        : StandardSaveIo(&w, langOffset), w_(w), look_(look), langOffset_(langOffset) {}

    int AskOverwrite(const QString& path) override {
        // This replaces the "Save100" mark, which ConvTimer_Timer has already tested by the time
        // the saver asks.
        w_.Tag = path;
        // The default pointer while the question waits.
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        const int answer = AskBelExist(&w_, look_, langOffset_, path);
        // Override cursors form a stack: taking the arrow off brings the wait cursor back. Each
        // set needs exactly one restore.
        QGuiApplication::restoreOverrideCursor();
        return answer;
    }
    void ShowProgress(const QString& text) override { w_.Par->setText(text); }
    void ShowFile(const QString& source, const QString& target) override {
        w_.FileName[0]->setText(source);
        w_.FileName[1]->setText(target);
        // The saver keeps the GUI thread busy, so the names are painted at once instead of waiting
        // for the next round of events.
        w_.repaint();
    }
    bool ProcessEvents() override {
        // A click on Cancel during the save is delivered inside this call; it sets StopFlag, and
        // the true returned here tells the saver so.
        QCoreApplication::processEvents();
        return w_.StopFlag == 1;
    }

private:
    Conv& w_;
    const ui::WindowLook& look_;
    int langOffset_;
};

}  // namespace

// ---- Conv ----

Conv::Conv(const ui::WindowLook& look, int langOffset, model::Workspace& ws, SetSaver& saver, QString folder,
           bool printMode, QWidget* parent)
    : QDialog(parent, kFixedDialog),
      look_(look),
      langOffset_(langOffset),
      ws_(ws),
      saver_(saver),
      folder_(std::move(folder)),
      printMode_(printMode) {
    setObjectName(QStringLiteral("Conv"));
    setModal(true);
    resize(d::Px(7200), d::Px(2400));
    Printing = d::Label(this, d::N("Printing"), 120, 120, 6960, 300);
    FileName[0] = d::Label(this, d::ArrayName("FileName", 0), 120, 540, 6960, 300);
    FileName[1] = d::Label(this, d::ArrayName("FileName", 1), 120, 900, 6960, 300);
    Par = d::Label(this, d::N("Par"), 120, 1320, 2400, 300);
    CmdCancel = d::Button(this, d::N("CmdCancel"), 5700, 1800, 1320, 420, "Cancel");
    CmdCancel->setDefault(true);
    setWindowTitle(Res(langOffset_, 2704));
    d::SetText(Printing, Res(langOffset_, 2705));
    d::SetText(CmdCancel, Res(langOffset_, 5411));
    look.SetFormSize(*this, false);
    setFixedSize(size());
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(look.DlgFont);
    // The file names take the list font after the loop has given all children the dialog font.
    for (QLabel* l : FileName) l->setFont(look.ListFont);
    CentreOver(*this);
    StopFlag = 0;
    ConvTimer = d::Timer(this, d::N("ConvTimer"), TimerInterval, true);
    connect(ConvTimer, &QTimer::timeout, this, [this] { ConvTimer_Timer(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    // The timeout can arrive only once an event loop runs, that is within exec. This leaves the
    // caller time to set Tag after construction.
    ConvTimer->start();
}

void Conv::ConvTimer_Timer() {
    // Stopped before anything else: the save lets events run, and another timeout would start a
    // second save inside the first.
    ConvTimer->stop();
    // Without the mark nothing is saved and the window stays open until it is dismissed.
    if (Tag != QLatin1String("Save100")) return;
    setWindowTitle(Res(langOffset_, 2704));
    d::SetText(Printing, Res(langOffset_, 2705));
    ConvIo io(*this, look_, langOffset_);
    {
        // The inner block ends the wait cursor before the window closes.
        platform::WaitCursor wait;
        written_ = saver_.SaveFiberSet(folder_, printMode_, kAskBeforeOverwrite, io);
    }
    answer_ = model::DlgChanged;
    done(QDialog::Accepted);
}

void Conv::CmdCancel_Click() {
    // Further clicks are ignored once the stop has been asked for.
    if (StopFlag != 0) return;
    StopFlag = 1;
    // A cancel that comes before the timeout keeps the save from starting at all.
    ConvTimer->stop();
    answer_ = model::DlgCancelled;
    reject();
}

// ---- SaveAs100 ----

SaveAs100::SaveAs100(const ui::WindowLook& look, int langOffset, model::Workspace& ws, SetSaver& saver,
                     const QString& dataFolder, QWidget* parent, std::vector<platform::Volume> volumes)
    : QDialog(parent, kFixedDialog), look_(look), langOffset_(langOffset), ws_(ws), saver_(saver) {
    setObjectName(QStringLiteral("SaveAs100"));
    setModal(true);
    BuildControls();
    // An empty list leaves the drive list with the volumes it found itself.
    if (!volumes.empty()) CpyDriveList->SetVolumes(std::move(volumes));

    const int L = langOffset_;
    setWindowTitle(Res(L, 5401));
    d::SetText(Label1[0], Res(L, 5402));
    d::SetText(TitleLabel[1], Res(L, 5403));
    d::SetText(TitleLabel[3], Res(L, 5404));
    d::SetText(TitleLabel[4], Res(L, 5405));
    d::SetText(TitleLabel[0], Res(L, 5406));
    d::SetText(TitleLabel[2], Res(L, 5407));
    d::SetText(OptSave[0], Res(L, 5408));
    d::SetText(OptSave[1], Res(L, 5409));
    d::SetText(CmdOk, Res(L, 5410));
    d::SetText(CmdClose, Res(L, 5411));
    look.SetFormSize(*this, false);
    setFixedSize(size());

    for (QWidget* w : findChildren<QWidget*>()) w->setFont(look.DlgFont);
    localfont2 = LocalFont2(look);
    // The paths, lists and name field, and the dialog itself, get the second font. This must
    // precede the Fitted calls below, which measure with it.
    for (QWidget* w : std::initializer_list<QWidget*>{DirLabel, DirList, CpyDirLabel, CpyDirList, CpyDriveList,
                                                      FileName, FileList, this})
        w->setFont(localfont2);
    CentreOver(*this);

    FileList->SetPattern(QStringLiteral("*.dat"));
    FileName->setText(QStringLiteral("*.dat"));
    // A data folder that cannot serve as a start leaves the source list on its own default path.
    if (platform::FolderPicker::IsStartFolder(dataFolder)) DirList->SetPath(dataFolder);
    destination_->Start(dataFolder);
    // The change signals are not connected yet, so both path labels are filled by hand.
    DirLabel->setText(Fitted(DirList->Path(), *DirLabel));
    CpyDirLabel->setText(Fitted(CpyDirList->Path(), *CpyDirLabel));

    // With a current record of kind 1, print mode is the only choice offered; otherwise analysis
    // mode is preset and both are open.
    if (ws_.CurWaveRec().FileKind == 1) {
        OptSave[1]->setChecked(true);
        OptSave[0]->setEnabled(false);
    } else {
        OptSave[0]->setChecked(true);
    }
    // Connected last, so that the changes made during the set-up do not run the handlers.
    ConnectEvents();
}

void SaveAs100::BuildControls() {
    resize(d::Px(7800), d::Px(6300));
    Label1[0] = d::Label(this, d::ArrayName("Label1", 0), 120, 60, 7500, 270);
    TitleLabel[1] = d::Label(this, d::ArrayName("TitleLabel", 1), 120, 360, 3600, 255);
    DirLabel = d::Label(this, d::N("DirLabel"), 120, 630, 3600, 255);
    DirList = d::Make<platform::DirList>(this, d::N("DirList"), 120, 900, 3600, 2700);
    // The source side is for display only; DirList shows where the set comes from and takes no
    // input.
    DirList->setEnabled(false);
    TitleLabel[3] = d::Label(this, d::ArrayName("TitleLabel", 3), 3960, 360, 3720, 255);
    CpyDirLabel = d::Label(this, d::N("CpyDirLabel"), 3960, 630, 3720, 255);
    CpyDirList = d::Make<platform::DirList>(this, d::N("CpyDirList"), 3960, 900, 3720, 2700);
    TitleLabel[4] = d::Label(this, d::ArrayName("TitleLabel", 4), 3960, 3660, 3720, 255);
    CpyDriveList = d::Make<platform::DriveList>(this, d::N("CpyDriveList"), 3960, 3930, 3720, 330);
    // The buddy gives the drive list the focus when the label's shortcut key is pressed.
    TitleLabel[4]->setBuddy(CpyDriveList);
    TitleLabel[0] = d::Label(this, d::ArrayName("TitleLabel", 0), 120, 3660, 3600, 255);
    FileName = d::Make<QLineEdit>(this, d::N("FileName"), 120, 3930, 3600, 330);
    TitleLabel[0]->setBuddy(FileName);
    FileList = d::Make<platform::FileList>(this, d::N("FileList"), 120, 4290, 3600, 1800);
    FileList->setEnabled(false);
    // The picker holds on to these three controls, so it can be made only after they exist.
    destination_ = std::make_unique<platform::FolderPicker>(*CpyDriveList, *CpyDirList, FileList);
    TitleLabel[2] = d::Label(this, d::ArrayName("TitleLabel", 2), 3960, 4380, 3720, 255);
    OptSave[0] = d::Option(this, d::ArrayName("OptSave", 0), 3960, 4650, 3720, 300, "&Analysis Mode");
    OptSave[1] = d::Option(this, d::ArrayName("OptSave", 1), 3960, 4950, 3720, 300, "&Print Mode");
    TitleLabel[2]->setBuddy(OptSave[0]);
    CmdOk = d::Button(this, d::N("CmdOk"), 3960, 5640, 1680, 420, "OK");
    CmdClose = d::Button(this, d::N("CmdClose"), 6000, 5640, 1680, 420, "Cancel");
    CmdOk->setDefault(true);
}

void SaveAs100::ConnectEvents() {
    connect(DirList, &platform::DirList::Change, this,
            [this] { DirLabel->setText(Fitted(DirList->Path(), *DirLabel)); });
    connect(CpyDirList, &platform::DirList::Change, this, [this] { ShowDestination(); });
    connect(CpyDriveList, &platform::DriveList::Change, this, [this] { CpyDriveList_Change(); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

void SaveAs100::ShowDestination() {
    CpyDirLabel->setText(Fitted(CpyDirList->Path(), *CpyDirLabel));
    // The file list follows the destination folder, so it shows what is already there.
    FileList->SetPath(CpyDirList->Path());
}

int SaveAs100::OpenDriveFolder(const QString& folder) {
    // The callers read the result: 0 means the folder is open, 1 sends the drive list back to the
    // former drive, and 2 lets a remembered folder give way to the volume's own. The error text is
    // built around the number, between strings 8023 and 8024.
    return platform::OpenFolderAsking(
        *CpyDirList, folder, langOffset_,
        [this](int err) { return Res(langOffset_, 8023) + QString::number(err) + Res(langOffset_, 8024); }, this);
}

void SaveAs100::CpyDriveList_Change() {
    const std::vector<platform::Volume>& volumes = CpyDriveList->Volumes();
    // The drive list has already moved on, but the folder list still shows the folder being left.
    // It is remembered under its own volume first: after leaving "/media/a/set1" for "/media/b",
    // choosing "/media/a" again opens "/media/a/set1".
    const QString left = CpyDirList->Path();
    const QString oldDrive = platform::VolumeOf(left, volumes);
    driveFolders_.Remember(left, volumes);
    const QString drive = CpyDriveList->Drive();
    if (drive.isEmpty()) return;
    const QString remembered = driveFolders_.FolderOn(drive);
    const int r = OpenDriveFolder(remembered.isEmpty() ? drive : remembered);
    if (r == 1) {
        CpyDriveList->SetDrive(oldDrive);  // its change shows the folder left
        return;
    }
    // A remembered folder that is gone: the volume's own folder.
    if (r == 2 && !remembered.isEmpty()) OpenDriveFolder(drive);
}

bool SaveAs100::TypedText() {
    const TypedPath r = ResolveTypedPath(CpyDirList->Path(), FileName->text());
    // A message means that the typed text could not be resolved; the folder, the pattern and the
    // field stay as they were. Only message 8023 carries an error number.
    if (r.Message != 0) {
        QString text = Res(langOffset_, r.Message);
        if (r.Message == 8023) text += QString::number(r.Errno) + Res(langOffset_, 8024);
        platform::MsgBox(text, platform::MsgButtons::OK,
                         r.Message == 8023 ? platform::MsgIcon::None : platform::MsgIcon::Warning, QString(), this);
        return false;
    }
    // Text that names neither a folder to open nor a pattern to apply needs no change here.
    if (!r.Navigates()) return true;
    if (!r.Folder.isEmpty() && r.Folder != CpyDirList->Path()) {
        // The folder being left is remembered before the lists move, as on a change of drive.
        driveFolders_.Remember(CpyDirList->Path(), CpyDriveList->Volumes());
        destination_->ShowVolumeOf(r.Folder);
        // If the folder does not open, the pattern and the typed text are left alone.
        if (OpenDriveFolder(r.Folder) != 0) return false;
    }
    if (!r.Pattern.isEmpty()) FileList->SetPattern(r.Pattern);
    FileName->setText(r.Text);
    return true;
}

void SaveAs100::CmdOk_Click() {
    // Enter presses the default OK button while the focus stays in the control being used. OK
    // therefore first completes the action of that control, and the save starts only when the
    // focus is elsewhere, for instance on the button itself.
    QWidget* active = focusWidget();
    if (active == CpyDirList) {
        CpyDirList->OpenHighlighted();
        return;
    }
    if (active == CpyDriveList) {
        CpyDriveList_Change();
        return;
    }
    if (active == FileName) {
        TypedText();
        return;
    }
    QPointer<Conv> conv = new Conv(look_, langOffset_, ws_, saver_, CpyDirList->Path(), OptSave[1]->isChecked(), this);
    // Must be set before exec, since the timer tests it as soon as events run.
    conv->Tag = QStringLiteral("Save100");
    conv->exec();
    // The window may have been destroyed during exec; the written state and the answer then keep
    // their earlier values.
    if (conv) {
        written_ = conv->Written();
        answer_ = conv->Answer();
    }
    delete conv;
    // This window closes however the progress window ended.
    accept();
}

}  // namespace filesets
