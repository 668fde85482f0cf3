/*
 * Lets the user pick a folder and several files in it, then hands the choice to a reader. A change
 * of folder runs through the path text: the folder list sets DirText, whose change rescans the
 * folder into table_ and refills the list in the table's sorted order, so a list row and a table
 * entry share one index. dirTextLock_ holds that chain back where a method changes the path in
 * steps. dirOpen_ and DirCheck open and close the directory panel, mostly following the focus. On
 * OK the reader pulls the folder and names from the still open window.
 */
#include "filesets/many_file_open_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "platform/conversions.h"
#include "platform/folder_scan.h"
#include "platform/font_faces.h"
#include "platform/strings.h"
#include "platform/widgets/dir_list.h"
#include "platform/widgets/drive_list.h"
#include "platform/widgets/gauge.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/multi_select_list.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace filesets {

namespace d = ui::design;

namespace {

// Heights of the directory panel, twips before the size factor.
constexpr int kPanelOpenTwips = 3000;
constexpr int kPanelClosedTwips = 600;

// The file list as the selection handlers see it.
class ListAdapter : public SelectableList {
public:
    // Holds a reference and no state of its own, so the event handlers can make a fresh one for
    // each event.
    explicit ListAdapter(platform::MultiSelectList& l) : l_(l) {}
    int ListCount() const override { return l_.ListCount(); }
    int ListIndex() const override { return l_.ListIndex(); }
    bool Selected(int item) const override { return l_.Selected(item); }
    void SetSelected(int item, bool on) override { l_.SetSelected(item, on); }

private:
    platform::MultiSelectList& l_;
};

}  // namespace

int ShowManyFileOpenWindow(QWidget* parent, const ui::WindowLook& look, int langOffset, const QString& dataFolder,
                           ManyFileReader& reader) {
    // The parent may delete the window while exec() runs its nested event loop. The QPointer is
    // then null, the result is 2, and the delete below does nothing.
    QPointer<E_OPEN> w = new E_OPEN(look, langOffset, dataFolder, reader, parent);
    w->exec();
    const int result = w && w->FilesHandedOn() ? 1 : 2;
    delete w;
    return result;
}

E_OPEN::E_OPEN(const ui::WindowLook& look, int langOffset, const QString& dataFolder, ManyFileReader& reader,
               QWidget* parent, std::vector<platform::Volume> volumes)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      langOffset_(langOffset),
      reader_(reader) {
    setObjectName(QStringLiteral("E_OPEN"));
    setModal(true);
    BuildControls();
    // Has to come before LoadForm, whose picker_->Start chooses a drive from these volumes.
    if (!volumes.empty()) DriveList->SetVolumes(std::move(volumes));
    LoadForm(look, dataFolder);
    // Connected last, so that filling the controls in LoadForm sets off none of the handlers.
    ConnectEvents();
}

// Focus can still move while the child widgets are being destroyed, after this class's members are
// gone. Without the disconnect FocusCheck could then run on a half-destroyed window.
E_OPEN::~E_OPEN() { disconnect(focusWatch_); }

