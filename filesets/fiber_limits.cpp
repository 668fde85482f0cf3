/*
 * Ties the limit controls of the panel to the fibre set: mouse and button signals end in handlers
 * that change the limit words, the current fibre or the out-of-limit codes, and then redraw what
 * depends on them. Two kinds of limit run side by side. The panel limit lives in fibers_ and feeds
 * ErrorFile through SetErrorFile; the per-event limits live in the settings and feed
 * OutOfLimitCode through MakeErrorList. The out-of-limit window works through this object, asking
 * CheckLimits for its lines and handing a chosen one to ShowOutOfLimit.
 */
#include "ui/mouse_handlers.h"
#include "filesets/fiber_limits.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <utility>

#include "model/file_name_field.h"
#include "model/text_fields.h"
#include "model/units.h"
#include "model/workspace.h"
#include "filesets/event_limits_dialog.h"
#include "filesets/core/fiber_cursor.h"
#include "filesets/core/fiber_set.h"
#include "filesets/core/limit_check.h"
#include "filesets/out_of_limit_list.h"
#include "filesets/limit_dlg.h"
#include "filesets/multi_fiber_panel.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/dialog_host.h"
#include "mainwindow/core/multi_fiber_view.h"
#include "mainwindow/core/trace_display.h"
#include "platform/strings.h"

