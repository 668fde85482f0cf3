// The content of the printed trace page: the head blocks (warning, notes,
// file lines, title and date, header, conditions, marker results, the page
// check before the picture and the scale line) written into the print table.
// The blocks only fill rows; captions of the main window come through a
// read-only view of its texts as shown.
#pragma once

#include <QHash>
#include <QString>

#include "print/core/trace_page.h"

namespace model {
class Workspace;
struct SettingsBlock;
struct TraceRecord;
}  // namespace model

namespace print {

// The captions of the main window's labels and cells as shown, by object
// name ("Wavelength", "MarkPosition(1)", "ScaleLabel(0)"); "EventItem.Tag"
// is the Tag text of the multi-fibre event item.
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
                     const PageTexts& texts)
        : engine_(engine), ws_(ws), ini_(ini), texts_(texts) {}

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
    // The blocks still to come write nothing.
    virtual void PrintEventBlock() {}
    virtual void PrintZoomBlock() {}
    virtual void PrintCDCondBlock() {}
    virtual void PrintCDResultBlock() {}

protected:
    // One row: at column, with align; feeds > 0 end the line.
    void Row(int column, const QString& text, int align = 0, int feeds = 0);
    QString S(int n) const;
    QString PathText(const model::TraceRecord& rec) const;

    PrintEngine& engine_;
    const model::Workspace& ws_;
    const model::SettingsBlock& ini_;
    const PageTexts& texts_;
};

}  // namespace print