void E_OPEN::BuildControls() {
    resize(d::Px(10200), d::Px(6300));
    DirFrame = d::Make<QGroupBox>(this, d::N("DirFrame"), 120, 60, 9960, kPanelOpenTwips);
    DirFrame->setAutoFillBackground(true);  // opened, it covers the header row and the list
    DirText = d::Make<QLineEdit>(DirFrame, d::N("DirText"), 120, 240, 9420, 300);
    DownButton = d::Make<QToolButton>(DirFrame, d::N("DownButton"), 9540, 240, 300, 300);
    DownButton->setArrowType(Qt::DownArrow);
    // If the button took the focus from the path box, FocusCheck would close the panel before the
    // click arrived, and the click would open it again instead of closing it.
    DownButton->setFocusPolicy(Qt::NoFocus);
    DirList = d::Make<platform::DirList>(DirFrame, d::N("DirList"), 120, 600, 6000, 2280);
    TitleLabel[2] = d::Label(DirFrame, d::ArrayName("TitleLabel", 2), 6300, 600, 1200, 255);
    DriveList = d::Make<platform::DriveList>(DirFrame, d::N("DriveList"), 6300, 870, 3300, 330);
    TitleLabel[2]->setBuddy(DriveList);
    picker_ = std::make_unique<platform::FolderPicker>(*DriveList, *DirList);
    CmdClose = d::Button(DirFrame, d::N("CmdClose"), 8520, 2460, 1320, 420, "Close");

    cmdFileName = d::Button(this, d::N("cmdFileName"), 120, 720, 2700, 300, "File Name");
    cmdDate = d::Button(this, d::N("cmdDate"), 2820, 720, 2100, 300, "Date");
    cmdTitle = d::Button(this, d::N("cmdTitle"), 4920, 720, 2400, 300, "Title");
    cmdCondition = d::Button(this, d::N("cmdCondition"), 7320, 720, 2760, 300, "Measurement Condition");
    FileList = d::Make<platform::MultiSelectList>(this, d::N("FileList"), 120, 1020, 9960, 4200);
    NumGauge = d::Make<platform::Gauge>(this, d::N("NumGauge"), 120, 5340, 3000, 300);
    LeastValue = new platform::GaugeLabel(*NumGauge);
    LeastValue->setObjectName(d::N("LeastValue"));
    LeastValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Detail = d::Make<QCheckBox>(this, d::N("Detail"), 3300, 5340, 1500, 300);
    Detail->setText(d::N("Detail"));
    LblReadNum = d::Label(this, d::N("LblReadNum"), 120, 5760, 5400, 300);
    CmdOk = d::Button(this, d::N("CmdOk"), 7200, 5700, 1320, 420, "OK");
    CmdCancel = d::Button(this, d::N("CmdCancel"), 8700, 5700, 1320, 420, "Cancel");
    CmdOk->setDefault(true);
    // Siblings made later stack above earlier ones. The open panel reaches down to 60 + 3000 =
    // 3060, over the header row at 720 and the list at 1020, and would lie beneath them without
    // this.
    DirFrame->raise();
}

void E_OPEN::LoadForm(const ui::WindowLook& look, const QString& dataFolder) {
    const int LangOffset = langOffset_;
    setWindowTitle(platform::LoadResString(LangOffset + 3001));
    d::SetText(DirFrame, platform::LoadResString(LangOffset + 3002));
    TitleLabel[2]->setText(platform::LoadResString(LangOffset + 3003));
    d::SetText(CmdClose, platform::LoadResString(LangOffset + 3005));
    d::SetText(CmdOk, platform::LoadResString(LangOffset + 3006));
    d::SetText(CmdCancel, platform::LoadResString(LangOffset + 3007));
    d::SetText(cmdCondition, platform::LoadResString(LangOffset + 3008));
    d::SetText(cmdDate, platform::LoadResString(LangOffset + 3009));
    d::SetText(cmdFileName, platform::LoadResString(LangOffset + 3010));
    d::SetText(cmdTitle, platform::LoadResString(LangOffset + 3011));
    d::SetText(Detail, platform::LoadResString(LangOffset + 3012));
    if (LangOffset == platform::kLangJapanese) {
        TitleLabel[2]->resize(TitleLabel[2]->width() + d::Px(250), TitleLabel[2]->height());
        DriveList->move(DriveList->x() + d::Px(250), DriveList->y());
    }

    // The path box and the header row keep their designed heights.
    const int textHeight = DirText->height();
    const int headerHeight = cmdFileName->height();
    look.SetFormSize(*this, false);
    DirText->resize(DirText->width(), textHeight);
    DownButton->setGeometry(DirText->x() + DirText->width(), DirText->y(), DownButton->width(), textHeight);
    for (QPushButton* b : {cmdFileName, cmdDate, cmdTitle, cmdCondition}) b->resize(b->width(), headerHeight);
    FileList->move(FileList->x(), cmdFileName->y() + headerHeight);
    LeastValue->setGeometry(0, 0, NumGauge->width() - 4, NumGauge->height());
    // The two heights DirCheck switches between and compares with. At 15 twips to the pixel and a
    // size factor of 1 they are 200 and 40 pixels.
    openHeight_ = static_cast<int>(platform::TwipsToPixels(kPanelOpenTwips, look.SizeFactorY));
    closedHeight_ = static_cast<int>(platform::TwipsToPixels(kPanelClosedTwips, look.SizeFactorY));
    setFixedSize(size());

    SetOpenFonts(look);

    dirTextLock_ = true;
    if (QWidget* main = parentWidget()) {
        const QRect m = main->geometry();
        // Centred over the parent: with the parent at x 100 and 1000 wide, a window 680 wide goes
        // to 100 + 320 / 2 = 260.
        move(m.x() + (m.width() - width()) / 2, m.y() + (m.height() - height()) / 2);
    }

    // The last data folder, else the home folder the folder list opened.
    picker_->Start(dataFolder);

    ReadMax100 = kReadMax100;
    NumGauge->setRange(0, kGaugeMax);
    sortType_ = kSortByName;
    cmdTitle->setEnabled(false);
    cmdCondition->setEnabled(false);

    // Taken from the folder list and not from dataFolder, because Start may have opened another
    // folder.
    DirText->setText(DirList->Path());
    dirOpen_ = false;
    DirFrame->resize(DirFrame->width(), closedHeight_);
    PanelTabStops(false);
    dirTextLock_ = false;
    // The first scan is called directly, since setting the path text above starts none.
    FileListChange();
    sel_.DragLast = -1;
}

