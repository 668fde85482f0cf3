#include "dispersion/core/dispersion_layouts.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <initializer_list>

#include "mainwindow/core/shell.h"

namespace dispersion {

using mainwindow::MenuArray;

namespace {

constexpr int kMeasItems = 27;  // Measurement items 0..26
constexpr int kFileKindGroupMember = 10;

void Show(mainwindow::Shell& s, MenuArray menu, std::initializer_list<int> items, bool visible) {
    for (int i : items) s.SetMenuItemVisible(menu, i, visible);
}

// Hides every Measurement item but the kept ones.
void KeepMeasItems(mainwindow::Shell& s, std::initializer_list<int> kept) {
    for (int i = 0; i < kMeasItems; ++i) {
        bool keep = false;
        for (int k : kept) keep = keep || k == i;
        if (!keep) s.SetMenuItemVisible(MenuArray::Meas, i, false);
    }
}

void Controls(mainwindow::Shell& s, std::initializer_list<const char*> names, bool visible) {
    for (const char* n : names) s.SetControlVisible(QString::fromLatin1(n), visible);
}

// The trace view's controls neither dispersion view shows.
void HideTraceViewControls(mainwindow::Shell& s) {
    Controls(s, {"MarkerLine(0)", "MarkerLine(1)",     "MarkerLine(2)",   "MarkerLine(3)",      "MarkerLine(4)",
                 "MarkerLine(5)", "ZeroLine",          "EventTbl",        "AutoResult",         "MakPos6",
                 "MakPos2",       "EventZoom",         "ZoomResult",      "ZoomCmtLabel(0)",    "ZoomCmtLabel(1)",
                 "CmdPrior",      "CmdNext",           "TabManualResult", "ZeroPosFrame",       "CmdExecute",
                 "CmdReturn",     "LossResult100",     "HoriOffLabel",    "FrmResult",          "EventItem",
                 "FrmTab",        "SmpTitleLabel(18)", "Files100",        "ScaleTitleLabel(5)", "ScaleLabel(5)"},
             false);
}

}  // namespace

bool ApplyFiberEndViewLayout(mainwindow::Shell& s, std::int16_t curFileKind, bool cdCommandsEnabled[3]) {
    Show(s, MenuArray::Top, {2, 7}, false);
    Show(s, MenuArray::Copy, {7, 8}, true);
    Show(s, MenuArray::Copy, {1, 3, 4, 5, 6, 8}, false);
    Show(s, MenuArray::Meas, {1}, false);
    Show(s, MenuArray::Meas, {17, 18, 19, 20, 21}, true);
    KeepMeasItems(s, {0, 1, 2, 17, 18, 19, 21, 22});
    Show(s, MenuArray::File, {4, 6, 7, 11}, false);
    if (curFileKind == kFileKindGroupMember) s.SetMenuItemEnabled(MenuArray::File, 1, false);
    Show(s, MenuArray::Para, {1}, false);

    Controls(s,
             {"TitleTitleLabel", "TitleColon", "TitleLabel", "FrmParameter", "FrmScaleShift", "NowPosLabel", "NowPos",
              "PosMarker"},
             true);
    HideTraceViewControls(s);

    const bool marker = s.MenuItemEnabled(MenuArray::Meas, 22);
    s.PlaceDispersionMarkerFrame(false, marker);

    // The file name line takes the row of the fibre list's title (hidden
    // here), from the left of the horizontal bar; the name follows the title.
    const int top = s.ControlRect(QStringLiteral("SmpTitleLabel(18)")).top();
    const int left = s.ControlRect(QStringLiteral("HBar")).left();
    const int titleWidth = s.ControlRect(QStringLiteral("LblCDfilename")).width();
    s.PlaceDispersionFileName(QPoint(left, top), QPoint(left + titleWidth, top));

    s.SetIorLabelsCustomPointer();

    Show(s, MenuArray::WavePopup, {0, 1}, true);
    s.SetMenuItemEnabled(MenuArray::WavePopup, 1, true);
    for (int i = 0; i < 3; ++i) s.SetMenuItemVisible(MenuArray::WavePopup, 2 + i, cdCommandsEnabled[i]);
    Show(s, MenuArray::WavePopup, {5, 7}, false);
    Show(s, MenuArray::WavePopup, {6}, true);

    s.ShowScaleOffsetRow();
    s.SetScaleButtonState();
    return marker;
}

bool ApplyCDGraphViewLayout(mainwindow::Shell& s, std::int16_t curFileKind) {
    Show(s, MenuArray::Top, {2, 5, 7}, false);
    Show(s, MenuArray::File, {4}, true);
    Show(s, MenuArray::FileGraph, {1}, false);
    Show(s, MenuArray::FileGraph, {2, 3}, true);
    Show(s, MenuArray::Copy, {7, 8}, true);
    Show(s, MenuArray::Copy, {1, 3, 4, 5, 6, 7}, false);
    Show(s, MenuArray::Meas, {1}, true);
    Show(s, MenuArray::Meas, {17, 18, 19, 20, 21}, true);
    KeepMeasItems(s, {0, 1, 2, 20});
    Show(s, MenuArray::File, {6, 7, 11}, false);
    if (curFileKind == kFileKindGroupMember) s.SetMenuItemEnabled(MenuArray::File, 1, false);
    Show(s, MenuArray::Para, {0, 1, 2, 3, 6}, false);

    Controls(s, {"NowPosLabel", "NowPos"}, true);
    Controls(s,
             {"TitleTitleLabel", "TitleColon", "TitleLabel", "FrmParameter", "FrmScaleShift", "PosMarker", "VBarA",
              "HBar", "CmdVin", "CmdVout", "CmdHin", "CmdHout", "CmdFullView", "HSpin", "VSpinA", "VSpinOff", "Cmdrst"},
             false);
    HideTraceViewControls(s);

    const bool marker = s.MenuItemEnabled(MenuArray::Meas, 22);
    s.PlaceDispersionMarkerFrame(true, marker);

    // The file name line right under the reference wavelength's row (on it,
    // it would cover the reference selector), its title under the formula's
    // title and the name under the formula list.
    const int top = s.ControlRect(QStringLiteral("CboRefWavelength")).bottom() + 1;
    s.PlaceDispersionFileName(QPoint(s.ControlRect(QStringLiteral("LblAproxFomula")).left(), top),
                              QPoint(s.ControlRect(QStringLiteral("CboAproxFormula")).left(), top));

    s.SetWavePointerDefault();
    s.SetIorLabelsCustomPointer();

    Show(s, MenuArray::WavePopup, {0, 2, 3, 4, 7}, false);
    Show(s, MenuArray::WavePopup, {1, 5, 6}, true);
    s.SetMenuItemEnabled(MenuArray::WavePopup, 1, true);
    return marker;
}

}  // namespace dispersion