namespace filesets {

namespace {

// The button code of a mouse button: 1 left, 2 right, 4 middle.
int ButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// The codes add up, so Shift with Alt gives 1 + 4 = 5.
int ShiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) + (m & Qt::ControlModifier ? 2 : 0) + (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

FiberLimits::FiberLimits(MultiFiberPanel& panel, FiberSet& fibers, FiberCursor& cursor, const SetWindowParts& win)
    : QObject(&panel), panel_(panel), fibers_(fibers), cursor_(cursor), win_(win) {
    // Each label gets its own handler with its index captured by value. The handlers are children
    // of this object, which is itself a child of the panel, so they need no delete.
    for (int i = 0; i < static_cast<int>(panel_.limit.size()); ++i) {
        auto* h = new ui::MouseHandlers(this);
        connect(h, &ui::MouseHandlers::Release, this, [this, i](QMouseEvent* m) {
            LimitLabelClick(i, ButtonCode(m->button()), ShiftCode(m->modifiers()),
                            static_cast<float>(m->position().x()), static_cast<float>(m->position().y()));
        });
        panel_.limit[static_cast<std::size_t>(i)]->installEventFilter(h);
    }

    auto* method = new ui::MouseHandlers(this);
    connect(method, &ui::MouseHandlers::Release, this, [this](QMouseEvent* m) {
        if (m->button() == Qt::RightButton) win_.Display.ShowPopupMenu();
    });
    // Click and double click both reach the same toggle; the argument of ShortCutMatches tells
    // which of the two happened.
    connect(method, &ui::MouseHandlers::Click, this, [this] {
        if (win_.View.ShortCutMatches(false)) win_.View.ToggleLsa2Pa();
    });
    connect(method, &ui::MouseHandlers::DblClick, this, [this] {
        if (win_.View.ShortCutMatches(true)) win_.View.ToggleLsa2Pa();
    });
    panel_.Lsa2Pa100->installEventFilter(method);

    // A click toggles the ribbon; its release then rebuilds the list.
    auto* ribbon = new ui::MouseHandlers(this);
    connect(ribbon, &ui::MouseHandlers::Release, this, [this](QMouseEvent* m) {
        if (m->button() == Qt::RightButton) ErrorON_MouseUp(2);
    });
    panel_.ErrorON->installEventFilter(ribbon);
    // The left button comes through clicked, which is sent after the checked state has changed, so
    // SetErrorFile reads the new state. The filter above passes on the right button alone, or the
    // list would be rebuilt twice.
    connect(panel_.ErrorON, &QToolButton::clicked, this, [this] { ErrorON_MouseUp(1); });

    // The activated signal follows a choice by the user, not a setCurrentIndex from code.
    connect(panel_.ErrorFile, &QComboBox::activated, this, [this] { ErrorFile_Click(); });
    connect(panel_.SetLimit, &QAbstractButton::clicked, this, [this] { SetLimit_Click(); });
    connect(panel_.ShowResult, &QAbstractButton::clicked, this, [this] { ShowResult_Click(); });
}

PanelLimit FiberLimits::CurrentLimit() const {
    return {fibers_.LimitItem, fibers_.LimitType, fibers_.LowerLimit, fibers_.UpperLimit};
}

void FiberLimits::SetErrorFile() {
    const int LangOffset = win_.Ws.LangOffset;
    QToolButton* ErrorON = panel_.ErrorON;
    QComboBox* ErrorFile = panel_.ErrorFile;
    // With no limit in effect there is no outside, so the ribbon cannot stay down.
    if (fibers_.LimitType == 0) ErrorON->setChecked(false);
    const bool out = ErrorON->isChecked();
    panel_.limit[2]->setText(platform::LoadResString(out ? LangOffset + 4407 : LangOffset + 4408));

    // A non-empty Tag makes ErrorFile_Click return at once while the list is being rebuilt; it is
    // emptied again at the end.
    ErrorFile->setProperty("Tag", QStringLiteral("No"));
    ErrorFile->clear();
    const std::vector<ErrorFileEntry> entries = CollectErrorFiles(win_.Ws, CurrentLimit(), out);
    for (const ErrorFileEntry& e : entries) {
        const QString name = model::FileNameOf(win_.Ws.FiberWaveRec(e.Fiber));
        // The fibre index travels as item data, since the text holds only the file name and the
        // value.
        ErrorFile->addItem(name + QLatin1Char(' ') + model::FormatDb(win_.Ws.Units, e.Value), e.Fiber);
    }
    // A combo box selects the first item added to it by itself; this takes the selection back so
    // that no fibre looks chosen.
    ErrorFile->setCurrentIndex(-1);
    if (entries.empty()) {
        // The line shown for an empty result carries no fibre; ErrorFile_Click knows it by its
        // text and ignores it.
        ErrorFile->addItem(platform::LoadResString(LangOffset + 4438));
        ErrorFile->setCurrentIndex(0);
    }
    ErrorFile->setProperty("Tag", QString());
}

void FiberLimits::LimitLabelClick(int index, int button, int /*shift*/, float /*x*/, float /*y*/) {
    if (button == 2) {
        win_.Display.ShowPopupMenu();
        return;
    }
    // Labels 0 and 1 open the limit dialog. Label 2 is the ribbon's caption and answers the right
    // button only.
    if (index > 1) return;
    PanelLimit limit = CurrentLimit();
    win_.Dialogs.ChildWinNoTopMost();
    const bool stored = ShowLimitDlg(limit, win_.Ws.LangOffset, win_.Look, win_.Dialogs.DialogParent());
    // Put back before the early return, so a cancelled dialog also restores the child windows.
    win_.Dialogs.ChildWinTopMost();
    if (!stored) return;
    // The dialog worked on a copy; the set takes the new words only when it reports them stored.
    fibers_.LimitItem = limit.Item;
    fibers_.LimitType = limit.Type;
    fibers_.LowerLimit = limit.Lower;
    fibers_.UpperLimit = limit.Upper;
    // ShowLimitText may press or release the ribbon, and SetErrorFile reads the ribbon, so the
    // text comes first.
    ShowLimitText();
    SetErrorFile();
}

void FiberLimits::ApplyLimitItem(std::int16_t item) {
    fibers_.LimitItem = item;
    ShowLimitText();
}

void FiberLimits::ShowLimitText() {
    const PanelLimit limit = CurrentLimit();
    QLabel* text = panel_.limit[1];
    if (limit.Type == 0) panel_.ErrorON->setChecked(false);
    // A limit set where there was none first lists the fibres outside it.
    if (text->text() == platform::LoadResString(win_.Ws.LangOffset + 4414) && limit.Type > 0)
        panel_.ErrorON->setChecked(true);
    // The text is replaced last because the test above needs the former one.
    text->setText(LimitText(limit, win_.Ws.Units, win_.Ws.LangOffset));
}

void FiberLimits::ErrorFile_Click() {
    QComboBox* list = panel_.ErrorFile;
    if (!list->property("Tag").toString().isEmpty()) return;
    if (list->count() > 0 && list->itemText(0) == platform::LoadResString(win_.Ws.LangOffset + 4438)) return;
    const int i = list->currentIndex();
    if (i < 0 || i >= list->count()) return;
    const auto fiber = static_cast<std::int16_t>(list->itemData(i).toInt());
    if (fiber >= 0) cursor_.SetCurrentFiber(fiber);
}

void FiberLimits::Files100_Click(int listIndex) { cursor_.SetCurrentFiber(listIndex); }

void FiberLimits::ErrorON_MouseUp(int button) {
    if (button == 2)
        win_.Display.ShowPopupMenu();
    else
        SetErrorFile();
}

void FiberLimits::SetLimit_Click() {
    win_.Dialogs.ChildWinNoTopMost();
    // Limits stored by OK: every fibre is checked again and the list shows it.
    if (ShowEventLimitsDialog(win_.Settings.IniData, win_.Ws.LangOffset, win_.Look, win_.Dialogs.DialogParent())) {
        // The codes are computed anew before the event list is redrawn.
        MakeErrorList(win_.Ws, win_.Settings.IniData, win_.View.EventOrder(), fibers_.OutOfLimitCode);
        RefreshEventList();
    }
    win_.Dialogs.ChildWinTopMost();
}

void FiberLimits::ShowResult_Click() {
    win_.Dialogs.ChildWinNoTopMost();
    ShowOutOfLimitList(win_.Ws.LangOffset, win_.Look, win_.Dialogs.DialogParent(), *this);
    win_.Dialogs.ChildWinTopMost();
}

std::vector<ErrorLine> FiberLimits::CheckLimits() {
    MakeErrorList(win_.Ws, win_.Settings.IniData, win_.View.EventOrder(), fibers_.OutOfLimitCode);
    return ErrorListLines(win_.Ws, win_.View.EventOrder(), fibers_.OutOfLimitCode);
}

void FiberLimits::ShowOutOfLimit(int fiber, const QString& code) {
    // The fibre is switched before its row is selected, and not at all when it is already current.
    if (fiber != fibers_.CurFiber) cursor_.SetCurrentFiber(fiber);
    const CodeTarget t = TargetOfCode(code);
    // A code without a row of its own leaves the event selection alone.
    if (t.Row > 0) win_.View.ShowEventRow(t.Row);
    SelectOptItem(t.OptItem);
}

// The item option chosen as a click on it chooses it.
void FiberLimits::SelectOptItem(int index) {
    QRadioButton* option = panel_.OptItem[static_cast<std::size_t>(index)];
    if (!option) return;
    // setChecked sends no clicked signal, so the Tag and the event list are brought up to date
    // here. The index must lie within OptItem; an empty place in it is skipped.
    option->setChecked(true);
    panel_.EventItem->setProperty("Tag", QString::number(index));
    RefreshEventList();
}

// The multi-fibre event list is filled while the event table is shown; in
// the other states it would hide the marker panels that stand in its place.
void FiberLimits::RefreshEventList() {
    if (win_.Ws.CurMeasState().Mode == model::StepEventTable) win_.Display.DispEventTable100();
}

}  // namespace filesets