QFont LocalFont2(const ui::WindowLook& look) {
    const QString listFace = look.ListFont.family();
    const bool western =
        listFace == QLatin1String(platform::kFaceSans) || listFace == QLatin1String(platform::kFaceSerif);
    // There are 1440 twips to the inch, so fewer than 15 to the pixel means more than 96 dots per
    // inch; at 12 (120 dots) the western size is 8 points instead of 9.
    const bool fineScreen = platform::kTwipsPerPixel < 15;
    QFont f(QString::fromLatin1(western ? platform::kFaceMono : platform::kFaceGothic));
    f.setPointSizeF(western ? (fineScreen ? 8 : 9) : (fineScreen ? 9.6 : 10.5));
    f.setBold(false);
    return f;
}

void E_OPEN::SetOpenFonts(const ui::WindowLook& look) {
    // The general font goes to every child first; the two loops below then replace it for the
    // lists, the path box and the header row, so the order matters.
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(look.DlgFont);
    localfont2 = LocalFont2(look);
    // The lists grow with the window size, and the window's font, in which
    // the list's columns are measured, with them; the path box and the
    // header row keep their height and so their font.
    const QFont grown = look.GrownForWindowSize(localfont2);
    for (QWidget* w : std::initializer_list<QWidget*>{FileList, DirList, DriveList, this}) w->setFont(grown);
    for (QWidget* w : std::initializer_list<QWidget*>{DirText, cmdFileName, cmdDate, cmdTitle, cmdCondition})
        w->setFont(localfont2);
}

