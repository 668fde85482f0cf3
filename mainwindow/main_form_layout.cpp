// The main window's grids and fonts: column widths, row heights and headings
// of the event table and the two auto-zoom grids with the event table's size
// record, and the fonts every control gets at start-up.
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "ui/window_look.h"
#include "mainwindow/core/settings.h"
#include "mainwindow/main_form.h"
#include "mainwindow/marker_result_panel.h"
#include "mainwindow/parameter_panel.h"
#include "platform/widgets/picture_box.h"
#include "platform/widgets/flex_grid.h"
#include "platform/font_faces.h"
#include "platform/strings.h"

namespace mainwindow {

void MainForm::InitGridLayout() {
    platform::FlexGrid* const EventTbl = Trace->Grids->EventTbl;
    platform::FlexGrid* const EventZoom = Trace->Grids->EventZoom;
    platform::FlexGrid* const ZoomResult = Trace->Grids->ZoomResult;
    const int LangOffset = Ws.LangOffset;
    const double fx = Look.SizeFactorX;
    const GridMetrics m{15.0, EventTbl->GridLineWidth(), style()->pixelMetric(QStyle::PM_ScrollBarExtent)};
    const QString tLossName = model::ByteToStr(Settings.IniData.TLossName);

    const auto tblCols = ScaledWidths(kEventTblColTwips, fx);
    EventTbl->SetCols(8);
    for (int c = 0; c < 8; ++c) EventTbl->SetColWidth(c, tblCols[static_cast<std::size_t>(c)]);
    EventTblSize = ComputeEventTblSize(tblCols, EventTbl->RowHeight(0), m);
    EventTbl->resize(EventTblSize[0], EventTbl->height());
    EventTbl->SetTextMatrix(0, 0, platform::LoadResString(LangOffset + 4311));
    EventTbl->SetTextMatrix(0, 3, platform::LoadResString(LangOffset + 4313));
    EventTbl->SetTextMatrix(0, 4, platform::LoadResString(LangOffset + 4314));
    EventTbl->SetTextMatrix(0, 6, tLossName);
    EventTbl->SetTextMatrix(0, 7, platform::LoadResString(LangOffset + 4443));

    const int zoomRow = ScaledTwips(kZoomRowTwips, fx);
    const auto zoomCols = ScaledWidths(kEventZoomColTwips, fx);
    EventZoom->SetCols(5);
    for (int c = 0; c < 5; ++c) {
        EventZoom->SetColWidth(c, zoomCols[static_cast<std::size_t>(c)]);
        EventZoom->SetColAlignment(c, platform::FlexGrid::AlignRightCenter);
    }
    for (int r = 0; r < 2 && r < EventZoom->Rows(); ++r) EventZoom->SetRowHeight(r, zoomRow);
    EventZoom->resize(EventZoom->width(), GridHeightPixels(EventZoom->RowHeight(0), 2, m));
    EventZoom->SetTextMatrix(0, 0, platform::LoadResString(LangOffset + 4311));
    EventZoom->SetTextMatrix(0, 2, platform::LoadResString(LangOffset + 4409));
    EventZoom->SetTextMatrix(0, 3, platform::LoadResString(LangOffset + 4410));
    EventZoom->SetTextMatrix(0, 4, tLossName);

    const auto resultCols = ScaledWidths(kZoomResultColTwips, fx);
    ZoomResult->SetCols(4);
    for (int c = 0; c < 4; ++c) ZoomResult->SetColWidth(c, resultCols[static_cast<std::size_t>(c)]);
    for (int c = 1; c < 4; ++c) ZoomResult->SetColAlignment(c, platform::FlexGrid::AlignRightCenter);
    for (int r = 0; r < 3 && r < ZoomResult->Rows(); ++r) ZoomResult->SetRowHeight(r, zoomRow);
    ZoomResult->resize(ZoomResult->width(), GridHeightPixels(ZoomResult->RowHeight(0), 3, m));
    ZoomResult->SetTextMatrix(0, 0, platform::LoadResString(LangOffset + 4339));
    ZoomResult->SetTextMatrix(0, 2, platform::LoadResString(LangOffset + 4341));
}

// Every control takes the shared dialog font, except the marker and warning
// labels, the "RST" button and the dispersion graph's captions, which keep
// fonts of their own; a few text areas and the window take the list font.
// The subsystems' panels set their own exceptions.
void MainForm::SetControlFonts() {
    const MarkerResultPanel& r = *MarkerResults;
    QPushButton* const Cmdrst = Trace->ScaleShift->Cmdrst;
    const std::array<QLabel*, 2>& ZoomCmtLabel = Trace->Grids->ZoomCmtLabel;
    QWidget* const keep[] = {Trace->NoWaveLabel,    r.MakPosTitle[0],       r.MakPosTitle2[0],
                             r.TRLResultTitle[1],   r.LossResultTitle[2],   r.LossResultTitle[6],
                             r.LossResultTitle[10], r.SpliceResultTitle[2], Cmdrst};
    std::vector<QFont> kept;
    for (QWidget* w : keep) kept.push_back(w->font());

    for (QWidget* w : form_->findChildren<QWidget*>()) w->setFont(Look.DlgFont);

    for (std::size_t i = 0; i < std::size(keep); ++i) keep[i]->setFont(kept[i]);
    QFont rst = Cmdrst->font();
    rst.setFamily(Look.ListFont.family());
    Cmdrst->setFont(rst);
    Links.Dispersion->SetControlFonts(Look);

    // The menu bar keeps the system's menu size in the language's face.
    QFont menuFont = QApplication::font(menuBar());
    menuFont.setFamily(Look.DlgFont.family());
    menuBar()->setFont(menuFont);

    for (QWidget* w : std::initializer_list<QWidget*>{Parameters->TitleLabel, ZoomCmtLabel[0], ZoomCmtLabel[1]})
        w->setFont(Look.ListFont);
    Links.FileSets->SetControlFonts(Look);
    setFont(Look.ListFont);
}

}  // namespace mainwindow
