#include "excel/core/excel_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "excel/core/template_names.h"
#include "platform/file_replace.h"
#include "platform/ini_file.h"
#include "platform/strings.h"

namespace excel {

ExcelLink::ExcelLink(ExcelServices services) : Services(std::move(services)) {}

ExcelLink::~ExcelLink() = default;

QString ExcelLink::Res(int n) const { return platform::LoadResString(Services.Host->LangOffset() + n); }

int ExcelLink::Show(const QString& text, BoxButtons buttons, BoxIcon icon) {
    ++MessagesShown;
    return Services.Host->Message(text, buttons, icon);
}

// ---- Instance

std::int16_t ExcelLink::IsExcelAvailable() {
    if (ExistExcelRegistry() != kTrue) return kFalse;
    return CreateExcelCheckVersion();
}

// The workbook component is part of the program: there is nothing to look up.
std::int16_t ExcelLink::ExistExcelRegistry() const { return kTrue; }

std::int16_t ExcelLink::CreateExcelCheckVersion() {
    ExcelApp = std::make_unique<workbook::Application>();
    if (GetExcelVersion() != 7) return kTrue;
    // A version 7 is refused: quit it as the job's end does.
    CloseWorkbook();
    SetAlerts(true);
    ExcelApp->Quit();
    ExcelApp.reset();
    return kFalse;
}

std::int16_t ExcelLink::GetExcelVersion() const {
    if (!ExcelApp) return 0;
    for (const QChar c : ExcelApp->Version())
        if (c.isDigit()) return static_cast<std::int16_t>(c.digitValue());
    return 0;
}

// ---- Template

QString ExcelLink::GetTemplatePath() const {
    platform::IniFile ini(Services.SettingsPath);
    QString name = ini.ReadString(QStringLiteral("Template"), QStringLiteral("FileName"), QString(), 256);
    if (name.isEmpty()) {
        const int offset = Services.Host->LangOffset();
        name =
            offset == platform::kLangJapanese ? QStringLiteral("Template_J.xltx") : QStringLiteral("Template_E.xltx");
        ini.WriteString(QStringLiteral("Template"), QStringLiteral("FileName"), name);
    }
    name = name.trimmed();
    if (const qsizetype nul = name.indexOf(QChar(0)); nul >= 0) name.truncate(nul);
    if (QDir::isAbsolutePath(name)) return name;
    QString folder = Services.TemplatesFolder;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + name;
}

std::int16_t ExcelLink::ExistTemplateFile() const { return QFileInfo(GetTemplatePath()).isFile() ? kTrue : kFalse; }

// The template is closed again whatever the outcome; the instance stays.
std::int16_t ExcelLink::CheckTemplateFile() {
    if (OpenExcelSheet(GetTemplatePath(), QString()) != kTrue) return kFalse;
    const auto check = [this] {
        for (const TemplateSheetNames& sheet : ReportSheetNames())
            if (CheckTemplateSheet(*this, sheet) != kTrue) return kFalse;
        for (const char* sheet : PlainTemplateSheets())
            if (SelectSheet(QString::fromLatin1(sheet)) != kTrue) return kFalse;
        return kTrue;
    };
    const std::int16_t result = check();
    CloseWorkbook();
    return result;
}

// ---- Job start and end

std::int16_t ExcelLink::ExcelOutputStart() {
    if (!ExcelApp) ExcelApp = std::make_unique<workbook::Application>();
    SetAlerts(false);
    WorkFileNo = 1;
    TempFolder.clear();
    WorkFolderName.clear();
    TempFolder = TempRootFolder();
    WorkFolderName = MakeWorkFolderName();
    if (WorkFolderName.isEmpty() || !QFileInfo(GetWorkFolder()).isDir()) {
        CloseWorkbook();
        Show(Res(6914), BoxButtons::OK, BoxIcon::Warning);
        return kFalse;
    }
    return kTrue;
}

// The work folder goes also when the instance was already ended (every
// work workbook's save ends it): a job never leaves its files behind.
void ExcelLink::ExcelOutputEnd() {
    CloseWorkbook();
    if (ExcelApp) {
        SetAlerts(true);
        ExcelApp->Quit();
        ExcelApp.reset();
    }
    if (WorkFolderName.isEmpty()) return;
    const QString folder = GetWorkFolder();
    DeleteFolderTree(folder, false);
    platform::RemoveScratchFolder(QFile::encodeName(folder).toStdString());
}

QString ExcelLink::GetWorkFileName(std::int16_t number) {
    const QString folder = GetWorkFolder();
    if (folder.isEmpty()) return {};
    const int fiber = Services.Host->CurrentFiberNo();
    return folder +
           QStringLiteral("WorkFile%1_%2.tmp").arg(fiber).arg(static_cast<int>(number), 4, 10, QLatin1Char('0'));
}

}  // namespace excel
