#include "filesets/zip_extract_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <cstring>

#include "filesets/core/save_paths.h"
#include "filesets/core/unzip_rules.h"
#include "platform/file_replace.h"
#include "platform/folder_scan.h"
#include "platform/strings.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/wait_cursor.h"
#include "platform/zip_extract.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace filesets {

namespace d = ui::design;

namespace {

QString Res(int langOffset, int n) { return platform::LoadResString(langOffset + n); }

// Item data marking a folder of the source list.
constexpr int kIsFolderRole = Qt::UserRole + 1;

}  // namespace

QString ShowLhzper(QWidget* parent, const ui::WindowLook& look, int langOffset, const QString& startFolder) {
    QPointer<Lhzper> w = new Lhzper(look, langOffset, startFolder, parent);
    w->exec();
    const QString last = w ? w->SourceFolder : startFolder;
    delete w;
    return last;
}

Lhzper::Lhzper(const ui::WindowLook& look, int langOffset, const QString& startFolder, QWidget* parent,
               std::vector<platform::Volume> volumes)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      look_(look),
      langOffset_(langOffset) {
    setObjectName(QStringLiteral("Lhzper"));
    setModal(true);
    BuildControls();
    if (!volumes.empty()) {
        Drive1->SetVolumes(volumes);
        Drive2->SetVolumes(std::move(volumes));
    }
    const int L = langOffset_;
    setWindowTitle(Res(L, 6301));
    d::SetText(Label1, Res(L, 6302));
    d::SetText(Label2, Res(L, 6303));
    d::SetText(cmdUncompress, Res(L, 6304));
    d::SetText(cmdCancel, Res(L, 6305));
    d::SetText(Check1, Res(L, 6306));
    Drive1->setToolTip(Res(L, 6307));
    ListView1->setToolTip(Res(L, 6308));
    cmdUpDir->setToolTip(Res(L, 6309));
    Drive2->setToolTip(Res(L, 6310));
    Dir1->setToolTip(Res(L, 6311));
    cmdUncompress->setToolTip(Res(L, 6312));
    cmdCancel->setToolTip(Res(L, 6313));
    Check1->setToolTip(Res(L, 6314));
    look.SetFormSize(*this, false);
    setFixedSize(size());
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(look.DlgFont);
    if (QWidget* main = parentWidget()) {
        const QRect m = main->geometry();
        move(m.x() + (m.width() - width()) / 2, m.y() + (m.height() - height()) / 2);
    }

    destination_->Start(startFolder, true);
    {
        const QSignalBlocker block(Drive1);
        Drive1->SetDrive(Dir1->Path());
    }
    SourceFolder = Dir1->Path();
    TargetFolder = Dir1->Path();
    Check1->setChecked(true);
    ShowCurDir();
    FillArchiveList(SourceFolder);
    ConnectEvents();
}

void Lhzper::BuildControls() {
    resize(d::Px(8400), d::Px(5400));
    Label1 = d::Label(this, d::N("Label1"), 120, 120, 3900, 255);
    Drive1 = d::Make<platform::DriveList>(this, d::N("Drive1"), 120, 420, 3420, 330);
    cmdUpDir = d::Make<QToolButton>(this, d::N("cmdUpDir"), 3600, 420, 420, 330);
    cmdUpDir->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    lblCurDir = d::Make<QLineEdit>(this, d::N("lblCurDir"), 120, 810, 3900, 300);
    ListView1 = d::Make<QListWidget>(this, d::N("ListView1"), 120, 1110, 3900, 3540);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label2 = d::Label(this, d::N("Label2"), 4320, 120, 3960, 255);
    Drive2 = d::Make<platform::DriveList>(this, d::N("Drive2"), 4320, 420, 3960, 330);
    Dir1 = d::Make<platform::DirList>(this, d::N("Dir1"), 4320, 810, 3960, 3000);
    destination_ = std::make_unique<platform::FolderPicker>(*Drive2, *Dir1);
    Check1 = d::Make<QCheckBox>(this, d::N("Check1"), 4320, 3900, 3960, 300);
    cmdUncompress = d::Button(this, d::N("cmdUncompress"), 4320, 4800, 1800, 420, "UNCOMPRESS");
    cmdCancel = d::Button(this, d::N("cmdCancel"), 6480, 4800, 1800, 420, "CANCEL");
    cmdCancel->setDefault(true);
}