void E_OPEN::ConnectEvents() {
    auto* list = FileList;
    connect(list, &platform::MultiSelectList::MouseDown, this, [this] {
        ListAdapter a(*FileList);
        sel_.MouseDown(a);
    });
    connect(list, &platform::MultiSelectList::MouseMove, this, [this](Qt::MouseButtons buttons) {
        ListAdapter a(*FileList);
        sel_.MouseMove(a, buttons == Qt::LeftButton);
    });
    connect(list, &platform::MultiSelectList::MouseUp, this, [this](Qt::MouseButton, Qt::KeyboardModifiers mods) {
        ListAdapter a(*FileList);
        sel_.MouseUp(a, mods.testFlag(Qt::ShiftModifier));
    });
    connect(list, &platform::MultiSelectList::KeyDown, this, [this](int key) {
        ListAdapter a(*FileList);
        if (key == Qt::Key_Space) sel_.SpaceDown(a);
    });
    connect(list, &platform::MultiSelectList::KeyUp, this, [this](int key, Qt::KeyboardModifiers mods) {
        ListAdapter a(*FileList);
        if (key == Qt::Key_Space) sel_.SpaceUp(a, mods.testFlag(Qt::ShiftModifier));
    });
    // Also catches selections made by the handlers above through SetSelected, so they need not
    // update the count themselves.
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { DispSelCount(); });

    connect(cmdFileName, &QPushButton::clicked, this, [this] { SortBy(kSortByName); });
    connect(cmdDate, &QPushButton::clicked, this, [this] { SortBy(kSortByDate); });
    connect(cmdTitle, &QPushButton::clicked, this, [this] { SortBy(kSortByTitle); });
    connect(cmdCondition, &QPushButton::clicked, this, [this] { SortBy(kSortByCondition); });
    connect(Detail, &QCheckBox::clicked, this, [this] { Detail_Click(); });

    DirText->installEventFilter(this);
    connect(DirText, &QLineEdit::textChanged, this, [this] { DirText_Change(); });
    connect(DownButton, &QToolButton::clicked, this, [this] {
        dirOpen_ = !dirOpen_;
        DirCheck();
    });
    connect(CmdClose, &QPushButton::clicked, this, [this] {
        dirOpen_ = false;
        DirCheck();
    });
    connect(DirList, &platform::DirList::Change, this, [this] { DirList_Change(); });
    DirList->SetOpenOnClick(true);
    connect(DriveList, &platform::DriveList::Change, this, [this] { DriveList_Change(); });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Runs when the focus leaves a panel control or reaches the drive list or the file list.
        // Tabbing from the file list into the path box is not among these and leaves the panel
        // closed; a click there opens it through eventFilter.
        if (old == DirText || old == DirList || old == DriveList || now == DriveList || now == FileList) FocusCheck();
    });

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
}

// ---- file table and list ----

void E_OPEN::FileListChange() {
    const platform::WaitCursor wait;
    // These are row numbers of the old list and would point at other files after the scan.
    sel_.SelAnchor = sel_.SelEnd = sel_.SelCurrent = -1;
    // A folder that cannot be read leaves the table empty, and the list is
    // emptied with it: no line may name a file of another folder.
    ScanOpenFiles(DirText->text(), Detail->isChecked(), table_);
    FileSortDisp();
}

void E_OPEN::FileSortDisp() {
    FileList->clear();
    DispSelCount();
    if (table_.FileCount() == 0) return;
    // Sorts the table itself and not a copy, so row k of the list stays entry k of table_;
    // SelectedNames relies on that.
    BSort(table_, sortType_);
    const QFontMetricsF fm(font());
    // Right edges of the first three columns, added up from the header buttons: widths of 180, 140
    // and 160 pixels give 180, 320 and 480. The text is measured in the window's font, which
    // SetOpenFonts keeps equal to the list's; changing one alone would put the columns out of line
    // with the header.
    ColumnEdges edges;
    edges.Name = cmdFileName->width();
    edges.Date = edges.Name + cmdDate->width();
    edges.Title = edges.Date + cmdTitle->width();
    FileList->addItems(ListLines(table_, Detail->isChecked(), langOffset_, edges,
                                 [&fm](const QString& t) { return fm.horizontalAdvance(t); }));
    // The lines are new: a range begun on the old order ends here.
    sel_.SelAnchor = sel_.SelEnd = sel_.SelCurrent = -1;
    DispSelCount();
}

void E_OPEN::DispSelCount() {
    const SelCountView v = SelCountDisplay(FileList->SelCount(), ReadMax100);
    LeastValue->setText(v.Digits);
    NumGauge->setValue(v.GaugeValue);
    // Going over ReadMax100 just turns the gauge red; the selection itself is left as it is.
    NumGauge->SetForeColor(v.OverLimit ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::ButtonText));
}

void E_OPEN::SortBy(int sortType) {
    // Moving the focus to the list also closes an open panel, by way of FocusCheck. The refill
    // that follows drops the current selection.
    FileList->setFocus();
    sortType_ = sortType;
    FileSortDisp();
}

