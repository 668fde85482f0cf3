/*
 * Builds the dialog's controls in code and runs the way from browsing folders to starting a batch
 * run. A change of drive, folder, type or typed name ends in RefreshFileList, which refills
 * FileList from FileListPath and FileListPattern. Picked names go through Add into SelectList,
 * which is the only place the chosen entries are kept. Mouse, key, drag and focus events reach the
 * handlers through eventFilter, and DragState, CurrentItem, AnchorItem and RangeEndItem carry a
 * press or a range from one event to the next. CmdOk_Click hides the dialog, keeps it alive while
 * the runner works, and then closes it.
 */
#include "batch/batch_file_selection.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <optional>

#include "batch/core/file_selection.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/links.h"
#include "mainwindow/core/trace_output_host.h"
#include "model/settings_block.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/folder_scan.h"
#include "platform/strings.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/multi_select_list.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/browse_folder.h"
#include "ui/form_design.h"
#include "ui/help_context.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace batch {

namespace {

// Pixels the pointer must travel from the press before a drag starts. FileList_MouseMove compares
// squares, so 100 across and 100 down (20000 against 19600) starts one, while exactly 140 straight
// down does not.
constexpr double kDragDistance = 140.0;
const char* const kDragMime = "application/x-batch-file-list";

}  // namespace

using ui::design::Make;
using ui::design::N;

