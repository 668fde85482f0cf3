/*
 * Builds a workbook's layout by editing the Book behind the handles, which Access reaches. Part of
 * the work goes straight into parsed XML: the workbook's sheet list and defined names,
 * relationships, content types, and a sheet's page set-up. Cell formats and column widths go into
 * the Sheet model instead, and become XML when the package is saved. Calls build on what stands at
 * the time: a defined name records the sheet's present name as text, so RenameSheet comes before
 * DefineName and SetPrintArea. SetFormat copies the font a cell has now, so SetDefaultFont comes
 * before SetFormat.
 */
#include "platform/workbook/builder.h"

#include <algorithm>

#include "platform/workbook/book_access.h"

namespace workbook {

using namespace detail;

namespace {

// Reuses the child when it is there, so setting a value twice leaves one element. A new child goes
// last whatever the schema order, so callers who need an order see to it themselves, as SetFormat
// does for fonts.
pugi::xml_node Child(pugi::xml_node parent, const char* name) {
    pugi::xml_node c = parent.child(name);
    return c ? c : parent.append_child(name);
}

pugi::xml_node PlaceInWorksheet(pugi::xml_node ws, const char* name) {
    // The names must stay in the order the worksheet schema asks for, and a new element placed
    // through this function needs its name in the list.
    static const char* const order[] = {"sheetPr",      "dimension",  "sheetViews",   "sheetFormatPr", "cols",
                                        "sheetData",    "mergeCells", "printOptions", "pageMargins",   "pageSetup",
                                        "headerFooter", "rowBreaks",  "drawing"};
    return ChildInOrder(ws, name, order);
}

}  // namespace

Worksheet AddSheet(Workbook& book, const QString& name) {
    std::shared_ptr<Book> b = Access::BookOf(book);
    // Refused before anything is changed, so a duplicate name leaves the book as it was.
    if (b->FindSheet(name) >= 0) throw Error(QString("The sheet %1 exists.").arg(name));
    int n = 1;
    std::string part;
    // Counting starts at sheet2.xml, as NewBook uses sheet1.xml. Both lists are searched because a
    // sheet added here has no entry in parts until the book is saved.
    do part = "xl/worksheets/sheet" + std::to_string(++n) + ".xml";
    while (b->parts.count(part) ||
           std::any_of(b->sheets.begin(), b->sheets.end(), [&](const auto& s) { return s->part == part; }));
    auto sheet = std::make_unique<Sheet>();
    sheet->name = name;
    sheet->part = part;
    sheet->doc.load_string(kEmptyWorksheetXml);
    // Relationship, sheet entry and content type.
    pugi::xml_node rels = b->workbookRels.child("Relationships");
    // Takes the lowest free number: a new book uses rId1 and rId2, so its first added sheet gets
    // rId3.
    int id = 1;
    auto taken = [&](const std::string& rid) {
        for (pugi::xml_node r : rels.children("Relationship"))
            if (rid == r.attribute("Id").value()) return true;
        return false;
    };
    while (taken("rId" + std::to_string(id))) ++id;
    sheet->relId = "rId" + std::to_string(id);
    pugi::xml_node r = rels.append_child("Relationship");
    r.append_attribute("Id") = sheet->relId.c_str();
    r.append_attribute("Type") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
    // Targets are relative to the workbook's folder, so the leading "xl/" is cut:
    // "xl/worksheets/sheet2.xml" becomes "worksheets/sheet2.xml".
    r.append_attribute("Target") = part.substr(3).c_str();
    pugi::xml_node sheets = b->workbookDoc.child("workbook").child("sheets");
    unsigned sheetId = 1;
    // One more than the highest id in use, not the sheet count: ids 1 and 5 give 6, so no id is
    // used twice.
    for (pugi::xml_node s : sheets.children("sheet")) sheetId = std::max(sheetId, s.attribute("sheetId").as_uint() + 1);
    pugi::xml_node s = sheets.append_child("sheet");
    s.append_attribute("name") = name.toUtf8().constData();
    s.append_attribute("sheetId") = sheetId;
    s.append_attribute("r:id") = sheet->relId.c_str();
    pugi::xml_node o = b->contentTypes.child("Types").append_child("Override");
    o.append_attribute("PartName") = ("/" + part).c_str();
    o.append_attribute("ContentType") = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
    b->sheets.push_back(std::move(sheet));
    // Worksheets counts from one, so the size after the push is the new sheet's number.
    return book.Worksheets(static_cast<int>(b->sheets.size()));
}

// The index counts from one. The workbook's entry is found by relationship id rather than by
// position, and the name is set in both the XML and the model, since lookups and saving use one
// each.
void RenameSheet(Workbook& book, int index, const QString& name) {
    std::shared_ptr<Book> b = Access::BookOf(book);
    Sheet& s = b->At(index - 1);
    for (pugi::xml_node x : b->workbookDoc.child("workbook").child("sheets").children("sheet"))
        if (s.relId == x.attribute("r:id").value()) x.attribute("name").set_value(name.toUtf8().constData());
    s.name = name;
}

void DefineName(Workbook& book, const QString& name, const Range& target) {
    std::shared_ptr<Book> b = Access::BookOf(book);
    const Rect a = Access::RectOf(target);
    const QString ref = QuoteSheetName(b->At(Access::SheetOf(target)).name) + "!" + FormatArea(a, true);
    pugi::xml_node wb = b->workbookDoc.child("workbook");
    pugi::xml_node names = wb.child("definedNames");
    // The schema wants definedNames behind sheets, so a new one is not simply appended.
    if (!names) names = wb.insert_child_after("definedNames", wb.child("sheets"));
    pugi::xml_node d = names.append_child("definedName");
    d.append_attribute("name") = name.toUtf8().constData();
    d.text() = ref.toUtf8().constData();
}

void SetPrintArea(Workbook& book, const Range& area) {
    std::shared_ptr<Book> b = Access::BookOf(book);
    const int sheet = Access::SheetOf(area);
    const QString ref = QuoteSheetName(b->At(sheet).name) + "!" + FormatArea(Access::RectOf(area), true);
    pugi::xml_node wb = b->workbookDoc.child("workbook");
    pugi::xml_node names = wb.child("definedNames");
    if (!names) names = wb.insert_child_after("definedNames", wb.child("sheets"));
    pugi::xml_node d = names.append_child("definedName");
    // The reserved name spreadsheet programs look for. With localSheetId, the sheet's position
    // counted from zero, it belongs to that sheet alone, so several sheets can each have one.
    d.append_attribute("name") = "_xlnm.Print_Area";
    d.append_attribute("localSheetId") = sheet;
    d.text() = ref.toUtf8().constData();
}

void SetDefaultFont(Workbook& book, const QString& face, double size) {
    std::shared_ptr<Book> b = Access::BookOf(book);
    // Edits font 0 in place, so every format that refers to it changes too; at() throws when the
    // style sheet has no font. The styles are then indexed again, as their content has changed.
    pugi::xml_node font = b->fonts.items.at(0);
    SetAttr(Child(font, "sz"), "val", QString::number(size).toUtf8().constData());
    SetAttr(Child(font, "name"), "val", face.toUtf8().constData());
    b->IndexStyles();
}

// Gives each cell a format derived from its present one. Fonts and formats may be shared by other
// cells, so they are copied, changed and appended, and the cell is pointed at the result.
void SetFormat(Range& range, const CellFormat& format) {
    std::shared_ptr<Book> b = Access::BookOf(range);
    Sheet& s = b->At(Access::SheetOf(range));
    const Rect a = Access::RectOf(range);
    const int numFmt = format.numberFormat.isEmpty() ? 0 : NumberFormatId(*b, format.numberFormat);
    for (int r = a.r1; r <= a.r2; ++r)
        for (int c = a.c1; c <= a.c2; ++c) {
            // Indexing creates a missing row or cell, so an empty cell can hold a format too.
            Cell& cell = s.rows[r].cells[c];
            pugi::xml_node x = b->xfs.items.at(std::clamp(cell.style, 0, static_cast<int>(b->xfs.items.size()) - 1));
            pugi::xml_document d;
            pugi::xml_node font = d.append_copy(b->fonts.items.at(x.attribute("fontId").as_int()));
            // Bold is set either way, unlike face and size, which are kept when not given. It is
            // prepended because the schema puts it first.
            font.remove_child("b");
            if (format.bold) font.prepend_child("b");
            if (format.size > 0) SetAttr(Child(font, "sz"), "val", QString::number(format.size).toUtf8().constData());
            if (!format.face.isEmpty()) SetAttr(Child(font, "name"), "val", format.face.toUtf8().constData());
            // The font's children in schema order: b, sz, name, the rest.
            if (pugi::xml_node n = font.child("name")) font.append_move(n);
            const int fontId = AppendFont(*b, font);
            pugi::xml_document e;
            pugi::xml_node nx = e.append_copy(x);
            SetAttr(nx, "numFmtId", std::to_string(numFmt).c_str());
            SetAttr(nx, "fontId", std::to_string(fontId).c_str());
            SetAttr(nx, "applyFont", "1");
            if (numFmt) SetAttr(nx, "applyNumberFormat", "1");
            // The old alignment is replaced as a whole; nothing of it is merged with the new one.
            nx.remove_child("alignment");
            // Indexed by Align, so both must keep the same order.
            static const char* const names[] = {"general", "left", "center", "right"};
            if (format.horizontal != Align::General || format.wrap || format.verticalCenter) {
                pugi::xml_node al = nx.append_child("alignment");
                if (format.horizontal != Align::General)
                    al.append_attribute("horizontal") = names[static_cast<int>(format.horizontal)];
                if (format.verticalCenter) al.append_attribute("vertical") = "center";
                if (format.wrap) al.append_attribute("wrapText") = "1";
                SetAttr(nx, "applyAlignment", "1");
            }
            cell.style = AppendXf(*b, nx);
        }
}

void SetColumnWidth(Worksheet& sheet, int first, int last, double characters) {
    std::shared_ptr<Book> b = Access::BookOf(sheet);
    Sheet& s = b->At(Access::SheetOf(sheet));
    // A later width replaces an earlier one over the columns it names: the
    // ranges never overlap (readers take the first range that holds a
    // column) and stay in column order.
    std::vector<ColumnFormat> kept;
    // Setting 3 to 5 over an old range 1 to 10 leaves 1 to 2 and 6 to 10 with the old values; a
    // range inside 3 to 5 disappears.
    for (const ColumnFormat& c : s.columns) {
        if (c.max < first || c.min > last) {
            kept.push_back(c);
            continue;
        }
        if (c.min < first) {
            ColumnFormat left = c;
            left.max = first - 1;
            kept.push_back(left);
        }
        if (c.max > last) {
            ColumnFormat right = c;
            right.min = last + 1;
            kept.push_back(right);
        }
    }
    ColumnFormat column;
    column.min = first;
    column.max = last;
    column.width = characters;
    column.otherAttributes.emplace_back("customWidth", "1");
    kept.push_back(column);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ColumnFormat& a, const ColumnFormat& c) { return a.min < c.min; });
    s.columns = std::move(kept);
}