void E_OPEN::Detail_Click() {
    const bool on = Detail->isChecked();
    cmdTitle->setEnabled(on);
    cmdCondition->setEnabled(on);
    // Without the details the order falls back to the name, from the date as well. The folder is
    // then scanned again, because the scan itself takes the Detail setting.
    if (!on && sortType_ != kSortByName) sortType_ = kSortByName;
    FileListChange();
}

// ---- directory panel ----

void E_OPEN::PanelTabStops(bool open) {
    // The closed panel merely clips these controls and does not hide them, so they are taken out
    // of the Tab order; otherwise the focus could land on one that cannot be seen.
    for (QWidget* w : std::initializer_list<QWidget*>{DirList, DriveList, CmdClose})
        w->setFocusPolicy(open ? Qt::StrongFocus : Qt::ClickFocus);
}

void E_OPEN::DirCheck() {
    PanelTabStops(dirOpen_);
    if (dirOpen_) {
        // The focus moves just when the height really changes. setFocus can lead back here through
        // focusChanged and FocusCheck, and since the resize came first, that inner call finds the
        // height already right and stops.
        if (DirFrame->height() != openHeight_) {
            DirFrame->resize(DirFrame->width(), openHeight_);
            DirList->setFocus();
        }
    } else if (DirFrame->height() != closedHeight_) {
        DirFrame->resize(DirFrame->width(), closedHeight_);
        FileList->setFocus();
    }
}

void E_OPEN::FocusCheck() {
    QWidget* w = QApplication::focusWidget();
    if (!w || w->window() != this) return;  // a drop-down or another window has the focus
    dirOpen_ = w == DriveList || w == DirList || w == DirText;
    DirCheck();
}

