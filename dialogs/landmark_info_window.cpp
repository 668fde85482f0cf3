/*
 * Keeps a table of landmark rows as pairs of child widgets, a one-row grid and a comment label,
 * held at the same index in NoInfo and Comment. The constructor makes the headings and row 0, from
 * which later rows copy font, size and column widths, so row 0 is never removed. Form_Load scales
 * and places the window and requests a refresh; BuildRows sizes it, adds or drops rows and fills
 * them through LMinfoSetRow. Scrolling moves the widgets themselves, and CurPos records the scroll
 * value their positions stand for. BuildRows places new rows as if unscrolled, so TakeRowsDown
 * scrolls back before removing rows.
 */
#include "dialogs/landmark_info_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>

#include "dialogs/analysis_window_context.h"
#include "dialogs/core/landmark_info_rules.h"
#include "dialogs/float_placement.h"
#include "mainwindow/core/analysis_window_host.h"
#include "mainwindow/core/dialog_host.h"
#include "model/rounding.h"
#include "model/settings_block.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/conversions.h"
#include "platform/strings.h"
#include "platform/widgets/flex_grid.h"
#include "platform/widgets/wait_cursor.h"
#include "ui/floating_windows.h"
#include "ui/window_look.h"

namespace dialogs {

namespace {

int Pixels(double twips) { return model::RoundToInt32(platform::TwipsToPixels(twips)); }

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

// The headings' designed places, twips: left, top, width, height.
constexpr std::array<std::array<int, 4>, 11> kInfoDesign{{
    {0, 0, 435, 615},
    {420, 0, 1095, 615},
    {1500, 0, 495, 615},
    {1980, 0, 2655, 315},
    {1980, 300, 1335, 315},
    {3300, 300, 1335, 315},
    {4620, 0, 975, 615},
    {5580, 0, 2655, 315},
    {5580, 300, 1335, 315},
    {6900, 300, 1335, 315},
    {8220, 0, 855, 615},
}};

// The heading whose left edge starts each of the nine cells; the last cell
// ends at the right edge of the last heading.
constexpr std::array<int, 10> kCellHeading{0, 1, 2, 4, 5, 6, 8, 9, 10, 10};

// Drops every row but the first.
void KeepFirstRow(std::vector<platform::FlexGrid*>& numbers, std::vector<QLabel*>& comments) {
    // Both lists shrink together, so that an index names the same row in each. Deleting a child
    // widget also detaches it from its parent.
    while (numbers.size() > 1) {
        delete numbers.back();
        numbers.pop_back();
        delete comments.back();
        comments.pop_back();
    }
}

}  // namespace

LMinfo::LMinfo(model::Workspace& ws, const ui::WindowLook& look, const AnalysisWindowContext& ctx, QWidget* parent)
    : FloatingWindow(ws, ctx, look, parent,
                     Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, "LMinfo",
                     ui::kLMinfo) {
    resize(Pixels(9300), Pixels(1080));

    for (int i = 0; i < 11; ++i) {
        const auto& d = kInfoDesign[static_cast<std::size_t>(i)];
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Info(%1)").arg(i));
        label->setGeometry(TwipsRect(d[0], d[1], d[2], d[3]));
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        Info[static_cast<std::size_t>(i)] = label;
    }
    // Set here because the caption loop in Form_Load starts at heading 1.
    Info[0]->setText(QStringLiteral("No."));

    NoInfo.push_back(MakeGrid(0));
    NoInfo[0]->setGeometry(TwipsRect(0, 600, 9075, 255));
    NoInfo[0]->show();
    Comment.push_back(MakeComment(0));
    Comment[0]->setGeometry(TwipsRect(0, 840, 9075, 255));
    Comment[0]->setText(QStringLiteral("Comment:"));
    Comment[0]->show();

    Scrl = new QScrollBar(Qt::Vertical, this);
    Scrl->setObjectName(QStringLiteral("Scrl"));
    Scrl->setGeometry(TwipsRect(9060, 600, 255, 495));
    Scrl->setRange(0, 0);
    connect(Scrl, &QScrollBar::valueChanged, this, [this] { Scrl_Change(); });
}

platform::FlexGrid* LMinfo::MakeGrid(int index) {
    auto* g = new platform::FlexGrid(this);
    g->setObjectName(QStringLiteral("NoInfo(%1)").arg(index));
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    g->SetRows(1);
    g->SetCols(9);
    g->setFrameStyle(QFrame::NoFrame);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setFocusPolicy(Qt::NoFocus);
    g->hide();
    // Row 0 is made while the lists are still empty, so it must skip this copy. Later rows take
    // the font and size that row 0 has after scaling.
    if (index > 0) {
        const platform::FlexGrid* first = NoInfo[0];
        g->setFont(first->font());
        g->resize(first->size());
    }
    return g;
}

QLabel* LMinfo::MakeComment(int index) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Comment(%1)").arg(index));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setAutoFillBackground(true);
    label->hide();
    if (index > 0) {
        const QLabel* first = Comment[0];
        label->setFont(first->font());
        label->resize(first->size());
    }
    return label;
}

