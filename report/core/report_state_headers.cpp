/*
 * Ties the report state to the main window's settings and produces the texts of a report's head:
 * title, date, distance units, fibre names and their column headings. Texts come from string
 * resources at the workspace's language offset plus a fixed number. Loading the settings also
 * starts a wizard session by copying the file lists for Cancel. The fibre name and its headings
 * are both chosen by FiberNameSelectItem and, for header items, by ItemUsedId, so a new choice has
 * to be added to the naming, heading and kind functions together.
 */
#include <QDate>
#include <cmath>
#include <cstdlib>

#include "mainwindow/core/result_texts.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "report/core/report_state.h"

namespace report {

namespace {

// An integer with at least `digits` digits, a "-" in front of a negative one.
QString Digits(std::int64_t value, int digits) {
    // The padding is applied before the sign, so -5 with 3 digits gives "-005". A longer number is
    // not cut.
    const QString abs = QString::number(std::llabs(value)).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + abs : abs;
}

}  // namespace

// The bases are built before the members, so a builder's constructor may keep the reference it
// gets here but must not read Settings, Job or Ws through it yet.
ReportState::ReportState(model::Workspace& ws, mainwindow::MainSettingsState& settings)
    : TraceSummaryBuilder(*this),
      FiberAcceptanceBuilder(*this),
      SpliceSummaryBuilder(*this),
      BothEndsSpliceSummaryBuilder(*this),
      BothEndsSpliceLossBuilder(*this),
      EventTableBuilder(*this),
      BothEndsMeasBuilder(*this),
      Ws(ws),
      mainSettings_(settings) {}

const model::SettingsBlock& ReportState::MainIni() const { return mainSettings_.IniData; }

QString ReportState::IniPath() const { return model::ByteToStr(mainSettings_.IniData.IniPath); }

void ReportState::LoadReportOutputParam() {
    LoadReportSettings(IniPath(), Settings);
    // The copy and the cleared flag belong together: a flag left from an earlier session would
    // make Cancel restore lists that nobody changed in this one.
    savedLists_ = FileLists;
    setupChangedLists_ = false;
}

bool ReportState::SaveReportOutputParam() {
    // Without a usable settings path nothing is written.
    const QString path = IniPath();
    return !path.isEmpty() && SaveReportSettings(path, Settings);
}

QString ReportState::GetReportTitle() const {
    const int lang = static_cast<int>(Ws.LangOffset);
    switch (Job.ReportKind) {
    case kKindBothEnds: return platform::LoadResString(lang + 6706);
    case kKindTraceSummary: return platform::LoadResString(lang + 6700);
    case kKindFiberAcceptance: return platform::LoadResString(lang + 6707);
    case kKindBothEndsSpliceSummary: return platform::LoadResString(lang + 6704);
    case kKindSpliceSummary: return platform::LoadResString(lang + 6703);
    case kKindBothEndsSpliceLoss: return platform::LoadResString(lang + 6705);
    case kKindEventTable: return platform::LoadResString(lang + 6702);
    default: return QString();
    }
}

void ReportState::SplitReportDate(const double& date, ReportDate& parts) {
    // Floor drops the time of day and also works below zero: 1.75 gives 31 December 1899, and
    // -0.25 gives 29 December 1899, where truncation would give the 30th.
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
    parts.Year = static_cast<std::int16_t>(day.year());
    parts.Month = static_cast<std::int16_t>(day.month());
    parts.Day = static_cast<std::int16_t>(day.day());
}

// Two digits is a minimum, so the year 2024 keeps all four. For 5 March 2024 in a language with
// numeric months, format 0 gives 05-03-2024 and format 2 gives 2024-03-05. An unknown format gives
// an empty text.
QString ReportState::FormatReportDate(const ReportDate& parts) const {
    const int lang = static_cast<int>(Ws.LangOffset);
    const bool english = lang == platform::kLangEnglish || lang == 0;
    const QString day = Digits(parts.Day, 2);
    const QString month = english ? mainwindow::MonthName(parts.Month) : Digits(parts.Month, 2);
    const QString year = Digits(parts.Year, 2);
    const QChar dash = QLatin1Char('-');
    switch (mainSettings_.DateFormat) {
    case 0: return day + dash + month + dash + year;
    case 1: return month + dash + day + dash + year;
    case 2: return year + dash + month + dash + day;
    default: return QString();
    }
}

// Mode 1 stands for distances in the base unit, used for distance units 0 and 2; GetReportDistUnit
// picks its text by this mode.
std::int16_t ReportState::GetReportDistMode() const {
    const std::int16_t unit = Ws.Units.DistUnit;
    return unit == 0 || unit == 2 ? 1 : 0;
}

QString ReportState::GetReportDistUnit() const {
    return GetReportDistMode() == 1 ? Ws.Units.BaseUnitText : Ws.Units.UnitText;
}

// Uses a rule of its own: only unit 4 takes the unit text. For unit 1 the distance heading shows
// the unit text while the loss heading shows the base unit.
QString ReportState::GetLossDistUnit() const {
    return Ws.Units.DistUnit == 4 ? Ws.Units.UnitText : Ws.Units.BaseUnitText;
}

void ReportState::SetFiberName(const QString& path, std::int16_t& slot, ReportFileInfo& info) {
    switch (ReportOutputParam.FiberNameSelectItem) {
    case 0: info.ReportName = model::GetFileName(path); break;
    case 1:
        // The running number is the start number plus the fibre count, at least 3 digits: 12 + 3
        // gives "015". The count is only read here, so the caller has to advance it between
        // fibres.
        info.ReportName = Digits(
            static_cast<std::int64_t>(ReportOutputParam.FIBERNO) + static_cast<std::int64_t>(ReportFiberCount), 3);
        break;
    case 2:
        GetReportFileInfo(path, info);
        info.ReportName = info.ItemName;
        break;
    default: break;
    }
    // A blank stands in for an empty name, so a named slot can be told from one for which
    // FiberNameOf returns an empty text.
    if (info.ReportName.isEmpty()) info.ReportName = QStringLiteral(" ");
    // The name list is not enlarged here. For a slot beyond its size only the record gets the
    // name.
    if (slot >= 0 && static_cast<std::size_t>(slot) < ReportFiberName.size())
        ReportFiberName[static_cast<std::size_t>(slot)] = info.ReportName;
}

int ReportState::GetFiberNameHeadings(std::array<QString, 3>& headings) const {
    const int lang = static_cast<int>(Ws.LangOffset);
    int first = 0;
    switch (ReportOutputParam.FiberNameSelectItem) {
    case 0: first = 6788; break;
    case 1: first = 6790; break;
    case 2:
        // Each item has two consecutive strings, hence the step of 2: item 3 gives 6792 + 4 = 6796
        // and 6797. Without a valid item first stays 0 and the caller's headings are left as they
        // were.
        if (ReportOutputParam.ItemUsedId >= 1 && ReportOutputParam.ItemUsedId <= 7)
            first = 6792 + 2 * (ReportOutputParam.ItemUsedId - 1);
        break;
    default: break;
    }
    if (first == 0) return 0;
    headings[1] = platform::LoadResString(lang + first);
    headings[2] = platform::LoadResString(lang + first + 1);
    return 0;
}

QString ReportState::GetFiberNameHeading() const {
    std::array<QString, 3> lines;
    GetFiberNameHeadings(lines);
    const std::int16_t kind = GetFiberNameKind();
    if (kind == 0) return QString();
    // File name and the whole-text items take line 1 alone.
    if (kind == 1 || kind >= 7) return lines[1];
    return lines[1] + lines[2];
}

// Kind 1 is the file name, 2 the running number, and items 1 to 7 become 3 to 9. The whole-text
// items 5 to 7 are thus kinds 7 to 9, which GetFiberNameHeading tests for.
std::int16_t ReportState::GetFiberNameKind() const {
    switch (ReportOutputParam.FiberNameSelectItem) {
    case 0: return 1;
    case 1: return 2;
    case 2:
        if (ReportOutputParam.ItemUsedId >= 1 && ReportOutputParam.ItemUsedId <= 7)
            return static_cast<std::int16_t>(ReportOutputParam.ItemUsedId + 2);
        return 0;
    default: return 0;
    }
}

}  // namespace report