void Lhzper::ConnectEvents() {
    connect(ListView1, &QListWidget::itemSelectionChanged, this, [this] { ListView1_ItemClick(); });
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
    connect(cmdUpDir, &QToolButton::clicked, this, [this] { cmdUpDir_Click(); });
    connect(Drive1, &platform::DriveList::Change, this, [this] { Drive1_Change(); });
    connect(Drive2, &platform::DriveList::Change, this, [this] { Drive2_Change(); });
    connect(Dir1, &platform::DirList::Change, this, [this] { TargetFolder = Dir1->Path(); });
    connect(cmdUncompress, &QPushButton::clicked, this, [this] { cmdUncompress_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    for (QWidget* w : std::initializer_list<QWidget*>{lblCurDir, ListView1}) w->installEventFilter(this);
}

bool Lhzper::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lblCurDir && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        // Edited, the box holds the whole folder; left, its shortened form.
        const bool focused = e->type() == QEvent::FocusIn;
        lblCurDir->setText(focused ? SourceFolder : FitCurDirLabel(SourceFolder));
        if (focused) lblCurDir->selectAll();
        return false;
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, e);
    // Enter in a folder control goes into the folder; it never reaches the
    // default button there (CANCEL would close the window). The destination
    // folder list opens its highlighted folder itself.
    if (watched == lblCurDir)
        lblCurDir_Enter();
    else
        ListView1_DblClick();
    return true;
}

void Lhzper::ShowCurDir() { lblCurDir->setText(lblCurDir->hasFocus() ? SourceFolder : FitCurDirLabel(SourceFolder)); }

void Lhzper::lblCurDir_Enter() {
    const QString typed = lblCurDir->text().trimmed();
    const QString folder = QDir::isAbsolutePath(typed) ? platform::CleanFolderPath(typed) : typed;
    if (!QDir::isAbsolutePath(folder) || !QFileInfo(folder).isDir()) {
        platform::MsgBox(Res(langOffset_, 8128) + typed, platform::MsgButtons::OK, platform::MsgIcon::Warning,
                         QString(), this);
        return;
    }
    if (CheckDrivePath(folder, 0) != -1) return;
    OpenSource(folder);
}

void Lhzper::FillArchiveList(const QString& folder) {
    const QSignalBlocker block(ListView1);
    ListView1->clear();
    ArchiveNames.clear();
    platform::FolderEntries entries;
    if (platform::ScanFolder(folder, entries, false) != 0) return;
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const QString& name : entries.Folders) {
        auto* item = new QListWidgetItem(folderIcon, name, ListView1);
        item->setData(kIsFolderRole, true);
    }
    for (const platform::FolderFile& f : entries.Files)
        if (IsListedArchive(f.Name)) new QListWidgetItem(fileIcon, f.Name, ListView1);
}

void Lhzper::ListView1_ItemClick() {
    ArchiveNames.clear();
    for (int i = 0; i < ListView1->count(); ++i)
        if (ListView1->item(i)->isSelected()) ArchiveNames << ListView1->item(i)->text();
}

void Lhzper::OpenSource(const QString& folder) {
    SourceFolder = folder;
    ShowCurDir();
    FillArchiveList(SourceFolder);
    // The drive list follows the folder shown.
    const QSignalBlocker block(Drive1);
    Drive1->SetDrive(SourceFolder);
}

void Lhzper::ListView1_DblClick() {
    QListWidgetItem* item = ListView1->currentItem();
    if (!item || !item->data(kIsFolderRole).toBool()) return;
    const QString path = JoinPath(SourceFolder, item->text());
    if (!QFileInfo(path).isDir() || platform::FolderError(path) != 0) return;
    OpenSource(path);
}

void Lhzper::cmdUpDir_Click() {
    // Up to the file system's root: the drive list's volumes (the home folder
    // among them) are places to start from, not walls.
    const QString up = UpOneLevel(SourceFolder, QStringLiteral("/"));
    if (up == SourceFolder) {
        ArchiveNames.clear();
        ListView1->clearSelection();
        return;
    }
    OpenSource(up);
}

int Lhzper::CheckDrivePath(const QString& path, int mode) {
    for (;;) {
        const int err = platform::FolderError(path);
        if (err == 0) return -1;
        if (platform::IsNotReadyError(err)) {
            if (!isVisible()) return 0;
            if (platform::MsgBox(Res(langOffset_, 8127), platform::MsgButtons::OKCancel, platform::MsgIcon::Warning,
                                 QString(), this) == platform::MsgOK)
                continue;
            Dir1->setFocus();
            if (mode == 1) Drive1->SetDrive(SourceFolder);
            if (mode == 2) Drive2->SetDrive(Dir1->Path());
            return 0;
        }
        if (err == ENOENT || err == ENOTDIR) {
            platform::MsgBox(Res(langOffset_, 8128) + path, platform::MsgButtons::OK, platform::MsgIcon::Warning,
                             QString(), this);
            return 0;
        }
        platform::MsgBox(Res(langOffset_, 8129) + QString::number(err) + Res(langOffset_, 8130) +
                             QString::fromLocal8Bit(std::strerror(err)),
                         platform::MsgButtons::OK, platform::MsgIcon::Error, QString(), this);
        return 0;
    }
}