bool E_OPEN::eventFilter(QObject* watched, QEvent* e) {
    if (watched == DirText && e->type() == QEvent::MouseButtonRelease) {
        // A click in the path box opens the panel and leaves the focus there
        // so that a path can be typed; a further click (to place the cursor
        // or select a word) keeps it open rather than sending the keys to the
        // list. The down button toggles it.
        dirOpen_ = true;
        DirCheck();
        // DirCheck gives the focus to the folder list when it opens the panel, so it is brought
        // back here. FocusCheck counts the path box as part of the panel, which therefore stays
        // open.
        DirText->setFocus();
    }
    if (watched == DirText && e->type() == QEvent::KeyPress) {
        // Alt+Down or F4 drops the panel open, as in a drop-down box.
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool altDown = key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier);
        if (altDown || key->key() == Qt::Key_F4) {
            dirOpen_ = true;
            DirCheck();
            // Returning true keeps the key from the path box. Here the focus stays in the folder
            // list, ready for the arrow keys.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void E_OPEN::keyPressEvent(QKeyEvent* e) {
    // Enter is kept from QDialog, which would press the default button, CmdOk.
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return QDialog::keyPressEvent(e);
    // Enter opens the typed or highlighted folder in the panel and reads the
    // chosen files from the list; elsewhere (the drive list, Detail) it does
    // nothing, so that it never closes the window unasked.
    QWidget* active = focusWidget();
    // CmdOk_Click looks at the focus again to choose between the typed path, the highlighted
    // folder and the chosen files.
    if (active == DirText || active == DirList || active == FileList) CmdOk_Click();
    e->accept();
}

void E_OPEN::mousePressEvent(QMouseEvent* e) {
    // A click on the window's bare ground, which no child control takes, closes the panel.
    dirOpen_ = false;
    DirCheck();
    QDialog::mousePressEvent(e);
}

// The scan follows from the text change. If the path is the text already shown, Qt sends no change
// and nothing is scanned.
void E_OPEN::DirList_Change() { DirText->setText(DirList->Path()); }

void E_OPEN::DirText_Change() {
    // Unlocked, this also runs at every edit of a typed path, so the list follows the typing and
    // is empty while the text names no readable folder.
    if (!dirTextLock_) FileListChange();
}

int E_OPEN::OpenDriveFolder(const QString& folder) {
    return platform::OpenFolderAsking(
        *DirList, folder, langOffset_,
        [this](int err) {
            return platform::LoadResString(langOffset_ + 8023) + QLatin1Char(' ') + QString::number(err) +
                   QLatin1Char('.');
        },
        this);
}

void E_OPEN::DriveList_Change() {
    const std::vector<platform::Volume>& volumes = DriveList->Volumes();
    const QString left = DirList->Path();
    const QString oldDrive = platform::VolumeOf(left, volumes);
    // Must come before the new volume is opened, after which DirList->Path() no longer gives the
    // folder being left.
    driveFolder_.Remember(left, volumes);
    const QString drive = DriveList->Drive();
    if (drive.isEmpty()) return;
    const int r = OpenDriveFolder(drive);
    // Result 1 goes back to the old volume. SetDrive brings this method round again, and the
    // folder just remembered is found by FolderOn and shown.
    if (r == 1) {
        DriveList->SetDrive(oldDrive);  // its change shows the folder left
        return;
    }
    if (r != 0) return;
    const QString remembered = driveFolder_.FolderOn(drive);
    if (remembered.isEmpty() || remembered == DirList->Path()) return;
    // The lock lets the folder list's change set the path text without a scan; the FileListChange
    // at the end then reads the remembered folder.
    dirTextLock_ = true;
    const int err = DirList->SetPath(remembered);
    dirTextLock_ = false;
    if (err != 0) return;  // the folder is gone: the volume's own folder stays
    DirText->setText(DirList->Path());
    FileListChange();
}

// ---- OK and Cancel ----

void E_OPEN::CmdOk_Click() {
    QWidget* active = focusWidget();
    if (active == DirText) {
        // A typed path: an existing folder is opened with its volume chosen;
        // anything else changes nothing.
        const QString typed = DirText->text();
        // A relative path or one that cannot be opened returns here, with the typed text and the
        // panel left as they are.
        if (!QDir::isAbsolutePath(typed) || platform::FolderError(typed) != 0) return;
        const QString folder = platform::CleanFolderPath(typed);
        // The old folder is remembered before the volume changes, so that choosing its drive later
        // leads back to it.
        driveFolder_.Remember(DirList->Path(), DriveList->Volumes());
        picker_->ShowVolumeOf(folder);
        dirTextLock_ = true;
        const int err = DirList->SetPath(folder);
        DirText->setText(DirList->Path());
        dirTextLock_ = false;
        // Scanned by hand because the text was set under the lock. Closing the panel afterwards
        // moves the focus to the file list, so the next Enter acts on the files.
        if (err == 0) FileListChange();
        dirOpen_ = false;
        DirCheck();
        return;
    }
    if (active == DirList) {
        DirList->OpenHighlighted();
        return;
    }
    if (FileList->SelCount() > 0) {
        // The reader calls back into this window for the names and the read label, so done() has
        // to wait until it returns. handedOn_ records that files were passed on, not that reading
        // them succeeded.
        handedOn_ = true;
        reader_.OpenFiles100(*this);
    }
    // OK with nothing selected closes the window with 2, the same result as Cancel.
    done(handedOn_ ? 1 : 2);
}

void E_OPEN::CmdCancel_Click() { done(2); }

// Escape and closing the window arrive here; sending them through Cancel gives 2 instead of
// QDialog's own 0.
void E_OPEN::reject() { CmdCancel_Click(); }

// ---- what the fibre-set reader reads ----

QString E_OPEN::FolderText() const { return DirText->text(); }

QStringList E_OPEN::SelectedNames() const {
    QStringList names;
    // Names come out in list order, from top to bottom, whatever order they were clicked in.
    for (int k = 0; k < FileList->ListCount(); ++k)
        if (FileList->Selected(k)) names.push_back(table_.NameAt(k));
    return names;
}

int E_OPEN::GaugeValue() const { return NumGauge->value(); }

QString E_OPEN::DirPath() const { return DirList->Path(); }

QString E_OPEN::Drive() const { return DriveList->Drive(); }

void E_OPEN::SetReadLabel(const QString& text) {
    LblReadNum->setText(text);
    // repaint() draws at once. The reader runs inside the OK handler, so an ordinary update would
    // wait for the event loop and the text could stay stale during the reading.
    LblReadNum->repaint();
}

}  // namespace filesets
