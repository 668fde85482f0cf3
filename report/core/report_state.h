// The report subsystem's state over the shared workspace: the report
// settings, the report file lists, the report job's shared words and the
// operations the wizard pages, the report job and the reports call; the
// kinds' rows are the row builders' (row_builders.h).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "report/core/report_files.h"
#include "report/core/report_headers.h"
#include "report/core/report_job_data.h"
#include "report/core/report_rows.h"
#include "report/core/report_settings.h"
#include "report/core/report_tables.h"
#include "report/core/report_values.h"
#include "report/core/row_builders.h"

namespace model {
class Workspace;
struct SettingsBlock;
}  // namespace model
namespace mainwindow {
struct MainSettingsState;
}

namespace report {

// The row builders of every kind are bases, so that the job, the reports
// and the automation reach a kind's rows through the state they share.
class ReportState : public TraceSummaryBuilder,
                    public FiberAcceptanceBuilder,
                    public SpliceSummaryBuilder,
                    public BothEndsSpliceSummaryBuilder,
                    public BothEndsSpliceLossBuilder,
                    public EventTableBuilder,
                    public BothEndsMeasBuilder {
public:
    // The settings file is the one the main window's settings name
    // (IniData.IniPath); the date format is theirs too.
    ReportState(model::Workspace& ws, mainwindow::MainSettingsState& settings);

    // --- Report settings ---
    ReportSettings Settings;
    ReportOutputParamVars& ReportOutputParam = Settings.ReportOutputParam;
    // The wizard's step driver calls this each time the wizard opens. It also
    // keeps a copy of the file lists for Cancel (DropOtherWavelengthFiles).
    void LoadReportOutputParam();
    // Execute of the output parameters page.
    bool SaveReportOutputParam();
    ReportWaveSettingRec& ReportWaveSetting(int w) {
        return Settings.ReportWaveSetting.at(static_cast<std::size_t>(w));
    }
    ReportSiteSettingRec& ReportSiteSetting(int site) {
        return Settings.ReportSiteSetting.at(static_cast<std::size_t>(site));
    }

    // --- Report file lists ---
    ReportFileTable FileLists;
    ReportFileList& FileList(int w, int d) { return FileLists(w, d); }
    void ClearAllReportFileLists() { ClearWaveFileLists(FileLists); }
    // Moves the files of wavelengths 2..n of direction d into list (1, d)
    // and empties lists (2, d) and (3, d).
    void MergeWaveFileLists(std::int16_t d, std::int16_t n);
    // The operation set-up page calls this when it empties or merges a list,
    // so that Cancel can bring the lists back.
    void MarkSetupListChange() { setupChangedLists_ = true; }
    // Cancel of a wizard page: after the set-up page changed lists, the lists
    // as the wizard opened with; otherwise, after a change from a fixed
    // number of wavelengths to Any, list (1, 1) without the files of another
    // wavelength than its reference fibre's.
    void DropOtherWavelengthFiles();
    // Reads the file's header into the record; false, record unchanged, when
    // the file cannot be read.
    std::int16_t GetReportFileInfo(const QString& path, ReportFileInfo& info);
    std::int16_t GetReportFileParams(const QString& path, ReportFileParams& params);
    // The display name of the header item used as ID; empty for 0.
    QString GetItemUsedName(std::int32_t id) const;

    // --- Report values and site names ---
    std::int16_t GetWavesPerPage() const;
    void GetSiteNames(std::int16_t& slot, SiteNames& names) const;
    void SetDefaultSiteNames(QString& nearName, QString& farName, std::int16_t direction) const;

    // --- Report headers and fibre names ---
    std::vector<QString> ReportFiberName{QString()};
    // The fibre name of a slot; empty for a slot without one.
    QString FiberNameOf(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < ReportFiberName.size()
                   ? ReportFiberName[static_cast<std::size_t>(slot)]
                   : QString();
    }
    std::int32_t ReportFiberCount = 0;
    QString GetReportTitle() const;
    static void SplitReportDate(const double& date, ReportDate& parts);
    QString FormatReportDate(const ReportDate& parts) const;
    std::int16_t GetReportDistMode() const;
    QString GetReportDistUnit() const;
    QString GetLossDistUnit() const;
    void SetFiberName(const QString& path, std::int16_t& slot, ReportFileInfo& info);
    // Lines 1 and 2 into elements 1 and 2; returns 0.
    int GetFiberNameHeadings(std::array<QString, 3>& headings) const;
    QString GetFiberNameHeading() const;
    std::int16_t GetFiberNameKind() const;

    // --- The report job's words ---
    ReportJobData Job;

    // --- Event matching and fibre start ---
    // Moves the trace's fibre start to event n (1-based) that ends the patch
    // cord; n <= 0 leaves it. False, ReportErrorCode 3, for n at or beyond the
    // event count.
    std::int16_t SetPatchCordEnd(model::TraceRecord& rec, const std::int16_t& n);

    // --- Report kind dispatch by Job.ReportKind ---
    // The builders give no result: 0 always.
    std::int16_t AddReportRow(std::int16_t& slot);
    std::int16_t ClearReportRows();
    // The header of the wave's report (slot 0..7; the B->A trace's slot for
    // the B side of an Event Table).
    void GetReportHeader(int wave, ReportHeader& header) const;
    // The current date and time as a report date (days since 30 December
    // 1899, the time as the fraction); tests set their own.
    std::function<double()> Clock;

    model::Workspace& Ws;

    // --- For the row builders ---
    // The site names of a slot's trace as GetSiteNames finds them, with the
    // trace records and the report direction given.
    void SiteNamesOf(int slot, const model::TraceRecord& own, const model::TraceRecord& partner,
                     std::int16_t reportDirection, SiteNames& names) const;
    // A site's UseSiteInfo picks one name of a pair; another value leaves
    // the field as it is.
    void PickNear(const SiteNames& names, int site, QString& field) const;
    void PickFar(const SiteNames& names, int site, QString& field) const;
    // The resource string n in the workspace's language.
    QString Res(int n) const;
    // The main window's settings (the T.Loss range of the Event Table).
    const model::SettingsBlock& MainIni() const;

private:
    QString IniPath() const;

    mainwindow::MainSettingsState& mainSettings_;
    ReportFileTable savedLists_;
    bool setupChangedLists_ = false;
};

}  // namespace report
