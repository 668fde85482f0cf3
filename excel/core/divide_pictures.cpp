/*
 * Puts the graph pictures on the pages of the report sheet. SetDividePictureLayout must come
 * first: it fills the slots, in millimetres from the page's corner, and the stretch factors that
 * PlaceDividePicture then turns into points. The public runs choose which pictures belong to the
 * whole report, a wavelength or a group, and PlacePictureRun fills slot after slot, asking
 * DividePages for a new page when one is full. GraphPageState tells the table copies whether the
 * last graph page is only partly filled.
 */
#include "excel/core/divide_pictures.h"

#include <algorithm>

#include "excel/core/divide_pages.h"
#include "model/rounding.h"

namespace excel {

DividePictures::DividePictures(JobProgress& progress, DivideState& d, DividePages& pages)
    : progress_(progress), D(d), pages_(pages) {}

void DividePictures::SetDividePictureLayout(std::int16_t n) {
    std::vector<PictureSlot> layout;
    // Two pictures one above the other, 4 mm from the left edge.
    const auto two = [&] { layout = {{10, 4, 110, 139}, {115, 4, 210, 139}}; };
    // Three pictures one above the other, each 220/3 mm high, 5 mm apart.
    const auto three = [&] {
        const double x = 220.0 / 3;
        // The tops come to 7, 85.33 and 163.67, the last slot ending at 237.
        for (double top = 7; layout.size() < 3; top += x + 1 + 4) layout.push_back({top, 4, top + x, 114});
    };
    // Every slot split into a left and a right picture.
    const auto splitSideways = [&](double rightOfLeft, double leftOfRight) {
        // The left half of a slot comes before its right half, so pictures run across the page and
        // then down.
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
            // The slot from 10 to 110 has its middle at 60 and becomes 10 to 60 and 65 to 110.
            // Working on pairs puts both upper pictures before both lower ones.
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
        // One picture a page uses the first of the two slots, with its height doubled by the
        // factor.
        two();
        D.PicHeightFactor = n == 1 ? 2.0 : 40.0 / 29;
        D.PicWidthFactor = 33.0 / 29;
        break;
    }
    // Emptied first, so that no slot of a larger earlier layout is left behind the new ones.
    D.PictureSlots = {};
    std::copy(layout.begin(), layout.end(), D.PictureSlots.begin());
    D.SlotCount = static_cast<std::int16_t>(layout.size());
    // The first slot's width serves for every picture of the layout; three a page give 114 - 4 + 1
    // = 111.
    D.SlotWidth = layout[0].Right - layout[0].Left + 1;
}

bool DividePictures::PlaceDividePicture(const QString& path, int slot) {
    if (progress_.Cancelled()) return false;
    if (slot < 1 || slot > D.SlotCount)
        throw workbook::Error(QStringLiteral("The picture layout has no slot %1.").arg(slot));
    const PictureSlot& s = D.PictureSlots[static_cast<std::size_t>(slot - 1)];
    workbook::Worksheet& sheet = D.Dst();
    sheet.Activate();
    const int row = static_cast<int>(D.DstRow);
    // The rows are cleared from DstRow on, which stays the same for the pictures of one page.
    workbook::Range rows = sheet.Rows(QStringLiteral("%1:%2").arg(row).arg(row + D.RowsPerPage));
    rows.ClearFormats();
    rows.ClearContents();
    sheet.GetRange(QStringLiteral("A%1").arg(row)).Select();
    // The picture just inserted is sized, whatever pictures the sheet held
    // before; PicIndex counts them as the report's own.
    workbook::Picture picture = sheet.InsertPicture(path);
    picture.SetLeft(s.Left / kMmPerPoint);
    // The top is reckoned from the sheet's start: on page 3 with a PageHeight of 800 it is 1601
    // plus the slot's own top. DividePageNo and PageHeight must therefore match the pages really
    // laid out.
    picture.SetTop((D.DividePageNo - 1) * static_cast<double>(D.PageHeight) + 1 + s.Top / kMmPerPoint);
    const double w0 = model::RoundToInt32(picture.Width());
    const double h0 = model::RoundToInt32(picture.Height());
    double width = D.SlotWidth / kMmPerPoint;
    // The height keeps the picture's proportions before the factors stretch both sides. A picture
    // of 400 by 300 in a width of 300 gets 225, and the factors for three a page make that about
    // 391 by 264. A width of zero gives height 0 instead of a division by zero.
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
    // Halves go to the even number: 7 pictures for 2 parts give 4 each, the second run being cut
    // to pictures 5 to 7 by PlacePictureRun.
    return static_cast<int>(model::RoundHalfEven(static_cast<double>(count) / parts));
}

}  // namespace

// Gives the next free slot, 1 when the last page was just filled, or 0 when nothing was placed or
// the job was cancelled.
int DividePictures::PlacePictureRun(int first, int last, bool graphPageState) {
    last = std::min(last, D.MetaFileCount);
    int slot = 1;
    bool placed = false;
    for (int i = first; i <= last; ++i) {
        if (!PlaceDividePicture(D.MetaFile(i), slot)) return 0;
        placed = true;
        // PageHeight counts the special rows on each page, so a page of pictures needs them too,
        // or later pictures would drift from their pages.
        pages_.SetSpecialRowHeight(CellPos{D.DstRow, D.DstCol});
        ++D.PicIndex;
        ++slot;
        if (slot > D.PicsPerPage) {
            slot = 1;
            // NewDividePage stays where it is on a page's first row, and DstRow has not moved
            // while pictures were placed. One row further, row 2 of 45 leads on to row 46.
            D.DstRow += 1;
            pages_.NewDividePage();
            if (graphPageState) D.GraphPageState = 0;
        } else if (graphPageState) {
            D.GraphPageState = 2;
        }
    }
    return placed ? slot : 0;
}

void DividePictures::ClosePictureRun(int slot) {
    // Slots 0 and 1 need no break: nothing was placed, or the full page has already been followed
    // by a new one.
    if (slot > 1 && D.BreakAfterGraphs == 1) {
        D.DstRow += 1;
        pages_.NewDividePage();
    }
}

void DividePictures::PlaceAllPictures(bool graphPageState) {
    if (!GraphsOn(D)) return;
    D.DstRow = 1;
    D.DstCol = 1;
    D.PicIndex = 1;
    ClosePictureRun(PlacePictureRun(1, D.MetaFileCount, graphPageState));
}

void DividePictures::PlaceWavePictures(std::int16_t wave) {
    if (!GraphsOn(D)) return;
    D.DstCol = 1;
    const int p = PicturesPerPart(D.MetaFileCount, D.DivideWaveCount);
    // With 3 pictures per wavelength, wave 2 takes pictures 4 to 6. Unlike PlaceAllPictures this
    // goes on at the current DstRow.
    ClosePictureRun(PlacePictureRun((wave - 1) * p + 1, wave * p, false));
}

void DividePictures::PlaceGroupPictures(std::int16_t group) {
    if (!GraphsOn(D)) return;
    D.DstCol = 1;
    const int p = PicturesPerPart(D.MetaFileCount, D.TableFileCount);
    ClosePictureRun(PlacePictureRun((group - 1) * p + 1, group * p, false));
}

}  // namespace excel
