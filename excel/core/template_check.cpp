/*
 * Finds the report template and tests it against the lists of template_names. CheckTemplateFile
 * opens the path GetTemplatePath returns, selects the sheets one after another, looks up the
 * listed cell names, and closes the workbook at the end.
 */
#include "excel/core/template_check.h"

#include <QDir>
#include <QFileInfo>

#include "excel/core/sheet_ops.h"
#include "platform/ini_file.h"

namespace excel {

TemplateCheck::TemplateCheck(const ExcelServices& services, SheetOps& sheets) : services_(services), sheets_(sheets) {}

// Being const covers this object only, as the settings file may be written on the way. A folder
// "/t" and the name "A.xltx" give "/t/A.xltx", whether or not the folder ends in a slash.
QString TemplateCheck::GetTemplatePath() const {
    platform::IniFile ini(services_.SettingsPath);
    QString name = ini.ReadString(QStringLiteral("Template"), QStringLiteral("FileName"), QString(), 256);
    if (name.isEmpty()) {
        const int offset = services_.Host->LangOffset();
        name =
            offset == platform::kLangJapanese ? QStringLiteral("Template_J.xltx") : QStringLiteral("Template_E.xltx");
        ini.WriteString(QStringLiteral("Template"), QStringLiteral("FileName"), name);
    }
    name = name.trimmed();
    // A QString can hold null characters, so the name is cut at the first one.
    if (const qsizetype nul = name.indexOf(QChar(0)); nul >= 0) name.truncate(nul);
    if (QDir::isAbsolutePath(name)) return name;
    QString folder = services_.TemplatesFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + name;
}

// A folder at that path counts as missing.
std::int16_t TemplateCheck::ExistTemplateFile() const { return QFileInfo(GetTemplatePath()).isFile() ? kTrue : kFalse; }

std::int16_t TemplateCheck::CheckTemplateFile() {
    if (sheets_.OpenExcelSheet(GetTemplatePath(), QString()) != kTrue) return kFalse;
    // The early returns leave only the lambda, so a failed check still reaches CloseWorkbook.
    const auto check = [this] {
        for (const TemplateSheetNames& sheet : ReportSheetNames())
            if (CheckTemplateSheet(sheet) != kTrue) return kFalse;
        for (const char* sheet : PlainTemplateSheets())
            if (sheets_.SelectSheet(QString::fromLatin1(sheet)) != kTrue) return kFalse;
        return kTrue;
    };
    const std::int16_t result = check();
    sheets_.CloseWorkbook();
    return result;
}

std::int16_t TemplateCheck::CheckTemplateSheet(const TemplateSheetNames& sheet) {
    if (sheets_.SelectSheet(QString::fromLatin1(sheet.Sheet)) != kTrue) return kFalse;
    for (const char* name : sheet.Names)
        if (sheets_.ExistCellName(QString::fromLatin1(name)) != kTrue) return kFalse;
    return kTrue;
}

// Plain sheets are not in this list and so give 0 too.
std::int16_t TemplateCheck::CheckTemplateSheet(const QString& sheet) {
    for (const TemplateSheetNames& s : ReportSheetNames())
        if (sheet == QLatin1String(s.Sheet)) return CheckTemplateSheet(s);
    return kFalse;
}

}  // namespace excel
