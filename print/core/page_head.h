// The content of the printed trace page: the head blocks (warning, notes,
// file lines, title and date, header, conditions, marker results, the page
// check before the picture and the scale line) written into the print table.
// The blocks only fill rows; captions of the main window come through a
// read-only view of its texts as shown.
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <cstdint>

#include "model/model_fwd.h"
#include "print/core/trace_page.h"
#include "view/core/event_order.h"

namespace print {

// The multi-fibre set as the Result block reads it: the records of the
// fibres (the workspace's fibre set; the current fibre's title is written
// back), the out-of-limit codes that MakeErrorList rebuilds, and the panel
// limit as it stands when the page is printed.
struct FiberPrintState {
    model::Workspace* Records = nullptr;
    std::array<QString, 200>* OutOfLimitCode = nullptr;
    std::int16_t CurFiber = 0;
    std::int16_t LimitType = 0;  // bit 0 lower, bit 1 upper limit on
    std::int16_t LimitItem = 0;  // 0 loss, 1 fibre loss, 2 splice loss, 3 TORL
    std::int32_t LowerLimit = 0;
    std::int32_t UpperLimit = 0;
};

// Where the Result block finds the fibre set, read at every page.
class FiberSource {
public:
    virtual ~FiberSource() = default;
    virtual FiberPrintState FiberState() const = 0;
};

// The captions of the main window's labels and cells as shown, by object
// name ("Wavelength", "MarkPosition(1)", "ScaleLabel(0)"); "EventItem.Tag"
// is the Tag text of the multi-fibre event item; a grid cell is named by
// grid, row and column ("EventTbl(3,1)").
class PageTexts {
public:
    virtual ~PageTexts() = default;
    virtual QString Caption(const QString& name) const = 0;
};

// Captions kept in a table (tests fill it directly); a name not set reads empty.
class CaptionTable : public PageTexts {
public:
    QString Caption(const QString& name) const override { return Texts.value(name); }
    QHash<QString, QString> Texts;
};

class TracePageContent : public TracePageBlocks {
public:
    TracePageContent(PrintEngine& engine, const model::Workspace& ws, const model::SettingsBlock& ini,
                     const PageTexts& texts, const view::EventOrderState* events = nullptr)
        : engine_(engine), ws_(ws), ini_(ini), texts_(texts), events_(events ? *events : noEvents_) {}

    void PrintHeadBlocks() override;
    void PrintFileBlock();
    void PrintMarkerBlock();
    void PrintScaleBlock();
    // The automatic results and the search thresholds, then the event table
    // (event and mix table views) or the auto-zoom block (the other views).
    void PrintCondBlock();
    // The event table's heading line, and with landmarks printed their four
    // heading lines.
    void PrintEventHeading();
    // The event table as the window's grid shows it, with the type texts,
    // optional comment and landmark lines, and a page break (flush, file
    // block, heading) after the event that fills a page.
    virtual void PrintEventBlock();
    // The three lines of a landmark at the given distance.
    void PrintLandmarkLines(double distance, const model::LandmarkEntry& mark);
    // The auto-zoom view as shown: the current event's line, its comment and
    // landmark, the marker positions and the sections around the event.
    virtual void PrintZoomBlock();
    void PrintZoomHeading();
    // The blocks still to come write nothing.
    virtual void PrintCDCondBlock() {}
    virtual void PrintCDResultBlock() {}

    // The multi-fibre Result block under the picture: the limit block in the
    // event table view, the marker result block otherwise. Without a fibre
    // set it writes nothing.
    void PrintResultBlock() override;
    // The event limits, the test files and the values outside the limits,
    // fibre by fibre, flushing the table at the error list's page breaks.
    void PrintLimitBlock();
    void PrintErrorListHeading();
    // The maximum and minimum over the fibres, the panel limit and one line
    // per fibre with its results, title and "NG" mark.
    void PrintMarkerResultBlock();
    // The fibre set the Result block prints; none until one is attached.
    void AttachFibers(const FiberSource& fibers) { fibers_ = &fibers; }

protected:
    // One row: at column, with align; feeds > 0 end the line.
    void Row(int column, const QString& text, int align = 0, int feeds = 0);
    QString S(int n) const;
    QString PathText(const model::TraceRecord& rec) const;
    QString GridCell(const char* grid, int row, int column) const;
    QString TypeText(const model::EventEntry& e) const;
    QString ReflHeading() const;
    // The first landmark heading lines (of four).
    void LandmarkHeading(int lines);
    // The column a text at `column` leaves clear after it, one column apart,
    // and at least `least` (the designed column); `least` without a printer.
    int ColumnAfter(int column, const QString& text, int least) const;
    // The correction factor's column: right of the mode field diameter's heading.
    int FciColumn() const;
    // Prints the rows filled so far when the next rowsAhead would overrun the
    // table; the page's line count carries on. False after a Cancel.
    bool MakeRoom(int rowsAhead);
    // Writes the next row without counting its feeds in PrintPageLines (the
    // Result block counts its lines step by step).
    void Put(int column, const QString& text, int align = 0, int feeds = 0);
    // Gives the last row written its feeds.
    void EndLine(int feeds);
    // The Result block's page header line: the acquisition date at 57.
    void ResultPageHeader();
    QString ShortName(const model::TraceRecord& rec) const;

    PrintEngine& engine_;
    const model::Workspace& ws_;
    const model::SettingsBlock& ini_;
    const PageTexts& texts_;
    const view::EventOrderState& events_;

private:
    static const view::EventOrderState noEvents_;
    const FiberSource* fibers_ = nullptr;
};

}  // namespace print
