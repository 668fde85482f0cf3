/*
 * Lets the user choose the kind of report and then fill its file lists. The first page turns its
 * option buttons into a SetupChoice and writes it to the report state on Next. The second page
 * keeps its lists in Sel, and its widgets are a view of it: a click, button or drop changes Sel
 * first, and the Show and Set methods then redraw. Changes the program itself makes to the tabs
 * and the drive list are bracketed by busy flags, so their handlers don't answer them.
 * Wavelengths, directions and file positions count from 1, widget indexes from 0.
 */
#include "report/wizard_pages.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <cstring>

#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/folder_scan.h"
#include "platform/strings.h"
#include "platform/volumes.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/file_list.h"
#include "platform/widgets/msg_box.h"
#include "report/core/report_state.h"
#include "ui/form_design.h"
#include "ui/label_fit.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace report {

using ui::design::ArrayName;
using ui::design::N;
using ui::design::Px;

namespace {

// The numbers used in this code are those of the base language; the offset moves them to the block
// of the language in use.
QString Text(const ReportState& st, int n) { return platform::LoadResString(st.Ws.LangOffset + n); }

void SetBackground(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    // A label does not paint its own background by default, so the palette colour would not show
    // without autoFillBackground.
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

const QColor kSelectedSlot(0x80, 0xFF, 0x80);
const QColor kDragSlot(0xFF, 0x00, 0x80);

// The file list view: its drags go through the page.
class FileDragTree : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Called in place of the tree's own drag. While it is empty, dragging in the list does
    // nothing.
    std::function<void()> OnStartDrag;

protected:
    void startDrag(Qt::DropActions) override {
        if (OnStartDrag) OnStartDrag();
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Operation set-up page

SetupOperationDlg::SetupOperationDlg(ReportState& st, WizardHost& host) : WizardPage(st, host) {
    setObjectName(N("SetupOperationDlg"));
    setWindowTitle(Text(st, 6410));
    setModal(true);
    resize(Px(7560), Px(3840));

    auto frame = [&](const char* name, int n, int l, int t, int w, int h) {
        auto* f = ui::design::Make<QGroupBox>(this, N(name), l, t, w, h);
        f->setTitle(Text(st, n));
        return f;
    };
    QGroupBox* dir = frame("DirectionFrame", 6411, 120, 120, 3150, 1095);
    QGroupBox* num = frame("OperatingNumWaveFrame", 6414, 120, 1320, 3150, 1935);
    QGroupBox* use = frame("ItemUseIDFrame", 6419, 3330, 120, 4095, 3135);
    for (int i = 0; i < 2; ++i) {
        // The options are children of their frame, which makes each frame a group of its own: Qt
        // unchecks the others only among radio buttons of the same parent.
        OptDirection[i] =
            ui::design::Make<QRadioButton>(dir, ArrayName("OptDirection", i), 240, 240 + 360 * i, 2520, 375);
        OptDirection[i]->setText(Text(st, 6412 + i));
        connect(OptDirection[i], &QRadioButton::clicked, this, [this, i] {
            // Stays at 4 when no number is checked yet, as while the page is being built. The
            // rule's answer is used only when it differs and is a real option index.
            int numWave = 0;
            while (numWave < 4 && !OptNumWave[numWave]->isChecked()) ++numWave;
            const int to = NumWaveAfterDirectionClick(i, numWave);
            // setChecked sends no clicked signal, so this rule does not set off the one on the
            // other group, and the two cannot call each other in a circle.
            if (to != numWave && to < 4) OptNumWave[to]->setChecked(true);
        });
    }
    for (int i = 0; i < 4; ++i) {
        OptNumWave[i] = ui::design::Make<QRadioButton>(num, ArrayName("OptNumWave", i), 240, 360 + 360 * i, 2520, 255);
        OptNumWave[i]->setText(Text(st, 6415 + i));
        connect(OptNumWave[i], &QRadioButton::clicked, this, [this, i] {
            // With neither direction checked this passes 1. Only an answer of 0 changes anything;
            // otherwise the direction stays as it is.
            const int direction = OptDirection[0]->isChecked() ? 0 : 1;
            if (DirectionAfterNumWaveClick(i, direction) == 0) OptDirection[0]->setChecked(true);
        });
    }
    for (int i = 0; i < 8; ++i) {
        // The first option stands clear of the title above the frame's
        // top edge, as the number-of-wavelengths options do.
        OptUseID[i] = ui::design::Make<QRadioButton>(use, ArrayName("OptUseID", i), 105, 360 + 345 * i, 3600, 255);
        OptUseID[i]->setText(Text(st, 6420 + i));
    }
    NextButton = ui::design::Make<QPushButton>(this, N("NextButton"), 5520, 3330, 855, 375);
    NextButton->setText(Text(st, 6401));
    CancelButton = ui::design::Make<QPushButton>(this, N("CancelButton"), 6450, 3330, 990, 375);
    CancelButton->setText(Text(st, 6404));
    connect(NextButton, &QPushButton::clicked, this, [this] { Next(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { Cancel(); });

    if (host_.Look) {
        ui::FinishDialogLoad(*this, *host_.Look, host_.Owner);
        for (QGroupBox* f : {dir, num, use}) {
            // A frame hands its font down to its children, so the title font is set first and the
            // plain dialog font is then given to the children one by one.
            f->setFont(host_.Look->DlgFontForWindowSize(true));
            for (QWidget* c : f->findChildren<QWidget*>()) c->setFont(host_.Look->DlgFont);
        }
    }
    // Comes after the fonts are set, since the width a caption needs depends on them.
    ui::FitButtonRow({NextButton, CancelButton}, ui::RowAnchor::Right);
    // Last, because click() runs the handlers above, and they read both option groups.
    ShowStored();
}

SetupOperationDlg::~SetupOperationDlg() = default;

// Puts the page back to what the report state holds. A stored value outside its group's range
// clicks nothing, so that group is left as it stands.
void SetupOperationDlg::ShowStored() {
    const ReportOutputParamVars& p = st_.ReportOutputParam;
    // Each selection runs the option rules, as a click would.
    if (p.Direction >= 0 && p.Direction < 2) OptDirection[p.Direction]->click();
    // After the direction on purpose: the direction's rule may have moved the number of
    // wavelengths, and this click sets the stored one again.
    if (p.NumOfWave >= 0 && p.NumOfWave < 4) OptNumWave[p.NumOfWave]->click();
    if (p.ItemUsedId >= 0 && p.ItemUsedId < 8) OptUseID[p.ItemUsedId]->click();
}

// Reads the option buttons and changes nothing; the values become part of the report state in
// ApplySetupChoice.
SetupChoice SetupOperationDlg::Selected() const {
    SetupChoice c;
    auto first = [](const auto& group) {
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked()) return static_cast<int>(i);
        // -1 stands for a group in which nothing is checked.
        return -1;
    };
    c.Direction = first(OptDirection);
    c.NumOfWave = first(OptNumWave);
    c.ItemUsedId = first(OptUseID);
    return c;
}

// Returns false when the user keeps the old set-up. The options are then put back to the stored
// values and the report state has not been touched, because the question comes before the choice
// is written.
bool SetupOperationDlg::ApplySetupOperation() {
    const SetupChoice c = Selected();
    if (SetupAsksLeaveAny(st_, c)) {
        const int answer = platform::MsgBox(Text(st_, 8141), platform::MsgButtons::OKCancel, platform::MsgIcon::Warning,
                                            QString(), this);
        if (answer != platform::MsgOK) {
            ShowStored();
            return false;
        }
    }
    ApplySetupChoice(st_, c);
    return true;
}

void SetupOperationDlg::Next() {
    // After a refusal the page stays open for another choice.
    if (!ApplySetupOperation()) return;
    Close(PageAnswer::Next);
}

// ---------------------------------------------------------------------------
// File selection page

FileSelectDlg::FileSelectDlg(ReportState& st, WizardHost& host, std::vector<platform::Volume> volumes)
    : WizardPage(st, host), Sel(st) {
    setObjectName(N("FileSelectDlg"));
    setWindowTitle(Text(st, 6429));
    setModal(true);
    resize(Px(9480), Px(6795));
    // The selection has no windows of its own; its questions come back to this page through Ask.
    Sel.Questions = this;

    TargetWaveTabStrip = new QTabBar(this);
    TargetWaveTabStrip->setObjectName(N("TargetWaveTabStrip"));
    TargetWaveTabStrip->setShape(QTabBar::RoundedWest);
    TargetWaveTabStrip->setExpanding(false);
    ui::design::Place(TargetWaveTabStrip, 60, 120, 420, 2640);

    LblFiberNoTitle = ui::design::Label(this, N("LblFiberNoTitle"), 540, 120, 660, 480, Text(st, 6430));
    LblFiberNoTitle->setWordWrap(false);
    for (int r = 0; r < 5; ++r)
        LblFileNo[r] = ui::design::Label(this, ArrayName("LblFileNo", r), 540, 1020 + 330 * r, 600, 300, QString(),
                                         ui::design::kRight);
    for (int f = 0; f < 2; ++f) {
        // The first frame is laid out at half width here. SetupFileListColumns widens it when the
        // report has one direction.
        SelectFileFrame[f] =
            ui::design::Make<QGroupBox>(this, ArrayName("SelectFileFrame", f), 1200 + 3570 * f, 120, 3510, 2640);
        LblRefFiberTitless[f] = ui::design::Label(SelectFileFrame[f], ArrayName("LblRefFiberTitless", f), 60, 240, 3390,
                                                  255, Text(st, 6432));
        LbRefFiber[f] = ui::design::Label(SelectFileFrame[f], ArrayName("LbRefFiber", f), 120, 510, 3300, 285);
        LbRefFiber[f]->setFrameShape(QFrame::Panel);
        LbRefFiber[f]->setFrameShadow(QFrame::Sunken);
        // The panel, the slots and the frame each take drops, and their events come to
        // eventFilter. Over a panel or a slot the child gets the event, so the frame sees the drag
        // in the spaces between them.
        LbRefFiber[f]->setAcceptDrops(true);
        LbRefFiber[f]->installEventFilter(this);
        SelectFileFrame[f]->setAcceptDrops(true);
        SelectFileFrame[f]->installEventFilter(this);
        for (int r = 0; r < 5; ++r) {
            // Slots 0 to 4 lie in the first frame and 5 to 9 in the second. Row 2 of the second
            // frame is slot 5 * 1 + 2 = 7.
            const int s = 5 * f + r;
            LSelectFileA[s] =
                ui::design::Label(SelectFileFrame[f], ArrayName("LSelectFileA", s), 120, 900 + 330 * r, 3330, 300);
            LSelectFileA[s]->setFrameShape(QFrame::Box);
            LSelectFileA[s]->installEventFilter(this);
            LSelectFileA[s]->setAcceptDrops(true);
            // Behind its slot: it only takes the focus for the status bar.
            SelectLBDmmy[s] = ui::design::Make<QPushButton>(SelectFileFrame[f], ArrayName("SelectLBDmmy", s), 150,
                                                            930 + 330 * r, 90, 240);
            SelectLBDmmy[s]->installEventFilter(this);
            SelectLBDmmy[s]->lower();
        }
    }
    SelectFileFrame[1]->setTitle(QStringLiteral("B -> A"));
    FileSelectVScroll = ui::design::Make<QScrollBar>(this, N("FileSelectVScroll"), 8340, 960, 255, 1680);
    FileSelectVScroll->setOrientation(Qt::Vertical);
    FileSelectVScroll->setMinimum(0);
    for (int i = 0; i < 2; ++i) {
        CmdAdd[i] = ui::design::Make<QPushButton>(this, ArrayName("CmdAdd", i), 8640, 120 + 540 * i, 780, 495);
        CmdAdd[i]->setText(Text(st, 6438 + i));
        connect(CmdAdd[i], &QPushButton::clicked, this, [this, i] { AddClicked(i); });
    }
    CmdDel = ui::design::Make<QPushButton>(this, N("CmdDel"), 8640, 1260, 780, 375);
    CmdDel->setText(Text(st, 6436));
    CmdDelAll = ui::design::Make<QPushButton>(this, N("CmdDelAll"), 8640, 1710, 780, 495);
    CmdDelAll->setText(Text(st, 6437));

    LFolder = ui::design::Label(this, N("LFolder"), 120, 2880, 2760, 255, Text(st, 6433));
    DirSelect = ui::design::Make<platform::DirList>(this, N("DirSelect"), 120, 3150, 2760, 2100);
    LDraveName = ui::design::Label(this, N("LDraveName"), 120, 5310, 2760, 255, Text(st, 6434));
    DriveSelect = new platform::DriveList(this);
    DriveSelect->setObjectName(N("DriveSelect"));
    ui::design::Place(DriveSelect, 120, 5580, 2760, 330);
    // Without volumes from the caller the drive list keeps what it has by itself.
    if (!volumes.empty()) DriveSelect->SetVolumes(std::move(volumes));
    FileList = new platform::FileList(this);
    FileList->setObjectName(N("FileList"));
    // Never shown: it supplies the names in the folder that match the mask, and FileListView shows
    // those whose information can be read.
    FileList->hide();
    LPathMask = ui::design::Label(this, N("LPathMask"), 3000, 2880, 1080, 255, Text(st, 6435));
    TBPathMaskText = ui::design::Make<QLineEdit>(this, N("TBPathMaskText"), 4140, 2850, 1800, 315);
    TBPathMaskText->setText(QStringLiteral("*.dat"));
    BPathMask = ui::design::Make<QPushButton>(this, N("BPathMask"), 6000, 2850, 1080, 315);
    BPathMask->setText(QStringLiteral("PathMask"));
    BPathMask->setAutoDefault(false);
    auto* tree = ui::design::Make<FileDragTree>(this, N("FileListView"), 3000, 3240, 6360, 2580);
    // The drag carries the page's own format in place of the tree's data, so that the slots can
    // tell it from others.
    tree->OnStartDrag = [this] { StartFileDrag(); };
    tree->setDragEnabled(true);
    tree->setDragDropMode(QAbstractItemView::DragOnly);
    FileListView = tree;
    FileListView->setColumnCount(4);
    FileListView->setRootIsDecorated(false);
    FileListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileListView->header()->setSectionsClickable(true);
    FileListView->header()->setStretchLastSection(false);
    FileListView->installEventFilter(this);
    // Named for assistive tools by their labels: the folder list, the drive
    // and the path mask by the labels over them (a list takes no buddy), the
    // scroll bar of the numbered file rows by the rows' heading, the folder's
    // trace list by the page's title.
    DirSelect->setAccessibleName(LFolder->text());
    LDraveName->setBuddy(DriveSelect);
    LPathMask->setBuddy(TBPathMaskText);
    FileSelectVScroll->setAccessibleName(Text(st, 6430).simplified());
    FileListView->setAccessibleName(Text(st, 6429));

    PrevButton = ui::design::Make<QPushButton>(this, N("PrevButton"), 6540, 5910, 855, 375);
    PrevButton->setText(Text(st, 6402));
    NextButton = ui::design::Make<QPushButton>(this, N("NextButton"), 7500, 5910, 855, 375);
    NextButton->setText(Text(st, 6401));
    CancelButton = ui::design::Make<QPushButton>(this, N("CancelButton"), 8460, 5910, 855, 375);
    CancelButton->setText(Text(st, 6404));
    // In a dialog, push buttons are auto-default unless told otherwise. Enter in the path mask is
    // meant to refresh the list, and must not press Next or one of the others as well.
    for (QPushButton* b : {PrevButton, NextButton, CancelButton, CmdDel, CmdDelAll, CmdAdd[0], CmdAdd[1]})
        b->setAutoDefault(false);
    StBrSelectFileStatus = new QStatusBar(this);
    StBrSelectFileStatus->setObjectName(N("StBrSelectFileStatus"));
    StBrSelectFileStatus->setSizeGripEnabled(false);
    ui::design::Place(StBrSelectFileStatus, 0, 6420, 9480, 375);
    const std::array<int, 3> stretch{5, 2, 4};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(StBrSelectFileStatus);
        StatusPanel[i]->setObjectName(ArrayName("StatusPanel", i));
        // File names and IDs are shown as typed, even where they contain something that looks like
        // rich text.
        StatusPanel[i]->setTextFormat(Qt::PlainText);
        StBrSelectFileStatus->addWidget(StatusPanel[i], stretch[i]);
    }

    if (host_.Look) {
        ui::FinishDialogLoad(*this, *host_.Look, host_.Owner);
        const QFont title = host_.Look->DlgFontForWindowSize(true);
        for (QWidget* w :
             std::initializer_list<QWidget*>{SelectFileFrame[0], SelectFileFrame[1], LblRefFiberTitless[0],
                                             LblRefFiberTitless[1], TargetWaveTabStrip, LFolder, LDraveName, LPathMask})
            w->setFont(title);
        // The children inherit the frame's title font, so they are set back to the dialog font,
        // except the two reference headings, which keep the title font.
        for (QGroupBox* f : SelectFileFrame)
            for (QWidget* c : f->findChildren<QWidget*>())
                if (c != LblRefFiberTitless[0] && c != LblRefFiberTitless[1]) c->setFont(host_.Look->DlgFont);
    }
    ui::FitLabelLine(*this, {LPathMask});
    // The fibre number heading may use the room between the tab strip and
    // the first list frame.
    FitLabelFromLeft(*LblFiberNoTitle, TargetWaveTabStrip->geometry().right() + 1);
    ui::FitButtonRow({PrevButton, NextButton, CancelButton}, ui::RowAnchor::Right);

    connect(TargetWaveTabStrip, &QTabBar::currentChanged, this, [this](int i) {
        // The strip also reports changes made by the program, and -1 when it has no tab left;
        // neither is a click by the user.
        if (!tabsBusy_ && i >= 0) TabClicked(i);
    });
    connect(DriveSelect, &platform::DriveList::Change, this, [this] { DriveChanged(); });
    // The one place where browsing to another folder reaches the file list. The path must be set
    // before the refresh, which reads the names from FileList.
    connect(DirSelect, &platform::DirList::Change, this, [this] {
        FileList->SetPath(DirSelect->Path());
        RefreshFileListView();
    });
    connect(BPathMask, &QPushButton::clicked, this, [this] { RefreshFileListView(); });
    connect(TBPathMaskText, &QLineEdit::returnPressed, this, [this] { RefreshFileListView(); });
    connect(FileListView->header(), &QHeaderView::sectionClicked, this, [this](int c) { HeaderClicked(c); });
    connect(FileListView, &QTreeWidget::itemClicked, this, [this] { ListClicked(); });
    connect(FileSelectVScroll, &QScrollBar::valueChanged, this, [this](int v) { ScrollChanged(v); });
    connect(CmdDel, &QPushButton::clicked, this, [this] { Delete(); });
    connect(CmdDelAll, &QPushButton::clicked, this, [this] { DeleteAll(); });
    connect(NextButton, &QPushButton::clicked, this, [this] { Next(); });
    connect(PrevButton, &QPushButton::clicked, this, [this] { Prior(); });
    // Takes the same way out as Esc, so the clean-up in Cancel is the same for both.
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });

    Sel.SelectedSlot = -1;
    Sel.SelectedPos = 0;
    lastDrive_ = DriveSelect->Drive();
    // Needs the connections above: when the folder changes here, the file list is filled by the
    // Change handler.
    SetupFileListColumns(true);
}

FileSelectDlg::~FileSelectDlg() = default;

// Shows a message by its number and returns the button pressed, as MsgBox reports it. A number not
// listed here gets an OK button alone, so a new question with a choice has to be added to the
// list.
int FileSelectDlg::Ask(int message) {
    platform::MsgButtons buttons = platform::MsgButtons::OK;
    if (message == 8143) buttons = platform::MsgButtons::YesNo;
    if (message == 8144 || message == 8154 || message == 8153) buttons = platform::MsgButtons::OKCancel;
    return platform::MsgBox(Text(st_, message), buttons, platform::MsgIcon::Warning, QString(), this);
}

QString FileSelectDlg::GetFileListFolder() const { return platform::WithSlash(FileList->Path()); }

// Brings the page to its starting view: rows from the top, folder from the settings, columns for
// the item now chosen. The target wavelength is set before the columns, because SetupTabs then
// limits it to the tabs there are.
void FileSelectDlg::SelectFileDlgInit() {
    Sel.SlotTop = {1, 1};
    // A strip without tabs has the index -1, which max turns into 0, so the target is wavelength
    // 1.
    Sel.TargetWave = std::max(TargetWaveTabStrip->currentIndex(), 0) + 1;
    SetupFileListColumns(true);
    // The scroll bar signals only when its value really changes. At 0 already it stays silent, so
    // the lists are drawn explicitly below.
    FileSelectVScroll->setValue(0);
    ShowSelectFiles(1);
    if (Sel.BothEnds()) ShowSelectFiles(2);
    ShowRefFibers();
    // The file list may have been kept from an earlier showing for the same folder, with the text
    // of another item in its third column.
    RefreshFileListColumns();
}

// Returns true while the browsed folder can still be reached. Otherwise it moves to the home
// folder and returns false, which tells the caller that the path it was working on no longer
// applies.
bool FileSelectDlg::CheckDataFolder() {
    if (platform::FolderError(DirSelect->Path()) == 0) return true;
    // The lists hold full paths, so they stay as they are; only the browsed
    // folder changes.
    const QString home = QDir::homePath();
    // Without the flag, setting the drive would run DriveChanged, which moves the folder list to
    // the drive's own path and may ask about it.
    driveBusy_ = true;
    DriveSelect->SetDrive(home);
    lastDrive_ = DriveSelect->Drive();
    driveBusy_ = false;
    DirSelect->SetPath(home);
    return false;
}

// Fits the page to the folder, the item and the number of directions. With fromSettings the folder
// comes from the settings block; without it, as on a change of tab, the browsed folder is kept. An
// empty or unreachable folder is replaced by the home folder.
void FileSelectDlg::SetupFileListColumns(bool fromSettings) {
    listBusy_ = false;
    driveBusy_ = false;
    QString path = DirSelect->Path();
    // Without a settings block the folder stays the one being browsed.
    if (fromSettings && host_.Settings)
        path = model::ByteToStr(host_.Settings->IniData.DataFolder, sizeof host_.Settings->IniData.DataFolder);
    const bool missing = !path.isEmpty() && platform::FolderError(path) != 0;
    if (path.isEmpty() || missing) path = QDir::homePath();
    path = platform::CleanFolderPath(path);
    driveBusy_ = true;
    DriveSelect->SetDrive(path);
    lastDrive_ = DriveSelect->Drive();
    driveBusy_ = false;
    // When the folder list already stands on this path but the file list does not, the file list
    // is loaded directly. In the other case the folder list is set, and its Change handler does
    // the loading.
    if (DirSelect->Path() == path && FileList->Path() != path) {
        FileList->SetPath(path);
        RefreshFileListView();
    } else {
        DirSelect->SetPath(path);
    }
    // Remembers that the home folder merely replaces a stored one that could not be reached;
    // StoreFolder then leaves the stored one alone. An empty setting does not count as missing, so
    // the folder shown may be stored.
    if (fromSettings) standIn_ = missing ? DirSelect->Path() : QString();

    const ListColumns cols = ListColumnsFor(st_.ReportOutputParam.ItemUsedId);
    if (cols.Valid) {
        const double f = host_.Look ? host_.Look->SizeFactorX : 1.0;
        QStringList headers;
        int total = 0;
        for (int c = 0; c < 4; ++c) {
            headers << (cols.Text[c] ? Text(st_, cols.Text[c]) : QString());
            const int w = static_cast<int>(cols.Width[c] * f);
            FileListView->setColumnWidth(c, w);
            // A width of 0 marks a column that this item does not use.
            FileListView->setColumnHidden(c, w == 0);
            total += w;
        }
        FileListView->setHeaderLabels(headers);
        FileListView->resize(total + 5, FileListView->height());
    }

    const bool both = Sel.BothEnds();
    const double fx = host_.Look ? host_.Look->SizeFactorX : 1.0;
    auto px = [fx](int twips) { return static_cast<int>(Px(twips) * fx); };
    // With one direction the first frame grows from 3510 to 6960 and takes the room of the second,
    // which is hidden. Its panel and slots grow with it; heights are left alone.
    const int frameW = both ? 3510 : 6960;
    SelectFileFrame[0]->resize(px(frameW), SelectFileFrame[0]->height());
    SelectFileFrame[0]->setTitle(both ? QStringLiteral("A->B") : QString());
    LblRefFiberTitless[0]->resize(px(both ? 3390 : 6850), LblRefFiberTitless[0]->height());
    LbRefFiber[0]->resize(px(both ? 3300 : 6760), LbRefFiber[0]->height());
    for (int s = 0; s < 5; ++s) LSelectFileA[s]->resize(px(both ? 3330 : 6760), LSelectFileA[s]->height());
    SelectFileFrame[1]->setVisible(both);
    CmdAdd[1]->setVisible(both);
    CmdAdd[0]->setText(Text(st_, both ? 6438 : 6505));

    // Tabs first: ShowRefFibers writes the captions of the tabs that exist by then, and SetupTabs
    // may still lower the target wavelength that both calls after it read.
    SetupTabs();
    ShowRefFibers();
    SetFileListColors();
}

// One tab for each wavelength when there are 1 to 3; for other values the strip is hidden and the
// target is wavelength 1. Going from 3 to 2 while wavelength 3 is shown removes one tab and moves
// the target to 2.
void FileSelectDlg::SetupTabs() {
    const int n = st_.ReportOutputParam.NumOfWave;
    // Adding, removing and selecting tabs can all send currentChanged, which would run TabClicked
    // in the middle of the set-up.
    tabsBusy_ = true;
    if (n < 1 || n > 3) {
        TargetWaveTabStrip->hide();
        Sel.TargetWave = 1;
    } else {
        while (TargetWaveTabStrip->count() > n) TargetWaveTabStrip->removeTab(TargetWaveTabStrip->count() - 1);
        while (TargetWaveTabStrip->count() < n) TargetWaveTabStrip->addTab(QString());
        TargetWaveTabStrip->show();
        if (Sel.TargetWave > n) Sel.TargetWave = n;
        TargetWaveTabStrip->setCurrentIndex(Sel.TargetWave - 1);
    }
    tabsBusy_ = false;
}

// Expects a tab index from 0. The target is set before anything is redrawn, since the Show methods
// read it from Sel. Next also calls this to show the wavelength with the wrong file count.
void FileSelectDlg::TabClicked(int index) {
    Sel.TargetWave = index + 1;
    SetupFileListColumns(false);
    ShowSelectFiles(1);
    if (Sel.BothEnds()) ShowSelectFiles(2);
    ShowRefFibers();
    SetFileListColors();
}

// Redraws what depends on the lists as a whole: the reference names, the tab captions and whether
// Next can be pressed.
void FileSelectDlg::ShowRefFibers() {
    for (int d = 0; d < 2; ++d) LbRefFiber[d]->setText(QFileInfo(Sel.List(Sel.TargetWave, d + 1).RefFile).fileName());
    const int n = st_.ReportOutputParam.NumOfWave;
    if (n >= 1 && n <= 3)
        for (int w = 1; w <= n && w <= TargetWaveTabStrip->count(); ++w)
            TargetWaveTabStrip->setTabText(w - 1, Sel.TabCaption(w, st_.Ws.LangOffset));
    NextButton->setEnabled(Sel.NextEnabled());
}

// Draws the five rows of direction d, which is 1 or 2, from the list of the target wavelength. The
// rows are hidden first and shown again as far as the list reaches, so rows left from a longer
// list vanish.
void FileSelectDlg::ShowSelectFiles(int d) {
    for (int s = 5 * d - 5; s < 5 * d; ++s) {
        LSelectFileA[s]->clear();
        LSelectFileA[s]->hide();
        SelectLBDmmy[s]->hide();
    }
    const ReportFileList& list = Sel.List(Sel.TargetWave, d);
    const int top = Sel.SlotTop[d - 1];
    for (int r = 0; r < 5; ++r) {
        QLabel* slot = LSelectFileA[5 * d - 5 + r];
        SelectLBDmmy[5 * d - 5 + r]->show();
        slot->show();
        // Leaves the loop after the row was shown, so one empty row follows the last file as a
        // place to drop on. With 2 files and top 1, rows 0 and 1 carry names, row 2 is empty and
        // rows 3 and 4 stay hidden.
        if (top + r > list.Count) break;
        slot->setText(QFileInfo(list.FileNames[static_cast<std::size_t>(top + r - 1)]).fileName());
    }
    for (int r = 0; r < 5; ++r) {
        // isHidden tells whether the row itself was hidden. isVisible would also be false while
        // the page is not on the screen yet, and the numbers would be missing at first.
        const bool shown = !LSelectFileA[r]->isHidden() || (Sel.BothEnds() && !LSelectFileA[r + 5]->isHidden());
        LblFileNo[r]->setText(shown ? QString::number(Sel.SlotTop[0] + r) : QString());
    }
    const int max = Sel.ScrollMax();
    FileSelectVScroll->setMaximum(max);
    FileSelectVScroll->setVisible(max > 0);
    // Paints the mark again and moves the focus to the selected row, if there is one.
    SelectFileSlot(Sel.SelectedSlot);
}

void FileSelectDlg::ScrollChanged(int value) {
    // The bar starts at 0 and positions at 1, so value 3 puts file 4 in the top row. Both
    // directions scroll together, which is why one column of numbers serves them.
    Sel.SlotTop = {value + 1, value + 1};
    ShowSelectFiles(1);
    if (Sel.BothEnds()) ShowSelectFiles(2);
}

// Marks one slot and clears the other nine; a negative slot clears the mark and leaves the focus
// where it is.
void FileSelectDlg::SelectFileSlot(int slot) {
    for (QLabel* l : LSelectFileA) SetBackground(l, palette().color(QPalette::Window));
    Sel.SelectSlot(slot);
    if (slot < 0) return;
    // The hidden button's FocusIn event makes eventFilter show the file in the status bar, so Sel
    // must know the slot before this line.
    SelectLBDmmy[slot]->setFocus();
    SetBackground(LSelectFileA[slot], kSelectedSlot);
}

// Paints files red that are already in the lists shown. The rows hold bare names, so the folder is
// put in front for the comparison. It has to run again after the lists, the tab or the folder
// change.
void FileSelectDlg::SetFileListColors() {
    const QString folder = GetFileListFolder();
    for (int i = 0; i < FileListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FileListView->topLevelItem(i);
        const bool red = Sel.IsInShownLists(folder + item->text(0));
        const QBrush brush(red ? QColor(Qt::red) : QColor(Qt::black));
        for (int c = 0; c < 4; ++c) item->setForeground(c, brush);
    }
}

void FileSelectDlg::RefreshFileListView() {
    // A call that arrives while the list is being filled is dropped.
    if (listBusy_) return;
    listBusy_ = true;
    Repaints = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString mask = TBPathMaskText->text().trimmed();
    // A mask naming a folder, or none, is refused: back to "*.dat".
    if (mask.isEmpty() || mask.contains(QLatin1Char('/'))) mask = QStringLiteral("*.dat");
    FileList->SetPattern(mask);
    // Shows the mask really in use, which may be the default instead of what was typed.
    TBPathMaskText->setText(FileList->Pattern());
    FileListView->clear();
    const QString folder = GetFileListFolder();
    const int dateFormat = host_.Settings ? host_.Settings->DateFormat : 0;
    for (int i = 0; i < FileList->count(); ++i) {
        const QString name = FileList->item(i)->text();
        const QString path = folder + name;
        ReportFileInfo info;
        // Files whose information can't be read are left out of the list.
        if (!Sel.ReadInfo(path, info)) continue;
        auto* item = new QTreeWidgetItem(FileListView);
        item->setText(0, name);
        item->setText(1, ListDateText(QFileInfo(path).lastModified(), dateFormat, st_.Ws.LangOffset));
        item->setText(2, info.ItemName);
        item->setText(3, QString::number(info.Wavelength));
        const QBrush brush(Sel.IsInShownLists(path) ? QColor(Qt::red) : QColor(Qt::black));
        for (int c = 0; c < 4; ++c) item->setForeground(c, brush);
        // Shows progress in a big folder. With 250 readable files the list is painted at 0, 100
        // and 200 and once at the end, so Repaints ends at 4.
        if (i % 100 == 0) {
            FileListView->repaint();
            ++Repaints;
        }
    }
    listBusy_ = false;
    // Replaces the name put in the third column above with the text for the item chosen on the
    // set-up page.
    RefreshFileListColumns();
    FileListView->repaint();
    ++Repaints;
    QApplication::restoreOverrideCursor();
}

// Fills the last two columns again without reading the folder anew. A file that can't be read any
// more keeps its row, with both columns empty.
void FileSelectDlg::RefreshFileListColumns() {
    const QString folder = GetFileListFolder();
    const int id = st_.ReportOutputParam.ItemUsedId;
    for (int k = 0; k < FileListView->topLevelItemCount(); ++k) {
        QTreeWidgetItem* item = FileListView->topLevelItem(k);
        ReportFileInfo info;
        if (Sel.ReadInfo(folder + item->text(0), info)) {
            item->setText(2, ItemTextFor(info, id));
            item->setText(3, QString::number(info.Wavelength));
        } else {
            item->setText(2, QString());
            item->setText(3, QString());
        }
        if ((k + 1) % 100 == 0) FileListView->repaint();
    }
}

void FileSelectDlg::HeaderClicked(int column) {
    // One flag serves all columns, so a click on any header turns the order round, also when it is
    // a different column from last time.
    descending_ = !descending_;
    FileListView->sortItems(column, descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Follows the drive list with the folder list. While the drive can't be opened the user may retry;
// on cancel both lists go back to the last drive that worked, or to the home folder if that one
// fails too.
void FileSelectDlg::DriveChanged() {
    if (driveBusy_) return;
    // Held to the end, because the way back sets the drive list again and would otherwise start
    // this method a second time.
    driveBusy_ = true;
    const QString drive = DriveSelect->Drive();
    int stage = 1;
    for (;;) {
        // Also succeeds when SetPath reports an error but the list stands on the drive all the
        // same.
        if (DirSelect->SetPath(drive) == 0 || DirSelect->Path() == drive) break;
        const int answer = platform::MsgBox(Text(st_, 8018), platform::MsgButtons::RetryCancel, platform::MsgIcon::None,
                                            QString(), this);
        if (answer == platform::MsgRetry) continue;
        stage = 2;
        break;
    }
    if (stage == 2) {
        // The drive is not ready: back to the last drive, else home.
        DriveSelect->SetDrive(lastDrive_);
        if (DirSelect->SetPath(lastDrive_) != 0 && DirSelect->Path() != lastDrive_) {
            DriveSelect->SetDrive(QDir::homePath());
            DirSelect->SetPath(QDir::homePath());
        }
    }
    // Kept for the next change: this is where the lists return when that one fails.
    lastDrive_ = DriveSelect->Drive();
    driveBusy_ = false;
}

void FileSelectDlg::ShowFileStatus(const QString& path, const ReportFileInfo& info) {
    StatusPanel[0]->setText(path);
    // The ID panel is filled only when an item other than 0 is used for the report.
    StatusPanel[1]->setText(st_.ReportOutputParam.ItemUsedId != 0 ? QStringLiteral("ID: ") + info.ItemName : QString());
    StatusPanel[2]->setText(FileStatusText(st_.Ws.LangOffset, st_.Ws.Units, info));
}

void FileSelectDlg::ShowStatusText(const QString& text) {
    StatusPanel[0]->setText(text);
    StatusPanel[1]->clear();
    StatusPanel[2]->clear();
}

// Describes the first of the selected files. It also runs when the list gets the focus, when
// nothing may be selected yet.
void FileSelectDlg::ListClicked() {
    const QList<QTreeWidgetItem*> selected = FileListView->selectedItems();
    if (selected.isEmpty()) return;
    const QString path = GetFileListFolder() + selected.front()->text(0);
    ReportFileInfo info;
    if (Sel.ReadInfo(path, info)) {
        ShowFileStatus(path, info);
    } else if (CheckDataFolder()) {
        ShowStatusText(path);
    }
}

// Adds the selected files to direction 1 or 2, by the button pressed. They go to the selected
// position when it lies in that direction, else behind the last file: with 3 files and no
// selection p is 4.
void FileSelectDlg::AddClicked(int button) {
    QStringList paths;
    const QString folder = GetFileListFolder();
    for (int i = 0; i < FileListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FileListView->topLevelItem(i);
        if (item->isSelected()) paths << folder + item->text(0);
    }
    if (paths.isEmpty()) return;
    const int d = button + 1;
    int p =
        Sel.GetSelectedDirection() == d && Sel.SelectedPos != 0 ? Sel.SelectedPos : Sel.Count(Sel.TargetWave, d) + 1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Sel.AddSelectFiles(d, p, paths, true);
    ShowSelectFiles(d);
    ShowRefFibers();
    SetFileListColors();
    // Scrolls to the end so that the last row comes into view; a changed value redraws the rows
    // through ScrollChanged.
    if (FileSelectVScroll->isVisible() || FileSelectVScroll->maximum() > 0)
        FileSelectVScroll->setValue(FileSelectVScroll->maximum());
    QApplication::restoreOverrideCursor();
}

void FileSelectDlg::Delete() {
    // Asked before the delete, so that the direction to redraw does not depend on what the delete
    // does to the selection.
    const int d = Sel.GetSelectedDirection();
    if (!Sel.DeleteSelected()) return;
    ShowSelectFiles(d);
    SetFileListColors();
}

void FileSelectDlg::DeleteAll() {
    Sel.DeleteAll();
    // Both directions are drawn, whether or not the second frame is visible.
    ShowSelectFiles(1);
    ShowSelectFiles(2);
    ShowRefFibers();
    SetFileListColors();
}

// Writes the browsed folder to the settings block. Next asks for the stored data drive to be
// cleared as well, Prior does not.
void FileSelectDlg::StoreFolder(bool withDrive) {
    if (!host_.Settings) return;
    model::SettingsBlock& ini = host_.Settings->IniData;
    const QString folder = DirSelect->Path();
    // The remembered folder changes where the user went elsewhere.
    if (!standIn_.isEmpty() && folder == standIn_) return;
    // The field has a fixed size, so it is zeroed first and no tail of a longer path stays behind
    // a shorter one.
    std::memset(ini.DataFolder, 0, sizeof ini.DataFolder);
    model::StrToByte(folder, ini.DataFolder);
    if (withDrive) model::ClearDataDrive(ini);
}

// Closes the page only when the file counts pass the check. Otherwise it leads the user to the
// wavelength and row concerned before the message appears. The folder is stored in both cases.
void FileSelectDlg::Next() {
    StoreFolder(true);
    const FileSelection::CountCheck check = Sel.CheckSelectFileCount();
    if (!check.Ok) {
        if (st_.ReportOutputParam.NumOfWave >= 1 && TargetWaveTabStrip->count() >= check.Wave) {
            // The signal is held back and TabClicked called by hand, so the page is redrawn
            // exactly once, even when the tab was the current one already.
            tabsBusy_ = true;
            TargetWaveTabStrip->setCurrentIndex(check.Wave - 1);
            tabsBusy_ = false;
            TabClicked(check.Wave - 1);
        }
        if (check.Message == 8145) {
            // The second direction's slots start at 5. A list of 3 files there selects slot 5 + 3
            // - 1 = 7, the row of its last file.
            const int base = check.Direction == 2 ? 5 : 0;
            if (check.Length > 5) {
                FileSelectVScroll->setValue(FileSelectVScroll->maximum() - 1);
                SelectFileSlot(base + 4);
            } else {
                SelectFileSlot(base + check.Length - 1);
            }
        }
        platform::MsgBox(Text(st_, check.Message), platform::MsgButtons::OK, platform::MsgIcon::Warning, QString(),
                         this);
        return;
    }
    // The selection is given up on leaving, here and in Prior, so the next showing begins with no
    // row marked.
    Sel.SelectedSlot = -1;
    Close(PageAnswer::Next);
}

void FileSelectDlg::Prior() {
    StoreFolder(false);
    Sel.SelectedSlot = -1;
    Close(PageAnswer::Back);
}

// Receives the events of the file list, the slots, their focus buttons, the reference panels and
// the frames. True ends an event here; false lets the widget handle it.
bool FileSelectDlg::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        if (DragEvent(watched, event)) return true;
        break;
    default: break;
    }
    if (watched == FileListView) {
        // Typing does nothing in the list; Tab still moves on and Ctrl+A
        // selects every file, as in any list of many choices.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::SelectAll)) {
                FileListView->selectAll();
                return true;
            }
            // True swallows the key. Tab and Shift+Tab pass, so the keyboard can still leave the
            // list.
            return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
        }
        // The status bar describes whatever has the focus: it is cleared when the list loses it
        // and filled again when the list gets it back.
        if (event->type() == QEvent::FocusOut) ShowStatusText(QString());
        if (event->type() == QEvent::FocusIn) ListClicked();
        return false;
    }
    for (int s = 0; s < 10; ++s) {
        if (watched == LSelectFileA[s] && event->type() == QEvent::MouseButtonPress) {
            // Selecting the slot also gives the focus to its button, which then shows the file's
            // details.
            SelectFileSlot(s);
            return true;
        }
        if (watched == SelectLBDmmy[s]) {
            if (event->type() == QEvent::FocusIn) {
                int d = 1, pos = 0;
                Sel.GetSlotPosition(s, d, pos);
                // Position 0 means that the slot has no file. Positions start at 1, hence the - 1
                // for the vectors below.
                if (!LSelectFileA[s]->text().isEmpty() && pos != 0) {
                    const ReportFileList& list = Sel.List(Sel.TargetWave, d);
                    ShowFileStatus(list.FileNames[static_cast<std::size_t>(pos - 1)],
                                   list.FileInfo[static_cast<std::size_t>(pos - 1)]);
                }
            } else if (event->type() == QEvent::FocusOut) {
                ShowStatusText(QString());
            }
            // The button still needs the focus event itself, so it is not swallowed.
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Drag and drop

const char* const FileSelectDlg::FileSelectFormat = "application/x-ql518300c-fileselect";

// Starts a drag with the names selected in the list. The MIME data is only an empty mark in the
// page's own format; the names wait in DragFiles, without their folder, until a drop handler takes
// them.
void FileSelectDlg::StartFileDrag() {
    DragFiles.clear();
    for (int i = 0; i < FileListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FileListView->topLevelItem(i);
        if (item->isSelected()) DragFiles << item->text(0);
    }
    DragCount = static_cast<int>(DragFiles.size());
    if (DragCount == 0) return;
    auto* drag = new QDrag(FileListView);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(FileSelectFormat), QByteArray());
    drag->setMimeData(data);
    // exec returns when the drag is over, so a drop on this page has been handled by then.
    drag->exec(Qt::CopyAction);
    // With the count back at 0, AcceptsDrag refuses data of the same format that does not come
    // from a drag running here.
    DragCount = 0;
}

bool FileSelectDlg::AcceptsDrag(const QMimeData* data) const {
    return data && data->hasFormat(QString::fromLatin1(FileSelectFormat)) && DragCount != 0;
}

void FileSelectDlg::HighlightSlot(int s, bool on) {
    // Lets a caller pass a neighbour's number without checking it.
    if (s < 0 || s > 9) return;
    if (on)
        SetBackground(LSelectFileA[s], kDragSlot);
    else
        SetBackground(LSelectFileA[s], palette().color(QPalette::Window));
}

// Redraws after a drop has changed the list of direction d. The caller selects the row afterwards,
// which also clears the drag colour.
void FileSelectDlg::AfterDrop(int d) {
    ShowSelectFiles(d);
    ShowRefFibers();
    SetFileListColors();
}

// Takes the dragged files at the slot's position when it holds a file, and behind the last file
// when it is empty.
void FileSelectDlg::DropOnFileSlot(int s) {
    const int d = s < 5 ? 1 : 2;
    const bool filled = !LSelectFileA[s]->text().isEmpty();
    // For the second direction with top 3, slot 7 is position 3 + 7 - 5 = 5.
    int p = filled ? Sel.SlotTop[d - 1] + s - 5 * (d - 1) : Sel.Count(Sel.TargetWave, d) + 1;
    QStringList paths;
    const QString folder = GetFileListFolder();
    for (const QString& name : DragFiles.mid(0, DragCount)) paths << folder + name;
    Sel.AddSelectFiles(d, p, paths, true);
    AfterDrop(d);
    SelectFileSlot(s);
}

// Inserts the dragged files between two rows. i is the frame and k the gap from GapZone.
void FileSelectDlg::InsertDroppedFiles(int i, int k) {
    const int d = i + 1;
    // The position of the row below the gap: with top 3, gap 2 gives 5, and gap 0 gives 3, the top
    // row itself.
    int p = Sel.SlotTop[d - 1] + k;
    QStringList paths;
    const QString folder = GetFileListFolder();
    for (const QString& name : DragFiles.mid(0, DragCount)) paths << folder + name;
    // Passes false where the Add buttons and a drop on a slot pass true.
    Sel.AddSelectFiles(d, p, paths, false);
    AfterDrop(d);
}

// Tells which gap of frame i the height y lies in: 0 between the reference panel and the first
// row, k from 1 to 4 between rows k - 1 and k, and -1 elsewhere. y is measured in the frame, as
// the geometry of its children is.
int FileSelectDlg::GapZone(int i, int y) const {
    const int b = 5 * i;
    // The separator lies just below the reference panel.
    const int line = LbRefFiber[i]->geometry().bottom() + 1;
    if (y > line && y < LSelectFileA[b]->y()) return 0;
    for (int k = 1; k <= 4; ++k) {
        const QRect above = LSelectFileA[b + k - 1]->geometry();
        // Both edges are left out. With a row at 60 that is 20 high and the next at 82, only y =
        // 81 is in the gap.
        if (y > above.y() + above.height() && y < LSelectFileA[b + k]->y()) return k;
    }
    return -1;
}

// Handles the drag events of the panels, slots and frames and returns false for other widgets, so
// those take their usual way. Drops change the lists; the other events only move the highlight.
bool FileSelectDlg::DragEvent(QObject* watched, QEvent* event) {
    int ref = -1, slot = -1, frame = -1;
    for (int i = 0; i < 2; ++i) {
        if (watched == LbRefFiber[i]) ref = i;
        if (watched == SelectFileFrame[i]) frame = i;
    }
    for (int s = 0; s < 10; ++s)
        if (watched == LSelectFileA[s]) slot = s;
    if (ref < 0 && slot < 0 && frame < 0) return false;

    // Must come before the cast below: a leave event is not a QDropEvent and carries no data,
    // while enter, move and drop events are.
    if (event->type() == QEvent::DragLeave) {
        if (slot >= 0) HighlightSlot(slot, false);
        if (frame >= 0)
            for (int s = 5 * frame; s < 5 * frame + 5; ++s) HighlightSlot(s, false);
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    if (!AcceptsDrag(drop->mimeData())) {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        // Refused, but still dealt with here, so the event does not go on to the widget.
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Relative to the widget that got the event; it is used below for the frames alone.
    const int y = drop->position().toPoint().y();
    if (ref >= 0) {
        if (event->type() == QEvent::Drop && !DragFiles.isEmpty()) {
            // There is one reference file for a direction, so the first of the dragged names is
            // taken and the rest are ignored.
            Sel.SetRefFiber(Sel.TargetWave, ref + 1, GetFileListFolder() + DragFiles.front());
            ShowRefFibers();
            SetFileListColors();
        }
        return true;
    }
    if (slot >= 0) {
        if (event->type() == QEvent::DragEnter) {
            HighlightSlot(slot, true);
            // A gap highlights the rows on both its sides, so a drag that enters a slot clears the
            // neighbours and leaves just this one marked.
            if (slot > 0) HighlightSlot(slot - 1, false);
            if (slot <= 8) HighlightSlot(slot + 1, false);
        } else if (event->type() == QEvent::Drop) {
            DropOnFileSlot(slot);
        }
        return true;
    }
    const int b = 5 * frame;
    const int k = GapZone(frame, y);
    if (event->type() == QEvent::Drop) {
        for (int s = b; s < b + 5; ++s) HighlightSlot(s, false);
        if (k >= 0) {
            InsertDroppedFiles(frame, k);
            // Gap k puts the first file in row k of the frame, and that row is selected.
            SelectFileSlot(b + k);
        } else {
            // Dropped on the frame but in no gap: nothing is added and the first row is selected.
            SelectFileSlot(b);
        }
        return true;
    }
    // Enter and move events in the frame: the highlight is built anew from the gap under the
    // pointer. Gap 2 of the second frame marks slots 6 and 7, and gap 0 marks the first row alone,
    // as there is no row above it.
    for (int s = b; s < b + 5; ++s) HighlightSlot(s, false);
    if (k == 0) HighlightSlot(b, true);
    if (k > 0) {
        HighlightSlot(b + k - 1, true);
        HighlightSlot(b + k, true);
    }
    return true;
}

}  // namespace report
