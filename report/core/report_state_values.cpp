/*
 * Supplies the small calculations and the site names that reports share. A missing measurement
 * travels as the marker kNoValueD, which the value functions test for before they calculate or
 * compare, so that it never enters a sum or a limit check as a number. Slots 0 to 3 hold one
 * direction and 4 to 7 the other, and a trace's partner lies 4 slots away. Site names are first
 * gathered from file, reference and typed settings, with defaults for empty ones; PickNear and
 * PickFar then choose among them.
 */
#include <algorithm>
#include <cmath>

#include "model/text_fields.h"
#include "model/workspace.h"
#include "platform/strings.h"
#include "report/core/report_state.h"

namespace report {

namespace {

// A site name of a trace record: the field's text up to its first control
// character (a 0 ends it too). Blanks stay: a name of blanks is a name.
QString SiteText(const char (&field)[60]) {
    QString text = model::ByteToStr(field);
    for (qsizetype i = 0; i < text.size(); ++i) {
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

}  // namespace

// Both halves count from 1: slot 1 and its partner slot 5 are both fibre 2.
std::int16_t GetFiberNo(std::int16_t slot) { return static_cast<std::int16_t>(slot <= 3 ? slot + 1 : slot - 3); }

std::int16_t GetDirectionNo(std::int16_t slot) { return slot < 4 ? 1 : 2; }

// A zero divisor gives the missing marker, as a missing raw value does. For example, 1234 with
// divisor 1000 gives 1.234.
double ScaleValue(std::int32_t raw, double divisor) {
    if (raw == model::kNoValue || divisor == 0.0) return kNoValueD;
    return static_cast<double>(raw) / divisor;
}

// A missing value gives way to the other one, so a running minimum can start from the marker; two
// missing values stay missing.
double MinValue(double a, double b) {
    if (a == kNoValueD) return b;
    if (b == kNoValueD) return a;
    return a < b ? a : b;
}

double MaxValue(double a, double b) {
    if (a == kNoValueD) return b;
    if (b == kNoValueD) return a;
    return a < b ? b : a;
}

double AverageValue(std::span<const double> column, std::int16_t last, std::int16_t& first) {
    if (first > last) return kNoValueD;
    double sum = 0.0;
    int count = 0;
    // The range includes last and is cut to the column. Missing entries are left out of the count
    // too: 0.2, missing, 0.4 averages to 0.6 / 2 = 0.3.
    for (int i = std::max<int>(first, 0); i <= last && i < static_cast<int>(column.size()); ++i) {
        const double v = column[static_cast<std::size_t>(i)];
        if (v == kNoValueD) continue;
        sum += v;
        ++count;
    }
    return count >= 1 ? sum / count : kNoValueD;
}

// Gives 1 over the limit, 0 within it and -1 for a missing value; a check that is off gives 0 even
// then. The sign is ignored and the limit itself passes: with limit 0.5, -0.6 warns and 0.5 does
// not.
std::int16_t CheckWarning(double value, double limit, std::int16_t on) {
    if (on == 0) return 0;
    if (value == kNoValueD) return -1;
    return std::fabs(value) > limit ? 1 : 0;
}

std::int16_t ReportState::GetWavesPerPage() const {
    static const std::int16_t perPage[] = {1, 2, 3, 4, 6, 8};
    const std::int32_t i = ReportOutputParam.OutputWaveNumber;
    // The setting is an index, not a count: index 4 means 6 waves. An index outside the table
    // gives 0, which callers must not divide by.
    return i >= 0 && i <= 5 ? perPage[i] : 0;
}

void ReportState::GetSiteNames(std::int16_t& slot, SiteNames& names) const {
    if (slot < 0 || slot > 7) return;
    const int partner = slot > 3 ? slot - 4 : slot + 4;
    SiteNamesOf(slot, Ws.WaveRec(slot), Ws.WaveRec(partner), static_cast<std::int16_t>(ReportOutputParam.Direction),
                names);
}

void ReportState::SiteNamesOf(int slot, const model::TraceRecord& own, const model::TraceRecord& partner,
                              std::int16_t reportDirection, SiteNames& names) const {
    // Leaves the names unchanged for a slot outside 0 to 7, and keeps the at() calls on the
    // reference traces below within the eight slots.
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
        // In a both-ends report the partner trace was taken from the far end, so its origin is
        // this trace's far site. Otherwise the trace's own termination names it.
        farName = bothEnds ? SiteText(other.OrgLocation) : SiteText(mine.TermLocation);
        SetDefaultSiteNames(nearName, farName, direction);
    };
    pick(own, partner, names.FileNear, names.FileFar);
    pick(Job.RepWaveRec.at(static_cast<std::size_t>(slot)), Job.RepWaveRec.at(static_cast<std::size_t>(partnerSlot)),
         names.RefNear, names.RefFar);
    // Typed names belong to sites, not to traces, so they swap for the backward direction: slot 5
    // has site 2 near and site 1 far.
    names.TextNear = Settings.ReportSiteSetting[static_cast<std::size_t>(ownSite)].SiteAsName;
    names.TextFar = Settings.ReportSiteSetting[static_cast<std::size_t>(otherSite)].SiteAsName;
    SetDefaultSiteNames(names.TextNear, names.TextFar, direction);
}

void ReportState::SetDefaultSiteNames(QString& nearName, QString& farName, std::int16_t direction) const {
    const int lang = static_cast<int>(Ws.LangOffset);
    const QString siteA = platform::LoadResString(lang + 6708);
    const QString siteB = platform::LoadResString(lang + 6709);
    // Only an empty name gets a default, so a name of blanks stays. Direction 1 has site A near
    // and B far, direction 2 the reverse.
    if (nearName.isEmpty()) nearName = direction == 1 ? siteA : siteB;
    if (farName.isEmpty()) farName = direction == 1 ? siteB : siteA;
}

// --- Site-name choice and the patch-cord fibre start ---

QString ReportState::Res(int n) const { return platform::LoadResString(static_cast<int>(Ws.LangOffset) + n); }

// The site index only selects whose UseSiteInfo decides the source; the name itself is the near
// one of the trace.
void ReportState::PickNear(const SiteNames& names, int site, QString& field) const {
    PickSite(Settings.ReportSiteSetting[static_cast<std::size_t>(site)].UseSiteInfo, names.FileNear, names.RefNear,
             names.TextNear, field);
}

void ReportState::PickFar(const SiteNames& names, int site, QString& field) const {
    PickSite(Settings.ReportSiteSetting[static_cast<std::size_t>(site)].UseSiteInfo, names.FileFar, names.RefFar,
             names.TextFar, field);
}

std::int16_t ReportState::SetPatchCordEnd(model::TraceRecord& rec, const std::int16_t& n) {
    // No patch cord to skip counts as success, with the fibre start unchanged.
    if (n <= 0) return -1;
    // The last event is refused as well, since no fibre would follow it: with 5 events, 4 is the
    // highest n accepted.
    if (n >= rec.EventCount || n > model::kMaxEvents) {
        Job.ReportErrorCode = kErrPatchCordEvent;
        return 0;
    }
    // Event n is element n - 1, and the fibre start becomes the first of its positions.
    rec.ZeroOffset = rec.Events[n - 1].Position[0];
    return -1;
}

}  // namespace report
