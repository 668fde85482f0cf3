/*
 * Lays out eight limit boxes around four quantities, fills them from the settings block and writes
 * them back on OK. Value and Check share their index with the loaded and stored entry: 2 * q is
 * the lower limit of quantity q and 2 * q + 1 its upper one. The constructor loads the entry,
 * CmdOK_Click stores it and closes the dialog as accepted, and ShowEventLimitsDialog turns that
 * result into its answer. Cancel goes straight to reject, so StoreEventLimits does not run.
 */
#include "filesets/event_limits_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "model/settings_block.h"
#include "ui/form_design.h"
#include "filesets/core/panel_limit.h"
#include "filesets/limit_windows.h"
#include "platform/strings.h"

namespace filesets {

using namespace ui::design;

EventLimitsDialog::EventLimitsDialog(model::SettingsBlock& ini, int langOffset, const ui::WindowLook& look,
                                     QWidget* owner)
    : ui::FormDialog(langOffset, look, owner, "AutoLimit", 5760, 3900), ini_(ini) {
    Frame1[0] = ui::design::Frame(this, "Frame1(0)", 120, 120, 5520, 1620, "Each Event Limit");
    Frame1[1] = ui::design::Frame(this, "Frame1(1)", 120, 1860, 5520, 1260, "From 0 to Fiber End Limit");
    Check1 = Make<QCheckBox>(Frame1[0], N("Check1"), 240, 300, 4800, 255);
    const char* names[] = {"Splice Loss", "Return Loss", "Total Return Loss", "Total Loss"};
    for (int q = 0; q < 4; ++q) {
        // Quantities 0 and 1 go to the first frame, 2 and 3 to the second, in two rows 420 apart.
        // For q = 3 that is frame 1, y = 360 + 420 = 780 and the indices 6 and 7.
        QGroupBox* frame = Frame1[static_cast<std::size_t>(q / 2)];
        const int y = (q < 2 ? 660 : 360) + 420 * (q % 2);
        const auto lo = static_cast<std::size_t>(2 * q);
        const auto hi = lo + 1;
        Check[lo] = Make<QCheckBox>(frame, ArrayName("Check", 2 * q), 180, y + 30, 255, 255);
        Value[lo] = Make<QLineEdit>(frame, ArrayName("Value", 2 * q), 480, y, 1020, 315);
        Less[lo] = Label(frame, ArrayName("Less", 2 * q), 1530, y + 30, 180, 255, N("<"), kCentre);
        Label2[static_cast<std::size_t>(q)] =
            Label(frame, ArrayName("Label2", q), 1740, y + 30, 2040, 255, N(names[q]), kCentre);
        Less[hi] = Label(frame, ArrayName("Less", 2 * q + 1), 3810, y + 30, 180, 255, N("<"), kCentre);
        Value[hi] = Make<QLineEdit>(frame, ArrayName("Value", 2 * q + 1), 4020, y, 1020, 315);
        Check[hi] = Make<QCheckBox>(frame, ArrayName("Check", 2 * q + 1), 5100, y + 30, 255, 255);
    }
    CmdOK = Button(this, N("CmdOK"), 1440, 3300, 1215, 375, "OK");
    CmdCancel = Button(this, N("CmdCancel"), 3060, 3300, 1215, 375, "Cancel");
    CmdOK->setDefault(true);

    Frame1[0]->setTitle(S(2201));
    Check1->setText(S(2202));
    Label2[0]->setText(S(2203));
    Label2[1]->setText(S(2204));
    Frame1[1]->setTitle(S(2205));
    Label2[2]->setText(S(2206));
    Label2[3]->setText(S(2207));
    CmdOK->setText(S(2208));
    CmdCancel->setText(S(2209));

    FinishLoad();

    const EventLimitEntry e = LoadEventLimits(ini);
    for (std::size_t i = 0; i < Value.size(); ++i) {
        Value[i]->setText(e.Values[i]);
        Check[i]->setChecked(e.Checks[i]);
        SetUpLimitBox(Value[i], Check[i], false);
    }
    Check1->setChecked(e.FiberEnd);

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void EventLimitsDialog::CmdOK_Click() {
    EventLimitEntry e;
    for (std::size_t i = 0; i < Value.size(); ++i) {
        e.Values[i] = Value[i]->text();
        e.Checks[i] = Check[i]->isChecked();
    }
    e.FiberEnd = Check1->isChecked();
    StoreEventLimits(e, ini_);
    // The boxes are filled again from the entry, so they show what StoreEventLimits left in it.
    for (std::size_t i = 0; i < Value.size(); ++i) {
        Value[i]->setText(e.Values[i]);
        Check[i]->setChecked(e.Checks[i]);
    }
    accept();
}

bool ShowEventLimitsDialog(model::SettingsBlock& ini, int langOffset, const ui::WindowLook& look, QWidget* owner) {
    EventLimitsDialog dlg(ini, langOffset, look, owner);
    // The dialog is a local object: its result is read once the modal run has ended and before the
    // object is destroyed.
    ui::RunModal(dlg);
    return dlg.result() == QDialog::Accepted;
}

}  // namespace filesets
