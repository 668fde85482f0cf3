// The program's grid control: a QTableWidget spoken to in the vocabulary the
// forms use (rows and columns counted with the fixed ones, a text matrix,
// column widths and row heights in twips, a current cell with its colours, a
// top row). Fixed row 0 is the table's header, so it stays in view when the
// rows scroll. Colours are written 0x00BBGGRR; a cell colour of 0 means the
// grid's own colour (BackColor or BackColorFixed, ForeColor).
#pragma once

#include <QTableWidget>
#include <cstdint>
#include <vector>

namespace platform {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // Column alignments, by their numbers.
    enum Alignment : int {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignLeftBottom = 2,
        AlignCenterTop = 3,
        AlignCenterCenter = 4,
        AlignCenterBottom = 5,
        AlignRightTop = 6,
        AlignRightCenter = 7,
        AlignRightBottom = 8,
        AlignGeneral = 9,  // text left, numbers right, centred vertically
    };
    static constexpr int kDefaultRowHeight = 240;  // twips
    static constexpr int kDefaultColWidth = 960;   // twips

    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rows_; }
    void SetRows(int n);
    int Cols() const { return cols_; }
    void SetCols(int n);
    // 0 or 1 fixed rows (the header); fixed columns are painted in BackColorFixed.
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);

    // The current cell. Clicking a cell makes it current.
    int Row() const { return row_; }
    void SetRow(int r);
    int Col() const { return col_; }
    void SetCol(int c);
    // The first scrolling row at the top of the view.
    int TopRow() const;
    void SetTopRow(int r);

    QString TextMatrix(int r, int c) const;
    void SetTextMatrix(int r, int c, const QString& text);
    QString Text() const { return TextMatrix(row_, col_); }
    void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }

    int ColWidth(int c) const;
    void SetColWidth(int c, int twips);
    int RowHeight(int r) const;
    void SetRowHeight(int r, int twips);
    int ColAlignment(int c) const;
    void SetColAlignment(int c, int alignment);

    std::uint32_t CellBackColor() const { return CellBackColorAt(row_, col_); }
    void SetCellBackColor(std::uint32_t bgr) { SetCellBackColorAt(row_, col_, bgr); }
    std::uint32_t CellForeColor() const { return CellForeColorAt(row_, col_); }
    void SetCellForeColor(std::uint32_t bgr) { SetCellForeColorAt(row_, col_, bgr); }
    std::uint32_t CellBackColorAt(int r, int c) const;
    void SetCellBackColorAt(int r, int c, std::uint32_t bgr);
    std::uint32_t CellForeColorAt(int r, int c) const;
    void SetCellForeColorAt(int r, int c, std::uint32_t bgr);
    void SetCellPicture(const QPixmap& picture);

    std::uint32_t BackColor() const { return backColor_; }
    void SetBackColor(std::uint32_t bgr);
    std::uint32_t ForeColor() const { return foreColor_; }
    void SetForeColor(std::uint32_t bgr);
    std::uint32_t BackColorFixed() const { return backColorFixed_; }
    void SetBackColorFixed(std::uint32_t bgr);
    std::uint32_t BackColorSel() const { return backColorSel_; }
    void SetBackColorSel(std::uint32_t bgr) { backColorSel_ = bgr; }
    std::uint32_t ForeColorSel() const { return foreColorSel_; }
    void SetForeColorSel(std::uint32_t bgr) { foreColorSel_ = bgr; }
    int GridLineWidth() const { return 1; }  // pixels

    // Whether the user may drag column borders (off by default).
    void SetAllowUserResizing(bool allow);

    // Clears every cell's text, picture and colours; rows and columns stay.
    void Clear();

    // The pixels a heading's text has in column c, inside the heading's margins.
    int HeadingRoom(int c) const;

signals:
    void Click();
    void DblClick();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    bool HasHeader() const { return fixedRows_ >= 1; }
    int TableRow(int r) const { return r - (HasHeader() ? 1 : 0); }
    bool ValidCell(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
    bool IsFixed(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }
    QTableWidgetItem* ItemAt(int r, int c) const;
    QTableWidgetItem* EnsureItem(int r, int c);
    void ApplyLook(int r, int c);
    void ApplyLookAll();
    // A cell's own colour (0 none) under the item role that keeps it.
    std::uint32_t CellColor(int r, int c, int role) const;
    void SetCellColor(int r, int c, int role, std::uint32_t bgr);
    // The grid's back or fore colour: kept, set on the palette role, applied.
    void SetGridColor(std::uint32_t& field, QPalette::ColorRole role, std::uint32_t bgr);
    void ApplyAlignment(int c);
    void ApplyRowHeight(int r);
    void ApplyColWidth(int c);
    // A heading wider than its column takes the largest pixel size of the
    // grid's font at which it fits: a heading is never cut.
    void FitHeading(int c);
    void Rebuild();

    int rows_ = 2;
    int cols_ = 2;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    std::vector<int> colWidth_;   // twips
    std::vector<int> rowHeight_;  // twips
    std::vector<int> colAlign_;
    std::uint32_t backColor_;
    std::uint32_t foreColor_;
    std::uint32_t backColorFixed_;
    std::uint32_t backColorSel_;
    std::uint32_t foreColorSel_;
    bool settingWidth_ = false;
    bool pressed_ = false;
};

}  // namespace platform
