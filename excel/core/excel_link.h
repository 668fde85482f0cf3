// The link to the workbook component for the report workbooks: the
// application instance, the template and its check, the job's private work
// folder and work workbook names, the copy of the result workbooks and the
// removal of old work folders (excel_link.cpp, excel_link_work_folder.cpp),
// and the sheet and cell operations the sheet writers fill a template copy
// with (excel_link_sheet_ops.cpp).
//
// Flags and results are 16-bit: -1 true or success, 0 false or failure.
// Cell positions are (row, column) pairs of doubles counted from 1. The
// setters, readers and row operations pass a workbook::Error to their
// caller; the border operations skip a failed step.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/msg_result.h"
#include "platform/workbook/workbook.h"

namespace excel {

inline constexpr std::int16_t kTrue = -1;
inline constexpr std::int16_t kFalse = 0;

// The prefix of every work folder's name.
inline constexpr char kWorkFolderPrefix[] = "~QL518300C";

// Message boxes the link shows; the answers are platform::MsgResult codes.
enum class BoxButtons { OK, RetryCancel };
enum class BoxIcon { None, Warning };

// What the link asks of the program while it runs.
class ExcelHost {
public:
    virtual ~ExcelHost() = default;
    // The language offset (10000 Japanese, 20000 English).
    virtual int LangOffset() = 0;
    // Shows a message box and gives the button's result code.
    virtual int Message(const QString& text, BoxButtons buttons, BoxIcon icon) = 0;
    // The report wavelength (1..3) of the work workbook names.
    virtual std::int16_t CurrentFiberNo() = 0;
};

// No program: English, no box shown (answered OK, or Cancel for
// Retry/Cancel), wavelength 1.
class NoExcelHost : public ExcelHost {
public:
    int LangOffset() override { return 20000; }
    int Message(const QString&, BoxButtons buttons, BoxIcon) override {
        return buttons == BoxButtons::OK ? platform::MsgOK : platform::MsgCancel;
    }
    std::int16_t CurrentFiberNo() override { return 1; }
    static NoExcelHost& Instance() {
        static NoExcelHost none;
        return none;
    }
};

// How the link copies one file whole, replacing the target: 0 or an errno
// value.
class FileCopier {
public:
    virtual ~FileCopier() = default;
    virtual int CopyFile(const QString& source, const QString& target) = 0;
};

// The file's bytes through a temporary file in the target's folder, which
// is renamed over the target at the end.
class WholeFileCopier : public FileCopier {
public:
    int CopyFile(const QString& source, const QString& target) override;
    static WholeFileCopier& Instance() {
        static WholeFileCopier copier;
        return copier;
    }
};

// What the link needs of the program, set by its owner.
struct ExcelServices {
    // The settings file (section "Template").
    QString SettingsPath;
    // The folder a relative template name counts from.
    QString TemplatesFolder;
    // The folder the work folders are made in; empty: $XDG_RUNTIME_DIR when
    // it names a folder, else /tmp.
    QString TempRoot;
    // The language, the message boxes and the report wavelength.
    ExcelHost* Host = &NoExcelHost::Instance();
    // The copy of the result workbooks (tests give one that fails).
    FileCopier* Copier = &WholeFileCopier::Instance();
};

class ExcelLink {
public:
    explicit ExcelLink(ExcelServices services = {});
    ~ExcelLink();

    ExcelServices Services;

    // --- State of the link ---
    std::unique_ptr<workbook::Application> ExcelApp;
    std::optional<workbook::Workbook> ExcelBook;
    std::optional<workbook::Worksheet> ExcelSheet;
    std::int16_t WorkFileNo = 1;
    QString TempFolder;
    QString WorkFolderName;
    // Message boxes shown so far, so that a caller knows whether it still
    // has to tell the user about a failure.
    int MessagesShown = 0;

    // --- Instance, template and work files ---
    std::int16_t IsExcelAvailable();
    std::int16_t ExistExcelRegistry() const;
    std::int16_t CreateExcelCheckVersion();
    std::int16_t GetExcelVersion() const;
    // The template's path: the key "FileName" of section "Template" (the
    // language's default name, written back, when it is missing or empty),
    // relative names counted from the templates folder.
    QString GetTemplatePath() const;
    std::int16_t ExistTemplateFile() const;
    std::int16_t CheckTemplateFile();
    std::int16_t ExcelOutputStart();
    void ExcelOutputEnd();
    // The work folder with its trailing "/"; makes the folder on first use;
    // empty when it cannot be made.
    QString GetWorkFolder();
    QString GetWorkFileName(std::int16_t number);
    std::int16_t DeleteFiles(const QString& folder, const QString& extension) const;
    // Copies the result workbooks of the work folder into the folder of
    // outFile (the output workbook the user chose).
    std::int16_t CopyResultFiles(const QString& outFile);
    // Whether the work folder holds a result workbook to copy.
    bool HasResultFiles() const;
    std::int16_t DeleteOldWorkFolders(bool showMessage);

    // Removes the folder with everything below it, never following a link.
    std::int16_t DeleteFolderTree(const QString& folder, bool showMessage);

    // --- Workbook and sheet ---
    std::int16_t OpenExcelSheet(const QString& path, const QString& sheet);
    void CloseWorkbook();
    std::int16_t SelectSheet(const QString& sheet);
    std::int16_t ExistCellName(const QString& name) const;
    std::int16_t SaveExcelSheetAs(const QString& keep, const QString& path);
    std::int16_t DeleteOtherSheets(const QString& keep);
    void SetAlerts(bool on);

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

    // --- Splice loss summaries, Mapping and Error workbooks ---
    // Copies a file over the target whole, through a temporary file renamed
    // at the end, offering Retry as the result copy does; -1 copied.
    std::int16_t CopyOutFile(const QString& source, const QString& target) { return CopyFileWithRetry(source, target); }

private:
    QString Res(int n) const;
    int Show(const QString& text, BoxButtons buttons, BoxIcon icon);
    workbook::Worksheet& Sheet() const;
    QString TempRootFolder() const;
    std::vector<QByteArray> ResultBooks(const QString& source) const;
    QString MakeWorkFolderName();
    std::int16_t CopyFileWithRetry(const QString& source, const QString& target);
    int ShowCopyError(int error, const QString& target);
    std::int16_t DeleteTree(const QString& folder, const QString& shown, bool showMessage, bool& warned);
    // Three ranges of a row's borders (SetRowBorder, SetEventRowBorder).
    void RowBorders(std::int16_t style, int row, int sideFirst, int sideLast, int thinColumn, int first, int last);
};

}  // namespace excel
