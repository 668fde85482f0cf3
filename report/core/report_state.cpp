// The report state: its making, the report settings' load and save, the
// report headers and fibre names, the values and site names the builders
// share, and the running report kind's own row, clear and header operations
// (the file lists are report_state_files.cpp's).
#include "report/core/report_state.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mainwindow/core/result_texts.h"
#include "mainwindow/core/settings.h"
#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"

namespace report {

namespace {

// An integer with at least `digits` digits, a "-" in front of a negative one.
QString Digits(std::int64_t value, int digits) {
    // The padding is applied before the sign, so -5 with 3 digits gives "-005". A longer number is
    // not cut: 1234 with 2 digits stays "1234".
    const QString abs = QString::number(std::llabs(value)).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + abs : abs;
}

// A site name of a trace record: the field's text up to its first control
// character (a 0 ends it too). Blanks stay: a name of blanks is a name.
QString SiteText(const char (&field)[60]) {
    QString text = model::ByteToStr(field);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Cuts at the first character below 32 and drops what follows: a field holding East, a tab
        // and more text gives "East".
        if (text[i].unicode() < 32) {
            text.truncate(i);
            break;
        }
    }
    return text;
}

// The name the site's choice takes: the file's (0), the reference's (1) or
// the typed one (2); another choice leaves the field.
void PickSite(int choice, const QString& file, const QString& ref, const QString& text, QString& field) {
    switch (choice) {
    case 0: field = file; break;
    case 1: field = ref; break;
    case 2: field = text; break;
    default: break;
    }
}

// Now as a report date: days since 30 December 1899, the time as the fraction.
double CurrentReportDate() {
    // The clock is read once for both date and time, so a midnight between two readings can't pair
    // the old day with the new time. Noon on 1 January 1900 gives 2.5.
    const QDateTime now = QDateTime::currentDateTime();
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(now.date()));
    return days + static_cast<double>(now.time().msecsSinceStartOfDay()) / 86400000.0;
}

}  // namespace

// Base classes are constructed before the members, so while a builder's constructor runs, Ws and
// the main settings are not set yet. A builder may keep the reference it is given but must not
// read the state through it there.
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

// Taken from the main settings at each call and not kept, so a changed path applies to the next
// load or save.
QString ReportState::IniPath() const { return model::ByteToStr(mainSettings_.IniData.IniPath); }

void ReportState::LoadReportOutputParam() {
    LoadReportSettings(IniPath(), Settings);
    // The snapshot of the file lists and the cleared change flag belong to the moment of the load,
    // so the three steps have to stay together.
    savedLists_ = FileLists;
    setupChangedLists_ = false;
}

bool ReportState::SaveReportOutputParam() {
    // Without a usable settings path nothing is written.
    const QString path = IniPath();
    // False covers both cases, no path and a failed write; the empty path is tested first, so no
    // save is attempted with it.
    return !path.isEmpty() && SaveReportSettings(path, Settings);
}

QString ReportState::GetReportTitle() const {
    // A text is found by adding the language's offset to a base number that is the same for all
    // languages. An unknown report kind gives an empty title.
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
    // Drops the time of day and counts whole days: 2.5 gives two days after 30 December 1899,
    // which is 1 January 1900.
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
    parts.Year = static_cast<std::int16_t>(day.year());
    parts.Month = static_cast<std::int16_t>(day.month());
    parts.Day = static_cast<std::int16_t>(day.day());
}

QString ReportState::FormatReportDate(const ReportDate& parts) const {
    const int lang = static_cast<int>(Ws.LangOffset);
    // An offset of 0 counts as English too. English dates show the month by name, other languages
    // show it as two digits.
    const bool english = lang == platform::kLangEnglish || lang == 0;
    const QString day = Digits(parts.Day, 2);
    const QString month = english ? mainwindow::MonthName(parts.Month) : Digits(parts.Month, 2);
    // Two digits is a minimum, so the year 2024 is written in full. With DateFormat 2 and a
    // language other than English, 5 March 2024 becomes 2024-03-05; an unknown format gives an
    // empty text.
    const QString year = Digits(parts.Year, 2);
    const QChar dash = QLatin1Char('-');
    switch (mainSettings_.DateFormat) {
    case 0: return day + dash + month + dash + year;
    case 1: return month + dash + day + dash + year;
    case 2: return year + dash + month + dash + day;
    default: return QString();
    }
}