// The text or print mode is read once into batchText_, so it still holds after Close has cleared
// the choice in textOutput_. The signals are connected before the first values are loaded, which
// is why the load at the end has to guard against its own signals.
ContiDlg::ContiDlg(model::Workspace& ws, mainwindow::MainSettingsState& settings,
                   mainwindow::TraceOutputHost& textOutput, mainwindow::DialogHost& dialogs, const ui::WindowLook& look,
                   ContiHooks hooks, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "ContiDlg", 6495, 4695),
      settings_(settings),
      textOutput_(textOutput),
      dialogs_(dialogs),
      hooks_(std::move(hooks)),
      batchText_(textOutput.BatchTextChosen()) {
    // The buttons end at 4575 twips.
    QLabel* nameTitle = Make<QLabel>(this, N("TitleLabel(0)"), 120, 120, 1815, 255);  // as wide as its column
    FileName = Make<QLineEdit>(this, N("FileName"), 120, 360, 1815, 315);
    FileList = Make<platform::MultiSelectList>(this, N("FileList"), 120, 720, 1815, 2760);
    QLabel* folderTitle = Make<QLabel>(this, N("TitleLabel(1)"), 2100, 120, 1815, 255);
    DirLabel = Make<QLabel>(this, N("DirLabel"), 2100, 360, 2295, 645);
    DirLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DirList = Make<platform::DirList>(this, N("DirList"), 2100, 1080, 2295, 1830);
    QLabel* driveTitle = Make<QLabel>(this, N("TitleLabel(2)"), 2100, 2940, 1215, 255);
    DriveList = Make<platform::DriveList>(this, N("DriveList"), 2100, 3180, 2295, 315);
    QLabel* typeTitle = Make<QLabel>(this, N("TitleLabel(4)"), 120, 3540, 1635, 255);
    FTComb = Make<QComboBox>(this, N("FTComb"), 120, 3780, 4275, 300);
    // Each title's access key moves to the control under it (so its "&" is
    // not shown).
    struct Title {
        QLabel* Label;
        int Text;
        QWidget* Buddy;
    };
    for (const Title& t : {Title{nameTitle, 2602, FileName}, Title{folderTitle, 2604, DirList},
                           Title{driveTitle, 2605, DriveList}, Title{typeTitle, 2603, FTComb}}) {
        t.Label->setText(S(t.Text));
        t.Label->setBuddy(t.Buddy);
    }
    SelectList = Make<platform::MultiSelectList>(this, N("SelectList"), 4560, 360, 1815, 2955);
    SelectList->setAcceptDrops(true);
    SelectList->viewport()->setAcceptDrops(true);
    CmdOk = Make<QPushButton>(this, N("CmdOk"), 300, 4200, 1215, 375);
    CmdAdd = Make<QPushButton>(this, N("CmdAdd"), 1860, 4200, 1215, 375);
    CmdDel = Make<QPushButton>(this, N("CmdDel"), 3420, 4200, 1215, 375);
    CmdCancel = Make<QPushButton>(this, N("CmdCancel"), 4980, 4200, 1215, 375);
    // With autoDefault off, a button does not become the default just by taking focus. The default
    // then moves only where eventFilter moves it.
    for (QPushButton* b : {CmdOk, CmdAdd, CmdDel, CmdCancel}) b->setAutoDefault(false);
    CmdOk->setDefault(true);
    setWindowTitle(S(batchText_ ? 2614 : 2601));
    CmdOk->setText(S(batchText_ ? 2615 : 2606));
    CmdAdd->setText(S(2607));
    CmdDel->setText(S(2608));
    CmdCancel->setText(S(2609));
    ui::SetHelpContextID(this, batchText_ ? 226 : 225);

    FinishLoad();
    for (QWidget* w : std::initializer_list<QWidget*>{FileName, FileList, DirLabel, DirList, DriveList, SelectList})
        w->setFont(look.ListFont);

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });
    connect(CmdDel, &QPushButton::clicked, this, [this] { CmdDel_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    connect(DirList, &platform::DirList::Change, this, [this] { DirList_Change(); });
    connect(DriveList, &platform::DriveList::Change, this, [this] { DriveList_Change(); });
    connect(FTComb, &QComboBox::currentIndexChanged, this, [this] { FTComb_Click(); });
    // Clearing the list leaves no current item. The box then keeps its text, so a pattern shown
    // there survives a refresh.
    connect(FileList, &QListWidget::currentRowChanged, this, [this] {
        FileName->setText(FileList->currentItem() ? FileList->currentItem()->text() : FileName->text());
    });
    connect(FileList, &platform::MultiSelectList::KeyDown, this,
            [this](int key, Qt::KeyboardModifiers) { FileList_KeyDown(key); });
    connect(FileList, &platform::MultiSelectList::KeyUp, this,
            [this](int key, Qt::KeyboardModifiers mods) { FileList_KeyUp(key, mods); });
    connect(FileList, &platform::MultiSelectList::MouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers mods) { FileList_MouseUp(mods); });
    // Mouse and drop events arrive at a list's viewport, but key and focus events arrive at the
    // list itself, so both objects are watched.
    for (QObject* o : {static_cast<QObject*>(FileList->viewport()), static_cast<QObject*>(SelectList->viewport()),
                       static_cast<QObject*>(FileList), static_cast<QObject*>(SelectList),
                       static_cast<QObject*>(FileName), static_cast<QObject*>(DriveList)})
        o->installEventFilter(this);
    connect(this, &ContiDlg::FileListDragStarts, this, [this] { StartFileListDrag(); });

    // The load: the stored folder when it is there, else the home folder.
    loading_ = true;
    // Stands until CmdOk_Click gets past its checks, so leaving by any other way counts as
    // cancelled.
    answer_ = model::DlgCancelled;
    DriveFolders.clear();
    const QString stored = model::ByteToStr(settings_.IniData.DataFolder, 260);
    QString folder = QDir::homePath();
    if (!stored.isEmpty() && platform::FolderError(stored) == 0) folder = stored;
    DirList->SetPath(folder);
    // Takes the path as DirList reports it, because CmdOk_Click later compares it with OpenFolder,
    // which reads the same source.
    if (folder != stored && !stored.isEmpty()) standIn_ = DirList->Path();
    DriveList->SetDrive(DirList->Path());
    const QString pattern = !settings_.FilePattern[1].isEmpty() ? settings_.FilePattern[1] : QStringLiteral("*.dat");
    FileName->setText(pattern);
    FileListPattern = pattern;
    // Needs FileListPattern set first, since it fills the file list with that pattern as well as
    // showing the folder.
    DirList_Change();
    SelectList->setCurrentRow(-1);
    ClearFileSelection();
    FileSelectionReset();
    // The first item added to an empty combo box becomes current and signals a change. loading_
    // makes FTComb_Click ignore that, as well as the index set below; otherwise the stored pattern
    // in FileName would be overwritten by a type's own text.
    FTComb->addItem(S(2611));
    FTComb->addItem(S(2612));
    FTComb->addItem(S(2613));
    FTComb->setCurrentIndex(FilterIndexOf(FileName->text()));
    loading_ = false;
}

ContiDlg::~ContiDlg() = default;

QStringList ContiDlg::Entries() const {
    QStringList out;
    for (int i = 0; i < SelectList->count(); ++i) out << SelectList->item(i)->text();
    return out;
}

QString ContiDlg::OpenFolder() const { return DirList->Path(); }

