/*
 * Builds the marker frame with its caption and three spins at fixed design coordinates, and
 * reloads the caption by language offset.
 */
#include "mainwindow/marker_move_panel.h"

#include <QGroupBox>
#include <QLabel>

#include "ui/form_design.h"
#include "platform/strings.h"

namespace mainwindow {

using ui::design::ArrayName;

MarkerMovePanel::MarkerMovePanel(QWidget* form, QObject* owner) : QObject(owner) {
    FrmMarker = ui::design::Frame(form, "FrmMarker", 5520, 4800, 2100, 1020, "");
    MarkerMoveLabel = ui::design::Label(FrmMarker, QStringLiteral("MarkerMoveLabel"), 120, 210, 1860, 225,
                                        QStringLiteral("Marker Move"), Qt::AlignHCenter);
    // Left edges fall at 120, 765 and 1410; the last spin ends at 1980, level with the caption's
    // right edge.
    for (int i = 0; i < 3; ++i)
        MarkerMove[i] =
            ui::design::Spin(FrmMarker, ArrayName("MarkerMove", i), Qt::Horizontal, 120 + 645 * i, 540, 570, 330);
}

void MarkerMovePanel::SetCaptions(int langOffset) {
    ui::design::SetText(MarkerMoveLabel, platform::LoadResString(langOffset + 4350));
}

}  // namespace mainwindow
