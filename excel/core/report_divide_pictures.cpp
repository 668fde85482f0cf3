// The picture layouts of the report sheet and the placement of the trace
// graphs on its pages.
#include <algorithm>

#include "excel/core/report_divide.h"
#include "model/rounding.h"

namespace excel {

void ReportDivide::SetDividePictureLayout(std::int16_t n) {
    std::vector<PictureSlot> layout;
    // Two pictures one above the other, 4 mm from the left edge.
    const auto two = [&] { layout = {{10, 4, 110, 139}, {115, 4, 210, 139}}; };
    // Three pictures one above the other, each 220/3 mm high, 5 mm apart.
    const auto three = [&] {
        const double x = 220.0 / 3;
        for (double top = 7; layout.size() < 3; top += x + 1 + 4) layout.push_back({top, 4, top + x, 114});
    };
    // Every slot split into a left and a right picture.
    const auto splitSideways = [&](double rightOfLeft, double leftOfRight) {
        std::vector<PictureSlot> split;
        for (const PictureSlot& s : layout) {
            split.push_back({s.Top, s.Left, s.Bottom, rightOfLeft});
            split.push_back({s.Top, leftOfRight, s.Bottom, s.Right});
        }
        layout = std::move(split);
    };
    switch (n) {
    case 3:
        three();
        D.PicHeightFactor = 27.0 / 23;
        D.PicWidthFactor = 30.0 / 23;
        break;
    case 4:
        two();
        splitSideways(71.5, 86.5);
        D.PicHeightFactor = 35.0 / 14;
        D.PicWidthFactor = 16.0 / 15;
        break;
    case 6:
        three();
        splitSideways(59, 81);
        D.PicHeightFactor = 23.0 / 12;
        D.PicWidthFactor = 16.0 / 12;
        break;
    case 8: {
        two();
        splitSideways(71.5, 86.5);
        // Each row of four split in height: the upper half, then the lower
        // half 5 mm below the middle.
        std::vector<PictureSlot> split;
        for (std::size_t i = 0; i < layout.size(); i += 2) {
            const double middle = (layout[i].Top + layout[i].Bottom) / 2;
            for (std::size_t j = i; j < i + 2; ++j)
                split.push_back({layout[j].Top, layout[j].Left, middle, layout[j].Right});
            for (std::size_t j = i; j < i + 2; ++j)
                split.push_back({middle + 1 + 4, layout[j].Left, layout[j].Bottom, layout[j].Right});
        }
        layout = std::move(split);
        D.PicHeightFactor = 20.0 / 16;
        D.PicWidthFactor = 16.0 / 15;
        break;
    }
    default:  // 1 and 2
        two();
        D.PicHeightFactor = n == 1 ? 2.0 : 40.0 / 29;
        D.PicWidthFactor = 33.0 / 29;
        break;
    }
    D.PictureSlots = {};
    std::copy(layout.begin(), layout.end(), D.PictureSlots.begin());
    D.SlotCount = static_cast<std::int16_t>(layout.size());
    D.SlotWidth = layout[0].Right - layout[0].Left + 1;
}

bool ReportDivide::PlaceDividePicture(const QString& path, int slot) {
    if (IsCancelled()) return false;
    if (slot < 1 || slot > D.SlotCount)
        throw workbook::Error(QStringLiteral("The picture layout has no slot %1.").arg(slot));
    const PictureSlot& s = D.PictureSlots[static_cast<std::size_t>(slot - 1)];
    workbook::Worksheet& sheet = Dst();
    sheet.Activate();
    const int row = static_cast<int>(D.DstRow);
    workbook::Range rows = sheet.Rows(QStringLiteral("%1:%2").arg(row).arg(row + D.RowsPerPage));
    rows.ClearFormats();
    rows.ClearContents();
    sheet.GetRange(QStringLiteral("A%1").arg(row)).Select();
    // The picture just inserted is sized, whatever pictures the sheet held
    // before; PicIndex counts them as the report's own.
    workbook::Picture picture = sheet.InsertPicture(path);
    picture.SetLeft(s.Left / kMmPerPoint);
    picture.SetTop((D.DividePageNo - 1) * static_cast<double>(D.PageHeight) + 1 + s.Top / kMmPerPoint);
    const double w0 = model::RoundToInt32(picture.Width());
    const double h0 = model::RoundToInt32(picture.Height());
    double width = D.SlotWidth / kMmPerPoint;
    double height = w0 > 0 ? h0 / w0 * width : 0;
    width *= D.PicWidthFactor;
    height *= D.PicHeightFactor;
    picture.SetWidth(width);
    picture.SetHeight(height);
    return true;
}

namespace {

bool GraphsOn(const DivideState& d) { return d.ContentMode == 1 || d.ContentMode == 3; }

// Pictures per part when count pictures are shared by parts; a zero part
// count is refused as the division by zero it is.
int PicturesPerPart(int count, int parts) {
    if (parts <= 0) throw workbook::Error(QStringLiteral("The pictures cannot be shared among no tables."));
    return static_cast<int>(model::RoundHalfEven(static_cast<double>(count) / parts));
}

// Places the pictures first..last (from 1, those beyond the list left out)
// in the picture slots of the pages from the current one, a new page after each full
// page. Gives the slot the last picture left, 1 when it closed a page, or 0
// when cancelled or nothing was placed.
int PlacePictureRun(ReportDivide& r, int first, int last, bool graphPageState) {
    DivideState& d = r.D;
    last = std::min(last, d.MetaFileCount);
    int slot = 1;
    bool placed = false;
    for (int i = first; i <= last; ++i) {
        if (!r.PlaceDividePicture(r.MetaFile(i), slot)) return 0;
        placed = true;
        r.SetSpecialRowHeight(CellPos{d.DstRow, d.DstCol});
        ++d.PicIndex;
        ++slot;
        if (slot > d.PicsPerPage) {
            slot = 1;
            d.DstRow += 1;
            r.NewDividePage();
            if (graphPageState) d.GraphPageState = 0;
        } else if (graphPageState) {
            d.GraphPageState = 2;
        }
    }
    return placed ? slot : 0;
}

// After a run of pictures whose last one left its page partly filled, a page
// break when BreakAfterGraphs asks for one.
void ClosePictureRun(ReportDivide& r, int slot) {
    if (slot > 1 && r.D.BreakAfterGraphs == 1) {
        r.D.DstRow += 1;
        r.NewDividePage();
    }
}

}  // namespace

void ReportDivide::PlaceAllPictures(bool graphPageState) {
    if (!GraphsOn(D)) return;
    D.DstRow = 1;
    D.DstCol = 1;
    D.PicIndex = 1;
    ClosePictureRun(*this, PlacePictureRun(*this, 1, D.MetaFileCount, graphPageState));
}

void ReportDivide::PlaceWavePictures(std::int16_t wave) {
    if (!GraphsOn(D)) return;
    D.DstCol = 1;
    const int p = PicturesPerPart(D.MetaFileCount, D.DivideWaveCount);
    ClosePictureRun(*this, PlacePictureRun(*this, (wave - 1) * p + 1, wave * p, false));
}

void ReportDivide::PlaceGroupPictures(std::int16_t group) {
    if (!GraphsOn(D)) return;
    D.DstCol = 1;
    const int p = PicturesPerPart(D.MetaFileCount, D.TableFileCount);
    ClosePictureRun(*this, PlacePictureRun(*this, (group - 1) * p + 1, group * p, false));
}

}  // namespace excel