// Shows the files of FileListPath that match at least one part of FileListPattern, ignoring case.
// With "*.dat; *.sor" the pattern splits in two and is trimmed, and "A.SOR" fails the first part
// and matches the second. The list stays empty when there is no folder or the scan fails.
void ContiDlg::RefreshFileList() {
    FileList->clear();
    platform::FolderEntries entries;
    if (FileListPath.isEmpty() || platform::ScanFolder(FileListPath, entries, false) != 0) return;
    std::vector<QRegularExpression> patterns;
    for (const QString& p : FileListPattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.emplace_back(QRegularExpression::wildcardToRegularExpression(p.trimmed()),
                              QRegularExpression::CaseInsensitiveOption);
    for (const platform::FolderFile& f : entries.Files)
        for (const QRegularExpression& re : patterns)
            if (re.match(f.Name).hasMatch()) {
                FileList->addItem(f.Name);
                // A name that matches several patterns is listed once.
                break;
            }
}

// ---- Adding and removing ----

bool ContiDlg::Add(const QString& name, const QString& folder) {
    QStringList list = Entries();
    switch (AddEntry(list, name, folder)) {
    case AddOutcome::Listed: return true;
    case AddOutcome::Full:
        platform::MsgBox(platform::LoadResString(ws_.LangOffset + 8021), platform::MsgButtons::OK,
                         platform::MsgIcon::Information, QString(), this);
        return false;
    case AddOutcome::Added: SelectList->addItem(list.last()); return true;
    }
    return true;
}

void ContiDlg::CmdAdd_Click() {
    std::optional<platform::WaitCursor> wait;
    wait.emplace();
    for (int i = 0; i < FileList->count(); ++i) {
        if (!FileList->Selected(i)) continue;
        const QString name = FileList->item(i)->text();
        if (!QualifiesForBatch(name)) continue;
        // A full list ends the whole adding; the selection stays as it is.
        if (!Add(name, OpenFolder())) return;
    }
    ClearFileSelection();
    FileSelectionReset();
}

// The row is unselected even when its file does not qualify. Only a full list leaves it selected,
// as in CmdAdd_Click.
void ContiDlg::FileList_DblClick() {
    const int row = FileList->currentRow();
    const QString name = row >= 0 ? FileList->item(row)->text() : QString();
    if (name.isEmpty()) return;
    if (QualifiesForBatch(name) && !Add(name, OpenFolder())) return;
    FileList->SetSelected(row, false);
}

// Adds the whole selection, not just the dragged name; the name only proves that the drag began on
// the row that is still current. A drop from elsewhere fails the source test. A completed
// CmdAdd_Click has already set DragState to 0, so the clearing below matters when the drop was
// refused or the list became full.
void ContiDlg::SelectList_DragDrop(QWidget* source, const QString& value) {
    const QString current = FileList->currentItem() ? FileList->currentItem()->text() : QString();
    if (source == FileList && value == current && DragState == 2) CmdAdd_Click();
    if (DragState != 0) {
        ClearFileSelection();
        FileSelectionReset();
    }
}

// Runs from the last row up, because removing a row shifts the ones after it: going forward,
// deleting row 2 would move row 3 to 2 and skip it. takeItem hands the item to the caller, hence
// the delete.
void ContiDlg::CmdDel_Click() {
    for (int i = SelectList->count() - 1; i >= 0; --i)
        if (SelectList->Selected(i)) delete SelectList->takeItem(i);
}

void ContiDlg::SelectList_DblClick() {
    const int row = SelectList->currentRow();
    if (row >= 0 && !SelectList->item(row)->text().isEmpty()) delete SelectList->takeItem(row);
}

// ---- Multiple selection and dragging ----

void ContiDlg::ClearFileSelection() {
    for (int i = 0; i < FileList->count(); ++i) FileList->SetSelected(i, false);
}

// -1 means no row. The stored rows are only positions in FileList, so they lose their meaning once
// the list holds another folder's files.
void ContiDlg::FileSelectionReset() {
    DragState = 0;
    AnchorItem = RangeEndItem = CurrentItem = -1;
}

// Sets the rows from start to CurrentItem, both included, in either direction: start 7 with
// CurrentItem 3 covers rows 3 to 7. It does nothing while either end is unset.
void ContiDlg::SetFileRange(int start, bool on) {
    if (start < 0 || CurrentItem < 0) return;
    for (int i = std::min(start, CurrentItem); i <= std::max(start, CurrentItem); ++i) FileList->SetSelected(i, on);
}

// Applies a finished click or space press. Without Shift, or with no anchor yet, the current row
// becomes the anchor. With restore set, the row first gets back the state it had before
// FileList_MouseDown forced it on.
void ContiDlg::RangeRule(bool shift, bool restore) {
    if (!shift || AnchorItem == -1) {
        if (restore) FileList->SetSelected(CurrentItem, PressSelected);
        AnchorItem = CurrentItem;
        RangeEndItem = shift ? CurrentItem : -1;
        return;
    }
    if (RangeEndItem == -1) {
        RangeEndItem = CurrentItem;
        SetFileRange(AnchorItem, true);
        return;
    }
    // Moves the end of an existing range. The order matters, as the cleared part may overlap the
    // new range: with anchor 2, old end 8 and current row 5, rows 5 to 8 are cleared and then 2 to
    // 5 selected, which turns row 5 on again.
    SetFileRange(RangeEndItem, false);
    SetFileRange(AnchorItem, true);
    RangeEndItem = CurrentItem;
}

// Keeps the row on which space went down, which is the one FileList_KeyUp then works from.
void ContiDlg::FileList_KeyDown(int key) {
    if (key == Qt::Key_Space) CurrentItem = FileList->currentRow();
}

void ContiDlg::FileList_KeyUp(int key, Qt::KeyboardModifiers mods) {
    if (key == Qt::Key_Space) RangeRule((mods & Qt::ShiftModifier) != 0, false);
}

// DragState is 0 when idle, 1 while pressed and 2 while dragging. The list has already toggled the
// row, so PressSelected holds the toggled state. The row is then forced on so that a drag takes it
// along; FileList_MouseUp puts the toggled state back if no drag came.
void ContiDlg::FileList_MouseDown(QPointF pos) {
    if (FileList->count() == 0) return;
    CurrentItem = FileList->currentRow();
    Press = pos;
    DragState = 1;
    PressSelected = FileList->Selected(CurrentItem);
    FileList->SetSelected(CurrentItem, true);
}

void ContiDlg::FileList_MouseMove(QPointF pos) {
    if (DragState != 1) return;
    const QPointF d = pos - Press;
    if (d.x() * d.x() + d.y() * d.y() > kDragDistance * kDragDistance) {
        // Set before the signal, because the drag runs to its end inside it and
        // SelectList_DragDrop accepts only state 2. It also stops further moves from starting a
        // second drag.
        DragState = 2;
        emit FileListDragStarts();
    }
}

void ContiDlg::StartFileListDrag() {
    // FileList is given as the source because SelectList_DragDrop checks for it.
    auto* drag = new QDrag(FileList);
    auto* mime = new QMimeData;
    mime->setData(kDragMime, FileList->currentItem() ? FileList->currentItem()->text().toUtf8() : QByteArray());
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

// A press that turned into a drag skips the range rule, so the anchor is not moved by it.
void ContiDlg::FileList_MouseUp(Qt::KeyboardModifiers mods) {
    if (DragState == 1) RangeRule((mods & Qt::ShiftModifier) != 0, true);
    DragState = 0;
}

// Returning true keeps an event from the watched control. The file list's mouse events are passed
// on, so its own selection handling still takes place.
bool ContiDlg::eventFilter(QObject* watched, QEvent* e) {
    const bool fileList = watched == FileList->viewport();
    const bool selectList = watched == SelectList->viewport();
    switch (e->type()) {
    case QEvent::KeyPress: {
        // Enter in the name box or the drive list navigates instead of
        // pressing OK (the folder list opens its highlighted folder itself).
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) break;
        if (watched == FileName) {
            EnterInFileName();
            return true;
        }
        if (watched == DriveList) {
            DriveList_Change();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // After the list's own toggle, as its MouseDown would come.
        if (fileList) {
            const QPointF pos = static_cast<QMouseEvent*>(e)->position();
            // The position is copied into the call, since the event no longer exists when the
            // queued call runs.
            QMetaObject::invokeMethod(
                this, [this, pos] { FileList_MouseDown(pos); }, Qt::QueuedConnection);
        }
        break;
    case QEvent::MouseMove:
        if (fileList) FileList_MouseMove(static_cast<QMouseEvent*>(e)->position());
        break;
    case QEvent::MouseButtonDblClick:
        if (fileList)
            QMetaObject::invokeMethod(
                this, [this] { FileList_DblClick(); }, Qt::QueuedConnection);
        // Handled at once and kept from the list, as the entry under the pointer may just have
        // been deleted.
        if (selectList) {
            SelectList_DblClick();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // Any drag over the list is accepted here; whether it adds something is decided at the
        // drop.
        if (selectList) {
            static_cast<QDropEvent*>(e)->acceptProposedAction();
            return true;
        }
        break;
    case QEvent::Drop:
        if (selectList) {
            auto* drop = static_cast<QDropEvent*>(e);
            // Null when the drag comes from another program, which SelectList_DragDrop then
            // refuses as a foreign source.
            auto* source = qobject_cast<QWidget*>(drop->source());
            SelectList_DragDrop(source, QString::fromUtf8(drop->mimeData()->data(kDragMime)));
            drop->acceptProposedAction();
            return true;
        }
        break;
    // Enter adds while the file list has focus and deletes while the selection list has it. Going
    // straight from one to the other works because the FocusOut of the first, which restores OK,
    // comes before the FocusIn of the second.
    case QEvent::FocusIn:
        if (watched == FileList) CmdAdd->setDefault(true);
        if (watched == SelectList) CmdDel->setDefault(true);
        break;
    case QEvent::FocusOut:
        if (watched == FileList || watched == SelectList) CmdOk->setDefault(true);
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

// ---- OK and Cancel ----

void ContiDlg::Close() {
    textOutput_.SetBatchTextChosen(false);
    done(QDialog::Rejected);
}

// In print mode with waves loaded, the question about unsaved data comes first, and cancelling it
// closes the dialog with the settings untouched.
void ContiDlg::CmdOk_Click() {
    if (SelectList->count() == 0) return;
    if (!batchText_ && ws_.SelState.WaveCount != 0) {
        if (hooks_.Output.WvBrkChk() == model::DlgCancelled) {
            Close();
            return;
        }
    }
    // The remembered folder changes where the user went elsewhere.
    model::SettingsBlock& ini = settings_.IniData;
    const QString folder = OpenFolder();
    if (standIn_.isEmpty() || folder != standIn_) {
        model::StrToByte(folder, ini.DataFolder);
        model::ClearDataDrive(ini);
    }
    answer_ = model::DlgChanged;
    // Only hidden, since the runner still reads SelectList. Close must wait until BpDlg returns.
    hide();
    if (batchText_ && !ChooseOutputFolder()) return;
    hooks_.Runner.BpDlg();
    Close();
}

// Asks for the text options, then the folder, and closes the dialog if either is cancelled, so the
// caller must not go on after false. CmdOk_Click has stored the data folder by now, so the choice
// starts there, or at the home folder when the stored one cannot be opened.
bool ContiDlg::ChooseOutputFolder() {
    if (hooks_.Output.ShowTextClipBatch() == model::DlgCancelled) {
        Close();
        return false;
    }
    const QString stored = model::ByteToStr(settings_.IniData.DataFolder, 260);
    const QString initial = !stored.isEmpty() && platform::FolderError(stored) == 0 ? stored : QDir::homePath();
    QWidget* owner = dialogs_.DialogParent();
    const FolderChoiceScript* script = FolderChoiceScript::Current();
    const QString chosen = script ? (*script)(owner, initial) : ui::BrowseFolder(owner, initial, look_);
    // Written before the check, so a cancelled choice leaves the runner's folder empty.
    hooks_.TextFolder = chosen;
    if (chosen.isEmpty()) {
        Close();
        return false;
    }
    return true;
}

void ContiDlg::CmdCancel_Click() { Close(); }

// Escape arrives here, and going through Close makes it clear the batch text choice too.
void ContiDlg::reject() { Close(); }

void ContiDlg::closeEvent(QCloseEvent* e) {
    textOutput_.SetBatchTextChosen(false);
    QDialog::closeEvent(e);
}

// ---- Navigation ----

void ContiDlg::FTComb_Click() {
    if (loading_) return;
    const int i = FTComb->currentIndex();
    if (i < 0) return;
    FileName->setText(FilterBoxText(i));
    FileListPattern = FilterPattern(i);
    RefreshFileList();
}

void ContiDlg::DirList_Change() {
    FileListPath = DirList->Path();
    RefreshFileList();
    // Measured in the label's own font, which grows with the window size; a
    // folder too long for the label's lines shows its start and end, and
    // the whole path on hover.
    const QFontMetrics fm(DirLabel->font());
    const int width = DirLabel->width() - ui::design::Px(30);
    // At least one line, even when the font is taller than the label. A label 43 pixels high with
    // a line spacing of 16 gives 2.
    const int lines = std::max(1, DirLabel->height() / fm.lineSpacing());
    const QString path = DirList->Path();
    const QString text = FitFolderLabel(
        path, [&fm](const QString& s) { return fm.horizontalAdvance(s); }, width, lines);
    DirLabel->setText(text);
    // Line breaks are taken out before comparing, so a path that was only wrapped gets no tooltip
    // and a shortened one does.
    DirLabel->setToolTip(QString(text).remove(QLatin1Char('\n')) == path ? QString() : path);
    FileSelectionReset();
}

// Returns to the folder last open on the chosen volume. driveBack_ is set while the code itself
// moves the drive list, so that move is not taken for the user's choice.
void ContiDlg::DriveList_Change() {
    if (driveBack_) return;
    const std::vector<platform::Volume>& volumes = DriveList->Volumes();
    const QString open = DirList->Path();
    const QString oldVolume = platform::VolumeOf(open, volumes);
    // Remember the folder being left, one entry per volume.
    bool known = false;
    for (QString& f : DriveFolders)
        if (platform::VolumeOf(f, volumes) == oldVolume) {
            f = open;
            known = true;
        }
    // Once six volumes are remembered, a further one is not stored, and choosing it again later
    // opens the volume itself.
    if (!known && DriveFolders.size() < 6) DriveFolders << open;
    const QString chosen = DriveList->Drive();
    if (chosen.isEmpty()) return;
    QString target = platform::VolumeOf(open, volumes) == chosen ? open : chosen;
    // A remembered folder wins over the volume's top. The folder being left was recorded above, so
    // choosing the same volume again stays where it was.
    for (const QString& f : DriveFolders)
        if (platform::VolumeOf(f, volumes) == chosen) target = f;
    const int opened = platform::OpenFolderAsking(
        *DirList, target, ws_.LangOffset,
        [this](int error) {
            return platform::LoadResString(ws_.LangOffset + 8023) + QLatin1Char(' ') + QString::number(error) +
                   platform::LoadResString(ws_.LangOffset + 8024);
        },
        this);
    if (opened == 1) {
        driveBack_ = true;
        DriveList->SetDrive(known ? open : QDir::homePath());
        driveBack_ = false;
    }
    FileSelectionReset();
}

// Message 8023 is the first half of a sentence: the error number and text 8024 complete it. Other
// messages ignore error.
void ContiDlg::ShowNameMessage(int n, int error) {
    QString text = platform::LoadResString(ws_.LangOffset + n);
    if (n == 8023) text += QLatin1Char(' ') + QString::number(error) + platform::LoadResString(ws_.LangOffset + 8024);
    platform::MsgBox(text, platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(), this);
}

// Takes a typed file, folder or pattern. Text starting with "/" is used as it stands, and other
// text is joined to the open folder: "a.dat" typed in "/d" becomes "/d/a.dat".
void ContiDlg::EnterInFileName() {
    const QString typed = FileName->text();
    QString path = typed.startsWith(QLatin1Char('/')) ? typed : WithSlash(OpenFolder()) + typed;
    const TypedName t = ParseTypedName(path, OpenFolder());
    if (t.Message != 0) {
        ShowNameMessage(t.Message, t.Error);
        return;
    }
    // This result adds a file instead of navigating, and only if the file list currently shows
    // that name for that folder.
    if (t.Result == -1) {
        for (int i = 0; i < FileList->count(); ++i)
            if (FileList->item(i)->text() == t.Name && t.Folder == WithSlash(FileListPath)) {
                Add(FileList->item(i)->text(), t.Folder);
                break;
            }
        return;
    }
    if (!t.Navigate) return;
    if (!t.Folder.isEmpty()) {
        driveBack_ = true;
        DriveList->SetDrive(t.Folder);
        driveBack_ = false;
        const int error = DirList->SetPath(t.Folder);
        if (error != 0) {
            ShowNameMessage(TypedNameMessage(error), error);
            return;
        }
        FileListPath = DirList->Path();
    }
    if (!t.Name.isEmpty()) FileListPattern = t.Name;
    FileName->setText(t.Name);
    RefreshFileList();
    const int index = FilterIndexOf(FileName->text());
    // setCurrentIndex signals only when the index changes, so the handler is called directly if
    // the type is already current. FTComb_Click ignores an index below 0, and the typed pattern
    // set above then stands.
    if (FTComb->currentIndex() == index)
        FTComb_Click();
    else
        FTComb->setCurrentIndex(index);
}

}  // namespace batch