void LMinfo::Form_Load() {
    const int LangOffset = ws_.LangOffset;
    setWindowTitle(platform::LoadResString(LangOffset + 4101));
    // Headings 1 to 10 take strings 4102 to 4111 above the language offset. Heading 1 is set again
    // below with the distance unit added.
    for (int i = 1; i <= 10; ++i)
        Info[static_cast<std::size_t>(i)]->setText(platform::LoadResString(LangOffset + 4101 + i));
    look_.SetFormSizePixel(*this, false);
    // Comment labels stay opaque: a row's comment covers the row under it.
    for (QLabel* c : Comment) c->setAutoFillBackground(true);
    // The height after scaling, with a single row, is what BuildRows later reads back as the base
    // for its layout. Taken before the scaling it would not match the row pitch.
    setProperty("Tag", QString::number(height()));
    commentBottom_ = Comment[0]->y() + Comment[0]->height();

    platform::FlexGrid& first = *NoInfo[0];
    first.SetRowHeight(0, model::RoundToInt32(platform::PixelsToTwips(first.height())));
    const QLabel* last = Info[10];
    Scrl->move(last->x() + last->width(), Scrl->y());

    setFont(look_.DlgFont);
    for (QWidget* w : findChildren<QWidget*>()) w->setFont(look_.DlgFont);
    // Must follow the loop, which gives the dialog font to the comment labels too. Later comments
    // copy this font from row 0.
    Comment[0]->setFont(look_.ListFont);

    const model::SettingsBlock& ini = ctx_.Ini;
    move(Pixels(ini.LMinfoLeft), Pixels(ini.LMinfoTop));

    platform::WaitCursor wait;
    Entry().ShownFlag = 1;
    LastRow = 0;
    // Row 0 stands where the present scroll value puts it, so the first scroll shifts by the
    // difference from here.
    CurPos = static_cast<std::int16_t>(Scrl->value());
    Scrl->setPageStep(9);
    lmnum = ws_.CurWaveRec().LandmarkCount;

    Info[1]->setText(platform::LoadResString(LangOffset + 4102) + QStringLiteral(" \n(") + ws_.Units.UnitText +
                     QLatin1Char(')'));
    std::int32_t n = lmnum;
    ctx_.Requests.LMinfoRefresh(n);
    // Nothing stored yet (a fresh settings file): beside the main window.
    if (ini.LMinfoLeft == 0 && ini.LMinfoTop == 0)
        move(DefaultFloatFrame(size(), ctx_.Host.DialogParent(), mainwindow::BesideMain::Right, false).topLeft());
    show();
    ApplyWidth();  // the frame is known once shown
    ui::WindowTopMost(this);
}

