/*
 * Builds the dialog for units, level resolution, cursor mode and date format, and stores the
 * choice on OK. The index of an option in its group is the value kept in the settings, so the
 * order of the option texts must match those values. The constructor checks the options from the
 * present settings, Chosen() reads them back without changing anything, and CmdOK_Click compares
 * old with new before it stores them. Cancelling leaves the settings as they were, because nothing
 * is written until OK.
 */
#include "dialogs/display_conditions_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/modal_dialogs.h"
#include "mainwindow/core/analysis_window_host.h"
#include "mainwindow/core/settings.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "ui/form_design.h"
#include "ui/window_look.h"

namespace dialogs {

using namespace ui::design;

namespace {

// The first checked option of a group; -1 when none is.
template <std::size_t K>
std::int16_t Checked(const std::array<QRadioButton*, K>& options, std::int16_t fallback) {
    for (std::size_t i = 0; i < K; ++i)
        if (options[i]->isChecked()) return static_cast<std::int16_t>(i);
    // With nothing checked the caller's value comes back, here the setting in force, so such a
    // group counts as unchanged.
    return fallback;
}

template <std::size_t K>
void Check(const std::array<QRadioButton*, K>& options, int index) {
    // An index outside the group checks nothing. A stored date format of 7 would leave its three
    // options clear, and Chosen() would hand 7 back.
    if (index >= 0 && index < static_cast<int>(K)) options[static_cast<std::size_t>(index)]->setChecked(true);
}

// The ids equal the array indexes, and the group belongs to the owner, which deletes it.
template <std::size_t K>
void Group(QDialog* owner, const std::array<QRadioButton*, K>& options) {
    auto* g = new QButtonGroup(owner);
    for (std::size_t i = 0; i < K; ++i) g->addButton(options[i], static_cast<int>(i));
}

}  // namespace

// The workspace, settings and window are kept by reference, so they must outlive the dialog.
DispDlg::DispDlg(model::Workspace& ws, mainwindow::MainSettingsState& settings, mainwindow::AnalysisWindowHost& window,
                 const QDate& today, const ui::WindowLook& look, QWidget* owner)
    : ui::WorkspaceDialog(ws, look, owner, "DispDlg", 5160, 3300), settings_(settings), window_(window), today_(today) {
    setWindowTitle(S(2901));

    // The captions skip 2905 and 2906, which are the two cursor options below. Each geometry row
    // is left, top, width and height in the design's units.
    const int frameNames[4] = {2902, 2903, 2904, 2907};
    const int frameGeom[4][4] = {
        {120, 120, 1500, 2040}, {1740, 120, 1620, 1020}, {1740, 1260, 1620, 900}, {3480, 120, 1560, 2040}};
    for (int i = 0; i < 4; ++i) {
        auto* f = Make<QGroupBox>(this, ArrayName("Frame", i), frameGeom[i][0], frameGeom[i][1], frameGeom[i][2],
                                  frameGeom[i][3]);
        f->setTitle(S(frameNames[i]));
        Frame[static_cast<std::size_t>(i)] = f;
    }
    // The ampersand marks the access key, so each option of the dialog needs a letter or digit of
    // its own.
    const char* units[5] = {"&km", "&m", "k&f", "f&t", "m&ile"};
    for (int i = 0; i < 5; ++i)
        OptUnit[static_cast<std::size_t>(i)] =
            ui::design::Option(Frame[0], ArrayName("OptUnit", i), 180, 300 + 330 * i, 1200, 255, units[i]);
    const char* levels[2] = {"0.0&1dB", "0.001d&B"};
    for (int i = 0; i < 2; ++i)
        OptLevel[static_cast<std::size_t>(i)] =
            ui::design::Option(Frame[1], ArrayName("OptLevel", i), 180, 300 + 330 * i, 1200, 255, levels[i]);
    for (int i = 0; i < 2; ++i) {
        OptCursor[static_cast<std::size_t>(i)] =
            ui::design::Option(Frame[2], ArrayName("OptCursor", i), 90, 300 + 270 * i, 1470, 255, "");
        OptCursor[static_cast<std::size_t>(i)]->setText(S(2905 + i));
    }
    const char* formats[3] = {"&D-M-Y", "M&-D-Y", "&Y-M-D"};
    for (int i = 0; i < 3; ++i)
        OptFmt[static_cast<std::size_t>(i)] =
            ui::design::Option(Frame[3], ArrayName("OptFmt", i), 180, 300 + 330 * i, 1200, 255, formats[i]);
    ExLabel = Label(Frame[3], N("ExLabel"), 180, 1380, 420, 255, LabelText(S(2908)));
    FmtLabel = Label(Frame[3], N("FmtLabel"), 180, 1680, 1320, 255);
    Group(this, OptUnit);
    Group(this, OptLevel);
    Group(this, OptCursor);
    Group(this, OptFmt);

    CmdOK = OkButton("CmdOK", 2400, 2520, 1215, 2909);
    CmdCancel = CancelButton("CmdCancel", 3780, 2520, 1215, 2910);

    FinishEdit();

    Check(OptUnit, ws.Units.DistUnit);
    Check(OptLevel, ws.Units.LevelResolution);
    Check(OptCursor, settings.CursorMode);
    Check(OptFmt, settings.DateFormat);
    // setChecked() does not emit clicked(), so the first example has to be shown directly.
    ShowDateExample(settings.DateFormat);

    for (int i = 0; i < 3; ++i)
        connect(OptFmt[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] { ShowDateExample(i); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
}

void DispDlg::ShowDateExample(int index) {
    const QString text = DateExampleText(index, ws_.LangOffset, today_);
    // An empty text, as for an index without a format, leaves the example already shown in place.
    if (!text.isEmpty()) FmtLabel->setText(text);
}

DisplayConditions DispDlg::Chosen() const {
    DisplayConditions c;
    c.DistUnit = Checked(OptUnit, ws_.Units.DistUnit);
    c.LevelResolution = Checked(OptLevel, ws_.Units.LevelResolution);
    c.CursorMode = Checked(OptCursor, settings_.CursorMode);
    c.DateFormat = Checked(OptFmt, settings_.DateFormat);
    return c;
}

void DispDlg::CmdOK_Click() {
    // The old values are copied first: once the settings are overwritten, the mask could no longer
    // tell what changed.
    DisplayConditions before;
    before.DistUnit = ws_.Units.DistUnit;
    before.LevelResolution = ws_.Units.LevelResolution;
    before.CursorMode = settings_.CursorMode;
    before.DateFormat = settings_.DateFormat;
    // Read before the stores below, since Chosen() falls back on the settings for a group with
    // nothing checked.
    const DisplayConditions after = Chosen();
    const std::int16_t mask = DispChangeMaskOf(before, after);
    ws_.Units.DistUnit = after.DistUnit;
    ws_.Units.LevelResolution = after.LevelResolution;
    settings_.CursorMode = after.CursorMode;
    settings_.DateFormat = after.DateFormat;
    changeMask_ = mask;
    // With no change the answer keeps the value it had, although the dialog still closes as
    // accepted.
    if (mask != 0) answer_ = model::DlgChanged;
    // Must follow the stores, because it works from the units now in the workspace. It runs even
    // when the mask is 0.
    model::SetUnitFormat(ws_);
    window_.SetNowPos(platform::LoadResString(ws_.LangOffset + 4326));
    accept();
}

}  // namespace dialogs
