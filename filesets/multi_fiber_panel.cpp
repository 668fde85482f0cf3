/*
 * Builds and fills three frames of a trace screen: a loss table with its limit row, the automatic
 * results, and the choice of item for the event list. The constructor creates the widgets inside
 * host frames supplied by the caller and then connects their events. After that the owner drives
 * the panel: captions and label widths for the language, a layout model that decides which parts
 * show, and the measured values. Texts come from the workspace and settings, held by reference and
 * read afresh on each call, so a changed unit or language appears once the matching method runs
 * again. User actions go back to the trace display.
 */
#include "filesets/multi_fiber_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "model/units.h"
#include "model/workspace.h"
#include "ui/form_design.h"
#include "ui/label_fit.h"
#include "ui/panel_builder.h"
#include "ui/window_look.h"
#include "filesets/core/loss_panel_texts.h"
#include "mainwindow/core/result_texts.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/core/trace_display.h"
#include "platform/conversions.h"
#include "platform/strings.h"

namespace filesets {

using namespace ui::design;
using ui::HostFrame;

namespace {

// The cast drops any fraction, so widths round down. A twip is 1/1440 inch: 30 twips make 2 pixels
// at 96 dpi.
int TwipsToPx(int twips) { return static_cast<int>(platform::TwipsToPixels(twips)); }

}  // namespace

// The panel is a child object of the loss host and is deleted with it. The workspace, settings and
// display are kept as references and must outlive it. Build has to run before Connect, which uses
// the widget pointers without creating them.
MultiFiberPanel::MultiFiberPanel(const mainwindow::MultiFiberHosts& hosts, const model::Workspace& ws,
                                 const mainwindow::MainSettingsState& settings, mainwindow::TraceDisplay& display)
    : QObject(hosts.LossResult), ws_(ws), settings_(settings), display_(display) {
    Build(hosts);
    Connect();
}

// The slot numbers matter more than the order of creation, because the other methods address
// labels by index. In the loss table, Loss 0 to 3 form the first column, FLoss 0 to 3 the second
// and Loss 4 to 7 the third, heading first in each; FLoss 4 is the unit beside the second heading.
void MultiFiberPanel::Build(const mainwindow::MultiFiberHosts& hosts) {
    LossResult100 = HostFrame(hosts.LossResult, "LossResult100", "");
    QWidget* m = LossResult100;
    L1[0] = Label(m, ArrayName("L1", 0), 120, 480, 1290, 225, N("Current File"));
    L1[1] = Label(m, ArrayName("L1", 1), 120, 720, 1290, 225, N("Max"));
    L1[2] = Label(m, ArrayName("L1", 2), 120, 960, 1290, 225, N("Min"));
    Loss[0] = Label(m, ArrayName("Loss", 0), 1440, 240, 1200, 225, N("Loss(dB)"), kRight);
    FLoss[0] = Label(m, ArrayName("FLoss", 0), 2670, 240, 810, 225, N("Fiber Loss[dB/"), kRight);
    FLoss[4] = Label(m, ArrayName("FLoss", 4), 3480, 240, 450, 225, N("km"));
    Loss[4] = Label(m, ArrayName("Loss", 4), 3960, 240, 1110, 225, N("Total Return Loss[dB]"), kRight);
    for (int r = 0; r < 3; ++r) {
        // Row 2 lies at y = 480 + 480 = 960, level with the third row caption, and fills Loss[3],
        // FLoss[3] and Loss[7].
        const int y = 480 + 240 * r;
        Loss[1 + r] = Label(m, ArrayName("Loss", 1 + r), 1440, y, 1200, 225, {}, kRight);
        FLoss[1 + r] = Label(m, ArrayName("FLoss", 1 + r), 2670, y, 810, 225, {}, kRight);
        Loss[5 + r] = Label(m, ArrayName("Loss", 5 + r), 3960, y, 1110, 225, {}, kRight);
    }
    Lsa2Pa100 = Label(m, N("Lsa2Pa100"), 120, 1230, 480, 225, N("LSA"));
    Lsa2Pa100->setCursor(Qt::PointingHandCursor);
    limit[0] = Label(m, ArrayName("limit", 0), 660, 1230, 540, 225, N("Limit"));
    limit[1] = Label(m, ArrayName("limit", 1), 1215, 1215, 3840, 255, N("No Limit"), kCentre);
    limit[1]->setFrameShape(QFrame::Box);
    limit[2] = Label(m, ArrayName("limit", 2), 120, 1500, 1500, 225, N("Within the limits"), kCentre);
    ErrorFile = Make<QComboBox>(m, N("ErrorFile"), 1650, 1455, 2850, 300);
    ErrorON = Make<QToolButton>(m, N("ErrorON"), 4530, 1455, 525, 300);
    ErrorON->setCheckable(true);
    ErrorON->setText(N("NG"));

    FrmResult = HostFrame(hosts.Results, "FrmResult", "Results");
    QWidget* r = FrmResult;
    // Title, colon, value and unit columns.
    const int title = 90, titleWidth = 1035, colon = 1125, value = 1200, valueWidth = 660, unit = 1875, unitWidth = 450;
    // One result line: the slots of its title, value and unit, which follow separate numberings,
    // and its height in the frame. The colon takes the slot after the title.
    struct Line {
        int Title;
        const char* Text;
        int Data;
        int Unit;
        const char* UnitText;
        int Y;
    };
    // The line at 510, for example, uses title 12, colon 13, value 8 and unit 5. The line at 750
    // changes its meaning with the settings, see SetScreenLayout.
    const Line lines[] = {{6, "Fiber Length", 6, 3, "km", 270},
                          {12, "Total Loss", 8, 5, "dB", 510},
                          {9, "Total R.Loss", 5, 4, "dB", 750}};
    for (const Line& l : lines) {
        AutoResultTitle[l.Title] =
            Label(r, ArrayName("AutoResultTitle", l.Title), title, l.Y, titleWidth, 210, N(l.Text));
        AutoResultTitle[l.Title + 1] = Label(r, ArrayName("AutoResultTitle", l.Title + 1), colon, l.Y, 75, 210, N(":"));
        AutoResultData[l.Data] = Label(r, ArrayName("AutoResultData", l.Data), value, l.Y, valueWidth, 210, {}, kRight);
        AutoResultUnit[l.Unit] =
            Label(r, ArrayName("AutoResultUnit", l.Unit), unit, l.Y, unitWidth, 210, N(l.UnitText));
    }
    // Lies over the length value and its unit: 1200 + 1125 reaches 2325, just where the unit
    // column ends (1875 + 450). DispAutoResult100 shows either this label or those two.
    AutoResultData[7] = Label(r, ArrayName("AutoResultData", 7), value, 270, 1125, 210, N("Out of Range"));
    AutoResultData[7]->hide();
    ShowResult = Button(r, N("ShowResult"), 75, 1140, 1080, 375, "Show Result");
    SetLimit = Button(r, N("SetLimit"), 1200, 1140, 1140, 375, "Set Limit");

    EventItem = HostFrame(hosts.EventItem, "EventItem", "Event Item");
    // Slots 3 and 4 get no button here, so code that walks the whole array has to test for null.
    // The last button, k = 3, goes into slot 5.
    const int items[] = {0, 1, 2, 5};
    const char* itemText[] = {"Splice Loss", "Return Loss", "Total Loss", "List of Items"};
    for (int k = 0; k < 4; ++k)
        OptItem[items[k]] =
            Option(EventItem, ArrayName("OptItem", items[k]), 120, 270 + 300 * k, 1365, 255, itemText[k]);
    // setChecked sends no clicked signal, so the handler in Connect does not run and the Tag has
    // to be given the matching index by hand.
    OptItem[0]->setChecked(true);
    EventItem->setProperty("Tag", N("0"));
}

void MultiFiberPanel::Connect() {
    // The measurement popup when the right button is released over a
    // control; the release goes no further, so the frame behind opens no
    // second popup.
    auto* popup = new ui::EventHook(
        QEvent::MouseButtonRelease,
        [this](QEvent* e) {
            // Returning false lets other buttons' releases go on to the widget as usual.
            if (static_cast<QMouseEvent*>(e)->button() != Qt::RightButton) return false;
            display_.ShowPopupMenu();
            return true;
        },
        this);
    // These loops have no null test: a slot added to one of the three arrays must also be filled
    // in Build.
    for (QLabel* l : L1) l->installEventFilter(popup);
    for (QLabel* l : Loss) l->installEventFilter(popup);
    for (QLabel* l : FLoss) l->installEventFilter(popup);
    LossResult100->installEventFilter(popup);

    // The event list shows the item chosen.
    for (int i = 0; i < static_cast<int>(OptItem.size()); ++i) {
        if (!OptItem[i]) continue;
        connect(OptItem[i], &QRadioButton::clicked, this, [this, i] {
            // The Tag is written before the redraw, so it already names the new choice when the
            // display draws the event table.
            EventItem->setProperty("Tag", QString::number(i));
            display_.DispEventTable100();
        });
    }
}

// Replaces the texts given in Build by those of the current language: a resource id is the
// language's offset plus a base number. Some of these labels, such as the loss headings and title
// 9, are set again by SetScreenLayout according to the measurement, so that call belongs after
// this one.
void MultiFiberPanel::SetCaptions() {
    const int LangOffset = ws_.LangOffset;
    auto t = [](int id) { return platform::LoadResString(id); };
    SetText(AutoResultTitle[6], t(LangOffset + 4318));
    SetText(AutoResultTitle[9], t(LangOffset + 4320));
    SetText(AutoResultTitle[12], t(LangOffset + 4319));
    SetText(EventItem, t(LangOffset + 4425));
    SetText(FLoss[0], t(LangOffset + 4417));
    SetText(FrmResult, t(LangOffset + 4426));
    SetText(L1[0], t(LangOffset + 4367));
    SetText(L1[1], t(LangOffset + 4355));
    SetText(L1[2], t(LangOffset + 4356));
    SetText(limit[0], t(LangOffset + 4357));
    SetText(limit[1], t(LangOffset + 4414));
    SetText(limit[2], t(LangOffset + 4408));
    SetText(Loss[0], t(LangOffset + 4335));
    SetText(Loss[4], t(LangOffset + 4439));
    SetText(OptItem[0], t(LangOffset + 4344));
    SetText(OptItem[1], t(LangOffset + 4345));
    SetText(OptItem[2], t(LangOffset + 4319));
    SetText(OptItem[5], t(LangOffset + 4429));
    SetText(SetLimit, t(LangOffset + 4362));
    SetText(ShowResult, t(LangOffset + 4366));
    // The list has no caption label of its own, so its name is given for screen readers.
    ErrorFile->setAccessibleName(t(LangOffset + 6908));
    // The limit's title shows whole; the limit text beside it gives way.
    ui::FitLabelLine(*LossResult100, {limit[0], limit[1]});
}

// The out-of-limit file list takes the list font.
void MultiFiberPanel::SetControlFonts(const ui::WindowLook& look) { ErrorFile->setFont(look.ListFont); }

// Gives labels the longest texts they may show later, before the rows of the three frames are
// fitted at the end. A new text or unit for one of these labels must be added here too, or the
// fitting will not have taken it into account. Unlike the helper in SetCaptions, t adds the
// language offset itself, so it takes the bare base number.
void MultiFiberPanel::FitLabels() {
    using namespace mainwindow;
    const int LangOffset = ws_.LangOffset;
    auto t = [LangOffset](int id) { return platform::LoadResString(LangOffset + id); };
    ui::SetWidestTexts(AutoResultData[6], WidestLengthTexts());
    for (int i : {5, 8}) ui::SetWidestTexts(AutoResultData[i], WidestLevelTexts());
    ui::SetWidestTexts(AutoResultUnit[3], DistanceUnitTexts());
    ui::SetWidestTexts(AutoResultUnit[4], LossPerDistanceUnitTexts());
    ui::SetWidestTexts(AutoResultTitle[9], {t(4320), t(4465)});
    // The loss panel's headings of the splice and the loss layout.
    QStringList first, second;
    // Both layouts with both methods give four candidates for each of the two headings.
    for (int method : {0, 1}) {
        for (bool splice : {true, false}) {
            const LossPanelHeadings h = LossHeadings(splice, method, LangOffset);
            first << h.First;
            second << h.Second;
        }
    }
    ui::SetWidestTexts(Loss[0], first);
    ui::SetWidestTexts(FLoss[0], second);
    ui::SetWidestTexts(Loss[4], {LossHeadings(false, 0, LangOffset).Third});
    ui::SetWidestTexts(FLoss[4], DistanceUnitTexts());
    // Takes the value rows only: r = 3 means Loss[3], FLoss[3] and Loss[7]. The headings in slots
    // 0 and 4 were handled above.
    for (int r = 1; r <= 3; ++r) {
        for (QLabel* l : {Loss[r], FLoss[r], Loss[4 + r]}) ui::SetWidestTexts(l, WidestLevelTexts());
    }
    for (QWidget* frame :
         {static_cast<QWidget*>(LossResult100), static_cast<QWidget*>(FrmResult), static_cast<QWidget*>(EventItem)})
        ui::FitLabelRows(*frame);
}

// Applies the parts of the layout model that are set and leaves the rest of the panel as it was.
// For a frame, an unset state means no change, which differs from false, which hides it.
void MultiFiberPanel::SetScreenLayout(const mainwindow::LayoutModel& m) {
    using namespace mainwindow;
    const std::pair<int, QWidget*> frames[] = {
        {LpLossResult100, LossResult100}, {LpFrmResult, FrmResult}, {LpEventItem, EventItem}};
    for (const auto& [panel, frame] : frames) {
        const Tri& shown = m.Panels[static_cast<std::size_t>(panel)];
        if (shown) frame->setVisible(*shown);
    }
    // Without a trace only the frames' visibility is applied; everything below depends on the
    // current trace record.
    if (m.NoTrace) return;

    const int LangOffset = ws_.LangOffset;
    const model::TraceRecord& cur = ws_.CurWaveRec();
    if (m.FifthLineMf) {
        // The total return loss as wide as the total loss, or the average
        // loss ending where its wider unit begins.
        const bool totalReturnLoss = settings_.IniData.AverageLossItem != 0;
        const FifthLineTexts texts = FifthLineCaptions(totalReturnLoss, LangOffset, ws_.Units.BaseUnitText);
        AutoResultTitle[9]->setText(texts.Title);
        AutoResultUnit[4]->setText(texts.Unit);
        QLabel* data = AutoResultData[5];
        // In Build's coordinates the total return loss gets 660, like the total loss, and the
        // average loss 1875 - 1200 = 675. Fitting may move the labels, so the widths are taken
        // from their present places.
        data->resize(totalReturnLoss ? AutoResultData[8]->width() : AutoResultUnit[4]->x() - data->x(), data->height());
    }
    if (m.OptItemsEnabled) {
        // Slot 5, the list of items, is not switched here and stays usable when the other three
        // are disabled.
        for (int i = 0; i < 3; ++i) OptItem[i]->setEnabled(*m.OptItemsEnabled);
        if (m.SelectListOfItems) OptItem[5]->setChecked(true);
    }
    if (m.OptItem1Caption)
        OptItem[1]->setText(platform::LoadResString(cur.MeasMethod == 0 ? LangOffset + 4345 : LangOffset + 4395));

    // None leaves the table untouched. Splice shows two columns and hides the third with the
    // distance unit; the loss layout shows all three. Both branches set visibility outright, so
    // the layouts can follow each other in any order.
    if (m.LossLayout != LossPanelLayout::None) {
        const bool splice = m.LossLayout == LossPanelLayout::Splice;
        const LossPanelHeadings h = LossHeadings(splice, cur.MeasMethod, LangOffset);
        Loss[0]->setText(h.First);
        FLoss[0]->setText(h.Second);
        FLoss[0]->setAlignment((splice ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter);
        if (!splice) Loss[4]->setText(h.Third);
        for (int i = 0; i < 4; ++i) {
            Loss[i]->show();
            FLoss[i]->show();
        }
        Lsa2Pa100->show();
        for (int i = 4; i < 8; ++i) Loss[i]->setVisible(!splice);
        FLoss[4]->setVisible(!splice);
    }
}

// Fills the three value rows. Without LossMode the third column and its unit keep their former
// text; hiding them is left to SetScreenLayout. The frame is shown last, once its texts are in
// place.
void MultiFiberPanel::DispManualResult100() {
    const LossPanelRows rows = LossRows(ws_);
    for (int r = 0; r < 3; ++r) {
        Loss[1 + r]->setText(rows.First[static_cast<std::size_t>(r)]);
        FLoss[1 + r]->setText(rows.Second[static_cast<std::size_t>(r)]);
        if (rows.LossMode) Loss[5 + r]->setText(rows.Third[static_cast<std::size_t>(r)]);
    }
    if (rows.LossMode) FLoss[4]->setText(rows.BaseUnit);
    Lsa2Pa100->setText(rows.Method);
    LossResult100->show();
}

// Shows the length, the total loss and the fifth line, whose text the caller has already
// formatted. masked says that this text is a mask instead of a number.
void MultiFiberPanel::DispAutoResult100(const QString& fifthLine, bool masked) {
    const model::TraceRecord& cur = ws_.CurWaveRec();
    const model::UnitFormatState& units = ws_.Units;
    // Both branches set all three labels, so a message left from one trace cannot stay over the
    // length of the next.
    if (mainwindow::FiberLengthOutOfRange(cur)) {
        AutoResultData[7]->setText(platform::LoadResString(ws_.LangOffset + 4326));
        AutoResultData[7]->show();
        AutoResultData[6]->hide();
        AutoResultUnit[3]->hide();
    } else {
        AutoResultData[6]->setText(
            mainwindow::DistanceText(model::PosToDist(ws_, 2, cur.FiberEndPos), units.DistFormat));
        AutoResultData[6]->show();
        AutoResultUnit[3]->setText(units.UnitText);
        AutoResultUnit[3]->show();
        AutoResultData[7]->hide();
    }
    AutoResultData[8]->setText(model::FormatDb(units, cur.TotalLoss));
    // A masked value is wider than a number: its label grows past the
    // layout width, measured afresh every time.
    if (cur.TotalLoss == model::kNoValue || masked) {
        // The same choice of width as in SetScreenLayout; the two must be kept alike. It is
        // measured from neighbouring labels, not from this label's current width, so repeated
        // calls do not add up: a layout width of 45 pixels plus 2 gives 47 each time.
        const bool averageLoss = settings_.IniData.AverageLossItem == 0;
        const int layoutWidth =
            averageLoss ? AutoResultUnit[4]->x() - AutoResultData[5]->x() : AutoResultData[8]->width();
        AutoResultData[5]->resize(layoutWidth + TwipsToPx(30), AutoResultData[5]->height());
    }
    AutoResultData[5]->setText(fifthLine);
}

// Lends out the frame and the third option button; both remain owned by the widgets they sit in.
mainwindow::EventItemControls MultiFiberPanel::EventListControls() const { return {EventItem, OptItem[2]}; }

}  // namespace filesets