void LMinfo::ApplyWidth() {
    // The frame counts as zero until the window has been shown, which is why Form_Load calls this
    // again after show(). At 15 twips a pixel, 9300 twips are 620 pixels; a frame of 16 leaves a
    // client width of 604.
    const int frame = frameGeometry().width() - width();
    setFixedWidth(Pixels(widthTwips_) - frame);
}

int LMinfo::RowPitch() const { return LMinfoRowPitch(NoInfo[0]->height(), Comment[0]->height()); }

int LMinfo::ScrlValue() const { return Scrl->value(); }

// A changed value runs Scrl_Change through the connected signal, so the rows move as well. An
// unchanged value moves nothing, and the bar holds the value within its range.
void LMinfo::SetScrlValue(int value) { Scrl->setValue(value); }

void LMinfo::Scrl_Change() {
    platform::WaitCursor wait;
    lmnum = ws_.CurWaveRec().LandmarkCount;
    const int pitch = RowPitch();
    const int value = Scrl->value();
    // The shift is relative to the last placement, not to the top: with a pitch of 32 pixels,
    // going from 2 to 5 moves the rows up by 96. CurPos must therefore be updated after every
    // pass, or the next shift would count this one again.
    const int shift = pitch * (value - Scrl->minimum() - CurPos);
    // The trace's count may already differ from the rows built, so the smaller of the two bounds
    // the loop.
    const int rows = std::min<int>(lmnum, static_cast<int>(NoInfo.size()));
    for (int i = 0; i < rows; ++i) {
        QWidget* grid = NoInfo[static_cast<std::size_t>(i)];
        QWidget* comment = Comment[static_cast<std::size_t>(i)];
        const bool inView = LMinfoRowInView(i, value);
        // A row going out of view is hidden before it moves and one coming in is shown after.
        // Hidden rows move too, which keeps the spacing right for when they return.
        if (!inView) {
            grid->hide();
            comment->hide();
        }
        grid->move(grid->x(), grid->y() - shift);
        comment->move(comment->x(), comment->y() - shift);
        if (inView) {
            grid->show();
            comment->show();
        }
    }
    CurPos = static_cast<std::int16_t>(value);
}

void LMinfo::BuildRows(std::int32_t n) {
    n = std::max<std::int32_t>(n, 1);  // row 0 always exists
    const int pitch = RowPitch();
    const LMinfoSize size = LMinfoLayout(n, property("Tag").toInt(), pitch, look_.SizeMode, look_.SizeFactorX);
    widthTwips_ = size.WidthTwips;
    // The rows shown end with a whole comment line.
    const int shownRows = std::min<int>(n, kLMinfoPageRows);
    // The layout's height can fall short of the last comment: before scaling, the first comment
    // ends at 840 + 255 = 1095 twips in a window 1080 high. The larger value wins, and each
    // further visible row adds one pitch.
    setFixedSize(width(), std::max(size.HeightPixels, commentBottom_ + (shownRows - 1) * pitch));
    ApplyWidth();
    if (size.ScrollShown) {
        Scrl->resize(Scrl->width(), size.ScrollHeightPixels);
        Scrl->setMaximum(size.ScrollMax);
        Scrl->show();
    } else {
        Scrl->hide();
    }

    // Row 0 comes first because the other rows copy its column widths.
    LMinfoSetRow(0);
    for (int i = 1; i < n; ++i) {
        const bool visible = i < kLMinfoPageRows;
        // LastRow + 1 equals the length of both lists between calls, so a row beyond it is
        // appended at index i. Its place is reckoned from the top of the table, which is right
        // only while the scroll bar is at its minimum.
        if (i > LastRow) {
            platform::FlexGrid* g = MakeGrid(i);
            g->move(0, Scrl->y() + pitch * i);
            g->SetRowHeight(0, NoInfo[0]->RowHeight(0));
            NoInfo.push_back(g);
            QLabel* c = MakeComment(i);
            c->move(0, Comment[0]->y() + pitch * i);
            Comment.push_back(c);
            g->setVisible(visible);
            c->setVisible(visible);
        } else if (visible) {
            NoInfo[static_cast<std::size_t>(i)]->show();
            Comment[static_cast<std::size_t>(i)]->show();
        }
        LMinfoSetRow(i);
    }
    while (static_cast<int>(NoInfo.size()) > n) {
        delete NoInfo.back();
        NoInfo.pop_back();
        delete Comment.back();
        Comment.pop_back();
    }
    LastRow = static_cast<std::int16_t>(n - 1);
}