void Lhzper::Drive1_Change() {
    if (drive1Lock_) return;
    const QString drive = Drive1->Drive();
    if (drive.isEmpty()) return;
    drive1Lock_ = true;
    const int ok = CheckDrivePath(drive, 1);
    drive1Lock_ = false;
    if (ok != -1) return;  // back on the previous drive, which stays shown
    OpenSource(drive);
}

void Lhzper::Drive2_Change() {
    const QString drive = Drive2->Drive();
    if (drive.isEmpty() || CheckDrivePath(drive, 2) != -1) return;
    Dir1->SetPath(drive);
    if (isVisible()) Dir1->setFocus();
}

bool Lhzper::ReportFailure(int message, const QString& archive) {
    return platform::MsgBox(Res(langOffset_, message) + QLatin1Char('\r') + archive, platform::MsgButtons::OKCancel,
                            platform::MsgIcon::Warning, QString(), this) == platform::MsgOK;
}

int Lhzper::PrepareArchiveFolder(const QString& name, QString& out) {
    const QString folder = ArchiveFolderName(name);
    if (folder.isEmpty()) return ReportFailure(8122, name) ? 1 : 2;
    out = JoinPath(TargetFolder, folder);
    if (platform::MakeArchiveFolder(TargetFolder, folder) == 0) return 0;
    const QString question =
        langOffset_ == platform::kLangJapanese ? folder + Res(langOffset_, 8133) : Res(langOffset_, 8133) + folder;
    if (platform::MsgBox(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question, QString(), this) !=
        platform::MsgYes)
        return 1;
    platform::DeleteFilesIn(out);
    if (const int err = platform::MakeArchiveFolder(TargetFolder, folder); err != 0)
        return ReportFailure(err == EROFS || err == EACCES || err == EPERM ? 8116 : 8060, name) ? 1 : 2;
    return 0;
}

void Lhzper::cmdUncompress_Click() {
    const int L = langOffset_;
    auto selectAgain = [&] {
        platform::MsgBox(Res(L, 8132), platform::MsgButtons::OK, platform::MsgIcon::None, QString(), this);
    };
    if (ArchiveNames.isEmpty()) return selectAgain();
    for (const QString& name : ArchiveNames)
        if (!IsAcceptedArchive(name)) return selectAgain();
    if (platform::MsgBox(Res(L, 8131), platform::MsgButtons::YesNo, platform::MsgIcon::Question, QString(), this) !=
        platform::MsgYes) {
        Dir1->Refresh();
        return;
    }

    {
        platform::WaitCursor wait;
        // The destination the user chose may be reached through a link a
        // save would follow; below it nothing is. A link a save refuses (in
        // a shared folder, of another user) leaves the folder as chosen, and
        // the extraction refuses it in turn.
        const QString chosen = TargetFolder;
        std::string real;
        if (platform::ResolveSaveTarget(QFile::encodeName(chosen).toStdString(), real) == 0)
            TargetFolder = QFile::decodeName(QByteArray::fromStdString(real));
        for (const QString& name : ArchiveNames) {
            CurArchive = name;
            QString out = TargetFolder;
            if (Check1->isChecked()) {
                const int r = PrepareArchiveFolder(name, out);
                if (r == 1) continue;
                if (r == 2) break;
            }
            QString limit;
            const platform::ZipResult result = platform::ExtractZip(JoinPath(SourceFolder, name), out, &limit);
            int message = 0;
            switch (result) {
            case platform::ZipResult::Done: break;
            case platform::ZipResult::WriteFailed: message = 8060; break;
            case platform::ZipResult::ReadOnly: message = 8116; break;
            case platform::ZipResult::UnsafeEntry: message = 8122; break;
            case platform::ZipResult::NotReadable:
            case platform::ZipResult::TooLarge: message = 8126; break;
            }
            if (message != 0 && !ReportFailure(message, limit.isEmpty() ? name : name + QLatin1Char('\r') + limit))
                break;
        }
        TargetFolder = chosen;
    }
    Dir1->Refresh();
}

}  // namespace filesets