std::int16_t ReportState::GetReportDistMode() const {
    const std::int16_t unit = Ws.Units.DistUnit;
    // The row builders hand this mode to the distance conversion and GetReportDistUnit picks the
    // unit text by it, so figures and printed unit agree as long as both come from here.
    return unit == 0 || unit == 2 ? 1 : 0;
}

QString ReportState::GetReportDistUnit() const {
    return GetReportDistMode() == 1 ? Ws.Units.BaseUnitText : Ws.Units.UnitText;
}

QString ReportState::GetLossDistUnit() const {
    // Follows its own rule and not the distance mode: with DistUnit 1 distances use UnitText while
    // losses per distance use BaseUnitText.
    return Ws.Units.DistUnit == 4 ? Ws.Units.UnitText : Ws.Units.BaseUnitText;
}

void ReportState::SetFiberName(const QString& path, std::int16_t& slot, ReportFileInfo& info) {
    switch (ReportOutputParam.FiberNameSelectItem) {
    case 0: info.ReportName = model::GetFileName(path); break;
    case 1:
        // The number follows from the fibres counted so far: FIBERNO 5 with a ReportFiberCount of
        // 2 gives "007". The sum is made in 64 bits so that a large first number can't overflow.
        info.ReportName = Digits(
            static_cast<std::int64_t>(ReportOutputParam.FIBERNO) + static_cast<std::int64_t>(ReportFiberCount), 3);
        break;
    case 2:
        // Has to run first, because ItemName is taken from the info it is given to fill.
        GetReportFileInfo(path, info);
        info.ReportName = info.ItemName;
        break;
    default: break;
    }
    // Applies to all choices, so an empty file name or header item still leaves a name of one
    // blank.
    if (info.ReportName.isEmpty()) info.ReportName = QStringLiteral(" ");
    // A slot outside the table is no error: the name is then kept in info alone.
    if (slot >= 0 && static_cast<std::size_t>(slot) < ReportFiberName.size())
        ReportFiberName[static_cast<std::size_t>(slot)] = info.ReportName;
}