void LMinfo::LMinfoSetRow(int r) {
    if (r < 0 || r >= static_cast<int>(NoInfo.size()) || r >= model::kMaxLandmarks) return;
    platform::FlexGrid& g = *NoInfo[static_cast<std::size_t>(r)];
    if (r != 0) {
        for (int c = 0; c < 9; ++c) g.SetColWidth(c, NoInfo[0]->ColWidth(c));
    } else {
        // Each cell spans its heading, less one pixel for the grid's line.
        const int w = static_cast<int>(platform::kTwipsPerPixel);
        // A cell runs from its heading's left edge to that of the next entry in kCellHeading,
        // which passes over the wide headings 3 and 7. Cell 2 runs from heading 2 at 1500 to
        // heading 4 at 1980: 480 twips, less 15 for the line, gives 465. Cell 8 has no next
        // heading and ends at the right edge of heading 10.
        for (int c = 0; c < 9; ++c) {
            const QLabel* from = Info[static_cast<std::size_t>(kCellHeading[static_cast<std::size_t>(c)])];
            const QLabel* to = Info[static_cast<std::size_t>(kCellHeading[static_cast<std::size_t>(c + 1)])];
            const int right = c == 8 ? to->x() + to->width() : to->x();
            g.SetColWidth(c, model::RoundToInt32(platform::PixelsToTwips(right - from->x())) - w);
        }
    }
    for (int c = 0; c < 9; ++c) g.SetColAlignment(c, platform::FlexGrid::AlignRightCenter);
    g.SetColAlignment(2, platform::FlexGrid::AlignCenterCenter);

    model::TraceRecord& cur = ws_.CurWaveRec();
    // The landmark is brought up to date in the trace record before its texts are made, so filling
    // a row can change the record and not just the window.
    LandmarkFollowEvent(cur, r);
    const LMinfoRowTexts t = LMinfoRowText(ws_, cur.Landmarks[r], platform::LoadResString(ws_.LangOffset + 4112));
    for (int c = 0; c < 9; ++c) g.SetTextMatrix(0, c, t.Cells[static_cast<std::size_t>(c)]);
    Comment[static_cast<std::size_t>(r)]->setText(t.Comment);
}

void LMinfo::TakeRowsDown(std::int32_t count) {
    const int rows = std::min<int>(count, static_cast<int>(NoInfo.size()));
    for (int i = 1; i < rows; ++i) {
        NoInfo[static_cast<std::size_t>(i)]->hide();
        Comment[static_cast<std::size_t>(i)]->hide();
    }
    // Scrolling back while the rows still exist lets Scrl_Change return row 0 to its home place,
    // from which new rows are measured. It can also show rows hidden above, but those are deleted
    // next. Row 0 is shown afterwards because scrolling may have hidden it.
    Scrl->setValue(Scrl->minimum());
    NoInfo[0]->show();
    Comment[0]->show();
    KeepFirstRow(NoInfo, Comment);
    LastRow = 0;
}

void LMinfo::closeEvent(QCloseEvent* e) {
    platform::WaitCursor wait;
    hide();
    // Leaves the window as the constructor made it, with one row, so that LastRow and the lists
    // agree at the next load.
    KeepFirstRow(NoInfo, Comment);
    LastRow = 0;
    model::SettingsBlock& ini = ctx_.Ini;
    StoreFrameTopLeft(ini.LMinfoLeft, ini.LMinfoTop);
    LeaveEntry();
    e->accept();
}

}  // namespace dialogs
