/*
 * Shows the dispersion results for a chosen frequency plan in a grid and lets the user copy them
 * or write them to a text file. Choosing a fixed plan stores it in the shared dispersion state,
 * calculates the rows and fills the grid at once; the custom plan waits until its three boxes are
 * confirmed. The calculated rows are kept in rows_, which feeds the grid, the clipboard and the
 * file alike. The custom boxes are checked when the focus leaves them and again on confirmation.
 * Since the state is held by reference, the plan and the custom range outlive the dialog.
 */
#include "dispersion/result_table.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "dispersion/core/cd_text_file.h"
#include "dispersion/csv_save_dialog.h"
#include "dispersion/leave_check.h"
#include "model/file_name_field.h"
#include "model/rounding.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/msg_box.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/file_messages.h"
#include "ui/form_design.h"
#include "ui/label_fit.h"
#include "ui/modal_dialog.h"
#include "ui/window_look.h"

namespace dispersion {

using namespace ui::design;

namespace {

constexpr int kColWidth[4] = {900, 1100, 1000, 1300};  // twips at size factor 1
// This table and the next are indexed by the size mode, 0 to 2.
constexpr int kHeaderHeight[3] = {420, 440, 430};      // twips by size mode
constexpr int kExtraWidth[3] = {85, 65, 55};           // twips by size mode
constexpr int kTwipsPerPixel = 15;

// A size mode outside 0 to 2 falls back to 0, which keeps the table lookups in range.
int Mode(const ui::WindowLook& look) { return look.SizeMode >= 0 && look.SizeMode <= 2 ? look.SizeMode : 0; }

double BoxValue(const QLineEdit* box) {
    // The value starts at 0, so a text that yields no number reads as 0 unless the parser sets
    // something else.
    double v = 0.0;
    ParseFreqText(box->text(), v);
    return v;
}

}  // namespace

ResultTable::ResultTable(const model::Workspace& ws, DispersionState& state, mainwindow::DialogHost& dialogs,
                         const ui::WindowLook& look, QWidget* owner)
    : ui::FormDialog(ws.LangOffset, look, owner, "ResultTable", 8055, 3495, ui::kFormFlagsNoClose),
      ws_(ws),
      state_(state),
      dialogs_(dialogs) {
    CboITU = Make<QComboBox>(this, N("CboITU"), 120, 120, 4215, 300);
    GrdResult = Make<platform::FlexGrid>(this, N("GrdResult"), 120, 720, 4575, 2655);
    FraCustom = ui::design::Frame(this, "FraCustom", 4920, 0, 3015, 1935, "");
    // Each entry points at the members to fill, so one loop builds the three lines of the custom
    // frame. They lie 400 twips apart, with the box 40 twips above its labels.
    const struct {
        QLabel** Caption;
        const char* CaptionName;
        QLineEdit** Box;
        const char* BoxName;
        QLabel** Unit;
        const char* UnitName;
        const char* UnitText;
        int Top;
    } rows[] = {
        {&LblFreqInterval, "LblFreqInterval", &TxtFreqInterval, "TxtFreqInterval", &LblFreqIntervalUnit,
         "LblFreqIntervalUnit", "GHz", 320},
        {&LblFreqStart, "LblFreqStart", &TxtFreqStart, "TxtFreqStart", &LblFreqStartUnit, "LblFreqStartUnit", "THz",
         720},
        {&LblFreqEnd, "LblFreqEnd", &TxtFreqEnd, "TxtFreqEnd", &LblFreqEndUnit, "LblFreqEndUnit", "THz", 1120},
    };
    for (const auto& r : rows) {
        *r.Caption = Label(FraCustom, N(r.CaptionName), 100, r.Top, 1440, 240);
        *r.Box = Make<QLineEdit>(FraCustom, N(r.BoxName), 1560, r.Top - 40, 855, 270);
        *r.Unit = Label(FraCustom, N(r.UnitName), 2520, r.Top, 420, 240, QString::fromLatin1(r.UnitText));
        (*r.Box)->installEventFilter(this);
    }
    CmdSet = ui::design::Button(FraCustom, N("CmdSet"), 1680, 1440, 1095, 375, "");
    CmdCopy = ui::design::Button(this, N("CmdCopy"), 6600, 2040, 1335, 375, "");
    CmdOutput = ui::design::Button(this, N("CmdOutput"), 6600, 2520, 1335, 375, "");
    CmdClose = ui::design::Button(this, N("CmdClose"), 6600, 3000, 1335, 375, "");
    // Without this, Qt would let Enter in a text box press one of the buttons.
    for (QPushButton* b : {CmdSet, CmdCopy, CmdOutput, CmdClose}) b->setAutoDefault(false);

    // Load: the grid's columns and header, the captions, the plans.
    const int mode = Mode(look);
    GrdResult->SetCols(4);
    // The grid starts with its fixed header row alone; result rows are added below it when there
    // is something to show.
    GrdResult->SetRows(1);
    GrdResult->SetFixedRows(1);
    GrdResult->SetFixedCols(0);
    for (int c = 0; c < 4; ++c) {
        GrdResult->SetColAlignment(c, platform::FlexGrid::AlignRightCenter);
        GrdResult->SetColWidth(c, static_cast<int>(model::RoundHalfEven(kColWidth[c] * look.SizeFactorX)));
    }
    GrdResult->SetRowHeight(0, static_cast<int>(model::RoundHalfEven(kHeaderHeight[mode] * look.SizeFactorY)));
    setWindowTitle(S(7301));
    // On screen the header row holds the quantity over its unit.
    for (int c = 0; c < 4; ++c) {
        // The texts come in pairs: column 0 takes 7302 and 7303, column 3 takes 7308 and 7309.
        GrdResult->SetTextMatrix(0, c, S(7302 + 2 * c) + QLatin1Char('\n') + S(7303 + 2 * c));
        GrdResult->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    }
    FraCustom->setTitle(S(7310));
    LblFreqInterval->setText(S(7311));
    LblFreqStart->setText(S(7312));
    LblFreqEnd->setText(S(7313));
    CmdSet->setText(S(7314));
    CmdCopy->setText(S(7315));
    CmdOutput->setText(S(7316));
    CmdClose->setText(S(7317));
    // The entries are added in plan order, so the index of the selected entry is the plan number
    // used throughout this dialog.
    for (int plan = 0; plan < kFreqPlans; ++plan) CboITU->addItem(S(PlanTextNumber(plan)));
    FinishLoad();
    // A caption wider than its room in the dialog font ends where its box
    // begins, in a font small enough for its text.
    for (QLabel* caption : {LblFreqInterval, LblFreqStart, LblFreqEnd}) ui::FitLabelLine(*FraCustom, {caption});

    {
        const QSignalBlocker block(CboITU);
        // A stored plan number out of range selects the first entry.
        CboITU->setCurrentIndex(state_.FreqPlanNo >= 0 && state_.FreqPlanNo < kFreqPlans ? state_.FreqPlanNo : 0);
    }
    leave_ = new LeaveCheck(*this, this);
    leave_->AddBox(TxtFreqInterval, 1);
    leave_->AddBox(TxtFreqStart, 2);
    leave_->AddBox(TxtFreqEnd, 3);
    // SetBoxes also records the last accepted texts, so the leave check has to exist and know the
    // three boxes by now.
    SetBoxes(state_.CustomFreqSpacing, state_.CustomStartFreq, state_.CustomEndFreq);
    // Close has to work even with an invalid text in a box, so it takes the focus without a check.
    leave_->AddNonValidating(CmdClose);
    // The grid is listed by its viewport, as that is the widget that receives the mouse clicks of
    // a Qt scroll area.
    for (QWidget* w : {static_cast<QWidget*>(CboITU), GrdResult->viewport(), static_cast<QWidget*>(TxtFreqInterval),
                       static_cast<QWidget*>(TxtFreqStart), static_cast<QWidget*>(TxtFreqEnd),
                       static_cast<QWidget*>(CmdSet), static_cast<QWidget*>(CmdCopy), static_cast<QWidget*>(CmdOutput)})
        leave_->AddControl(w);

    SetCustomEnabled();
    // The stored plan is calculated while the dialog is being built; without a result the grid
    // keeps its header only and the warning has been shown.
    if (CalcResultTable()) FillResultGrid();
    // Until this changes, the end box, id 3, counts as the one edited last, which decides how a
    // custom range is adjusted.
    LastEdited = 3;

    // Qt sends activated for the user's choice only, so setting the index from code does not start
    // a calculation.
    connect(CboITU, &QComboBox::activated, this, [this] { CboITU_Click(); });
    connect(CmdSet, &QPushButton::clicked, this, [this] { CmdSet_Click(); });
    connect(CmdCopy, &QPushButton::clicked, this, [this] { CmdCopy_Click(); });
    connect(CmdOutput, &QPushButton::clicked, this, [this] { CmdOutput_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    // Typing cuts the start and end to three decimals, the caret kept.
    for (QLineEdit* box : {TxtFreqStart, TxtFreqEnd})
        connect(box, &QLineEdit::textChanged, this, [box] {
            QString cut;
            // Setting the cut text raises textChanged again; that second pass ends here, as
            // nothing is left to cut.
            if (!CutToThreeDecimals(box->text(), cut)) return;
            const int caret = box->cursorPosition();
            box->setText(cut);
            // The caret may lie beyond the shortened text: at 8 with 7 characters left, it goes to
            // 7.
            box->setCursorPosition(std::min<int>(caret, static_cast<int>(cut.size())));
        });
}

// The boxes' checks end before the boxes go.
ResultTable::~ResultTable() { delete leave_; }

// The key filters: digits and Backspace; "." in the start and end boxes.
// Keys that type nothing printable (Tab, Enter, arrows) pass.
bool ResultTable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == TxtFreqInterval || watched == TxtFreqStart || watched == TxtFreqEnd)) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Returning true swallows the key. The filter judges single key presses, so the text as a
        // whole is still left to the box's check.
        if (!text.isEmpty() && text[0].isPrint() && !FreqKeyAccepted(text[0], watched != TxtFreqInterval)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ResultTable::Warn(int text) {
    platform::MsgBox(platform::LoadResString(ws_.LangOffset + text), platform::MsgButtons::OK,
                     platform::MsgIcon::Warning, QString(), this);
}

void ResultTable::SetBoxes(double spacing, double start, double end) {
    TxtFreqInterval->setText(SpacingText(spacing));
    TxtFreqStart->setText(FreqText(start));
    TxtFreqEnd->setText(FreqText(end));
    for (QLineEdit* box : {TxtFreqInterval, TxtFreqStart, TxtFreqEnd}) {
        // The text is read back from the box rather than taken from the formatter, so the last
        // accepted text matches what the box shows after any cut.
        leave_->LastAccepted(box) = box->text();
        // Painted at once, so the new values are visible before a calculation or message that
        // follows.
        box->repaint();
    }
}

void ResultTable::SetCustomEnabled() {
    const bool on = CboITU->currentIndex() == kCustomPlan;
    for (QWidget* w :
         {static_cast<QWidget*>(FraCustom), static_cast<QWidget*>(LblFreqInterval), static_cast<QWidget*>(LblFreqStart),
          static_cast<QWidget*>(LblFreqEnd), static_cast<QWidget*>(TxtFreqInterval),
          static_cast<QWidget*>(TxtFreqStart), static_cast<QWidget*>(TxtFreqEnd),
          static_cast<QWidget*>(LblFreqIntervalUnit), static_cast<QWidget*>(LblFreqStartUnit),
          static_cast<QWidget*>(LblFreqEndUnit), static_cast<QWidget*>(CmdSet)})
        w->setEnabled(on);
}

// The ids are those given to the leave check: 1 spacing, 2 start, and 3, the end, by default.
bool ResultTable::CheckBox(int id) {
    switch (id) {
    case 1: return CheckFreqInterval();
    case 2: return CheckFreqStart();
    default: return CheckFreqEnd();
    }
}

bool ResultTable::CheckFreqInterval() {
    if (FreqIntervalValid(TxtFreqInterval->text())) return true;
    Warn(8138);
    return false;
}

bool ResultTable::CheckFreqStart() {
    // Start and end share one rule and one message.
    if (FreqValid(TxtFreqStart->text())) return true;
    Warn(8139);
    return false;
}

bool ResultTable::CheckFreqEnd() {
    if (FreqValid(TxtFreqEnd->text())) return true;
    Warn(8139);
    return false;
}

bool ResultTable::AdjustCustomParameter(std::int16_t& mode) {
    double start = BoxValue(TxtFreqStart);
    double end = BoxValue(TxtFreqEnd);
    // The spacing is used as a whole number; a fraction would be dropped here.
    const int spacing = static_cast<int>(BoxValue(TxtFreqInterval));
    // The start and end are changed in place. When the call reports that the range was not kept,
    // the user is warned first, and then the boxes show the values that came back.
    const bool kept = AdjustCustomRange(start, end, spacing, mode);
    if (!kept) Warn(8140);
    SetBoxes(spacing, start, end);
    return kept;
}

bool ResultTable::SetCustomParameter() {
    // The checks stop at the first failure, so the user gets one message and the state stays
    // untouched.
    if (!CheckFreqInterval() || !CheckFreqStart() || !CheckFreqEnd()) return false;
    // Mode 2 goes with the end edited last, mode 1 with the start or the spacing.
    std::int16_t mode = LastEdited == 3 ? 2 : 1;
    // The result is not needed: after a warning the adjusted range is taken over all the same. The
    // state is then read from the boxes, so it holds exactly the values on show.
    AdjustCustomParameter(mode);
    state_.FreqPlanNo = kCustomPlan;
    state_.CustomStartFreq = BoxValue(TxtFreqStart);
    state_.CustomEndFreq = BoxValue(TxtFreqEnd);
    state_.CustomFreqSpacing = model::RoundToInt16(BoxValue(TxtFreqInterval));
    return true;
}

bool ResultTable::CalcResultTable() {
    // The namespace has to be written out, because the member of the same name hides the free
    // function.
    if (dispersion::CalcResultTable(state_, rows_)) return true;
    // No fit: no values to show, copy or write.
    GrdResult->SetRows(1);
    CmdCopy->setEnabled(false);
    CmdOutput->setEnabled(false);
    Warn(8112);
    return false;
}

void ResultTable::FillResultGrid() {
    const int mode = Mode(look_);
    const int count = rows_.ResultCount;
    // The grid is scrolled back to the first result before its rows change.
    if (GrdResult->Rows() > 1) GrdResult->SetTopRow(1);
    int width = 0;
    for (int c = 0; c < 4; ++c) width += GrdResult->ColWidth(c);
    // Four columns have five grid lines. At size factor 1, mode 0 and one-pixel lines, the columns
    // add up to 4300 twips, the lines to 75 and the extra to 85, about 4460 in all without a
    // scroll bar.
    width += 5 * GrdResult->GridLineWidth() * kTwipsPerPixel;
    // Up to nine results are shown without a scroll bar. From ten on the bar is always there, and
    // the grid is widened by it so that it covers no column.
    if (count < 10) {
        GrdResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        width += GrdResult->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, GrdResult) * kTwipsPerPixel;
        GrdResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    GrdResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    width += static_cast<int>(model::RoundHalfEven(kExtraWidth[mode] * look_.SizeFactorX));
    GrdResult->resize(ui::design::Px(width), GrdResult->height());

    GrdResult->SetRows(count + 1);
    const int rowHeight = static_cast<int>(model::RoundHalfEven(240 * look_.SizeFactorY));
    // Row 0 is the header in the grid, and results are counted from 1 in rows_ as well, so one
    // index serves both.
    for (int i = 1; i <= count; ++i) {
        GrdResult->SetRowHeight(i, rowHeight);
        const std::array<QString, 4> cells = ResultCells(rows_.Rows[static_cast<std::size_t>(i)]);
        for (int c = 0; c < 4; ++c) GrdResult->SetTextMatrix(i, c, cells[static_cast<std::size_t>(c)]);
    }
    CmdCopy->setEnabled(true);
    CmdOutput->setEnabled(true);
}

void ResultTable::CboITU_Click() {
    SetCustomEnabled();
    // The old results go first, so the grid does not show one plan's values under another plan's
    // name.
    GrdResult->SetRows(1);
    const int plan = CboITU->currentIndex();
    if (plan == kCustomPlan) {
        // The user's grid waits for its confirmation.
        CmdCopy->setEnabled(false);
        CmdOutput->setEnabled(false);
        return;
    }
    // A fixed plan is stored at once, whereas the custom plan reaches the state only through its
    // confirmation.
    state_.FreqPlanNo = static_cast<std::int16_t>(plan);
    if (CalcResultTable()) FillResultGrid();
}

void ResultTable::CmdSet_Click() {
    // Each step that fails has shown its own warning; a failed check leaves the grid as it was.
    if (SetCustomParameter() && CalcResultTable()) FillResultGrid();
}

void ResultTable::CmdCopy_Click() {
    QClipboard* clip = QGuiApplication::clipboard();
    clip->clear();
    // The text is made from rows_ and not from the grid's cells.
    clip->setText(ResultClipText(rows_, Mode(look_), ws_.LangOffset));
}

void ResultTable::CmdOutput_Click() {
    const QString path = AskCsvPath(ws_, dialogs_, this);
    // An empty path ends the command with nothing written.
    if (path.isEmpty()) return;
    int error = 0;
    {
        // The wait cursor lasts for this block, so it is gone before an error message appears.
        const platform::WaitCursor wait;
        // A member of a four-wavelength set names the set by its first member.
        const model::TraceRecord& cur = ws_.CurWaveRec();
        const model::TraceRecord& rec = cur.FileKind == 10 ? ws_.WaveRec(0) : cur;
        const QString text =
            ResultCsvText(rows_, state_, model::CutAtControlChar(model::FileNameOf(rec)),
                          model::CutAtControlChar(model::ByteToStr(rec.Title, 33)), Mode(look_), ws_.LangOffset);
        error = WriteTextFile(path, text);
    }
    // An error of 0 means the file was written, and nothing is reported.
    if (error != 0) ui::TextFileErrorMsg(error, ws_.LangOffset);
}

}  // namespace dispersion
