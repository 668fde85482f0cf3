// The workbook component's application instance, the open workbook and its
// current sheet, and the sheet, cell, row and border operations the sheet
// writers fill a template copy with.
//
// Cell positions are (row, column) pairs of doubles counted from 1. The
// setters, readers and row operations pass a workbook::Error to their
// caller; the border operations skip a failed step.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "excel/core/link_services.h"
#include "platform/workbook/workbook.h"

namespace excel {

class SheetOps {
public:
    // The messages outlive the operations.
    explicit SheetOps(LinkMessages& messages);
    ~SheetOps();

    std::unique_ptr<workbook::Application> ExcelApp;
    std::optional<workbook::Workbook> ExcelBook;
    std::optional<workbook::Worksheet> ExcelSheet;

    // --- Instance ---
    // Closes the workbook and ends the application instance, alerts back on.
    void QuitApp();
    void SetAlerts(bool on);

    // --- The job's workbooks in memory ---
    // From BeginJobBooks to EndJobBooks (a report job): the template (its
    // path asked of templates at the first open) is read once, at its
    // first open, and every open of its path is a copy of it (without
    // templates, every open reads the file); with keepWorkBooks,
    // KeepExcelSheetAs keeps a work workbook in memory under its path
    // instead of writing its file. templates outlives the job.
    void BeginJobBooks(const TemplateLocation* templates, bool keepWorkBooks);
    void EndJobBooks();
    // Opens path in the instance (made when missing): a copy of the kept
    // template with only the named sheets (all when none are named), a work
    // workbook kept in memory, else the file.
    workbook::Workbook OpenBook(const QString& path, const QStringList& sheets = {});
    // The paths of the work workbooks kept in memory.
    QStringList KeptWorkBooks() const;
    void DropKeptWorkBooks();

    // --- Workbook and sheet ---
    // Opens the workbook with the sheet current; with the kept template, a
    // copy that holds the sheet and the sheet "Template" only.
    std::int16_t OpenExcelSheet(const QString& path, const QString& sheet);
    void CloseWorkbook();
    std::int16_t SelectSheet(const QString& sheet);
    std::int16_t ExistCellName(const QString& name) const;
    // Keeps the sheet alone and saves the workbook as path, which ends the
    // instance.
    std::int16_t SaveExcelSheetAs(const QString& keep, const QString& path);
    // The same for a work workbook, which is kept in memory instead when the
    // job keeps them.
    std::int16_t KeepExcelSheetAs(const QString& keep, const QString& path);
    std::int16_t DeleteOtherSheets(const QString& keep);

    // --- Cells ---
    void SetCellText(const QString& name, const QString& text);
    void SetCellValue(const QString& name, const QString& text);
    void SetCellPair(const QString& name, const QString& first, const QString& second);
    void SetCellBold(const QString& name);
    void SetCellsText(double row, double column, const QString& text);
    void SetCellsValue(double row, double column, const QString& text);
    void SetCellsBold(double row, double column, bool bold = true);
    void GetCellPosition(const QString& name, double& row, double& column) const;
    void GetCellsHeight(double row, double column, double& height) const;
    QString GetTemplateText(std::int16_t group, std::int16_t index) const;
    static QString ValueOrBlank(const QString& text, const QString& fallback);
    // The value's text (fallback for the no-value) with the cell bold
    // exactly when the warning marks the value: a cell of an inserted row
    // starts with the format of the row above, a mark included.
    QString SetValueWithWarning(double value, double row, double column, double limit, std::int16_t on,
                                const QString& fallback);

    // --- Rows and ranges ---
    void DeleteRows(const QString& address);
    void InsertRow(double row);
    void InsertCellsDown(double row1, double column1, double row2, double column2);
    void InsertCellsRight(double row1, double column1, double row2, double column2);
    void ClearRows(double first, double last);
    void ClearColumns(std::int16_t side, double first, double last);
    void ClearEventArea();
    void AutoFitRows(double row);
    void CopyTemplateRow(std::int16_t style, double row, double column);
    void SetRowBorder(std::int16_t style, double row);
    void SetEventRowBorder(std::int16_t side, std::int16_t style, double row);
    void SetTableFrame(double row1, double column1, double row2, double column2);
    void SetTableFrame2(double row1, double column1, double row2, double column2);
    void SetTableFrame3(double row1, double column1, double row2, double column2);
    void SetRowLine(double row);

private:
    // A work workbook that could not be saved or kept: closed, and the user told.
    std::int16_t SaveFailed();
    workbook::Worksheet& Sheet() const;
    // Three ranges of a row's borders (SetRowBorder, SetEventRowBorder).
    void RowBorders(std::int16_t style, int row, int sideFirst, int sideLast, int thinColumn, int first, int last);

    LinkMessages& messages_;
    bool keepWorkBooks_ = false;
    const TemplateLocation* templates_ = nullptr;
    std::optional<QString> templatePath_;
    std::optional<workbook::Workbook> template_;
    // Copies of the template holding only the sheets named, by those names.
    std::map<QStringList, workbook::Workbook> prunedTemplates_;
    std::map<QString, workbook::Workbook> workBooks_;
};

}  // namespace excel
