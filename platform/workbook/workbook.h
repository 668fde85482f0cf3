// Spreadsheet workbooks (.xlsx, .xltx) read and written in process, with the
// object model the report writers drive: an application that holds the open
// workbooks, their worksheets, ranges of cells, borders and pictures.
//
// A workbook keeps what it does not change: styles, fonts, number formats,
// column widths, row heights, merges, defined names, page set-up, print
// areas, headers and footers, and every package part it does not know, byte
// for byte. Macros are never run and never carried. Inserting and deleting
// rows or cells moves contents, styles, heights, merges, defined names, page
// breaks and print areas as a spreadsheet program does; pictures stay where
// they are. Copy and paste use the application's own store, never the system
// clipboard. Every failure, reading a name the sheet lacks included, throws
// workbook::Error with a message.
//
// A workbook file is outside input: entry names that would leave the package,
// oversized entries and parts are refused, and references between parts are
// resolved inside the package only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace workbook {

// The enumeration values of the operations, as 32-bit integers.
inline constexpr int kShiftUp = -4162;
inline constexpr int kShiftToLeft = -4159;
inline constexpr int kShiftDown = -4121;
inline constexpr int kShiftToRight = -4161;
inline constexpr int kEdgeLeft = -4131;
inline constexpr int kEdgeRight = -4152;
inline constexpr int kEdgeTop = -4160;
inline constexpr int kEdgeBottom = -4107;
inline constexpr int kHairline = 1;
inline constexpr int kThin = 2;
inline constexpr int kMedium = -4138;
inline constexpr int kThick = 4;
inline constexpr int kContinuous = 1;
inline constexpr int kLineStyleNone = -4142;
inline constexpr int kColorIndexAutomatic = -4105;
inline constexpr int kPageBreakManual = -4135;
inline constexpr int kPageBreakNone = -4142;

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString Message() const;
};

namespace detail {
struct Book;
struct App;
struct Access;
}  // namespace detail

class Worksheet;
class Range;

// One edge of a range's borders.
class Border {
public:
    void SetWeight(int weight);
    void SetLineStyle(int lineStyle);
    void SetColorIndex(int colorIndex);
    // Of the range's first cell: the weight, the line style (kLineStyleNone
    // when there is no line) and the colour index.
    int Weight() const;
    int LineStyle() const;
    int ColorIndex() const;

private:
    friend class Range;
    friend struct detail::Access;
    Border(std::shared_ptr<detail::Book> book, int sheet, int r1, int c1, int r2, int c2, int edge);
    std::shared_ptr<detail::Book> book_;
    int sheet_, r1_, c1_, r2_, c2_, edge_;
};

// A rectangle of cells on one worksheet, rows and columns counted from 1.
class Range {
public:
    // The first cell's value: a number as its shortest round-trip text, a
    // text as it stands, an empty cell as "".
    QString Text() const;
    // The first cell's value as a number; throws when it holds none.
    double Number() const;
    bool IsNumber() const;
    // Every cell of the range gets the value: a text is stored as a string,
    // never read as a number or a formula.
    void SetValue(const QString& text);
    void SetValue(double number);

    int Row() const;
    int Column() const;
    int LastRow() const;
    int LastColumn() const;
    // Sum of the heights of the range's rows, in points.
    double Height() const;
    // The first row's height in points.
    double RowHeight() const;
    void SetRowHeight(double points);

    void Delete(int shift);
    void Insert(int shift);
    void Clear();
    void ClearContents();
    void ClearFormats();
    void Copy() const;
    void Select() const;
    // The rows of the range as whole rows.
    Range EntireRow() const;
    // Fits the heights of the range's rows to their cells' lines.
    void AutoFit();
    bool Bold() const;
    void SetBold(bool bold);
    // The first cell's number format code: "General" for the default, empty
    // for another built-in format.
    QString NumberFormat() const;
    // kPageBreakManual: a manual page break above the range's first row;
    // kPageBreakNone removes it.
    void SetPageBreak(int kind);
    int PageBreak() const;
    Border Borders(int edge) const;
    // Outer edges of the range: kLineStyleNone removes them; any other line
    // style draws them with the weight and colour index.
    void BorderAround(int lineStyle, int weight = kThin, int colorIndex = kColorIndexAutomatic);