void SetDefaultRowHeight(Worksheet& sheet, double points) {
    std::shared_ptr<Book> b = Access::BookOf(sheet);
    Sheet& s = b->At(Access::SheetOf(sheet));
    s.defaultRowHeight = points;
    // Written to the XML as well, because saving does not write sheetFormatPr from the model.
    pugi::xml_node f = PlaceInWorksheet(s.doc.child("worksheet"), "sheetFormatPr");
    SetAttr(f, "defaultRowHeight", QString::number(points).toUtf8().constData());
    SetAttr(f, "customHeight", "1");
}

void SetA4Portrait(Worksheet& sheet, double marginCm, const QString& footer) {
    std::shared_ptr<Book> b = Access::BookOf(sheet);
    Sheet& s = b->At(Access::SheetOf(sheet));
    pugi::xml_node ws = s.doc.child("worksheet");
    // The file holds margins in inches: 2 cm becomes 0.7874.
    const std::string inch = QString::number(marginCm / 2.54, 'f', 4).toStdString();
    pugi::xml_node pr = ws.child("sheetPr");
    if (!pr) pr = ws.prepend_child("sheetPr");
    // Without this flag the fitToWidth and fitToHeight values below have no effect.
    SetAttr(Child(pr, "pageSetUpPr"), "fitToPage", "1");
    pugi::xml_node m = PlaceInWorksheet(ws, "pageMargins");
    for (const char* side : {"left", "right", "top", "bottom"}) SetAttr(m, side, inch.c_str());
    SetAttr(m, "header", "0.2");
    SetAttr(m, "footer", "0.2");
    pugi::xml_node p = PlaceInWorksheet(ws, "pageSetup");
    SetAttr(p, "paperSize", "9");
    SetAttr(p, "orientation", "portrait");
    SetAttr(p, "fitToWidth", "1");
    // Zero leaves the number of pages downwards open, so long sheets are not shrunk to one page.
    SetAttr(p, "fitToHeight", "0");
    if (!footer.isEmpty()) {
        pugi::xml_node h = PlaceInWorksheet(ws, "headerFooter");
        Child(h, "oddFooter").text() = footer.toUtf8().constData();
    }
}

}  // namespace workbook