int ReportState::GetFiberNameHeadings(std::array<QString, 3>& headings) const {
    // Writes entries 1 and 2 only, and neither when the choice has no heading, so callers pass an
    // array they have emptied. The result is 0 in either case and says nothing about success.
    const int lang = static_cast<int>(Ws.LangOffset);
    int first = 0;
    switch (ReportOutputParam.FiberNameSelectItem) {
    case 0: first = 6788; break;
    case 1: first = 6790; break;
    case 2:
        // Each header item owns two consecutive texts: item 3 gives 6792 + 4 = 6796 and 6797. Item
        // 0 has no heading.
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
    // The kind decides how many lines are joined. Items 5 to 7 have kinds 7 to 9 and so take the
    // first line alone, like the file name.
    const std::int16_t kind = GetFiberNameKind();
    if (kind == 0) return QString();
    // File name and the whole-text items take line 1 alone.
    if (kind == 1 || kind >= 7) return lines[1];
    return lines[1] + lines[2];
}

// Gives 1 for the file name, 2 for the fibre number, 3 to 9 for header items 1 to 7 and 0 for no
// usable choice. The conditions mirror those of GetFiberNameHeadings, so a new choice has to be
// added to both.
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

// --- Report values and site names ---

std::int16_t ReportState::GetWavesPerPage() const {
    static const std::int16_t perPage[] = {1, 2, 3, 4, 6, 8};
    // The setting is an index and not a count: 3 stands for 4 traces per page. An index outside 0
    // to 5 gives 0.
    const std::int32_t i = ReportOutputParam.OutputWaveNumber;
    return i >= 0 && i <= 5 ? perPage[i] : 0;
}

void ReportState::GetSiteNames(std::int16_t& slot, SiteNames& names) const {
    if (slot < 0 || slot > 7) return;
    // The two directions of a wavelength lie four slots apart, so 1 pairs with 5 and 5 with 1.
    const int partner = slot > 3 ? slot - 4 : slot + 4;
    SiteNamesOf(slot, Ws.WaveRec(slot), Ws.WaveRec(partner), static_cast<std::int16_t>(ReportOutputParam.Direction),
                names);
}

// Fills three pairs of names, from the measured traces, from the reference traces and from the
// typed texts, and leaves the choice among them to PickNear and PickFar. Near means the end where
// the slot's trace starts: site 1 for slots 0 to 3, site 2 for 4 to 7. Another slot leaves names
// unchanged.
void ReportState::SiteNamesOf(int slot, const model::TraceRecord& own, const model::TraceRecord& partner,
                              std::int16_t reportDirection, SiteNames& names) const {
    if (slot < 0 || slot > 7) return;
    const bool backward = slot > 3;
    const std::int16_t direction = backward ? 2 : 1;
    const int ownSite = backward ? 2 : 1;
    const int otherSite = backward ? 1 : 2;
    const int partnerSlot = backward ? slot - 4 : slot + 4;
    const bool bothEnds = reportDirection == 1;

    const auto pick = [&](const model::TraceRecord& mine, const model::TraceRecord& other, QString& nearName,
                          QString& farName) {
        nearName = SiteText(mine.OrgLocation);
        // With both ends measured, the far site is where the partner trace starts, so the
        // partner's own origin names it. One way, only this record's end location can.
        farName = bothEnds ? SiteText(other.OrgLocation) : SiteText(mine.TermLocation);
        SetDefaultSiteNames(nearName, farName, direction);
    };
    pick(own, partner, names.FileNear, names.FileFar);
    pick(Job.RepWaveRec.at(static_cast<std::size_t>(slot)), Job.RepWaveRec.at(static_cast<std::size_t>(partnerSlot)),
         names.RefNear, names.RefFar);
    // Typed names belong to a site and not to a direction, so they swap for a backward slot: slot
    // 5 has site 2's name near and site 1's far.
    names.TextNear = Settings.ReportSiteSetting[static_cast<std::size_t>(ownSite)].SiteAsName;
    names.TextFar = Settings.ReportSiteSetting[static_cast<std::size_t>(otherSite)].SiteAsName;
    SetDefaultSiteNames(names.TextNear, names.TextFar, direction);
}

void ReportState::SetDefaultSiteNames(QString& nearName, QString& farName, std::int16_t direction) const {
    const int lang = static_cast<int>(Ws.LangOffset);
    const QString siteA = platform::LoadResString(lang + 6708);
    const QString siteB = platform::LoadResString(lang + 6709);
    // Only an empty name is replaced, so one made of blanks stays. Direction 1 runs from site A to
    // site B; any other value swaps the two defaults.
    if (nearName.isEmpty()) nearName = direction == 1 ? siteA : siteB;
    if (farName.isEmpty()) farName = direction == 1 ? siteB : siteA;
}

// --- Site-name choice and the patch-cord fibre start ---

QString ReportState::Res(int n) const { return platform::LoadResString(static_cast<int>(Ws.LangOffset) + n); }

void ReportState::PickNear(const SiteNames& names, int site, QString& field) const {
    // The argument site selects whose setting decides, independently of the trace the names came
    // from. It indexes the array directly and must be 1 or 2.
    PickSite(Settings.ReportSiteSetting[static_cast<std::size_t>(site)].UseSiteInfo, names.FileNear, names.RefNear,
             names.TextNear, field);
}

void ReportState::PickFar(const SiteNames& names, int site, QString& field) const {
    PickSite(Settings.ReportSiteSetting[static_cast<std::size_t>(site)].UseSiteInfo, names.FileFar, names.RefFar,
             names.TextFar, field);
}

std::int16_t ReportState::SetPatchCordEnd(model::TraceRecord& rec, const std::int16_t& n) {
    // No patch cord to skip counts as success, so the result is the same -1 as after a change; 0
    // is the only failure.
    if (n <= 0) return -1;
    // The number counts from 1 and must leave at least one event behind it: with 3 events, 1 and 2
    // are accepted. The test against kMaxEvents keeps the index inside the event table even if
    // EventCount is too large.
    if (n >= rec.EventCount || n > model::kMaxEvents) {
        Job.ReportErrorCode = kErrPatchCordEvent;
        return 0;
    }
    // Moves the fibre start to the chosen event, 3 meaning Events[2]. The splice rows subtract
    // ZeroOffset from each position, so this must be done before rows are built.
    rec.ZeroOffset = rec.Events[n - 1].Position[0];
    return -1;
}

// --- Report kind dispatch ---

std::int16_t ReportState::AddReportRow(std::int16_t& slot) {
    // The both-ends kinds cover slot and slot + 4 in one row, so a call for a partner slot is
    // passed over and a caller may go through all slots. Kinds without a case here add nothing,
    // and the result is 0 in any event.
    switch (Job.ReportKind) {
    case kKindTraceSummary: AddTraceSummaryRow(slot); break;
    case kKindFiberAcceptance:
        if (slot < 4) AddFiberAcceptanceRow(slot);
        break;
    case kKindBothEndsSpliceSummary:
        if (slot < 4) AddBothEndsMeasSpliceLossSummaryRow(slot);
        break;
    case kKindSpliceSummary: AddSpliceLossSummaryRow(slot); break;
    case kKindBothEndsSpliceLoss:
        if (slot < 4) AddBothEndsMeasSpliceLossRow(slot);
        break;
    default: break;
    }
    return 0;
}

std::int16_t ReportState::ClearReportRows() {
    // Clears only the rows of the kind set at this moment, so rows of a former kind remain if
    // ReportKind is changed before the call.
    switch (Job.ReportKind) {
    case kKindTraceSummary: ClearTraceSummaryRows(); break;
    case kKindFiberAcceptance: ClearFiberAcceptanceRows(); break;
    case kKindBothEndsSpliceSummary: ClearBothEndsMeasSpliceLossSummaryRows(); break;
    case kKindSpliceSummary: ClearSpliceLossSummaryRows(); break;
    case kKindBothEndsSpliceLoss: ClearBothEndsMeasSpliceLossRows(); break;
    default: break;
    }
    return 0;
}

void ReportState::GetReportHeader(int wave, ReportHeader& header) const {
    header.Title = GetReportTitle();
    // Title and date are set here for all kinds, as the splice kinds' own header functions leave
    // them alone. Clock, when set, replaces the system time and so gives a fixed date.
    header.Date = Clock ? Clock() : CurrentReportDate();
    switch (Job.ReportKind) {
    case kKindBothEnds: GetBothEndsMeasReportHeader(wave, header); break;
    case kKindTraceSummary: GetTraceSummaryReportHeader(header); break;
    case kKindFiberAcceptance: GetFiberAcceptanceReportHeader(wave, header); break;
    case kKindBothEndsSpliceSummary: GetBothEndsMeasSpliceLossSummaryReportHeader(wave, header); break;
    case kKindSpliceSummary: GetSpliceLossSummaryReportHeader(wave, header); break;
    case kKindBothEndsSpliceLoss: GetBothEndsMeasSpliceLossReportHeader(wave, header); break;
    case kKindEventTable: GetEventTableReportHeader(wave, header); break;
    default: break;
    }
}

}  // namespace report