    // Whether the range is a merged area or lies inside one (first cell).
    bool MergeCells() const;
    void Merge();

private:
    friend class Worksheet;
    friend struct detail::Access;
    Range(std::shared_ptr<detail::Book> book, int sheet, int r1, int c1, int r2, int c2);
    std::shared_ptr<detail::Book> book_;
    int sheet_, r1_, c1_, r2_, c2_;
};

// A picture on a worksheet, placed in points from the sheet's top-left corner.
class Picture {
public:
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double points);
    void SetTop(double points);
    void SetWidth(double points);
    void SetHeight(double points);

private:
    friend class Worksheet;
    friend struct detail::Access;
    Picture(std::shared_ptr<detail::Book> book, int sheet, int index);
    std::shared_ptr<detail::Book> book_;
    int sheet_, index_;
};

class Worksheet {
public:
    QString Name() const;
    // An address ("E12:J12", "B3", "5:9", "L:O") or a defined name that
    // refers to a cell or range of this sheet.
    Range GetRange(const QString& addressOrName) const;
    Range GetRange(const Range& first, const Range& last) const;
    Range Cells(double row, double column) const;
    Range Rows(const QString& rows) const;
    Range Columns(const QString& columns) const;
    // Pastes what the application's last Copy took at the selected cell:
    // values, formats and merges, not row heights.
    void Paste();
    void Activate();
    // Inserts a PNG picture at the selected cell, at its pixel size at 96 dpi.
    Picture InsertPicture(const QString& pngPath);
    int PictureCount() const;
    // Pictures counted from 1.
    Picture PictureItem(int n) const;

private:
    friend class Workbook;
    friend struct detail::Access;
    Worksheet(std::shared_ptr<detail::Book> book, int sheet);
    std::shared_ptr<detail::Book> book_;
    int sheet_;
};

class Workbook {
public:
    int SheetCount() const;
    void SelectSheet(const QString& name);
    void DeleteSheet(const QString& name);
    // By 1-based index or by name (letter case counts).
    Worksheet Worksheets(int index) const;
    Worksheet Worksheets(const QString& name) const;
    Worksheet ActiveSheet() const;
    // Writes the workbook to path (replacing a file there through a
    // temporary file) and closes it; a ".xltx" path is written as a template,
    // any other as a workbook.
    void SaveAs(const QString& path);
    // SaveAs, but keep may take the bytes in place of the file (returning
    // true): then no file is written.
    void SaveAs(const QString& path, const std::function<bool(const QByteArray&)>& keep);
    // Closes without saving.
    void Close();
    // Closes, first saving to path (as SaveAs) when saveChanges is true.
    void Close(bool saveChanges, const QString& path);
    bool IsOpen() const;
    QString Path() const;

private:
    friend class Application;
    friend struct detail::Access;
    explicit Workbook(std::shared_ptr<detail::Book> book);
    std::shared_ptr<detail::Book> book_;
};

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Always "16.0".
    QString Version() const;
    Workbook Open(const QString& path);
    // Opens a copy of a workbook as it is now, open or closed, without
    // reading any file: from then on each changes apart from the other. With
    // sheet names given, the copy holds only those of them the workbook has,
    // as if every other sheet had been deleted (DeleteSheet); with none, all.
    // The copy's Path is the workbook's.
    Workbook OpenCopy(const Workbook& source, const QStringList& sheets = {});
    // Opens again in this application a workbook closed without saving, as
    // it was when closed, without reading any file; throws when it is open.
    Workbook Reopen(const Workbook& closed);
    // A new workbook with one empty sheet named "Sheet1".
    Workbook Add();
    int WorkbookCount() const;
    void SetDisplayAlerts(bool on);
    void SetScreenUpdating(bool on);
    bool DisplayAlerts() const;
    bool ScreenUpdating() const;
    // Ends copy mode: the copied range is forgotten.
    void SetCutCopyMode(bool on);
    // Closes every open workbook unsaved.
    void Quit();

private:
    std::shared_ptr<detail::App> app_;
};

}  // namespace workbook
